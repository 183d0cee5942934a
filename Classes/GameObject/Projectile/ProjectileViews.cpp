/*
 * Builds the map view for each kind of shot and turns the model's callbacks into picture changes.
 * The create functions load a picture, set its anchor and scale and, for arrows, lightning, cannon
 * ball and rocket, leave it hidden until the first onChangeRotation gives it a direction. Moves
 * then arrive through the base class, and onHit hands the burst to the map layer or plays a sound.
 * Two kinds carry more state: the mortar shell owns a trail that lives outside its own node, and
 * the tesla bolt times its own end with an action sequence.
 */
#include "GameObject/Projectile/ProjectileViews.h"

#include "Audio/AudioManager.h"
#include "DataManager/MapObjectTable.h"
#include "GameObject/MagicProjectileEffectSprite.h"
#include "GameObject/MapPorts.h"
#include "GameObject/ParticleUtil.h"
#include "Village/AnimationTiming.h"
#include "Widgets/GameServices.h"
#include "Widgets/WindowRegistry.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/fx/particle_system.h"

namespace Game {

namespace {

constexpr AudioEffectIndex kSoundRocketHit = 3;
constexpr AudioEffectIndex kSoundTeslaHit = 104;
constexpr float kPulseScale = 1.4f, kPulseTime = 0.08f;

IMapLayer* mapLayer() { return serviceMapLayer(); }

// Turned by the model: degrees of its radians, and shown from then on.
void turnAndShow(ProjectileSprite* view, float degrees) {
    view->setRotation(degrees);
    view->setVisible(true);
}

}  // namespace

// The cache is keyed by name alone, so a second call under the same name gets the first animation
// whatever its pattern, count or delay. The pattern needs exactly one %d, and a frame name is cut
// after 63 characters.
engine::Animation* cachedFrameAnimation(const char* name, const char* pattern, int first, int count,
                                        float delay) {
    if (engine::Animation* cached = engine::animations().byName(name)) return cached;
    std::vector<std::string> frames;
    // The end is exclusive: first 1 and count 7 give mortar_projectile_1.png to
    // mortar_projectile_7.png.
    for (int i = first; i < first + count; ++i) {
        char frame[64];
        std::snprintf(frame, sizeof frame, pattern, i);
        frames.emplace_back(frame);
    }
    engine::Animation* animation = engine::Animation::createWithFrameNames(frames, delay);
    // A failed creation is not cached, so the next call tries again and the caller has to cope
    // with null.
    if (animation) engine::animations().add(animation, name);
    return animation;
}

// ScaleTo aims at absolute values, so a node with another scale of its own would be pulled to 1 by
// the first pulse. One round takes 0.16 s.
void runPulse(engine::Node* node) {
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(kPulseTime, kPulseScale), engine::ScaleTo::create(kPulseTime, 1.0f)})));
}

// ---- arrows ----

ArcherProjectileSprite* ArcherProjectileSprite::create(ProjectileType type) {
    auto* view = withPicture<ArcherProjectileSprite>(type, "archer_projectile.png");
    if (!view) return nullptr;
    // The anchor near the right end puts the arrow's head, not its middle, on the model's position
    // and makes it the pivot of the turn.
    view->setAnchorPoint(engine::Vec2(0.9f, 0.5f));
    view->setVisible(false);
    return view;
}

void ArcherProjectileSprite::onChangeRotation(float angle) { turnAndShow(this, degreesOf(angle)); }

// ---- lightning ----

WizardLightningProjectileSprite* WizardLightningProjectileSprite::create(ProjectileType type) {
    auto* view = withPicture<WizardLightningProjectileSprite>(type, "wizard_projectile.png");
    if (!view) return nullptr;
    view->setAnchorPoint(engine::Vec2(0, 0.5f));
    view->setVisible(false);
    return view;
}

// The angle is passed on as it comes; sending it through degreesOf as the arrows do would multiply
// it by about 57.3.
void WizardLightningProjectileSprite::onChangeRotation(float degrees) { turnAndShow(this, degrees); }

void WizardLightningProjectileSprite::onChangeOpacity(float opacity) {
    // Expects 0 to 1, since a result outside 0 to 255 does not fit the byte. The fraction is cut
    // off: 0.5 gives 127.5 and so 127.
    setOpacity(static_cast<uint8_t>(opacity * 255));
}

void WizardLightningProjectileSprite::onHit() {
    if (!effect_) return;
    if (IMapLayer* layer = mapLayer()) layer->playWizardEffect(position());
}

// ---- the healer's orb ----

