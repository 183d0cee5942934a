// A live battle on the development server's fixture opponent, deployed by touch: taps, pans,
// holds with their rising rate, two fingers, heroes, refused points, the outline by stage, and
// replays that take no touch; the battle mode's selection rules.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "Asprite/AspriteManager.h"
#include "Audio/AudioManager.h"
#include "Base/Coordinates.h"
#include "ClientVillage.h"
#include "DataManager/GameTables.h"
#include "DataManager/Localization.h"
#include "GameManager/BattleManager.h"
#include "GameObject/Unit/UnitSprite.h"
#include "Projectile/IProjectileObserver.h"
#include "Projectile/Projectile.h"
#include "SceneManager/OutlineNode.h"
#include "SceneManager/VillageLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageGrid.h"
#include "VillageFixture.h"
#include "engine/audio.h"
#include "engine/sprite_frame.h"
#include "engine/test/touch_injector.h"
#include "fixture.h"

namespace apptest {
namespace {

using Game::BattleManager;

// The army key of the level 1 barbarian: the type in the upper bits, the level in the lower 16, so
// 65536 + 1 = 65537.
constexpr uint32_t kBarbarians = 1u << 16 | 1;

// Plays real touches against a battle that SetUp brings to its waiting stage with a known stock of
// barbarians. A touch goes to the village layer, which queues a deployment; the next host step
// lets the battle carry it out. Tests therefore count troops after a step, while the outline and
// the repeat state can be read straight after the touch.
class BattleTouchTest : public AppTest {
protected:
    // The labels are loaded in the constructor and released in the destructor, so they are there
    // for the whole of SetUp and TearDown.
    BattleTouchTest() { Game::uiLabelInit("UI"); }
    ~BattleTouchTest() override { Game::uiLabelDestroy(); }

    void SetUp() override {
        launchToLoading();
        // What the loading sequence reads: the tables, the animation sheets, the pictures.
        ASSERT_GT(Game::loadGameTables("CSV"), 0);
        AspriteManager::getInstance()->loadAllAsprite();
        AspriteManager::getInstance()->loadAllAapriteImageToCache();
        // The loop stops at the first sheet that fails and names it.
        for (const char* sheet :
             {"UI/UI.plist", "UI/BattleUI.plist", "UI/GroundNode.plist", "EffectPicture/EffectPicture.plist"})
            ASSERT_TRUE(engine::spriteFrames().addSheet(sheet)) << sheet;
        gm()->beginLogin();
        startGame();
        closeDailyActivityCentre();
        ASSERT_TRUE(connect());
        // The opponent: a fixture village of the development server with every defence.
        searchFixtureOpponent();
        // An ASSERT inside the search ends that function alone; without this check the next line
        // could use an opponent that isn't there.
        if (HasFatalFailure()) return;
        ASSERT_FALSE(opponent()->buildings().empty());
        // A fixed stock lets a test check the exact number left. It is set before the battle is
        // entered, so that the troop board finds the entry.
        home()->troops()[kBarbarians] = 200;
        gm()->matchResponseEnd();
        host.advance(2.5);  // the clouds open
        // The troop board selects its first card when the battle opens, so this choice has to come
        // after the clouds to be the one that counts.
        manager()->SelectTroop(Game::kUnitBarbarian, 1);
        ASSERT_EQ(battle()->getBattleStage(), Game::VillageBattle::kStageWaiting);
    }

    void TearDown() override {
        // The battle is cleared while the game tables it was set up with are still loaded.
        manager()->clear();
        Game::purgeGameTables();
    }

    static BattleManager* manager() { return BattleManager::getInstance(); }
    Game::Village* home() { return villages()->getHomeVillage(); }
    Game::Village* opponent() { return villages()->getOpponentVillage(); }
    Game::VillageBattle* battle() { return &Game::BattleManager::getInstance()->battle().rules(); }
    Game::VillageLayer* layer() { return gm()->getVillageLayer(); }
    // Counts the barbarians on the field, not those still waiting in the home village.
    size_t troops() { return manager()->fetchOffensiveUnit(Game::kUnitBarbarian).size(); }
    // Some piece of the deploy-area outline shows.
    bool outlineShown() {
        // A faded piece can still be flagged visible, so a sprite must also have some opacity. A
        // piece of another kind counts by its flag alone.
        for (engine::Node* piece : layer()->getOutline()->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(piece);
            if (piece->isVisible() && (!sprite || sprite->opacity() > 0)) return true;
        }
        return false;
    }

