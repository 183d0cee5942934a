/*
 * Computes how projectiles fly, when they arrive and what they report on landing. A launch
 * function stores the path (speed, ends, step count) in the object; takeStep() then advances it,
 * isTheLastStep() tests the same fields, and impact() hands the hit to the battle's projectile
 * rules, which decide its result. The tesla bolt, the dragon's breath and the pulsing spells
 * override updateState() instead and count seconds. Homing launches read the target's place and
 * height, so the target must be set before them. A flight whose speed is not positive and finite
 * is abandoned at launch.
 */
#include "Projectile/ProjectileKinds.h"

#include <cmath>

#include "Base/Coordinates.h"
#include "DataManager/CharacterTable.h"
#include "Projectile/IProjectileObserver.h"
#include "Projectile/ProjectileRules.h"
#include "Village/AnimationTiming.h"
#include "Village/Battle/Battle.h"
#include "Village/Building/Building.h"
#include "Village/CosmeticRandom.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/IUnitObserver.h"
#include "Village/Unit/Unit.h"
#include "engine/log.h"

namespace Game {

// A new field that makes a kind larger than a slot stops the build here. Haste and jump are not
// listed because, like heal, they add no data to their shared base, so the heal check covers them.
static_assert(sizeof(ArcherTowerProjectile) <= kProjectileSlotSize &&
                  sizeof(ArcherProjectile) <= kProjectileSlotSize &&
                  sizeof(HealerProjectile) <= kProjectileSlotSize &&
                  sizeof(MortarProjectile) <= kProjectileSlotSize &&
                  sizeof(WizardLightningProjectile) <= kProjectileSlotSize &&
                  sizeof(RocketProjectile) <= kProjectileSlotSize &&
                  sizeof(BalloonGoblinProjectile) <= kProjectileSlotSize &&
                  sizeof(CannonProjectile) <= kProjectileSlotSize &&
                  sizeof(XBowProjectile) <= kProjectileSlotSize &&
                  sizeof(TeslaProjectile) <= kProjectileSlotSize &&
                  sizeof(WizardTowerProjectile) <= kProjectileSlotSize &&
                  sizeof(ThunderMagicProjectile) <= kProjectileSlotSize &&
                  sizeof(HealMagicProjectile) <= kProjectileSlotSize,
              "a projectile kind outgrew the pool's slot");
static_assert(sizeof(DragonProjectile) <= kProjectileSlotSize, "the dragon's breath outgrew the pool's slot");

namespace {

// One step in seconds; kStepsPerSecond is its reciprocal (1 / 0.025 = 40), so the two must change
// together or flight times and distances disagree.
constexpr float kStep = 0.025f;
constexpr float kStepsPerSecond = 40;
constexpr float kMinDistance = 0.02f;
constexpr float kDegrees = 57.29578f;
constexpr float kRadians = 0.017453292f;
// Within 50 of its aim a tracking shot has arrived.
constexpr float kArrivalSquared = 2500;

// The unit vector from a to b; (1, 0) when they are closer than 0.02.
engine::Vec2 directionOf(engine::Vec2 a, engine::Vec2 b, float* length = nullptr) {
    const engine::Vec2 d = b - a;
    const float l = d.length();
    // The true length is stored before the short-distance fallback, so a caller still gets 0 for
    // equal points although the direction comes back as (1, 0).
    if (length) *length = l;
    return l < kMinDistance ? engine::Vec2(1, 0) : d * (1.0f / l);
}

// Unsigned angle between v and (1, 0) in degrees, 0 for a null vector.
float unsignedAngle(engine::Vec2 v) {
    const float l = v.length();
    if (l <= 0) return 0;
    float c = v.x / l;
    // Rounding can push x / l just past 1 in size, and acos would then give a NaN.
    c = c > 1 ? 1 : (c < -1 ? -1 : c);
    return std::acos(c) * kDegrees;
}

// Steps of a flight time: trunc(t x 40); 0 for no time (never a NaN or an overflow).
int stepsOf(float seconds) {
    // Written as a negated test so that a NaN, which fails every comparison, is caught here too.
    if (!(seconds > 0) || !std::isfinite(seconds)) return 0;
    const float n = seconds * kStepsPerSecond;
    // The cap comes before the cast because converting a float outside the range of int is
    // undefined. A time of 0.99 s gives 39.6 and so 39 steps.
    return n >= 1e6f ? 1000000 : static_cast<int>(n);
}

// A speed a flight can be computed with.
bool usableSpeed(float speed) { return speed > 0 && std::isfinite(speed); }

}  // namespace

// Measured between the transformed node positions, not on the map. The unsigned angle covers only
// 0 to 180, so the order of the y values picks the half: a target straight above in node space
// gives 360 - 90 = 270, one straight below gives 90. A target level and to the right gives 360,
// not 0.
float barrelAngleDegrees(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 a = transformMapPosToCCNodePos(from);
    const engine::Vec2 b = transformMapPosToCCNodePos(to);
    const float angle = unsignedAngle(b - a);
    return a.y <= b.y ? 360.0f - angle : angle;
}

// Measured on the map and turned by 45 degrees. Straight along +x gives 45, along +y gives 360 -
// (90 - 45) = 315, along -y gives 135. The split at 45 keeps the result from going negative.
float boltAngleDegrees(engine::Vec2 from, engine::Vec2 to) {
    const float angle = unsignedAngle(to - from);
    if (from.y > to.y) return angle + 45;
    return angle <= 45 ? 45 - angle : 360 - (angle - 45);
}

// ---- targets ----

engine::Vec2 TargetedProjectile::targetCentre() const { return target_ ? target_->getMapPos() : mapPos_; }
float TargetedProjectile::targetHeight() const { return target_ ? target_->getZ() : 0.0f; }

Building* TargetedProjectile::getTargetBuilding() const { return target_ ? target_->asBuilding() : nullptr; }
void TargetedProjectile::setTargetBuilding(Building* building) { target_ = building; }

// ---- the ballistic family ----

void BallisticProjectile::setSourceAndDestination(float speed, engine::Vec2 from, float fromZ,
                                                  engine::Vec2 to, float toZ) {
    speed_ = speed;
    source_ = from;
    fromZ_ = fromZ;
    destination_ = to;
    // The offset becomes part of the arc's end, so the launch speed below is solved for the raised
    // landing height, not for toZ itself.
    destinationZ_ = toZ + landingOffset();
    direction_ = directionOf(from, to, &length_);
    step_ = 1;
    // With steps_ at 0 and step_ at 1 the fixed flight already counts as finished, and the
    // division by speed below is never reached.
    if (!usableSpeed(speed)) {
        time_ = 0;
        vz_ = 0;
        steps_ = 0;
        abandon("no speed");
        return;
    }
    time_ = length_ / speed;
    const float g = gravity();
    // Solves fromZ + vz * t - g * t * t / 2 = destinationZ_ for vz at the landing time. Over 1000
    // units at speed 1000 with g 2000, from height 0 to 20, t is 1 and vz is 20 + 1000 = 1020;
    // after one second the height is 1020 - 1000 = 20.
    vz_ = time_ > 0 ? (destinationZ_ - fromZ) / time_ + time_ * g * 0.5f : 0.0f;
    steps_ = stepsOf(time_);
}

void BallisticProjectile::setInitalProjectile(float speed, engine::Vec2 pos, float vz, float z) {
    speed_ = speed;
    mapPos_ = pos;
    vz_ = vz;
    z_ = z;
    g_ = 2000;
    // Without a target this falls back to the launch point just stored in mapPos_, so that
    // assignment has to come first.
    destination_ = targetCentre();
    destinationZ_ = targetHeight();
    // Fixed at launch: a target height of 35.7 gives 55. Later homing steps refresh the
    // destination's centre but neither this limit nor destinationZ_.
    endZ_ = std::trunc(destinationZ_ + 20);
    if (!usableSpeed(speed)) abandon("no speed");
}

// Combines the flat velocity with the given vertical speed, so direction_ must be up to date
// before the call; the homing branch of takeStep() sets it first for that reason.
void BallisticProjectile::turnView(float vz) {
    if (!observer_ || !rotates()) return;
    const engine::Vec2 v = fastTransformMapVectorToCCNodeVector(direction_ * speed_, vz);
    observer_->onChangeRotation(-std::atan2(v.y, v.x));
}

void BallisticProjectile::takeStep() {
    if (flyingType_ == PROJECTILE_FLYING_FIXED) {
        // Also catches a flight of zero steps, which would otherwise divide by zero below.
        if (step_ > steps_) {
            setMapPos(destination_, destinationZ_);
        } else {
            const float d = static_cast<float>(step_) / static_cast<float>(steps_);
            const float dt = d * time_;
            const float g = gravity();
            // The place is worked out from the launch data each time, not added up, so rounding
            // does not build up. With 40 steps, a time of 1 s, vz_ 1020 and g 2000, step 10 gives
            // d = 0.25 and a height of 0.25 * (1020 - 250) = 192.5 above fromZ_. At step steps_ d
            // is exactly 1, even when the step count was truncated.
            setMapPos(source_ + (destination_ - source_) * d, dt * (vz_ - dt * g * 0.5f) + fromZ_);
            turnView(vz_ - dt * g);
            onFixedStep(d);
        }
        step_ += 1;
        return;
    }
    if (flyingType_ != PROJECTILE_FLYING_HOMING || !homes()) return;
    float distance = 0;
    // Steers by the destination left by the previous step and refreshes it only afterwards. The
    // distance handed to the height step is the one before this move.
    direction_ = directionOf(mapPos_, destination_, &distance);
    const engine::Vec2 position = mapPos_ + direction_ * (speed_ * kStep);
    homingHeightStep(distance);
    destination_ = targetCentre();
    setMapPos(position, z_);
}

void BallisticProjectile::homingHeightStep(float distance) {
    z_ += (vz_ - g_ * 0.5f * kStep) * kStep;
    const float t = distance / speed_;
    // Picks the gravity that brings the shot to destinationZ_ in the time t still needed at this
    // speed. With t = 0.5, vz_ = 0 and 100 units to fall, g_ is 2 * 100 / 0.25 = 800. At distance
    // 0 the last gravity stays, which avoids dividing by zero.
    if (t > 0) g_ = 2 * (vz_ * t + z_ - destinationZ_) / (t * t);
    vz_ -= g_ * kStep;
    turnView(vz_ - g_ * kStep);
}

bool BallisticProjectile::homingEnded() {
    // A homing shot only lands on a troop or a hero; any other (or no) target ends it.
    if (!target_ || (!target_->asUnit() && !target_->asHero())) return true;
    return z_ <= endZ_;
}

bool BallisticProjectile::isTheLastStep() {
    if (flyingType_ == PROJECTILE_FLYING_FIXED) return step_ > steps_;
    if (flyingType_ == PROJECTILE_FLYING_HOMING && homes()) return homingEnded();
    // takeStep() does not move a shot in these cases, such as a homing mortar shell, so it must
    // count as finished or it would hang in place.
    return true;
}

void ArcherTowerProjectile::impact() {
    if (target_)
        Battle::current().projectileRules().attackObjectByBuilding(targetCentre(), target_, getType(),
                                                                   level_);
}

bool ArcherProjectile::homingEnded() {
    if (!target_) return true;
    return BallisticProjectile::homingEnded();
}

void ArcherProjectile::takeStep() {
    // The archer's homing arrow steers by its target's centre now, not the last one.
    if (flyingType_ == PROJECTILE_FLYING_HOMING) destination_ = targetCentre();
    BallisticProjectile::takeStep();
}

void ArcherProjectile::impact() {
    if (!target_) return;
    // The target's kind alone picks the rule: a building is hit as by an archer unit, anything
    // else as by this projectile type.
    if (Building* b = target_->asBuilding()) {
        Battle::current().projectileRules().attackBuildingByUnit(b, kUnitArcher, level_, 0);
    } else {
        Battle::current().projectileRules().attackObjectByBuilding(targetCentre(), target_, getType(),
                                                                   level_);
    }
}

// Here vz_ is a constant falling speed: positive lowers the shot, the opposite of the default
// homing step. A value of 100 takes 2.5 off the height per step.
void HealerProjectile::homingHeightStep(float) {
    z_ -= vz_ * kStep;
    turnView(vz_);
}

// Reads the target's height afresh, so the landing height follows a target that rises or sinks.
bool HealerProjectile::homingEnded() { return !target_ || z_ <= targetHeight(); }

void HealerProjectile::impact() {
    if (target_)
        Battle::current().projectileRules().attackObjectByBuilding(targetCentre(), getType(), level_, false);
}

void MortarProjectile::setSourceAndDestination(float speed, engine::Vec2 from, float fromZ, engine::Vec2 to,
                                               float toZ) {
    BallisticProjectile::setSourceAndDestination(speed, from, fromZ, to, toZ);
    // The base launch may just have abandoned the shell over its speed; only a live one is put at
    // the muzzle.
    if (!isEnded()) setMapPos(from, fromZ);
}

void MortarProjectile::impact() {
    // Strikes the point chosen at launch, whether or not a target is set, so a target that has
    // walked away is not followed.
    Battle::current().projectileRules().attackObjectByBuilding(destination_, getType(), level_, false);
    Battle::current().projectileRules().shakeVillage();
    Battle::current().projectileRules().playEffect(90);
}

void WizardLightningProjectile::homingHeightStep(float) {
    // A positive vz_ lowers the bolt. It shrinks by 50 a step, and taking off 25 uses the mean
    // speed over the step: from 500 the bolt drops 475 * 0.025 = 11.875 and vz_ becomes 450.
    z_ -= (vz_ - 25) * kStep;
    vz_ -= 50;
    turnView(vz_);
}

bool WizardLightningProjectile::homingEnded() { return !target_ || z_ <= targetHeight() + 20; }

void WizardLightningProjectile::onFixedStep(float d) {
    if (!observer_) return;
    const float reach = d * length_;
    const float rest = (1 - d) * length_;
    // The switch comes at a reach of about 406.67. On a path of 1000, d = 0.4 gives a reach of 400
    // and a scale of 0.4, while d = 0.5 gives 93.33 / 500 + 1, about 1.19.
    if (reach * 0.3f > 122) {
        // The bolt stretches only while some of the way is left.
        if (rest > 0) observer_->onChangeScale((reach - 406.66666f) / rest + 1);
    } else {
        observer_->onChangeScale(d);
    }
}

void WizardLightningProjectile::impact() {
    if (!target_) return;
    if (Building* b = target_->asBuilding()) {
        Battle::current().projectileRules().attackBuildingByUnit(b, kUnitWizard, level_, 0);
    } else {
        Battle::current().projectileRules().attackObjectByBuilding(targetCentre(), getType(), level_,
                                                                   targetIsFlying(target_));
    }
}

bool RocketProjectile::isTheLastStep() {
    // Without a target a rocket has nothing to reach.
    if (!target_) return true;
    // The fixed path leads to where the target stood at launch, so a target that comes within 50
    // of the rocket ends the flight early. Only map distance counts here, not height.
    if (flyingType_ == PROJECTILE_FLYING_FIXED &&
        (targetCentre() - mapPos_).lengthSquared() < kArrivalSquared)
        return true;
    return BallisticProjectile::isTheLastStep();
}

// The rocket comes from below, so the comparison is the reverse of the other kinds' height tests.
bool RocketProjectile::homingEnded() { return !target_ || z_ >= targetHeight() + 20; }

void RocketProjectile::impact() {
    if (!target_) return;
    Battle::current().projectileRules().playEffect(2);
    Battle::current().projectileRules().attackObjectByBuilding(targetCentre(), target_, getType(), level_);
}

// ---- the balloon bomb ----

void BalloonGoblinProjectile::setSourceAndDestination(engine::Vec2 to, float z, float endZ) {
    drop_ = to;
    z_ = z;
    endZ_ = endZ;
    // The bomb starts from rest, so a reused speed would shorten its fall.
    vz_ = 0;
}

void BalloonGoblinProjectile::setInitalProjectile(engine::Vec2 pos, float z) {
    mapPos_ = pos;
    z_ = z;
    // In map units per second: 22.5 units for each homing step.
    speed_ = 900;
    vz_ = 0;
    endZ_ = targetHeight() + 20;
}

void BalloonGoblinProjectile::takeStep() {
    // The speed changes by 25 a step, and 12.5 is half of that, giving the mean speed over the
    // step. From rest the fall after k steps is 0.3125 * k * k, so a drop of 100 takes 18 steps.
    z_ += (vz_ - 12.5f) * kStep;
    vz_ -= 25;
    if (flyingType_ == PROJECTILE_FLYING_HOMING) {
        const engine::Vec2 d = directionOf(mapPos_, targetCentre());
        setMapPos(mapPos_ + d * (speed_ * kStep), z_);
        return;
    }
    // Only the placed height is held at 0; z_ may go below it, and the end test reads z_.
    setMapPos(drop_, z_ < 0 ? 0.0f : z_);
}

bool BalloonGoblinProjectile::isTheLastStep() {
    if (flyingType_ == PROJECTILE_FLYING_HOMING) return !target_ || z_ <= targetHeight() + 20;
    if (flyingType_ == PROJECTILE_FLYING_FIXED) return z_ <= endZ_;
    return true;
}

void BalloonGoblinProjectile::impact() {
    // Played before the target check, so a bomb without a target still shows its effect but deals
    // nothing.
    Battle::current().projectileRules().playEffect(23);
    if (!target_) return;
    if (Building* b = target_->asBuilding()) {
        Battle::current().projectileRules().attackBuildingByUnit(b, kUnitBalloonGoblin, level_, 0);
    } else {
        Battle::current().projectileRules().attackObjectByBuilding(targetCentre(), target_, getType(),
                                                                   level_);
    }
}

// ---- the cannon ball ----

void CannonProjectile::setSourceAndDestination(float speed, engine::Vec2 from, float z, engine::Vec2 to,
                                               ITargetObject* target) {
    speed_ = speed;
    source_ = from;
    mapPos_ = from;
    z_ = z;
    // Kept as the aim when there is no target to follow.
    aim_ = to;
    target_ = target;
    if (!usableSpeed(speed)) abandon("no speed");
}

void CannonProjectile::takeStep() {
    // Remembers the place before the move, which isTheLastStep() measures from.
    source_ = mapPos_;
    // If the target is cleared in flight, the ball goes on to the last centre seen.
    if (target_) aim_ = target_->getMapPos();
    if (observer_) observer_->onChangeRotation(barrelAngleDegrees(source_, aim_) * kRadians);
    setMapPos(mapPos_ + directionOf(source_, aim_) * (speed_ * kStep), z_);
}

bool CannonProjectile::isTheLastStep() { return (aim_ - source_).lengthSquared() < kArrivalSquared; }

void CannonProjectile::impact() {
    Battle::current().projectileRules().attackObjectByBuilding(aim_, target_, getType(), level_);
    Battle::current().projectileRules().playEffect(132);
}

// ---- the x-bow bolt ----

bool XBowProjectile::init(int level, engine::Vec2 point, float height) {
    // Two statements fix which draw goes to x and which to y; as constructor arguments their order
    // would be unspecified. Both are drawn even if the base set-up then fails.
    const float r1 = static_cast<float>(Battle::current().defences().xbowSpread().fraction());
    const float r2 = static_cast<float>(Battle::current().defences().xbowSpread().fraction());
    // Maps a fraction to an offset on each axis: 0 gives -50, 0.5 gives 0 and 0.75 gives 25.
    const engine::Vec2 spread((r1 * 2 - 1) * 50, (r2 * 2 - 1) * 50);
    if (!Projectile::init(getType(), level, point + spread, height)) return false;
    count_ = 0;
    speed_ = 0;
    vz_ = 0;
    currentZ_ = height;
    return true;
}

void XBowProjectile::setSpeedAndTarget(float speed, float z, ITargetObject* target) {
    speed_ = speed;
    launchZ_ = z;
    currentZ_ = z;
    // Takes the spread launch point that init() placed, so init() has to run first.
    source_ = mapPos_;
    target_ = target;
    targetZ_ = targetHeight();
    if (!target_) {
        abandon("no target");
        return;
    }
    // Turns the bolt toward its target before it has moved. It also counts as the first tracking
    // call, so count_ is 1 and the speed is already raised once when the first step comes.
    track();
}

void XBowProjectile::track() {
    count_ += 1;
    source_ = mapPos_;
    aim_ = targetCentre();
    speed_ += 5.0f / 60.0f;
    float distance = 0;
    direction_ = directionOf(source_, aim_, &distance);
    // Speed is per step here, so this is a number of steps, not seconds.
    const float steps = speed_ > 0 ? distance / speed_ : 0;
    // Despite its use elsewhere as a speed, this is a height offset that takeStep() adds to the
    // launch height. With 20 steps left, 100 to fall and count_ 4 it is -5 * 0.025 * 4 = -0.5.
    vz_ = steps > 0 ? (targetZ_ - currentZ_) / steps * kStep * static_cast<float>(count_) : 0.0f;
    currentZ_ += vz_;
    if (observer_) observer_->onChangeRotation(boltAngleDegrees(source_, aim_) * kRadians);
}

void XBowProjectile::takeStep() {
    track();
    setMapPos(mapPos_ + direction_ * speed_, launchZ_ + vz_);
    // Replaces the sum made in track(), so the height is counted from launchZ_ and offsets do not
    // pile up from step to step.
    currentZ_ = launchZ_ + vz_;
}

bool XBowProjectile::isTheLastStep() {
    if (!target_) return true;
    if ((targetCentre() - source_).lengthSquared() >= kArrivalSquared) return false;
    // The test has a side effect: arrival restarts the count that scales the height offset.
    count_ = 0;
    return true;
}

void XBowProjectile::impact() {
    setMapPos(aim_, launchZ_);
    Battle::current().projectileRules().attackObjectByBuilding(aim_, target_, getType(), level_);
}

// ---- the tesla bolt ----

bool TeslaProjectile::init(int level, engine::Vec2 point, float height) {
    elapsed_ = 0;
    return Projectile::init(getType(), level, point, height);
}

float TeslaProjectile::boltSeconds() {
    return static_cast<float>(AnimationTiming::teslaBoltTicks()) / AnimationTiming::kUnitsPerSecond;
}

void TeslaProjectile::setSourceAndDestination(engine::Vec2 from, float, engine::Vec2 to, float toZ) {
    // Folds the target's height into the map point: a height of 40 moves the end by (-20, 20).
    const engine::Vec2 end = to + engine::Vec2(-toZ / 2, toZ / 2);
    float angle = boltAngleDegrees(from, end);
    if (angle < 90) {
        angle -= 5;
    } else if (angle < 180) {
        angle += 5;
    }
    if (observer_) {
        observer_->onChangeScale(transformMapLengthToCCNodeLength(from, end) / 256);
        observer_->onChangeRotation(angle);
    }
    // The observer and the target must both be set before this call, or the bolt is not stretched
    // and no spark shows. A building target gets no spark.
    if (!target_) return;
    if (Unit* u = target_->asUnit()) {
        if (u->getObserver()) u->getObserver()->onShowSparkAnimation();
    } else if (Hero* h = target_->asHero()) {
        if (h->getObserver()) h->getObserver()->onShowSparkAnimation();
    }
}

void TeslaProjectile::updateState(float dt) {
    if (isEnded()) return;
    // The strike lands when the bolt has played, as the timing service counts it: the same with
    // or without a view.
    elapsed_ += dt;
    // The small tolerance keeps rounding in the summed time from putting the strike off to the
    // next update.
    if (elapsed_ + 1e-6 < boltSeconds()) return;
    if (target_)
        Battle::current().projectileRules().attackObjectByBuilding(targetCentre(), target_, getType(),
                                                                   level_);
    if (observer_) observer_->setFireEndTag(false);
    setState(PROJECTILE_STATE_ENDED);
}

// ---- the dragon's breath ----

bool DragonProjectile::init(int level, engine::Vec2 point, float height) {
    // Clears the target, so it must be set after init(), not before.
    target_ = nullptr;
    direction_ = {};
    speed_ = 0;
    end_ = {};
    elapsed_ = 0;
    return Projectile::init(getType(), level, point, height);
}

void DragonProjectile::setSourceAndDestination(float, engine::Vec2 from, float fromZ, engine::Vec2 to,
                                               float toZ) {
    setMapPos(from, fromZ);
    end_ = to + engine::Vec2(-toZ, toZ);
    if (observer_) observer_->onChangeRotation(barrelAngleDegrees(from, end_));
}

void DragonProjectile::updateState(float dt) {
    if (isEnded()) return;
    elapsed_ += dt;
    if (!isTheLastStep()) return;
    // A unit or hero yields null here and takes nothing, but the breath still ends and plays its
    // effect.
    if (Building* b = getTargetBuilding())
        Battle::current().projectileRules().attackBuildingByUnit(b, kUnitDragon, level_, 0);
    setState(PROJECTILE_STATE_ENDED);
    Battle::current().projectileRules().playEffect(126);
}

// ---- the wizard tower's beam ----

void WizardTowerProjectile::setSourceAndDestination(float speed, engine::Vec2 from, float fromZ,
                                                    engine::Vec2 to, float toZ) {
    // Both heights are folded into the map points, so the beam is drawn and timed between the
    // raised ends.
    start_ = from + engine::Vec2(-fromZ, fromZ);
    end_ = to + engine::Vec2(-toZ, toZ);
    toZ_ = toZ;
    float length = 0;
    directionOf(start_, end_, &length);
    if (!usableSpeed(speed)) {
        abandon("no speed");
        return;
    }
    const float t = length / speed;
    maxScale_ = transformMapLengthToCCNodeLength(start_, end_) / 200;
    if (maxScale_ < 0) maxScale_ = 0;
    step_ = 0;
    steps_ = stepsOf(t);
    // The beam grows up to this step and fades after it: a time of 1 s gives 40 steps, 36 of them
    // for growing.
    grow_ = stepsOf(t * 0.9f);
    if (observer_) observer_->onChangeRotation(barrelAngleDegrees(start_, end_));
}

void WizardTowerProjectile::takeStep() {
    if (flyingType_ != PROJECTILE_FLYING_FIXED) return;
    if (step_ > steps_) {
        setMapPos(end_, 0);
        return;
    }
    if (step_ <= grow_) {
        // Growth starts fast and slows down. With 40 steps the counter goes up by 3 below 12, by 2
        // below 28 and by 1 from there, so fewer calls are needed than steps_ suggests.
        if (step_ < static_cast<int>(steps_ * 0.3f)) {
            step_ += 3;
        } else if (step_ < static_cast<int>(steps_ * 0.7f)) {
            step_ += 2;
        } else {
            step_ += 1;
        }
        if (observer_ && grow_ > 0)
            observer_->onChangeScale(static_cast<float>(step_) / static_cast<float>(grow_) * maxScale_);
        return;
    }
    // Reached only when grow_ < step_ <= steps_, so steps_ is at least 1. With 40 and 36 the first
    // fading call has x = 1 / 40: the beam moves a fortieth of the way and its opacity is 0.975.
    const float x = static_cast<float>(step_ - grow_) / static_cast<float>(steps_);
    setMapPos(start_ + (end_ - start_) * x, 0);
    if (observer_) observer_->onChangeOpacity(1 - x);
    step_ += 1;
}

bool WizardTowerProjectile::isTheLastStep() {
    if (flyingType_ == PROJECTILE_FLYING_FIXED) return step_ > steps_;
    return true;
}

void WizardTowerProjectile::impact() {
    // Takes back half of the height shift made at launch, leaving the end at the target point
    // moved by (-toZ_ / 2, toZ_ / 2). It changes end_ in place, so a second call would shift it
    // again.
    end_ = end_ + engine::Vec2(toZ_ / 2, -toZ_ / 2);
    setMapPos(end_, 0);
    if (!target_ || !attacker_) return;
    // The attacker's kind decides the rule: a building strikes by place, a unit strikes a hero or
    // a building directly, and a unit firing at another unit deals nothing.
    if (attacker_->asBuilding()) {
        Battle::current().projectileRules().attackObjectByBuilding(targetCentre(), getType(), level_,
                                                                   targetIsFlying(target_));
    } else if (attacker_->asUnit() && !target_->asUnit()) {
        if (Hero* h = target_->asHero()) {
            Battle::current().projectileRules().attackHeroByUnit(h, kUnitWizard, level_);
        } else if (Building* b = target_->asBuilding()) {
            Battle::current().projectileRules().attackBuildingByUnit(b, kUnitWizard, level_, 0);
        }
    }
}

// ---- spells ----

bool ThunderMagicProjectile::init(int level, engine::Vec2 point, float height) {
    if (!Projectile::init(getType(), level, point, height)) return false;
    spellEntry_ = findSpell(kProjectileThunder, static_cast<uint8_t>(level));
    // A missing row is only logged: the flight does not read it, so the bolt can still fall.
    if (!spellEntry_) engine::log("lightning spell level %d: no row in the spell table\n", level);
    return true;
}

void ThunderMagicProjectile::setSourceAndDestination(float speed, engine::Vec2 from, float fromZ,
                                                     engine::Vec2 to, float toZ) {
    source_ = from;
    destination_ = to;
    fromZ_ = fromZ;
    toZ_ = toZ;
    step_ = 1;
    increment_ = 0;
    if (!usableSpeed(speed)) {
        abandon("no speed");
        return;
    }
    float length = 0;
    directionOf(from, to, &length);
    const float t = length / speed;
    // The cap is applied before the cast, as in stepsOf(), but with 30 steps to the second; the
    // growing stride in takeStep() makes the real flight much shorter.
    steps_ = t > 0 && std::isfinite(t) ? static_cast<int>(std::fmin(t * 30, 1e6f)) : 0;
    setMapPos(from, fromZ);
}

void ThunderMagicProjectile::takeStep() {
    if (step_ > steps_) {
        setMapPos(destination_, toZ_);
    } else {
        increment_ += 1;
        setMapPos(
            source_ + (destination_ - source_) * (static_cast<float>(step_) / static_cast<float>(steps_)),
            fromZ_);
    }
    // The stride grows by one each call. With 30 steps the bolt is placed at steps 1, 2, 4, 7, 11,
    // 16, 22 and 29, then the counter reaches 37 and the flight is over. The height stays at
    // fromZ_ until the landing. The fallback of 1 serves a flight of zero steps, where the stride
    // never grew.
    step_ += increment_ > 0 ? increment_ : 1;
}

void ThunderMagicProjectile::impact() {
    // The lightning reports its own kind; the battle's rules decide what a strike deals.
    Battle::current().projectileRules().attackObjectByBuilding(destination_, getType(), level_, false);
    Battle::current().projectileRules().shakeVillage();
    Battle::current().projectileRules().playEffect(90);
}

bool PulsingMagicProjectile::init(int level, engine::Vec2 point, float height) {
    if (!Projectile::init(getType(), level, point, height)) return false;
    spellEntry_ = findSpell(static_cast<uint32_t>(getType()), static_cast<uint8_t>(level));
    // Unlike the lightning, a pulsing spell cannot run without its row, which gives its timing, so
    // the set-up fails.
    if (!spellEntry_) {
        engine::log("spell %d level %d: no row in the spell table\n", static_cast<int>(getType()), level);
        return false;
    }
    // Converting first makes the whole product a double, so it cannot overflow an integer: 500 ms
    // and 10 hits give 5 s.
    duration_ = static_cast<double>(spellEntry_->HitTimeMS) * spellEntry_->NumberOfHits / 1000.0;
    elapsed_ = 0;
    pulses_ = 0;
    centre_ = point;
    return true;
}

void PulsingMagicProjectile::updateState(float dt) {
    if (isEnded()) return;
    elapsed_ += dt;
    // Tested before the pulse, so none fires at the very end. With 500 ms and 3 hits the pulses
    // come at the first update, at 0.5 s and at 1 s, and 1.5 s ends the spell.
    if (elapsed_ >= duration_) {
        setState(PROJECTILE_STATE_ENDED);
        Battle::current().projectileRules().stopUnitSpellState(getType());
        return;
    }
    // At most one pulse fires per update; after a long dt the missed ones follow on later updates,
    // as long as the duration has not run out. The product is made in 64 bits so it cannot
    // overflow.
    if (static_cast<int64_t>(elapsed_ * 1000) >= static_cast<int64_t>(spellEntry_->HitTimeMS) * pulses_) {
        pulses_ += 1;
        Battle::current().projectileRules().spellUnit(centre_, getType(), level_);
    }
}

}  // namespace Game
