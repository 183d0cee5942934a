// The moves troops and heroes share; made once for each of the two kinds.
#include "Village/Mobile/Mobile.h"

#include <cmath>
#include <string>

#include "Base/Coordinates.h"
#include "DataManager/BuildingTable.h"
#include "Misc/Singleton.h"
#include "Village/Battle/Battle.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

Base::IntPoint2D mapCellOf(engine::Vec2 p) { return transformMapPosToSmallTilePos(p); }

Village* shownVillage() { return Battle::current().questions().villageInScene(); }

// A null village and a cell without a building both answer false, so callers may pass the result
// of shownVillage() unchecked.
bool standingWall(Village* v, const Base::IntPoint2D& cell) {
    Building* b = v ? v->getBuilding(cell.x, cell.y) : nullptr;
    return b && b->getBuildingType() == kBuildingWall && !b->isDestroyed();
}

// ---- position, facing, state ----

template <class Figure, class View>
void Mobile<Figure, View>::setMapPos(engine::Vec2 p) {
    // The view hears of the move before mapPos_ changes, so a view that asks getMapPos() during
    // the call still gets the old point. The height stays as it was.
    if (observer_) observer_->onChangeMapPos(p, height_, self().getIsFlying());
    mapPos_ = p;
}

template <class Figure, class View>
void Mobile<Figure, View>::setMapPos(engine::Vec2 p, float height) {
    // Unlike the move without a height, this one passes no flying flag. Both values are stored
    // after the view has been told.
    if (observer_) observer_->onChangeMapPos(p, height);
    mapPos_ = p;
    height_ = height;
}

template <class Figure, class View>
void Mobile<Figure, View>::notifyState() {
    // The view's choice of animation, made whether a view is there or not.
    animation_.loop = true;
    // The row depends on the state and the vertical facing alone; left or right reaches the view
    // only through onChangeState.
    animation_.start(Figure::animationFor(actionState_, directionY_), 1);
    if (observer_) observer_->onChangeState(directionX_, directionY_, actionState_);
}

template <class Figure, class View>
void Mobile<Figure, View>::setDirectionX(DirectionX x) {
    directionX_ = x;
    notifyState();
}

template <class Figure, class View>
void Mobile<Figure, View>::setDirectionY(DirectionY y) {
    directionY_ = y;
    notifyState();
}

template <class Figure, class View>
void Mobile<Figure, View>::faceCellDelta(const Base::IntPoint2D& delta, bool notify) {
    // The new facing is worked out on copies, so an unchanged one returns early and the running
    // animation is not started again. A zero delta ends there too, since caculateDirection leaves
    // the copies as they were.
    DirectionX x = directionX_;
    DirectionY y = directionY_;
    caculateDirection(delta, x, y);
    if (x == directionX_ && y == directionY_) return;
    if (notify) {
        self().setDirection(x, y);
    } else {
        // Stored silently: the callers that pass false set the action state right afterwards.
        directionX_ = x;
        directionY_ = y;
    }
}

// ---- target and path ----

template <class Figure, class View>
void Mobile<Figure, View>::resetTarget() {
    // The target goes before the state changes, so whatever setActionState does already finds
    // none. path_ and pathIndex_ are not cleared here.
    target_ = nullptr;
    self().setActionState(ACTION_STATE_IDLE);
}

template <class Figure, class View>
bool Mobile<Figure, View>::isTargetWalking() const {
    if (!target_) return false;
    if (Unit* u = target_->asUnit()) return u->getActionState() == ACTION_STATE_WALK;
    if (Hero* h = target_->asHero()) return h->getActionState() == ACTION_STATE_WALK;
    return false;
}

template <class Figure, class View>
bool Mobile<Figure, View>::isTargetDestroyed() {
    if (!target_) {
        // Settled at compile time for each kind, so a kind that does not report a missing target
        // carries no call here.
        if constexpr (Figure::kChecks.missingTarget)
            engine::failedCheck(Figure::kChecks.sourcePath, "isTargetDestroyed", __LINE__);
        return true;
    }
    if (target_->isDestroyed()) {
        // Forgetting the target keeps later calls from asking a dead one; they take the branch
        // above and still answer true.
        target_ = nullptr;
        return true;
    }
    return false;
}