    // The world point of a map position on the layer.
    engine::Vec2 worldOf(engine::Vec2 mapPos) {
        // Worked out afresh for each call, because the result depends on where the layer stands at
        // that moment.
        return layer()->convertToWorldSpace(Game::transformMapPosToCCNodePos(mapPos));
    }
    // The map position of the centre of cell (x, y).
    static engine::Vec2 cellPos(int x, int y) {
        return Game::transformSmallTilePosToMapPos(engine::Vec2(x + 0.5f, y + 0.5f));
    }
    // A map point the opponent accepts, nearest to a window point (the middle by default).
    engine::Vec2 openPoint(engine::Vec2 middle = engine::Vec2(568, 320)) {
        // The result is a map position, so callers turn it into a touch with worldOf. The
        // distances are compared in world points, because the given middle is a window point.
        std::optional<engine::Vec2> best;
        for (int x = -44; x <= 43; ++x) {
            for (int y = -44; y <= 43; ++y) {
                const engine::Vec2 p = cellPos(x, y);
                if (!opponent()->canDeployUnit(p)) continue;
                if (!best || worldOf(p).distance(middle) < worldOf(*best).distance(middle)) best = p;
            }
        }
        EXPECT_TRUE(best.has_value());
        // If nothing is accepted, the failure is recorded above and the origin is returned, since
        // a function with a result can't use ASSERT.
        return best.value_or(engine::Vec2());
    }

