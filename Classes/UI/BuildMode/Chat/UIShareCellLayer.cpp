/*
 * Shows a shared battle from the sharer's side and starts its replay. The factory copies the
 * record into the node, attaches the layer, fills it, stores the three ids and fits the height
 * last. Text and age are read from the node's record through holder(), and so is the seed when
 * play is pressed, while the log, attacker and defender ids come from the layer's own fields. A
 * cell is ready to play only after both sources are set.
 */
#include "UI/BuildMode/Chat/UIShareCellLayer.h"

#include <cstdio>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/Chat/ChatCell.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/Clan/ClanLogo.h"
#include "UI/Clan/ClanScreen.h"
#include "Widgets/WindowRegistry.h"

namespace Game {

void UIShareCellNode::onUpdateTime() {
    if (auto* layer = dynamic_cast<UIShareCellLayer*>(childByTag(kCellLayerTag))) layer->setTime();
}

const engine::layout::Bindings<UIShareCellLayer>& UIShareCellLayer::bindings() {
    using W = UIShareCellLayer;
    static const auto table = engine::layout::Bindings<W>()
                                  .member("genderSprite", &W::genderSprite_)
                                  .member("clanMemberName", &W::clanMemberName_)
                                  .member("status", &W::status_)
                                  .member("comment", &W::comment_)
                                  .member("attackorDefend", &W::attackorDefend_)
                                  .member("opponentName", &W::opponentName_)
                                  .member("opponentClanName", &W::opponentClanName_)
                                  .member("opponentClanLogoSprite", &W::opponentClanLogoSprite_)
                                  .member("playButton", &W::playButton_)
                                  .member("lootedLabel", &W::lootedLabel_)
                                  .member("sunLooted", &W::sunLooted_)
                                  .member("waterLooted", &W::waterLooted_)
                                  .member("timeLabel", &W::timeLabel_)
                                  .control("onPlay", &W::onPlay);
    return table;
}

UIShareCellNode* UIShareCellLayer::initUIShareCellLayer(const protocol::clan_history_record_entry* record) {
    UIShareCellNode* node = UIShareCellNode::create();
    // A null record still gives a node, but one with no layer and with its size left at 0.
    if (!node || !record) return node;
    node->setRecord(*record);
    // The layer has to be a child of the node from here on, as setContent and setHeight find the
    // record and the node through parent().
    auto* layer = dynamic_cast<UIShareCellLayer*>(chat::readCellLayer(
        node, kLayout, kClassName, WindowLoader<UIShareCellLayer>::loader(), kCellLayerTag));
    if (!layer) return node;
    layer->addSeparator();
    layer->setContent();
    const protocol::clan_share_body share = chat::bodyAs<protocol::clan_share_body>(*record);
    layer->setLogID(share.log.id);
    layer->setDefenderID(share.log.defender.uid);
    layer->setAttackerID(share.log.attacker.uid);
    // Comes after setContent, because the height depends on the comment text that was put in
    // there.
    layer->setHeight();
    return node;
}

std::string UIShareCellLayer::getStatus(int title) { return chat::statusText(title); }

void UIShareCellLayer::getLogoFile(int badge, char* buffer, unsigned size) {
    if (!buffer || size == 0) return;
    // The qualifier picks the free function in the namespace; without it the name would mean this
    // method. snprintf cuts a name that is too long and still ends it with a zero. By the header's
    // rule the longest name is like "40.png", 7 bytes with its terminator, which fits the 16 bytes
    // setContent passes.
    std::snprintf(buffer, size, "%s", Game::getLogoFile(badge).c_str());
}

void UIShareCellLayer::addSeparator() { chat::addSeparator(this); }

void UIShareCellLayer::setContent() {
    // Measured before the record's text replaces what the layout put in the label. setHeight
    // passes this height on as the starting point for growth, so measuring after setText would
    // lose the difference.
    if (comment_) baseline_ = comment_->contentSize().height;
    UILeftPopCellNode* node = holder();
    if (!node) return;
    const protocol::clan_history_record_entry& record = node->getRecord();
    chat::fillHead(record, genderSprite_.get(), clanMemberName_.get(), status_.get());
    const protocol::clan_share_body share = chat::bodyAs<protocol::clan_share_body>(record);
    chat::setText(comment_.get(), recordText(share.comment));
    chat::setText(lootedLabel_.get(), uiLabelFind("RESULT"));
    chat::addCaption(playButton_.get(), "CLAN_PLAY");
    setTime();
    // The record's uid is the sharer. With record uid 1, defender uid 1 and attacker uid 2, the
    // cell reads DEFENDED and names player 2 as the opponent. If the defender has another uid, it
    // reads ATTACKED and the opponent is the defender.
    const bool defended = share.log.defender.uid == record.uid;
    chat::setText(attackorDefend_.get(), uiLabelFind(defended ? "DEFENDED" : "ATTACKED"));
    const protocol::battle_log_player& opponent = defended ? share.log.attacker : share.log.defender;
    chat::setText(opponentName_.get(), recordText(opponent.name));
    const std::string clan = recordText(opponent.clanName);
    // An empty clan name stands for an opponent without a clan. Both the logo and the name are
    // then reset, so that nothing from the layout stays on show.
    if (!clan.empty()) {
        char frame[16];
        getLogoFile(opponent.clanBadge, frame, sizeof frame);
        if (opponentClanLogoSprite_) {
            opponentClanLogoSprite_->setDisplayFrameWithName(frame);
            opponentClanLogoSprite_->setScale(kLogoScale);
            opponentClanLogoSprite_->setVisible(true);
        }
        chat::setText(opponentClanName_.get(), clan);
    } else {
        if (opponentClanLogoSprite_) opponentClanLogoSprite_->setVisible(false);
        chat::setText(opponentClanName_.get(), "");
    }
    // The braces reject a narrowing conversion at compile time, so a wider field type would fail
    // to build instead of being passed wrongly to %d.
    chat::setText(sunLooted_.get(), formatTextCut(chat::kTextBuffer, "%d", int32_t{share.log.gold}));
    chat::setText(waterLooted_.get(), formatTextCut(chat::kTextBuffer, "%d", int32_t{share.log.elixir}));
}

void UIShareCellLayer::setTime() {
    UILeftPopCellNode* node = holder();
    if (node && timeLabel_)
        chat::setText(timeLabel_.get(), chat::timeText(node->getRecord(), chat::kTimeBuffer));
}

void UIShareCellLayer::setHeight() {
    // Growth comes first: takeLayerSize then gives the node the final size, which the chat panel
    // uses to stack the cells.
    chat::growForComment(this, baseline_, comment_.get(),
                         {genderSprite_.get(), clanMemberName_.get(), status_.get()});
    chat::takeLayerSize(holder(), this);
}

void UIShareCellLayer::onPlay(engine::RefCounted*, engine::ui::ControlEvent) {
    chat::click();
    // A HUD of another type, or one without a left panel, only skips the closing; the replay still
    // starts.
    if (auto* hud = dynamic_cast<BuildUILayer*>(chat::buildHud()))
        if (UILeftPopOutLayer* panel = hud->leftPanel()) panel->deactivate();
    UILeftPopCellNode* node = holder();
    if (!node) return;
    // The replay stream brings no seed: the shared log's is set first, as the log row does.
    const protocol::clan_share_body share = chat::bodyAs<protocol::clan_share_body>(node->getRecord());
    // The ids are the ones the factory stored through the setters. A layer made by create() alone
    // would pass zeros here.
    clanPlaybackBegin(static_cast<int>(share.log.seed), attackerId_, defenderId_, logId_);
}

void UIShareCellLayer::onEnter() {
    UILeftPopOutCell::onEnter();
    if (playButton_) playButton_->setTouchPriority(kTouchPriority);
}

bool UIShareCellLayer::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    if (chat::onButton(playButton_.get(), touch)) return false;
    return UILeftPopOutCell::onTouchBegan(touch, event);
}

