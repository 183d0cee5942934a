// The state machine of a hero: an attacker's targets and walks, a guard's patrols near its throne
// with a pause between them and its turn on intruders in reach, the walks at home, wall jumps,
// facing and the generic strike. A battle gives every update the fixed 1/60 s step; the patrol
// draws from the battle's generator, so a replay repeats it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Base/Coordinates.h"
#include "Base/Random.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Misc/Singleton.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleRules.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

// Path named in this code's failed-check messages; it is plain text and opens no file.
constexpr const char* kSourcePath = "jni/../../Classes/Village/Hero/Hero.cpp";
constexpr float kRetargetSeconds = 0.5f;
constexpr float kStandSeconds = 1.5f;
// Speed of a jump over a wall at home only; the walk between cells there still takes its speed
// from the hero's table row.
constexpr float kHomeSpeed = 400.0f;
constexpr int kPatrolTries = 10;

// A hero without a table row has speed 0, which planWalkStepsToTarget turns into a step without
// duration instead of dividing by zero.
float moveSpeed(const HeroEntry* row) { return row ? static_cast<float>(row->MoveSpeed) : 0.0f; }

// A cell without a building within d cells of c in each axis, drawn from the battle's generator
// (ten tries), else c itself.
Base::IntPoint2D freeCellNear(const Village& village, Base::IntPoint2D c, int d) {
    // A try takes its two draws, x before y, even when the cell turns out unusable. Changing the
    // number or order of draws would shift whatever the battle draws afterwards.
    for (int i = 0; i < kPatrolTries; ++i) {
        const int x = randomBetween(c.x - d, c.x + d);
        const int y = randomBetween(c.y - d, c.y + d);
        const bool onGrid = x >= kGridMin && x <= kGridMax && y >= kGridMin && y <= kGridMax;
        if (onGrid && !village.getBuilding(x, y)) return Base::IntPoint2D(x, y);
    }
    return c;
}

}  // namespace

// A hero defends when its own village is the one on show; a hero without a village is no defender.
bool Hero::isDefender() const { return village_ && village_ == shownVillage(); }

// Only an attacking flyer has to rise first. The small tolerance absorbs the rounding of summed
// frame times, so the last step of the rise is not missed.
bool Hero::isElevationFinished() const {
    return !getIsFlying() || !isOffensiveHero() || elevationElapsed_ >= kElevationSeconds - 1e-4f;
}

// ---- battle tick ----

bool Hero::patrolGoal(Village* village, Base::IntPoint2D& goal) const {
    Building* throne = village && throneId_ != 0 ? village->getBuilding(throneId_) : nullptr;
    if (!throne) return false;
    // PatrolRadius is in map units, 50 to a cell: 250 allows 5 cells each way, and anything under
    // 50 leaves the throne's own centre cell as the goal.
    goal = freeCellNear(*village, throne->getSmallTilePosOfCenter(), entry_ ? entry_->PatrolRadius / 50 : 0);
    return true;
}

void Hero::updateStateIdleForBattle(float dt) {
    if (isElevationFinished()) findTarget();
    // The cool-down already runs while the hero is idle or walking with a target, so time spent on
    // the way counts toward the first blow.
    if (target_) cdTimer_ += dt;
    if (!target_ || target_->isDestroyed()) {
        // Only a guard with its throne patrols; anyone else waits for a target.
        if (!isDefender()) return;
        Base::IntPoint2D goal;
        if (!patrolGoal(village_, goal)) return;
        // An unreachable goal leaves the hero idle, and the next update draws another one.
        if (!village_->findPath(this, goal, path_, true, true)) return;
        // planWalkStepsToTarget takes the facing from currentCell_, so it must hold the cell the
        // hero really stands in before a new path begins.
        currentCell_ = mapCellOf(mapPos_);
    }
    goForTarget(false);
}

