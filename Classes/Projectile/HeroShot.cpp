#include "Projectile/HeroShot.h"

#include "Village/Battle/BattleRules.h"
#include "Village/Building/Building.h"
#include "Village/Building/ITargetObject.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Unit/Unit.h"

namespace Game {

namespace {

constexpr int kBoltHitSound = 126;
constexpr int kHealHitSound = 129;
constexpr float kHomingReach = 20;

engine::Vec2 directionOf(engine::Vec2 d) {
    const float l = d.length();
    return l < 0.02f ? engine::Vec2(1, 0) : d / l;
}

}  // namespace

void HeroShot::setSourceAndDestination(float speed, engine::Vec2 start, float startHeight, engine::Vec2 end,
                                       float endHeight) {
    speed_ = speed;
    start_ = start;
    startHeight_ = startHeight;
    end_ = end;
    endHeight_ = endHeight;
    distance_ = start.distance(end);
    direction_ = directionOf(end - start);
    duration_ = speed > 0 ? distance_ / speed : 0;
    verticalSpeed_ = duration_ > 0 ? (endHeight - startHeight) / duration_ : 0;
    stepIndex_ = 1;
    stepCount_ = static_cast<int>(40.0f * duration_);
    mapPos_ = start;
    height_ = startHeight;
}

void HeroShot::takeFixedStep() {
    if (stepIndex_ >= stepCount_) {
        mapPos_ = end_;
    } else {
        const float f = static_cast<float>(stepIndex_) / static_cast<float>(stepCount_);
        mapPos_ = start_ + (end_ - start_) * f;
        height_ = f * duration_ * verticalSpeed_ + startHeight_;
    }
    ++stepIndex_;
}

// ---- KoTaMir's bolt ----

void HeroKotamirProjectile::setInitalProjectile(float speed, engine::Vec2 position, float verticalSpeed,
                                                float height) {
    speed_ = speed;
    mapPos_ = position;
    verticalSpeed_ = verticalSpeed;
    height_ = height;
}

void HeroKotamirProjectile::takeStep() {
    if (flight_ == kFixed) {
        takeFixedStep();
        return;
    }
    if (!target_) return;
    direction_ = directionOf(target_->getMapPos() - mapPos_);
    mapPos_ = mapPos_ + direction_ * (speed_ * kStep);
    height_ += (verticalSpeed_ - 25.0f) * kStep;
    verticalSpeed_ -= 50.0f;
}

bool HeroKotamirProjectile::isTheLastStep() const {
    if (!target_) return true;
    if (flight_ == kFixed) return stepIndex_ > stepCount_;
    return height_ <= target_->getZ() + kHomingReach;
}

void HeroKotamirProjectile::updateState(float) {
    if (ended_) return;
    if (!isTheLastStep()) {
        takeStep();
        return;
    }
    if (target_) {
        if (Unit* u = target_->asUnit()) {
            battleRules().attackUnitByHero(u, kHeroKoTaMir, level_);
        } else if (Hero* h = target_->asHero()) {
            battleRules().attackHeroByHero(h, kHeroKoTaMir, level_);
        } else if (Building* b = target_->asBuilding()) {
            targetBuilding_ = b;
            battleRules().attackBuildingByHero(b, kHeroKoTaMir, level_, 0);
        }
    }
    ended_ = true;
    villagePlatform().playEffect(kBoltHitSound);
}

// ---- DoRuVen's heal shot ----

bool HeroDoruvenProjectile::isTheLastStep() const {
    if (!target_) return true;
    if (flight_ == kFixed) return stepIndex_ > stepCount_;
    return height_ <= target_->getZ();
}

void HeroDoruvenProjectile::updateState(float) {
    if (ended_) return;
    if (!isTheLastStep()) {
        takeFixedStep();
        return;
    }
    if (target_) {
        if (offence_) {
            battleRules().attackObjectByBuilding(target_->getMapPos(), kProjectileHeroDoruven, level_, false);
        } else {
            battleRules().attackObjectByHealerTarget(target_->getMapPos(), kProjectileHeroDoruven, level_,
                                                     false);
        }
        villagePlatform().playEffect(kHealHitSound);
    }
    ended_ = true;
}

}  // namespace Game