void UIShareCellLayer::onExit() {
    // Empties the layer before the base class exits, so an exited cell cannot be put back on
    // screen without building it again.
    removeAllChildrenWithCleanup(true);
    UILeftPopOutCell::onExit();
}

engine::TextLabel* UIShareCellLayer::label(const std::string& member) const {
    // Holds addresses of the fields, so a lookup copies no RefPtr and each entry reads the field's
    // current value. The comparison is by content, since member is a std::string.
    const std::pair<const char*, const engine::RefPtr<engine::TextLabel>*> labels[] = {
        {"clanMemberName", &clanMemberName_},
        {"status", &status_},
        {"comment", &comment_},
        {"attackorDefend", &attackorDefend_},
        {"opponentName", &opponentName_},
        {"opponentClanName", &opponentClanName_},
        {"lootedLabel", &lootedLabel_},
        {"sunLooted", &sunLooted_},
        {"waterLooted", &waterLooted_},
        {"timeLabel", &timeLabel_}};
    for (const auto& [name, field] : labels)
        if (member == name) return field->get();
    return nullptr;
}

namespace {
engine::Node* openShareCell() {
    protocol::clan_history_record_entry record{};
    record.type = 13;
    // The body stays zeroed, so the defender's uid is 0 and differs from the sharer's 1: this
    // sample cell takes the ATTACKED branch and has no opponent clan.
    record.uid = 1;
    std::memcpy(record.name, "Rook", 4);
    return chat::detachLayer(UIShareCellLayer::initUIShareCellLayer(&record), kCellLayerTag);
}
}  // namespace

REGISTER_WINDOW(UIShareCellLayer, UIShareCellLayer::kLayout, openShareCell)

}  // namespace Game
