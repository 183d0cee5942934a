/*
 * Lets the player browse the VIP levels, see what a level brings and costs, buy it for gems or
 * money and collect the present. init() reads the layout, builds the level table and the
 * description's scroll view inside two of its nodes, then fills in the player's state, the fonts
 * and the first level. The picked level, selected_, ties the rest together: a tapped row sets it,
 * the table is reloaded to move the highlight, getVIPInfo() redraws the description and prices,
 * and the buying handlers read it when they run. The purchases and the present go through the home
 * village, and onRefreshVIPState() redraws the player's state.
 */
#include "UI/VIP/VIPLayer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "DataManager/VIPTable.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/FrameSprite.h"
#include "UI/Shop/ShopStore.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layout/layout.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

using W = VIPLayer;
using engine::Size;
using engine::Vec2;

// The tag of the gem dialog's button that means yes; onBuyVIPByGem() ignores a button with another
// tag.
constexpr int kConfirmTag = 1;
constexpr const char* kFont = "main.ttf";

void show(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

// Takes the old stroke off first because getVIPInfo() comes back to the same price labels with new
// text; otherwise strokes of earlier prices would pile up.
void outlineBlack(engine::TextLabel* label) {
    if (!label) return;
    Base::removeStroke(label);
    Base::addStroke(label, engine::Color3B::BLACK);
}

void strokeLabel(engine::TextLabel* label) {
    if (label) StrokeLabel::addStrokeLabel(label);
}

void putText(engine::TextLabel* label, const std::string& text) {
    if (label) label->setString(text);
}

// A VIP row holds no price itself: its BuyId leads to the store row with the gem and money
// amounts. Null, after a log line, when no store row has that id.
const AndroidPayEntry* storeRow(const VIPEntry& vip) {
    const AndroidPayEntry* row = findAndroidPay(vip.BuyId);
    if (!row) engine::log("invalid buy id:%d", vip.BuyId);
    return row;
}

}  // namespace

VIPLayer::~VIPLayer() = default;

const engine::layout::Bindings<VIPLayer>& VIPLayer::bindings() {
    // Built once, on the first call, and shared by all windows of this class. The casts are there
    // because a pointer to an inherited member has the type of the class that declares it, while
    // the table wants a member of W.
    static const auto table =
        engine::layout::Bindings<W>()
            .member("m_background_node",
                    static_cast<engine::RefPtr<engine::Node> W::*>(&W::backgroundSprite_))
            .member("m_vipstate_node", &W::vipStateNode_)
            .member("m_tableNode", &W::tableNode_)
            .member("m_buy_cash", &W::buyCash_)
            .member("m_buy_gem", &W::buyGem_)
            .member("m_get_button", &W::getButton_)
            .member("m_close_button", static_cast<engine::RefPtr<engine::ui::Button> W::*>(&W::closeButton_))
            .member("m_buy_gem_node", &W::buyGemNode_)
            .member("m_buy_cash_node", &W::buyCashNode_)
            .member("m_infoNode", &W::infoNode_)
            .member("m_level_tips", &W::levelTips_)
            .member("m_level_label", &W::levelLabel_)
            .member("m_time_tips", &W::timeTips_)
            .member("m_time_label", &W::timeLabel_)
            .member("m_get_label", &W::getLabel_)
            .member("m_gem_label", &W::gemLabel_)
            .member("m_cash_label", &W::cashLabel_)
            .member("m_vip_tips", &W::vipTips_)
            .control("buyVIPByCash", &W::buyVIPByCash)
            .control("buyVIPByGem", &W::buyVIPByGem)
            .control("getVIPPresent", &W::getVIPPresent)
            .control("onClose", &W::onClose);
    return table;
}

