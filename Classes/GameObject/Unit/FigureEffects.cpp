/*
 * Plays short effects on figure views that the caller owns, keeping no state apart from the spark
 * animation in the shared cache. The functions only start actions and return at once, so the end
 * of a rise is reported through the callback.
 */
#include "GameObject/Unit/FigureEffects.h"

#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "GameObject/OnMapSprite.h"
#include "GameObject/ParticleUtil.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/fx/particle_system.h"
#include "engine/sprite_frame.h"
#include "engine/user_settings.h"

namespace Game {

// Equal parts on both axes give a length of 10, as 7.0711 squared is about 50 and twice that is
// 100.
const engine::Vec2 kRaisedShadowOffset(7.0711f, 7.0711f);

namespace {
const char* const kSparkAnimation = "tesla spark animation";
const char* const kSparkParticles = "particle/tesla_spark.plist";
}  // namespace

void riseFigure(OnMapSprite* view, OnMapSprite* shadow, const engine::Vec2& p, float height,
                std::function<void()> finished) {
    const engine::Vec2 target =
        transformMapPosToCCNodePos(p) + engine::Vec2(0, transformMapZToCCNodeY(height));
    // The setting counts as on when it was never stored. The callback is moved into just one of
    // the two branches, so it is handed to a single sequence and runs once per finished rise.
    if (shadow && engine::userSettings().getBool("Display_Quality", true)) {
        view->runAction(engine::MoveTo::create(kFigureRiseSeconds, target));
        shadow->runAction(engine::Sequence::create({
            engine::MoveTo::create(kFigureRiseSeconds, transformMapPosToCCNodePos(p - kRaisedShadowOffset)),
            engine::CallFunc::create(std::move(finished)),
        }));
    } else {
        view->runAction(engine::Sequence::create({engine::MoveTo::create(kFigureRiseSeconds, target),
                                                  engine::CallFunc::create(std::move(finished))}));
    }
}

// The spark belongs to the view as a child, and the caller's pointer only remembers it; clear that
// pointer when the view's children are removed. Position and scale count on the first call alone.
void showFigureSpark(engine::Node* view, engine::Sprite*& spark, const engine::Vec2& position, float scale) {
    if (!spark) {
        engine::SpriteFrame* frame = engine::spriteFrames().frameByName("tesla_spark_1.png");
        if (!GAME_CHECK_MSG(frame, "onShowSparkAnimation")) return;
        spark = engine::Sprite::createWithFrame(frame);
        spark->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        spark->setPosition(position);
        spark->setScale(scale);
        spark->setBlendFunc(engine::BlendFunc::ADDITIVE);
        view->addChild(spark, 2);
    }
    engine::Animation* animation = engine::animations().byName(kSparkAnimation);
    if (!animation) {
        animation = engine::Animation::createWithFrameNames(
            {"tesla_spark_1.png", "tesla_spark_2.png", "tesla_spark_3.png", "tesla_spark_4.png"}, 0.1f);
        if (animation) engine::animations().add(animation, kSparkAnimation);
    }
    // Needed on each repeat, because the previous run ended with Hide.
    spark->setVisible(true);
    if (animation)
        spark->runAction(
            engine::Sequence::create({engine::Animate::create(animation), engine::Hide::create()}));
    if (engine::fx::ParticleBatch* particles = createParticleBatchNode(kSparkParticles))
        view->addChild(particles, 3);
}

void popFigure(engine::Node* view, float baseScale) {
    // A figure of base scale 2 starts at 3 by 3.6 and settles at 2 on both axes.
    view->setScaleX(1.5f * baseScale);
    view->setScaleY(1.8f * baseScale);
    view->runAction(engine::ScaleTo::create(0.3f, baseScale));
}

}  // namespace Game
