/*
 * Shows a village's quest records as rows in two tabs and lets a finished one be claimed. Opening
 * the window captions the tabs, counts claimable quests into their badges and builds the daily
 * list; the main list is built when its tab is first tapped, after which the tab handlers swap the
 * two by moving them. Each build sorts the village's own list and turns the matching records into
 * rows, which the shared template fills from the quest table. A claim goes from the row to the
 * home village by quest id and step. The window's positions are set when its layout loads, so that
 * has to come before any list is built.
 */
#include "UI/Quest/UIQuestLayer.h"

#include <algorithm>
#include <string>

#include "DataManager/Localization.h"
#include "DataManager/QuestTable.h"
#include "DataManager/ShopTable.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/MessageBox/DialogServices.h"
#include "UI/Quest/UINewbieQuestLayer.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "engine/director.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

constexpr const char* kFont = "main.ttf";
constexpr const char* kPanelFrame = "background9sprite.png";
constexpr const char* kBadgeFrame = "icon_hint_red.png";
constexpr const char* kRowFrame = "quest_item_bg.png";
constexpr const char* kStarFrame = "quest_star.png";
// The touch priorities form a ladder: window -131, list -132, close button and tabs -133, claim
// buttons -134. Changing one means checking the other three, which are in the header.
constexpr int kClaimPriority = -134;
constexpr float kTabFontSize = 23;
constexpr float kClaimFontSize = 25;
constexpr float kBadgeScale = 0.65f;
constexpr float kCardIconScale = 0.35f;

enum RewardType : uint32_t { kGold = 100, kElixir = 101, kGems = 102, kExperience = 103, kCard = 104 };

// A null entry counts as not complete, so a true result also tells the caller that e can be
// dereferenced. Both sides are widened to signed 64 bits, so a negative progress stays below a
// target of 0 instead of turning into a huge unsigned number.
bool completeUnclaimed(const protocol::quest_record_entry& q, const QuestEntry* e) {
    return e && q.claimed == 0 &&
           static_cast<int64_t>(q.progress) >= static_cast<int64_t>(e->QConditionNumber);
}

void setFontText(engine::TextLabel* label, const std::string& text) {
    if (!label) return;
    label->setString(text);
    label->setFontName(kFont);
}

// A reward of a list row: its frame and "%d x"; a card shows its own icon on a daily row and the
// experience icon without a number on a main row; troops leave the sprite and show no number.
void setListReward(uint32_t type, uint32_t id, uint32_t number, engine::Sprite* sprite,
                   engine::TextLabel* label, bool cardIcon) {
    const char* frame = nullptr;
    bool amount = true;
    switch (type) {
        case kGold:
            frame = "icon_gold.png";
            break;
        case kElixir:
            frame = "icon_elixir.png";
            break;
        case kGems:
            frame = "icon_gem.png";
            break;
        case kExperience:
            frame = "icon_user.png";
            break;
        case kCard:
            // A main row passes no card id, so it never looks the card up. On a daily row whose
            // card is not found the sprite keeps its earlier frame, but the number is still
            // written.
            if (!cardIcon) {
                frame = "icon_user.png";
                amount = false;
            } else if (const CardEntry* card = findCard(static_cast<uint8_t>(id)); card && sprite) {
                sprite->setDisplayFrameWithName(card->Icon);
                // Card icons alone are scaled here; the other frames are shown at the scale the
                // sprite already has.
                sprite->setScale(kCardIconScale);
            }
            break;
        default:
            amount = false;
            break;
    }
    if (frame && sprite) sprite->setDisplayFrameWithName(frame);
    // The label is written for every type, so an unlisted one clears the text the layout came
    // with. A gold reward of 500 reads "500 x".
    setFontText(label, amount ? formatText("%d %s", number, "x") : std::string());
}

}  // namespace

double questRatio(int32_t progress, uint32_t target) {
    // Dividing by a zero target would give infinity, or NaN for 0 of 0, and NaN would break the
    // ordering that std::sort needs from quest_sort.
    if (target == 0) return 1.0;
    // The result is not capped: 15 of 10 gives 1.5. The sort uses it as it is, while setProgress
    // clamps it for the bar.
    return static_cast<double>(progress) / static_cast<double>(target);
}