// The order matters: the layout binds tableNode_ and infoNode_, which the table and the scroll
// view are built into, and initFont() depends on what showState() did to the present button. A
// layout that yields nothing is logged and does not make init() fail, so the later steps test the
// bound members for null.
bool VIPLayer::init() {
    if (!PopupWindow<VIPLayer>::init()) return false;
    setOpacity(kBackdropAlpha);
    // handleUncompleteTransaction: nothing is left unfinished on this platform.
    if (Village* home = clanHomeVillage()) holdVillageRegistration(home->subscribeVillageObserver(this));

    const Size win = engine::Director::instance().winSize();
    // The smaller ratio makes the whole 1024x768 design fit. A 1136x640 screen gives min(1.11,
    // 0.83) = 0.83, so the height decides and some width is left over.
    layoutScale_ = std::min(win.width / 1024.0f, win.height / 768.0f);
    // The reader's scale is static and shared by other layouts, so it is changed for this one read
    // and put back right after.
    const float previous = engine::layout::LayoutReader::resolutionScale();
    engine::layout::LayoutReader::setResolutionScale(layoutScale_);
    engine::Node* root = readLayoutWith(kLayout, nullptr, nullptr, this);
    engine::layout::LayoutReader::setResolutionScale(previous);
    if (root) {
        addChild(root);
    } else {
        engine::log("VIPLayer: %s yields nothing", kLayout);
    }

    // Levels count from 1, table rows from 0. The selection has to be set before reloadData(),
    // since the cells compare their level with it.
    selected_ = 1;
    rows_ = static_cast<long>(findVIPTable().size());
    if (tableNode_) {
        table_ = engine::ui::TableView::create(this, tableNode_->contentSize());
        table_->setDirection(engine::ui::ScrollDirection::Vertical);
        table_->setVerticalFillOrder(engine::ui::VerticalFillOrder::TopDown);
        table_->setTableDelegate(this);
        table_->setTouchPriority(kControlPriority);
        tableNode_->addChild(table_.get());
        table_->reloadData();
    }
    // Starts with an empty layer as its container; getVIPInfo() fills and sizes that layer for the
    // picked level.
    if (infoNode_) {
        info_ = engine::ui::ScrollView::create(infoNode_->contentSize(), engine::Layer::create());
        info_->setDirection(engine::ui::ScrollDirection::Vertical);
        info_->setTouchPriority(kControlPriority);
        infoNode_->addChild(info_.get());
        engine::log("minoffset:%f maxoffset:%f", info_->minContainerOffset().y,
                    info_->maxContainerOffset().y);
    }
    // False leaves out the strokes, because initFont() adds them to the same labels and to the
    // button's title right afterwards.
    showState(false);
    initFont();
    getVIPInfo(selected_);
    return true;
}

// Covers just the layout's buttons; the table and the scroll view get the same priority in init(),
// where they are created.
void VIPLayer::lowerControls() {
    for (engine::ui::Button* b : {buyCash_.get(), buyGem_.get(), getButton_.get(), closeButton_.get()})
        if (b) b->setTouchPriority(kControlPriority);
}

// Finds a bound node by its layout name. Null means either an unknown name or a member the layout
// did not bind; the two cannot be told apart.
engine::Node* VIPLayer::node(const char* member) const {
    // As a string_view the name is compared by its characters; two plain char pointers would be
    // compared by address.
    const std::string_view m = member;
    const std::pair<const char*, engine::Node*> nodes[] = {{"m_background_node", backgroundSprite_.get()},
                                                           {"m_vipstate_node", vipStateNode_.get()},
                                                           {"m_tableNode", tableNode_.get()},
                                                           {"m_buy_gem_node", buyGemNode_.get()},
                                                           {"m_buy_cash_node", buyCashNode_.get()},
                                                           {"m_infoNode", infoNode_.get()}};
    for (const auto& [name, n] : nodes)
        if (m == name) return n;
    return nullptr;
}

engine::TextLabel* VIPLayer::text(const char* member) const {
    const std::string_view m = member;
    const std::pair<const char*, engine::TextLabel*> labels[] = {
        {"m_level_tips", levelTips_.get()}, {"m_level_label", levelLabel_.get()},
        {"m_time_tips", timeTips_.get()},   {"m_time_label", timeLabel_.get()},
        {"m_get_label", getLabel_.get()},   {"m_gem_label", gemLabel_.get()},
        {"m_cash_label", cashLabel_.get()}, {"m_vip_tips", vipTips_.get()}};
    for (const auto& [name, l] : labels)
        if (m == name) return l;
    return nullptr;
}

engine::ui::Button* VIPLayer::button(const char* member) const {
    const std::string_view m = member;
    if (m == "m_buy_cash") return buyCash_.get();
    if (m == "m_buy_gem") return buyGem_.get();
    if (m == "m_get_button") return getButton_.get();
    if (m == "m_close_button") return closeButton_.get();
    return nullptr;
}

