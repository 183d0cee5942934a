/*
 * Runs the clan panel that slides in from the left edge, with a chat list for clan members and a
 * hint page for players without a clan. The pop button toggles activate and deactivate, and the
 * first opening loads the content. Village events then feed the list: a history rebuilds it, a
 * single event appends a cell, an update changes cells in place and a delete asks for the history
 * again. chatList_, container_ and height_ describe one list and must change together. nextZ_
 * keeps counting down across lists.
 */
#include "UI/BuildMode/UILeftPopOutLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "DataManager/Localization.h"
#include "GameObject/Building/BuildingSprite.h"
#include "Misc/Singleton.h"
#include "UI/BuildMode/Chat/ChatCell.h"
#include "UI/BuildMode/Chat/UICommentCellLayer.h"
#include "UI/BuildMode/Chat/UIJoinClanRequestCellLayer.h"
#include "UI/BuildMode/Chat/UIShareCellLayer.h"
#include "UI/BuildMode/Chat/UITroopRequestCellLayer.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/Clan/ClanLogo.h"
#include "UI/Clan/UIClanLayer.h"
#include "UI/Clan/UINoClanLayer.h"
#include "UI/HudServices.h"
#include "UI/UIBaseLayer.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/GameServices.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/menu.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"

namespace Game {

namespace {

using engine::Size;
using engine::Vec2;

constexpr const char* kFont = "main.ttf";
constexpr const char* kArrowClosed = "icon_triangle_left.png";
constexpr const char* kArrowOpen = "icon_triangle_right.png";
constexpr uint8_t kJoinRequestRank = 2;  // members of this rank and above answer join requests

// Each button handler plays this before its own checks, so a press is heard even when it is then
// ignored.
void click() { AudioManager::audioPlayEffect(kAudioEffectButtonClick); }

}  // namespace

const engine::layout::Bindings<UILeftPopOutLayer>& UILeftPopOutLayer::bindings() {
    // Starts from an empty table, so all names that the layout may bind or call for this panel are
    // listed here.
    static const auto table = engine::layout::Bindings<UILeftPopOutLayer>()
                                  .member("popNode", &UILeftPopOutLayer::popNode_)
                                  .member("popButton", &UILeftPopOutLayer::popButton_)
                                  .member("tabMenu", &UILeftPopOutLayer::tabMenu_)
                                  .member("clanSprite", &UILeftPopOutLayer::clanSprite_)
                                  .member("editSprite", &UILeftPopOutLayer::editSprite_)
                                  .member("clanLogoSprite", &UILeftPopOutLayer::clanLogoSprite_)
                                  .member("clanName", &UILeftPopOutLayer::clanName_)
                                  .member("infoButton", &UILeftPopOutLayer::infoButton_)
                                  .member("sendButton", &UILeftPopOutLayer::sendButton_)
                                  .member("noClanLayer", &UILeftPopOutLayer::noClanLayer_)
                                  .member("noClanHint", &UILeftPopOutLayer::noClanHint_)
                                  .member("castleSprite", &UILeftPopOutLayer::castleSprite_)
                                  .member("castleButton", &UILeftPopOutLayer::castleButton_)
                                  .control("onPop", &UILeftPopOutLayer::onPop)
                                  .control("onInfo", &UILeftPopOutLayer::onInfo)
                                  .control("onSend", &UILeftPopOutLayer::onSend)
                                  .control("onCastle", &UILeftPopOutLayer::onCastle);
    return table;
}

UILeftPopOutLayer::UILeftPopOutLayer() {
    // Subscribes at construction; if there is no home village yet, the panel gets no events from
    // one through this registration.
    if (Village* village = home()) villageRegistration_ = village->subscribeVillageObserver(this);
}

UILeftPopOutLayer::~UILeftPopOutLayer() {
    // Leaves only after a join in initUILeftPopOutLayer, and tests the service again because it
    // may be unset by now.
    if (guideRegistered_)
        if (const auto& leave = barServices().unregisterGuideObserver) leave(this);
}

Village* UILeftPopOutLayer::home() const {
    return Misc::Singleton<VillageManager>::Instance()->getHomeVillage();
}

void UILeftPopOutLayer::getLogoFile(int symbol, char* buffer, unsigned int size) {
    if (!buffer || size == 0) return;
    // snprintf cuts a name that is too long and still ends it with a zero: a buffer of 16 holds at
    // most 15 characters.
    std::snprintf(buffer, size, "%s", Game::getLogoFile(symbol).c_str());
}

UILeftPopOutLayer* UILeftPopOutLayer::initUILeftPopOutLayer() {
    auto* panel = dynamic_cast<UILeftPopOutLayer*>(readWindow("LeftPopOut.ccbi"));
    // The body and the pop button are required, as the code below uses the button unchecked. Other
    // parts of the layout may be missing and are tested where they are used.
    if (!panel || !panel->popNode_ || !panel->popButton_) {
        engine::log("initUILeftPopOutLayer: LeftPopOut yields no panel");
        return nullptr;
    }
    const Size size = panel->contentSize();
    // Stretches the header strip by the ratio of the real panel height to the design height, so it
    // spans the panel on other screen heights.
    if (panel->clanSprite_) panel->clanSprite_->setScaleY(size.height / kDesignHeight);
    // onTouchBegan multiplies the panel's size by these factors, so 1 makes the touch area equal
    // to the content size.
    panel->widthFactor_ = panel->heightFactor_ = 1.0f;
    panel->setOpacity(kBackdropOpacity);
    panel->setColor(engine::Color3B{34, 34, 34});

    engine::ui::Button* pop = panel->popButton_.get();
    const Size p = pop->contentSize();
    panel->badge_ = engine::Sprite::createWithFrameName("icon_hint_red.png");
    // A missing frame falls back to an empty sprite, so the calls below still have an object to
    // work on and the label has a parent.
    if (!panel->badge_) panel->badge_ = engine::Sprite::create();
    panel->badge_->setScale(0.65f);
    // Three quarters of the way along both sides: on an 80 by 100 button the badge sits at (60,
    // 75).
    panel->badge_->setPosition(Vec2(p.width * 0.75f, p.height * 0.75f));
    panel->badge_->setVisible(false);
    pop->addChild(panel->badge_, 1);
    panel->badgeLabel_ = engine::TextLabel::create("", kFont, 20);
    const Size b = panel->badge_->contentSize();
    panel->badgeLabel_->setPosition(Vec2(b.width / 2, b.height / 2));
    panel->badge_->addChild(panel->badgeLabel_, 1);

    // The chat input is optional. Without it editBox_ is left unset and sendChat returns before
    // sending.
    if (engine::Sprite* field = panel->editSprite_.get()) {
        engine::ui::NineSlice* back = engine::ui::NineSlice::createWithFrameName("input_chat.png");
        if (!back) back = engine::ui::NineSlice::createWithSize(Size(0, 0));
        engine::ui::EditBox* box = engine::ui::EditBox::create(field->contentSize(), back);
        if (box) {
            box->setFont(kFont, 20);
            box->setInputMode(engine::ui::EditBoxInputMode::SingleLine);
            box->setPlaceHolder(uiLabelFind("HINT_CLAN_EDIT_FIELD"));
            box->setReturnType(engine::ui::KeyboardReturnType::Send);
            // Makes the panel receive editBoxReturn, through which the keyboard's send key reaches
            // sendChat.
            box->setDelegate(panel);
            box->setFontColor(engine::Color3B::BLACK);
            box->setTouchPriority(kEditPriority);
            box->setAnchorPoint(Vec2(0, 0));
            field->addChild(box, 1);
            panel->editBox_ = box;
        }
    }

    // Starts off screen with active_ false, so the first press of the pop button opens the panel.
    panel->setPosition(panel->closedPosition());
    panel->arrow_ = engine::Sprite::createWithFrameName(kArrowClosed);
    if (!panel->arrow_) panel->arrow_ = engine::Sprite::create();
    panel->arrow_->setPosition(Vec2(p.width / 2, p.height / 2));
    pop->addChild(panel->arrow_, 1);
    panel->active_ = false;
    // Joined once the panel is complete; the flag tells the destructor that there is a
    // registration to undo.
    if (const auto& join = barServices().registerGuideObserver) {
        join(panel);
        panel->guideRegistered_ = true;
    }
    return panel;
}

engine::ui::Button* UILeftPopOutLayer::replacePlaceholder(
    engine::RefPtr<engine::ui::Button>& placeholder, const char* frame,
    void (UILeftPopOutLayer::*fn)(engine::RefCounted*, engine::ui::ControlEvent)) {
    // The new button becomes a child of clanSprite_, so nothing can be replaced without that
    // sprite. A null return leaves the layout's button as it was.
    if (!placeholder || !clanSprite_) return nullptr;
    engine::ui::NineSlice* back = engine::ui::NineSlice::createWithFrameName(frame);
    if (!back) back = engine::ui::NineSlice::createWithSize(Size(0, 0));
    ExpandControlButton* button = ExpandControlButton::create(back);
    if (!button) return nullptr;
    button->setAdjustBackgroundImage(false);
    // Uses the art's own size; together with the switched-off background adjustment this keeps the
    // image from being stretched to fit a title.
    button->setPreferredSize(back->originalSize());
    // The member function pointer is captured along with the panel, so one helper can wire up
    // either handler.
    button->addTarget(
        this, [this, fn](engine::RefCounted* s, engine::ui::ControlEvent e) { (this->*fn)(s, e); },
        engine::ui::ControlEvent::TouchUpInside);
    // Copies the placeholder's position unchanged, which lines up only if the placeholder also
    // lives in clanSprite_ coordinates.
    button->setPosition(placeholder->position());
    button->setTouchPriority(kEditPriority);
    button->setExpandScale(1.2f);
    clanSprite_->addChild(button);
    // Both are needed: hiding removes the old art, and disabling stops the old button from
    // answering touches beside its replacement.
    placeholder->setEnabled(false);
    placeholder->setVisible(false);
    return button;
}

void UILeftPopOutLayer::onLoaded(engine::Node*, engine::layout::NodeLoader*) {
    if (clanSprite_) {
        engine::ui::NineSlice* header =
            engine::ui::NineSlice::createWithFrameName("chat_top_back.png", engine::Rect(25, 85, 12, 20));
        if (header) {
            const Size s = clanSprite_->contentSize();
            header->setPreferredSize(s);
            header->setPosition(Vec2(s.width / 2, s.height / 2));
            // The negative z order puts the background behind the logo, name and buttons in the
            // same sprite.
            clanSprite_->addChild(header, -1);
        }
    }
    infoButtonMade_ = replacePlaceholder(infoButton_, "button_clan_info.png", &UILeftPopOutLayer::onInfo);
    sendButtonMade_ = replacePlaceholder(sendButton_, "button_chat_send.png", &UILeftPopOutLayer::onSend);
}

void UILeftPopOutLayer::onEnter() {
    // Registered before its controls enter, so at the same priority they are served first.
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
    engine::ColorLayer::onEnter();
    // Sets the buttons bound from the layout. The replacements made by replacePlaceholder are not
    // in this list and keep kEditPriority.
    for (engine::ui::Button* b :
         {popButton_.get(), infoButton_.get(), sendButton_.get(), castleButton_.get()})
        if (b) b->setTouchPriority(kTouchPriority);
    if (tabMenu_) tabMenu_->setTouchPriority(kTouchPriority);
}

void UILeftPopOutLayer::onExit() {
    // Undoes the registration from onEnter. The cast names the base to pass, as the panel has
    // several base classes.
    engine::ui::touches().remove(static_cast<engine::ui::TargetedTouchHandler*>(this));
    engine::ColorLayer::onExit();
}

bool UILeftPopOutLayer::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    Village* village = home();
    // Claims touches only while the panel is open, its body is visible and the home village is the
    // one in the scene. Otherwise the touch is left to other handlers.
    if (!active_ || !village || serviceVillageInScene() != village || !popNode_ || !popNode_->isVisible())
        return false;
    const engine::Director& director = engine::Director::instance();
    // The touch is shifted by the visible origin to compare it with the panel's position: with an
    // origin of (0, 40), a touch at (100, 300) is tested as (100, 260).
    const Vec2 at = touch->location() - director.visibleOrigin();
    const Size size = contentSize();
    const Vec2 p = position();
    return engine::Rect(p.x, p.y, size.width * widthFactor_, size.height * heightFactor_).containsPoint(at);
}