template <class Figure, class View>
bool Mobile<Figure, View>::isTargetFullHP() const {
    if (!target_) {
        if constexpr (Figure::kChecks.missingTarget)
            engine::failedCheck(Figure::kChecks.sourcePath, "isTargetFullHP", __LINE__);
        // No target answers false here, though isTargetDestroyed answers true for the same case.
        // The two must not be read as opposites.
        return false;
    }
    // A building without a table row has no maximum to compare with and counts as damaged.
    if (Building* b = target_->asBuilding())
        return b->getEntry() && b->getCurrentHP() == b->getEntry()->HitPoints;
    if (Unit* u = target_->asUnit()) return u->getIsFullHP();
    if (Hero* h = target_->asHero()) return h->getIsFullHP();
    // A target that is neither building, unit nor hero has no hit points to compare here and
    // counts as full.
    return true;
}

template <class Figure, class View>
bool Mobile<Figure, View>::findTarget() {
    Village* shown = shownVillage();
    if (!shown) {
        engine::failedCheck(Figure::kChecks.sourcePath, "findTarget", __LINE__);
        return false;
    }
    const auto* vm = Misc::Singleton<VillageManager>::Instance();
    // The choice follows the village on screen, not the figure's own: the player's villages get
    // the build search, whichever figure asks.
    if (shown == homeVillage || shown == vm->getPlayerVillage()) return findTargetForBuild();
    return findTargetForBattle();
}

template <class Figure, class View>
bool Mobile<Figure, View>::findTargetForBattle() {
    Village* shown = shownVillage();
    if (!shown) {
        if constexpr (Figure::kChecks.missingScene)
            engine::failedCheck(Figure::kChecks.sourcePath, "findTargetForBattle", __LINE__);
        return false;
    }
    // The search receives this figure, so the old target is dropped first and cannot be read back
    // through getTarget().
    target_ = nullptr;
    // A figure whose own village is shown defends it; one from elsewhere attacks.
    target_ =
        shown == village_ ? shown->findTargetForDefenseUnit(this) : shown->findTargetForAttackUnit(this);
    // False can mean no target or no path. In the second case target_ stays set, so callers must
    // go by the result and not by getTarget().
    return target_ ? self().findPathForBattle() : false;
}

template <class Figure, class View>
bool Mobile<Figure, View>::findTargetForBuild() {
    Village* shown = shownVillage();
    if (!shown) {
        if constexpr (Figure::kChecks.missingScene)
            engine::failedCheck(Figure::kChecks.sourcePath, "findTargetForBuild", __LINE__);
        return false;
    }
    // Here the old target stays readable while the search runs and is replaced by its result, null
    // included.
    target_ = shown->findTargetForBuild(this);
    return target_ ? self().findPathForBuild() : false;
}

template <class Figure, class View>
void Mobile<Figure, View>::onTouchFindTarget() {
    if (!target_) {
        if constexpr (Figure::kChecks.lostTargetLine != nullptr)
            engine::log("%s", Figure::kChecks.lostTargetLine);
        engine::failedCheck(Figure::kChecks.sourcePath, "onTouchFindTarget", __LINE__);
        return;
    }
    if (Building* b = target_->asBuilding()) b->onTouchFindTarget();
}

template <class Figure, class View>
bool Mobile<Figure, View>::pathFound() {
    // The mark keeps repeated path searches from telling the target again. It is set before the
    // call, and the call goes through self() so that a kind can put its own version in place.
    if (!targetMarked_) {
        targetMarked_ = true;
        self().onTouchFindTarget();
    }
    currentCell_ = mapCellOf(mapPos_);
    return true;
}

template <class Figure, class View>
bool Mobile<Figure, View>::repathToTarget() {
    // Reset before the search, so a failed search starts the timer anew just as a successful one
    // does.
    retargetTimer_ = 0;
    if (!self().findPathForBattle()) return false;
    // A successful search with an empty path means there is nothing left to walk.
    if (path_.empty()) {
        caculateAttackDirection();
        self().setActionState(ACTION_STATE_ATTACK_STANDBY);
        return true;
    }
    // The index counted along the old path and must return to the start before steps are planned
    // on the new one. The action state is left alone, so the walk animation does not begin again.
    pathIndex_ = 0;
    self().planWalkStepsToTarget();
    return false;
}

