/*
 * Shows a troop request with its progress and opens the donation window for it. The node keeps
 * what identifies the request (requester's name, user id, event id), while the layer keeps three
 * counters: filled and capacity from the record's body, and the donated count from the home
 * village. setContent sets them first, setDonateProgress refreshes the filled and donated values
 * later, and onDonate passes all of them to the window. That window is found again by its tag on
 * the HUD, not through a stored pointer.
 */
#include "UI/BuildMode/Chat/UITroopRequestCellLayer.h"

#include <algorithm>
#include <cstring>

#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/BuildMode/Chat/ChatCell.h"
#include "UI/BuildMode/UITroopDonationLayer.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/UIBaseLayer.h"
#include "Village/Village.h"
#include "Widgets/WindowRegistry.h"

namespace Game {

void UITroopRequestCellNode::onUpdateTime() {
    if (UITroopRequestCellLayer* layer = cellLayer()) layer->setTime();
}

void UITroopRequestCellNode::setRequesterName(const std::string& name) {
    // Clearing the whole array first removes the rest of a longer earlier name and supplies the
    // terminator. At most 31 of the 32 bytes are copied, so a 40-byte name keeps its first 31.
    std::memset(requesterName_, 0, sizeof requesterName_);
    std::memcpy(requesterName_, name.data(), std::min(name.size(), sizeof requesterName_ - 1));
}

UITroopRequestCellLayer* UITroopRequestCellNode::cellLayer() const {
    // Null until the layout has been read, and for good if reading it failed.
    return dynamic_cast<UITroopRequestCellLayer*>(childByTag(kCellLayerTag));
}

const engine::layout::Bindings<UITroopRequestCellLayer>& UITroopRequestCellLayer::bindings() {
    using W = UITroopRequestCellLayer;
    static const auto table = engine::layout::Bindings<W>()
                                  .member("genderSprite", &W::genderSprite_)
                                  .member("donateProgressBar", &W::donateProgressBar_)
                                  .member("donateProgress", &W::donateProgress_)
                                  .member("clanMemberName", &W::clanMemberName_)
                                  .member("status", &W::status_)
                                  .member("comment", &W::comment_)
                                  .member("donateNum", &W::donateNum_)
                                  .member("thankLabel", &W::thankLabel_)
                                  .member("timeLabel", &W::timeLabel_)
                                  .member("donateButton", &W::donateButton_)
                                  .control("onDonate", &W::onDonate);
    return table;
}

UITroopRequestCellNode* UITroopRequestCellLayer::initUITroopRequestCellLayer(
    const protocol::clan_history_record_entry* record) {
    UITroopRequestCellNode* node = UITroopRequestCellNode::create();
    if (!node || !record) return node;
    node->setRecord(*record);
    // The name and ids go into the node before the layout is read, so they are there even when no
    // layer can be made.
    node->setRequesterName(UILeftPopCellNode::senderName(*record));
    node->setUserID(record->uid);
    node->setEventID(record->id);
    auto* layer = dynamic_cast<UITroopRequestCellLayer*>(chat::readCellLayer(
        node, kLayout, kClassName, WindowLoader<UITroopRequestCellLayer>::loader(), kCellLayerTag));
    if (!layer) return node;
    layer->addSeparator();
    // Must precede setHeight: it records the comment's starting height and puts in the text that
    // the cell then grows for.
    layer->setContent();
    layer->setHeight();
    return node;
}

std::string UITroopRequestCellLayer::getStatus(int title) { return chat::statusText(title); }

void UITroopRequestCellLayer::addSeparator() { chat::addSeparator(this); }

void UITroopRequestCellLayer::countDonated() {
    UITroopRequestCellNode* node = holder();
    Village* home = clanHomeVillage();
    if (!node || !home) return;
    numDonated_ = static_cast<int>(home->getClanDonatorNumber(node->getRecord()));
    // Below the limit only the count changes and the visibility stays as it was. With a limit of
    // 5, a count of 4 returns here, while 5 goes on to show the thanks and hide the button.
    if (numDonated_ < static_cast<int>(getTroopDonateUpperLimit())) return;
    if (thankLabel_) thankLabel_->setVisible(true);
    if (donateButton_) donateButton_->setVisible(false);
}

void UITroopRequestCellLayer::showFilled() {
    chat::setText(donateNum_.get(), formatTextCut(chat::kTextBuffer, "%d / %d", filled_, capacity_));
    // A request for no housing at all draws an empty bar.
    if (donateProgress_)
        donateProgress_->setScaleX(capacity_ > 0 ? static_cast<float>(filled_) / static_cast<float>(capacity_)
                                                 : 0);
}

void UITroopRequestCellLayer::setContent() {
    // Taken while the label still has the layout's text, as the base that setHeight measures
    // growth from.
    if (comment_) baseline_ = comment_->contentSize().height;
    UITroopRequestCellNode* node = holder();
    if (!node) return;
    const protocol::clan_history_record_entry& record = node->getRecord();
    chat::fillHead(record, genderSprite_.get(), clanMemberName_.get(), status_.get());
    const protocol::clan_donate_body request = chat::bodyAs<protocol::clan_donate_body>(record);
    chat::setText(comment_.get(), recordText(request.text));
    // These two stay in the layer for onDonate. A later setDonateProgress replaces only the filled
    // value, so the capacity is the one read here.
    filled_ = request.held;
    capacity_ = request.capacity;
    showFilled();
    chat::setText(thankLabel_.get(), uiLabelFind("CLAN_THANK"));
    countDonated();
    chat::addCaption(donateButton_.get(), "CLAN_DONATE");
    setTime();
}

void UITroopRequestCellLayer::setTime() {
    UILeftPopCellNode* node = holder();
    if (node && timeLabel_)
        chat::setText(timeLabel_.get(), chat::timeText(node->getRecord(), chat::kTimeBuffer));
}

void UITroopRequestCellLayer::setHeight() {
    UITroopRequestCellNode* node = holder();
    // Meant to run once per cell. donateButton_ still refers to the button after it is removed
    // below, so a second run on the player's own request would take its height off again.
    if (node && donateButton_ && chat::isPlayer(node->getRecord().uid)) {
        // The player's own request: no button, the cell shorter by it.
        const float c = donateButton_->contentSize().height;
        const engine::Size s = contentSize();
        setContentSize(engine::Size(s.width, s.height - c));
        // Lowering the nodes by the lost height keeps their distance from the top edge. With a
        // button 40 high, a cell of 160 becomes 120 and a node at y 100 moves to 60: it is 60
        // below the top both before and after. Nodes not listed here keep their y.
        for (engine::Node* n :
             {static_cast<engine::Node*>(genderSprite_.get()),
              static_cast<engine::Node*>(clanMemberName_.get()), static_cast<engine::Node*>(status_.get()),
              static_cast<engine::Node*>(comment_.get()), static_cast<engine::Node*>(donateNum_.get()),
              static_cast<engine::Node*>(donateProgressBar_.get())})
            if (n) n->setPosition(n->position() - engine::Vec2(0, c));
        donateButton_->removeFromParentAndCleanup(true);
    }
    // Grows from the height left after the button was taken out, and only then is the final size
    // handed to the node.
    chat::growForComment(this, baseline_, comment_.get(),
                         {genderSprite_.get(), clanMemberName_.get(), status_.get()});
    chat::takeLayerSize(node, this);
}

void UITroopRequestCellLayer::setDonateProgress(int filled) {
    // Counts from the node's record, so the new record must be set before this call. It also has
    // to come before the window update below, which passes numDonated_ on.
    countDonated();
    filled_ = filled;
    showFilled();
    UIBaseLayer* hud = chat::buildHud();
    // The window is there only while the player has it open. Without a HUD the lookup is skipped,
    // and a missing child gives null as well.
    if (auto* window =
            hud ? dynamic_cast<UITroopDonationLayer*>(hud->childByTag(kDonationWindowTag)) : nullptr)
        window->updateTroopButtons(numDonated_);
}

void UITroopRequestCellLayer::onDonate(engine::RefCounted*, engine::ui::ControlEvent) {
    chat::click();
    UITroopRequestCellNode* node = holder();
    UIBaseLayer* hud = chat::buildHud();
    if (!node || !hud) return;
    // The counters are passed by value, as they stand at this moment. The name is a pointer into
    // the node's own array, so it is valid only as long as the node lives.
    UITroopDonationLayer* window = UITroopDonationLayer::initUITroopDonationLayer(
        node->requesterName(), node->getUserID(), node->getEventID(), filled_, capacity_, numDonated_);
    // The tag is what setDonateProgress searches for, so adding the window under another one would
    // cut it off from updates.
    if (window) hud->addChild(window, kDonationWindowZ, kDonationWindowTag);
}

void UITroopRequestCellLayer::onEnter() {
    UILeftPopOutCell::onEnter();
    if (donateButton_) donateButton_->setTouchPriority(kTouchPriority);
}

bool UITroopRequestCellLayer::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    // Tested before the base class sees the touch, since the base is what would go on to treat it
    // as a touch on the cell.
    if (chat::onButton(donateButton_.get(), touch)) return false;
    return UILeftPopOutCell::onTouchBegan(touch, event);
}

