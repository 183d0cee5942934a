// Hero views over the shipped sheets: the animation by state and facing (the jump on the idle
// row), the strike, wind-up and re-arm frames of every kind against the model's timing, the bar
// that stays with the level beside it, the squash that is never cut short, the fall, DoRuVen's
// aura, the shadows, the spark and the blow's hit picture on the victim.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "AppDelegate/GameManager.h"
#include "Asprite/AnimSprite.h"
#include "Base/Coordinates.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Hero/HeroKinds.h"
#include "GameObject/Hero/HeroShadowSprite.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "Village/Hero/Hero.h"
#include "engine/animation.h"
#include "engine/fx/particle_system.h"
#include "engine/label.h"
#include "gameobject/village_layer_scene.h"

namespace {

using namespace Game;

// The factory test walks this list, so a new hero kind has to be added here to have its class,
// bar, idle start and aura count checked.
constexpr HeroType kEveryHero[] = {kHeroPavoLoSet, kHeroNeBoDar, kHeroDoRuVen, kHeroKoTaMir, kHeroFenTor};

// Hands the scene's village layer to the GameManager singleton for the length of one test. Views
// are put under the layer's over-ground node by add(), so they take part in the scene that
// host.advance() steps.
class HeroViews : public testsupport::VillageLayerScene {
protected:
    void SetUp() override {
        // The base comes first because `layer` is its member and is handed on in the next line.
        VillageLayerScene::SetUp();
        GameManager::getInstance()->setVillageLayer(layer);
    }
    void TearDown() override {
        // Undone in the reverse order: the singleton lets go of the layer before the base takes
        // the scene down, so it is not left pointing at the layer of a finished test.
        GameManager::getInstance()->setVillageLayer(nullptr);
        VillageLayerScene::TearDown();
    }
    // A failed creation is reported here but still returned as null, since a gtest ASSERT cannot
    // be used in a function that returns a value. Callers therefore assert on the result before
    // they use it.
    HeroSprite* add(HeroType type, int level = 1) {
        HeroSprite* view = GameObjectManager::getInstance()->createHero(type, level);
        EXPECT_NE(view, nullptr) << type;
        if (view) layer->getOverGroundNode()->addChild(view);
        return view;
    }
    static GameEnginePlayer* player(HeroSprite* view) { return view->getAnimSprite()->getPlayer(); }
};

// The expected rows come in threes: attack starts at 0, walk at 3 and idle at 6, with 0 added for
// up, 1 for middle and 2 for down. Idle facing down is thus 6 + 2 = 8, and a jump facing down must
// give the same 8.
TEST_F(HeroViews, TheAnimationByStateAndFacing) {
    struct Case {
        ActionState state;
        DirectionY y;
        DirectionX x;
        int index;
        // Expected as 1 in the rows that face left and 0 in all others, including the one whose x
        // is the cast value 2. There are no separate rows for left, only the transform changes.
        int transform;
    };
    const Case cases[] = {
        {ACTION_STATE_WALK, DIRECTION_Y_MIDDLE, DIRECTION_X_LEFT, 4, 1},
        {ACTION_STATE_WALK, DIRECTION_Y_MIDDLE, DIRECTION_X_RIGHT, 4, 0},
        {ACTION_STATE_WALK, DIRECTION_Y_UP, static_cast<DirectionX>(2), 3, 0},
        {ACTION_STATE_IDLE, DIRECTION_Y_DOWN, DIRECTION_X_RIGHT, 8, 0},
        {ACTION_STATE_ATTACK_STANDBY, DIRECTION_Y_MIDDLE, DIRECTION_X_LEFT, 7, 1},
        {ACTION_STATE_ATTACK, DIRECTION_Y_UP, DIRECTION_X_RIGHT, 0, 0},
        {ACTION_STATE_ATTACK, DIRECTION_Y_DOWN, DIRECTION_X_LEFT, 2, 1},
        {ACTION_STATE_STAND, DIRECTION_Y_UP, DIRECTION_X_RIGHT, 6, 0},
        // The jump shows the idle row of its facing.
        {ACTION_STATE_JUMP, DIRECTION_Y_DOWN, DIRECTION_X_RIGHT, 8, 0},
        {ACTION_STATE_JUMP, DIRECTION_Y_MIDDLE, DIRECTION_X_LEFT, 7, 1},
        {ACTION_STATE_JUMP, DIRECTION_Y_UP, DIRECTION_X_RIGHT, 6, 0},
    };
    for (const Case& c : cases) {
        HeroSprite* view = add(kHeroFenTor);
        ASSERT_NE(view, nullptr);
        // Starts from a walk facing the other way, so the second call has to change the facing in
        // every case. In the walking middle rows the index is 4 before and after, and only the
        // transform shows that the call did its work.
        view->onChangeState(c.x == DIRECTION_X_LEFT ? DIRECTION_X_RIGHT : DIRECTION_X_LEFT,
                            DIRECTION_Y_MIDDLE, ACTION_STATE_WALK);
        view->onChangeState(c.x, c.y, c.state);
        EXPECT_EQ(view->getCurrentAnimation(), c.index) << c.state << " " << c.y << " " << c.x;
        // The index is checked in three places: what the view remembers, what the player really
        // plays, and what the free function works out from state and direction. A view that noted
        // the new row without starting it would fail here.
        EXPECT_EQ(player(view)->GetAnim(), c.index) << c.state << " " << c.y << " " << c.x;
        EXPECT_EQ(view->getAnimSprite()->GetTransform(), c.transform) << c.state << " " << c.y << " " << c.x;
        EXPECT_EQ(getHeroAnimationType(c.state, c.y), c.index);
    }
    // The running looping animation asked again keeps its frame, either way it faces.
    HeroSprite* view = add(kHeroPavoLoSet);
    ASSERT_NE(view, nullptr);
    view->onChangeState(DIRECTION_X_RIGHT, DIRECTION_Y_DOWN, ACTION_STATE_WALK);
    while (player(view)->GetFrame() == 0) player(view)->Update(1);
    // The loop above has left frame 0, so a restart by the calls below would show as a frame of 0
    // instead of this one.
    const int frame = player(view)->GetFrame();
    // Right repeats the running request exactly, and left then changes only the facing. Neither
    // may start the walk anew, or a hero that keeps getting the same order would seem frozen on
    // its first frame.
    for (DirectionX x : {DIRECTION_X_RIGHT, DIRECTION_X_LEFT}) {
        view->onChangeState(x, DIRECTION_Y_DOWN, ACTION_STATE_WALK);
        EXPECT_EQ(player(view)->GetFrame(), frame) << x;
    }
}

// One pass of the attack animation stepped tick by tick: each query answers on its kind's frame
// only, and first after as many ticks as the model's timing counts for that frame.
TEST_F(HeroViews, FrameQueriesOfEveryKindFollowTheModelsTiming) {
    struct Case {
        HeroType type;
        // Frame numbers within the attack animation. A `ready` of -1 means the kind has no wind-up
        // frame, so its query must stay false for the whole pass.
        int fire, rearm, ready;
    };
    const Case cases[] = {
        {kHeroPavoLoSet, 5, 6, 2}, {kHeroNeBoDar, 7, 8, 1}, {kHeroDoRuVen, 7, 0, -1},
        {kHeroKoTaMir, 4, 5, -1},  {kHeroFenTor, 5, 6, 2},
    };
    for (const Case& c : cases) {
        // Compares the model's own table with the expected frames first. The view is then stepped
        // against the same numbers, so model and picture cannot drift apart unnoticed.
        EXPECT_EQ(AnimationTiming::heroFrames(c.type), (AttackFrames{c.fire, c.rearm, c.ready})) << c.type;
        HeroSprite* view = add(c.type);
        ASSERT_NE(view, nullptr);
        // An attack facing up plays animation 0, which is the index given to passTicks and
        // ticksUntilFrame below. With another facing those calls would measure a different row.
        view->onChangeState(DIRECTION_X_RIGHT, DIRECTION_Y_UP, ACTION_STATE_ATTACK);
        GameEnginePlayer* p = player(view);
        ASSERT_NE(p->timing(), nullptr) << c.type;
        const int pass = AnimationTiming::passTicks(*p->timing(), 0);
        ASSERT_GT(pass, 0) << c.type;
        // A frame can last several ticks, so sets gather the distinct frames on which each query
        // answered yes. A query that is true on a second frame as well makes its set too large and
        // fails.
        std::set<int> fire, rearm, ready;
        int firstFire = -1, firstReady = -1;
        // The queries are asked before the player moves on, so tick 0 looks at the opening frame
        // and `firstFire` equals the number of updates already made. Asking after the update would
        // put every first tick one too low.
        for (int tick = 0; tick < pass; ++tick) {
            if (view->isPlayingFireProjectileAnimFrame()) {
                fire.insert(p->GetFrame());
                if (firstFire < 0) firstFire = tick;
            }
            if (view->isPlayingFireProjectielNextAnimFrame()) rearm.insert(p->GetFrame());
            if (view->isPlayingReadyProjectleAnimFrame()) {
                ready.insert(p->GetFrame());
                if (firstReady < 0) firstReady = tick;
            }
            p->Update(1);
        }
        EXPECT_EQ(fire, std::set<int>{c.fire}) << c.type;
        EXPECT_EQ(rearm, std::set<int>{c.rearm}) << c.type;
        // Kinds without a wind-up expect an empty set. Building a set from -1 would instead ask
        // for a frame that cannot be seen.
        EXPECT_EQ(ready, c.ready < 0 ? std::set<int>{} : std::set<int>{c.ready}) << c.type;
        // The model counts ticks to decide when a blow lands, and the view shows frames. Equal
        // numbers here mean that the strike is seen on the tick the model counts for it.
        EXPECT_EQ(firstFire, AnimationTiming::ticksUntilFrame(*p->timing(), 0, c.fire)) << c.type;
        if (c.ready >= 0) {
            EXPECT_EQ(firstReady, AnimationTiming::ticksUntilFrame(*p->timing(), 0, c.ready)) << c.type;
        }
    }
}

TEST_F(HeroViews, TheBarStaysWithTheUserIconAndShowsFullAfterALevelChange) {
    HeroSprite* view = add(kHeroNeBoDar, 3);
    ASSERT_NE(view, nullptr);
    UnitProcessBarLayer* bar = view->getHitPointBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getType(), kBarTypeHeroHitPoint);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->zOrder(), 2);
    const engine::Size back = bar->getProcessBackNode()->contentSize();
    // The bar stands above the hero's frame by the height of its own back picture, and the user
    // icon shares that height, half a back's width to the left of the origin.
    const float top = view->getFrameSize().height + back.height;
    EXPECT_EQ(bar->position(), engine::Vec2(25, top));
    ASSERT_NE(view->getUserIcon(), nullptr);
    EXPECT_EQ(view->getUserIcon()->displayName(), "icon_user.png");
    EXPECT_FLOAT_EQ(view->getUserIcon()->scale(), 0.7f);
    EXPECT_EQ(view->getUserIcon()->position(), engine::Vec2(-back.width / 2, top));
    ASSERT_NE(view->getLevelLabel(), nullptr);
    EXPECT_EQ(view->getLevelLabel()->parent(), view->getUserIcon());
    EXPECT_EQ(view->getLevelLabel()->string(), "3");

    // 300 of 1200 hit points is a quarter, so the bar reads 25.
    view->onChangeHitPoint(300, 1200);
    EXPECT_FLOAT_EQ(bar->getPercent(), 25);
    // Five seconds without another hit must not hide the bar of a hero.
    host.advance(5);
    EXPECT_TRUE(bar->isVisible());

    // A level sharing the sheet keeps the animated sprite; the bar shows full again.
    AnimSprite* before = view->getAnimSprite();
    // The new level comes first and the old one second. The label follows the new level, and the
    // earlier 25 percent gives way to 100 without a new hit point report.
    view->onChangeLevel(4, 3);
    EXPECT_EQ(view->getHeroLevel(), 4);
    EXPECT_EQ(view->getLevelLabel()->string(), "4");
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    EXPECT_EQ(view->getAnimSprite(), before);
}

