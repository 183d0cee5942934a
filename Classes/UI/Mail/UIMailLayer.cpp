/*
 * Shows defence battles, attack battles and clan mail as three tabs over one table, and builds the
 * row used for mail. Opening the box scales it to the screen, captions and badges the tabs, then
 * loads the defence list; choosing a tab sets the current tab and reloads the table, which asks
 * back for cells by index. The records stay in the home village and are read afresh for each cell,
 * so a list may shrink between the count and the request. Tapping a battle row toggles a single
 * option bubble, which scrolling or changing tab takes down.
 */
#include "UI/Mail/UIMailLayer.h"

#include <utility>

#include "Base/TimeUtil.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/Clan/UIOptionPopOutLayer.h"
#include "UI/Mail/UILogItemLayer.h"
#include "Village/Village.h"
#include "Widgets/WindowRegistry.h"
#include "engine/director.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {
constexpr int kTabCaptionSize = 23, kBadgeTextSize = 20;
// Where the centre of a row lands in its cell. The 826 by 170 frame of a mail row, centred here,
// spans 1 to 827 across and 1 to 171 up.
constexpr float kRowX = 414, kRowY = 86;
}  // namespace

// Inbox row.

bool UIMailItemLayer::init() { return engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0)); }

const engine::layout::Bindings<UIMailItemLayer>& UIMailItemLayer::bindings() {
    using W = UIMailItemLayer;
    // Built on the first call and shared by all rows. The strings are lookup names, so renaming a
    // field leaves them alone, while changing a string breaks the match with the layout.
    static const auto table = engine::layout::Bindings<W>()
                                  .member("stampSprite", &W::stampSprite_)
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("title", &W::title_)
                                  .member("content", &W::content_)
                                  .member("fromLabel", &W::fromLabel_)
                                  .member("from", &W::from_)
                                  .member("timeLabel", &W::timeLabel_);
    return table;
}

// Returns null when the layout gives nothing or an object of another class; tableCellAtIndex then
// hands out the cell without a row.
UIMailItemLayer* UIMailItemLayer::initUIMailItemLayer(const protocol::clan_mail_record_entry& mail) {
    auto* row = dynamic_cast<UIMailItemLayer*>(readWindow(kLayout));
    if (!row) {
        engine::log("initUIMailItemLayer: %s yields no row", kLayout);
        return nullptr;
    }
    row->setItemData(mail);
    return row;
}

// Serves both the first fill and the refill of a reused row, so each step must bear repeating on a
// row that already shows another mail.
void UIMailItemLayer::setItemData(const protocol::clan_mail_record_entry& mail) {
    setSprites();
    setStaticText(mail);
}

void UIMailItemLayer::setSprites() {
    // The tag tells whether the frame was added by an earlier fill. Without this check every reuse
    // of the row would stack one more frame behind it.
    if (!childByTag(kFrameTag)) {
        if (auto* frame = engine::ui::NineSlice::createWithFrameName(kFrame, engine::Rect(20, 20, 20, 20))) {
            frame->setPreferredSize(engine::Size(826, 170));
            const engine::Size s = contentSize();
            frame->setPosition(engine::Vec2(s.width / 2, s.height / 2));
            addChild(frame, -1, kFrameTag);
        }
    }
    if (stampSprite_) {
        stampSprite_->setDisplayFrameWithName(kStamp);
        stampSprite_->setScale(0.85f);
    }
}

void UIMailItemLayer::setStaticText(const protocol::clan_mail_record_entry& mail) {
    PopupWindowBase::setText(titleLabel_.get(), uiLabelFind("INBOX_TITLE"), true);
    PopupWindowBase::setText(title_.get(), recordText(mail.title), true);
    PopupWindowBase::setText(content_.get(), recordText(mail.body), true);
    PopupWindowBase::setText(fromLabel_.get(), uiLabelFind("INBOX_FROM"), true);
    PopupWindowBase::setText(from_.get(), recordText(mail.name), true);
    // The age is worked out against the clock at the moment of filling, so it stands still until
    // the row is filled again.
    PopupWindowBase::setText(timeLabel_.get(), ageText(mail.time, nowtime(), kTextBuffer), true);
}

