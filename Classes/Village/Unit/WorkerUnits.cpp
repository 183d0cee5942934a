/*
 * Runs the builder and the farmer as state machines and lists the cells of a grid line. An update
 * switches on the current state; that state's method either advances the step under way or moves
 * on through the setter, which tells the observer of a real change. Walking leans on the base
 * unit: findTarget() comes before the path is read, planWalkStepsToTarget() plans a step, and
 * walkStep() says whether it is still moving, at the next cell or at the path's end. work() and
 * finish() steer the builder from outside and must alternate.
 */
#include "Village/Unit/WorkerUnits.h"

#include <cstdlib>

#include "Base/Coordinates.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Village/Building/Building.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/CosmeticRandom.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kSourcePath = "jni/../../Classes/Village/Unit/BuilderUnit.cpp";
// Counted in updates, not seconds, so the time spent at one spot follows the update rate.
constexpr int kWorkUpdatesPerSpot = 200;
constexpr float kFarmerWorkSeconds = 3.0f;
constexpr float kFarmerStandSeconds = 1.0f;
constexpr float kBuilderWalkJumpSpeed = 400.0f;

}  // namespace

CosmeticRandom& cosmeticRandom() {
    static CosmeticRandom generator;
    return generator;
}

// ---- builder ----

bool BuilderUnit::init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) {
    if (!Unit::init(village, type, level, mapPos)) return false;
    builderState_ = BUILDER_STATE_SLEEP;
    previousBuilderState_ = BUILDER_STATE_SLEEP;
    workCounter_ = -1;
    workSide_ = 0;
    job_ = nullptr;
    working_ = false;
    return true;
}

void BuilderUnit::updateStateForBuilder(float dt) {
    switch (builderState_) {
        case BUILDER_STATE_SLEEP:
            updateBuilderStateSleep(dt);
            break;
        case BUILDER_STATE_WAKEUP:
            updateBuilderStateWakeUp(dt);
            break;
        case BUILDER_STATE_WALK:
            updateBuilderStateWalk(dt);
            break;
        case BUILDER_STATE_JUMP:
            updateBuilderStateJump(dt);
            break;
        case BUILDER_STATE_RUN:
            updateBuilderStateRun(dt);
            break;
        case BUILDER_STATE_WORK:
            updateBuilderStateWork(dt);
            break;
    }
}

// The previous state is stored even when the state stays the same, because waking up and landing
// from a jump both decide by it. Setting the same state again sends no notice.
void BuilderUnit::setActionStateForBuilder(BuilderActionState state) {
    previousBuilderState_ = builderState_;
    builderState_ = state;
    if (previousBuilderState_ != state) notifyStateForBuilder();
}

void BuilderUnit::notifyStateForBuilder() {
    if (observer_) observer_->onChangeStateForBuilder(directionX_, directionY_, builderState_);
}

// The job and the builder refer to each other: the building gets this unit's id and job_ keeps the
// building. A null building is accepted and leaves a working builder without a job. The links are
// set before the state changes, since the setter calls the observer at once.
void BuilderUnit::work(Building* building) {
    if (working_) engine::failedCheck(kSourcePath, "work", __LINE__);
    if (building) building->setAssignedBuilder(id_);
    job_ = building;
    working_ = true;
    setActionStateForBuilder(BUILDER_STATE_WAKEUP);
    Building* hut = village_ ? village_->getBuilderBuilding(id_) : nullptr;
    if (hut && hut->getBuildingObserver()) hut->getBuildingObserver()->onWakeupBuilder();
}

void BuilderUnit::finish(Building* building) {
    if (!working_) engine::failedCheck(kSourcePath, "finish", __LINE__);
    if (building) building->setAssignedBuilder(0);
    working_ = false;
    job_ = nullptr;
    target_ = village_ ? village_->getBuilderBuilding(id_) : nullptr;
    setActionStateForBuilder(BUILDER_STATE_WAKEUP);
}

void BuilderUnit::updateBuilderStateSleep(float) {
    setActionStateForBuilder(BUILDER_STATE_SLEEP);
    Building* hut = village_ ? village_->getBuilderBuilding(id_) : nullptr;
    if (hut) hut->notifySleep();
}

// Without a target it stays awake and tries again at the next update; with a target but no path it
// falls asleep. From sleep it runs, whatever the target. From another state it walks if the target
// is a builder hut and runs otherwise: finish() called during work gives WORK, WAKEUP, WALK, while
// a new job taken on the way home gives RUN.
void BuilderUnit::updateBuilderStateWakeUp(float) {
    if (!findTarget()) return;
    const bool hasPath = !path_.empty();
    BuilderActionState next = BUILDER_STATE_SLEEP;
    if (previousBuilderState_ == BUILDER_STATE_SLEEP) {
        next = hasPath ? BUILDER_STATE_RUN : BUILDER_STATE_SLEEP;
    } else {
        Building* b = target_ ? target_->asBuilding() : nullptr;
        const bool home = b && b->getBuildingType() == kBuildingBuilderHut;
        next = hasPath ? (home ? BUILDER_STATE_WALK : BUILDER_STATE_RUN) : BUILDER_STATE_SLEEP;
    }
    if (next != BUILDER_STATE_SLEEP) {
        pathIndex_ = 0;
        planWalkStepsToTarget();
    }
    setActionStateForBuilder(next);
}

