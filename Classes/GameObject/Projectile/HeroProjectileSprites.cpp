/*
 * Builds the views of two heroes' shots and of the dragon's breath. The hero shots start from a
 * fixed picture and add an endless action, while the breath is a picture or a particle stream
 * depending on the level. Callers must expect null when a view cannot be made.
 */
#include "GameObject/Projectile/HeroProjectileSprites.h"

#include "GameObject/ParticleUtil.h"
#include "GameObject/Projectile/ProjectileViews.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/fx/particle_system.h"

namespace Game {

HeroKotamirProjectileSprite* HeroKotamirProjectileSprite::create(int) {
    auto* view = withPicture<HeroKotamirProjectileSprite>(kProjectileHeroKotamir, "kotamir_projectile0.png");
    if (!view) return nullptr;
    // Without the animation the bolt keeps its still first picture.
    if (engine::Animation* animation =
            cachedFrameAnimation(kAnimation, "kotamir_projectile%d.png", 0, 4, 0.06f))
        view->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    // Hidden until onChangeRotation, so the bolt is not seen before it points the right way.
    view->setVisible(false);
    return view;
}

void HeroKotamirProjectileSprite::onChangeRotation(float angle) {
    setRotation(degreesOf(angle));
    setVisible(true);
}

HeroDoruvenProjectileSprite* HeroDoruvenProjectileSprite::create(int) {
    auto* view = withPicture<HeroDoruvenProjectileSprite>(kProjectileHeroDoruven, "doruven_projectile.png");
    if (view) runPulse(view);
    return view;
}

DragonProjectileSprite* DragonProjectileSprite::create(int level) {
    if (level == 2 || level == 3)
        return withPicture<DragonProjectileSprite>(
            kProjectileDragonBreath, level == 2 ? "dragon_projectile2_0.png" : "dragon_projectile3_0.png");
    if (level != 1) {
        engine::log("DragonProjectileSprite: no breath for level %d", level);
        return nullptr;
    }
    auto* view = new DragonProjectileSprite();
    // Set by hand because this path does not go through withPicture, which is given the type.
    view->type_ = kProjectileDragonBreath;
    engine::fx::ParticleSystem* breath =
        view->init() ? createRelativeParticleEmitter(kLevelOneParticles) : nullptr;
    // Reached both when init fails and when the stream cannot be made; the view is not managed
    // yet, so it is deleted directly.
    if (!breath) {
        delete view;
        return nullptr;
    }
    view->addChild(breath);
    // Stays null for the picture levels 2 and 3.
    view->breath_ = breath;
    return engine::manage(view);
}

}  // namespace Game
