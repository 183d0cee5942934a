// What a unit tells its view beyond what every troop and hero tells (IMobileObserver): its type,
// its fall, the builders' and farmers' states and the camp's animations. Every operation has a
// default that does nothing.
#pragma once

#include "Base/GameTypes.h"
#include "Village/Directions.h"
#include "Village/Mobile/IMobileObserver.h"
#include "engine/geometry.h"

namespace Game {

enum BuilderActionState : int {
    BUILDER_STATE_SLEEP = 0,
    BUILDER_STATE_WAKEUP = 1,
    BUILDER_STATE_WALK = 2,
    BUILDER_STATE_JUMP = 3,
    BUILDER_STATE_RUN = 4,
    BUILDER_STATE_WORK = 5,
};

enum FarmerActionState : int {
    FARMER_STATE_IDLE = 0,
    FARMER_STATE_STAND = 1,
    FARMER_STATE_WALK = 2,
    FARMER_STATE_WORK = 3,
    FARMER_STATE_REST = 4,
};

enum UNIT_ANIM_TYPE : int { UNIT_ANIM_CAMP_IDLE = 9, UNIT_ANIM_CAMP_TOUCHED = 10 };

class IUnitObserver : public IMobileObserver {
public:
    virtual UnitType getUnitType() const { return kUnitBarbarian; }
    virtual void onSacrifice(const engine::Vec2& p, UnitType type) { (void)p, (void)type; }
    virtual void onChangeStateForBuilder(DirectionX x, DirectionY y, BuilderActionState state) {
        (void)x, (void)y, (void)state;
    }
    virtual void onChangeStateForFarmer(DirectionX x, DirectionY y, FarmerActionState state) {
        (void)x, (void)y, (void)state;
    }
    virtual void onSetBuilderInvisible() {}
    virtual void onChangeUnitAnimationInCamp(UNIT_ANIM_TYPE type) { (void)type; }
};

}  // namespace Game