void BuilderUnit::walkOrRun(float dt, float jumpSpeed) {
    const Walk walk = walkStep(dt);
    if (walk == Walk::kStepping) return;
    if (walk == Walk::kNextCell) {
        const Base::IntPoint2D next = path_[static_cast<size_t>(pathIndex_)];
        Building* wall = village_ ? village_->getBuilding(next.x, next.y) : nullptr;
        if (wall && wall->getBuildingType() == kBuildingWall) {
            jumpStart_ = mapPos_;
            // Looks for the landing cell, the first one after the wall that holds no building.
            // With the wall at index 3, a building at 4 and nothing at 5, the jump lands on 5 and
            // the path goes on from there. If the path runs out first, its last cell is used,
            // which keeps the index in range.
            size_t i = static_cast<size_t>(pathIndex_) + 1;
            while (i < path_.size() && village_->getBuilding(path_[i].x, path_[i].y)) ++i;
            if (i >= path_.size()) i = path_.size() - 1;
            pathIndex_ = static_cast<int>(i);
            currentCell_ = path_[i];
            jumpEnd_ = getMapPosOfSmallTileCenter(path_[i]);
            setJumpStartAndEnd(jumpSpeed, 0, 0);
            setActionStateForBuilder(BUILDER_STATE_JUMP);
            return;
        }
        planWalkStepsToTarget();
        return;
    }
    // The path has ended. At a hut the builder goes to sleep. A running builder at a job first
    // picks its side, since the facing set here is sent out with the change to WORK.
    Building* b = target_ ? target_->asBuilding() : nullptr;
    if (b && b->getBuildingType() == kBuildingBuilderHut) {
        setActionStateForBuilder(BUILDER_STATE_SLEEP);
        return;
    }
    if (builderState_ == BUILDER_STATE_RUN) {
        planBuilderBuildPos();
        switch (workSide_) {
            case 1:
                directionX_ = DIRECTION_X_LEFT, directionY_ = DIRECTION_Y_MIDDLE;
                break;
            case 2:
                directionX_ = DIRECTION_X_LEFT, directionY_ = DIRECTION_Y_DOWN;
                break;
            default:
                directionX_ = DIRECTION_X_LEFT, directionY_ = DIRECTION_Y_UP;
                break;
        }
    }
    setActionStateForBuilder(BUILDER_STATE_WORK);
}

void BuilderUnit::updateBuilderStateWalk(float dt) { walkOrRun(dt, kBuilderWalkJumpSpeed); }

void BuilderUnit::updateBuilderStateRun(float dt) {
    walkOrRun(dt, static_cast<float>(entry_ ? entry_->Speed : 0));
}

void BuilderUnit::updateBuilderStateJump(float) {
    if (jumpStepCount_ >= jumpStepIndex_) {
        takeJumpStep();
        return;
    }
    // The jump was entered from WALK or RUN, and the previous state still says which, so the same
    // gait goes on after landing.
    if (previousBuilderState_ == BUILDER_STATE_WALK || previousBuilderState_ == BUILDER_STATE_RUN) {
        setActionStateForBuilder(previousBuilderState_);
    }
}

void BuilderUnit::updateBuilderStateWork(float dt) {
    if (!stepFinished()) {
        takeStep(dt);
        return;
    }
    // Starting from -1, the counter passes 200 on the 202nd counted update. The builder then
    // leaves for another spot, and -1 readies the counter for it. Updates that still finish a step
    // are not counted.
    ++workCounter_;
    if (workCounter_ > kWorkUpdatesPerSpot) {
        planWalkStepsToRandomPos();
        setActionStateForBuilder(BUILDER_STATE_RUN);
        workCounter_ = -1;
    }
}

// Compares the end of the last step with the job's y, with a band of 10 either way. For a job at y
// 500, 511 gives side 2, 490 to 510 gives side 1 and 489 gives side 0. Without a job the old side
// stays.
void BuilderUnit::planBuilderBuildPos() {
    if (!job_) return;
    const float c = job_->getMapPos().y;
    if (stepEnd_.y > c + 10) {
        workSide_ = 2;
    } else if (stepEnd_.y >= c - 10) {
        workSide_ = 1;
    } else {
        workSide_ = 0;
    }
}

