// Troop views over the shipped sheets: the animation by state and facing, what a repeated request
// does, the hit-point bar's watch, the level cap, the rise, the strike frames against the model's
// timing, and what a death leaves on the battle map.
#include <gtest/gtest.h>

#include "AppDelegate/GameManager.h"
#include "Asprite/AnimSprite.h"
#include "Base/Coordinates.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Misc/DeathSprite.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "GameObject/Misc/UnitRemains.h"
#include "GameObject/Unit/UnitKinds.h"
#include "Misc/Singleton.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"
#include "Village/VillageManager.h"
#include "engine/fx/particle_system.h"
#include "gameobject/village_layer_scene.h"
#include "support/scoped_port.h"

namespace {

using namespace Game;

// Drives troop views through their calls and reads back what they show: the animation player, the
// scale, the hit-point bar and the nodes around them. Most views come from the factory through
// add, which hangs them under the layer's over-ground node, where the death test also counts what
// is left behind. Time moves in two ways: host.advance runs the scene's actions and timers, while
// Update on a view's player steps its frames alone. The fixture registers the layer with
// GameManager on top of the base's own registration, and clears it and the opponent village again
// so the singletons don't keep pointers to objects that die with a test.
class UnitViews : public testsupport::VillageLayerScene {
protected:
    void SetUp() override {
        // The base creates the layer, so it has to run first; until then the pointer handed on
        // below is null.
        VillageLayerScene::SetUp();
        GameManager::getInstance()->setVillageLayer(layer);
    }
    void TearDown() override {
        // Cleared before the base takes the scene down, while the layer still exists.
        GameManager::getInstance()->setVillageLayer(nullptr);
        // The death test registers a village that is local to its body and is already destroyed
        // when this runs, so the pointer has to go.
        villages()->setOpponentVillage(nullptr);
        VillageLayerScene::TearDown();
    }
    static VillageManager* villages() { return Misc::Singleton<VillageManager>::Instance(); }
    // A null view is recorded as a failure but doesn't end the test: ASSERT needs a void function,
    // and this one returns a value. Callers therefore assert on the result before they use it.
    UnitSprite* add(UnitType type, int level = 1) {
        UnitSprite* view = GameObjectManager::getInstance()->createUnit(type, level);
        EXPECT_NE(view, nullptr) << type;
        if (view) layer->getOverGroundNode()->addChild(view);
        return view;
    }
    // Tests step this player directly to move frames tick by tick without advancing the host's
    // clock.
    static GameEnginePlayer* player(UnitSprite* view) { return view->getAnimSprite()->getPlayer(); }
    template <class T>
    size_t overGround() const {
        // Counts direct children whose class is T or derives from it; the comparison adds 0 or 1.
        // Nodes deeper in the tree are not counted.
        size_t n = 0;
        for (engine::Node* child : layer->getOverGroundNode()->children())
            n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
};

TEST_F(UnitViews, TheAnimationByStateAndFacing) {
    struct Case {
        ActionState state;
        DirectionY y;
        DirectionX x;
        int index;
        int transform;
    };
    // The index is a base for the state plus a row for the facing: attack starts at 0, walk at 3,
    // and idle, standby, shake-move and stand share 6; up adds 0, middle 1, down 2. Walking down
    // is 3 + 2 = 5. Transform 1 mirrors the picture for facing left. The cast value 2 for x counts
    // as not left, so it stays at 0.
    const Case cases[] = {
        {ACTION_STATE_WALK, DIRECTION_Y_MIDDLE, DIRECTION_X_LEFT, 4, 1},
        {ACTION_STATE_WALK, DIRECTION_Y_MIDDLE, DIRECTION_X_RIGHT, 4, 0},
        {ACTION_STATE_WALK, DIRECTION_Y_MIDDLE, static_cast<DirectionX>(2), 4, 0},
        {ACTION_STATE_WALK, DIRECTION_Y_DOWN, DIRECTION_X_RIGHT, 5, 0},
        {ACTION_STATE_WALK, DIRECTION_Y_UP, DIRECTION_X_LEFT, 3, 1},
        {ACTION_STATE_IDLE, DIRECTION_Y_DOWN, DIRECTION_X_RIGHT, 8, 0},
        {ACTION_STATE_ATTACK_STANDBY, DIRECTION_Y_MIDDLE, DIRECTION_X_LEFT, 7, 1},
        {ACTION_STATE_ATTACK, DIRECTION_Y_UP, DIRECTION_X_RIGHT, 0, 0},
        {ACTION_STATE_ATTACK, DIRECTION_Y_DOWN, DIRECTION_X_LEFT, 2, 1},
        {ACTION_STATE_SHAKE_MOVE, DIRECTION_Y_UP, DIRECTION_X_RIGHT, 6, 0},
        {ACTION_STATE_STAND, DIRECTION_Y_MIDDLE, DIRECTION_X_RIGHT, 7, 0},
    };
    for (const Case& c : cases) {
        // A fresh view for each row, so the animation of one row can't carry over into the next.
        UnitSprite* view = add(kUnitBarbarian);
        ASSERT_NE(view, nullptr);
        // Start from the other side so the mirror is set either way.
        view->onChangeState(c.x == DIRECTION_X_LEFT ? DIRECTION_X_RIGHT : DIRECTION_X_LEFT, DIRECTION_Y_DOWN,
                            ACTION_STATE_IDLE);
        view->onChangeState(c.x, c.y, c.state);
        // The view's own record and the player's running animation are compared separately, since
        // a request could update one and not the other.
        EXPECT_EQ(view->getCurrentAnimation(), c.index) << c.state << " " << c.y << " " << c.x;
        EXPECT_EQ(player(view)->GetAnim(), c.index) << c.state << " " << c.y << " " << c.x;
        EXPECT_EQ(view->getAnimSprite()->GetTransform(), c.transform) << c.state << " " << c.y << " " << c.x;
    }
    // A jump has no index in these three facings, and -1 says so. A view asked to jump therefore
    // has nothing to switch to and holds its picture, as TheJumpFreezesTheFrame checks.
    for (DirectionY y : {DIRECTION_Y_DOWN, DIRECTION_Y_MIDDLE, DIRECTION_Y_UP})
        EXPECT_EQ(getUnitAnimationType(ACTION_STATE_JUMP, y), -1);
}

TEST_F(UnitViews, BuilderAndFarmerTables) {
    // The state is a plain int so that one table can hold both enums; the builder flag picks the
    // cast and the lookup.
    struct Case {
        bool builder;
        int state;
        int down, middle, up;
    };
    // Down and middle may share an index, as for the builder's work with 1, 1, 0. Sleep and rest
    // give -1 in the three facings: there is no animation to show.
    const Case cases[] = {
        {true, BUILDER_STATE_WALK, 5, 4, 3},     {true, BUILDER_STATE_JUMP, 8, 8, 6},
        {true, BUILDER_STATE_RUN, 5, 4, 3},      {true, BUILDER_STATE_WORK, 1, 1, 0},
        {true, BUILDER_STATE_SLEEP, -1, -1, -1}, {false, FARMER_STATE_IDLE, 8, 7, 6},
        {false, FARMER_STATE_STAND, 8, 7, 6},    {false, FARMER_STATE_WALK, 2, 1, 0},
        {false, FARMER_STATE_WORK, 5, 4, 3},     {false, FARMER_STATE_REST, -1, -1, -1},
    };
    for (const Case& c : cases) {
        auto index = [&c](DirectionY y) {
            return c.builder ? getBuilderAnimationType(static_cast<BuilderActionState>(c.state), y)
                             : getFarmerAnimationType(static_cast<FarmerActionState>(c.state), y);
        };
        EXPECT_EQ(index(DIRECTION_Y_DOWN), c.down) << c.builder << " " << c.state;
        EXPECT_EQ(index(DIRECTION_Y_MIDDLE), c.middle) << c.builder << " " << c.state;
        EXPECT_EQ(index(DIRECTION_Y_UP), c.up) << c.builder << " " << c.state;
    }
    UnitSprite* builderView = add(kUnitBuilder);
    ASSERT_NE(builderView, nullptr);
    // An index of -1 hides the view instead of picking a frame. The next state with an animation
    // has to make it visible again: work facing up gives index 0, which must not be mistaken for
    // "none".
    builderView->onChangeStateForBuilder(DIRECTION_X_RIGHT, DIRECTION_Y_UP, BUILDER_STATE_SLEEP);
    EXPECT_FALSE(builderView->isVisible());
    builderView->onChangeStateForBuilder(DIRECTION_X_RIGHT, DIRECTION_Y_UP, BUILDER_STATE_WORK);
    EXPECT_TRUE(builderView->isVisible());
    EXPECT_EQ(builderView->getCurrentAnimation(), 0);
    UnitSprite* farmerView = add(kUnitFarmer);
    ASSERT_NE(farmerView, nullptr);
    farmerView->onChangeStateForFarmer(DIRECTION_X_RIGHT, DIRECTION_Y_DOWN, FARMER_STATE_REST);
    EXPECT_FALSE(farmerView->isVisible());
}

TEST_F(UnitViews, ARepeatedRequestDoesNotRestartAndAPassEndsFirst) {
    UnitSprite* view = add(kUnitBarbarian);
    ASSERT_NE(view, nullptr);
    GameEnginePlayer* p = player(view);
    view->onChangeState(DIRECTION_X_RIGHT, DIRECTION_Y_DOWN, ACTION_STATE_WALK);
    while (p->GetFrame() == 0) p->Update(1);
    // The loop above leaves frame 0 first, so a restart would show as a fall back to 0. Taken at
    // frame 0, the comparison below would hold either way.
    const int frame = p->GetFrame();
    // Asking for the same walk again, or for the same walk turned left, must keep the frame
    // reached: turning only mirrors the picture.
    for (DirectionX x : {DIRECTION_X_RIGHT, DIRECTION_X_LEFT}) {
        view->onChangeState(x, DIRECTION_Y_DOWN, ACTION_STATE_WALK);
        EXPECT_EQ(p->GetFrame(), frame) << x;
    }
    // Once: the pass asked again runs on to its end, then a request starts it again.
    view->playDefenceUnitAnimation(DIRECTION_X_RIGHT, DIRECTION_Y_DOWN, ACTION_STATE_ATTACK);
    EXPECT_EQ(p->GetAnim(), 2);
    while (p->GetFrame() == 0) p->Update(1);
    // As with the walk, the frame has to be past 0 before a repeated request can prove anything.
    const int attackFrame = p->GetFrame();
    view->playDefenceUnitAnimation(DIRECTION_X_RIGHT, DIRECTION_Y_DOWN, ACTION_STATE_ATTACK);
    EXPECT_EQ(p->GetFrame(), attackFrame);
    // The limit of 500 ticks makes an animation that never ends fail the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 500 && !p->IsAnimOver(); ++i) p->Update(1);
    ASSERT_TRUE(p->IsAnimOver());
    // The same request as before, but now the pass is over, and that is what lets it start again
    // from frame 0.
    view->playDefenceUnitAnimation(DIRECTION_X_RIGHT, DIRECTION_Y_DOWN, ACTION_STATE_ATTACK);
    EXPECT_FALSE(p->IsAnimOver());
    EXPECT_EQ(p->GetFrame(), 0);
}

TEST_F(UnitViews, TheJumpFreezesTheFrame) {
    UnitSprite* view = add(kUnitGiant);
    ASSERT_NE(view, nullptr);
    GameEnginePlayer* p = player(view);
    view->onChangeState(DIRECTION_X_RIGHT, DIRECTION_Y_DOWN, ACTION_STATE_WALK);
    while (p->GetFrame() == 0) p->Update(1);
    const int frame = p->GetFrame();
    // The walk would go on changing frames over the 48 ticks below. After the jump request the
    // player stands still on the frame it had, still in animation 5, the walk facing down.
    view->onChangeState(DIRECTION_X_RIGHT, DIRECTION_Y_DOWN, ACTION_STATE_JUMP);
    for (int i = 0; i < 48; ++i) p->Update(1);
    EXPECT_EQ(p->GetFrame(), frame);
    EXPECT_EQ(p->GetAnim(), 5);
}

TEST_F(UnitViews, TheBarShowsAndHidesThreeSecondsAfterTheLastChange) {
    UnitSprite* view = add(kUnitBarbarian);
    ASSERT_NE(view, nullptr);
    UnitProcessBarLayer* bar = view->getHitPointBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getType(), kBarTypeUnitHitPoint);
    EXPECT_FALSE(bar->isVisible());
    // The bar sits above the top edge of the troop's frame, so it doesn't cover the picture.
    EXPECT_GT(bar->position().y, view->getFrameSize().height);
    // 75 of 300 points is 25 percent, and the change itself brings the hidden bar up.
    view->onChangeHitPoint(75, 300);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FLOAT_EQ(bar->getPercent(), 25);
    host.advance(2.9);
    // This change comes 2.9 s after the first and starts the wait again. At 2.95 s after it, 5.85
    // s after the first, the bar must still show; 0.2 s later, at 3.15 s, it must be gone.
    view->onChangeHitPoint(60, 300);
    host.advance(2.95);
    EXPECT_TRUE(bar->isVisible());
    host.advance(0.2);
    EXPECT_FALSE(bar->isVisible());
    // Unchanged from the start: gone after 3 s.
    view->onChangeHitPoint(60, 300);
    // The same points as before still bring the bar back and start a full wait: visible at 2.85 s,
    // hidden at 3.05 s.
    host.advance(2.85);
    EXPECT_TRUE(bar->isVisible());
    host.advance(0.2);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(UnitViews, LevelsAboveSixShowSixAndASharedSheetStays) {
    UnitSprite* view = add(kUnitBarbarian, 1);
    ASSERT_NE(view, nullptr);
    // The new level comes first and the old one second. The stored level is the capped one, so 7
    // reads back as 6.
    view->onChangeLevel(7, 1);
    EXPECT_EQ(view->getUnitLevel(), 6);
    ASSERT_NE(view->getAnimSprite(), nullptr);
    // Taken after the first change, since going from level 1 to 6 may have replaced the sprite.
    AnimSprite* before = view->getAnimSprite();
    view->onChangeLevel(6, 7);  // 7 is taken as 6: the same sheet
    EXPECT_EQ(view->getAnimSprite(), before);
}

TEST_F(UnitViews, TheRiseFinishesInAThirdOfASecondWithOrWithoutAShadow) {
    // The first round has no shadow, the second has one; the end of the rise must not depend on
    // it.
    for (bool shadow : {false, true}) {
        UnitSprite* view = add(kUnitDragon);
        ASSERT_NE(view, nullptr);
        if (shadow) {
            OnMapSprite* s = GameObjectManager::getInstance()->createUnitShadow();
            // The view has to know its shadow before the rise starts, so that this round covers
            // the rise with a shadow attached.
            view->setShadow(s);
            layer->AddUnitShadowSprite(s, true, engine::Vec2(800, 800));
        }
        view->onElevate(engine::Vec2(800, 800), 200);
        // The two steps bracket the end of the rise: still going at 0.25 s, finished at 0.32 s.
        host.advance(0.25);
        EXPECT_FALSE(view->onElevationFinished()) << shadow;
        host.advance(0.07);
        EXPECT_TRUE(view->onElevationFinished()) << shadow;
        // The height is converted on its own and added to the ground point's node position,
        // because map z only moves a view up the screen. The small tolerance allows for float
        // rounding along the way.
        const engine::Vec2 target =
            transformMapPosToCCNodePos(engine::Vec2(800, 800)) + engine::Vec2(0, transformMapZToCCNodeY(200));
        EXPECT_NEAR(view->position().y, target.y, 1e-2) << shadow;
    }
}

// Each striking kind's fire and re-arm frames show after as many ticks as the model's timing
// counts for its attack animation.
TEST_F(UnitViews, StrikeFramesFollowTheModelsTiming) {
    for (UnitType type : {kUnitBarbarian, kUnitArcher, kUnitGiant, kUnitWizard, kUnitHealer, kUnitTolvak,
                          kUnitDragon, kUnitGoblin, kUnitWallBreaker, kUnitBalloonGoblin}) {
        UnitSprite* view = add(type);
        ASSERT_NE(view, nullptr);
        const AttackFrames frames = AnimationTiming::troopFrames(type);
        // Facing up makes the attack animation number 0, the one the timing calls below are asked
        // about. Another facing would need another number there.
        view->onChangeState(DIRECTION_X_RIGHT, DIRECTION_Y_UP, ACTION_STATE_ATTACK);
        GameEnginePlayer* p = player(view);
        ASSERT_NE(p->timing(), nullptr) << type;
        // A negative fire frame means the kind has none. The expected tick is then -1, the value
        // firstFire keeps when the loop finds nothing.
        const int fireAt =
            frames.fire < 0 ? -1 : AnimationTiming::ticksUntilFrame(*p->timing(), 0, frames.fire);
        const int pass = AnimationTiming::passTicks(*p->timing(), 0);
        int firstFire = -1;
        // The frame is read before each Update, so tick counts the updates already made, and a
        // fire frame shown at once gives 0. The loop stops at the first hit or after one whole
        // pass.
        for (int tick = 0; tick <= pass && firstFire < 0; ++tick) {
            if (view->isPlayingFireProjectileAnimFrame()) firstFire = tick;
            p->Update(1);
        }
        EXPECT_EQ(firstFire, fireAt) << type;
        // Where the model has no re-arm frame, the view must not report one at the point the loop
        // stopped. For the other kinds the first half already makes this true.
        EXPECT_TRUE(frames.rearm >= 0 || !view->isPlayingFireProjectielNextAnimFrame()) << type;
    }
}

TEST_F(UnitViews, ADeathLeavesItsRemainsByKindAndTile) {
    Village opponent;
    villages()->setOpponentVillage(&opponent);
    test_support::ScopedPort<Village> inScene(GameManager::getInstance(), &GameManager::setVillageInScene,
                                              &opponent);
    Building* cannon = Building::create(&opponent, allocateBuildingId(&opponent), kBuildingCannon, 1, 2, 2);
    ASSERT_NE(cannon, nullptr);
    // Listing the building and marking its tiles are two separate calls. Both are asserted because
    // the row on the built tile rests on hasBuilding answering true at (3, 3).
    ASSERT_TRUE(opponent.addBuilding(cannon));
    ASSERT_TRUE(addBuildingToTile(&opponent, cannon));
    const Base::IntPoint2D built(3, 3), free(-10, -10);
    ASSERT_TRUE(opponent.hasBuilding(built));
    ASSERT_FALSE(opponent.hasBuilding(free));
    struct Case {
        UnitType type;
        Base::IntPoint2D tile;
        size_t blood, ghosts, tombs;
    };
    // The wall breaker leaves nothing; the barbarian leaves blood and a ghost on either tile, but
    // a tomb only where no building stands. The row with the tomb has to stay last: the village
    // lives through the whole loop and isTombPlaced takes no tile, so an earlier tomb would upset
    // the rows after it.
    const Case cases[] = {
        {kUnitWallBreaker, free, 0, 0, 0},
        {kUnitBarbarian, built, 1, 1, 0},
        {kUnitBarbarian, free, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // Counted before each death, because remains of earlier rows may still lie on the node;
        // the checks below compare the difference.
        const size_t blood = overGround<DeathSprite>(), ghosts = overGround<UnitGhostSprite>(),
                     tombs = overGround<UnitTombStoneSprite>();
        UnitSprite* view = add(c.type);
        ASSERT_NE(view, nullptr);
        const engine::Vec2 at = getMapPosOfRectCenter(c.tile, 1, 1);
        // The view is put on the tile first, then it dies there, then it is removed. The counts
        // come after the removal, so they also show that the remains outlive the view.
        view->onChangeMapPos(at, 0, false);
        view->onSacrifice(at, c.type);
        view->onRemove();
        EXPECT_EQ(overGround<DeathSprite>() - blood, c.blood) << c.type;
        EXPECT_EQ(overGround<UnitGhostSprite>() - ghosts, c.ghosts) << c.type;
        EXPECT_EQ(overGround<UnitTombStoneSprite>() - tombs, c.tombs) << c.type;
        EXPECT_EQ(opponent.hasTomb(c.tile), c.tombs > 0) << c.type;
        EXPECT_EQ(opponent.isTombPlaced(), c.tombs > 0) << c.type;
    }
}

// Views made ahead for troops to come are handed out first, each once, and look like fresh ones;
// then views are made anew.
TEST_F(UnitViews, ViewsMadeAheadAreTakenFirst) {
    GameObjectManager* factory = GameObjectManager::getInstance();
    // Two views are set aside for level 2. The call after it asks for one while two are waiting,
    // so the count stays at 2 instead of growing to 3.
    factory->prepareUnits(kUnitArcher, 2, 2);
    factory->prepareUnits(kUnitArcher, 2, 1);  // tops up only
    EXPECT_EQ(factory->preparedUnits(kUnitArcher, 2), 2u);
    // The stock is kept by level as well as by kind: what waits for level 2 doesn't count for
    // level 1.
    EXPECT_EQ(factory->preparedUnits(kUnitArcher, 1), 0u);
    // Nothing waits for level 1, so this view is made on the spot.
    UnitSprite* fresh = add(kUnitArcher, 1);
    UnitSprite* a = add(kUnitArcher, 2);
    UnitSprite* b = add(kUnitArcher, 2);
    EXPECT_EQ(factory->preparedUnits(kUnitArcher, 2), 0u);
    // The stock is empty by now, so this view is made anew and serves as the pattern the prepared
    // ones are compared with.
    UnitSprite* c = add(kUnitArcher, 2);
    ASSERT_TRUE(fresh && a && b && c);
    EXPECT_NE(a, b);
    host.step(2);  // the frame pool lets go of its references
    // Read after the two steps, so the checks see views that live on through their parent and not
    // through references still in the pool.
    for (UnitSprite* view : {a, b, c}) {
        EXPECT_EQ(view->parent(), layer->getOverGroundNode());
        EXPECT_EQ(view->scale(), c->scale());
        EXPECT_EQ(player(view)->GetAnim(), player(c)->GetAnim());
    }
    OnMapSprite* shadow = factory->createUnitShadow();
    EXPECT_NE(shadow, nullptr);
}

// A relogin drops the views made ahead (they draw from the sheets it frees): the next troop of
// the kind gets a view made then.
TEST_F(UnitViews, DroppedViewsMadeAheadAreNotHandedOut) {
    GameObjectManager* factory = GameObjectManager::getInstance();
    factory->prepareUnits(kUnitArcher, 2, 1);
    // Makes sure there is something to drop; otherwise the count of 0 below would prove nothing.
    ASSERT_EQ(factory->preparedUnits(kUnitArcher, 2), 1u);
    factory->dropPreparedUnits();
    EXPECT_EQ(factory->preparedUnits(kUnitArcher, 2), 0u);
    // An empty stock must not make the request fail: the factory goes on to make a view.
    EXPECT_NE(factory->createUnit(kUnitArcher, 2), nullptr);
}

TEST_F(UnitViews, TheFactoryScalesEachKind) {
    struct Case {
        UnitType type;
        float scale;
    };
    const Case cases[] = {{kUnitBarbarian, 2.0f}, {kUnitArcher, 2.2f},      {kUnitGoblin, 3.0f},
                          {kUnitGiant, 2.5f},     {kUnitWallBreaker, 2.0f}, {kUnitBalloonGoblin, 2.1f},
                          {kUnitWizard, 2.2f},    {kUnitHealer, 3.0f},      {kUnitTolvak, 2.0f},
                          {kUnitDragon, 1.0f},    {kUnitBuilder, 2.0f},     {kUnitFarmer, 1.0f}};
    for (const Case& c : cases) {
        // Made without add, as none of these checks needs the view to be in the scene.
        UnitSprite* view = GameObjectManager::getInstance()->createUnit(c.type, 1);
        ASSERT_NE(view, nullptr) << c.type;
        EXPECT_EQ(view->getUnitType(), c.type);
        EXPECT_FLOAT_EQ(view->getUnitAnimScale(), c.scale) << c.type;
        EXPECT_EQ(view->getUnitLevel(), 1);
        EXPECT_NE(view->getHitPointBar(), nullptr) << c.type;
    }
    // Emptied first, so that the line found below can only come from this request.
    host.log().clear();
    EXPECT_EQ(GameObjectManager::getInstance()->createUnit(kUnitClanTroops, 1), nullptr);
    EXPECT_TRUE(host.log().contains("createUnit: unknown building type"));
}

TEST_F(UnitViews, SquashStretchAndTheDeploymentPop) {
    UnitSprite* view = add(kUnitBarbarian);
    ASSERT_NE(view, nullptr);
    view->onJumpScale(1.0f);
    // Half a second in, the height is near 1.3 while the width stays at 1. The tolerance leaves
    // room for where a frame step lands.
    host.advance(0.5);
    EXPECT_NEAR(view->scaleY(), 1.3f, 0.05f);
    EXPECT_FLOAT_EQ(view->scaleX(), 1.0f);
    // Stopping has to remove the tagged action and also put the height back, since an action cut
    // short leaves the scale where it was.
    view->onStopJumpScale();
    EXPECT_EQ(view->actionByTag(UnitSprite::kTagJumpScale), nullptr);
    EXPECT_FLOAT_EQ(view->scaleY(), 1.0f);

    // The pop sets its starting size at once, 1.5 wide and 1.8 high, so it can be read before any
    // time passes. By 0.32 s both are back at exactly 1.
    view->onExpendScale();
    EXPECT_FLOAT_EQ(view->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(view->scaleY(), 1.8f);
    host.advance(0.32);
    EXPECT_FLOAT_EQ(view->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(view->scaleY(), 1.0f);
}

TEST_F(UnitViews, TheSparkPlaysOnceAndHides) {
    UnitSprite* view = add(kUnitGiant);
    ASSERT_NE(view, nullptr);
    view->onShowSparkAnimation();
    engine::Sprite* spark = view->getSpark();
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(spark->isVisible());
    EXPECT_FLOAT_EQ(spark->scale(), 3.5f);
    EXPECT_EQ(spark->zOrder(), 2);
    // The spark brings one particle batch with it, on z order 3, so that it draws over the spark
    // on 2.
    size_t particles = 0;
    for (engine::Node* child : view->children())
        particles += dynamic_cast<engine::fx::ParticleBatch*>(child) != nullptr && child->zOrder() == 3;
    EXPECT_EQ(particles, 1u);
    host.advance(0.45);
    EXPECT_FALSE(spark->isVisible());
    // The spark was only hidden, not removed, so showing it again brings back the same sprite
    // instead of adding another.
    view->onShowSparkAnimation();
    EXPECT_EQ(view->getSpark(), spark);
    EXPECT_TRUE(spark->isVisible());
}

TEST_F(UnitViews, TheHealersRingByLevelAndTheCampPoses) {
    // Levels 2 and 3 lie on either side of the change: up to 2 the first ring picture, above 2 the
    // second.
    for (int level : {2, 3}) {
        // The ring belongs to the healer's own class, so the cast comes first; it also gives null
        // if the factory made another class.
        auto* healer = dynamic_cast<HealerSprite*>(add(kUnitHealer, level));
        ASSERT_NE(healer, nullptr);
        ASSERT_NE(healer->getRing(), nullptr);
        EXPECT_EQ(healer->getRing()->displayName(),
                  level > 2 ? "healer_unit_ring2.png" : "healer_unit_ring1.png");
        EXPECT_EQ(healer->getRing()->zOrder(), 1);
    }
    UnitSprite* view = add(kUnitArcher);
    ASSERT_NE(view, nullptr);
    view->onChangeUnitAnimationInCamp(UNIT_ANIM_CAMP_TOUCHED);
    EXPECT_EQ(view->getCurrentAnimation(), 10);
    EXPECT_EQ(player(view)->GetAnim(), 10);
    // The value 4 has no camp pose here, so the view keeps animation 10 instead of switching.
    view->onChangeUnitAnimationInCamp(static_cast<UNIT_ANIM_TYPE>(4));
    EXPECT_EQ(view->getCurrentAnimation(), 10);
}

TEST_F(UnitViews, ARaisedTroopsShadowLiesOffsetOnTheGround) {
    UnitSprite* view = add(kUnitBalloonGoblin);
    ASSERT_NE(view, nullptr);
    OnMapSprite* shadow = GameObjectManager::getInstance()->createUnitShadow();
    view->setShadow(shadow);
    layer->AddUnitShadowSprite(shadow, false, engine::Vec2(500, 500));
    view->onChangeMapPos(engine::Vec2(600, 600), 150, true);
    // In the air the shadow is moved by 7.0711 on both map axes, a distance of 10 along the
    // diagonal: from 600 to 592.9289.
    EXPECT_EQ(shadow->getMapPosition(), engine::Vec2(600, 600) - engine::Vec2(7.0711f, 7.0711f));
    view->onChangeMapPos(engine::Vec2(700, 700), 0, false);
    // At height 0 the offset is gone and the shadow lies exactly under the view.
    EXPECT_EQ(shadow->position(), view->position());
    // The shadow is a node beside the view, not a child of it, so the removal has to detach both.
    view->onRemove();
    EXPECT_EQ(shadow->parent(), nullptr);
    EXPECT_EQ(view->parent(), nullptr);
}

}  // namespace