// One full panel width to the left: a panel 500 wide rests at x -500.
engine::Vec2 UILeftPopOutLayer::closedPosition() const { return Vec2(-contentSize().width, 0); }

engine::Vec2 UILeftPopOutLayer::openPosition() const {
    const float body = popNode_ ? popNode_->contentSize().width : contentSize().width;
    // Leaves one hundredth of the body's width beyond the left edge, so a body 600 wide opens at x
    // -6.
    return Vec2(-body * 0.01f, 0);
}

void UILeftPopOutLayer::onPop(engine::RefCounted*, engine::ui::ControlEvent) {
    click();
    // A press is ignored while a building is being placed or while busy_ is still set, so a second
    // press cannot start another slide over the first.
    if (hudPlacingBuilding() || busy_) return;
    busy_ = true;
    engine::log("LeftPopOutLayer activated tag is %i", active_ ? 1 : 0);
    if (active_) {
        deactivate();
        return;
    }
    // The first opening loads the content. Later openings reuse it, and changes arrive through
    // onClanUpdate and the chat events.
    if (!contentLoaded_) {
        contentLoaded_ = true;
        loadContent();
    }
    activate();
}

void UILeftPopOutLayer::activate() {
    active_ = true;
    // The body has to be shown before the slide starts, because deactivate hides it.
    if (popNode_) popNode_->setVisible(true);
    if (arrow_) arrow_->setDisplayFrameWithName(kArrowOpen);
    popOut();
    // Opening the panel counts as reading, so the unread mark goes away here.
    if (badgeLabel_) badgeLabel_->setString("");
    if (badge_) badge_->setVisible(false);
    // Jumps without animation to the minimum offset, the same one used after a history load and
    // after a new event.
    if (chatList_) chatList_->setContentOffset(Vec2(0, chatList_->minContainerOffset().y), false);
}