template <class Figure, class View>
void Mobile<Figure, View>::startPath() {
    // The index comes first because the plan works on the path from there; the state changes once
    // the steps are ready.
    pathIndex_ = 0;
    self().planWalkStepsToTarget();
    self().setActionState(ACTION_STATE_WALK);
}

template <class Figure, class View>
void Mobile<Figure, View>::goForTarget(bool strikeAtOnce) {
    if (!path_.empty()) {
        startPath();
    } else if (strikeAtOnce) {
        // Both branches without a walk turn the figure before changing the state, as the turning
        // itself tells the view nothing. This one faces by cell delta, the waiting one by the
        // angle between map points.
        planDirectionWithTarget();
        self().setActionState(ACTION_STATE_ATTACK);
    } else {
        caculateAttackDirection();
        self().setActionState(ACTION_STATE_ATTACK_STANDBY);
    }
}

template <class Figure, class View>
void Mobile<Figure, View>::takeStep(float dt) {
    // The end point is the default, which covers a step of no duration without dividing by zero
    // and a late update without overshooting.
    engine::Vec2 p = stepEnd_;
    if (stepDuration_ > 0 && !stepFinished()) {
        // Elapsed time over duration gives the share walked: from x 10 to x 20 with 0.25 of 0.5
        // seconds gone, x is 15.
        p = stepStart_ + (stepEnd_ - stepStart_) * (stepElapsed_ / stepDuration_);
    }
    setMapPos(p);
    // Time is added after the move, so the first call of a fresh step places the figure exactly on
    // stepStart_.
    stepElapsed_ += dt;
}

template <class Figure, class View>
void Mobile<Figure, View>::caculateAttackDirection() {
    // Writes straight into the facing fields, without notifyState(); the caller's next state
    // change has to carry it to the view.
    if (target_) caculateAttackFacing(mapPos_, target_->getMapPos(), directionX_, directionY_);
}

template <class Figure, class View>
void Mobile<Figure, View>::planDirectionWithTarget() {
    // Figure and target on the same small tile give a zero delta, which is logged and leaves the
    // facing alone.
    if (target_) faceCellDelta(mapCellOf(target_->getMapPos()) - mapCellOf(mapPos_), false);
}

template <class Figure, class View>
void Mobile<Figure, View>::caculateDistanceToHeroUnit() {
    if (!target_ || !(target_->asUnit() || target_->asHero()) || !isTargetWalking()) return;
    // A walking target still in reach keeps the present action going; a new path is sought only
    // once it has left.
    if (self().checkAttackRange(target_->getMapPos())) return;
    self().findPathForBattle();
    goForTarget(false);
}

// ---- animation ----

template <class Figure, class View>
void Mobile<Figure, View>::takeStrikeTiming(const char* animation, const AttackFrames& frames,
                                            int maxReduction, const char* who) {
    // Scratch kept between units: a troop leaving a barrack makes no text.
    thread_local std::string sheet = std::string(64, '\0');
    // assign replaces the old text but keeps the buffer: with 64 characters reserved, names of up
    // to 60 plus the four of ".bin" need no new memory. The name must not be null.
    sheet.assign(animation).append(".bin");
    // Three rows are passed because the attack animation differs by vertical facing only.
    animation_.timing =
        AnimationTiming::strikeTiming(sheet, frames,
                                      {Figure::animationFor(ACTION_STATE_ATTACK, DIRECTION_Y_DOWN),
                                       Figure::animationFor(ACTION_STATE_ATTACK, DIRECTION_Y_MIDDLE),
                                       Figure::animationFor(ACTION_STATE_ATTACK, DIRECTION_Y_UP)},
                                      maxReduction, who, static_cast<int>(self().getType()));
}

template <class Figure, class View>
void Mobile<Figure, View>::tickAnimation(const char* who) {
    // Each call moves the cursor by one tick whatever time has passed, so the caller has to keep
    // the clock's pace.
    animation_.advance(1, [this, who](int anim, int frame) {
        engine::log("%s:%d animation %d frame %d lasts no time\n", who, id_, anim, frame);
    });
}

// ---- jumps ----

