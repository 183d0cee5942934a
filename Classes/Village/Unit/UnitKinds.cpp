/*
 * Gives each troop kind its own strike and, for the healer and the dragon, its own flight, on top
 * of the state machine in Unit. An update in the attack state goes through a strike on frames or
 * on the timer, which calls the kind's attackTarget. Melee kinds then hurt the target at once
 * through the battle's hit rules, while ranged kinds fill a ProjectileShot and hand it to launch.
 * attackTimer_ and fired_ tie standby and attack together: a strike must clear the timer, and
 * standby clears fired_ before the attack starts.
 */
#include "Village/Unit/UnitKinds.h"

#include <algorithm>
#include <cmath>

#include "Base/Coordinates.h"
#include "DataManager/CharacterTable.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleRules.h"
#include "Village/Battle/ProjectileLaunch.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kSourcePath = "jni/../../Classes/Village/Unit/UnitKinds.cpp";

// The sound effects of the kinds' strikes.
constexpr int kSoundBarbarian = 29;
constexpr int kSoundArcher = 17;
constexpr int kSoundGoblin = 59;
constexpr int kSoundGiant = 57;
constexpr int kSoundBalloonOnBuilding = 20;
constexpr int kSoundWizard = 112;
constexpr int kSoundHealer = 70;
constexpr int kSoundTolvak = 96;
constexpr int kSoundDragon = 70;

constexpr float kArrowHeight = 45;
constexpr float kArrowSpeed = 600;
constexpr float kArrowHomingLift = 1000;
constexpr float kBombHeight = 290;
constexpr float kLightningHeight = 10;
constexpr float kLightningAim = 45;
constexpr float kHealerShotLift = 200;
// The hand is offset on the map's diagonal, about 40 units from the wizard's position.
const engine::Vec2 kWizardHand(-28.2f, 28.2f);

void sound(int effect) { villagePlatform().playEffect(effect); }

// Fills what all shots have in common. Target, attacker, hit effect and flight stay at their
// defaults until the caller sets them.
ProjectileShot shotOf(const Unit& u, ProjectileType type, int side, engine::Vec2 point, float height,
                      const char* name) {
    ProjectileShot s;
    s.side = side;
    s.type = type;
    s.level = u.getLevel();
    s.point = point;
    s.height = height;
    // A row without a name gives a null pointer, which becomes an empty name here.
    s.name = name ? name : "";
    return s;
}

// Both ends are given at launch, for targets that stand still; homingStart gives no destination.
void fixedFlight(ProjectileShot& s, float speed, engine::Vec2 from, float fromZ, engine::Vec2 to, float toZ) {
    s.flyingType = 1;
    s.setup = ProjectileShot::Setup::kSourceAndDestination;
    s.speed = speed;
    s.from = from;
    s.fromZ = fromZ;
    s.to = to;
    s.toZ = toZ;
}

// A homing start: the flight follows the target from `from` at `fromZ`.
void homingStart(ProjectileShot& s, float speed, engine::Vec2 from, float fromZ, float vz) {
    s.flyingType = 0;
    s.setup = ProjectileShot::Setup::kInitial;
    s.speed = speed;
    s.from = from;
    s.fromZ = fromZ;
    s.vz = vz;
}

// A shot the battle could not make is lost, with the failed check.
void launch(const ProjectileShot& s, int line) {
    // The caller passes its own line, so the failed check points at the strike that was lost and
    // not at this helper.
    if (!Battle::current().launcher().launch(s)) engine::failedCheck(kSourcePath, "attackTarget", line);
}

// A straight move of `step` map units toward `to`, never past it.
engine::Vec2 toward(engine::Vec2 from, engine::Vec2 to, float step) {
    const engine::Vec2 d = to - from;
    const float length = d.length();
    // From (0,0) toward (30,40) the length is 50, so a step of 10 gives (6,8). Within one step the
    // goal itself is returned, which prevents overshooting and also keeps a length of 0 out of the
    // division.
    if (length <= step || length <= 0) return to;
    return from + d * (step / length);
}