    engine::test::TouchInjector touches;
};

TEST_F(BattleTouchTest, ATapDeploysOneTroopAtTheNextStep) {
    const engine::Vec2 at = worldOf(openPoint());
    touches.tap(at);
    EXPECT_EQ(troops(), 0u);  // queued for the battle's next step
    host.step();
    // ASSERT, because the lines below read the first element of the list.
    ASSERT_EQ(troops(), 1u);
    // The stock goes down by one when the troop is placed: 200 becomes 199.
    EXPECT_EQ(home()->troops()[kBarbarians], 199u);
    EXPECT_LT(manager()->fetchOffensiveUnit(Game::kUnitBarbarian)[0]->getMapPos().distance(openPoint()),
              1.0f);
    // The troop has its view on the layer.
    EXPECT_NE(manager()->fetchOffensiveUnit(Game::kUnitBarbarian)[0]->getObserver(), nullptr);
    EXPECT_TRUE(manager()->getBattleBegan());
    EXPECT_EQ(logCount("PVPUILayer: setSurrenderText"), 1u);
}

TEST_F(BattleTouchTest, AFivePointMoveBeforeTheHoldIsAPan) {
    const engine::Vec2 at = worldOf(openPoint());
    touches.begin(0, at);
    // Three frames are 0.05 s, still before the hold turns into repeated deployment, so the move
    // comes early enough to make the touch a pan.
    host.step(3);
    // The offset (3, 4) has length 5, squared 25, and counts as a pan. The later offset (2, 4) has
    // squared length 20, about 4.5 points, and stays a tap.
    touches.move(0, at + engine::Vec2(3, 4));
    // A whole second goes by, well past the hold time, to show that a pan doesn't start deploying
    // later on.
    host.step(60);
    touches.end(0);
    host.step();
    EXPECT_EQ(troops(), 0u);
    EXPECT_EQ(logCount("move: maxDistanceSQ"), 1u);
    // A smaller move is still a tap.
    touches.begin(0, at);
    touches.move(0, at + engine::Vec2(2, 4));
    touches.end(0);
    host.step();
    EXPECT_EQ(troops(), 1u);
}

// The repetition as the village layer's timers run it: each interval from the repeat time so
// far, counted from the frame after the one that set it.
std::vector<int> repeatFrames(int framesHeld) {
    std::vector<int> at;
    // The loop runs until the held time is greater than the limit, not equal to it, so a hold of
    // exactly the limit needs one more frame.
    int holdFrames = 0;
    float hold = 0;
    while (hold <= Game::VillageLayer::kHoldToRepeat) hold = ++holdFrames / 60.0f;
    // A timer's callback is handed its interval.
    double t = 0, elapsed = 0, interval = Game::VillageLayer::kRepeatInterval;
    // Starts one frame after the hold fires, since a new timer first counts in the following
    // frame.
    for (int f = holdFrames + 1; f <= framesHeld; ++f) {
        elapsed += 1 / 60.0;
        // The small margin absorbs rounding: six sixtieths added up can come out just below 0.1,
        // and the tick would otherwise be predicted a frame late.
        if (elapsed + 1e-6 < interval) continue;
        t += interval;
        // The rest is dropped, not carried over. An interval of 0.08 needs five frames (0.083),
        // and the extra 0.003 doesn't shorten the next one; 0.05 needs three frames.
        elapsed = 0;
        // The next interval depends on the sum of the intervals so far, not on the frames really
        // passed, which is why t and elapsed are kept apart.
        interval = Game::VillageLayer::repeatIntervalAfter(static_cast<float>(t));
        at.push_back(f);
    }
    return at;
}

TEST_F(BattleTouchTest, AHeldFingerDeploysFasterAndFaster) {
    // The interval falls in steps as the repeat time grows, from 0.1 through 0.08 to 0.05, and
    // stays at 0.05 however long the finger is held.
    EXPECT_FLOAT_EQ(Game::VillageLayer::repeatIntervalAfter(0.1f), 0.1f);
    EXPECT_FLOAT_EQ(Game::VillageLayer::repeatIntervalAfter(1.5f), 0.08f);
    EXPECT_FLOAT_EQ(Game::VillageLayer::repeatIntervalAfter(2.3f), 0.05f);
    EXPECT_FLOAT_EQ(Game::VillageLayer::repeatIntervalAfter(9), 0.05f);

    const engine::Vec2 at = worldOf(openPoint());
    touches.begin(0, at);
    host.step(18);  // 0.3 s
    EXPECT_TRUE(layer()->isRepeatingExpendTroop());
    // A drop queued in frame 18 reaches the field in frame 19, so after this step the count must
    // match the predicted drops up to frame 18.
    host.step();
    const std::vector<int> expected = repeatFrames(180);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(troops(), static_cast<size_t>(
                            std::count_if(expected.begin(), expected.end(), [](int f) { return f <= 18; })));
    // A drop lands within a point of the finger (and has made one step since).
    host.step();
    ASSERT_EQ(troops(), 1u);
    EXPECT_LT(worldOf(manager()->fetchOffensiveUnit(Game::kUnitBarbarian)[0]->getMapPos()).distance(at), 3);
    // 18 + 1 + 1 = 20 frames have passed, so this brings the hold to the 180 frames for which the
    // prediction was made.
    host.step(180 - 20);
    touches.end(0);
    // Carries out a drop queued in the last held frame. The total also shows that lifting the
    // finger after a repeat doesn't add a tap of its own.
    host.step();
    EXPECT_EQ(troops(), expected.size());
    EXPECT_FALSE(layer()->isRepeatingExpendTroop());
}

TEST_F(BattleTouchTest, TwoFingersDeployTwiceATickAndOneMayLift) {
    const engine::Vec2 a = worldOf(openPoint());
    engine::Vec2 b = a;
    // The second point starts equal to the first and is looked for to the right, left, above and
    // below in turn. Once one lies at least 20 away, the remaining directions are skipped.
    for (engine::Vec2 away :
         {engine::Vec2(40, 0), engine::Vec2(-40, 0), engine::Vec2(0, 40), engine::Vec2(0, -40)})
        if (b.distance(a) < 20) b = worldOf(openPoint(a + away));
    ASSERT_GT(b.distance(a), 20);
    // Both fingers go down together, so they share one hold and one repeat timer.
    touches.beginMany({{0, a}, {1, b}});
    host.step(13);
    ASSERT_TRUE(layer()->isRepeatingExpendTroop());
    host.step(7);  // the first repetition
    // One tick gives one troop for each finger.
    EXPECT_EQ(troops(), 2u);
    touches.end(1);
    EXPECT_TRUE(layer()->isRepeatingExpendTroop());
    // Seven more frames hold one further tick, now with one finger, so the count grows by one and
    // not by two.
    host.step(7);
    EXPECT_EQ(troops(), 3u);
    // Lifting the last finger stops the repeat at once, with no frame in between.
    touches.end(0);
    EXPECT_FALSE(layer()->isRepeatingExpendTroop());
}

TEST_F(BattleTouchTest, HeroesDeployOnATapOnlyAndLandOnAFreeNeighbour) {
    Game::Hero* hero = Game::Hero::create(home(), Game::kHeroPavoLoSet, 1, engine::Vec2());
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(home()->addHero(hero));
    manager()->SelectHero(Game::kHeroPavoLoSet, 1);
    // Choosing a hero clears the troop chosen in SetUp, so the next touches can't deploy a
    // barbarian.
    EXPECT_EQ(manager()->getSelectedUnitType(), Game::UnitType{});

    // A hold deploys nothing.
    touches.hold(0, worldOf(openPoint()), 1.0f);
    host.step();
    // Neither the repeats nor the lifting of the finger after a hold may place the hero.
    EXPECT_TRUE(manager()->fetchOffensiveHero().empty());
    EXPECT_EQ(troops(), 0u);

    // A refused free cell next to a building: the hero goes to the first free neighbour tile.
    std::optional<Base::IntPoint2D> refused;
    // The range stops short of the -44 to 43 used in openPoint, so the neighbour tiles tried below
    // stay inside that range.
    for (int x = -40; x <= 39 && !refused; ++x)
        for (int y = -40; y <= 39 && !refused; ++y) {
            const Game::SmallTile* c = opponent()->getSmallTile(x, y);
            // The cell has to be free in itself and still be refused. A cell under a building
            // would not do.
            if (c && c->kind == Game::SmallTile::kFree && !opponent()->canDeployUnit(cellPos(x, y)))
                refused = Base::IntPoint2D(x, y);
        }
    ASSERT_TRUE(refused.has_value());
    const engine::Vec2 point = cellPos(refused->x, refused->y);
    const Base::IntPoint2D tile = Game::transformMapPosToTilePos(point);
    std::optional<engine::Vec2> expected;
    // The order is the rule under test: the four straight neighbours, then the tile itself, then
    // the diagonals, and the first usable one wins.
    for (const auto& [dx, dy] :
         {std::pair{1, 0}, {0, -1}, {0, 1}, {-1, 0}, {0, 0}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}}) {
        // A tile spans two cells each way. From tile 5 with dx 1 the result is 2 * 6 + 1 = 13: as
        // a cell it belongs to tile 6 (cells 12 and 13), and as a position it is that tile's
        // centre.
        const Base::IntPoint2D next(2 * (tile.x + dx) + 1, 2 * (tile.y + dy) + 1);
        const Game::SmallTile* c = opponent()->getSmallTile(next);
        // An obstacle doesn't block a hero, but a building does. The pointer is tested first
        // because a cell outside the grid may have no entry.
        if (c && (c->kind == Game::SmallTile::kFree || c->kind == Game::SmallTile::kObstacle)) {
            expected = Game::transformSmallTilePosToMapPos(next);
            break;
        }
    }
    ASSERT_TRUE(expected.has_value());