HealerProjectileSprite* HealerProjectileSprite::create() {
    // Built by hand because withPicture loads through initWithFile, while this orb uses
    // initWithStaticSpriteFile; the order stays the same: delete on failure, hand to manage only
    // on success.
    auto* view = new HealerProjectileSprite();
    view->type_ = kProjectileHealer;
    if (!view->initWithStaticSpriteFile("healer_projectile.png")) {
        engine::log("ProjectileSprite: no frame healer_projectile.png");
        delete view;
        return nullptr;
    }
    runPulse(view);
    return engine::manage(view);
}

// Needs the effect entry, which is set after creation; without it the orb ends with no particles
// and keeps its children.
void HealerProjectileSprite::onHit() {
    if (!effect_) return;
    removeAllChildrenWithCleanup(true);
    for (const std::string& name : effect_->ParticleEmitter) {
        // Matches "top" anywhere in the name. An emitter called heal_top would play
        // particle/heal_top.plist, while one called heal_bottom is passed over.
        if (name.find("top") == std::string::npos) continue;
        IMapLayer* layer = mapLayer();
        if (!layer) return;
        layer->playParticleEffectOnSurfaceWithScale("particle/" + name + ".plist", position(), zOrder(),
                                                    kParticleScale);
    }
}

// ---- the balloon's bomb ----

BalloonGoblinProjectileSprite* BalloonGoblinProjectileSprite::create() {
    auto* view = withPicture<BalloonGoblinProjectileSprite>(kProjectileBalloonBomb, "balloon_projectile.png");
    if (view) view->setScale(2.4f);
    return view;
}

void BalloonGoblinProjectileSprite::onHit() {
    if (IMapLayer* layer = mapLayer()) layer->playEffectWithCCB(position(), kHitLayout);
}

// ---- the cannon ball ----

CannonProjectileSprite* CannonProjectileSprite::create() {
    auto* view = withPicture<CannonProjectileSprite>(kProjectileCannonBall, "cannon_projectile.png");
    if (!view) return nullptr;
    view->setVisible(false);
    view->setScale(1.2f);
    return view;
}

// The ball's angle comes in radians, as for the arrows and the rocket, and the same call reveals
// it.
void CannonProjectileSprite::onChangeRotation(float angle) { turnAndShow(this, degreesOf(angle)); }

// ---- the mortar shell ----

MortarProjectileSprite* MortarProjectileSprite::create() {
    auto* view = withPicture<MortarProjectileSprite>(kProjectileMortarShell, "mortar_projectile_1.png");
    if (!view) return nullptr;
    // The frames are shared through the cache, but each shell gets its own Animate action and so
    // its own progress. Without the animation the shell simply keeps its first picture.
    if (engine::Animation* animation =
            cachedFrameAnimation(kAnimation, "mortar_projectile_%d.png", 1, 7, 0.03f))
        view->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    view->setScale(2.1f);
    view->onCreate(serviceVillageLayer());
    return view;
}

// The trail hangs on the over-ground node, not on the shell, so it would go on smoking if a shell
// were destroyed without an onEnd from the model. After an earlier onEnd this call does nothing.
MortarProjectileSprite::~MortarProjectileSprite() { onEnd(); }

void MortarProjectileSprite::onCreate(VillageLayer* villageLayer) {
    IMapLayer* layer = serviceMapLayerOf(villageLayer);
    // An existing trail is kept, so a repeated onCreate cannot leave a second, unowned emitter on
    // the layer.
    if (!layer || trail_) return;
    engine::fx::ParticleSystem* trail = createRelativeParticleEmitter(kTrail);
    if (!trail) return;
    trail_ = trail;
    layer->getOverGroundNode()->addChild(trail, kZTrail);
}

void MortarProjectileSprite::setMapPosition(engine::Vec2 mapPos, float height) {
    // The base call has to come first, because the trail copies the position it produces. Each
    // move also puts the trail one above the shell's z order, replacing the value it was added
    // with.
    ProjectileSprite::setMapPosition(mapPos, height);
    setZOrder(0);
    if (!trail_) return;
    trail_->setPosition(position());
    trail_->setZOrder(zOrder() + 1);
}

void MortarProjectileSprite::onHit() {
    if (!effect_) return;
    if (IMapLayer* layer = mapLayer()) layer->playMortarEffect(position());
}

void MortarProjectileSprite::onEnd() {
    if (!trail_) return;
    // Stopping only ends the emission; the smoke already in the air fades out and the system then
    // removes itself. Clearing the pointer keeps later moves from dragging that smoke along and
    // makes a second onEnd harmless.
    trail_->stopSystem();
    trail_->setAutoRemoveOnFinish(true);
    trail_ = nullptr;
}