void UILeftPopOutLayer::deactivate() {
    active_ = false;
    // The body disappears at once, and what then slides out is the rest of the panel.
    if (popNode_) popNode_->setVisible(false);
    if (arrow_) arrow_->setDisplayFrameWithName(kArrowClosed);
    popIn();
    // Option bubbles opened from cells are closed as well, so none is still open at the next
    // activation.
    forEachCell([](UILeftPopCellNode* cell) { cell->removeOptionPop(); });
}

void UILeftPopOutLayer::slideTo(engine::Vec2 to) {
    // The sequence calls setButtonTouchTagFalse after the move has finished, not when it starts.
    // Both directions go through here, so opening and closing end in the same way.
    runAction(engine::Sequence::create({engine::MoveTo::create(kSlideSeconds, to),
                                        engine::CallFunc::create([this] { setButtonTouchTagFalse(); })}));
}

void UILeftPopOutLayer::popOut() {
    // Time texts are refreshed just before the panel comes into view, since they may have aged
    // while it was closed.
    updateTime();
    slideTo(openPosition());
}

void UILeftPopOutLayer::popIn() {
    // Uses the body's width where there is one, so the resting place after a close can differ from
    // closedPosition, which uses the panel's own width.
    const float body = popNode_ ? popNode_->contentSize().width : contentSize().width;
    slideTo(Vec2(-body, 0));
}

