// The village layer's map effects (explosions in one shared batch, effect layouts, particles,
// the healing animation, the shake) and the tutorial hand.
#include <cstdio>

#include "Asprite/AnimSprite.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "GameObject/MagicProjectileEffectSprite.h"
#include "GameObject/ParticleUtil.h"
#include "SceneManager/VillageLayer.h"
#include "Widgets/ShakeNode.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/fx/particle_system.h"
#include "engine/log.h"

namespace Game {

namespace {

// The shared batch is created on this picture, and each explosion sprite becomes a child of that
// batch, so their frames have to come from this texture.
constexpr const char* kEffectTexture = "EffectPicture/EffectPicture.png";
constexpr unsigned kEffectBatchCapacity = 29;
constexpr float kExplosionFade = 0.5f;
constexpr float kExplosionPause = 0.05f;
constexpr float kExplosionOffsetX = -5;

// One frame animation: the number in frameFormat runs from first to last, both included, and each
// frame stays for delay seconds. The rocket's frames 1 to 4 at 0.05 s, for example, take 0.2 s.
struct ExplosionAnimation {
    const char* name;
    const char* frameFormat;
    int first, last;
    float delay;
    // True for the animations that cacheExplosionFrameAnimation builds ahead. The others are built
    // the first time an effect asks for them.
    bool cachedPerMatch;
};

constexpr ExplosionAnimation kExplosion1{"explosion_animation1", "explosion_hit_%d.png", 1, 8, 0.03f, true};
// Continues the frame numbers of kExplosion1, which stops at 8; playExplosionEffect plays the two
// one after the other as a single, slowing explosion.
constexpr ExplosionAnimation kExplosion2{"explosion_animation2", "explosion_hit_%d.png", 9, 12, 0.125f, true};
constexpr ExplosionAnimation kWizard{
    "wizrd_projectile_explosion_animation", "wizard_%d.png", 1, 3, 0.125f, true};
constexpr ExplosionAnimation kMortar{
    "mortar_projectile_explosion_animation", "mortar_explosion_%d.png", 1, 6, 0.05f, true};
constexpr ExplosionAnimation kRocket{
    "rocket_projectile_explosion_animation", "rocket_explosion_%d.png", 1, 4, 0.05f, true};
constexpr ExplosionAnimation kExpendUnit{
    "expend_unit_effect_animation", "expend_unit_%d.png", 1, 4, 0.125f, false};
constexpr ExplosionAnimation kNeskAndPavo{
    "nesk_and_korvel_hit_effect_animation", "nesk_and_pavo_explosion_%d.png", 1, 4, 0.125f, false};
// Only animations listed here are reached by cacheExplosionFrameAnimation, so a new one marked
// cachedPerMatch has to be added to this table as well.
constexpr const ExplosionAnimation* kAnimations[] = {&kExplosion1, &kExplosion2, &kWizard,     &kMortar,
                                                     &kRocket,     &kExpendUnit, &kNeskAndPavo};

// From the animation cache; built from the frame cache and cached when missing.
engine::Animation* explosionAnimation(const ExplosionAnimation& a) {
    // The name is the cache key, so it must be unique: two descriptions under one name would both
    // play the frames of whichever was built first.
    if (engine::Animation* cached = engine::animations().byName(a.name)) return cached;
    std::vector<std::string> names;
    char buffer[256];
    for (int i = a.first; i <= a.last; ++i) {
        std::snprintf(buffer, sizeof buffer, a.frameFormat, i);
        names.emplace_back(buffer);
    }
    engine::Animation* animation = engine::Animation::createWithFrameNames(names, a.delay);
    engine::animations().add(animation, a.name);
    return animation;
}

engine::FiniteTimeAction* animate(const ExplosionAnimation& a) {
    return engine::Animate::create(explosionAnimation(a));
}

// The tutorial hand's path, in window shares.
struct Tap {
    engine::Vec2 to;
    float moveTime;  // to the tap point (0: the first tap, already there)
};
constexpr float kTapScale = 0.95f, kTapMove = 0.1f, kTapHold = 0.2f;
constexpr float kLeaveTime = 1.0f, kLeaveRotation = 10, kPause = 1.5f, kComeBack = 1.0f / 12;
constexpr int kZHand = 5;

}  // namespace

// Building the marked animations ahead spares the first explosion the work of gathering its
// frames. A repeated call finds them in the cache and builds nothing.
void VillageLayer::cacheExplosionFrameAnimation() {
    for (const ExplosionAnimation* a : kAnimations)
        if (a->cachedPerMatch) explosionAnimation(*a);
}

// Creates the batch on first use and hangs it on the surface effect layer once; later calls return
// the same node. If creation fails the pointer stays null, the caller gets null, and the next call
// tries again.
engine::SpriteBatch* VillageLayer::effectBatch() {
    if (!effectBatch_) {
        effectBatch_ = engine::SpriteBatch::create(kEffectTexture, kEffectBatchCapacity);
        if (effectBatch_) layers_[SurfaceEffect]->addChild(effectBatch_);
    }
    return effectBatch_;
}

// Puts a sprite showing the first frame into the shared batch and returns it, or null when the
// batch or the frame is missing. The place is shifted by 5 to the left and by dy upwards: p (100,
// 200) with dy 40 gives (95, 240).
engine::Sprite* VillageLayer::addExplosionSprite(const char* firstFrame, float scale, engine::Vec2 p,
                                                 float dy, int tag) {
    engine::SpriteBatch* batch = effectBatch();
    if (!batch) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithFrameName(firstFrame);
    if (!sprite) return nullptr;
    sprite->setScale(scale);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setPosition(engine::Vec2(p.x + kExplosionOffsetX, p.y + dy));
    batch->addChild(sprite, kZExplosion, tag);
    return sprite;
}

// Accepts a null sprite, so the play methods can pass on the result of addExplosionSprite
// unchecked.
void VillageLayer::runExplosion(engine::Sprite* sprite, engine::FiniteTimeAction* animation) {
    if (!sprite) return;
    // The steps run in order: the frames, half a second of fading, then the removal from the
    // batch. Without the last step faded sprites would pile up in the shared batch.
    sprite->runAction(engine::Sequence::create(
        {animation, engine::FadeOut::create(kExplosionFade),
         engine::CallFunc::createWithNode([this](engine::Node* n) { clearExplosionSprite(n); })}));
}

// A sprite that has already left its parent is left alone.
void VillageLayer::clearExplosionSprite(engine::Node* sprite) {
    if (sprite && sprite->parent()) sprite->removeFromParentAndCleanup(true);
}

void VillageLayer::playRocketEffect(engine::Vec2 p) {
    runExplosion(addExplosionSprite("rocket_explosion_1.png", 3.5f, p, 40, engine::kInvalidTag),
                 animate(kRocket));
}

// Mortar and wizard explosions carry the projectile tag, so they can be looked up by it; the
// rocket's has no valid tag.
void VillageLayer::playMortarEffect(engine::Vec2 p) {
    runExplosion(addExplosionSprite("mortar_explosion_1.png", 4.0f, p, 40, kTagProjectileExplosion),
                 animate(kMortar));
}

void VillageLayer::playWizardEffect(engine::Vec2 p) {
    runExplosion(addExplosionSprite("wizard_1.png", 1.0f, p, 40, kTagProjectileExplosion), animate(kWizard));
}

void VillageLayer::playNeskAndPavoEffect(engine::Vec2 p) {
    runExplosion(addExplosionSprite("nesk_and_pavo_explosion_1.png", 1.25f, p, 30, engine::kInvalidTag),
                 animate(kNeskAndPavo));
}

void VillageLayer::playExpendUnitEffect(engine::Vec2 p) {
    runExplosion(addExplosionSprite("expend_unit_1.png", 1.25f, p, 30, engine::kInvalidTag),
                 animate(kExpendUnit));
}

void VillageLayer::playExplosionEffect(engine::Vec2 p) {
    engine::Sprite* sprite = addExplosionSprite("explosion_hit_1.png", 2.65f, p, 40, kTagExplosion);
    if (!sprite) return;
    // The inner sequence stands in for a single animation, and runExplosion adds the fade and the
    // removal. Eight frames of 0.03 s, a pause of 0.05 s, four frames of 0.125 s and the fade of
    // 0.5 s make 1.29 s in all.
    runExplosion(sprite,
                 engine::Sequence::create({animate(kExplosion1), engine::DelayTime::create(kExplosionPause),
                                           animate(kExplosion2)}));
}

// The effect becomes a child of the village layer itself and not of one of its sublayers. With the
// anchor at (0, 0) the layout's own origin lands on p.
void VillageLayer::playEffectWithCCB(engine::Vec2 p, const std::string& layoutFile) {
    engine::Node* effect = MagicProjectileEffectSprite1::initWithSpellEffectName(layoutFile);
    if (!effect) return;
    effect->setAnchorPoint(engine::Vec2(0, 0));
    effect->setPosition(p);
    addChild(effect);
}

// Shared by the three particle methods, which differ in layer, z order and scale. When the
// particles cannot be made from the plist, nothing is added.
void VillageLayer::addParticles(const std::string& plist, engine::Vec2 p, engine::Node* layer, int z,
                                float scale) {
    engine::fx::ParticleBatch* particles = createParticleBatchNode(plist);
    if (!particles) return;
    particles->setPosition(p);
    particles->setScale(scale);
    layer->addChild(particles, z);
}

void VillageLayer::playParticleEffectOnSurface(const std::string& plist, engine::Vec2 p, int z) {
    addParticles(plist, p, layers_[OverGround], z, 1.0f);
}

void VillageLayer::playParticleEffectOnSurfaceWithScale(const std::string& plist, engine::Vec2 p, int z,
                                                        float scale) {
    addParticles(plist, p, layers_[OverGround], z, scale);
}

// The bottom effects go to the spell layer at a fixed z order of 2 and unscaled; the surface
// variants let the caller choose the z order.
void VillageLayer::playParticleEffectOnBottom(const std::string& plist, engine::Vec2 p) {
    addParticles(plist, p, layers_[Spell], 2, 1.0f);
}

void VillageLayer::playEffectHealing(engine::Vec2 p) {
    AnimSprite* healing =
        GameEnginePlayerManager::getInstance()->playEffectAnimSpriteForInint(kEffectAnimationHealer);
    // Both the sprite and its batch node are needed, since it is the batch node that is placed and
    // added to the layer below.
    if (!healing || !healing->getBatchNode()) {
        engine::log("playEffectHealing: no healing animation");
        return;
    }
    healing->getBatchNode()->setPosition(p);
    layers_[OverGround]->addChild(healing->getBatchNode(), 1);
}

void VillageLayer::playDragonEffect(engine::Vec2, int) {}

void VillageLayer::startShake() { shake_->safeStartShake(); }

void VillageLayer::stopShake() { shake_->safeStopShake(); }

// ---- the tutorial hand ----

void VillageLayer::showGuideHandsOnScreen() {
    // A hand left in the tree would tap on for ever with nobody to remove it.
    removeGuideHandsOnScreen();
    guideHand_ = engine::Sprite::createWithFrameName("guide_hand.png");
    if (!guideHand_) return;
    // The anchor is the picture's top left corner, so the positions along the path are where that
    // corner goes.
    guideHand_->setAnchorPoint(engine::Vec2(0, 1));
    guideRing_ = engine::Sprite::createWithFrameName("guide_ring.png");
    if (guideRing_) {
        guideRing_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // In the hand's own space (0, height) is the same top left corner, so the ring is centred
        // on the tap point. As a child it moves and scales along with the hand.
        guideRing_->setPosition(engine::Vec2(0, guideHand_->contentSize().height));
        guideRing_->setVisible(false);
        // The negative z order draws the ring behind the hand.
        guideHand_->addChild(guideRing_, -1);
    }
    guideHand_->setScale(1.0f);

    const engine::Size window = engine::Director::instance().winSize();
    const float w = window.width, h = window.height;
    // The points are in this layer's space and each is built on the one before. For a window of
    // 1200 by 700 they are (-120, 70), (-360, -70), (-60, -210), (140, -110) and (560, -22.5).
    const engine::Vec2 p0(-0.1f * w, 0.1f * h);
    const engine::Vec2 p1 = p0 + engine::Vec2(-w / 5, -h / 5);
    const engine::Vec2 p2 = p1 + engine::Vec2(w / 4, -h / 5);
    const engine::Vec2 p3 = p2 + engine::Vec2(w / 6, h / 7);
    const engine::Vec2 p4 = p3 + engine::Vec2(0.35f * w, h / 8);
    guideHand_->setPosition(p0);
    addChild(guideHand_, kZHand);

    // The steps capture this local copy by value. It is null when the ring's frame is missing, and
    // then the hand taps without a ring.
    engine::Sprite* ring = guideRing_;
    // Adds one tap to the steps: 0.1 s of pressing down to 95 percent size, 0.2 s of holding with
    // the ring shown, and 0.1 s of release. The small shifts up left and down right around p make
    // the press visible.
    auto tapAt = [ring](engine::Vec2 p, std::vector<engine::FiniteTimeAction*>& steps) {
        steps.push_back(engine::Spawn::create({engine::ScaleTo::create(kTapMove, kTapScale),
                                               engine::MoveTo::create(kTapMove, p + engine::Vec2(-2, 2))}));
        steps.push_back(engine::CallFunc::create([ring] {
            if (ring) ring->setVisible(true);
        }));
        steps.push_back(engine::DelayTime::create(kTapHold));
        steps.push_back(engine::CallFunc::create([ring] {
            if (ring) ring->setVisible(false);
        }));
        steps.push_back(engine::Spawn::create({engine::ScaleTo::create(kTapMove, 1.0f),
                                               engine::MoveTo::create(kTapMove, p + engine::Vec2(2, -2))}));
    };
    // The five taps take 0.4 s each and the moves between them 0.8 s, so this part lasts 2.8 s.
    // With the exit of 1 s, the pause of 1.5 s and the fade in, a round takes about 5.4 s.
    const Tap path[] = {{p0, 0}, {p1, 0.25f}, {p2, 0.15f}, {p3, 0.15f}, {p4, 0.25f}};
    std::vector<engine::FiniteTimeAction*> steps;
    for (const Tap& tap : path) {
        if (tap.moveTime > 0) steps.push_back(engine::MoveTo::create(tap.moveTime, tap.to));
        tapAt(tap.to, steps);
    }
    // The hand slides one window width to the right of its last tap while it fades out and tilts,
    // all within the same second.
    steps.push_back(engine::Spawn::create({engine::MoveTo::create(kLeaveTime, engine::Vec2(p4.x + w, 0)),
                                           engine::FadeOut::create(kLeaveTime),
                                           engine::RotateTo::create(kLeaveTime, kLeaveRotation)}));
    steps.push_back(engine::DelayTime::create(kPause));
    steps.push_back(engine::FadeIn::create(kComeBack));
    guideHand_->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
}

void VillageLayer::removeGuideHandsOnScreen() {
    // The ring goes before the hand that is its parent. Removing the hand with cleanup also stops
    // the endless action whose steps hold the ring's pointer, so no step can run on a removed
    // ring.
    if (guideRing_) guideRing_->removeFromParentAndCleanup(true);
    if (guideHand_) guideHand_->removeFromParentAndCleanup(true);
    // The cleared pointers make a second removal, or a call to show or hide the ring without a
    // hand, do nothing.
    guideHand_ = guideRing_ = nullptr;
}

// The change lasts only until the running tap steps set the ring's visibility again.
void VillageLayer::showGuideRingOnScreen() {
    if (guideRing_) guideRing_->setVisible(true);
}

void VillageLayer::hideGuideRingOnScreen() {
    if (guideRing_) guideRing_->setVisible(false);
}

}  // namespace Game
