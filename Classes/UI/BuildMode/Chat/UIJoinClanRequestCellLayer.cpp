/*
 * Builds the chat cell of a join request and turns its two buttons into one answer for the clan's
 * home village. chat::buildCell makes the holder node and the layer from the record. After that
 * the layer keeps no copy of the record: each method that needs it goes through holder(), the
 * parent node, and does nothing while the layer has no such parent. Both button handlers end in
 * answer(), which differs only by its flag.
 */
#include "UI/BuildMode/Chat/UIJoinClanRequestCellLayer.h"

#include "DataManager/Localization.h"
#include "UI/BuildMode/Chat/ChatCell.h"
#include "UI/Clan/ClanScreen.h"
#include "Village/Village.h"
#include "Widgets/WindowRegistry.h"

namespace Game {

// The layer is looked up on each call and not stored, so a node whose layout failed, with no such
// child, simply skips the update.
void UIJoinClanRequestCellNode::onUpdateTime() {
    if (auto* layer = dynamic_cast<UIJoinClanRequestCellLayer*>(childByTag(UIJoinClanRequestCellLayer::kTag)))
        layer->setTime(chat::kTimeBuffer);
}

const engine::layout::Bindings<UIJoinClanRequestCellLayer>& UIJoinClanRequestCellLayer::bindings() {
    using W = UIJoinClanRequestCellLayer;
    // Built once, on the first call, and shared by all cells: it holds member pointers, not
    // addresses in one cell. The strings are the names that the layout is matched against, so
    // renaming one here needs the same change there.
    static const auto table = engine::layout::Bindings<W>()
                                  .member("genderSprite", &W::genderSprite_)
                                  .member("clanMemberName", &W::clanMemberName_)
                                  .member("status", &W::status_)
                                  .member("comment", &W::comment_)
                                  .member("timeLabel", &W::timeLabel_)
                                  .member("acceptButton", &W::acceptButton_)
                                  .member("rejectButton", &W::rejectButton_)
                                  .control("onAcceptRequest", &W::onAcceptRequest)
                                  .control("onRejectRequest", &W::onRejectRequest);
    return table;
}

UIJoinClanRequestCellNode* UIJoinClanRequestCellLayer::initUIJoinClanRequestCellLayer(
    const protocol::clan_history_record_entry* record) {
    return chat::buildCell<UIJoinClanRequestCellLayer, UIJoinClanRequestCellNode>(record, kTag);
}

std::string UIJoinClanRequestCellLayer::getStatus(int title) { return chat::statusText(title); }

void UIJoinClanRequestCellLayer::addSeparator() { chat::addSeparator(this); }

void UIJoinClanRequestCellLayer::setContent() {
    UILeftPopCellNode* node = holder();
    // The record lives in the node, so a layer outside its node has nothing to show.
    if (!node) return;
    chat::fillHead(node->getRecord(), genderSprite_.get(), clanMemberName_.get(), status_.get());
    chat::setText(comment_.get(), uiLabelFind("CLAN_CHAT_JOIN_REQUEST"));
    chat::addCaption(acceptButton_.get(), "ACCEPT");
    chat::addCaption(rejectButton_.get(), "REJECT");
    setTime(chat::kJoinTimeBuffer);
}

void UIJoinClanRequestCellLayer::setTime(unsigned bufferSize) {
    UILeftPopCellNode* node = holder();
    if (node && timeLabel_) chat::setText(timeLabel_.get(), chat::timeText(node->getRecord(), bufferSize));
}

void UIJoinClanRequestCellLayer::setHeight() { chat::takeLayerSize(holder(), this); }

void UIJoinClanRequestCellLayer::answer(bool yes) {
    chat::click();
    UILeftPopCellNode* node = holder();
    Village* home = clanHomeVillage();
    // The request is identified by the uid of the record, which is the player who asked. Without a
    // holder or a home village no answer is sent. The cell itself is left as it is here.
    if (node && home) home->approvalJoinClan(node->getRecord().uid, yes);
}

void UIJoinClanRequestCellLayer::onAcceptRequest(engine::RefCounted*, engine::ui::ControlEvent) {
    answer(true);
}

void UIJoinClanRequestCellLayer::onRejectRequest(engine::RefCounted*, engine::ui::ControlEvent) {
    answer(false);
}

void UIJoinClanRequestCellLayer::onEnter() {
    engine::ColorLayer::onEnter();
    // A button that the layout did not bind is null and is skipped.
    for (engine::ui::Button* b : {acceptButton_.get(), rejectButton_.get()})
        if (b) b->setTouchPriority(kButtonPriority);
}

void UIJoinClanRequestCellLayer::onExit() {
    // The children go before the base class handles the exit. A layer that has left the scene is
    // therefore empty and has to be built anew to be shown again.
    removeAllChildrenWithCleanup(true);
    engine::ColorLayer::onExit();
}

engine::TextLabel* UIJoinClanRequestCellLayer::label(const std::string& member) const {
    if (member == "clanMemberName") return clanMemberName_.get();
    if (member == "status") return status_.get();
    if (member == "comment") return comment_.get();
    if (member == "timeLabel") return timeLabel_.get();
    // An unknown name gives null, and so does a label the layout did not bind, so callers must
    // test the result.
    return nullptr;
}

namespace {
engine::Node* openJoinRequestCell() {
    protocol::clan_history_record_entry record{};
    record.type = 7;
    // The record starts zeroed, so copying four letters without a terminator still leaves a zero
    // after them.
    std::memcpy(record.name, "Rook", 4);
    return chat::detachLayer(UIJoinClanRequestCellLayer::initUIJoinClanRequestCellLayer(&record),
                             UIJoinClanRequestCellLayer::kTag);
}
}  // namespace

REGISTER_WINDOW(UIJoinClanRequestCellLayer, UIJoinClanRequestCellLayer::kLayout, openJoinRequestCell)

}  // namespace Game