void UILeftPopOutLayer::forEachCell(const std::function<void(UILeftPopCellNode*)>& fn) const {
    if (!container_) return;
    // Walks a copy of the child list, so a callback that adds or removes children does not upset
    // the loop. The copy holds plain pointers: a callback must not destroy a cell that is still to
    // be visited.
    const std::vector<engine::Node*> cells(container_->children().begin(), container_->children().end());
    for (engine::Node* n : cells)
        if (auto* cell = dynamic_cast<UILeftPopCellNode*>(n)) fn(cell);
}

void UILeftPopOutLayer::updateTime() {
    forEachCell([](UILeftPopCellNode* cell) {
        // Cells that do not implement IChatDelegate have no time to refresh and are skipped.
        if (auto* chat = dynamic_cast<IChatDelegate*>(cell)) chat->onUpdateTime();
    });
}

// Switches the panel between its clan and no-clan looks. It runs at the first opening and at each
// clan update, so it has to bear being repeated.
void UILeftPopOutLayer::loadContent() {
    Village* village = home();
    if (!village) return;
    const float visibleHeight = engine::Director::instance().visibleSize().height;
    if (village->hasClan()) {
        // The history is requested only while there is no list, so repeated clan updates do not
        // fetch it again.
        if (!chatList_) village->requestClanHistory();
        // The page not in use is moved up by one visible height instead of being removed, and can
        // be brought back by position alone.
        if (noClanLayer_) noClanLayer_->setPosition(Vec2(0, visibleHeight));
        if (clanLogoSprite_) {
            // Room for 15 characters and the closing zero; a longer frame name would be cut by
            // getLogoFile and no longer match its frame.
            char frame[16];
            getLogoFile(village->getClanSymbol(), frame, sizeof frame);
            clanLogoSprite_->setDisplayFrameWithName(frame);
            clanLogoSprite_->setScale(0.59f);
            clanLogoSprite_->setVisible(true);
        }
        if (clanName_) {
            // The stroke comes off before the text changes and goes back on afterwards, so each
            // repeated load pairs one addStroke with a removal.
            Base::removeStroke(clanName_.get());
            clanName_->setString(village->getClanName());
            clanName_->setColor(engine::Color3B::WHITE);
            Base::addStroke(clanName_.get(), engine::Color3B::BLACK);
            clanName_->setVisible(true);
        }
        return;
    }
    if (noClanLayer_) noClanLayer_->setPosition(Vec2(0, 0));
    if (chatList_) chatList_->setPosition(Vec2(0, visibleHeight));
    // Done once, because each pass would add another castle and another icon on top of the earlier
    // ones.
    if (!noClanPrepared_) {
        noClanPrepared_ = true;
        if (noClanHint_) noClanHint_->setString(uiLabelFind("NO_CLAN_HINT"));
        if (castleSprite_)
            if (BuildingSprite* castle = BuildingSprite::create(kBuildingClanCastle, 1)) {
                castle->setBatchNodeScale(1);
                castleSprite_->addChild(castle);
            }
        if (castleButton_)
            if (engine::Sprite* icon = engine::Sprite::createWithFrameName("icon_clan.png")) {
                const Size c = castleButton_->contentSize();
                icon->setPosition(Vec2(c.width / 2, c.height / 2));
                castleButton_->addChild(icon, 1);
            }
    }
    if (clanLogoSprite_) clanLogoSprite_->setVisible(false);
    if (clanName_) {
        Base::removeStroke(clanName_.get());
        clanName_->setString("");
        clanName_->setVisible(false);
    }
}

