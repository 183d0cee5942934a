// A shot of a hero in flight: KoTaMir's bolt (18) and DoRuVen's heal shot (19). Both are pooled
// projectiles on the battle's lists (side 0), fly on the projectile step (0.025 s), strike once on
// their last step and end. Their speed is the hero row's: they need no row of the projectile table.
#pragma once

#include "Base/GameTypes.h"
#include "Projectile/Projectile.h"
#include "engine/geometry.h"

namespace Game {

class Building;
class ITargetObject;

class HeroShot : public Projectile {
public:
    static constexpr float kStep = 0.025f;
    enum Flight { kFixed = 0, kHoming = 1 };

    using Projectile::init;
    // The factory's set-up: level, launch point and height; a fixed flight until told otherwise.
    bool init(int level, engine::Vec2 point, float height);
    bool readsProjectileRow() const override { return false; }

    ITargetObject* getTargetObject() const { return target_; }
    void setTargetObject(ITargetObject* target) { target_ = target; }
    Flight getFlight() const { return getFlyingType() == PROJECTILE_FLYING_HOMING ? kHoming : kFixed; }
    void setFlight(Flight flight) {
        setFlyingType(flight == kHoming ? PROJECTILE_FLYING_HOMING : PROJECTILE_FLYING_FIXED);
    }
    engine::Vec2 getDirectionXY() const { return direction_; }
    void setDirectionXY(engine::Vec2 d) { direction_ = d; }
    float getSpeedXY() const { return speed_; }
    void setSpeedXY(float s) { speed_ = s; }
    // A fixed flight from start to end: its duration and its steps (40 a second).
    virtual void setSourceAndDestination(float speed, engine::Vec2 start, float startHeight, engine::Vec2 end,
                                         float endHeight);
    // A homing flight from here: speed, position, vertical speed, height.
    void setInitalProjectile(float speed, engine::Vec2 position, float verticalSpeed, float height);
    int getStepCount() const { return stepCount_; }
    int getStepIndex() const { return stepIndex_; }
    float getDuration() const { return duration_; }
    float getVerticalSpeed() const { return verticalSpeed_; }

protected:
    // The fixed flight's step: the end point on the last one, else along the line.
    void takeFixedStep();
    void place(engine::Vec2 p, float height);

    ITargetObject* target_ = nullptr;
    engine::Vec2 direction_{1, 0};
    float speed_ = 0;
    float verticalSpeed_ = 0;
    float distance_ = 0;
    float duration_ = 0;
    engine::Vec2 start_;
    float startHeight_ = 0;
    engine::Vec2 end_;
    float endHeight_ = 0;
    int stepCount_ = 0;
    int stepIndex_ = 1;
};

// KoTaMir's bolt: fixed at a building or a standing target, homing at a walking one.
class HeroKotamirProjectile final : public HeroShot {
public:
    ProjectileType getType() const override { return kProjectileHeroKotamir; }
    void updateState(float dt) override;
    bool isTheLastStep() override;
    void takeStep() override;
    // The fixed flight turns the view toward its end.
    void setSourceAndDestination(float speed, engine::Vec2 start, float startHeight, engine::Vec2 end,
                                 float endHeight) override;
    Building* getTargetBuilding() const { return targetBuilding_; }
    void setTargetBuilding(Building* building) { targetBuilding_ = building; }

private:
    Building* targetBuilding_ = nullptr;
};

// DoRuVen's heal shot: always a fixed flight; an attacker's heals an area, a defender's its patient.
class HeroDoruvenProjectile final : public HeroShot {
public:
    ProjectileType getType() const override { return kProjectileHeroDoruven; }
    void updateState(float dt) override;
    bool isTheLastStep() override;
    void takeStep() override { takeFixedStep(); }
    bool getIsOffence() const { return offence_; }
    void setIsOffence(bool offence) { offence_ = offence; }

private:
    bool offence_ = true;
};

}  // namespace Game
