// The state machine of a troop: target and path search, walking cell by cell, wall jumps,
// facing, push-back, spell reactions, home wandering and camp standing. Every update is given its
// step; a battle gives the fixed 1/60 s step, so its moves do not depend on the frame rate.
#include <algorithm>
#include <cmath>

#include "Base/Coordinates.h"
#include "DataManager/CharacterTable.h"
#include "Misc/Singleton.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleRules.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kSourcePath = "jni/../../Classes/Village/Unit/Unit.cpp";
constexpr float kPushSeconds = 0.8f;
constexpr float kRetargetSeconds = 0.5f;
constexpr float kFlyerWaitSeconds = 1.0f;
constexpr float kHomeJumpSpeed = 400.0f;

// Where a jumping troop may land (kind 16 counted as the jump rules count it).
bool landable(Village* v, const Base::IntPoint2D& cell) {
    // A null village or a cell without a tile is no landing place.
    const SmallTile* t = v ? v->getSmallTile(cell.x, cell.y) : nullptr;
    return t && (t->kind < SmallTile::kCore || t->kind == 16);
}

}  // namespace

// ---- battle tick ----

void Unit::updateStateForBattle(float dt) {
    // The timer grows before the state's own step, so a strike that falls due on this step is made
    // on it. It also grows while the troop walks, so a long walk can leave the first strike ready
    // on arrival.
    attackTimer_ += dt;
    Mobile::updateStateForBattle(dt);
    ++battleUpdateCount_;
}

// Ten idle troops search on a step, the next is skipped; a troop whose flight search failed waits.
void Unit::battleIdleStep(float dt) {
    // A waiting troop returns before the shared counter is touched, so it does not use up another
    // troop's search.
    if (pathfindWaitTime_ > 0) {
        pathfindWaitTime_ -= dt;
        return;
    }
    BattleWorld& world = Battle::current().world();
    // The counter belongs to the battle world and is shared by its troops. It goes from 0 to 10
    // over ten searches; the next idle troop finds 10, sets it back to 0 and gives up its own
    // search until its next step. This spreads costly searches over several steps.
    if (world.getupdateUnitNum() > 9) {
        world.setupdateUnitNum(0);
    } else {
        updateStateIdleForBattle(dt);
        world.setupdateUnitNum(world.getupdateUnitNum() + 1);
    }
}

// ---- target and path search ----

bool Unit::findPathForBattle() {
    Village* shown = shownVillage();
    if (!target_ || !shown) return false;
    if (getIsFlying()) {
        const Base::IntPoint2D own = mapCellOf(mapPos_);
        Base::IntPoint2D goal = mapCellOf(target_->getMapPos());
        if (Building* b = target_->asBuilding()) {
            // A balloon drops its bomb straight down and so must hover over the building's centre;
            // other flyers stop at a cell around it, chosen from their own cell.
            goal =
                type_ == kUnitBalloonGoblin ? b->getSmallTilePosOfCenter() : b->getSmallTilePosSurround(own);
        }
        if (!shown->findPath(this, goal, path_, false, false)) {
            // Without this wait a flyer with no way to its target would search again on each of
            // its idle steps. The wait is counted down in battleIdleStep.
            pathfindWaitTime_ = kFlyerWaitSeconds;
            return false;
        }
    } else if (!shown->findPathForGroundUnit(this, target_, path_, shown == village_)) {
        return false;
    }
    return pathFound();
}

bool Unit::findPathForBuild() {
    Village* shown = shownVillage();
    if (!target_ || !shown) return false;
    Base::IntPoint2D goal = mapCellOf(target_->getMapPos());
    // Workers stop beside a building, not on it; any other target is approached at its own cell.
    if (Building* b = target_->asBuilding()) goal = b->getSmallTilePosSurround();
    if (!shown->findPath(this, goal, path_, false, false)) {
        pathfindWaitTime_ = kFlyerWaitSeconds;
        return false;
    }
    return pathFound();
}

void Unit::onTouchUnitCamp() {
    if (actionState_ == ACTION_STATE_STAND && observer_)
        observer_->onChangeUnitAnimationInCamp(UNIT_ANIM_CAMP_TOUCHED);
}

// ---- walking ----