Base::IntPoint2D cellOf(engine::Vec2 p) { return transformMapPosToSmallTilePos(p); }

}  // namespace

// ---- the shared bases ----

void MeleeAttackUnit::updateStateAttackStandByForBattle(float) {
    // The timer also runs during the walk, so a troop that walked longer than its interval attacks
    // on its first standby update.
    if (attackTimer_ < attackInterval_) return;
    // A flag left over from an attack that was broken off after its blow would swallow the first
    // blow of this one.
    fired_ = false;
    setActionState(ACTION_STATE_ATTACK);
}

// No favourite-target multiplier, splash or spell bonus on this path.
void MeleeAttackUnit::attackTarget() {
    if (!target_) return;
    // The amount is fixed by the row alone and is the same for all three kinds of target.
    const int damage = getDamageOfOneHit();
    if (Building* b = target_->asBuilding()) {
        Battle::current().hitRules().damageBuilding(b, damage, 0);
    } else if (Unit* u = target_->asUnit()) {
        Battle::current().hitRules().damageUnit(u, damage);
    } else if (Hero* h = target_->asHero()) {
        Battle::current().hitRules().damageHero(h, damage);
    }
}

void RangedAttackUnit::updateStateAttackStandByForBattle(float) {
    if (attackTimer_ < attackInterval_) return;
    // As with the melee kinds, the first shot of a new attack must not be held back by an old
    // flag.
    fired_ = false;
    setActionState(ACTION_STATE_ATTACK);
}

// ---- melee kinds ----

void BarbarianUnit::updateStateAttack(float) { attackOnFrames(true); }

void BarbarianUnit::attackTarget() {
    sound(kSoundBarbarian);
    // Frame strikes do not touch the timer in strikeOnFrames, so the kind clears it itself.
    // Otherwise the next standby would find the interval already over.
    attackTimer_ = 0;
    MeleeAttackUnit::attackTarget();
}

void TolvakUnit::updateStateAttack(float) { attackOnFrames(true); }

void TolvakUnit::attackTarget() {
    sound(kSoundTolvak);
    attackTimer_ = 0;
    MeleeAttackUnit::attackTarget();
}

void GiantUnit::updateStateAttack(float) { attackOnFrames(true); }

void GiantUnit::attackTarget() {
    attackTimer_ = 0;
    // Unlike the barbarian, the giant uses the generic strike, where the battle's rules work from
    // type and level instead of a flat damage.
    Unit::attackTarget();
    sound(kSoundGiant);
}

// The goblin's attackTarget leaves the timer alone, so the reset is asked for here.
void GoblinUnit::updateStateAttack(float) { attackOnTimer(true); }

// The generic strike: the battle's rules weigh the goblin's favourite, the resource buildings.
void GoblinUnit::attackTarget() {
    sound(kSoundGoblin);
    Unit::attackTarget();
}

// No reset is asked for, because the strike clears the timer itself.
void WallBreakerUnit::updateStateAttack(float) { attackOnTimer(false); }

void WallBreakerUnit::attackTarget() {
    attackTimer_ = 0;
    // Only a building takes damage. Against a unit or hero, or with no target, the wall breaker
    // still blows itself up below.
    if (Building* b = target_ ? target_->asBuilding() : nullptr)
        Battle::current().hitRules().attackBuildingByUnit(b, type_, level_, 0);
    // The blow comes before the death. mapPos_ is still read afterwards, so no callback of
    // setCurrentHP may destroy this unit.
    setCurrentHP(0);
    villageScene().playEffectWithCCB(transformMapPosToCCNodePos(mapPos_), "WallBreakerExplosionEffect");
}

// ---- ranged kinds ----

void ArcherUnit::updateStateAttack(float) { attackOnFrames(true); }

