// The defences of a village in battle: cannon, archer tower, wizard tower, air defense, mortar,
// x-bow and tesla tower (and the dormant pumpkin trap). The battle's defence step picks their
// targets (Battle/BattleDefences.h) and then runs each one's cycle here. A cycle's timing that
// views show (the tower-top troop's fire frame, the cannon's barrel turn, the tesla bolt) is
// counted by the model from the animation timing service, so a battle plays out the same with
// or without views.
#pragma once

#include <cstdint>

#include "Village/Building/BuildingKinds.h"

namespace Game {

enum XBowAttackMode : int { XBOW_ATTACK_GROUND = 0, XBOW_ATTACK_GROUND_AND_AIR = 1 };
enum AttackState : int { ATTACK_STATE_IDLE = 0, ATTACK_STATE_ATTACKING = 1 };

// The squared map distance from a building's centre to a target's.
float squaredDistance(const Building& building, const ITargetObject& target);
// The seven types that defend a village (the defence class map's and the defence tick's).
bool isDefenceBuildingType(int type);

// A defence whose attack cycle waits for it to be loaded (true: ready for a new target).
template <BuildingType T>
class LoadedDefence : public BuildingOfType<T> {
public:
    virtual bool getIsLoaded() const { return loaded_; }
    virtual void setIsLoaded(bool loaded) { loaded_ = loaded; }
    // The kept enemy is alive (where the kind asks) and strictly inside the squared range.
    virtual bool ifTargetWithinRange() const;
    virtual void doneLoading() { loaded_ = true; }
    float getRangeSquared() const { return rangeSquared_; }

protected:
    bool loaded_ = true;
    float rangeSquared_ = 0;
};

class CannonBuilding final : public LoadedDefence<kBuildingCannon> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;
    bool ifTargetWithinRange() const override;
    void doneLoading() override;
    void updateStateForBattle(float dt) override;
    // Aims from `from` to `to` (map points): the barrel's angle goes to the view and the barrel
    // starts turning; the ball leaves when the turn is over.
    void caculateCannonRotateAngleInAttack(engine::Vec2 from, engine::Vec2 to);
    void setCannonState(int state);
    float getRotateAngle() const { return angle_; }
    // One 0.025 s step of the barrel's turn (one direction a step, as the view shows it).
    void stepBarrel();
    int getBarrelDirection() const { return barrelDirection_; }
    bool isTurning() const { return turnSteps_ > 0; }

private:
    void fireBall();

    float angle_ = 0;  // degrees
    int cannonState_ = 0;
    float reloadTimer_ = 0;
    int barrelDirection_ = 0;
    int aimDirection_ = 0;
    int turnSteps_ = 0;  // steps left until the ball leaves; 0 not turning
    ITargetObject* barrelTarget_ = nullptr;
};

// Archer and wizard towers: a troop on top turns to the target and shoots on its fire frame;
// the next cycle starts when its attack animation is over.
template <BuildingType T>
class TowerWithUnitOnTop : public LoadedDefence<T> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;
    // Starts the attack cycle on the kept enemy, or drops it.
    void defend(ITargetObject* enemy);
    void updateStateForBattle(float dt) override;
    void setDirectionAndState(engine::Vec2 target);
    void resetUnitOnTop();
    DirectionX getFacingX() const { return facingX_; }
    DirectionY getFacingY() const { return facingY_; }
    // Defence ticks from the turn until the shot and until the cycle is over.
    int getFireTicks() const { return fireTicks_; }
    int getCycleTicks() const { return cycleTicks_; }

protected:
    virtual void fireProjectile() = 0;
    void planCycle();

    bool fired_ = false;
    bool turned_ = false;
    DirectionX facingX_ = DIRECTION_X_RIGHT;
    DirectionY facingY_ = DIRECTION_Y_DOWN;
    int tick_ = 0;
    int fireTicks_ = 0;
    int cycleTicks_ = 1;
};