void Unit::planWalkStepsToTarget() {
    // Both are cleared first, so a bad index leaves no remains of the previous step behind.
    stepElapsed_ = 0;
    stepDuration_ = 0;
    if (pathIndex_ < 0 || pathIndex_ >= static_cast<int>(path_.size())) {
        engine::log("Unit:%d planWalkStepsToTarget: step %d of a path of %zu\n", id_, pathIndex_,
                    path_.size());
        return;
    }
    const Base::IntPoint2D next = path_[static_cast<size_t>(pathIndex_)];
    // The difference must be taken before currentCell_ is overwritten; it is what the facing is
    // worked out from.
    const Base::IntPoint2D delta = next - currentCell_;
    currentCell_ = next;
    faceCellDelta(delta, true);
    stepStart_ = mapPos_;
    stepEnd_ = getMapPosOfSmallTileCenter(next);
    const float speed = static_cast<float>((entry_ ? entry_->Speed : 0) + hasteSpeedBoost_);
    // The time comes from the real distance, so a step started off a cell's centre keeps its
    // speed: 100 units at speed 200 take 0.5 s. A speed of 0 gives duration 0 instead of a
    // division by zero.
    stepDuration_ = speed > 0 ? stepStart_.distance(stepEnd_) / speed : 0;
}

// At the end of a step with cells left: over a standing wall of `wallVillage` to the first cell
// `passVillage` lets it land on (the path's last cell when none is left), else the next step.
void Unit::startJumpOrStep(Village* wallVillage, Village* passVillage, float jumpSpeed) {
    // pathIndex_ must already be inside the path; both callers test for its end first.
    const Base::IntPoint2D next = path_[static_cast<size_t>(pathIndex_)];
    if (!getIsFlying() && standingWall(wallVillage, next)) {
        jumpStart_ = mapPos_;
        // The search starts behind the wall. With the wall at index 3, an unlandable cell at 4 and
        // a free one at 5, the troop lands on 5 and the cells between are never walked.
        size_t i = static_cast<size_t>(pathIndex_) + 1;
        while (i < path_.size() && !landable(passVillage, path_[i])) ++i;
        if (i >= path_.size()) i = path_.size() - 1;
        pathIndex_ = static_cast<int>(i);
        currentCell_ = path_[i];
        jumpEnd_ = getMapPosOfSmallTileCenter(path_[i]);
        // The jump is laid out before the state changes, so a view told of the jump finds its
        // start and end in place.
        setJumpStartAndEnd(jumpSpeed, 0, 0);
        setActionState(ACTION_STATE_JUMP);
        return;
    }
    planWalkStepsToTarget();
}

void Unit::updateStateWalkForBattle(float dt) {
    // Units and heroes can move, so the chase is timed here for the new path search further down.
    // A building stays put and only its fall matters.
    if (target_ && (target_->asUnit() || target_->asHero())) {
        if (isTargetDestroyed()) {
            retargetTimer_ = 0;
            setActionState(ACTION_STATE_IDLE);
            return;
        }
        retargetTimer_ += dt;
    } else if (target_ && target_->asBuilding() && isTargetDestroyed()) {
        setActionState(ACTION_STATE_IDLE);
        return;
    }
    if (stepFinished()) {
        ++pathIndex_;
        if (pathIndex_ >= static_cast<int>(path_.size())) {
            // The facing is settled before the state is set, so the view gets the standby
            // animation in the right direction.
            caculateAttackDirection();
            setActionState(ACTION_STATE_ATTACK_STANDBY);
            const Base::IntPoint2D own = mapCellOf(mapPos_);
            const Base::IntPoint2D aim = target_ ? mapCellOf(target_->getMapPos()) : Base::IntPoint2D();
            engine::log("Unit:%d(%s) move the last point:(%d,%d), target:(%d,%d)", id_, getName(), own.x,
                        own.y, aim.x, aim.y);
            return;
        }
        // Defending troops and attackers under a jump spell may cross walls, so they go through
        // the wall test. Other attackers take the next step as it is.
        if (!isOffensiveUnit() || (spelledState_ & SPELLED_JUMP)) {
            Village* attacked = Misc::Singleton<VillageManager>::Instance()->getOpponentVillage();
            startJumpOrStep(attacked, attacked, static_cast<float>(entry_->Speed));
            // The jump now moves the troop; going on to takeStep would also move it along the
            // finished walk step.
            if (actionState_ == ACTION_STATE_JUMP) return;
        } else {
            planWalkStepsToTarget();
        }
    }
    // After more than 0.5 s of chasing, an attacker looks for a new path, since its target may
    // have left the end of the old one. The tests run from left to right, so the costly search
    // comes last; when it succeeds, the old step is not taken.
    if (isOffensiveUnit() && target_ && (target_->asUnit() || target_->asHero()) &&
        retargetTimer_ > kRetargetSeconds && repathToTarget())
        return;
    takeStep(dt);
}

void Unit::updateStateIdleForBattle(float) {
    if (!isElevationFinished()) return;
    if (!findTarget()) return;
    goForTarget(false);
}