void ArcherUnit::attackTarget() {
    attackTimer_ = 0;
    if (!target_) return;
    ProjectileShot s = shotOf(*this, kProjectileArcherArrow, ProjectileShot::kAttackerSide, mapPos_,
                              kArrowHeight, entry_->Projectile);
    s.target = target_;
    if (Building* b = target_->asBuilding()) {
        s.asBuilding = true;
        fixedFlight(s, kArrowSpeed, mapPos_, kArrowHeight, b->getMapPos(), b->getZ());
    } else if (isTargetWalking()) {
        homingStart(s, kArrowSpeed, mapPos_, kArrowHeight, kArrowHomingLift);
    } else {
        fixedFlight(s, kArrowSpeed, mapPos_, kArrowHeight, target_->getMapPos(), target_->getZ());
    }
    launch(s, __LINE__);
    sound(kSoundArcher);
}

bool BalloonGoblinUnit::init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) {
    // The base init must succeed first; the height is then added to a unit that already has its
    // row and id.
    if (!Unit::init(village, type, level, mapPos)) return false;
    height_ = 320;
    return true;
}

// The strike clears the timer on its first line, even when there is no target.
void BalloonGoblinUnit::updateStateAttack(float) { attackOnTimer(false); }

// The bomb drops where the balloon hovers. One aimed at a hero gets no target and no flight.
void BalloonGoblinUnit::attackTarget() {
    attackTimer_ = 0;
    if (!target_) return;
    ProjectileShot s = shotOf(*this, kProjectileBalloonBomb, ProjectileShot::kAttackerSide, mapPos_,
                              kBombHeight, entry_->Projectile);
    // Start and end are the balloon's own position, and this is all that a bomb aimed at a hero is
    // given.
    s.from = s.to = mapPos_;
    const bool onBuilding = target_->asBuilding() != nullptr;
    if (target_->asUnit()) {
        s.target = target_;
        if (isTargetWalking()) {
            homingStart(s, 0, mapPos_, kBombHeight, 0);
        } else {
            // Speed is 0 and both ends share one map position, so only the height changes: from
            // 290 down to 0.
            fixedFlight(s, 0, mapPos_, kBombHeight, mapPos_, 0);
        }
    } else if (onBuilding) {
        s.target = target_;
        s.asBuilding = true;
        // Over a building the fall starts at the balloon's own height, 320 as set in init, not at
        // the 290 used over troops.
        fixedFlight(s, 0, mapPos_, height_, mapPos_, 0);
    }
    launch(s, __LINE__);
    if (onBuilding) sound(kSoundBalloonOnBuilding);
}

void WizardUnit::updateStateAttack(float) { attackOnFrames(true); }

// Buildings and heroes take the tower's shot from its hand, troops a lightning from its feet.
void WizardUnit::attackTarget() {
    attackTimer_ = 0;
    sound(kSoundWizard);
    if (!target_) return;
    // The row's AttackSpeed also serves as the speed of the shot: a value of 1500 means a strike
    // each 1.5 s and a shot speed of 1500.
    const float speed = static_cast<float>(static_cast<uint16_t>(entry_->AttackSpeed));
    const engine::Vec2 hand = mapPos_ + kWizardHand;
    if (target_->asUnit()) {
        ProjectileShot s = shotOf(*this, kProjectileWizardLightning, ProjectileShot::kAttackerSide, mapPos_,
                                  kLightningHeight, entry_->Projectile);
        s.target = target_;
        // The fields are set by hand because fixedFlight would also set flyingType to 1, which the
        // lightning leaves at its default.
        s.setup = ProjectileShot::Setup::kSourceAndDestination;
        s.speed = speed;
        s.from = mapPos_;
        s.fromZ = kLightningAim;
        s.to = target_->getMapPos();
        s.toZ = target_->getZ();
        launch(s, __LINE__);
        return;
    }
    const bool onBuilding = target_->asBuilding() != nullptr;
    // A target that is neither unit, building nor hero gets no shot, though the sound and the
    // timer reset have already happened.
    if (!onBuilding && !target_->asHero()) return;
    // The shot at a building goes on the defenders' list, the one at a hero on the attackers'.
    ProjectileShot s = shotOf(*this, kProjectileWizardTowerShot,
                              onBuilding ? ProjectileShot::kDefenderSide : ProjectileShot::kAttackerSide,
                              hand, height_, entry_->Projectile);
    s.attacker = this;
    if (onBuilding) s.hitEffect = entry_->HitEffect;
    s.target = target_;
    fixedFlight(s, speed, hand, height_, target_->getMapPos(), target_->getZ());
    launch(s, __LINE__);
}