// Null means either an unknown name or a known label that the layout did not bind. The table
// points at the fields themselves, so no references are taken for the lookup.
engine::TextLabel* UIMailItemLayer::label(const std::string& m) const {
    const std::pair<const char*, const engine::RefPtr<engine::TextLabel>*> labels[] = {
        {"titleLabel", &titleLabel_}, {"title", &title_}, {"content", &content_},
        {"fromLabel", &fromLabel_},   {"from", &from_},   {"timeLabel", &timeLabel_}};
    for (const auto& [name, field] : labels)
        if (m == name) return field->get();
    return nullptr;
}

// The box.

UIMailLayer::~UIMailLayer() {
    // Done in the destructor so that it happens however the box goes away, not just through
    // close(). The home village may be absent.
    if (Village* home = clanHomeVillage()) home->resetLogoutTime();
}

const engine::layout::Bindings<UIMailLayer>& UIMailLayer::bindings() {
    using W = UIMailLayer;
    static const auto table = popupBindings()
                                  .member("tableViewNode", &W::tableViewNode_)
                                  .member("tabMenu", &W::tabMenu_)
                                  .member("tabDefense", &W::tabDefense_)
                                  .member("tabOffense", &W::tabOffense_)
                                  .member("tabInbox", &W::tabInbox_)
                                  .member("opponentLabel", &W::opponentLabel_)
                                  .member("outcomeLabel", &W::outcomeLabel_);
    return table;
}

engine::layout::MenuCallback UIMailLayer::resolveMenu(engine::RefCounted* target, std::string_view name) {
    // Names are answered for this layer as target and no other; an empty callback means the name
    // was not resolved here.
    if (target != static_cast<engine::RefCounted*>(this)) return {};
    using W = UIMailLayer;
    using Fn = void (W::*)(engine::RefCounted*);
    const std::pair<std::string_view, Fn> items[] = {{"onTabDefense", &W::onTabDefense},
                                                     {"onTabOffense", &W::onTabOffense},
                                                     {"onTabInbox", &W::onTabInbox}};
    // The init-capture copies the method pointer, because a structured binding cannot be captured
    // by plain name before C++20. The callback also holds a bare this, so it must not outlive the
    // layer.
    for (const auto& [n, fn] : items)
        if (n == name) return [this, fn = fn](engine::RefCounted* sender) { (this->*fn)(sender); };
    return {};
}

// The order matters: tweakForAndroid settles the scale that setStaticLabels uses to work out the
// list's rectangle, and loadLog comes last to fill the table.
UIMailLayer* UIMailLayer::initUIMailLayer() {
    return openAlone(kLayout, [](UIMailLayer& w) {
        w.tweakForAndroid();
        w.setStaticLabels();
        w.loadLog(TabType_MAIL_Defense);
    });
}

void UIMailLayer::tweakForAndroid() {
    // Set before the early return, so that setStaticLabels and onTouchEnded find a usable scale
    // even without a background.
    scaleX_ = scaleY_ = 1;
    if (!backgroundSprite_) return;
    // The box's own frame in place of the shared panel.
    if (panel()) panel()->setVisible(false);
    // The unscaled size is right for the frame: as a child of the background it shrinks along with
    // it.
    const engine::Size s = backgroundSprite_->contentSize();
    if (auto* nine = engine::ui::NineSlice::createWithFrameName(kFrame, engine::Rect(25, 90, 25, 55))) {
        nine->setPreferredSize(s);
        nine->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        backgroundSprite_->addChild(nine, -1);
    }
    const float frame = engine::Director::instance().visibleSize().height;
    // The box is only ever shrunk, by height. A box 800 high on a visible height of 640 gets 640 /
    // 800 = 0.8; on 900 it stays at 1. The test for a positive height keeps the division from a
    // zero divisor.
    if (s.height > 0 && frame < s.height) scaleX_ = scaleY_ = frame / s.height;
    backgroundSprite_->setScale(scaleX_);
}

