/*
 * Shows an animated figure whose picture is the batch node of an AnimSprite, with an optional
 * shadow and a spark. initFigure takes the animation over and has to succeed before the figure is
 * shown; replaceAnimation can swap it later, and removeFigure takes everything off the map. The
 * figure retains its shadow and gives its animation back to the player manager, while the spark is
 * merely a child. Most methods accept a figure without an animation.
 */
#include "GameObject/Unit/FigureSprite.h"

#include "Asprite/AnimSprite.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "GameObject/ParticleUtil.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/fx/particle_system.h"
#include "engine/sprite_frame.h"
#include "engine/user_settings.h"

namespace Game {

const engine::Vec2 FigureSprite::kRaisedShadowOffset(7.0711f, 7.0711f);

namespace {
const char* const kSparkAnimation = "tesla spark animation";
const char* const kSparkParticles = "particle/tesla_spark.plist";
}  // namespace

// Gives back what the figure still holds: its reference to the shadow and, unless dropAnimation
// has already done it, the animation.
FigureSprite::~FigureSprite() {
    if (shadow_) shadow_->release();
    if (anim_) GameEnginePlayerManager::getInstance()->removeAsprite(anim_, true);
}

bool FigureSprite::initFigure(AnimSprite* anim, float scale) {
    // Stored before the checks, so the destructor also gives the animation back when
    // initialisation fails.
    anim_ = anim;
    if (!anim_ || !engine::Sprite::init()) return false;
    anim_->SetAnim(kIdleAnimation, 1, true);
    anim_->render();
    addChild(anim_->getBatchNode(), 1);
    anim_->getBatchNode()->setScale(scale);
    current_ = kIdleAnimation;
    return true;
}

// The new animation takes up the number in current_, so the figure goes on with the same action.
// Passing null just drops the old one.
void FigureSprite::replaceAnimation(AnimSprite* anim, float scale) {
    dropAnimation();
    anim_ = anim;
    if (!anim_) return;
    anim_->SetAnim(current_, 1, true);
    anim_->render();
    addChild(anim_->getBatchNode(), 1);
    anim_->getBatchNode()->setScale(scale);
}

void FigureSprite::dropAnimation() {
    if (!anim_) return;
    // The batch node is detached before the manager removes the animation it belongs to, and only
    // if it still hangs on this figure. Clearing the pointer afterwards prevents a second removal
    // in the destructor.
    if (GrayBatchNode* batch = anim_->getBatchNode(); batch && batch->parent() == this)
        removeChild(batch, true);
    GameEnginePlayerManager::getInstance()->removeAsprite(anim_, true);
    anim_ = nullptr;
}

bool FigureSprite::playsFrame(int frame) const {
    // A negative frame never matches, so it can stand for "no such frame".
    return frame >= 0 && anim_ && anim_->getPlayer() && anim_->getPlayer()->GetFrame() == frame;
}

void FigureSprite::flash() { changeUnitAnimationColorToShine(ShaderColor{}); }

void FigureSprite::haste() {
    if (anim_) anim_->setDecreaseTimeNumber(1);
    flash();
}

// Undoes both halves of haste: the time decrease goes back to 0 and the shine is taken off.
void FigureSprite::endSpells() {
    if (anim_) anim_->setDecreaseTimeNumber(0);
    changeUnitAnimationColorToNormal();
}

void FigureSprite::changeUnitAnimationColorToShine(ShaderColor) {
    if (anim_) anim_->changeColorToShine();
}

void FigureSprite::changeUnitAnimationColorToNormal() {
    if (anim_) anim_->changeColorToNormal();
}

void FigureSprite::rise(const engine::Vec2& p, float height) {
    const engine::Vec2 target =
        transformMapPosToCCNodePos(p) + engine::Vec2(0, transformMapZToCCNodeY(height));
    // The flag is set by whichever node runs the sequence: the shadow when it moves too, otherwise
    // the figure itself.
    auto finish = [this] { elevationFinished_ = true; };
    if (shadow_ && engine::userSettings().getBool("Display_Quality", true)) {
        runAction(engine::MoveTo::create(kRiseSeconds, target));
        shadow_->runAction(engine::Sequence::create({
            engine::MoveTo::create(kRiseSeconds, transformMapPosToCCNodePos(p - kRaisedShadowOffset)),
            engine::CallFunc::create(finish),
        }));
    } else {
        runAction(engine::Sequence::create(
            {engine::MoveTo::create(kRiseSeconds, target), engine::CallFunc::create(finish)}));
    }
}

void FigureSprite::showSpark(const engine::Vec2& position, float scale) {
    // Later sparks reuse this sprite with its first position and scale; if the frame is missing,
    // the particles are skipped as well.
    if (!spark_) {
        engine::SpriteFrame* frame = engine::spriteFrames().frameByName("tesla_spark_1.png");
        if (!GAME_CHECK_MSG(frame, "onShowSparkAnimation")) return;
        spark_ = engine::Sprite::createWithFrame(frame);
        spark_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        spark_->setPosition(position);
        spark_->setScale(scale);
        spark_->setBlendFunc(engine::BlendFunc::ADDITIVE);
        addChild(spark_, 2);
    }
    engine::Animation* animation = engine::animations().byName(kSparkAnimation);
    if (!animation) {
        animation = engine::Animation::createWithFrameNames(
            {"tesla_spark_1.png", "tesla_spark_2.png", "tesla_spark_3.png", "tesla_spark_4.png"}, 0.1f);
        if (animation) engine::animations().add(animation, kSparkAnimation);
    }
    spark_->setVisible(true);
    if (animation)
        spark_->runAction(
            engine::Sequence::create({engine::Animate::create(animation), engine::Hide::create()}));
    if (engine::fx::ParticleBatch* particles = createParticleBatchNode(kSparkParticles))
        addChild(particles, 3);
}

void FigureSprite::pop() {
    // The width and height start out unequal, and the single target scale brings both back to the
    // base.
    setScaleX(1.5f * baseScale_);
    setScaleY(1.8f * baseScale_);
    runAction(engine::ScaleTo::create(0.3f, baseScale_));
}

void FigureSprite::removeFigure() {
    // The cleanup also stops a rise still running on the shadow, whose callback points to this
    // figure. The reference itself stays until the destructor or setShadow releases it.
    if (shadow_) shadow_->removeFromParentAndCleanup(true);
    dropAnimation();
    removeAllChildrenWithCleanup(true);
    // The spark went with the children, so the pointer must not outlive them.
    spark_ = nullptr;
    // Comes last, because leaving the parent may release the final reference and destroy this
    // figure.
    removeFromParentAndCleanup(true);
}

void FigureSprite::setShadow(OnMapSprite* shadow) {
    if (shadow == shadow_) return;
    // The new shadow is retained before the old one is released, and null simply lets go of the
    // current one.
    if (shadow) shadow->retain();
    if (shadow_) shadow_->release();
    shadow_ = shadow;
}

engine::Size FigureSprite::getFrameSize() const {
    return anim_ ? anim_->getCurFrameRect().size : engine::Size();
}

bool FigureSprite::isUnitAnimOver() const {
    // A figure with no animation or no player counts as finished, so code waiting for the end does
    // not wait for ever.
    return !anim_ || !anim_->getPlayer() || anim_->getPlayer()->IsAnimOver();
}

}  // namespace Game
