// The home village's workers: the builder (sleeps in its hut, runs to a construction, hammers at
// one side of it, walks home) and the farmer (walks to a spot the village picks, works 3 s). Two
// small grid searches live here too: the integer line and the Bresenham walk.
#pragma once

#include <vector>

#include "Base/IntPoint2D.h"
#include "Village/Unit/Unit.h"

namespace Game {

class Building;

class BuilderUnit final : public Unit {
public:
    bool init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) override;
    void updateStateForBuilder(float dt);
    virtual void updateBuilderStateSleep(float dt);
    virtual void updateBuilderStateWakeUp(float dt);
    virtual void updateBuilderStateWalk(float dt);
    virtual void updateBuilderStateJump(float dt);
    virtual void updateBuilderStateRun(float dt);
    virtual void updateBuilderStateWork(float dt);

    void setActionStateForBuilder(BuilderActionState state);
    void notifyStateForBuilder();
    BuilderActionState getBuilderState() const { return builderState_; }
    // Takes a job: wakes up and runs to it.
    void work(Building* building);
    // The job is done: walks home.
    void finish(Building* building);
    bool isWorking() const { return working_; }
    Building* getJob() const { return job_; }
    int getWorkSide() const { return workSide_; }
    int getWorkCounter() const { return workCounter_; }
    void planBuilderBuildPos();
    void planWalkStepsToRandomPos();

private:
    // Walk and run share the steps and the jumps; `jumpSpeed` by which of them.
    void walkOrRun(float dt, float jumpSpeed);

    BuilderActionState builderState_ = BUILDER_STATE_SLEEP;
    BuilderActionState previousBuilderState_ = BUILDER_STATE_SLEEP;
    int workCounter_ = -1;
    int workSide_ = 0;
    Building* job_ = nullptr;
    bool working_ = false;
};

class FarmerUnit final : public Unit {
public:
    bool init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) override;
    void updateStateForFarmer(float dt);
    virtual void updateFarmerStateIdle(float dt);
    virtual void updateFarmerStateStand(float dt);
    virtual void updateFarmerStateWalk(float dt);
    virtual void updateFarmerStateWork(float dt);
    virtual void updateFarmerStateRest(float dt);
    void setActionStateForFarmer(FarmerActionState state);
    void notifyStateForFarmer();
    FarmerActionState getFarmerState() const { return farmerState_; }

private:
    FarmerActionState farmerState_ = FARMER_STATE_IDLE;
    float standTimer_ = 0;
    float workTimer_ = 0;
};

// The cells of the integer line from p0 to p1, without p0 and with p1, appended to `out`.
void bresenham(const Base::IntPoint2D& p0, const Base::IntPoint2D& p1, std::vector<Base::IntPoint2D>& out);

}  // namespace Game