template <class Figure, class View>
void Mobile<Figure, View>::setJumpStartAndEnd(float speed, float startHeight, float endHeight) {
    jumpSpeed_ = speed;
    jumpStartHeight_ = startHeight;
    jumpEndHeight_ = endHeight;
    // Works from the points stored by setJumpPoints, which must therefore be called first.
    const engine::Vec2 d = jumpEnd_ - jumpStart_;
    jumpDistance_ = d.length();
    // Points closer than 0.02 give no usable direction, so a fixed one avoids dividing by nearly
    // zero.
    jumpDirection_ = jumpDistance_ < 0.02f ? engine::Vec2(1, 0) : d / jumpDistance_;
    jumpDuration_ = speed > 0 ? jumpDistance_ / speed : 0;
    // The starting climb rate of an arc that falls by 4000 t² and meets endHeight when the jump
    // ends. With distance 100, speed 200 and both heights 0, the duration is 0.5 and the lift
    // 2000, which puts the top at 250 halfway.
    jumpLift_ = jumpDuration_ > 0 ? (endHeight - startHeight) / jumpDuration_ + 4000.0f * jumpDuration_ : 0;
    // Thirty steps a second, rounded down: 0.5 seconds gives 15, and less than a thirtieth gives
    // none.
    jumpStepCount_ = static_cast<int>(30.0f * jumpDuration_);
    // Counting from 1 makes the first step leave the start and the last one reach a share of
    // exactly 1.
    jumpStepIndex_ = 1;
    if (observer_) {
        observer_->onStopJumpScale();
        observer_->onJumpScale(jumpDuration_);
    }
}

template <class Figure, class View>
void Mobile<Figure, View>::takeJumpStep() {
    // With 15 steps, calls 1 to 15 fly and the sixteenth sets the figure down at height 0. A jump
    // of no steps lands at once, which also keeps the division below from a zero count.
    if (jumpStepCount_ < jumpStepIndex_) {
        setMapPos(jumpEnd_, 0);
        return;
    }
    const float f = static_cast<float>(jumpStepIndex_) / static_cast<float>(jumpStepCount_);
    const float t = jumpDuration_;
    const engine::Vec2 p = jumpStart_ + (jumpEnd_ - jumpStart_) * f;
    // f * t is the time flown. At f = 1 the lift and the fall leave just the difference of the two
    // heights, so the arc ends at jumpEndHeight_.
    const float h = f * t * (jumpLift_ - 4000.0f * f * t) + jumpStartHeight_;
    setMapPos(p, h);
    ++jumpStepIndex_;
}

// ---- battle ----

template <class Figure, class View>
void Mobile<Figure, View>::updateStateForBattle(float dt) {
    // The rise is counted in whatever state the flyer is, before its state runs, so the idle step
    // sees the time of this update. It stops growing once the limit is reached.
    if (self().getIsFlying() && elevationElapsed_ < kElevationSeconds) elevationElapsed_ += dt;
    switch (actionState_) {
        case ACTION_STATE_IDLE:
            // Idle, shake and stand steps are not virtual; only the call through self() reaches a
            // version the kind hides them with.
            self().battleIdleStep(dt);
            break;
        case ACTION_STATE_WALK:
            self().updateStateWalkForBattle(dt);
            break;
        case ACTION_STATE_ATTACK_STANDBY:
            self().updateStateAttackStandByForBattle(dt);
            break;
        case ACTION_STATE_ATTACK:
            self().updateStateAttack(dt);
            break;
        case ACTION_STATE_SHAKE_MOVE:
            self().battleShakeStep(dt);
            break;
        case ACTION_STATE_STAND:
            self().battleStandStep(dt);
            break;
        case ACTION_STATE_JUMP:
            self().updateStateJump(dt);
            break;
    }
}

// ---- home ----

template <class Figure, class View>
void Mobile<Figure, View>::updateStateForBuild(float dt) {
    switch (actionState_) {
        case ACTION_STATE_IDLE:
            updateStateIdleForBuild(dt);
            break;
        case ACTION_STATE_WALK:
            self().updateStateWalkForBuild(dt);
            break;
        case ACTION_STATE_STAND:
            self().updateStateStand(dt);
            break;
        case ACTION_STATE_JUMP:
            self().updateStateJump(dt);
            break;
        // The attack and push-back states have no update at home.
        default:
            break;
    }
}