// Comparator for std::sort, so two equal records must give false both ways. With A at 10/10
// unclaimed, B at 8/10 and C at 10/10 but claimed, the order is A, C, B: C loses the first test
// but has ratio 1.0 against 0.8.
bool quest_sort(const protocol::quest_record_entry& a, const protocol::quest_record_entry& b) {
    const QuestEntry* ea = findQuest(a.id, a.step);
    const QuestEntry* eb = findQuest(b.id, b.step);
    const bool da = completeUnclaimed(a, ea), db = completeUnclaimed(b, eb);
    if (da != db) return da;
    const double ra = ea ? questRatio(a.progress, ea->QConditionNumber) : 0.0;
    const double rb = eb ? questRatio(b.progress, eb->QConditionNumber) : 0.0;
    if (ra != rb) return ra > rb;
    return a.sort > b.sort;
}

// ---- the rows ----

template <class W>
engine::layout::Bindings<W> UIQuestItemBase<W>::itemBindings(engine::layout::SourceWhere where) {
    using B = UIQuestItemBase<W>;
    // The fields belong to the base class, so each member pointer is cast to one of W, the type
    // this table is made for. A new node shared by both rows needs a field in the base and an
    // entry here.
    engine::layout::Bindings<W> t;
    t.member("backgroundSprite", static_cast<engine::RefPtr<engine::Sprite> W::*>(&B::backgroundSprite_),
             where);
    t.member("questName", static_cast<engine::RefPtr<engine::TextLabel> W::*>(&B::questName_), where);
    t.member("questDescription", static_cast<engine::RefPtr<engine::TextLabel> W::*>(&B::questDescription_),
             where);
    t.member("progressBar", static_cast<engine::RefPtr<engine::Sprite> W::*>(&B::progressBar_), where);
    t.member("progressNumber", static_cast<engine::RefPtr<engine::TextLabel> W::*>(&B::progressNumber_),
             where);
    t.member("rewardLabel", static_cast<engine::RefPtr<engine::TextLabel> W::*>(&B::rewardLabel_), where);
    t.member("rewardNum1", static_cast<engine::RefPtr<engine::TextLabel> W::*>(&B::rewardNum1_), where);
    t.member("rewardSprite1", static_cast<engine::RefPtr<engine::Sprite> W::*>(&B::rewardSprite1_), where);
    t.member("rewardNum2", static_cast<engine::RefPtr<engine::TextLabel> W::*>(&B::rewardNum2_), where);
    t.member("rewardSprite2", static_cast<engine::RefPtr<engine::Sprite> W::*>(&B::rewardSprite2_), where);
    t.member("accomplishedSprite", static_cast<engine::RefPtr<engine::Sprite> W::*>(&B::accomplishedSprite_),
             where);
    t.member("claimButton", static_cast<engine::RefPtr<engine::ui::Button> W::*>(&B::claimButton_), where);
    // The handler is taken from W itself, so each row class must have its own onClaim even though
    // both end in claim().
    t.control("onClaim", &W::onClaim);
    return t;
}

template <class W>
W* UIQuestItemBase<W>::readRow(const char* file, protocol::quest_record_entry& quest) {
    // The layout's root has to be a W; otherwise the cast gives null and the caller gets no row.
    W* row = dynamic_cast<W*>(readPopupLayout(file, W::kClassName, WindowLoader<W>::loader(), nullptr));
    if (!row) return nullptr;
    // The id and step are copied into the row because claim() needs them later, when the record is
    // no longer at hand.
    row->setQID(quest.id);
    row->setQNode(quest.step);
    row->setContent(quest);
    if (row->claimButton_) row->claimButton_->setTouchPriority(kClaimPriority);
    return row;
}

template <class W>
engine::TextLabel* UIQuestItemBase<W>::text(const char* member) const {
    // The view makes the comparisons below go by characters, not by pointer. The name must not be
    // null; an unknown name, or a label the layout did not bind, gives null.
    const std::string_view m = member;
    if (m == "questName") return questName_.get();
    if (m == "questDescription") return questDescription_.get();
    if (m == "progressNumber") return progressNumber_.get();
    if (m == "rewardLabel") return rewardLabel_.get();
    if (m == "rewardNum1") return rewardNum1_.get();
    if (m == "rewardNum2") return rewardNum2_.get();
    return nullptr;
}