// ---- the player's VIP state ----

void VIPLayer::showState(bool refresh) {
    // With no home village, or no table row for the player's level, the state group is hidden and
    // its labels keep their old text.
    Village* home = clanHomeVillage();
    if (!home) {
        show(vipStateNode_.get(), false);
        return;
    }
    const protocol::vip_record_entry& vip = home->getVipData();
    engine::log("current VIP Level: %d", vip.level);
    const VIPEntry* row = findVIP(vip.level);
    if (!row) {
        show(vipStateNode_.get(), false);
        return;
    }
    // A refresh has to show the group again, since an earlier call may have hidden it while the
    // player's level had no row.
    if (refresh) show(vipStateNode_.get(), true);
    putText(getLabel_.get(), "X" + std::to_string(row->Gem));
    putText(levelLabel_.get(), recordText(row->VipName));
    char left[32];
    setCDTimeStr(static_cast<int>(vip.seconds), left, sizeof left);
    putText(timeLabel_.get(), left);
    // The label says that the player is no VIP, which does not hold once a row was found for the
    // level.
    show(vipTips_.get(), false);
    // No daily gems left means the present was collected. The title is set for both states because
    // a disabled button draws its Disabled title, not the Normal one.
    if (vip.dailyGems == 0 && getButton_) {
        getButton_->setEnabled(false);
        getButton_->setTitleForState(uiLabelFind("VIP_PRESENT_ALREADY_GET"),
                                     engine::ui::ControlState::Normal);
        getButton_->setTitleForState(uiLabelFind("VIP_PRESENT_ALREADY_GET"),
                                     engine::ui::ControlState::Disabled);
        if (refresh) strokeLabel(dynamic_cast<engine::TextLabel*>(getButton_->titleLabel()));
    }
    if (refresh)
        for (engine::TextLabel* l : {timeLabel_.get(), levelLabel_.get(), getLabel_.get()}) strokeLabel(l);
}

void VIPLayer::onRefreshVIPState() { showState(true); }

// Texts come first, then the font, and the outlines last, so that an outline is made from the
// label's final look.
void VIPLayer::initFont() {
    putText(levelTips_.get(), uiLabelFind("VIP_LEVEL_TIPS"));
    putText(timeTips_.get(), uiLabelFind("VIP_TIME_TIPS"));
    putText(vipTips_.get(), uiLabelFind("VIP_NOT_VIP_TIPS"));
    const std::pair<engine::ui::Button*, const char*> titles[] = {{buyGem_.get(), "VIP_BUY_BY_GEM"},
                                                                  {buyCash_.get(), "VIP_BUY_BY_CASH"}};
    for (const auto& [b, key] : titles)
        if (b) b->setTitleForState(uiLabelFind(key), engine::ui::ControlState::Normal);
    // A disabled button already carries the title for a collected present, set by showState();
    // this test keeps it from being overwritten.
    if (getButton_ && getButton_->isEnabled())
        getButton_->setTitleForState(uiLabelFind("VIP_GET_PRESENT"), engine::ui::ControlState::Normal);
    for (engine::TextLabel* l : {levelTips_.get(), levelLabel_.get(), timeTips_.get(), timeLabel_.get(),
                                 getLabel_.get(), gemLabel_.get(), cashLabel_.get(), vipTips_.get()})
        if (l) l->setFontName(kFont);
    for (engine::TextLabel* l :
         {timeLabel_.get(), timeTips_.get(), levelLabel_.get(), levelTips_.get(), getLabel_.get()})
        strokeLabel(l);
    for (engine::TextLabel* l : {vipTips_.get(), gemLabel_.get(), cashLabel_.get()}) outlineBlack(l);
    if (getButton_) {
        // The title may be a node of another type; the cast then gives null and the styling is
        // skipped.
        if (auto* title = dynamic_cast<engine::TextLabel*>(getButton_->titleLabel())) {
            title->setFontName(kFont);
            strokeLabel(title);
        }
    }
}

// ---- the levels ----