TEST_F(HeroViews, ASquashRunsToItsEndWhateverIsAskedMeanwhile) {
    HeroSprite* view = add(kHeroPavoLoSet);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isJumpOver());
    view->onJumpScale(1.0f);  // 0.25 s wait, up in 0.2 s, down in 0.25 s, back in 0.2 s
    EXPECT_FALSE(view->isJumpOver());
    // 0.25 s of wait and 0.2 s of rising end at 0.45 s, so this is 0.01 s past the peak. The scale
    // has sunk by about 0.012 from 1.2, well within the tolerance of 0.03.
    host.advance(0.46);
    EXPECT_NEAR(view->scaleY(), 1.2f, 0.03f);
    // Both a second squash, with another argument, and a stop are asked for in the middle of the
    // running one. The tagged action has to survive both, and the scale must not jump.
    view->onJumpScale(3.0f);
    view->onStopJumpScale();
    EXPECT_NE(view->actionByTag(HeroSprite::kTagJumpScale), nullptr);
    EXPECT_NEAR(view->scaleY(), 1.2f, 0.03f);
    // Now at 0.71 s, just after the lowest point at 0.70 s, where the height is 0.9. The times
    // only fit if the first squash kept its own clock.
    host.advance(0.25);
    EXPECT_NEAR(view->scaleY(), 0.9f, 0.03f);
    // At 0.96 s the whole 0.9 s have passed. Both scales must be back at exactly 1, otherwise each
    // jump would leave the hero a little misshapen.
    host.advance(0.25);
    EXPECT_TRUE(view->isJumpOver());
    EXPECT_FLOAT_EQ(view->scaleY(), 1.0f);
    EXPECT_FLOAT_EQ(view->scaleX(), 1.0f);
    // Over: the next jump squashes again.
    view->onJumpScale(1.0f);
    EXPECT_FALSE(view->isJumpOver());
}