template <class W>
bool UIQuestItemBase<W>::setCommonContent(const protocol::quest_record_entry& quest, bool cardIcon) {
    // The frame is set before the lookup, so a row without a quest entry still gets its
    // background. Returning false then makes setContent stop before progress and claim state.
    if (backgroundSprite_) backgroundSprite_->setDisplayFrameWithName(kRowFrame);
    const QuestEntry* e = findQuest(quest.id, quest.step);
    if (!e) {
        engine::log("%s: no quest %u node %u", W::kClassName, quest.id, quest.step);
        return false;
    }
    setFontText(questName_.get(), e->getName());
    setFontText(questDescription_.get(), e->QDescription);
    setFontText(rewardLabel_.get(), uiLabelFind("REWARD"));
    // The flag also picks the signature: daily rewards carry an id to find the card by, main
    // rewards do not. Reward A fills the first sprite and label, reward B the second.
    if (cardIcon) {
        UIQuestDailyItemLayer::setReward(e->QRewardResTypeA, e->QRewardResIdA, e->QRewardResNumberA,
                                         rewardSprite1_.get(), rewardNum1_.get());
        UIQuestDailyItemLayer::setReward(e->QRewardResTypeB, e->QRewardResIdB, e->QRewardResNumberB,
                                         rewardSprite2_.get(), rewardNum2_.get());
    } else {
        UIQuestMainItemLayer::setReward(e->QRewardResTypeA, e->QRewardResNumberA, rewardSprite1_.get(),
                                        rewardNum1_.get());
        UIQuestMainItemLayer::setReward(e->QRewardResTypeB, e->QRewardResNumberB, rewardSprite2_.get(),
                                        rewardNum2_.get());
    }
    return true;
}

template <class W>
void UIQuestItemBase<W>::setProgress(const protocol::quest_record_entry& quest) {
    const QuestEntry* e = findQuest(quest.id, quest.step);
    if (!e) return;
    setFontText(progressNumber_.get(), formatText("%d / %d", int32_t{quest.progress}, e->QConditionNumber));
    // The text above shows the raw numbers but the bar stays within 0 and 1: 3 of 10 scales it to
    // 0.3, and 15 of 10 reads "15 / 10" with a full bar. An unclamped negative share would mirror
    // the bar.
    const double share = std::clamp(questRatio(quest.progress, e->QConditionNumber), 0.0, 1.0);
    if (progressBar_) progressBar_->setScaleX(static_cast<float>(share));
}

template <class W>
void UIQuestItemBase<W>::setClaimState(const protocol::quest_record_entry& quest) {
    Village* home = homeVillage;
    // Without a home village the quest counts as unfinished, so neither the button nor the
    // accomplished mark is shown.
    const bool done = home && home->checkQuestAccomplish(quest.id, quest.step);
    // Three outcomes: finished and unclaimed keeps the button, finished and claimed keeps the
    // mark, unfinished keeps neither. The branches only hide nodes and never show them again, so
    // this suits a freshly read row whose nodes start visible, not a second call after the state
    // has changed.
    if (done && quest.claimed == 0) {
        if (accomplishedSprite_) accomplishedSprite_->setVisible(false);
        addQuestCaption(claimButton_.get(), "QUEST_CLAIM", kClaimFontSize);
    } else if (done) {
        if (claimButton_) claimButton_->setVisible(false);
    } else {
        if (claimButton_) claimButton_->setVisible(false);
        if (accomplishedSprite_) accomplishedSprite_->setVisible(false);
    }
}

template <class W>
void UIQuestItemBase<W>::claim() {
    // The row switches to its claimed look at once, without waiting for a result from the village.
    // Hiding the button first also keeps this row from offering the same claim again.
    if (claimButton_) claimButton_->setVisible(false);
    if (accomplishedSprite_) accomplishedSprite_->setVisible(true);
    if (Village* home = homeVillage) home->receiveQuestReward(getQID(), getQNode());
}

// The template's bodies are in this source file, so other files can link to them only through
// these instantiations. Another row class would need its own line here.
template class UIQuestItemBase<UIQuestDailyItemLayer>;
template class UIQuestItemBase<UIQuestMainItemLayer>;

const engine::layout::Bindings<UIQuestDailyItemLayer>& UIQuestDailyItemLayer::bindings() {
    // Built on the first call and then shared by all rows of this class.
    static const auto table = itemBindings();
    return table;
}