engine::ui::TableViewCell* VIPLayer::tableCellAtIndex(engine::ui::TableView* table, long idx) {
    // A recycled cell still holds the pictures of the row it showed before, so it is emptied;
    // otherwise the old card and highlight would stay under the new ones.
    engine::ui::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        cell->removeAllChildrenWithCleanup(true);
    } else {
        cell = engine::ui::TableViewCell::create();
    }
    const auto level = static_cast<uint32_t>(idx + 1);
    const Vec2 centre(kRowWidth / 2, kRowHeight / 2);
    // The depths stack the pictures: the highlight at 0 behind the card at 1, and the marker at 2
    // in front of both, centred on the row's right edge.
    if (level == selected_) {
        engine::Sprite* choose = frameSprite("vip_choose.png");
        choose->setPosition(centre);
        cell->addChild(choose);
        engine::Sprite* current = frameSprite("vip_current.png");
        current->setPosition(Vec2(kRowWidth, kRowHeight / 2));
        cell->addChild(current, 2);
    }
    // A level without a table row gives a cell with no card instead of an error, though it can
    // still be highlighted.
    if (const VIPEntry* vip = findVIP(level)) {
        engine::Sprite* card = frameSprite(vip->VIPCard);
        card->setPosition(centre);
        cell->addChild(card, 1);
    }
    return cell;
}

void VIPLayer::tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) {
    if (!cell) return;
    // Read before the reload, which takes the cells back for reuse, so the cell's index need not
    // be this row's afterwards.
    selected_ = static_cast<uint32_t>(cell->idx() + 1);
    // Reloading moves the table back to its starting position; restoring the offset keeps the
    // tapped row where the player saw it.
    const engine::Vec2 offset = table->contentOffset();
    table->reloadData();
    table->setContentOffset(offset);
    getVIPInfo(selected_);
}

void VIPLayer::getVIPInfo(uint32_t level) {
    // Hidden up front, so the early returns below leave no gem offer of the previous level on
    // screen.
    show(buyGemNode_.get(), false);
    engine::Node* content = info_ ? info_->container() : nullptr;
    if (content) content->removeAllChildrenWithCleanup(true);
    if (info_) info_->setContentOffset(info_->minContainerOffset());
    const VIPEntry* vip = findVIP(level);
    if (!vip) return;  // the money group and the prices stay as they were
    const std::vector<VIPDescEntry*> lines = findVIPDesc(level);
    Village* home = clanHomeVillage();
    // Without a home village the player counts as level 0, so no level is held back as too low.
    const uint32_t current = home ? home->getVipData().level : 0;
    // The current level can be bought again, lower ones cannot: at level 3, picking 2 hides the
    // money group while 3 and 4 show it.
    show(buyCashNode_.get(), level >= current);
    const AndroidPayEntry* row = storeRow(*vip);
    // By now the old description is gone, so a level without a store row has an empty text area
    // and the money label keeps its last amount.
    if (!row) return;
    // Gems need one condition more than money: a gem number of 0 means the level is not sold for
    // gems.
    show(buyGemNode_.get(), row->BuyGemNumber != 0 && level >= current);
    if (row->BuyGemNumber != 0 && gemLabel_) {
        gemLabel_->setString(std::to_string(row->BuyGemNumber));
        outlineBlack(gemLabel_.get());
    }
    if (content && info_) {
        // One step more than there are lines, and never less than the view, so that a short text
        // starts at the top. Four lines that overflow the view give 5 steps: they stand at 4, 3, 2
        // and 1 steps from the bottom, with one step free below the last.
        const float top =
            std::max(info_->viewSize().height, kLineStep * static_cast<float>(lines.size() + 1));
        content->setContentSize(Size(info_->viewSize().width, top));
        info_->setContentSize(Size(info_->viewSize().width, top));
        float y = top - kLineStep;
        for (const VIPDescEntry* line : lines) {
            // A line is three labels side by side, the middle one green. With widths 40 and 30 for
            // the first two, they start at kLineX, kLineX + 40 and kLineX + 70; a missing part
            // becomes an empty label.
            float x = kLineX;
            for (int part = 0; part < 3; ++part) {
                const char* s = line->getDesc(part);
                engine::TextLabel* t =
                    engine::TextLabel::create(s ? recordText(s, 1024) : "", kFont, kLineFont);
                // Anchored at the lower left, so x is the label's left edge; a centred anchor
                // would make neighbouring parts overlap.
                t->setAnchorPoint(Vec2(0, 0));
                if (part == 1) t->setColor(engine::Color3B{0, 255, 0});
                t->setPosition(Vec2(x, y));
                content->addChild(t);
                x += t->contentSize().width;
            }
            y -= kLineStep;
        }
        // Has to follow the new content size, which the minimum offset depends on. In a view 300
        // high, content 500 high gets -200, which brings its top edge level with the view's.
        info_->setContentOffset(info_->minContainerOffset());
    }
    if (cashLabel_) {
        cashLabel_->setString(std::to_string(row->get_cost_money()) + "￥");
        outlineBlack(cashLabel_.get());
    }
}