// Picks a spot on a line beside the job, 50 map units out per unit of Height and reaching 50
// either way per unit of Width. For a 3 by 3 job at (1000, 1000), x is 1150 and y runs from 850 to
// 1150; a fraction of 0.5 gives (1150, 1000). Without a job the step keeps a duration of zero.
void BuilderUnit::planWalkStepsToRandomPos() {
    stepElapsed_ = 0;
    stepDuration_ = 0;
    stepStart_ = mapPos_;
    if (!job_ || !job_->getEntry()) return;
    const engine::Vec2 b = job_->getMapPos();
    const float w = static_cast<float>(job_->getEntry()->Width);
    const float h = static_cast<float>(job_->getEntry()->Height);
    const engine::Vec2 from(b.x + 50 * h, b.y - 50 * w);
    const engine::Vec2 to(b.x + 50 * h, b.y + 50 * w);
    const float r = static_cast<float>(cosmeticRandom().fraction());
    stepEnd_ = from + (to - from) * r;
    if (!(directionX_ == DIRECTION_X_RIGHT && directionY_ == DIRECTION_Y_UP)) {
        const bool up = stepEnd_.y > stepStart_.y;
        directionX_ = up ? DIRECTION_X_RIGHT : DIRECTION_X_LEFT;
        directionY_ = up ? DIRECTION_Y_UP : DIRECTION_Y_DOWN;
    }
    const float speed = static_cast<float>(entry_ ? entry_->Speed : 0);
    // A speed of 0 gives a step of no duration instead of a division by zero.
    stepDuration_ = speed > 0 ? stepStart_.distance(stepEnd_) / speed : 0;
}

// ---- farmer ----

bool FarmerUnit::init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) {
    if (!Unit::init(village, type, level, mapPos)) return false;
    height_ = 320;
    return true;
}

void FarmerUnit::updateStateForFarmer(float dt) {
    switch (farmerState_) {
        case FARMER_STATE_IDLE:
            updateFarmerStateIdle(dt);
            break;
        case FARMER_STATE_STAND:
            updateFarmerStateStand(dt);
            break;
        case FARMER_STATE_WALK:
            updateFarmerStateWalk(dt);
            break;
        case FARMER_STATE_WORK:
            updateFarmerStateWork(dt);
            break;
        case FARMER_STATE_REST:
            updateFarmerStateRest(dt);
            break;
    }
}

void FarmerUnit::setActionStateForFarmer(FarmerActionState state) {
    const FarmerActionState previous = farmerState_;
    farmerState_ = state;
    if (previous != state) notifyStateForFarmer();
}

void FarmerUnit::notifyStateForFarmer() {
    if (observer_) observer_->onChangeStateForFarmer(directionX_, directionY_, farmerState_);
}

// Without a target it stays idle and asks again at the next update. A target without a path makes
// it stand for a while first, which spaces out the searches.
void FarmerUnit::updateFarmerStateIdle(float) {
    if (!findTarget()) return;
    stepElapsed_ = 0;
    stepDuration_ = 0;
    if (path_.empty()) {
        setActionStateForFarmer(FARMER_STATE_STAND);
        return;
    }
    pathIndex_ = 0;
    planWalkStepsToTarget();
    setActionStateForFarmer(FARMER_STATE_WALK);
}

void FarmerUnit::updateFarmerStateStand(float dt) {
    if (standTimer_ > kFarmerStandSeconds) {
        standTimer_ = 0;
        setActionStateForFarmer(FARMER_STATE_IDLE);
    }
    standTimer_ += dt;
}

void FarmerUnit::updateFarmerStateWalk(float dt) {
    switch (walkStep(dt)) {
        case Walk::kStepping:
            return;
        case Walk::kPathEnded:
            directionX_ = DIRECTION_X_RIGHT;
            directionY_ = DIRECTION_Y_DOWN;
            setActionStateForFarmer(FARMER_STATE_WORK);
            return;
        case Walk::kNextCell:
            planWalkStepsToTarget();
            return;
    }
}

void FarmerUnit::updateFarmerStateWork(float dt) {
    if (workTimer_ >= kFarmerWorkSeconds) {
        workTimer_ = 0;
        setActionStateForFarmer(FARMER_STATE_IDLE);
    } else {
        workTimer_ += dt;
    }
}

// Setting the state it is already in sends no notice, so the farmer rests until something else
// calls the setter.
void FarmerUnit::updateFarmerStateRest(float) { setActionStateForFarmer(FARMER_STATE_REST); }

// ---- grid line ----

void bresenham(const Base::IntPoint2D& p0, const Base::IntPoint2D& p1, std::vector<Base::IntPoint2D>& out) {
    int x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    // A steep line swaps x and y so that the loop walks the longer axis and leaves no gaps; the
    // cells are swapped back when stored.
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    const int major = std::abs(x1 - x0);
    const int minor = std::abs(y1 - y0);
    const int stepMajor = x1 > x0 ? 1 : -1;
    const int stepMinor = y1 > y0 ? 1 : -1;
    // From (0,0) to (3,1) the error starts at -1 and the cells are (1,0), (2,1), (3,1). Equal ends
    // add nothing.
    int err = 2 * minor - major;
    while (x0 != x1) {
        if (err < 0) {
            err += 2 * minor;
        } else {
            err += 2 * (minor - major);
            y0 += stepMinor;
        }
        x0 += stepMajor;
        out.push_back(steep ? Base::IntPoint2D(y0, x0) : Base::IntPoint2D(x0, y0));
    }
}

}  // namespace Game
