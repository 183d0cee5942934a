// What a troop or a hero tells its view, and the few answers it asks of it. Every operation has a
// default that does nothing (answers false), so a view implements what it shows. The troops' and
// the heroes' observers add what only they tell.
#pragma once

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

class IMobileObserver {
public:
    virtual ~IMobileObserver() = default;
    virtual void onChangeMapPos(const engine::Vec2& p, float height, bool flying) {
        (void)p, (void)height, (void)flying;
    }
    virtual void onChangeMapPos(const engine::Vec2& p, float height) { (void)p, (void)height; }
    virtual void onChangeLevel(int level, int previous) { (void)level, (void)previous; }
    virtual void onChangeHitPoint(int hp, int maxHp) { (void)hp, (void)maxHp; }
    virtual void onChangeState(DirectionX x, DirectionY y, ActionState state) {
        (void)x, (void)y, (void)state;
    }
    virtual void onRemove() {}
    virtual void onHealed() {}
    virtual void onHasted(int spellLevel) { (void)spellLevel; }
    virtual void onJumped() {}
    virtual void onSpelledEnd() {}
    virtual void onJumpScale(float duration) { (void)duration; }
    virtual void onStopJumpScale() {}
    virtual void onExpendScale() {}
    virtual void onElevate(const engine::Vec2& p, float height) { (void)p, (void)height; }
    // False until the view has raised a flyer after its deployment.
    virtual bool onElevationFinished() { return false; }
    virtual void onChangGameMode() {}
    virtual void onShowSparkAnimation() {}
    // What the view shows of the attack animation; the model times its strikes by its own cursor,
    // which a view follows, and does not ask these.
    virtual bool isPlayingFireProjectileAnimFrame() { return false; }
    virtual bool isPlayingFireProjectielNextAnimFrame() { return false; }
};

}  // namespace Game