UIQuestDailyItemLayer* UIQuestDailyItemLayer::initUIQuestDailyItemLayer(protocol::quest_record_entry& quest) {
    return readRow(kLayoutFile, quest);
}

void UIQuestDailyItemLayer::setContent(const protocol::quest_record_entry& quest) {
    // Without a quest entry the row stays as the layout made it, apart from its background.
    if (!setCommonContent(quest, true)) return;
    setProgress(quest);
    setClaimState(quest);
}

void UIQuestDailyItemLayer::setReward(uint32_t type, uint32_t id, uint32_t number, engine::Sprite* sprite,
                                      engine::TextLabel* label) {
    setListReward(type, id, number, sprite, label, true);
}

void UIQuestDailyItemLayer::onClaim(engine::RefCounted*, engine::ui::ControlEvent) { claim(); }

const engine::layout::Bindings<UIQuestMainItemLayer>& UIQuestMainItemLayer::bindings() {
    // The shared entries come first, then the star holders and bar background that only main rows
    // have.
    static const auto table = itemBindings()
                                  .member("emptyStar1", &UIQuestMainItemLayer::emptyStar1_)
                                  .member("emptyStar2", &UIQuestMainItemLayer::emptyStar2_)
                                  .member("emptyStar3", &UIQuestMainItemLayer::emptyStar3_)
                                  .member("blankBar", &UIQuestMainItemLayer::blankBar_);
    return table;
}

UIQuestMainItemLayer* UIQuestMainItemLayer::initUIQuestMainItemLayer(protocol::quest_record_entry& quest) {
    return readRow(kLayoutFile, quest);
}

void UIQuestMainItemLayer::setContent(const protocol::quest_record_entry& quest) {
    if (!setCommonContent(quest, false)) return;
    Village* home = homeVillage;
    const bool done = home && home->checkQuestAccomplish(quest.id, quest.step);
    // Each step of a main quest is worth one star, earned when the step is done. Step 2 in
    // progress shows 1 star and step 2 done shows 2; step 1 in progress gives 0, which
    // setStarForProgress ignores, leaving the holders empty.
    setStarForProgress(static_cast<int>(done ? quest.step : quest.step - 1));
    // After the third step there is nothing left to count towards, so the bar background is hidden
    // and the progress is not filled in.
    if (done && quest.step == 3) {
        if (blankBar_) blankBar_->setVisible(false);
    } else {
        setProgress(quest);
    }
    setClaimState(quest);
}

void UIQuestMainItemLayer::setReward(uint32_t type, uint32_t number, engine::Sprite* sprite,
                                     engine::TextLabel* label) {
    // The id is passed as 0 because it is read only when a card shows its own icon, which the
    // false here turns off.
    setListReward(type, 0, number, sprite, label, false);
}

void UIQuestMainItemLayer::setStarForProgress(int stars) {
    // Counts outside 1 to 3 are dropped, which also keeps the loop inside the three holders.
    if (stars < 1 || stars > 3) return;
    engine::Sprite* holders[] = {emptyStar1_.get(), emptyStar2_.get(), emptyStar3_.get()};
    for (int i = 0; i < stars; ++i) {
        if (!holders[i]) continue;
        engine::Sprite* star = engine::Sprite::createWithFrameName(kStarFrame);
        if (!star) continue;
        const engine::Size s = holders[i]->contentSize();
        star->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        // Stars are added and never taken away, so a second call would stack them and a lower
        // count would not remove any. The tag is how starsShown finds them.
        holders[i]->addChild(star, 1, kStarTag);
    }
}

// Counts holders with a star rather than the stars themselves, so the result is at most 3.
int UIQuestMainItemLayer::starsShown() const {
    int n = 0;
    for (engine::Sprite* h : {emptyStar1_.get(), emptyStar2_.get(), emptyStar3_.get()})
        if (h && h->childByTag(kStarTag)) ++n;
    return n;
}

void UIQuestMainItemLayer::onClaim(engine::RefCounted*, engine::ui::ControlEvent) {
    PopupWindowBase::playClick();
    claim();
}

// ---- the window ----

const engine::layout::Bindings<UIQuestLayer>& UIQuestLayer::bindings() {
    static const auto table = popupBindings()
                                  .member("tabMenu", &UIQuestLayer::tabMenu_)
                                  .member("tabDaily", &UIQuestLayer::tabDaily_)
                                  .member("tabMain", &UIQuestLayer::tabMain_);
    return table;
}