// Run once per box: every run adds new captions to the tab items, and through setHeadsup new
// badges, without removing earlier ones.
void UIMailLayer::setStaticLabels() {
    const std::pair<engine::ui::MenuItem*, const char*> captions[] = {{tabDefense_.get(), "DEFENSIVE_LOG"},
                                                                      {tabOffense_.get(), "OFFENSIVE_LOG"},
                                                                      {tabInbox_.get(), "INBOX"}};
    for (const auto& [item, key] : captions) {
        if (!item) continue;
        engine::TextLabel* caption = engine::TextLabel::create("", kFont, kTabCaptionSize);
        if (!caption) continue;
        setText(caption, uiLabelFind(key), true);
        const engine::Size s = item->contentSize();
        caption->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        item->addChild(caption, 1);
    }
    setText(opponentLabel_.get(), uiLabelFind("OPPONENT"));
    setText(outcomeLabel_.get(), uiLabelFind("OUTCOME"));
    // The background's position is taken as its centre. With a scaled width of 1000 centred at x
    // 500, the left edge is 0, the list starts at 22 and is 960 wide.
    if (backgroundSprite_) {
        const engine::Size s = backgroundSprite_->contentSize();
        const float w = s.width * scaleX_, h = s.height * scaleY_;
        const engine::Vec2 c = backgroundSprite_->position();
        backdropX_ = c.x - w / 2;
        backdropY_ = c.y - h / 2;
        scrollViewX_ = backdropX_ + 0.022f * w;
        scrollViewY_ = backdropY_ + 0.03f * h;
        scrollViewW_ = 0.96f * w;
        scrollViewH_ = 0.8f * h;
    }
    setHeadsup();
}

// Puts a count badge on a tab item and stores it in the two references. The fraction `at` serves
// both axes: 0.95 on an item of 200 by 60 gives (190, 57), near the top right corner.
void UIMailLayer::addBadge(engine::ui::MenuItem* item, float at, uint32_t count,
                           engine::RefPtr<engine::Sprite>& sprite, engine::RefPtr<engine::TextLabel>& label) {
    // With nothing new there is no badge at all and the references stay null, which is why
    // switchTab tests them before hiding.
    if (!item || count == 0) return;
    engine::Sprite* badge = engine::Sprite::createWithFrameName(kBadgeFrame);
    if (!badge) return;
    badge->setScale(kBadgeScale);
    const engine::Size s = item->contentSize();
    badge->setPosition(engine::Vec2(at * s.width, at * s.height));
    item->addChild(badge, 2);
    sprite = badge;
    if (engine::TextLabel* text = engine::TextLabel::create("", kFont, kBadgeTextSize)) {
        setText(text, formatText("%d", count));
        const engine::Size b = badge->contentSize();
        text->setPosition(engine::Vec2(b.width / 2, b.height / 2));
        badge->addChild(text, 1);
        label = text;
    }
}

// The attack tab gets no badge. The counts are read once, here; later arrivals do not change a
// badge already shown.
void UIMailLayer::setHeadsup() {
    Village* home = clanHomeVillage();
    if (!home) return;
    addBadge(tabDefense_.get(), 0.95f, home->newDefenseBattleLog(), defenseBadge_, defenseBadgeLabel_);
    addBadge(tabInbox_.get(), 0.75f, home->newMailLog(), inboxBadge_, inboxBadgeLabel_);
}