// The cleanup flag applies to the scroll view alone; the cells are cleaned up in either case.
void UILeftPopOutLayer::dropChatList(bool cleanup) {
    if (container_) container_->removeAllChildrenWithCleanup(true);
    if (chatList_) chatList_->removeFromParentAndCleanup(cleanup);
    // Both pointers are cleared together and the height goes back to 0, because the next history
    // stacks its cells from height_ and would otherwise start above an empty gap.
    chatList_ = nullptr;
    container_ = nullptr;
    height_ = 0;
}

void UILeftPopOutLayer::removeContent() {
    Village* village = home();
    // Does nothing while the village still has a clan, so a call that comes too early cannot
    // remove a live chat.
    if (!village || village->hasClan()) return;
    if (noClanLayer_) noClanLayer_->setPosition(Vec2(0, 0));
    // Unlike loadContent, which only moves the list away, this discards it. A later loadContent
    // with a clan then finds no list and requests the history.
    dropChatList(true);
    if (clanLogoSprite_) clanLogoSprite_->setVisible(false);
    if (clanName_) {
        Base::removeStroke(clanName_.get());
        clanName_->setString("");
        clanName_->setVisible(false);
    }
}

// Maps a record to its kind of cell. Null means that the record has nothing to show here; both
// callers then skip it without using up any height.
UILeftPopCellNode* UILeftPopOutLayer::makeCell(const protocol::clan_history_record_entry& record) const {
    switch (chat::cellKindOf(record.type)) {
        case chat::CellKind::Comment:
            return UICommentCellLayer::initUICommentCellLayer(&record);
        case chat::CellKind::JoinRequest: {
            Village* village = home();
            // A clan title of 1 gets no cell for a join request, while 2 and above do.
            if (!village || village->getClanTitle() < kJoinRequestRank) return nullptr;
            return UIJoinClanRequestCellLayer::initUIJoinClanRequestCellLayer(&record);
        }
        case chat::CellKind::Share:
            return UIShareCellLayer::initUIShareCellLayer(&record);
        case chat::CellKind::TroopRequest:
            return UITroopRequestCellLayer::initUITroopRequestCellLayer(&record);
        case chat::CellKind::None:
            break;
    }
    return nullptr;
}

