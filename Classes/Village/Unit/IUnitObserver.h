// What a unit tells its view, and the few answers it asks of it. Every operation has a default
// that does nothing (answers false), so a view implements what it shows.
#pragma once

#include "Base/GameTypes.h"
#include "Village/Directions.h"
#include "engine/geometry.h"

namespace Game {

enum ActionState : int {
    ACTION_STATE_IDLE = 0,
    ACTION_STATE_WALK = 1,
    ACTION_STATE_ATTACK_STANDBY = 2,
    ACTION_STATE_ATTACK = 3,
    ACTION_STATE_SHAKE_MOVE = 4,
    ACTION_STATE_STAND = 5,
    ACTION_STATE_JUMP = 6,
};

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

class IUnitObserver {
public:
    virtual ~IUnitObserver() = default;
    virtual UnitType getUnitType() const { return kUnitBarbarian; }
    virtual void onChangeMapPos(const engine::Vec2& p, float height, bool flying) {
        (void)p, (void)height, (void)flying;
    }
    virtual void onChangeMapPos(const engine::Vec2& p, float height) { (void)p, (void)height; }
    virtual void onChangeLevel(int level, int previous) { (void)level, (void)previous; }
    virtual void onChangeHitPoint(int hp, int maxHp) { (void)hp, (void)maxHp; }
    virtual void onSacrifice(const engine::Vec2& p, UnitType type) { (void)p, (void)type; }
    virtual void onChangeState(DirectionX x, DirectionY y, ActionState state) {
        (void)x, (void)y, (void)state;
    }
    virtual void onChangeStateForBuilder(DirectionX x, DirectionY y, BuilderActionState state) {
        (void)x, (void)y, (void)state;
    }
    virtual void onChangeStateForFarmer(DirectionX x, DirectionY y, FarmerActionState state) {
        (void)x, (void)y, (void)state;
    }
    virtual void onSetBuilderInvisible() {}
    virtual void onRemove() {}
    virtual void onHealed() {}
    virtual void onHasted(int spellLevel) { (void)spellLevel; }
    virtual void onJumped() {}
    virtual void onSpelledEnd() {}
    virtual void onJumpScale(float duration) { (void)duration; }
    virtual void onStopJumpScale() {}
    virtual void onExpendScale() {}
    virtual void onElevate(const engine::Vec2& p, float height) { (void)p, (void)height; }
    // False until the view has raised a flying unit after its deployment.
    virtual bool onElevationFinished() { return false; }
    virtual void onChangeUnitAnimationInCamp(UNIT_ANIM_TYPE type) { (void)type; }
    virtual void onChangGameMode() {}
    virtual void onShowSparkAnimation() {}
    virtual bool isPlayingFireProjectileAnimFrame() { return false; }
    virtual bool isPlayingFireProjectielNextAnimFrame() { return false; }
};

}  // namespace Game
