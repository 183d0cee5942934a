/*
 * Flies a hero's shot to its target and strikes once. The shooter sets a target and a flight; each
 * update then either moves the shot or, once isTheLastStep holds, calls the battle's hit rules and
 * ends it. A fixed flight counts steps along a straight line, while a homing one steers at the
 * target's present position and ends by height. Both kinds replace the base updateState and strike
 * there, not through impact().
 */
#include "Projectile/HeroShot.h"

#include <cmath>

#include "Projectile/IProjectileObserver.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleRules.h"
#include "Village/Building/Building.h"
#include "Village/Building/ITargetObject.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Unit/Unit.h"

namespace Game {

static_assert(sizeof(HeroKotamirProjectile) <= kProjectileSlotSize &&
                  sizeof(HeroDoruvenProjectile) <= kProjectileSlotSize,
              "a hero's shot does not fit the projectile pool's slot");

namespace {

constexpr int kBoltHitSound = 126;
constexpr int kHealHitSound = 129;
constexpr float kHomingReach = 20;

// Points closer than 0.02 give the x axis, which keeps the division away from a zero length.
engine::Vec2 directionOf(engine::Vec2 d) {
    const float l = d.length();
    return l < 0.02f ? engine::Vec2(1, 0) : d / l;
}

}  // namespace

// Clears the target too, so the shooter must set one before the first update: with none, the last
// step counts as reached and the shot ends without a strike.
bool HeroShot::init(int level, engine::Vec2 point, float height) {
    if (!Projectile::init(getType(), level, point, height)) return false;
    target_ = nullptr;
    direction_ = engine::Vec2(1, 0);
    speed_ = verticalSpeed_ = distance_ = duration_ = startHeight_ = endHeight_ = 0;
    start_ = end_ = engine::Vec2();
    stepCount_ = 0;
    stepIndex_ = 1;
    setFlight(kFixed);
    return true;
}

void HeroShot::place(engine::Vec2 p, float height) {
    // setMapPos passes the height to the view but stores just the point, hence the separate
    // assignment.
    setMapPos(p, height);
    height_ = height;
}

void HeroShot::setSourceAndDestination(float speed, engine::Vec2 start, float startHeight, engine::Vec2 end,
                                       float endHeight) {
    speed_ = speed;
    start_ = start;
    startHeight_ = startHeight;
    end_ = end;
    endHeight_ = endHeight;
    distance_ = start.distance(end);
    direction_ = directionOf(end - start);
    // Speed 100 over a distance of 50 lasts 0.5 s, which makes 20 steps; a fall from 40 to 0 then
    // gives a vertical speed of -80. A speed of 0 gives no duration and no steps, so the first
    // step lands on the end point.
    duration_ = speed > 0 ? distance_ / speed : 0;
    verticalSpeed_ = duration_ > 0 ? (endHeight - startHeight) / duration_ : 0;
    stepIndex_ = 1;
    stepCount_ = static_cast<int>(40.0f * duration_);
    mapPos_ = start;
    height_ = startHeight;
}

// Leaves the target and the flight kind alone; the shot homes only if setFlight(kHoming) was
// called as well.
void HeroShot::setInitalProjectile(float speed, engine::Vec2 position, float verticalSpeed, float height) {
    speed_ = speed;
    mapPos_ = position;
    verticalSpeed_ = verticalSpeed;
    height_ = height;
}

void HeroShot::takeFixedStep() {
    // With 20 steps, steps 1 to 19 lie on the line and step 20 is the exact end; the index is then
    // 21, so the next update strikes.
    if (stepIndex_ >= stepCount_) {
        place(end_, height_);
    } else {
        const float f = static_cast<float>(stepIndex_) / static_cast<float>(stepCount_);
        place(start_ + (end_ - start_) * f, f * duration_ * verticalSpeed_ + startHeight_);
    }
    ++stepIndex_;
}

// ---- KoTaMir's bolt ----

void HeroKotamirProjectile::setSourceAndDestination(float speed, engine::Vec2 start, float startHeight,
                                                    engine::Vec2 end, float endHeight) {
    HeroShot::setSourceAndDestination(speed, start, startHeight, end, endHeight);
    if (observer_) observer_->onChangeRotation(barrelAngleDegrees(start, end));
}

void HeroKotamirProjectile::takeStep() {
    if (getFlight() == kFixed) {
        takeFixedStep();
        return;
    }
    if (!target_) return;
    direction_ = directionOf(target_->getMapPos() - mapPos_);
    // 25 is half of the 50 lost per step, so the height moves by the mean of the speeds before and
    // after it: from 100 it rises 1.875, then 0.625, then falls 0.625.
    const float height = height_ + (verticalSpeed_ - 25.0f) * kStep;
    verticalSpeed_ -= 50.0f;
    place(mapPos_ + direction_ * (speed_ * kStep), height);
    if (observer_) {
        constexpr float kDegrees = 57.29578f;
        float angle = std::atan2(direction_.y, direction_.x) * kDegrees;
        // atan2 gives -180 to 180 degrees; -90 becomes 270.
        if (angle < 0) angle += 360;
        observer_->onChangeRotation(angle);
    }
}

bool HeroKotamirProjectile::isTheLastStep() {
    if (!target_) return true;
    if (getFlight() == kFixed) return stepIndex_ > stepCount_;
    // Height alone decides: the bolt arrives once it is no more than 20 above the target's z,
    // whatever the distance left on the map.
    return height_ <= target_->getZ() + kHomingReach;
}

void HeroKotamirProjectile::updateState(float) {
    if (isEnded()) return;
    if (!isTheLastStep()) {
        takeStep();
        return;
    }
    if (target_) {
        if (Unit* u = target_->asUnit()) {
            Battle::current().hitRules().attackUnitByHero(u, kHeroKoTaMir, level_);
        } else if (Hero* h = target_->asHero()) {
            Battle::current().hitRules().attackHeroByHero(h, kHeroKoTaMir, level_);
        } else if (Building* b = target_->asBuilding()) {
            targetBuilding_ = b;
            Battle::current().hitRules().attackBuildingByHero(b, kHeroKoTaMir, level_, 0);
        }
    }
    setState(PROJECTILE_STATE_ENDED);
    // Played even when the target is gone, unlike the heal shot's sound.
    villagePlatform().playEffect(kBoltHitSound);
}

// ---- DoRuVen's heal shot ----

bool HeroDoruvenProjectile::isTheLastStep() {
    if (!target_) return true;
    if (getFlight() == kFixed) return stepIndex_ > stepCount_;
    return height_ <= target_->getZ();
}

void HeroDoruvenProjectile::updateState(float) {
    if (isEnded()) return;
    if (!isTheLastStep()) {
        takeFixedStep();
        return;
    }
    if (target_) {
        // Both calls take the target's position at the moment of impact, not the end point the
        // shot flew to.
        if (offence_) {
            Battle::current().hitRules().attackObjectByBuilding(target_->getMapPos(), kProjectileHeroDoruven,
                                                                level_, false);
        } else {
            Battle::current().hitRules().attackObjectByHealerTarget(target_->getMapPos(),
                                                                    kProjectileHeroDoruven, level_, false);
        }
        villagePlatform().playEffect(kHealHitSound);
    }
    setState(PROJECTILE_STATE_ENDED);
}

}  // namespace Game
