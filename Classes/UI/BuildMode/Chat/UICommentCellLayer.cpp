/*
 * Builds the cell that shows a clan member's message or a notice about a member, and keeps its age
 * text current. chat::buildCell stores the record in the node, reads the layer, and then runs
 * addSeparator, setContent and setHeight in that order. setContent notes the comment's height
 * before replacing the text, and setHeight grows the cell by the difference. The record stays in
 * the node, from which the layer reads it through holder(), so later time updates need no new
 * data.
 */
#include "UI/BuildMode/Chat/UICommentCellLayer.h"

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/BuildMode/Chat/ChatCell.h"
#include "UI/Clan/ClanScreen.h"
#include "Widgets/WindowRegistry.h"
#include "engine/log.h"

namespace Game {

namespace {

// The notices' body: the user id the notice is about at 44, a name at 48.
constexpr size_t kAboutOffset = 0, kNameOffset = 4, kNameWidth = 25;

// setContent tests 8 to 12 as one range, so a notice numbered outside it would be logged as a chat
// line. Types not listed are shown as plain body text.
enum : uint8_t {
    kJoined = 1,
    kLeft = 2,
    kAccepted = 8,
    kRejected = 9,
    kKickedOut = 10,
    kPromoted = 11,
    kDemoted = 12,
};

// The id is compared first, so a notice about the player reads "YOU" even though the body also
// carries a name.
std::string aboutName(const protocol::clan_history_record_entry& record) {
    if (chat::isPlayer(chat::bodyWord(record, kAboutOffset))) return uiLabelFind("YOU");
    return chat::bodyText(record, kNameOffset, kNameWidth);
}

}  // namespace

// The layer is looked up by tag each time; a node built without one, or whose layer was detached,
// is skipped.
void UICommentCellNode::onUpdateTime() {
    if (auto* layer = dynamic_cast<UICommentCellLayer*>(childByTag(kCellLayerTag))) layer->setTime();
}

const engine::layout::Bindings<UICommentCellLayer>& UICommentCellLayer::bindings() {
    using W = UICommentCellLayer;
    // Built on the first call and shared by all layers of this class. label() answers to the same
    // strings for the four labels.
    static const auto table = engine::layout::Bindings<W>()
                                  .member("genderSprite", &W::genderSprite_)
                                  .member("clanMemberName", &W::clanMemberName_)
                                  .member("status", &W::status_)
                                  .member("comment", &W::comment_)
                                  .member("timeLabel", &W::timeLabel_);
    return table;
}

UICommentCellNode* UICommentCellLayer::initUICommentCellLayer(
    const protocol::clan_history_record_entry* record) {
    return chat::buildCell<UICommentCellLayer, UICommentCellNode>(record, kCellLayerTag);
}

std::string UICommentCellLayer::getStatus(int title) { return chat::statusText(title); }

// Notices are cut to kTextBuffer, and their name starts at byte 4, after the user id. Only the
// accept and reject notices can say "YOU"; the other three use the name from the body. A plain
// message has no id in front, so it is read from byte 0: "Hello clan" becomes "Hello clan.".
std::string UICommentCellLayer::commentText(const protocol::clan_history_record_entry& record) {
    switch (record.type) {
        case kJoined:
            return uiLabelFind("CLAN_CHAT_JOIN_ALREADY");
        case kLeft:
            return uiLabelFind("CLAN_CHAT_LEFT");
        case kAccepted:
            return formatLabelCut(chat::kTextBuffer, "CLAN_CHAT_ACCEPT_JOIN", aboutName(record));
        case kRejected:
            return formatLabelCut(chat::kTextBuffer, "CLAN_CHAT_REJECT_JOIN", aboutName(record));
        case kKickedOut:
            return formatLabelCut(chat::kTextBuffer, "CHAT_KICKOUT",
                                  chat::bodyText(record, kNameOffset, kNameWidth));
        case kPromoted:
            return formatLabelCut(chat::kTextBuffer, "CHAT_PROMOTE",
                                  chat::bodyText(record, kNameOffset, kNameWidth));
        case kDemoted:
            return formatLabelCut(chat::kTextBuffer, "CHAT_DEMOTE",
                                  chat::bodyText(record, kNameOffset, kNameWidth));
        default:
            // A member's own words are shown whole: the cell grows for them.
            return chat::bodyText(record, 0, sizeof record.body) + ".";
    }
}

void UICommentCellLayer::addSeparator() { chat::addSeparator(this); }

void UICommentCellLayer::setContent() {
    // Must be read before setText below, while the label still has its layout text; afterwards
    // setHeight would find no growth.
    if (comment_) baseline_ = comment_->contentSize().height;
    UILeftPopCellNode* node = holder();
    if (!node) return;
    const protocol::clan_history_record_entry& record = node->getRecord();
    chat::fillHead(record, genderSprite_.get(), clanMemberName_.get(), status_.get());
    const std::string text = commentText(record);
    // True for types outside the notices: 3 is logged, 9 is not.
    const bool chatLine =
        record.type != kJoined && record.type != kLeft && (record.type < kAccepted || record.type > kDemoted);
    if (chatLine) engine::log("clan %s begin", text.c_str());
    chat::setText(comment_.get(), text);
    if (chatLine) engine::log("clan %s end", text.c_str());
    if (comment_ && record.type == kKickedOut) comment_->setColor(kKickOutColour);
    setTime();
}

// Runs once from setContent and again on each onUpdateTime. Only the label's text changes; the
// cell's height is not recomputed.
void UICommentCellLayer::setTime() {
    UILeftPopCellNode* node = holder();
    if (node && timeLabel_)
        chat::setText(timeLabel_.get(), chat::timeText(node->getRecord(), chat::kTimeBuffer));
}

// The time label is not among the moved nodes, so it keeps its distance from the cell's foot. The
// node takes the size last, after the growth, or it would keep the layout's height.
void UICommentCellLayer::setHeight() {
    chat::growForComment(this, baseline_, comment_.get(),
                         {genderSprite_.get(), clanMemberName_.get(), status_.get()});
    chat::takeLayerSize(holder(), this);
}

void UICommentCellLayer::onExit() {
    removeAllChildrenWithCleanup(true);
    UILeftPopOutCell::onExit();
}

// The gender sprite is bound too but is no label, so its name gives null like an unknown one.
engine::TextLabel* UICommentCellLayer::label(const std::string& member) const {
    if (member == "clanMemberName") return clanMemberName_.get();
    if (member == "status") return status_.get();
    if (member == "comment") return comment_.get();
    if (member == "timeLabel") return timeLabel_.get();
    return nullptr;
}

namespace {
// Fills a sample record for the window registry. The record is zeroed first, so the zero bytes
// after the copied letters end both texts. Type 3 takes the default branch of commentText.
engine::Node* openCommentCell() {
    protocol::clan_history_record_entry record{};
    record.type = 3;
    std::memcpy(record.name, "Rook", 4);
    std::memcpy(record.body, "Hello clan", 10);
    return chat::detachLayer(UICommentCellLayer::initUICommentCellLayer(&record), kCellLayerTag);
}
}  // namespace

REGISTER_WINDOW(UICommentCellLayer, UICommentCellLayer::kLayout, openCommentCell)

}  // namespace Game
