// The kinds of projectile, one class per type: the ballistic family (arrows, the healer's and the
// wizard's shots, the mortar shell, the air-defense rocket), the balloon bomb, the tracking cannon
// ball and x-bow bolt, the tesla bolt, the wizard tower's beam and the spells.
#pragma once

#include "Projectile/Projectile.h"

namespace Game {

class Building;

// A kind aimed at a target (a unit, a hero or a building the troops attack).
class TargetedProjectile : public Projectile {
public:
    using Projectile::init;
    // The factory's set-up: level, launch point and height.
    bool init(int level, engine::Vec2 point, float height) {
        return Projectile::init(getType(), level, point, height);
    }
    virtual ITargetObject* getTargetObject() const { return target_; }
    virtual void setTargetObject(ITargetObject* target) { target_ = target; }
    // A troop's shot at a building: the building is its target (null for another target).
    Building* getTargetBuilding() const;
    void setTargetBuilding(Building* building);

protected:
    // The target's centre and height now; the last known ones without a target.
    engine::Vec2 targetCentre() const;
    float targetHeight() const;

    ITargetObject* target_ = nullptr;
};

// The ballistic family: a fixed arc computed at launch, or a homing flight that steers toward
// the target's current centre and lands at its height.
class BallisticProjectile : public TargetedProjectile {
public:
    // Fixed path from `from` at `fromZ` to `to` at `toZ` (plus the kind's landing offset).
    virtual void setSourceAndDestination(float speed, engine::Vec2 from, float fromZ, engine::Vec2 to,
                                         float toZ);
    // Homing start; the destination is the target's centre and height.
    virtual void setInitalProjectile(float speed, engine::Vec2 pos, float vz, float z);
    virtual engine::Vec2 getDirectionXY() const { return direction_; }
    virtual void setDirectionXY(engine::Vec2 d) { direction_ = d; }
    virtual float getSpeedXY() const { return speed_; }
    virtual void setSpeedXY(float s) { speed_ = s; }

    void takeStep() override;
    bool isTheLastStep() override;
    int getStepCount() const { return steps_; }
    engine::Vec2 getDestination() const { return destination_; }
    float getDestinationHeight() const { return destinationZ_; }

protected:
    // Gravity of the fixed arc (0: a straight line) and what the landing height adds to toZ.
    virtual float gravity() const { return 2000; }
    virtual float landingOffset() const { return 20; }
    virtual bool rotates() const { return true; }
    virtual bool homes() const { return true; }
    // One homing step's height; the default falls under the gravity that lands it on target.
    virtual void homingHeightStep(float distance);
    virtual bool homingEnded();
    // What a fixed step adds (the wizard's scale); nothing by default.
    virtual void onFixedStep(float d) { (void)d; }
    void turnView(float vz);