// Answers only for names addressed to this window; anything else gets an empty callback. The
// callbacks hold a plain this, so they are valid only while the window lives.
engine::layout::MenuCallback UIQuestLayer::resolveMenu(engine::RefCounted* target, std::string_view name) {
    if (target != static_cast<engine::RefCounted*>(this)) return {};
    if (name == "onTabDaily") return [this](engine::RefCounted* s) { onTabDaily(s); };
    if (name == "onTabMain") return [this](engine::RefCounted* s) { onTabMain(s); };
    return {};
}

UIQuestLayer* UIQuestLayer::initUIQuestLayer() {
    // The main list is left unbuilt here, which keeps the cost of its rows out of opening the
    // window.
    return openAlone(kLayoutFile, [](UIQuestLayer& w) {
        w.setStaticLabels();
        w.loadQuest(kTabQuestDaily);
    });
}

void UIQuestLayer::onLoaded(engine::Node* node, engine::layout::NodeLoader*) {
    // The hook can be called for a node other than the window, so only the window's own call does
    // the setup.
    if (node != this || !backgroundSprite_) return;
    backgroundSprite_->setScale(dialogWindowScale());
    // The content size does not include the scale just set. Children of the background are placed
    // in its own coordinates, so the positions below need no correction for the scale.
    const engine::Size s = backgroundSprite_->contentSize();
    if (auto* nine = engine::ui::NineSlice::createWithFrameName(kPanelFrame, engine::Rect(25, 90, 25, 55))) {
        nine->setPreferredSize(s);
        nine->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        // The negative order puts the stretched frame beneath the tabs, lists and other children
        // of the background.
        backgroundSprite_->addChild(nine, -1);
    }
    // Offsets are fractions of the panel: one of 1000 by 600 puts the list at (22, 18).
    listPosition_ = engine::Vec2(0.022f * s.width, 0.03f * s.height);
    const engine::Size visible = engine::Director::instance().visibleSize();
    // The list of the tab not in use is moved to this point instead of being removed, so it keeps
    // its rows and its scroll offset.
    parkingPoint_ = engine::Vec2(visible.width, visible.height);
}

void UIQuestLayer::lowerControls() {
    lowerControl(closeButton(), kControlPriority);
    if (tabMenu_) tabMenu_->setTouchPriority(kControlPriority);
}

void UIQuestLayer::setStaticLabels() {
    struct Tab {
        engine::ui::MenuItem* item;
        const char* key;
        // Pointers to the window's fields, so one loop body can store the badge and label of
        // either tab.
        engine::Sprite** badge;
        engine::TextLabel** label;
    };
    for (const Tab& t : {Tab{tabDaily_.get(), "QUEST_DAILY", &dailyBadge_, &dailyBadgeLabel_},
                         Tab{tabMain_.get(), "QUEST_MAIN", &mainBadge_, &mainBadgeLabel_}}) {
        if (!t.item) continue;
        addQuestCaption(t.item, t.key, kTabFontSize);
        engine::Sprite* badge = engine::Sprite::createWithFrameName(kBadgeFrame);
        // If the badge cannot be made the fields stay null, and updateTakeRewardQuestNumber checks
        // for that.
        if (!badge) continue;
        const engine::Size s = t.item->contentSize();
        badge->setScale(kBadgeScale);
        badge->setPosition(engine::Vec2(0.9f * s.width, 0.75f * s.height));
        badge->setVisible(false);
        // The tab item owns the badge from here on; the window keeps plain pointers that are good
        // only as long as the item holds its children.
        t.item->addChild(badge, 1);
        engine::TextLabel* label = addQuestCaption(badge, "", kTabFontSize, engine::Color3B::WHITE, false);
        if (label) label->setString("");
        *t.badge = badge;
        *t.label = label;
    }
    // Has to follow the loop: without both labels the count would return before showing anything.
    updateTakeRewardQuestNumber();
}

