// The home HUD, built in code: the resource bar, the player panel (icon, level, experience,
// gender, name, builders, activity centre, VIP, trophies, shield, quests), the attack and shop
// groups, the two side panels and the building bar, kept current from the home village's
// events. Its buttons open the shop, quest, VIP, activity and prayer windows and start the
// search; it takes part in the new-player guide and the quest guide. Idle mode moves its panels
// off the screen and brings them back.
#pragma once

#include <cstdint>
#include <string>

#include "Base/ObserverList.h"
#include "Protocol/Quests.h"
#include "UI/Guide/IGameUIObject.h"
#include "UI/UIBaseLayer.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/ui/control.h"
#include "engine/ui/touch_dispatcher.h"

namespace engine {
class BitmapLabel;
class ProgressNode;
class Sprite;
class TextLabel;
namespace ui {
class Button;
class MenuItemImage;
}  // namespace ui
}  // namespace engine

namespace Game {

class AddButton;
class UIActivityCenter;
class UILeftPopOutLayer;
class UIQuestLayer;
class UIRightPopOutLayer;
class UserResourceLayer;
class Village;

// The HUD group a guide step points at.
enum BuildUIButton : int { kBuildUIShopButton = 1, kBuildUIAttackButton = 2, kBuildUIUserInfo = 3 };

class BuildUILayer : public UIBaseLayer,
                     public IClanObserver,
                     public IGameUIObject,
                     public engine::ui::TargetedTouchHandler {
public:
    // Places of the windows it opens.
    static constexpr int kShopZ = 65535;
    static constexpr int kWindowZ = 2;
    static constexpr int kListWindowTag = 4028;  // the one building or list window
    static constexpr int kNewbieQuestTag = 2014;
    static constexpr int kGlowTag = 2015;
    static constexpr int kPanelZ = 1;
    static constexpr int kArrowZ = 1;
    // Idle mode: out in 0.5 s, back in 0.2 s.
    static constexpr float kLeisureOutSeconds = 0.5f;
    static constexpr float kLeisureBackSeconds = 0.2f;
    static constexpr float kAttackShopSlideSeconds = 0.3f;

    static constexpr int kTouchPriority = -65535;
    static constexpr float kDesignHeight = 768;
    static constexpr size_t kShieldBuffer = 960;
    static constexpr int kClanEventRecordBytes = 404;
    // Fixed captions (not label keys).
    static constexpr const char* kBuilderCaption = "树精灵";
    static constexpr const char* kActivityCaption = "活动中心";
    static constexpr const char* kVipCaption = "VIP中心";

    ENGINE_CREATE_FUNC(BuildUILayer)
    BuildUILayer();
    ~BuildUILayer() override;
    bool init() override;
    int getMode() const override { return 0; }
    BuildingInfoLayer* getBuildingInfoLayer() const override { return infoBar_; }

    // ---- live values ----
    void visitInit() override;
    void updateGoldCapacity(int capacity) override;
    void updateUserGold(int gold, int previous) override;
    void updateElixirCapacity(int capacity) override;
    void updateUserElixir(int elixir, int previous) override;
    void updateBattleStar(int) override {}     // does nothing on purpose on the home HUD
    void updateBattleProcess(int) override {}  // does nothing on purpose on the home HUD
    virtual void updateGem(unsigned int gems);
    virtual void updateShieldTime(unsigned int seconds);
    virtual void updateName(const char* name);
    virtual void updateGender(int gender);
    virtual void updateLevel(unsigned int level);
    virtual void updateExp(unsigned int exp);
    virtual void updatePoint(unsigned int points);
    virtual void updateUnitCountInDonateBox(int, int) {}
    void showShopNew(unsigned int count);
    // The quest badge from the village's quest records (also when the quest list closes).
    void setQuestNumber();
    // The login-reward badge of the activity-centre button.
    void setGiftCodeNumber();
    void showBuilder(bool) {}  // does nothing on purpose: the badge already shows the count

    // ---- buttons ----
    void onAttackOpen(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onShopOPen(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onOpenQuest(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onOpenPray(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void showBuilder(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void PopGiftCodeUI(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void addVIPIcon(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onAddShield(engine::RefCounted* sender);
    // The shield dialog's answer: tag 1 confirms the search.
    void onConfirmAttackCallback(engine::RefCounted* button, void* data);

    // ---- events the village raises for it ----
    void onShowQuestUI() override;
    void onShowLoginRewardUI() override;

    // ---- the guides ----
    void showGameGuideWithGuidePositionType(GameGuidePositionType type) override;
    // The bouncing guide arrow at a group (everything else hidden).
    void showBuildUIButton(int button);
    void showAllButtonAndRemoveGuideArrow();
    void hideAllButtonAndUserInfoNode();
    void showAttackShopButton();
    void hideAttackShopButton();
    // A second bouncing arrow above the shop button, nothing hidden (the argument is not used).
    void showBuildUICollage(int button);
    void hideBuildUICollage();
    void runActionForQuestandPray(engine::ui::Button* button);
    void stopActionForQuestandPray(int which);
    // The newbie quest's go-to step: the list window closed, nothing selected, both panels in.
    void restoreBuildUI();

    // ---- the village's events it shows ----
    void onChangeTotalBuilder(int total, int previous) override;
    void onChangeIdleBuilder(int idle, int previous) override;
    // The empty clan events below do nothing on purpose here; the chat panel shows them.
    void onClanUpdate(protocol::clan_record_entry*) override {}
    void onClanEvent(protocol::clan_history_record_entry*) override {}
    void onClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count) override;
    void onClanEventHistoryUpdate(protocol::clan_history_record_entry*) override {}
    void onClanEventHistoryDelete(uint32_t) override {}
    void onQuestUpdate(uint32_t value) override;
    void onShopUpdate(uint32_t buildable) override;
    void onMailUpdate(uint32_t count) override;

    // Panels out (idle mode) and back; the game manager's into-leisure flag is set while the
    // move runs and cleared by the first move that ends.
    void intoLeisureMode();
    void exitLeisureMode();
    bool isInLeisureMode() const { return inLeisure_; }
    // The end of a move: the node's visibility flips and the transition flag clears.
    void visibleChange(engine::Node* node);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- what tests and the guide look at ----
    float layoutScale() const { return scale_; }
    UserResourceLayer* resourceBar() const { return resources_; }
    engine::Node* userInfoNode() const { return userInfo_; }
    engine::Node* attackGroup() const { return attackGroup_; }
    engine::Node* shopGroup() const { return shopGroup_; }
    engine::ui::Button* attackButton() const { return attackButton_; }
    engine::ui::Button* shopButton() const { return shopButton_; }
    engine::ui::Button* builderButton() const { return builderButton_; }
    engine::ui::Button* activityButton() const { return activityButton_; }
    engine::ui::Button* vipButton() const { return vipButton_; }
    engine::ui::Button* questButton() const { return questButton_; }
    engine::ui::Button* prayButton() const { return prayButton_; }
    engine::ui::MenuItemImage* userIcon() const { return userIcon_; }
    AddButton* shieldAddButton() const { return shieldAdd_; }
    engine::TextLabel* nameLabel() const { return nameLabel_; }
    engine::Sprite* genderIcon() const { return genderIcon_; }
    engine::BitmapLabel* levelLabel() const { return levelLabel_; }
    engine::BitmapLabel* expLabel() const { return expLabel_; }
    engine::ProgressNode* expProgress() const { return expFill_; }
    engine::BitmapLabel* pointLabel() const { return pointLabel_; }
    engine::TextLabel* shieldLabel() const { return shieldLabel_; }
    engine::Sprite* builderBadge() const { return builderBadge_; }
    engine::TextLabel* builderBadgeLabel() const { return builderBadgeLabel_; }
    engine::TextLabel* questLabel() const { return questLabel_; }
    engine::Sprite* questBadge() const { return questBadge_; }
    engine::TextLabel* questBadgeLabel() const { return questBadgeLabel_; }
    engine::Sprite* shopBadge() const { return shopBadge_; }
    engine::TextLabel* shopBadgeLabel() const { return shopBadgeLabel_; }
    engine::Sprite* activityBadge() const { return activityBadge_; }
    engine::TextLabel* activityBadgeLabel() const { return activityBadgeLabel_; }
    engine::Vec2 playerIconPosition() const { return iconPos_; }
    UILeftPopOutLayer* leftPanel() const { return leftPanel_; }
    UIRightPopOutLayer* rightPanel() const { return rightPanel_; }
    engine::Sprite* guideArrow() const { return guideArrow_.get(); }
    engine::Sprite* collageArrow() const { return collageArrow_.get(); }
    bool questGlowing() const { return glowing_; }
    UIQuestLayer* openQuestList() const;
    // The experience bar's percentage for an experience and the next level's need (0: full).
    static int expPercent(unsigned int exp, unsigned int nextLevelExp);
    // The shield's text for a time in seconds.
    static std::string shieldText(unsigned int seconds);
    // The quest records whose step is reached and not yet claimed.
    static int finishedQuestCount(const Village& village);
    // The login-reward days up to the village's current day that are not claimed.
    static int unclaimedRewardDays(Village& village);

private:
    void buildUserInfo();
    void buildAttackAndShop();
    void onUserHead(engine::RefCounted*) {}  // does nothing on purpose
    void showQuestBadge(int count, bool emptyWhenNone);
    void buildSidePanels();
    void connectButtons();
    void setQuestCaption(const std::string& text);
    void openNewbieQuest(protocol::quest_record_entry& quest, int mode);
    void openShopScroll(int buildingClass);
    engine::Sprite* makeBouncingArrow(engine::RefPtr<engine::Sprite>& arrow, engine::Vec2 at);

    Village* village_ = nullptr;
    Base::ObserverRegistration villageRegistration_;
    float scale_ = 1;
    bool inLeisure_ = false;
    BuildingInfoLayer* infoBar_ = nullptr;
    UserResourceLayer* resources_ = nullptr;
    engine::RefPtr<engine::Node> userInfoRef_;
    engine::Node* userInfo_ = nullptr;
    engine::Node* attackGroup_ = nullptr;
    engine::Node* shopGroup_ = nullptr;
    engine::RefPtr<engine::ui::Button> attackRef_, shopRef_, activityRef_, prayRef_;
    engine::ui::Button* attackButton_ = nullptr;
    engine::ui::Button* shopButton_ = nullptr;
    engine::ui::Button* builderButton_ = nullptr;
    engine::ui::Button* activityButton_ = nullptr;
    engine::ui::Button* vipButton_ = nullptr;
    engine::ui::Button* questButton_ = nullptr;
    engine::ui::Button* prayButton_ = nullptr;
    engine::ui::MenuItemImage* userIcon_ = nullptr;
    AddButton* shieldAdd_ = nullptr;
    engine::TextLabel* nameLabel_ = nullptr;
    engine::Sprite* genderIcon_ = nullptr;
    engine::BitmapLabel* levelLabel_ = nullptr;
    engine::Sprite* expBar_ = nullptr;
    engine::ProgressNode* expFill_ = nullptr;
    engine::BitmapLabel* expLabel_ = nullptr;
    engine::BitmapLabel* pointLabel_ = nullptr;
    engine::Sprite* shieldIcon_ = nullptr;
    engine::TextLabel* shieldLabel_ = nullptr;
    engine::Sprite* builderBadge_ = nullptr;
    engine::TextLabel* builderBadgeLabel_ = nullptr;
    engine::TextLabel* questLabel_ = nullptr;
    engine::Sprite* questBadge_ = nullptr;
    engine::TextLabel* questBadgeLabel_ = nullptr;
    engine::TextLabel* prayLabel_ = nullptr;
    engine::Sprite* noticeBar_ = nullptr;
    engine::TextLabel* noticeLabel_ = nullptr;
    engine::Sprite* shopBadge_ = nullptr;
    engine::TextLabel* shopBadgeLabel_ = nullptr;
    engine::Sprite* activityBadge_ = nullptr;
    engine::TextLabel* activityBadgeLabel_ = nullptr;
    engine::Vec2 iconPos_;
    UILeftPopOutLayer* leftPanel_ = nullptr;
    UIRightPopOutLayer* rightPanel_ = nullptr;
    engine::RefPtr<engine::Sprite> guideArrow_, collageArrow_;
    bool glowing_ = false;
    engine::RefPtr<UIQuestLayer> questList_;
    engine::RefPtr<UIActivityCenter> activityCenter_;
};

}  // namespace Game