// ---- the healer ----

bool HealerUnit::init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) {
    if (!Unit::init(village, type, level, mapPos)) return false;
    height_ = 140;
    return true;
}

// target_ must be set; callers test it or its destruction first. The distance is between cells, so
// moves inside one cell do not change it.
float HealerUnit::cellsToTarget() const { return COST(cellOf(mapPos_), cellOf(target_->getMapPos())); }

// A range of 250 gives 5 cells, and anything under 50 still gives 1, so a healer can always get
// close enough to heal.
int HealerUnit::reach() const { return std::max(1, entry_->AttackRange / 50); }

// It never walks the path the search found: it flies straight.
void HealerUnit::updateStateIdleForBattle(float) {
    // A healer whose row does not mark it as flying never leaves idle in battle.
    if (!getIsFlying() || !isElevationFinished()) return;
    findTarget();
    if (!target_) return;
    const float d = cellsToTarget();
    caculateAttackDirection();
    // This limit has no minimum of one cell: a range of 30 gives 0, so a target in the next cell
    // sends the healer into the walk state first. There reach() gives 1 and decides when to heal.
    setActionState(d > static_cast<float>(entry_->AttackRange / 50) ? ACTION_STATE_WALK
                                                                    : ACTION_STATE_ATTACK);
}

// The move of one update, on the battle's fixed step.
void HealerUnit::updateStateWalkForBattle(float) {
    if (isTargetDestroyed()) {
        setActionState(ACTION_STATE_IDLE);
        return;
    }
    // The walk ends strictly inside the reach, while the attack is left only strictly outside it.
    // With a reach of 5, a healer exactly 5 cells away stays in the state it is in, which keeps it
    // from flipping between the two.
    if (cellsToTarget() < static_cast<float>(reach())) {
        setActionState(ACTION_STATE_ATTACK);
        return;
    }
    // The division is between whole numbers: a Speed of 80 moves 2 units per update, and one below
    // 30 gives a step of 0. No time step enters, so the pace depends on how often this is called.
    setMapPos(toward(mapPos_, target_->getMapPos(), static_cast<float>(entry_->Speed / 30)));
}

// The healer does not wait for its attack interval; the frames of the animation set its pace.
void HealerUnit::updateStateAttackStandByForBattle(float) {
    fired_ = false;
    setActionState(ACTION_STATE_ATTACK);
}

void HealerUnit::updateStateAttack(float) {
    // A healed target is finished with as much as a dead one. Going idle makes the healer search
    // for another.
    if (isTargetDestroyed() || isTargetFullHP()) {
        fired_ = false;
        setActionState(ACTION_STATE_IDLE);
        return;
    }
    // It follows a troop only once the current heal has left. fired_ is then set, so on frames the
    // call below cannot heal a second time and at most re-arms.
    if (target_->asUnit() && fired_ && cellsToTarget() > static_cast<float>(reach())) {
        caculateAttackDirection();
        setActionState(ACTION_STATE_WALK);
    }
    strikeOnFrames();
}

