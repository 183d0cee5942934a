/*
 * Chooses the view class for a projectile type and applies the position and rotation changes
 * reported during flight. Positions go through the map sprite base, so a shot is sorted like other
 * map objects. Table rows are looked up by name and kept as pointers; the projectile's row must be
 * found before its picture and particles are set up, as that step does nothing without it.
 */
#include "GameObject/Projectile/ProjectileSprite.h"

#include "DataManager/MapObjectTable.h"
#include "GameObject/ParticleUtil.h"
#include "GameObject/Projectile/HeroProjectileSprites.h"
#include "GameObject/Projectile/ProjectileViews.h"
#include "GameObject/Projectile/SpellProjectileSprites.h"
#include "engine/fx/particle_system.h"

namespace Game {

// The level reaches only the spells, the rocket, the two heroes' shots and the dragon's breath.
// Those classes may refuse it: a dragon level of 4 gives null, so callers must test the result
// even for a known type.
ProjectileSprite* ProjectileSprite::create(ProjectileType type, int level, std::string) {
    switch (type) {
        case kProjectileThunder:
        case kProjectileHeal:
        case kProjectileHaste:
        case kProjectileJump:
            return MagicProjectileSprite::create(type, level);
        case kProjectileArcherArrow:
        case kProjectileArcherTowerArrow:
            return ArcherProjectileSprite::create(type);
        case kProjectileWizardLightning:
        case kProjectileWizardTowerShot:
            return WizardLightningProjectileSprite::create(type);
        case kProjectileHealer:
            return HealerProjectileSprite::create();
        case kProjectileBalloonBomb:
            return BalloonGoblinProjectileSprite::create();
        case kProjectileCannonBall:
            return CannonProjectileSprite::create();
        case kProjectileMortarShell:
            return MortarProjectileSprite::create();
        case kProjectileXBowBolt:
            return XBowProjectileSprite::create();
        case kProjectileRocket:
            return RocketProjectileSprite::create(level);
        case kProjectileTeslaBolt:
            return TeslaProjectileSprite::create();
        case kProjectileHeroKotamir:
            return HeroKotamirProjectileSprite::create(level);
        case kProjectileHeroDoruven:
            return HeroDoruvenProjectileSprite::create(level);
        case kProjectileDragonBreath:
            return DragonProjectileSprite::create(level);
        default:
            engine::log("createUnit: unknown projectile type");
            return nullptr;
    }
}

// Only the first point places the view.
void ProjectileSprite::onChangeMapPos(const engine::Vec2& from, const engine::Vec2&) { setMapPosition(from); }

void ProjectileSprite::onChangeMapPos(const engine::Vec2& position, float height) {
    setMapPosition(position, height);
}

void ProjectileSprite::onChangeRotation(float a, float b) {
    // Shears the picture onto the map plane: x becomes a * (x + y) and y becomes b * (x - y), plus
    // the position. With a = 1 and b = 0.5, the point (10, 0) lands at (10, 5) and (0, 10) at (10,
    // -5). The position is read at the time of the call.
    engine::AffineTransform t;
    t.a = a;
    t.b = b;
    t.c = a;
    t.d = -b;
    t.tx = position().x;
    t.ty = position().y;
    setAdditionalTransform(t);
}

void ProjectileSprite::onChangeRotation(float angle) { setRotation(degreesOf(angle)); }

void ProjectileSprite::setEffectEntryWithName(const std::string& name) { effect_ = findEffect(name); }

bool ProjectileSprite::initProjectileEntryWithName(const std::string& name) {
    projectile_ = findProjectile(name);
    // False when the table has no such row; projectile_ is then null.
    return projectile_ != nullptr;
}

void ProjectileSprite::initProjectilePicAndAnim() {
    if (!projectile_) return;
    const std::string emitter = projectile_->ParticleEmitter;
    // One name serves both: "abc" gives the picture "abc.png", and the particles are loaded under
    // plain "abc".
    initWithFile(emitter + ".png");
    if (engine::fx::ParticleBatch* particles = createParticleBatchNode(emitter)) {
        // Anchor and position at zero put the particles at the sprite's origin, and z 2 draws them
        // over the picture. If they cannot be made, the picture stands alone.
        particles->setAnchorPoint(engine::Vec2(0, 0));
        particles->setPosition(engine::Vec2(0, 0));
        addChild(particles, 2);
    }
}

}  // namespace Game
