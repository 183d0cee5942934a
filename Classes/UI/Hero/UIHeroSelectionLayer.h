// The hero throne's dialog: the heroes as a carousel of three portraits, the middle one's level,
// name and health (its healing counted down once a second), the guard marks, the battle button
// that seats the middle hero on this throne, and the way to the other three hero panels.
#pragma once

#include <vector>

#include "UI/Guide/IGameUIObject.h"
#include "UI/Hero/HeroPanel.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

// The throne is kept by the owner node, while the window keeps the list of rows, the three indices
// into it and the countdown of the middle hero.
class UIHeroSelectionLayer : public PopupWindow<UIHeroSelectionLayer>, public IGameUIObject {
public:
    static constexpr const char* kClassName = "UIHeroSelectionLayer";
    static constexpr const char* kLayoutFile = "HeroSelectionLayer";
    // The guide types this window answers to, also used to report the step as done when the
    // matching panel opens.
    static constexpr int kGuideUpgrade = 7;
    static constexpr int kGuideTrain = 9;
    // cdTick takes one second off per call, so this interval and that step belong together.
    static constexpr float kTickSeconds = 1.0f;

    ENGINE_CREATE_FUNC(UIHeroSelectionLayer)
    ~UIHeroSelectionLayer() override;
    bool init() override;
    static const engine::layout::Bindings<UIHeroSelectionLayer>& bindings();

    // Returns the owner node that carries the throne, not the window itself.
    static UIHeroPanelNode* initUIHeroSelectionLayer(Building* throne);

    virtual Building* getBuilding() const { return ownerBuilding(); }
    virtual void setBuilding(Building* throne);
    void showGameGuideWithGuidePositionType(GameGuidePositionType type) override;

    // Needs the throne on the owner beforehand if the title and the guarding hero are to be shown.
    void setContent();
    void cdTick(float dt);

    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onLeft(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onRight(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onUpgrade(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onTrain(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBattle(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onLeftInfo(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onMiddleInfo(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onRightInfo(engine::RefCounted* sender, engine::ui::ControlEvent event);

    // Touches are claimed in mode 0 and in no other.
    bool claimsTouchInMode(int mode) const override { return mode == 0; }
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- state, for the tests ----
    int middleIndex() const { return middle_; }
    // Stays -1 until setContent has run with at least one row, as does rightIndex.
    int leftIndex() const { return left_; }
    int rightIndex() const { return right_; }
    bool mayUpgrade() const { return mayUpgrade_; }
    bool mayTrain() const { return mayTrain_; }
    // Seconds for healing from nothing to the full maximum, not the time still left.
    int healTotal() const { return healTotal_; }
    int healRemaining() const { return healRemaining_; }
    const std::vector<HeroEntry*>& heroRows() const { return heroes_; }
    // True while the healing timer is scheduled.
    bool counting() const;

    engine::TextLabel* titleLabel() const { return titleLabel_.get(); }
    engine::TextLabel* heroLevel() const { return heroLevel_.get(); }
    engine::TextLabel* currentHero() const { return currentHero_.get(); }
    engine::Node* hpNode() const { return hpNode_.get(); }
    engine::Sprite* hpBar() const { return hpBar_.get(); }
    engine::TextLabel* hpLabel() const { return hpLabel_.get(); }
    engine::ui::Button* button(const char* member) const;
    engine::Sprite* avatar(int slot) const;       // 0 left, 1 middle, 2 right
    engine::Sprite* checkSprite(int slot) const;  // the guard marks, same order

private:
    // The binding table takes pointers to the private members below.
    friend class engine::layout::Bindings<UIHeroSelectionLayer>;
    Hero* ownedHero(int index) const;
    // The flag tells a refill after a turn, which must undo the previous hero's look, from the
    // first fill.
    void fillMiddle(bool turning);
    void fillNeighbours(bool turning);
    void fillNeighbour(int index, engine::Sprite* avatar, engine::Sprite* check, bool turning);
    // Takes an index already wrapped into the list, as it is stored without a check.
    void turnTo(int middle);
    void openPanel(bool upgrade);
    void openInfo(int index);
    void showHealing();

    engine::RefPtr<engine::TextLabel> titleLabel_, heroLevel_, currentHero_, hpLabel_;
    engine::RefPtr<engine::Node> hpNode_;
    engine::RefPtr<engine::Sprite> hpBar_;
    engine::RefPtr<engine::ui::Button> leftButton_, rightButton_, upgradeButton_, battleButton_, trainButton_;
    engine::RefPtr<engine::Sprite> leftAvatar_, middleAvatar_, rightAvatar_;
    engine::RefPtr<engine::Sprite> leftCheckSprite_, middleCheckSprite_, rightCheckSprite_;
    engine::RefPtr<engine::ui::Button> leftInfoButton_, middleInfoButton_, rightInfoButton_;

    // Both are cleared while the middle hero heals, and openPanel reads them.
    bool mayUpgrade_ = true;
    bool mayTrain_ = true;
    // Rows without nulls in table order, filled once in init and unchanged after that.
    std::vector<HeroEntry*> heroes_;
    int middle_ = 0;
    int left_ = -1;
    int right_ = -1;
    // Both in seconds, written by fillMiddle when the middle hero is owned and needs healing.
    int healTotal_ = 0;
    int healRemaining_ = 0;
    // Set by the factory after registering, so the destructor undoes just what was done.
    bool guideRegistered_ = false;
};

}  // namespace Game