TEST_F(HeroViews, AFallenHeroLeavesHalfASecondLater) {
    HeroSprite* view = add(kHeroKoTaMir);
    ASSERT_NE(view, nullptr);
    // Keeps the view alive after it has left its parent. Without this reference the last checks
    // could read an object that is already gone.
    engine::RefPtr<HeroSprite> held(view);
    OnMapSprite* shadow = GameObjectManager::getInstance()->createHeroShadow();
    view->setShadow(shadow);
    layer->AddUnitShadowSprite(shadow, false, engine::Vec2(400, 400));
    view->onSacrifice(engine::Vec2(400, 400), kHeroKoTaMir);
    EXPECT_EQ(view->getHitPointBar(), nullptr);
    EXPECT_EQ(view->getUserIcon(), nullptr);
    engine::Sprite* fall = nullptr;
    // The falling picture is a plain child without a getter, so it is found by the name of its
    // first frame. That works only before time moves on, because the animation changes the name.
    for (engine::Node* child : view->children())
        if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s->displayName() == "effect_hero_die0.png")
            fall = s;
    ASSERT_NE(fall, nullptr);
    EXPECT_FLOAT_EQ(fall->scale(), 4);
    EXPECT_EQ(fall->position(), engine::Vec2(0, -view->getFrameSize().height / 2));
    engine::Animation* die = engine::animations().byName("HeroDieEffectAnimation");
    ASSERT_NE(die, nullptr);
    // Five frames in 0.5 s give 0.1 s each. At 0.15 s the second one, effect_hero_die1.png, is
    // therefore showing.
    EXPECT_EQ(die->frames().size(), 5u);
    EXPECT_FLOAT_EQ(die->duration(), 0.5f);

    host.advance(0.15);
    ASSERT_NE(view->getAnimSprite(), nullptr);
    EXPECT_FALSE(view->getAnimSprite()->getBatchNode()->isVisible());
    EXPECT_EQ(fall->displayName(), "effect_hero_die1.png");
    // 0.45 s in all, just short of the end, so the view must still be on the map. The next step
    // makes it 0.55 s, and then view and shadow have both left.
    host.advance(0.3);
    EXPECT_NE(view->parent(), nullptr);
    host.advance(0.1);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(shadow->parent(), nullptr);
    // The view itself still lives through `held`, but it has given up its animated sprite, so
    // whoever keeps a fallen view must expect null here.
    EXPECT_EQ(view->getAnimSprite(), nullptr);
}