void Unit::updateStateAttack(float) {
    if (isTargetDestroyed()) {
        setActionState(ACTION_STATE_IDLE);
        return;
    }
    if (attackTimer_ >= attackInterval_) {
        attackTarget();
        // The timer is set to 0 rather than reduced by the interval, so time beyond it is lost: at
        // 1.01 s with an interval of 1 s the next strike is again a full second away.
        attackTimer_ = 0;
    }
}

// One blow per pass of the attack animation: on the fire frame, once, until the re-arm frame
// shows. The frames are the model's own cursor, so a troop strikes the same with or without a
// view. A kind whose sheet timing is missing strikes on its attack interval instead.
void Unit::attackOnFrames(bool follow) {
    if (isTargetDestroyed()) {
        fired_ = false;
        setActionState(ACTION_STATE_IDLE);
        return;
    }
    // The strike below is made in this same step, whatever the distance check decides about
    // following.
    if (follow) caculateDistanceToHeroUnit();
    strikeOnFrames();
}

void Unit::strikeOnFrames() {
    if (!strikesOnFrames()) {
        if (attackTimer_ >= attackInterval_) {
            attackTarget();
            attackTimer_ = 0;
        }
        return;
    }
    // A frame lasts at least 1/24 s and a battle step 1/60 s, so the fire frame is seen on two or
    // three steps in a row. fired_ lets only the first of them strike.
    if (isPlayingFireProjectileAnimFrame() && !fired_) {
        attackTarget();
        fired_ = true;
    }
    if (isPlayingFireProjectielNextAnimFrame()) fired_ = false;
}

// Goblins, wall breakers and balloons strike on the timer, with or without a view.
void Unit::attackOnTimer(bool resetTimer) {
    if (isTargetDestroyed()) {
        setActionState(ACTION_STATE_IDLE);
        return;
    }
    caculateDistanceToHeroUnit();
    if (attackTimer_ >= attackInterval_) {
        attackTarget();
        // Without the reset here, the kind's own attackTarget has to clear the timer, or it would
        // strike again on the next step.
        if (resetTimer) attackTimer_ = 0;
    }
}

void Unit::attackTarget() {
    if (!target_) return;
    if (Building* b = target_->asBuilding()) {
        // The damage boost of an attached spell reaches buildings only; strikes on units and
        // heroes go by type and level.
        const float boost = attachedSpell_ ? static_cast<float>(attachedSpell_->DamageBoostPercent) : 0.0f;
        Battle::current().hitRules().attackBuildingByUnit(b, type_, level_, boost);
    } else if (Unit* u = target_->asUnit()) {
        Battle::current().hitRules().attackUnitByUnit(u, type_, level_);
    } else if (Hero* h = target_->asHero()) {
        Battle::current().hitRules().attackHeroByUnit(h, type_, level_);
    }
}

// ---- facing ----

bool Unit::checkAttackRange(engine::Vec2 p) const {
    // 50 units of range make one cell, rounded down but at least one: 120 gives 2, 30 gives 1. The
    // test below is on a square, so a diagonal neighbour counts as near as a straight one.
    const int r = std::max(1, (entry_ ? entry_->AttackRange : 0) / 50);
    const Base::IntPoint2D a = mapCellOf(mapPos_);
    const Base::IntPoint2D b = mapCellOf(p);
    return std::abs(a.x - b.x) <= r && std::abs(a.y - b.y) <= r;
}

// ---- jumps ----

void Unit::updateStateJump(float) {
    if (actionState_ != ACTION_STATE_JUMP) return;
    // Until the jump's steps are used up, each update makes one; the state changes on the update
    // after the last.
    if (jumpStepCount_ >= jumpStepIndex_) {
        takeJumpStep();
        return;
    }
    if (pathIndex_ >= static_cast<int>(path_.size())) {
        // The fields are set directly, not through setDirection, so the view hears once, from
        // setActionState, with state and facing together.
        directionX_ = DIRECTION_X_RIGHT;
        directionY_ = DIRECTION_Y_DOWN;
        setActionState(ACTION_STATE_STAND);
    } else {
        // startJumpOrStep leaves pathIndex_ on the landing cell, so the walk goes on from there.
        setActionState(ACTION_STATE_WALK);
    }
}

// ---- push-back ----

void Unit::pushBack(engine::Vec2 source) {
    pushOrigin_ = mapPos_;
    pushSource_ = source;
    // A strength of 0 ends here, before the state changes, so the unit goes on with what it was
    // doing.
    if (pushStrength_ <= 0) return;
    // A second push during the first starts the curve again from where the unit stands now.
    pushElapsed_ = 0;
    stateBeforePush_ = actionState_;
    setActionState(ACTION_STATE_SHAKE_MOVE);
}