// Guards and attackers share this walk but differ in three ways: a guard searches its path again
// during a chase, looks for intruders while it patrols, and ends in STAND where an attacker goes
// to IDLE.
void Hero::updateStateWalkForBattle(float dt) {
    if (target_) {
        cdTimer_ += dt;
    } else {
        cdTimer_ = 0;
    }
    const bool defender = isDefender();
    if (defender && target_) {
        if (target_->isDestroyed()) {
            retargetTimer_ = 0;
            setActionState(ACTION_STATE_STAND);
            return;
        }
        retargetTimer_ += dt;
    } else if (defender) {
        // A patrolling guard looks on each update; once an intruder is found, goForTarget has
        // taken over and the old patrol step must not go on.
        if (checkAttackTargetInRange()) return;
    } else if (target_ && target_->isDestroyed()) {
        setActionState(ACTION_STATE_IDLE);
        return;
    }
    if (!stepFinished()) {
        // The target may have moved since the search, so a chase is planned anew after half a
        // second. If that fails, the hero carries on with its current step.
        if (defender && target_ && retargetTimer_ > kRetargetSeconds && repathToTarget()) return;
        takeStep(dt);
        return;
    }
    ++pathIndex_;
    if (pathIndex_ < static_cast<int>(path_.size())) {
        // Guards may always jump walls, an attacker only under the jump spell; other attackers
        // walk plain steps.
        if (defender || (spelledState_ & SPELLED_JUMP)) {
            jumpOrStep(Misc::Singleton<VillageManager>::Instance()->getOpponentVillage(), moveSpeed(entry_));
            // The jump is moved by updateStateJump from the next update on; a walking step here
            // would use step data that was not planned for it.
            if (actionState_ == ACTION_STATE_JUMP) return;
        } else {
            planWalkStepsToTarget();
        }
        // The new step starts in the same update, so the hero does not pause at each cell.
        takeStep(dt);
        return;
    }
    if (defender && (!target_ || target_->isDestroyed())) {
        setActionState(ACTION_STATE_STAND);
    } else {
        caculateAttackDirection();
        setActionState(ACTION_STATE_ATTACK_STANDBY);
    }
}

void Hero::updateStateStand(float dt) {
    // Intruders come before the pause: a guard that finds one leaves at once and the next pause
    // starts from 0.
    if (checkAttackTargetInRange()) {
        standTimer_ = 0;
        return;
    }
    // The pause ends in IDLE, which draws the next patrol goal.
    if (standTimer_ > kStandSeconds) {
        standTimer_ = 0;
        setActionState(ACTION_STATE_IDLE);
        return;
    }
    standTimer_ += dt;
    stepElapsed_ = 0;
    stepDuration_ = 0;
}

// The generic strike, one blow each time the cool-down has passed. HeroKind overrides it with
// blows timed by animation frames.
void Hero::updateStateAttack(float dt) {
    if (isTargetDestroyed()) {
        setActionState(ACTION_STATE_IDLE);
        return;
    }
    attackTimer_ += dt;
    if (attackTimer_ >= getHeroAiCDTime()) {
        attackTarget();
        attackTimer_ = 0;
    }
}

void Hero::attackTarget() {
    if (!target_) return;
    // The view plays the hit animation on its victim's view.
    if (observer_) observer_->onPlayAttackEffect(target_);
    if (Building* b = target_->asBuilding()) {
        // Only a blow on a building carries the damage boost of an attached spell; the rules for
        // units and heroes get no boost.
        const float boost = attachedSpell_ ? static_cast<float>(attachedSpell_->DamageBoostPercent) : 0.0f;
        Battle::current().hitRules().attackBuildingByHero(b, type_, level_, boost);
    } else if (Unit* u = target_->asUnit()) {
        Battle::current().hitRules().attackUnitByHero(u, type_, level_);
    } else if (Hero* h = target_->asHero()) {
        Battle::current().hitRules().attackHeroByHero(h, type_, level_);
    }
}

// ---- targets and paths ----

bool Hero::findPathForBattle() {
    Village* shown = shownVillage();
    if (!target_ || !shown) return false;
    if (getIsFlying()) {
        Base::IntPoint2D goal = mapCellOf(target_->getMapPos());
        // A building covers its own cell, so the flyer makes for a cell around it, chosen from
        // where the hero now stands.
        if (Building* b = target_->asBuilding()) goal = b->getSmallTilePosSurround(mapCellOf(mapPos_));
        // A flyer whose search fails simply tries again on its next update.
        if (!shown->findPath(this, goal, path_, false, false)) return false;
    } else if (!shown->findPathForGroundUnit(this, target_, path_, shown == village_)) {
        return false;
    }
    return pathFound();
}

bool Hero::findPathForBuild() {
    Village* shown = shownVillage();
    if (!target_ || !shown) return false;
    if (Building* b = target_->asBuilding()) {
        // At home the hero strolls to a free cell near the building; the building's centre is the
        // goal only when ten tries find none.
        const Base::IntPoint2D goal =
            freeCellNear(*shown, b->getSmallTilePosOfCenter(), entry_ ? entry_->PatrolRadius / 50 : 0);
        if (!shown->findPath(this, goal, path_, false, false)) return false;
    }
    return pathFound();
}

void Hero::changeTarget() {
    // A flyer still rising does not search at all. It falls to IDLE, as does a hero whose target
    // came without a path, and IDLE searches again.
    const bool found = isElevationFinished() && findTarget();
    if (!found || path_.empty()) {
        setActionState(ACTION_STATE_IDLE);
    } else {
        startPath();
    }
}