void UITroopRequestCellLayer::onExit() {
    // Drops the children ahead of the base class's exit; a cell that has left the scene has to be
    // rebuilt from its record.
    removeAllChildrenWithCleanup(true);
    UILeftPopOutCell::onExit();
}

engine::TextLabel* UITroopRequestCellLayer::label(const std::string& member) const {
    // Points at the fields themselves, so no reference is taken for the lookup. An unlisted name,
    // or a label that was not bound, yields null.
    const std::pair<const char*, const engine::RefPtr<engine::TextLabel>*> labels[] = {
        {"clanMemberName", &clanMemberName_}, {"status", &status_},         {"comment", &comment_},
        {"donateNum", &donateNum_},           {"thankLabel", &thankLabel_}, {"timeLabel", &timeLabel_}};
    for (const auto& [name, field] : labels)
        if (member == name) return field->get();
    return nullptr;
}

engine::Sprite* UITroopRequestCellLayer::sprite(const std::string& member) const {
    if (member == "genderSprite") return genderSprite_.get();
    if (member == "donateProgressBar") return donateProgressBar_.get();
    if (member == "donateProgress") return donateProgress_.get();
    return nullptr;
}

namespace {
engine::Node* openTroopRequestCell() {
    protocol::clan_history_record_entry record{};
    record.type = 15;
    record.uid = 1;
    std::memcpy(record.name, "Rook", 4);
    // The rest of the body stays zero, so the sample shows an empty bar and "0 / 20".
    record.body[49] = 20;  // the capacity asked for
    return chat::detachLayer(UITroopRequestCellLayer::initUITroopRequestCellLayer(&record), kCellLayerTag);
}
}  // namespace

REGISTER_WINDOW(UITroopRequestCellLayer, UITroopRequestCellLayer::kLayout, openTroopRequestCell)

}  // namespace Game