// Reads the length the list has now, unlike cellCount_, which keeps the length from the last
// loadLog. Without a home village every list counts as empty.
long UIMailLayer::listSize(TabType_MAIL tab) const {
    Village* home = clanHomeVillage();
    if (!home) return 0;
    switch (tab) {
        case TabType_MAIL_Defense:
            return static_cast<long>(home->defenseBattleLogs().size());
        case TabType_MAIL_Offense:
            return static_cast<long>(home->attackBattleLogs().size());
        case TabType_MAIL_Inbox:
            return static_cast<long>(home->clanMails().size());
    }
    return 0;
}

engine::ui::MenuItem* UIMailLayer::tabItem(TabType_MAIL tab) const {
    switch (tab) {
        case TabType_MAIL_Defense:
            return tabDefense_.get();
        case TabType_MAIL_Offense:
            return tabOffense_.get();
        case TabType_MAIL_Inbox:
            return tabInbox_.get();
    }
    return nullptr;
}

// The table is created on the first call and kept for later ones, which merely change the tab and
// reload. Without a table node the tabs still switch, but no list appears.
void UIMailLayer::loadLog(TabType_MAIL tab) {
    if (tableViewNode_ && !table_) {
        table_ = engine::ui::TableView::create(this, tableViewNode_->contentSize());
        if (table_) {
            table_->setTableDelegate(this);
            table_->setDirection(engine::ui::ScrollDirection::Vertical);
            table_->setVerticalFillOrder(engine::ui::VerticalFillOrder::TopDown);
            table_->setTouchPriority(kTableTouchPriority);
            table_->setAnchorPoint(engine::Vec2(0, 0));
            tableViewNode_->addChild(table_.get());
        }
    }
    if (tabMenu_) tabMenu_->setTouchPriority(kTableTouchPriority);
    // Tab and count must be set before reloadData at the end, because the cells requested by the
    // table are chosen by tab_.
    tab_ = markedTab_ = tab;
    cellCount_ = listSize(tab);
    // The chosen tab's item is disabled and the other two enabled, so the open tab cannot be
    // chosen again.
    for (TabType_MAIL t : {TabType_MAIL_Defense, TabType_MAIL_Offense, TabType_MAIL_Inbox})
        if (engine::ui::MenuItem* item = tabItem(t)) item->setEnabled(t != tab);
    // The opponent and outcome headings belong to battle rows and mean nothing above mail.
    const bool captions = tab != TabType_MAIL_Inbox;
    if (opponentLabel_) opponentLabel_->setVisible(captions);
    if (outcomeLabel_) outcomeLabel_->setVisible(captions);
    if (table_) table_->reloadData();
}

// Badges are hidden here and not in loadLog, so opening the box on the defence list leaves the
// defence badge visible.
void UIMailLayer::switchTab(TabType_MAIL tab) {
    playClick();
    if (tab == TabType_MAIL_Defense && defenseBadge_) defenseBadge_->setVisible(false);
    if (tab == TabType_MAIL_Inbox && inboxBadge_) inboxBadge_->setVisible(false);
    // Must come before loadLog: destroyOption goes by markedTab_, and once that says inbox it
    // would leave the bubble of a battle list standing.
    destroyOption();
    bubbleOpen_ = false;
    engine::log(tab == TabType_MAIL_Defense ? "defense" : tab == TabType_MAIL_Offense ? "offense" : "inbox");
    loadLog(tab);
}

engine::Size UIMailLayer::cellSizeForTable(engine::ui::TableView*) {
    return engine::Size(tableViewNode_ ? tableViewNode_->contentSize().width : 0, kCellHeight);
}