template <class Figure, class View>
void Mobile<Figure, View>::updateStateIdleForBuild(float) {
    // A failed search leaves the figure idle, so the next update searches again.
    if (!self().findTarget()) return;
    // Clears what is left of an earlier step, so the next one does not begin partly walked.
    stepElapsed_ = 0;
    stepDuration_ = 0;
    if (path_.empty()) {
        self().setActionState(ACTION_STATE_STAND);
    } else {
        startPath();
    }
}

// The member definitions live in this source, so both kinds are instantiated here, below the last
// of them, for other sources to link against. Unit and Hero must be complete by now, because
// self() casts to them.
template class Mobile<Unit, IUnitObserver>;
template class Mobile<Hero, IHeroObserver>;

// ---- facing rules ----

void caculateDirection(const Base::IntPoint2D& delta, DirectionX& x, DirectionY& y) {
    // The cell axes run diagonally to the facings: (1, 0) is right and down, (0, 1) right and up,
    // and (1, 1) plain right. A delta such as (1, -1) lies between the two downward facings and
    // takes the right one.
    if (delta.x > 0) {
        x = DIRECTION_X_RIGHT;
        y = delta.y > 0 ? DIRECTION_Y_MIDDLE : DIRECTION_Y_DOWN;
    } else if (delta.x == 0) {
        if (delta.y < 0) {
            x = DIRECTION_X_LEFT;
            y = DIRECTION_Y_DOWN;
        } else if (delta.y > 0) {
            x = DIRECTION_X_RIGHT;
            y = DIRECTION_Y_UP;
        } else {
            engine::log("unit or hero caculate wrong direction");
        }
    } else {
        if (delta.y < 0) {
            x = DIRECTION_X_LEFT;
            y = DIRECTION_Y_MIDDLE;
        } else if (delta.y == 0) {
            x = DIRECTION_X_LEFT;
            y = DIRECTION_Y_UP;
        } else {
            // Up and to neither side, as for (-1, 1); right is chosen here too.
            x = DIRECTION_X_RIGHT;
            y = DIRECTION_Y_UP;
        }
    }
}

double caculateRotateAngle(engine::Vec2 a, engine::Vec2 b) {
    const double la = std::sqrt(static_cast<double>(a.x) * a.x + static_cast<double>(a.y) * a.y);
    const double lb = std::sqrt(static_cast<double>(b.x) * b.x + static_cast<double>(b.y) * b.y);
    // A vector without length has no direction; 0 avoids dividing by zero.
    if (la == 0 || lb == 0) return 0;
    const double cosine = (static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y) / (la * lb);
    // Snapping near 1 and -1 also keeps acos from a cosine that rounding pushed just out of its
    // range, which would give NaN.
    if (std::fabs(cosine - 1.0) < 1e-6) return 0;
    if (std::fabs(cosine + 1.0) < 1e-6) return 180;
    const double angle = std::acos(cosine) * 180.0 / M_PI;
    // acos alone cannot tell the two sides apart; a negative cross product means b lies clockwise
    // of a. From (1, 0) to (0, -1) the angle is 90 and the cross product -1, so the result is 270.
    const double cross = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    return cross < 0 ? 360.0 - angle : angle;
}

void caculateAttackFacing(engine::Vec2 from, engine::Vec2 to, DirectionX& x, DirectionY& y) {
    const double angle = caculateRotateAngle(engine::Vec2(1, 0), to - from);
    // Plain left and right get narrow bands of 20 degrees, the four diagonal facings 80 each. A
    // target at (10, 10) from the figure is at 45 degrees: right, middle.
    if (angle >= 35 && angle <= 55) {
        x = DIRECTION_X_RIGHT, y = DIRECTION_Y_MIDDLE;
    } else if (angle > 55 && angle <= 135) {
        x = DIRECTION_X_RIGHT, y = DIRECTION_Y_UP;
    } else if (angle > 135 && angle <= 215) {
        x = DIRECTION_X_LEFT, y = DIRECTION_Y_UP;
    } else if (angle > 215 && angle <= 235) {
        x = DIRECTION_X_LEFT, y = DIRECTION_Y_MIDDLE;
    } else if (angle > 235 && angle <= 315) {
        x = DIRECTION_X_LEFT, y = DIRECTION_Y_DOWN;
    } else {
        // Takes what wraps around zero: above 315 and below 35. Equal points give angle 0 and end
        // here too.
        x = DIRECTION_X_RIGHT, y = DIRECTION_Y_DOWN;
    }
}

}  // namespace Game
