// What a hero tells its view beyond what every troop and hero tells (IMobileObserver): its type,
// its fall, its wind-up and its blow. Every operation has a default that does nothing.
#pragma once

#include "Base/GameTypes.h"
#include "Village/Directions.h"
#include "Village/Mobile/IMobileObserver.h"
#include "engine/geometry.h"

namespace Game {

class ITargetObject;

class IHeroObserver : public IMobileObserver {
public:
    virtual HeroType getHeroType() const { return kHeroPavoLoSet; }
    // The hero fell in a battle or a replay; the hero forgets its view right after.
    virtual void onSacrifice(const engine::Vec2& p, HeroType type) { (void)p, (void)type; }
    virtual bool isPlayingReadyProjectleAnimFrame() { return false; }
    // The hero's blow landed on the victim: the view plays the hit animation on the victim's view
    // (the model makes no engine actions).
    virtual void onPlayAttackEffect(ITargetObject* victim) { (void)victim; }
};

}  // namespace Game