void UIQuestLayer::updateTakeRewardQuestNumber() {
    int daily = 0, main = 0;
    if (Village* home = homeVillage) {
        for (const protocol::quest_record_entry& q : home->quests()) {
            const QuestEntry* e = findQuest(q.id, q.step);
            // Passing this test means e is not null, so its type can be read below. The badges go
            // by the type in the quest table, while buildList goes by the type in the record.
            if (!completeUnclaimed(q, e)) continue;
            if (e->QType == 1) ++daily;
            if (e->QType == 3) ++main;
        }
    }
    // Both badges are updated or neither is. Without a home village both counts are 0 and the
    // badges are hidden.
    if (!dailyBadgeLabel_ || !mainBadgeLabel_) return;
    dailyBadgeLabel_->setString(std::to_string(daily));
    mainBadgeLabel_->setString(std::to_string(main));
    if (dailyBadge_) dailyBadge_->setVisible(daily != 0);
    if (mainBadge_) mainBadge_->setVisible(main != 0);
}

engine::ui::ScrollView* UIQuestLayer::buildList(bool daily) {
    Village* home = homeVillage;
    if (!home || !backgroundSprite_) return nullptr;
    // This is a reference to the village's own list, so the sort below reorders it for every other
    // user as well.
    std::vector<protocol::quest_record_entry>& quests = home->questList();
    std::sort(quests.begin(), quests.end(), quest_sort);
    engine::Layer* container = engine::Layer::create();
    if (!container) return nullptr;
    int k = 0;
    // Positions grow upwards and k = 0 is the bottom row, so walking backwards puts the quest that
    // sorts first at the top.
    for (auto it = quests.rbegin(); it != quests.rend(); ++it) {
        protocol::quest_record_entry& q = *it;
        if (!findQuest(q.id, q.step)) {
            engine::log("%s: quest %u node %u has no quest entry, not listed", kClassName, q.id, q.step);
            continue;
        }
        engine::Node* row = nullptr;
        // Claimed daily quests drop out of the list, while main quests stay after the claim with
        // their stars.
        if (daily && q.type == 1 && q.claimed == 0)
            row = UIQuestDailyItemLayer::initUIQuestDailyItemLayer(q);
        else if (!daily && q.type == 3)
            row = UIQuestMainItemLayer::initUIQuestMainItemLayer(q);
        // A record of the other tab, or a row that failed to load, does not raise k, so it leaves
        // no gap.
        if (!row) continue;
        // Rows are 166 + 7.282 = 173.282 apart, so the first three sit at 0, 173.282 and 346.564.
        row->setPosition(engine::Vec2(0, k * (kRowHeight + kRowGap)));
        container->addChild(row, 1);
        ++k;
    }
    const engine::Size panel = backgroundSprite_->contentSize();
    const engine::Size view(0.96f * panel.width, 0.85f * panel.height);
    engine::ui::ScrollView* scroll = engine::ui::ScrollView::create(view, container);
    if (!scroll) return nullptr;
    // A list shorter than the view is raised to its top (the view never scrolls past its ends).
    const float height = k * kRowHeight + k * kRowGap;
    // Three rows take 3 * 173.282 = 519.846. In a view 700 high they are raised by 180.154; with
    // five rows, 866.41, the raise is 0.
    const float raise = std::max(0.0f, view.height - height);
    for (engine::Node* row : container->children())
        row->setPosition(row->position() + engine::Vec2(0, raise));
    // Height plus raise is the larger of the list and the view, so the content is never shorter
    // than the view.
    scroll->setContentSize(engine::Size(kListWidth, height + raise));
    scroll->setTouchPriority(kListPriority);
    scroll->setDirection(engine::ui::ScrollDirection::Vertical);
    scroll->setAnchorPoint(engine::Vec2(0, 0));
    scroll->setPosition(listPosition_);
    // The background owns the list; the pointer returned is not a reference of its own.
    backgroundSprite_->addChild(scroll, 1);
    // Starts at the top of the list, where the claimable quests are. The offset depends on the
    // content size, so it is set after it.
    scroll->setContentOffset(engine::Vec2(0, scroll->minContainerOffset().y), false);
    (daily ? dailyBuilds_ : mainBuilds_)++;
    return scroll;
}

void UIQuestLayer::loadDailyQuest() {
    dailyScroll_ = buildList(true);
    // Set even when no list came back, so tapping the tab later does not start another build.
    builtDaily_ = true;
}

void UIQuestLayer::loadMainQuest() {
    mainScroll_ = buildList(false);
    builtMain_ = true;
}

