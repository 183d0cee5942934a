// The quest list: the home village's daily and main quests in two tabs, each row with its name,
// description, progress and first two rewards, the claim of a completed quest, and a red badge
// on each tab counting the quests whose reward can be claimed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Protocol/Quests.h"
#include "UI/Popup/PopupWindow.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"

namespace Game {

enum TabType_Quest : int { kTabQuestDaily = 1, kTabQuestMain = 2 };

// The list's order: complete and unclaimed first, then the higher progress ratio, then the
// larger sort value. A zero target counts as ratio 1 (it is met by any progress that is not
// negative), and a record without its quest entry compares as incomplete with ratio 0, so the
// order is total and the same on every run.
bool quest_sort(const protocol::quest_record_entry& a, const protocol::quest_record_entry& b);
// The progress over the target, a zero target giving 1 (0 for a negative progress).
double questRatio(int32_t progress, uint32_t target);

// What both rows share: the record's key, the rewards, the claim state and the claim.
template <class W>
class UIQuestItemBase : public engine::ColorLayer, public engine::layout::BoundByTable<W> {
public:
    virtual uint32_t getQID() const { return qid_; }
    virtual void setQID(uint32_t id) { qid_ = id; }
    virtual uint32_t getQNode() const { return qnode_; }
    virtual void setQNode(uint32_t node) { qnode_ = node; }

    engine::ui::Button* claimButton() const { return claimButton_.get(); }
    engine::Node* accomplishedSprite() const { return accomplishedSprite_.get(); }
    engine::Node* progressBar() const { return progressBar_.get(); }
    engine::TextLabel* text(const char* member) const;
    engine::Sprite* rewardSprite(int i) const { return i == 1 ? rewardSprite1_.get() : rewardSprite2_.get(); }

protected:
    friend class engine::layout::Bindings<W>;
    static engine::layout::Bindings<W> itemBindings(
        engine::layout::SourceWhere where = engine::layout::SourceWhere::current());
    static W* readRow(const char* file, protocol::quest_record_entry& quest);
    // Name, description and reward label; false without the quest entry (nothing set).
    bool setCommonContent(const protocol::quest_record_entry& quest, bool cardIcon);
    void setProgress(const protocol::quest_record_entry& quest);
    void setClaimState(const protocol::quest_record_entry& quest);
    void claim();

    uint32_t qid_ = 0, qnode_ = 0;
    engine::RefPtr<engine::Sprite> backgroundSprite_, progressBar_, rewardSprite1_, rewardSprite2_,
        accomplishedSprite_;
    engine::RefPtr<engine::TextLabel> questName_, questDescription_, progressNumber_, rewardLabel_,
        rewardNum1_, rewardNum2_;
    engine::RefPtr<engine::ui::Button> claimButton_;
};

class UIQuestDailyItemLayer : public UIQuestItemBase<UIQuestDailyItemLayer> {
public:
    static constexpr const char* kClassName = "UIQuestDailyItemLayer";
    static constexpr const char* kLayoutFile = "QuestDailyItemLayer";
    ENGINE_CREATE_FUNC(UIQuestDailyItemLayer)
    static const engine::layout::Bindings<UIQuestDailyItemLayer>& bindings();
    static UIQuestDailyItemLayer* initUIQuestDailyItemLayer(protocol::quest_record_entry& quest);

    virtual TabType_Quest getTabType() const { return tabType_; }
    virtual void setTabType(TabType_Quest t) { tabType_ = t; }

    void setContent(const protocol::quest_record_entry& quest);
    static void setReward(uint32_t type, uint32_t id, uint32_t number, engine::Sprite* sprite,
                          engine::TextLabel* label);
    void onClaim(engine::RefCounted* sender, engine::ui::ControlEvent event);

private:
    TabType_Quest tabType_{};
};

class UIQuestMainItemLayer : public UIQuestItemBase<UIQuestMainItemLayer> {
public:
    static constexpr const char* kClassName = "UIQuestMainItemLayer";
    static constexpr const char* kLayoutFile = "QuestMainItemLayer";
    static constexpr int kStarTag = 1;
    ENGINE_CREATE_FUNC(UIQuestMainItemLayer)
    static const engine::layout::Bindings<UIQuestMainItemLayer>& bindings();
    static UIQuestMainItemLayer* initUIQuestMainItemLayer(protocol::quest_record_entry& quest);