void HealerUnit::attackTarget() {
    attackTimer_ = 0;
    ProjectileShot s = shotOf(*this, kProjectileHealer, ProjectileShot::kAttackerSide, mapPos_,
                              height_ + kHealerShotLift, entry_->Animation);
    s.hitEffect = entry_->HitEffect;
    if (target_) {
        sound(kSoundHealer);
        s.target = target_;
        // The heal starts 200 above the healer, at 140 + 200 = 340 with the height from init, and
        // ends at height 0 whatever the target's own height.
        fixedFlight(s, static_cast<float>(static_cast<uint16_t>(entry_->AttackSpeed)), mapPos_,
                    height_ + kHealerShotLift, target_->getMapPos(), 0);
    }
    launch(s, __LINE__);
}

// ---- the dragon ----

bool DragonUnit::init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) {
    if (!Unit::init(village, type, level, mapPos)) return false;
    // This height also shifts the point of the breath in breathPoint, so changing it moves the
    // flame on the map.
    height_ = 155.65f;
    return true;
}

// The move of one update, on the battle's fixed step; the path the search found is not walked.
void DragonUnit::updateStateWalkForBattle(float) {
    if (isTargetDestroyed()) {
        setActionState(ACTION_STATE_IDLE);
        return;
    }
    // Here the distance is in map units, not cells, with the fraction dropped. With a range of 300
    // the dragon flies on at 400 and stops at 399.9, which counts as 399.
    const int distance = static_cast<int>(COST(mapPos_, target_->getMapPos()));
    if (distance >= entry_->AttackRange + 100) {
        // The step is rounded down to whole units: a Speed of 160 gives 2 per update, and one
        // below 60 gives 0.
        setMapPos(toward(mapPos_, target_->getMapPos(), std::floor(static_cast<float>(entry_->Speed) / 60)));
        return;
    }
    setActionState(ACTION_STATE_ATTACK_STANDBY);
}

void DragonUnit::updateStateAttackStandByForBattle(float) {
    // There is no wait for the interval here, but fired_ must be cleared or the first breath would
    // be skipped.
    fired_ = false;
    setActionState(ACTION_STATE_ATTACK);
}

// The dragon does not follow a moving target from the attack state; it breathes until the target
// is destroyed.
void DragonUnit::updateStateAttack(float) { attackOnFrames(false); }

engine::Vec2 DragonUnit::breathPoint() const {
    engine::Vec2 offset;
    if (directionX_ == DIRECTION_X_RIGHT) {
        offset = directionY_ == DIRECTION_Y_UP       ? engine::Vec2(0, 220)
                 : directionY_ == DIRECTION_Y_MIDDLE ? engine::Vec2(150, 130)
                                                     : engine::Vec2(250, -20);
    } else {
        offset = directionY_ == DIRECTION_Y_UP       ? engine::Vec2(-230, 0)
                 : directionY_ == DIRECTION_Y_MIDDLE ? engine::Vec2(-170, -200)
                                                     : engine::Vec2(20, -230);
    }
    // The height is turned into a shift on the map plane, then the offset for the facing is added.
    // At (1000,1000), facing right and down with height 155.65, the breath starts at (1000 -
    // 155.65 + 250, 1000 + 155.65 - 20) = (1094.35, 1135.65).
    return mapPos_ + engine::Vec2(-height_, height_) + offset;
}

// The breath burns buildings only (its projectile decides); the attack timer runs on.
void DragonUnit::attackTarget() {
    // The timer need not be cleared here: standby does not read it, and strikeOnFrames clears it
    // itself when the kind has no frame timing.
    const engine::Vec2 p = breathPoint();
    ProjectileShot s =
        shotOf(*this, kProjectileDragonBreath, ProjectileShot::kAttackerSide, p, 0, entry_->Animation);
    s.hitEffect = entry_->HitEffect;
    if (target_) {
        sound(kSoundDragon);
        s.target = target_;
        // Speed is 0 as for the balloon's bomb, but this flight runs from the breath point to the
        // target's position and height.
        fixedFlight(s, 0, p, 0, target_->getMapPos(), target_->getZ());
    }
    launch(s, __LINE__);
}

}  // namespace Game