    engine::Vec2 source_;
    engine::Vec2 destination_;
    engine::Vec2 direction_{1, 0};
    float speed_ = 0;
    float fromZ_ = 0;
    float destinationZ_ = 0;
    float length_ = 0;
    float time_ = 0;
    float vz_ = 0;
    float z_ = 0;     // homing: current height
    float g_ = 2000;  // homing: the gravity that lands it
    float endZ_ = 0;  // homing: lands at or below this
    int steps_ = 0;   // fixed: n
    int step_ = 1;    // fixed: k
};

class ArcherTowerProjectile final : public BallisticProjectile {
public:
    ProjectileType getType() const override { return kProjectileArcherTowerArrow; }

private:
    void impact() override;
};

class ArcherProjectile final : public BallisticProjectile {
public:
    ProjectileType getType() const override { return kProjectileArcherArrow; }

private:
    bool homingEnded() override;
    void takeStep() override;
    void impact() override;
};

class HealerProjectile final : public BallisticProjectile {
public:
    ProjectileType getType() const override { return kProjectileHealer; }

private:
    float gravity() const override { return 0; }
    float landingOffset() const override { return 0; }
    void homingHeightStep(float distance) override;
    bool homingEnded() override;
    void impact() override;
};

class MortarProjectile final : public BallisticProjectile {
public:
    ProjectileType getType() const override { return kProjectileMortarShell; }
    void setSourceAndDestination(float speed, engine::Vec2 from, float fromZ, engine::Vec2 to,
                                 float toZ) override;

private:
    float gravity() const override { return 2500; }
    bool rotates() const override { return false; }
    bool homes() const override { return false; }
    void impact() override;
};

class WizardLightningProjectile final : public BallisticProjectile {
public:
    ProjectileType getType() const override { return kProjectileWizardLightning; }

private:
    float gravity() const override { return 0; }
    void homingHeightStep(float distance) override;
    bool homingEnded() override;
    void onFixedStep(float d) override;
    void impact() override;
};

class RocketProjectile final : public BallisticProjectile {
public:
    ProjectileType getType() const override { return kProjectileRocket; }
    virtual int getAirDefenceId() const { return airDefenceId_; }
    virtual void setAirDefenceId(int id) { airDefenceId_ = id; }
    bool isTheLastStep() override;

private:
    bool homingEnded() override;
    void impact() override;
    int airDefenceId_ = 0;
};

// Dropped by a balloon: it falls at its drop point, or homes onto a target while falling.
class BalloonGoblinProjectile final : public TargetedProjectile {
public:
    ProjectileType getType() const override { return kProjectileBalloonBomb; }
    void setSourceAndDestination(engine::Vec2 to, float z, float endZ);
    void setInitalProjectile(engine::Vec2 pos, float z);
    void takeStep() override;
    bool isTheLastStep() override;

private:
    void impact() override;
    engine::Vec2 drop_;
    float z_ = 0;
    float endZ_ = 0;
    float vz_ = 0;
    float speed_ = 0;
};

// Fired at the cannon's fire frame; follows its target's current centre.
class CannonProjectile final : public TargetedProjectile {
public:
    ProjectileType getType() const override { return kProjectileCannonBall; }
    void setSourceAndDestination(float speed, engine::Vec2 from, float z, engine::Vec2 to,
                                 ITargetObject* target);
    virtual int getCannonId() const { return cannonId_; }
    virtual void setCannonId(int id) { cannonId_ = id; }
    void setState(ProjectileState state) override { state_ = state; }
    void takeStep() override;
    bool isTheLastStep() override;

private:
    void impact() override;
    engine::Vec2 source_;
    engine::Vec2 aim_;
    float speed_ = 0;
    float z_ = 0;
    int cannonId_ = 0;
};

// Launched with a random spread, accelerating toward its target.
class XBowProjectile final : public TargetedProjectile {
public:
    ProjectileType getType() const override { return kProjectileXBowBolt; }
    using Projectile::init;
    bool init(int level, engine::Vec2 point, float height);
    // Speed in map units per step.
    void setSpeedAndTarget(float speed, float z, ITargetObject* target);
    virtual float getSpeedZ() const { return vz_; }
    virtual void setSpeedZ(float vz) { vz_ = vz; }
    void setState(ProjectileState state) override { state_ = state; }
    void takeStep() override;
    bool isTheLastStep() override;

private:
    void track();
    void impact() override;
    engine::Vec2 source_;
    engine::Vec2 aim_;
    engine::Vec2 direction_{1, 0};
    float speed_ = 0;
    float vz_ = 0;
    float launchZ_ = 0;
    float currentZ_ = 0;
    float targetZ_ = 0;
    int count_ = 0;
};

// A bolt drawn from the tower's top to its target; it strikes when the bolt has played.
class TeslaProjectile final : public TargetedProjectile {
public:
    ProjectileType getType() const override { return kProjectileTeslaBolt; }
    using Projectile::init;
    bool init(int level, engine::Vec2 point, float height);
    void setSourceAndDestination(engine::Vec2 from, float fromZ, engine::Vec2 to, float toZ);
    void updateState(float dt) override;
    // The bolt's time, as the timing service gives the bolt animation.
    static float boltSeconds();

private:
    double elapsed_ = 0;
};

// The dragon's breath: it stands where the dragon breathes, turned toward its target, and burns
// a building target when it has burnt for a second; other targets take nothing.
class DragonProjectile final : public TargetedProjectile {
public:
    static constexpr double kBurnSeconds = 1.0;