// The record passed in is not read; loadContent takes the clan's state from the home village.
void UILeftPopOutLayer::onClanUpdate(protocol::clan_record_entry*) { loadContent(); }

void UILeftPopOutLayer::onClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count) {
    if (reloadPending_) {
        reloadPending_ = false;
        // A delete before any list: this history is not shown; the next load asks again.
        if (!chatList_) return;
    }
    // A fresh history replaces the list there is (never a second list over the first).
    if (chatList_) dropChatList(true);
    // The list becomes a child of the body and takes its view size from the no-clan page, so both
    // must exist.
    if (!popNode_ || !noClanLayer_) return;

    engine::Layer* container = engine::Layer::create();
    // A null array gives an empty list rather than a failure.
    for (uint32_t i = 0; events && i < count; ++i) {
        UILeftPopCellNode* cell = makeCell(events[i]);
        if (!cell) continue;
        // Each cell gets a lower z than the one before it: from 100, the first cell gets 99 and
        // the second 98, so earlier cells are drawn over later ones.
        container->addChild(cell, --nextZ_);
        cell->setPosition(Vec2(0, height_));
        // Cells are stacked by their own heights: 80 and 120 put them at 0 and 80, and leave
        // height_ at 200 for the next one.
        height_ += cell->getCellHeight();
    }
    const Size view = noClanLayer_->contentSize();
    container->setContentSize(Size(view.width, height_));
    engine::ui::ScrollView* list = engine::ui::ScrollView::create(view, container);
    if (!list) return;
    list->setTouchPriority(kTouchPriority);
    list->setDirection(engine::ui::ScrollDirection::Vertical);
    list->setAnchorPoint(Vec2(0, 0));
    list->setPosition(Vec2(0, 0));
    popNode_->addChild(list, kListZ);
    const Size panel = contentSize();
    // Cells are laid out in design units, and scaling the container fits them to the real panel
    // size.
    container->setScaleX(panel.width / kDesignWidth);
    container->setScaleY(panel.height / kDesignHeight);
    // Set only after the scroll view exists, so a failed create leaves both pointers null and
    // later events find no list.
    chatList_ = list;
    container_ = container;
    list->setContentOffset(Vec2(0, list->minContainerOffset().y), false);
}

void UILeftPopOutLayer::showUnreadBadge() {
    // An open panel needs no mark, because the player is already looking at the chat.
    if (active_) return;
    if (badgeLabel_) badgeLabel_->setString("!");
    if (badge_) badge_->setVisible(true);
}

void UILeftPopOutLayer::onClanEvent(protocol::clan_history_record_entry* event) {
    // Comes before the checks below, so an event marks a closed panel even when no list is loaded
    // or no cell is made for it.
    showUnreadBadge();
    if (!chatList_ || !event) return;
    if (!ENGINE_CHECK(container_ != nullptr)) {
        engine::log("messageLayer == NULL");
        return;
    }
    UILeftPopCellNode* cell = makeCell(*event);
    if (!cell) return;
    // Comments of types 3, 8, 9 and join requests sit at z 1; the rest count down.
    const uint8_t type = event->type;
    const int z = (type == 3 || type == 8 || type == 9 || type == 7) ? 1 : --nextZ_;
    container_->addChild(cell, z);
    // Continues the stack where the last cell ended: with height_ at 200, a cell 90 high goes to
    // 200 and the content grows to 290.
    cell->setPosition(Vec2(0, height_));
    height_ += cell->getCellHeight();
    container_->setContentSize(Size(chatList_->viewSize().width, height_));
    chatList_->setContentOffset(Vec2(0, chatList_->minContainerOffset().y), true);
}