// ---- buying and the present ----

void VIPLayer::buyVIPByGem(engine::RefCounted*, engine::ui::ControlEvent) {
    const VIPEntry* vip = findVIP(selected_);
    if (!vip) return;
    const AndroidPayEntry* row = storeRow(*vip);
    if (!row) return;
    // The dialog calls back through a plain function without captures, so the window travels as
    // the target and is recovered by the cast. Nothing is bought here; that waits for
    // onBuyVIPByGem().
    Village::showNeedGemDialog(
        this,
        [](engine::RefCounted* target, engine::RefCounted* button, void* data) {
            if (auto* w = dynamic_cast<VIPLayer*>(target))
                w->onBuyVIPByGem(dynamic_cast<engine::Node*>(button), data);
        },
        nullptr, row->BuyGemNumber, uiLabelFind("VIP_BUY_TIPS"), uiLabelFind("VIP_BUY_EXPERIENCE"),
        recordText(vip->CardName));
}

void VIPLayer::onBuyVIPByGem(engine::Node* pressed, void*) {
    // Also covers a dialog left without a button, where the cast in the callback has given null.
    if (!pressed || pressed->tag() != kConfirmTag) return;
    const VIPEntry* vip = findVIP(selected_);
    if (!vip) return;
    const AndroidPayEntry* row = storeRow(*vip);
    // A level without a gem price is refused here as well, although its gem group is hidden.
    if (!row || row->BuyGemNumber == 0) return;
    if (Village* home = clanHomeVillage()) home->buyVip(selected_);
}

// Uses neither argument: the level is the one selected when this runs.
void VIPLayer::onBuyVIPByCash(engine::Node*, void*) {
    if (Village* home = clanHomeVillage()) home->buyVip(selected_);
}

// Unlike the gem path it asks no question of its own: the store gets the BuyId and handles the
// payment, and buyVip() is not called here.
void VIPLayer::buyVIPByCash(engine::RefCounted*, engine::ui::ControlEvent) {
    const VIPEntry* vip = findVIP(selected_);
    if (!vip) return;
    const AndroidPayEntry* row = storeRow(*vip);
    Village* home = clanHomeVillage();
    if (row && home) ShopStore::sharedShopStore()->buyForMoney(*home, row->BuyId);
}

void VIPLayer::getVIPPresent(engine::RefCounted*, engine::ui::ControlEvent) {
    // Changes nothing in the window; the button and labels follow when showState() runs again.
    if (Village* home = clanHomeVillage()) home->receiveVipRewardGem();
}

// ---- touches and closing ----

bool VIPLayer::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // Remembered so that onTouchEnded() can tell a drag from a tap; returning true claims the
    // touch, without which its end would not be reported here.
    touchBegin_ = touch->location();
    return true;
}

void VIPLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // While the gem dialog is up, a touch outside this window must not close it, because the
    // dialog's answer is delivered to this window.
    if (Village::getGemDialogShowed()) return;
    // From a start at x = 500, an end more than kDragLeft to the left is ignored, while exactly
    // kDragLeft still counts as a tap. Drags in other directions are not filtered.
    if (touch->location().x < touchBegin_.x - kDragLeft) return;  // a drag to the left
    if (endedOutside(touch)) close();
}

void VIPLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) { close(); }

void VIPLayer::close() {
    // No parent means the window is already removed, so a second close does nothing.
    if (Village::getGemDialogShowed() || !parent()) return;
    // The parent may hold the last reference; this one keeps the window alive until the function
    // has returned from the removal.
    engine::RefPtr<engine::Node> keep(this);
    removeFromParentAndCleanup(true);
}

// Lets the window registry create the window by its name, with no arguments; the level shown first
// is then the one init() selects.
REGISTER_WINDOW(VIPLayer, "VIPLayer", [] { return VIPLayer::create(); })

}  // namespace Game
