// The views of the troops' and defences' shots: arrows, the wizards' lightning, the healer's
// orb, the balloon's bomb, the cannon ball, the mortar shell with its smoke trail, the x-bow
// bolt, the air defence's rocket and the tesla bolt.
#pragma once

#include "GameObject/Projectile/ProjectileSprite.h"
#include "engine/ref.h"

namespace engine {
class Animation;
namespace fx {
class ParticleSystem;
}
}  // namespace engine

namespace Game {

// Arrows (5 and 6): hidden until the first turn.
class ArcherProjectileSprite : public ProjectileSprite {
public:
    static ArcherProjectileSprite* create(ProjectileType type);
    void onChangeRotation(float angle) override;
    using ProjectileSprite::onChangeRotation;
};

// The wizards' lightning (7 and 8): stretched along its length, faded by the model; the model
// gives its angle in degrees.
class WizardLightningProjectileSprite : public ProjectileSprite {
public:
    static WizardLightningProjectileSprite* create(ProjectileType type);
    void onChangeRotation(float degrees) override;
    using ProjectileSprite::onChangeRotation;
    void onChangeScale(float scale) override { setScaleX(scale); }
    void onChangeOpacity(float opacity) override;
    void onHit() override;
    void onEnd() override { setOpacity(0); }
};

// The healer's orb: pulses; its hit plays the effect's "top" particles on the surface.
class HealerProjectileSprite : public ProjectileSprite {
public:
    static constexpr float kParticleScale = 2.0f;
    static HealerProjectileSprite* create();
    void onHit() override;
};

class BalloonGoblinProjectileSprite : public ProjectileSprite {
public:
    static constexpr const char* kHitLayout = "WallBreakerExplosionEffect.ccbi";
    static BalloonGoblinProjectileSprite* create();
    void onHit() override;
};

// The cannon ball: hidden until the first turn.
class CannonProjectileSprite : public ProjectileSprite {
public:
    static CannonProjectileSprite* create();
    void onChangeRotation(float angle) override;
    using ProjectileSprite::onChangeRotation;
};

// The mortar shell: a looping frame animation shared by every shell, and a smoke trail of its
// own on the over-ground layer that follows it and stops when it ends.
class MortarProjectileSprite : public ProjectileSprite {
public:
    static constexpr const char* kAnimation = "Mortar Animation";
    static constexpr const char* kTrail = "particle/mortar_trailsmoke.plist";
    static constexpr int kZTrail = 2000;
    static MortarProjectileSprite* create();
    ~MortarProjectileSprite() override;

    using ProjectileSprite::setMapPosition;
    void setMapPosition(engine::Vec2 mapPos, float height) override;
    void onCreate(VillageLayer* layer) override;
    void onHit() override;
    void onEnd() override;
    engine::fx::ParticleSystem* getTrail() const { return trail_.get(); }

private:
    engine::RefPtr<engine::fx::ParticleSystem> trail_;
};

// The x-bow bolt: visible from the start.
class XBowProjectileSprite : public ProjectileSprite {
public:
    static XBowProjectileSprite* create();
};

// The air defence's rocket: its picture by level; hidden until the first turn.
class RocketProjectileSprite : public ProjectileSprite {
public:
    static const char* pictureOfLevel(int level);
    static RocketProjectileSprite* create(int level);
    void onChangeRotation(float angle) override;
    using ProjectileSprite::onChangeRotation;
    void onHit() override;
};

// The tesla bolt: additive, thinner when short; turned (degrees), it plays its three frames and
// hides, and reports its hit at the tick the model's timing gives for the bolt.
class TeslaProjectileSprite : public ProjectileSprite {
public:
    static constexpr const char* kAnimation = "TeslaPorjectileAnimation";
    static constexpr float kThinBelow = 0.3f;
    static TeslaProjectileSprite* create();
    // Seconds from the turn to the hit.
    static float boltSeconds();
    void onChangeRotation(float degrees) override;
    using ProjectileSprite::onChangeRotation;
    void onChangeScale(float scale) override;
    void onHit() override;
    void showTeslaEffectOnTarget();
};

// The frame animation of `count` frames named by `pattern` from `first` on, made once and kept
// in the animation cache under `name`.
engine::Animation* cachedFrameAnimation(const char* name, const char* pattern, int first, int count,
                                        float delay);
// Pulses for ever: to 1.4 in 0.08 s and back to 1 in 0.08 s.
void runPulse(engine::Node* node);

}  // namespace Game