void UILeftPopOutLayer::onClanEventHistoryUpdate(protocol::clan_history_record_entry* event) {
    showUnreadBadge();
    // Updates of other types end here after setting the badge, as only troop request cells are
    // changed in place.
    if (!event || event->type != 15 || !chatList_ || !container_) return;
    const uint32_t user = event->uid;
    forEachCell([event, user](UILeftPopCellNode* node) {
        auto* cell = dynamic_cast<UITroopRequestCellNode*>(node);
        // The return ends the callback for this one cell, so the walk goes on and each troop
        // request cell of that user is updated.
        if (!cell || cell->getUserID() != user) return;
        cell->setRecord(*event);
        // Only the progress display changes. The cell keeps its height, so neither the stack nor
        // the scroll offset has to be recomputed.
        if (UITroopRequestCellLayer* layer = cell->cellLayer())
            layer->setDonateProgress(chat::bodyAs<protocol::clan_donate_body>(*event).held);
    });
}

void UILeftPopOutLayer::onClanEventHistoryDelete(uint32_t) {
    // Set before the request, so the flag is already up whenever the reply comes. The id is
    // unused: the whole history is fetched again, and onClanEventHistory rebuilds the list if
    // there is one.
    reloadPending_ = true;
    if (Village* village = home()) village->requestClanHistory();
}

void UILeftPopOutLayer::sendChat(bool keepKeyboard) {
    click();
    Village* village = home();
    if (!village || !village->hasClan() || !editBox_) return;
    // The text is handed over before the box is cleared, because c_str points at the text being
    // sent.
    village->clanChat(editBox_->text().c_str());
    editBox_->setText("");
    if (keepKeyboard) editBox_->openKeyboard();
}

// The send button opens the keyboard again for the next message, while the keyboard's own send
// key, handled below, does not.
void UILeftPopOutLayer::onSend(engine::RefCounted*, engine::ui::ControlEvent) { sendChat(true); }

void UILeftPopOutLayer::editBoxReturn(engine::ui::EditBox*) { sendChat(false); }

void UILeftPopOutLayer::openClanWindow(engine::Node* window) {
    const auto& homeHud = hudServices().homeHud;
    UIBaseLayer* hud = homeHud ? homeHud() : nullptr;
    // With no HUD to hang it on, the window is not shown. Callers need no check of their own,
    // since a null window is ignored too.
    if (hud && window) hud->addChild(window, kWindowZ);
}

void UILeftPopOutLayer::onInfo(engine::RefCounted*, engine::ui::ControlEvent) {
    click();
    Village* village = home();
    if (village && village->hasClan())
        openClanWindow(UIClanLayer::initUIClanLayer(nullptr));
    else
        openClanWindow(UINoClanLayer::initUINoClanLayer(nullptr));
}

void UILeftPopOutLayer::onCastle(engine::RefCounted*, engine::ui::ControlEvent) {
    click();
    // Opens the no-clan window without asking for the clan state, unlike onInfo, because the
    // button belongs to the no-clan page.
    openClanWindow(UINoClanLayer::initUINoClanLayer(nullptr));
}

void UILeftPopOutLayer::showGameGuideWithGuidePositionType(GameGuidePositionType type) {
    // Other guide types are ignored; the pop button is the one target this panel offers to the
    // guide.
    if (type != kGuidePopButton || !popButton_) return;
    if (const auto& add = barServices().addQuestGuide) add(type, popButton_.get());
}

// Uses the same factory as direct callers, so a panel opened by name is also null when the layout
// lacks its body or pop button.
REGISTER_WINDOW(UILeftPopOutLayer, "LeftPopOut", &UILeftPopOutLayer::initUILeftPopOutLayer)

}  // namespace Game