void UIQuestLayer::loadQuest(int tab) {
    // Any other tab number is ignored and the current tab stays.
    if (tab != kTabQuestDaily && tab != kTabQuestMain) return;
    const bool daily = tab == kTabQuestDaily;
    // The current tab's item is disabled, so only the other one can be tapped.
    if (tabDaily_) tabDaily_->setEnabled(!daily);
    if (tabMain_) tabMain_->setEnabled(daily);
    // Builds a list whatever the built flags say. The tab handlers are the ones that reuse a list
    // already made.
    if (daily)
        loadDailyQuest();
    else
        loadMainQuest();
    tab_ = tab;
}

void UIQuestLayer::onTabDaily(engine::RefCounted*) {
    playClick();
    // The items are switched and the main list parked only when coming from the main tab.
    if (tab_ == kTabQuestMain) {
        if (tabDaily_) tabDaily_->setEnabled(false);
        if (tabMain_) tabMain_->setEnabled(true);
        if (mainScroll_) mainScroll_->setPosition(parkingPoint_);
    }
    tab_ = kTabQuestDaily;
    // A list already built is just moved back, with the rows and order of its build; it is not
    // sorted or filtered again.
    if (builtDaily_) {
        if (dailyScroll_) dailyScroll_->setPosition(listPosition_);
    } else {
        loadDailyQuest();
    }
}

void UIQuestLayer::onTabMain(engine::RefCounted*) {
    playClick();
    // The mirror of onTabDaily; a change to one usually belongs in the other too.
    if (tab_ == kTabQuestDaily) {
        if (tabDaily_) tabDaily_->setEnabled(true);
        if (tabMain_) tabMain_->setEnabled(false);
        if (dailyScroll_) dailyScroll_->setPosition(parkingPoint_);
    }
    tab_ = kTabQuestMain;
    if (builtMain_) {
        if (mainScroll_) mainScroll_->setPosition(listPosition_);
    } else {
        loadMainQuest();
    }
}

std::vector<engine::Node*> UIQuestLayer::rows(int tab) const {
    std::vector<engine::Node*> out;
    engine::ui::ScrollView* scroll = list(tab);
    if (!scroll || !scroll->container()) return out;
    // Children come in build order, bottom row first, so they are sorted by height afterwards.
    for (engine::Node* n : scroll->container()->children()) out.push_back(n);
    // From the top of the list down.
    std::sort(out.begin(), out.end(),
              [](engine::Node* a, engine::Node* b) { return a->position().y > b->position().y; });
    return out;
}

void UIQuestLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) { close(); }

void UIQuestLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // A touch that ends on the panel is ignored and one outside closes the window. If the
    // background was not bound, any touch closes it.
    if (backgroundSprite_ && !endedOutside(touch)) return;
    close();
}

void UIQuestLayer::close() {
    // Removal can drop the last reference to the window while this method is still running, so one
    // is held until it returns.
    engine::RefPtr<engine::Node> keep(this);
    // Done before the removal, because afterwards there is no parent to ask. A parent of another
    // class is simply skipped.
    if (auto* hud = dynamic_cast<BuildUILayer*>(parent())) hud->setQuestNumber();
    removeFromParentAndCleanup(true);
}

namespace {
// Rows of quests the shipped table holds: a daily one and a main chain's second step.
UIQuestDailyItemLayer* openDailyRow() {
    // A local record is enough, since the row copies the id and step and keeps no reference to the
    // record.
    protocol::quest_record_entry q{101, 1, 1, 1, 0, 0};
    return UIQuestDailyItemLayer::initUIQuestDailyItemLayer(q);
}
UIQuestMainItemLayer* openMainRow() {
    protocol::quest_record_entry q{201, 2, 3, 1, 0, 0};
    return UIQuestMainItemLayer::initUIQuestMainItemLayer(q);
}
}  // namespace

// The window's opener takes no arguments and is registered directly, while the rows need a record
// and go through the two helpers above. The names match the kLayoutFile values.
REGISTER_WINDOW(UIQuestLayer, "QuestLayer", &UIQuestLayer::initUIQuestLayer)
REGISTER_WINDOW(UIQuestDailyItemLayer, "QuestDailyItemLayer", openDailyRow)
REGISTER_WINDOW(UIQuestMainItemLayer, "QuestMainItemLayer", openMainRow)

}  // namespace Game
