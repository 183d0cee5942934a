// The defences' views: the cannon's barrel through 24 directions, the archer's and the wizard's
// troop on top of their towers, the mortar's aim poses and shots, the air defense's direction
// animation, the x-bow's ice glow. The model times every turn and every shot on the battle clock
// and fires every projectile; the views show the same steps and fire nothing.
#pragma once

#include <array>
#include <vector>

#include "GameObject/Building/BuildingKinds.h"
#include "engine/ref.h"

namespace engine::fx {
class ParticleBatch;
}

namespace Game {

class ITargetObject;
class UnitSprite;

class CannonSprite : public BuildingKindSprite<kBuildingCannon> {
public:
    static constexpr int kDirections = 24;
    static constexpr float kIdleInterval = 5;
    static constexpr float kIdleTurnInterval = 1.0f / 24;

    static CannonSprite* create(int level) { return make<CannonSprite>(level); }
    ~CannonSprite() override;

    void setCannonRotateAngle(float degrees) override;
    void playCannonAnimation() override;
    void onBuildingDestroyed() override;
    void onChangGameMode() override;

    void playCannonIdleAnimation();
    void planCannonRotationAnimArrayInIdle(float dt);
    void playCannonAttackAnimation();
    void planCannonRotationAnimArrayInAttack();
    // One step of the turn: the next planned direction, or, when the plan is used up, the shot
    // (after an aim) or the idle wait. Idle it runs on its own timer; in a battle the battle
    // clock's projectile step calls it, as it turns the model's barrel.
    void playCannonRotationAnimation(float dt);
    // The shot frame in the target direction; the ball itself is the model's.
    void playCannonFireAnimation();

    bool getIsAttack() const { return isAttack_; }
    void setIsAttack(bool on) { isAttack_ = on; }
    bool getIsRotate() const { return isRotate_; }
    void setIsRotate(bool on) { isRotate_ = on; }
    int getCurrentDirection() const { return current_; }
    int getTargetDirection() const { return target_; }
    // The turn waits for the battle's step.
    bool isTurningInAttack() const { return attackTurning_; }
    bool isIdleScheduled() const;
    bool isIdleTurnScheduled() const;
    ITargetObject* getTarget() const { return enemy_; }

private:
    void setPlan(const std::vector<int>& plan);
    void resetRotationData();
    void stopSteps();

    int current_ = 0;
    int target_ = 0;
    std::array<int, kDirections> plan_{};
    int cursor_ = 0;
    int length_ = 0;
    bool isAttack_ = false;
    bool isRotate_ = false;
    bool attackTurning_ = false;
    engine::RefPtr<engine::Node> scheduling_;
    ITargetObject* enemy_ = nullptr;
};

// The troop on a tower's top: tag 100, z 2, its animation three times as large, with a shadow.
class TowerUnitOnTop {
public:
    static constexpr int kTagUnit = 100;
    static constexpr int kZUnit = 2;
    static constexpr float kUnitAnimScale = 3;
    static constexpr float kShadowScale = 0.6f;

    UnitSprite* unit() const { return unit_; }

protected:
    // The troop's level: the row's UnitOnTopLevel, 1 for a row below 1 (logged).
    static int unitLevelOf(BuildingType tower, int towerLevel);
    void placeUnit(BuildingSprite& tower, UnitSprite* unit, engine::Vec2 at);
    void setUnitVisible(bool visible);

    UnitSprite* unit_ = nullptr;
};

// A tower with its troop on top: what the archer and the wizard towers share.
template <BuildingType Type>
class TowerWithUnitSprite : public BuildingKindSprite<Type>, public TowerUnitOnTop {
public:
    void setTowerLevel(int level) { towerLevel_ = level; }
    int getTowerLevel() const { return towerLevel_; }
    // The troop made and standing, facing right and down.
    void onSetUnitSpriteOnTop();

    void onResetUnitOnTop() override;
    void onSetUnitDirectionAndAttackOnTop(DirectionX x, DirectionY y) override;
    bool onCheckUnitCanFireOnTop() override;
    bool onCheckUnitFireFinishOnTop() override;
    void onSetUnitScaleOnTop(float scale) override;
    void onSetUnitPositionOnTop(const engine::Vec2& position) override;
    void onSetUnitVisibleOnTop(bool visible) override { setUnitVisible(visible); }
    void onChangGameMode() override;
    void onBuildingDestroyed() override;

protected:
    virtual void initUnitSprite() = 0;
    void changeUnitLevel(int level, int previous);

    int towerLevel_ = 0;
};

class ArcherTowerSprite : public TowerWithUnitSprite<kBuildingArcherTower> {
public:
    static constexpr float kUnitHeightShare = 0.578f;
    static ArcherTowerSprite* create(int level);

    void initArcherSprite();
    void setArcherVisible(bool visible) { setUnitVisible(visible); }
    void onChangeArcherLevel(int level, int previous) { changeUnitLevel(level, previous); }
    void onSetUnitDirectionAndStateOnTop(DirectionX x, DirectionY y) override;

protected:
    void initUnitSprite() override { initArcherSprite(); }
};

class WizardTowerSprite : public TowerWithUnitSprite<kBuildingWizardTower> {
public:
    // Where the wizard stands, as a share of the frame height; higher from level 4.
    static float unitHeightShare(int level) { return level > 3 ? 0.48f : 0.47f; }
    static WizardTowerSprite* create(int level);

    void initWizardSprite();
    void setWizardVisible(bool visible) { setUnitVisible(visible); }
    void onChangeWizardLevel(int level, int previous) { changeUnitLevel(level, previous); }
    void onSetUnitDirectionAndStateOnTop(DirectionX x, DirectionY y) override;

protected:
    void initUnitSprite() override { initWizardSprite(); }
};

class AirDefenseSprite : public BuildingKindSprite<kBuildingAirDefense> {
public:
    static AirDefenseSprite* create(int level) { return make<AirDefenseSprite>(level); }
    void changeDefenceAnimationWithIndex(int index) override;
};

class MortarSprite : public BuildingKindSprite<kBuildingMortar> {
public:
    static constexpr int kFirstShot = 8;
    static MortarSprite* create(int level) { return make<MortarSprite>(level); }
    void changeMortarAnimationWithEndIndex(int index, bool aiming) override;
    void playMortarAttackAnimation() override;
    void pauseMortarAnimation() override;
    bool getIsAiming() const { return aiming_; }
    // The player's animation; -1 without one.
    int currentAnimation() const;

private:
    bool aiming_ = false;
};

class XBowSprite : public BuildingKindSprite<kBuildingXBow> {
public:
    static constexpr int kZGlow = 5;
    static constexpr const char* kGlowFile = "particle/ice_attack.plist";
    static XBowSprite* create(int level);
    void addIceParticle();
    void showXbowIceParticle(bool show) override;
    engine::fx::ParticleBatch* getIceGlow() const { return glow_; }

private:
    engine::fx::ParticleBatch* glow_ = nullptr;
};

class TeslaTowerSprite : public BuildingKindSprite<kBuildingTeslaTower> {
public:
    static TeslaTowerSprite* create(int level) { return make<TeslaTowerSprite>(level); }
};

}  // namespace Game