TEST_F(HeroViews, TheFactoryGivesEachKindItsClassAndOnlyDoRuVenAnAura) {
    for (HeroType type : kEveryHero) {
        HeroSprite* view = GameObjectManager::getInstance()->createHero(type, 2);
        ASSERT_NE(view, nullptr) << type;
        EXPECT_EQ(view->getHeroType(), type);
        EXPECT_EQ(view->getHeroLevel(), 2);
        EXPECT_NE(view->getHitPointBar(), nullptr);
        EXPECT_EQ(view->getCurrentAnimation(), HeroSprite::kIdleAnimation);
        EXPECT_FLOAT_EQ(view->getAnimSprite()->getBatchNode()->scale(), 1.0f);
        // Counts the particle systems among the direct children, each cast that succeeds adding
        // one. A second aura on DoRuVen, or one on another kind, fails the comparison below.
        size_t systems = 0;
        for (engine::Node* child : view->children())
            systems += dynamic_cast<engine::fx::ParticleSystem*>(child) != nullptr;
        EXPECT_EQ(systems, type == kHeroDoRuVen ? 1u : 0u) << type;
        if (auto* ruven = dynamic_cast<HeroDRVSprite*>(view)) {
            ASSERT_NE(ruven->getAura(), nullptr);
            EXPECT_EQ(ruven->getAura()->zOrder(), -10);
            EXPECT_EQ(ruven->getAura()->positionType(), engine::fx::ParticlePositionType::Grouped);
            EXPECT_NEAR(ruven->getAura()->position().y, view->getFrameSize().height * 0.3f, 1e-3);
        }
    }
    EXPECT_NE(dynamic_cast<HeroNBDSprite*>(GameObjectManager::getInstance()->createHero(kHeroNeBoDar, 1)),
              nullptr);
    // 6 and 0 are not hero kinds, and the factory answers null for them instead of falling back on
    // some default hero.
    EXPECT_EQ(GameObjectManager::getInstance()->createHero(static_cast<HeroType>(6), 1), nullptr);
    EXPECT_EQ(GameObjectManager::getInstance()->createHero(static_cast<HeroType>(0), 1), nullptr);
    HeroShadowSprite* shadow = GameObjectManager::getInstance()->createHeroShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->displayName(), "UnitShadow.png");
}