    // A troop there is refused, with the prompt.
    manager()->SelectTroop(Game::kUnitBarbarian, 1);
    // The same point is tried with a troop first, to show that moving to a neighbour tile is
    // special to heroes.
    touches.tap(worldOf(point));
    host.step();
    EXPECT_EQ(troops(), 0u);
    manager()->SelectHero(Game::kHeroPavoLoSet, 1);
    touches.tap(worldOf(point));
    host.step();
    // ASSERT protects the access to the first hero in the next line.
    ASSERT_EQ(manager()->fetchOffensiveHero().size(), 1u);
    EXPECT_LT(manager()->fetchOffensiveHero()[0]->getMapPos().distance(*expected), 0.5f);
    // The same hero twice: only the prompt.
    touches.tap(worldOf(openPoint()));
    host.step();
    EXPECT_EQ(manager()->fetchOffensiveHero().size(), 1u);
}

TEST_F(BattleTouchTest, TheOutlineShowsForARefusedPointOnlyInTheBattleStage) {
    std::optional<engine::Vec2> refused;
    // Takes the first refused cell of whatever kind, since the outline depends on the refusal and
    // not on its cause.
    for (int x = -40; x <= 39 && !refused; ++x)
        for (int y = -40; y <= 39 && !refused; ++y)
            if (!opponent()->canDeployUnit(cellPos(x, y))) refused = cellPos(x, y);
    ASSERT_TRUE(refused.has_value());
    // Hides the outline first, so that the check after the tap sees what the tap did and nothing
    // left from entering the battle.
    layer()->disableOutline();
    touches.tap(worldOf(*refused));
    EXPECT_FALSE(outlineShown());  // waiting stage
    // The battle stage (the first troop begins it): a refused point shows it, a troop hides it.
    touches.tap(worldOf(openPoint()));
    // The queued troop has to be placed before the stage changes; without this step the next
    // refused tap would still fall in the waiting stage.
    host.step();
    ASSERT_EQ(battle()->getBattleStage(), Game::VillageBattle::kStageBattle);
    touches.tap(worldOf(*refused));
    // No step is needed: the outline answers while the touch is being handled.
    EXPECT_TRUE(outlineShown());
    touches.tap(worldOf(openPoint()));
    EXPECT_FALSE(outlineShown());
    // No troop of the kind left: the other prompt, nothing deployed.
    home()->troops().erase(kBarbarians);
    const size_t before = troops();
    touches.tap(worldOf(openPoint()));
    host.step();
    EXPECT_EQ(troops(), before);
}

TEST(BattleSelection, TroopAndHeroExcludeEachOtherTheSpellStaysApart) {
    BattleManager& m = *BattleManager::getInstance();
    // The manager is a singleton, so init gives the test a known empty selection. It is called
    // again at the end to leave none behind for later tests.
    m.init();
    EXPECT_EQ(m.getSelectedSpellType(), BattleManager::kNoSpellSelected);
    EXPECT_EQ(m.getSelectedUnitType(), Game::UnitType{});
    EXPECT_EQ(m.getSelectedHeroType(), Game::HeroType{});
    // The rows build on each other: each starts from the selection the row before left, so their
    // order matters. The archer of level 3 survives the spell, the hero resets it to no type and
    // level 0, and the heal spell lasts through both later choices.
    const struct {
        const char* step;
        void (*apply)(BattleManager&);
        Game::UnitType troop;
        int troopLevel;
        Game::HeroType hero;
        int heroLevel;
        Game::ProjectileType spell;
    } steps[] = {
        {"troop", [](BattleManager& b) { b.SelectTroop(Game::kUnitArcher, 3); }, Game::kUnitArcher, 3,
         Game::HeroType{}, 0, BattleManager::kNoSpellSelected},
        {"spell", [](BattleManager& b) { b.SelectSpell(Game::kProjectileHeal, 2); }, Game::kUnitArcher, 3,
         Game::HeroType{}, 0, Game::kProjectileHeal},
        {"hero", [](BattleManager& b) { b.SelectHero(Game::kHeroNeBoDar, 4); }, Game::UnitType{}, 0,
         Game::kHeroNeBoDar, 4, Game::kProjectileHeal},
        {"troop again", [](BattleManager& b) { b.SelectTroop(Game::kUnitGiant, 1); }, Game::kUnitGiant, 1,
         Game::HeroType{}, 0, Game::kProjectileHeal},
    };
    for (const auto& s : steps) {
        s.apply(m);
        EXPECT_EQ(m.getSelectedUnitType(), s.troop) << s.step;
        EXPECT_EQ(m.getSelectedUnitLevel(), s.troopLevel) << s.step;
        EXPECT_EQ(m.getSelectedHeroType(), s.hero) << s.step;
        EXPECT_EQ(m.getSelectedHeroLevel(), s.heroLevel) << s.step;
        EXPECT_EQ(m.getSelectedSpellType(), s.spell) << s.step;
    }
    m.init();
}

TEST_F(BattleTouchTest, AReplayTakesNoTouch) {
    // The battle stays a live one and just the layer's mode changes, so the mode alone must stop
    // the touches.
    layer()->setGameMode(Game::GAME_MODE_PLAYBACK);
    const engine::Vec2 at = worldOf(openPoint());
    touches.tap(at);
    // A hold follows the tap because the two take different paths: one deploys on release, the
    // other through timers.
    touches.hold(0, at, 1.0f);
    host.step();
    EXPECT_EQ(troops(), 0u);
    // The hold timer must not even start, or it could deploy after the frames checked here.
    EXPECT_FALSE(layer()->isHoldTimerOn());
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST_F(BattleTouchTest, TheFirstDeploymentStartsTheTuneTheEndChangesItAndHomeHasNoBattleView) {
    EXPECT_EQ(logCount("Battle: enter mode"), 1u);
    const std::string before = engine::audio().musicPath();
    touches.tap(worldOf(openPoint()));
    host.step();
    EXPECT_EQ(engine::audio().musicPath(), "audio/android/bgm/combat_music.mp3");
    EXPECT_TRUE(engine::audio().musicLoops());
    engine::audio().playMusic("elsewhere.mp3", true);
    touches.tap(worldOf(openPoint()));
    host.step();
    EXPECT_EQ(engine::audio().musicPath(), "elsewhere.mp3");  // started once
    EXPECT_EQ(logCount("PVPUILayer: setSurrenderText"), 2u);  // every deployment
    // 120 frames are two seconds, time for the troops and the defences to act, so that views exist
    // to be followed home.
    host.step(120);
    manager()->onEndBattle(false);
    EXPECT_EQ(engine::audio().musicPath(), "audio/android/bgm/lost.mp3");
    EXPECT_FALSE(engine::audio().musicLoops());

    // Home again: no view of the battle's troops or shots is left on the layer.
    std::vector<engine::RefPtr<engine::Node>> battleViews;
    // The counted references keep the view nodes alive after the battle lets go of them, so that
    // their parent can still be asked for at the end. Observers that are not nodes are passed over
    // by the cast.
    for (Game::Unit* u : manager()->fetchOffensiveUnit(Game::kUnitBarbarian))
        if (auto* n = dynamic_cast<engine::Node*>(u->getObserver())) battleViews.emplace_back(n);
    for (int side = 0; side < Game::BattleDefences::kSides; ++side)
        for (int type = 0; type < Game::BattleDefences::kLists; ++type)
            for (Game::Projectile* p : Game::Battle::current().defences().projectiles(side, type))
                if (auto* n = dynamic_cast<engine::Node*>(p->getProjectileObserver()))
                    battleViews.emplace_back(n);
    // With an empty list the final loop would check nothing and the test would pass without
    // meaning.
    ASSERT_FALSE(battleViews.empty());
    gm()->onEndBattle();
    host.advance(2.5);
    EXPECT_EQ(scene()->getGameMode(), 0);
    EXPECT_EQ(logCount("Battle: exit mode"), 1u);
    // The battle must let go of its own units and shots too, not just take their views off the
    // layer.
    EXPECT_EQ(manager()->fetchOffensiveCount(), 0);
    EXPECT_EQ(Game::Battle::current().defences().projectileCount(), 0u);
    for (const auto& view : battleViews) EXPECT_EQ(view->parent(), nullptr);
}

// Nothing was deployed, so no battle tune has started and the end must leave the current one
// playing. The test above ends after a deployment and does get a new tune.
TEST_F(BattleTouchTest, EndingBeforeAnyDeploymentLeavesTheTune) {
    engine::audio().playMusic("search.mp3", true);
    manager()->onEndBattle(true);
    EXPECT_EQ(engine::audio().musicPath(), "search.mp3");
}

}  // namespace
}  // namespace apptest
