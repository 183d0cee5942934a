// A shot of a hero in flight: KoTaMir's bolt (18) and DoRuVen's heal shot (19). Each flies on
// the projectile step (0.025 s), strikes once on its last step and ends.
#pragma once

#include "Base/GameTypes.h"
#include "engine/geometry.h"

namespace Game {

class Building;
class ITargetObject;

class HeroShot {
public:
    static constexpr float kStep = 0.025f;
    enum Flight { kFixed = 0, kHoming = 1 };

    virtual ~HeroShot() = default;
    virtual ProjectileType getType() const = 0;
    // One projectile step while flying.
    virtual void updateState(float dt) = 0;
    virtual bool isTheLastStep() const = 0;

    bool isEnded() const { return ended_; }
    engine::Vec2 getMapPos() const { return mapPos_; }
    float getHeight() const { return height_; }
    int getLevel() const { return level_; }
    ITargetObject* getTargetObject() const { return target_; }
    void setTargetObject(ITargetObject* target) { target_ = target; }
    Flight getFlight() const { return flight_; }
    void setFlight(Flight flight) { flight_ = flight; }
    // A fixed flight from start to end: its duration and its steps (40 a second).
    void setSourceAndDestination(float speed, engine::Vec2 start, float startHeight, engine::Vec2 end,
                                 float endHeight);
    int getStepCount() const { return stepCount_; }
    int getStepIndex() const { return stepIndex_; }
    float getDuration() const { return duration_; }
    float getVerticalSpeed() const { return verticalSpeed_; }

protected:
    HeroShot(int level, engine::Vec2 mapPos, float height)
        : level_(level), mapPos_(mapPos), height_(height) {}
    // The fixed flight's step: the end point on the last one, else along the line.
    void takeFixedStep();

    int level_;
    engine::Vec2 mapPos_;
    float height_;
    ITargetObject* target_ = nullptr;
    Flight flight_ = kFixed;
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
    bool ended_ = false;
};

// KoTaMir's bolt: fixed at a building or a standing target, homing at a walking one.
class HeroKotamirProjectile final : public HeroShot {
public:
    HeroKotamirProjectile(int level, engine::Vec2 mapPos, float height) : HeroShot(level, mapPos, height) {}
    ProjectileType getType() const override { return kProjectileHeroKotamir; }
    void updateState(float dt) override;
    bool isTheLastStep() const override;
    // A homing flight from here: speed, position, vertical speed, height.
    void setInitalProjectile(float speed, engine::Vec2 position, float verticalSpeed, float height);
    void takeStep();
    Building* getTargetBuilding() const { return targetBuilding_; }

private:
    Building* targetBuilding_ = nullptr;
};

// DoRuVen's heal shot: always a fixed flight; an attacker's heals an area, a defender's its patient.
class HeroDoruvenProjectile final : public HeroShot {
public:
    HeroDoruvenProjectile(int level, engine::Vec2 mapPos, float height) : HeroShot(level, mapPos, height) {}
    ProjectileType getType() const override { return kProjectileHeroDoruven; }
    void updateState(float dt) override;
    bool isTheLastStep() const override;
    bool getIsOffence() const { return offence_; }
    void setIsOffence(bool offence) { offence_ = offence; }

private:
    bool offence_ = true;
};

}  // namespace Game