// ---- the x-bow bolt ----

XBowProjectileSprite* XBowProjectileSprite::create() {
    auto* view = withPicture<XBowProjectileSprite>(kProjectileXBowBolt, "xbow_projectile.png");
    if (view) view->setAnchorPoint(engine::Vec2(1, 0.5f));
    return view;
}

// ---- the rocket ----

const char* RocketProjectileSprite::pictureOfLevel(int level) {
    if (level >= 1 && level <= 5) return "rocket_projectile.png";
    if (level == 6 || level == 7) return "rocket_projectile3.png";
    return "rocket_projectile2.png";
}

RocketProjectileSprite* RocketProjectileSprite::create(int level) {
    auto* view = withPicture<RocketProjectileSprite>(kProjectileRocket, pictureOfLevel(level));
    if (!view) return nullptr;
    view->setAnchorPoint(engine::Vec2(1, 0.5f));
    view->setScale(1.8f);
    view->setVisible(false);
    return view;
}

void RocketProjectileSprite::onChangeRotation(float angle) { turnAndShow(this, degreesOf(angle)); }

void RocketProjectileSprite::onHit() {
    // The sound does not depend on the map layer or on an effect entry; only the visible burst
    // needs the layer.
    AudioManager::audioPlayEffect(kSoundRocketHit);
    if (IMapLayer* layer = mapLayer()) layer->playRocketEffect(position());
}

// ---- the tesla bolt ----

TeslaProjectileSprite* TeslaProjectileSprite::create() {
    auto* view = withPicture<TeslaProjectileSprite>(kProjectileTeslaBolt, "tesla_projectile_1.png");
    if (!view) return nullptr;
    // The anchor at the left end keeps the bolt's start fixed while onChangeScale stretches it
    // away from there.
    view->setAnchorPoint(engine::Vec2(0, 0.5f));
    view->setBlendFunc(engine::BlendFunc::ADDITIVE);
    return view;
}

float TeslaProjectileSprite::boltSeconds() {
    // The cast comes before the division so that part of a second is not lost to integer
    // arithmetic.
    return static_cast<float>(AnimationTiming::teslaBoltTicks()) / AnimationTiming::kUnitsPerSecond;
}

void TeslaProjectileSprite::onChangeScale(float scale) {
    setScaleX(scale);
    // Strictly below the limit: a scale of 0.2 halves the thickness, 0.3 leaves it as it is.
    if (scale < kThinBelow) setScaleY(0.5f);
}

void TeslaProjectileSprite::onChangeRotation(float degrees) {
    setVisible(true);
    engine::Animation* animation = cachedFrameAnimation(kAnimation, "tesla_projectile_%d.png", 1, 3, 0.1f);
    setRotation(degrees);
    // The frames play, then the bolt stays on its last one until the model's hit tick.
    const float rest = animation ? boltSeconds() - animation->duration() : boltSeconds();
    // With three frames of 0.1 s and a bolt of 0.5 s, the sequence is 0.3 s of frames, 0.2 s of
    // rest, then the end callback. A bolt no longer than its frames gets no delay, and without an
    // animation the delay covers the whole time. The callback is always added, so the sequence is
    // never empty.
    std::vector<engine::FiniteTimeAction*> steps;
    if (animation) steps.push_back(engine::Animate::create(animation));
    if (rest > 0) steps.push_back(engine::DelayTime::create(rest));
    steps.push_back(engine::CallFunc::create([this] { showTeslaEffectOnTarget(); }));
    runAction(engine::Sequence::create(steps));
}

void TeslaProjectileSprite::showTeslaEffectOnTarget() {
    // Hiding and the end tag go together: the bolt vanishes at the moment it reports that its fire
    // is over.
    setVisible(false);
    setFireEndTag(true);
}

void TeslaProjectileSprite::onHit() { AudioManager::audioPlayEffect(kSoundTeslaHit); }

// The hit's explosion plays as the one-shot kind in the village layer; the window test opens it
// as the plain kind.
REGISTER_EFFECT(
    MagicProjectileEffectSprite, "WallBreakerExplosionEffect",
    [] {
        // Uses the same constant as the bomb's onHit, so the window test opens the very layout
        // that the game plays.
        return MagicProjectileEffectSprite::initWithSpellEffectName(
            BalloonGoblinProjectileSprite::kHitLayout);
    },
    MagicProjectileEffectSprite::kTimeline)

}  // namespace Game