class ArcherTowerBuilding final : public TowerWithUnitOnTop<kBuildingArcherTower> {
public:
    void archerProjectileFire();
    void resetArcher() { resetUnitOnTop(); }

private:
    void fireProjectile() override { archerProjectileFire(); }
};

class WizardTowerBuilding final : public TowerWithUnitOnTop<kBuildingWizardTower> {
public:
    void wizardFireProjectile();
    void resetWizard() { resetUnitOnTop(); }

private:
    void fireProjectile() override { wizardFireProjectile(); }
};

class AirDefenseBuilding final : public LoadedDefence<kBuildingAirDefense> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;
    void doneLoading() override;
    void defend(ITargetObject* enemy);
    void setAttackSatate(int state);
    void updateStateForBattle(float dt) override;

private:
    float reloadTimer_ = 0;
    float shotInterval_ = 0;  // seconds
};

class MortarBuilding final : public LoadedDefence<kBuildingMortar> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;
    // MinAttackRange^2 <= d^2 <= AttackRange^2, both bounds included.
    bool ifTargetWithinRange() const override;
    void doneLoading() override;
    // The view's aim toward `target`: 0, 2, 4 or 6 by the quadrant, -1 for none.
    int caculateMortarRotateAngleInAttack(engine::Vec2 target);
    void updateStateForBattle(float dt) override;
    // At home: every 5 s a random turn (the cosmetic generator), then the timer runs on.
    void updateStateForBuild(float dt);

private:
    float timer_ = 0;  // reload in battle, idle turn at home
};

class XBowBuilding final : public BuildingOfType<kBuildingXBow> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;
    virtual XBowAttackMode getBowAttackMode() const { return mode_; }
    virtual void setBowAttackMode(XBowAttackMode mode) { mode_ = mode; }
    bool ifTargetWithinRange() const;
    bool canFireBullet() const { return getCurrentValue() > 0; }
    bool isXbowBulletFull() const;
    unsigned getXbowCurrentBulletNumber() const { return getCurrentValue(); }
    // The refill of the bullets missing, in AmmoResource.
    unsigned getUploadResourceNumber() const;
    void minusBulletFromBulletContainer();
    float getAttackRange() const;
    void changeXBowAttackMode();
    // At home: pays the refill and fills the bullets; false when the village cannot pay.
    bool fullBulletContainer();
    bool canFullBulletContainer() const;

private:
    XBowAttackMode mode_ = XBOW_ATTACK_GROUND;
    float rangeSquared_ = 0;  // the bullets are the building's current value
};

class TeslaTowerBuilding final : public LoadedDefence<kBuildingTeslaTower> {
public:
    using Building::init;
    bool init(Village* village, unsigned short id, unsigned char level, short x, short y) override;
    void doneLoading() override;
    // Fires the bolt at the kept enemy at once, or drops it.
    void defend(ITargetObject* enemy);
    void setTeslaState(int state);
    void updateStateForBattle(float dt) override;

private:
    int teslaState_ = 0;
    float reloadTimer_ = 0;
};

// The dormant pumpkin trap (type 22): a class the factory never makes.
class PumpkinBombGroupBuilding final : public BuildingOfType<static_cast<BuildingType>(22)> {
public:
    static constexpr BombTrapState kIdle = static_cast<BombTrapState>(1);
    static constexpr BombTrapState kTriggered = static_cast<BombTrapState>(2);
    static constexpr BombTrapState kDamage = static_cast<BombTrapState>(4);
    static constexpr BombTrapState kExplosionFlick = static_cast<BombTrapState>(5);

    virtual int getHeroID() const { return heroId_; }
    virtual void setHeroID(int id) { heroId_ = id; }
    bool getIsDamage() const { return getBombTrapState() == kDamage; }
    bool getIsTriggered() const { return getBombTrapState() == kTriggered; }
    int getTriggerRange() const;
    // Triggered, it flicks after 1 s and then stays in its damage state.
    void updateStateForBattle(float dt) override;

private:
    int heroId_ = 0;
    float trapTimer_ = 0;
};

}  // namespace Game
