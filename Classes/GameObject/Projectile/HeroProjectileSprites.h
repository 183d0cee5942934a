// The views of the heroes' shots and the dragon's breath.
#pragma once

#include "GameObject/Projectile/ProjectileSprite.h"

namespace Game {

// The bolt of KoTaMir (hero type 4): a looping animation, hidden until it is turned.
class HeroKotamirProjectileSprite : public ProjectileSprite {
public:
    static constexpr const char* kAnimation = "KotamirProjectileAnimation";
    static HeroKotamirProjectileSprite* create(int level);
    void onChangeRotation(float angle) override;
    using ProjectileSprite::onChangeRotation;
};

// The shot of DoRuVen (hero type 3): pulses for ever.
class HeroDoruvenProjectileSprite : public ProjectileSprite {
public:
    static HeroDoruvenProjectileSprite* create(int level);
};

// The dragon's breath by the dragon's level: a particle stream at level 1, a picture at 2 and 3;
// null for another level.
class DragonProjectileSprite : public ProjectileSprite {
public:
    static constexpr const char* kLevelOneParticles = "particle/dragon_projectile1.plist";
    static DragonProjectileSprite* create(int level);
    engine::Node* getBreath() const { return breath_; }

private:
    engine::Node* breath_ = nullptr;
};

}  // namespace Game