// Reuses a cell where the table has one and refills its row; a new row is built just when the cell
// has none of the right kind. Null is returned solely when no cell could be made.
engine::ui::TableViewCell* UIMailLayer::tableCellAtIndex(engine::ui::TableView* table, long idx) {
    Village* home = clanHomeVillage();
    engine::ui::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    const bool log = tab_ != TabType_MAIL_Inbox;
    if (cell) {
        // Both battle tabs share one row class, so a row moves freely between them. Going to or
        // from the inbox the class differs, and the old row is dropped here so that a fitting one
        // is built below.
        engine::Node* row = cell->childByTag(kCellLayerTag);
        if (row && (log ? dynamic_cast<UILogItemLayer*>(row) == nullptr
                        : dynamic_cast<UIMailItemLayer*>(row) == nullptr))
            cell->removeChildByTag(kCellLayerTag, true);
    } else {
        cell = engine::ui::TableViewCell::create();
    }
    if (!cell) return nullptr;
    // The count was taken at the tab's choice; a list a message has shortened since shows an
    // empty row where its records ended.
    if (!home || idx < 0 || idx >= listSize(tab_)) {
        engine::log("UIMailLayer: row %ld is past the list of tab %d", idx, static_cast<int>(tab_));
        // A reused cell may still hold the row of another record, which would otherwise show up
        // past the end of the list.
        cell->removeChildByTag(kCellLayerTag, true);
        return cell;
    }
    // The index has been checked against the list of tab_, and the branches below pick their list
    // by the same tab_, so it is in range for each of them.
    const size_t i = static_cast<size_t>(idx);
    if (engine::Node* row = cell->childByTag(kCellLayerTag)) {
        if (auto* logRow = dynamic_cast<UILogItemLayer*>(row)) {
            // Has to precede setItemData: the same record names a different opponent and outcome
            // depending on the tab, and a reused row may come from the other battle list.
            logRow->setTabType(tab_);
            logRow->setItemData(tab_ == TabType_MAIL_Defense ? home->defenseBattleLogs()[i]
                                                             : home->attackBattleLogs()[i]);
        } else if (auto* mailRow = dynamic_cast<UIMailItemLayer*>(row)) {
            mailRow->setItemData(home->clanMails()[i]);
        }
        return cell;
    }
    engine::Node* row = nullptr;
    if (tab_ == TabType_MAIL_Defense)
        row = UILogItemLayer::initUILogItemLayer(home->defenseBattleLogs()[i], tab_, this);
    else if (tab_ == TabType_MAIL_Offense)
        row = UILogItemLayer::initUILogItemLayer(home->attackBattleLogs()[i], tab_, this);
    else
        row = UIMailItemLayer::initUIMailItemLayer(home->clanMails()[i]);
    if (row) {
        // Makes the position mean the row's centre; with the anchor ignored, the row would be
        // placed by its corner and sit off the cell.
        row->ignoreAnchorPointForPosition(false);
        row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        row->setPosition(engine::Vec2(kRowX, kRowY));
        cell->addChild(row, 0, kCellLayerTag);
    }
    return cell;
}

// Toggles the bubble. Tapping row 3 opens it and tapping row 3 again closes it; tapping row 5
// while row 3's is open closes that one and opens another in the same tap. Mail rows have no
// bubble.
void UIMailLayer::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell) {
    if (!cell || tab_ == TabType_MAIL_Inbox) return;
    auto* row = dynamic_cast<UILogItemLayer*>(cell->childByTag(kCellLayerTag));
    if (!row) return;
    const int idx = static_cast<int>(cell->idx());
    // Clearing the flag here lets a tap on another row run past the toggle below instead of merely
    // closing the old bubble.
    if (idx != lastTouched_) {
        destroyOption();
        bubbleOpen_ = false;
    }
    if (bubbleOpen_) {
        destroyOption();
        bubbleOpen_ = false;
        engine::log("DESTROY OPTION!!!");
        return;
    }
    lastTouched_ = idx;
    const PopOutType type = row->getPopOutType();
    engine::log("POP OUT OPTION!!!");
    // The bubble goes where the finger came down, as stored by onTouchBegan, not at the row's own
    // position.
    popoutOption(type, row->getUserID(), row->opponentName().c_str(), row->getClanID(), touchStart_.x,
                 touchStart_.y);
    bubbleOpen_ = true;
}