void Unit::setUnitPositionAfterShake(float dt) {
    pushElapsed_ += dt;
    if (pushElapsed_ >= kPushSeconds) {
        pushElapsed_ = 0;
        setActionState(ACTION_STATE_IDLE);
        return;
    }
    const float e = pushElapsed_;
    // The distance is a parabola over time. With strength 30 it peaks at 0.1875 s, about 2 units
    // out, and is back at 0 after 0.375 s, from where the unit holds still until 0.8 s. With
    // strength 140 it is still growing at 0.8 s, at about 43 units.
    const float d = (e * pushStrength_ - 80.0f * e * e) / 1.41f;
    if (d <= 0) return;
    engine::Vec2 p = pushOrigin_;
    // The unit slides against its facing in x, and the direction comes from the facing, not from
    // pushSource_. Each position is worked out from pushOrigin_, so rounding does not add up. The
    // middle y-direction leaves y alone.
    p.x = directionX_ == DIRECTION_X_LEFT ? pushOrigin_.x + d : pushOrigin_.x - d;
    if (directionY_ == DIRECTION_Y_UP) p.y = pushOrigin_.y - d;
    if (directionY_ == DIRECTION_Y_DOWN) p.y = pushOrigin_.y + d;
    setMapPos(p);
}

// ---- spells ----

void Unit::onSpellHealed() {
    if ((spelledState_ & SPELLED_HEAL) && observer_) observer_->onHealed();
}

void Unit::onSpellHasted() {
    if (!(spelledState_ & SPELLED_HASTE) || isDestroyed() || !attachedSpell_) return;
    // The boosts are stored before goForTarget, because planWalkStepsToTarget adds the speed boost
    // when it times a step.
    hasteSpeedBoost_ = attachedSpell_->SpeedBoost;
    hasteDamageBoost_ = attachedSpell_->DamageBoostPercent;
    // A troop in the middle of an attack keeps its target; any other chooses a target and sets out
    // anew.
    if (actionState_ != ACTION_STATE_ATTACK) {
        if (!isElevationFinished()) return;
        if (!findTarget()) return;
        goForTarget(true);
    }
    // Hasted, every frame is one time unit shorter (at least one), the strikes come sooner.
    animation_.reduction = 1;
    if (observer_) observer_->onHasted(attachedSpell_->Level);
}

void Unit::onSpellJumped() {
    // Flyers never jump walls in startJumpOrStep, so the spell has nothing to change for them. A
    // ground troop searches again because its old path was found without the spell.
    if (!(spelledState_ & SPELLED_JUMP) || getIsFlying()) return;
    if (!findTarget()) return;
    goForTarget(true);
}

// ---- home ----

Unit::Walk Unit::walkStep(float dt) {
    if (!stepFinished()) {
        takeStep(dt);
        return Walk::kStepping;
    }
    // The update that ends a step only moves the index on; the next cell's movement starts on a
    // later update.
    ++pathIndex_;
    return pathIndex_ >= static_cast<int>(path_.size()) ? Walk::kPathEnded : Walk::kNextCell;
}

void Unit::updateStateWalkForBuild(float dt) {
    switch (walkStep(dt)) {
        case Walk::kStepping:
            return;
        case Walk::kPathEnded:
            directionX_ = DIRECTION_X_RIGHT;
            directionY_ = DIRECTION_Y_DOWN;
            setActionState(ACTION_STATE_STAND);
            return;
        case Walk::kNextCell:
            // Walls are looked up in the village on show, landing cells in the home village.
            startJumpOrStep(shownVillage(), homeVillage, kHomeJumpSpeed);
            return;
    }
}

void Unit::updateStateStand(float) {
    // The counter counts calls, not seconds. From 0 to 99 the unit stands facing right and down,
    // from 100 to 150 it asks for the camp's idle animation, from 151 to 199 it stands again, and
    // at 200 it goes idle and starts over.
    if (standCounter_ >= 200) {
        standCounter_ = 0;
        setActionState(ACTION_STATE_IDLE);
    } else if (standCounter_ >= 100 && standCounter_ <= 150) {
        ++standCounter_;
        if (observer_) observer_->onChangeUnitAnimationInCamp(UNIT_ANIM_CAMP_IDLE);
    } else {
        directionX_ = DIRECTION_X_RIGHT;
        directionY_ = DIRECTION_Y_DOWN;
        ++standCounter_;
        setActionState(ACTION_STATE_STAND);
    }
}

}  // namespace Game