bool Hero::checkAttackTargetInRange() {
    // A hero that already has a target keeps it, which makes this cheap to call on each update.
    if (target_) return false;
    findTarget();
    if (!target_ || target_->asBuilding()) return false;
    goForTarget(false);
    return true;
}

// ---- walking and facing ----

void Hero::planWalkStepsToTarget() {
    // Cleared first, so an index outside the path leaves an empty step rather than a repeat of the
    // last one.
    stepElapsed_ = 0;
    stepDuration_ = 0;
    if (pathIndex_ < 0 || pathIndex_ >= static_cast<int>(path_.size())) return;
    const Base::IntPoint2D next = path_[static_cast<size_t>(pathIndex_)];
    const Base::IntPoint2D delta = next - currentCell_;
    currentCell_ = next;
    // A path may begin with the hero's own cell; without a difference the old facing stays.
    if (delta.x != 0 || delta.y != 0) faceCellDelta(delta, true);
    // The step starts from the true position, not the cell's centre, so planning again in mid-step
    // does not make the hero jerk back.
    stepStart_ = mapPos_;
    stepEnd_ = getMapPosOfSmallTileCenter(next);
    const float speed = moveSpeed(entry_) + static_cast<float>(hasteSpeedBoost_);
    // Seconds for the step: 50 map units at speed 200 with a haste of 50 take 50 / 250 = 0.2 s.
    stepDuration_ = speed > 0 ? stepStart_.distance(stepEnd_) / speed : 0;
}

// The caller must have checked that pathIndex_ lies within the path, as it is read here unchecked.
void Hero::jumpOrStep(Village* wallVillage, float jumpSpeed) {
    const Base::IntPoint2D next = path_[static_cast<size_t>(pathIndex_)];
    if (getIsFlying() || !standingWall(wallVillage, next)) {
        planWalkStepsToTarget();
        return;
    }
    jumpStart_ = mapPos_;
    // The wall's own cell is skipped: with the wall at index 3 the hero lands on the cell at index
    // 4.
    ++pathIndex_;
    const size_t land = pathIndex_ < static_cast<int>(path_.size()) ? static_cast<size_t>(pathIndex_) : 0;
    currentCell_ = path_[land];
    jumpEnd_ = getMapPosOfSmallTileCenter(path_[land]);
    setJumpStartAndEnd(jumpSpeed, 0, 0);
    setActionState(ACTION_STATE_JUMP);
}

bool Hero::checkAttackRange(engine::Vec2 p) const {
    // Range in whole cells, at least 1: an AttackRange of 120 gives 2, and 30 would give 0 but is
    // raised to 1.
    int r = std::max(1, (entry_ ? entry_->AttackRange : 0) / 50);
    if ((type_ == kHeroPavoLoSet || type_ == kHeroNeBoDar) && target_) {
        if (Unit* u = target_->asUnit()) {
            const UnitType t = u->getType();
            if (t == kUnitGoblin || t == kUnitWallBreaker || t == kUnitWizard) r *= 3;
        }
    }
    const Base::IntPoint2D a = mapCellOf(mapPos_);
    const Base::IntPoint2D b = mapCellOf(p);
    // The reach is a square, not a circle: with r = 2 a target two cells off on both axes is still
    // in range.
    return std::abs(a.x - b.x) <= r && std::abs(a.y - b.y) <= r;
}

void Hero::updateStateJump(float) {
    // One jump step per update, whatever the time passed; the jump is over once the index has gone
    // beyond the count.
    if (jumpStepCount_ >= jumpStepIndex_) {
        takeJumpStep();
        return;
    }
    // Set exactly to the landing point at height 0, so no rounding of the arc remains.
    setMapPos(jumpEnd_, 0);
    if (pathIndex_ >= static_cast<int>(path_.size())) {
        setActionState(ACTION_STATE_STAND);
    } else {
        // pathIndex_ already names the landing cell, so this plans a step of no length; the walk
        // then moves on to the next cell.
        planWalkStepsToTarget();
        setActionState(ACTION_STATE_WALK);
    }
}

// ---- home ----

void Hero::updateStateWalkForBuild(float dt) {
    if (!stepFinished()) {
        takeStep(dt);
        return;
    }
    ++pathIndex_;
    if (pathIndex_ >= static_cast<int>(path_.size())) {
        directionX_ = DIRECTION_X_RIGHT;
        directionY_ = DIRECTION_Y_DOWN;
        setActionState(ACTION_STATE_STAND);
        return;
    }
    // At home any hero on foot jumps a standing wall without a spell. The planned step is first
    // taken on the next update.
    jumpOrStep(shownVillage(), kHomeSpeed);
}

}  // namespace Game