// The bubble is a child of the box, not of the row, so it would hang in place while its row moved
// away. Clearing the flag lets the next tap on the same row open it again.
void UIMailLayer::scrollViewDidScroll(engine::ui::ScrollView*) {
    destroyOption();
    bubbleOpen_ = false;
}

void UIMailLayer::popoutOption(PopOutType type, uint32_t userId, const char* name, uint32_t clanId, float x,
                               float y) {
    engine::log("clan member user ID %d", userId);
    engine::log("clan member user Name %s", name ? name : "");
    engine::log("clan member position x %f", x);
    engine::log("clan member position y %f", y);
    engine::Node* bubble = nullptr;
    if (type == PopOutType_Player)
        bubble = UIOptionPopOutLayer::initUIOptionPopOutLayer(userId, name, this);
    else if (type == PopOutType_Clan)
        bubble = UIOptionPopOutLayer2::initUIOptionPopOutLayer(userId, name, clanId, this);
    // Tested before the old bubble is removed, so a failed creation leaves the present one as it
    // was.
    if (!bubble) return;
    // Keeps at most one child under the bubble's tag, so that destroyOption can find it by tag
    // alone.
    if (childByTag(kOptionBubbleTag)) removeChildByTag(kOptionBubbleTag, true);
    bubble->setPosition(engine::Vec2(x, y));
    addChild(bubble, kBubbleZ, kOptionBubbleTag);
}

// Acts only while a battle tab is marked, and does nothing when no bubble is up. It leaves
// bubbleOpen_ alone, so callers clear that themselves.
void UIMailLayer::destroyOption() {
    if ((markedTab_ == TabType_MAIL_Defense || markedTab_ == TabType_MAIL_Offense) &&
        childByTag(kOptionBubbleTag))
        removeChildByTag(kOptionBubbleTag, true);
}

void UIMailLayer::close() {
    // Leaving the parent may drop the last other reference. Holding one here puts off destruction
    // until the function returns, instead of in the middle of the removal.
    engine::RefPtr<engine::Node> keep(this);
    removeFromParentAndCleanup(true);
}

void UIMailLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) { close(); }

bool UIMailLayer::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    touchStart_ = touch->location();
    // Claiming every touch, wherever it starts, is what lets onTouchEnded decide whether it ended
    // outside the box.
    return true;
}

void UIMailLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // The scales are passed because the box may be drawn smaller than its content size; without
    // them, a tap just beyond a shrunken edge would count as inside.
    if (endedOutside(touch, scaleX_, scaleY_)) close();
}

engine::TextLabel* UIMailLayer::label(const std::string& m) const {
    if (m == "opponentLabel") return opponentLabel_.get();
    if (m == "outcomeLabel") return outcomeLabel_.get();
    return nullptr;
}

// Null for the attack tab, and also for the others when their count was zero at opening.
engine::Sprite* UIMailLayer::badge(TabType_MAIL tab) const {
    return tab == TabType_MAIL_Defense ? defenseBadge_.get()
           : tab == TabType_MAIL_Inbox ? inboxBadge_.get()
                                       : nullptr;
}

engine::TextLabel* UIMailLayer::badgeLabel(TabType_MAIL tab) const {
    return tab == TabType_MAIL_Defense ? defenseBadgeLabel_.get()
           : tab == TabType_MAIL_Inbox ? inboxBadgeLabel_.get()
                                       : nullptr;
}

// The box is registered with its full opening routine, while the mail row is registered as a bare
// layout read: such a row has no texts or frame until setItemData is called.
REGISTER_WINDOW(UIMailLayer, "MailLayer", &UIMailLayer::initUIMailLayer)
REGISTER_WINDOW(UIMailItemLayer, "MailItemLayer", [] { return readWindow(UIMailItemLayer::kLayout); })

}  // namespace Game
