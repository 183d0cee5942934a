// What a hero tells its view, and the few answers a view gives. Every operation has a default
// that does nothing (answers false), so a view implements what it shows.
#pragma once

#include "Base/GameTypes.h"
#include "Village/Directions.h"
#include "Village/Unit/IUnitObserver.h"
#include "engine/geometry.h"

namespace Game {

class ITargetObject;

class IHeroObserver {
public:
    virtual ~IHeroObserver() = default;
    virtual HeroType getHeroType() const { return kHeroPavoLoSet; }
    virtual void onChangeMapPos(const engine::Vec2& p, float height, bool flying) {
        (void)p, (void)height, (void)flying;
    }
    virtual void onChangeMapPos(const engine::Vec2& p, float height) { (void)p, (void)height; }
    virtual void onChangeLevel(int level, int previous) { (void)level, (void)previous; }
    virtual void onChangeHitPoint(int hp, int maxHp) { (void)hp, (void)maxHp; }
    // The hero fell in a battle or a replay; the hero forgets its view right after.
    virtual void onSacrifice(const engine::Vec2& p, HeroType type) { (void)p, (void)type; }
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
    // False until the view has raised a flying hero after its deployment.
    virtual bool onElevationFinished() { return false; }
    virtual void onChangGameMode() {}
    virtual void onShowSparkAnimation() {}
    // What the view shows of the attack animation; the model times its strikes by its own cursor
    // (Hero::getAnimation), which a view follows, and does not ask these.
    virtual bool isPlayingFireProjectileAnimFrame() { return false; }
    virtual bool isPlayingReadyProjectleAnimFrame() { return false; }
    virtual bool isPlayingFireProjectielNextAnimFrame() { return false; }
    // The hero's blow landed on the victim: the view plays the hit animation on the victim's view
    // (the model makes no engine actions).
    virtual void onPlayAttackEffect(ITargetObject* victim) { (void)victim; }
};

}  // namespace Game