    void setContent(const protocol::quest_record_entry& quest);
    static void setReward(uint32_t type, uint32_t number, engine::Sprite* sprite, engine::TextLabel* label);
    void setStarForProgress(int stars);
    void onClaim(engine::RefCounted* sender, engine::ui::ControlEvent event);

    // The stars shown now (the holders carrying a star).
    int starsShown() const;
    engine::Node* blankBar() const { return blankBar_.get(); }

private:
    friend class engine::layout::Bindings<UIQuestMainItemLayer>;
    engine::RefPtr<engine::Sprite> emptyStar1_, emptyStar2_, emptyStar3_, blankBar_;
};

class UIQuestLayer : public PopupWindow<UIQuestLayer> {
public:
    static constexpr const char* kClassName = "UIQuestLayer";
    static constexpr const char* kLayoutFile = "QuestLayer";
    static constexpr int kWindowPriority = -131;
    static constexpr int kControlPriority = -133;
    static constexpr int kListPriority = -132;
    static constexpr float kRowHeight = 166;
    static constexpr float kRowGap = 7.282f;
    static constexpr float kListWidth = 822;

    ENGINE_CREATE_FUNC(UIQuestLayer)
    static const engine::layout::Bindings<UIQuestLayer>& bindings();
    engine::layout::MenuCallback resolveMenu(engine::RefCounted* target, std::string_view name) override;
    static UIQuestLayer* initUIQuestLayer();

    void setStaticLabels();
    void loadQuest(int tab);
    void loadDailyQuest();
    void loadMainQuest();
    void updateTakeRewardQuestNumber();

    void onTabDaily(engine::RefCounted* sender);
    void onTabMain(engine::RefCounted* sender);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);

    int popupTouchPriority() const override { return kWindowPriority; }
    bool claimsTouchInMode(int) const override { return true; }
    void onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- state, for the tests ----
    int currentTab() const { return tab_; }
    bool built(int tab) const { return tab == 1 ? builtDaily_ : tab == 2 ? builtMain_ : false; }
    int builds(int tab) const { return tab == 1 ? dailyBuilds_ : mainBuilds_; }
    engine::ui::ScrollView* list(int tab) const { return tab == 1 ? dailyScroll_ : mainScroll_; }
    std::vector<engine::Node*> rows(int tab) const;
    engine::Sprite* badge(int tab) const { return tab == 1 ? dailyBadge_ : mainBadge_; }
    engine::TextLabel* badgeLabel(int tab) const { return tab == 1 ? dailyBadgeLabel_ : mainBadgeLabel_; }
    engine::ui::MenuItem* tabItem(int tab) const { return tab == 1 ? tabDaily_.get() : tabMain_.get(); }
    engine::Vec2 listPosition() const { return listPosition_; }
    engine::Vec2 parkingPoint() const { return parkingPoint_; }

protected:
    void lowerControls() override;

private:
    friend class engine::layout::Bindings<UIQuestLayer>;
    engine::ui::ScrollView* buildList(bool daily);
    void close();

    engine::RefPtr<engine::ui::Menu> tabMenu_;
    engine::RefPtr<engine::ui::MenuItem> tabDaily_, tabMain_;

    int tab_ = 0;
    bool builtDaily_ = false, builtMain_ = false;
    int dailyBuilds_ = 0, mainBuilds_ = 0;
    engine::ui::ScrollView* dailyScroll_ = nullptr;
    engine::ui::ScrollView* mainScroll_ = nullptr;
    engine::Vec2 listPosition_, parkingPoint_;
    engine::Sprite* dailyBadge_ = nullptr;
    engine::Sprite* mainBadge_ = nullptr;
    engine::TextLabel* dailyBadgeLabel_ = nullptr;
    engine::TextLabel* mainBadgeLabel_ = nullptr;
};

}  // namespace Game