    ProjectileType getType() const override { return kProjectileDragonBreath; }
    using Projectile::init;
    bool init(int level, engine::Vec2 point, float height);
    // Placed at `from`, turned toward `to` raised by `toZ`; the speed is not used: it does not fly.
    void setSourceAndDestination(float speed, engine::Vec2 from, float fromZ, engine::Vec2 to, float toZ);
    void updateState(float dt) override;
    bool isTheLastStep() override { return elapsed_ >= kBurnSeconds; }
    bool readsProjectileRow() const override { return false; }
    virtual engine::Vec2 getDirectionXY() const { return direction_; }
    virtual void setDirectionXY(engine::Vec2 d) { direction_ = d; }
    virtual float getSpeedXY() const { return speed_; }
    virtual void setSpeedXY(float s) { speed_ = s; }
    engine::Vec2 getEndPoint() const { return end_; }

private:
    engine::Vec2 direction_;
    float speed_ = 0;
    engine::Vec2 end_;
    double elapsed_ = 0;  // summed in double: 40 steps of 0.025 s reach 1 s exactly
};

// The wizard tower's beam: it grows toward the target, then fades along it.
class WizardTowerProjectile final : public TargetedProjectile {
public:
    ProjectileType getType() const override { return kProjectileWizardTowerShot; }
    void setSourceAndDestination(float speed, engine::Vec2 from, float fromZ, engine::Vec2 to, float toZ);
    virtual ITargetObject* getAttackObject() const { return attacker_; }
    virtual void setAttackObject(ITargetObject* attacker) { attacker_ = attacker; }
    virtual int getWizardTowerID() const { return towerId_; }
    virtual void setWizardTowerID(int id) { towerId_ = id; }
    void takeStep() override;
    bool isTheLastStep() override;

private:
    void impact() override;
    ITargetObject* attacker_ = nullptr;
    engine::Vec2 start_;
    engine::Vec2 end_;
    float toZ_ = 0;
    float maxScale_ = 0;
    int steps_ = 0;  // n
    int grow_ = 0;   // m
    int step_ = 0;   // k
    int towerId_ = 0;
};

// The lightning spell: a bolt that accelerates from the sky to its point.
class ThunderMagicProjectile final : public Projectile {
public:
    ProjectileType getType() const override { return kProjectileThunder; }
    using Projectile::init;
    bool init(int level, engine::Vec2 point, float height);
    void setSourceAndDestination(float speed, engine::Vec2 from, float fromZ, engine::Vec2 to, float toZ);
    void takeStep() override;
    bool isTheLastStep() override { return step_ > steps_; }

private:
    void impact() override;
    engine::Vec2 source_;
    engine::Vec2 destination_;
    float fromZ_ = 0;
    float toZ_ = 0;
    int steps_ = 0;
    int step_ = 1;
    int increment_ = 0;
};

// Heal, haste and jump: they pulse at the cast point for HitTimeMS x NumberOfHits.
class PulsingMagicProjectile : public Projectile {
public:
    using Projectile::init;
    bool init(int level, engine::Vec2 point, float height);
    // Spells are cast where they fall; a path does nothing.
    void setSourceAndDestination(engine::Vec2, float, engine::Vec2, float) {}
    void updateState(float dt) override;
    double getDuration() const { return duration_; }
    int getPulses() const { return pulses_; }

private:
    double duration_ = 0;
    double elapsed_ = 0;  // summed in double: 20 steps of 0.025 s reach 0.5 s exactly
    int pulses_ = 0;
    engine::Vec2 centre_;
};

class HealMagicProjectile final : public PulsingMagicProjectile {
public:
    ProjectileType getType() const override { return kProjectileHeal; }
};
class HasteMagicProjectile final : public PulsingMagicProjectile {
public:
    ProjectileType getType() const override { return kProjectileHaste; }
};
class JumpMagicProjectile final : public PulsingMagicProjectile {
public:
    ProjectileType getType() const override { return kProjectileJump; }
};

}  // namespace Game