TEST_F(HeroViews, AHerosShadowLiesBelowItWhenRaisedAndTheRiseFinishes) {
    HeroSprite* view = add(kHeroDoRuVen);
    ASSERT_NE(view, nullptr);
    OnMapSprite* shadow = GameObjectManager::getInstance()->createHeroShadow();
    view->setShadow(shadow);
    layer->AddUnitShadowSprite(shadow, true, engine::Vec2(600, 600));
    view->onChangeMapPos(engine::Vec2(600, 600), 180, true);
    EXPECT_EQ(shadow->getMapPosition(), engine::Vec2(600, 600));
    view->onChangeMapPos(engine::Vec2(700, 700), 180);
    // The shadow moves back by 7.0711 on both map axes, a distance of 10 along the diagonal, so a
    // hero at 700 and height 180 has its shadow at about 692.93. The map point is turned into a
    // node position before comparing.
    EXPECT_EQ(shadow->position(),
              transformMapPosToCCNodePos(engine::Vec2(700, 700) - engine::Vec2(7.0711f, 7.0711f)));
    // At height 0 there is no offset left, and hero and shadow share one node position.
    view->onChangeMapPos(engine::Vec2(800, 800), 0, false);
    EXPECT_EQ(shadow->position(), view->position());

    // The rise has to finish whether or not there is a shadow to move along, so both cases are run
    // with a fresh view.
    for (bool withShadow : {true, false}) {
        HeroSprite* flyer = add(kHeroDoRuVen);
        ASSERT_NE(flyer, nullptr);
        if (withShadow) {
            OnMapSprite* s = GameObjectManager::getInstance()->createHeroShadow();
            flyer->setShadow(s);
            layer->AddUnitShadowSprite(s, true, engine::Vec2(500, 500));
        }
        flyer->onElevate(engine::Vec2(500, 500), 180);
        // At 0.25 s the rise is still under way and at 0.32 s it is over. onElevationFinished
        // answers for the view alone, so the model can wait on it.
        host.advance(0.25);
        EXPECT_FALSE(flyer->onElevationFinished()) << withShadow;
        host.advance(0.07);
        EXPECT_TRUE(flyer->onElevationFinished()) << withShadow;
    }
}

TEST_F(HeroViews, TheSparkAndTheBlowsHitPictureOnTheVictim) {
    HeroSprite* view = add(kHeroFenTor);
    ASSERT_NE(view, nullptr);
    view->onShowSparkAnimation();
    ASSERT_NE(view->getSpark(), nullptr);
    EXPECT_EQ(view->getSpark()->position(), engine::Vec2(0, 5));
    EXPECT_FLOAT_EQ(view->getSpark()->scale(), 2);

    HeroSprite* victimView = add(kHeroPavoLoSet);
    ASSERT_NE(victimView, nullptr);
    // The model hero is owned by this test and belongs to no village. It serves only to lead from
    // the victim to its view through the observer set below.
    std::unique_ptr<Hero> victim(Hero::create(nullptr, kHeroPavoLoSet, 1, engine::Vec2(0, 0)));
    ASSERT_NE(victim, nullptr);
    victim->setObserver(victimView);
    // The effect is a child of the victim's view and not of the attacker's, so the victim's
    // children are counted before and after the blow.
    const size_t before = victimView->children().size();
    view->onPlayAttackEffect(victim.get());
    ASSERT_EQ(victimView->children().size(), before + 1);
    engine::Node* effect = victimView->children().back();
    EXPECT_EQ(effect->zOrder(), 65535);
    EXPECT_FLOAT_EQ(effect->scale(), 1.2f);
    EXPECT_NEAR(effect->position().y, victimView->getFrameSize().height / 3, 1e-3);
    // By 0.55 s the picture must have removed itself. If it stayed, every blow would leave one
    // more child on the victim.
    host.advance(0.55);
    EXPECT_EQ(victimView->children().size(), before);
    // A victim without a view shows nothing.
    victim->setObserver(nullptr);
    view->onPlayAttackEffect(victim.get());
    EXPECT_EQ(victimView->children().size(), before);
}

}  // namespace
