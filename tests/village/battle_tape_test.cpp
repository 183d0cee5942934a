// Deployments on frames: the player's touches wait for the next 1/60 s step and go out with its
// frame; a replay plays its tape frame by frame and sends nothing; the clan castle's troops
// drop one by one; bad tape nodes do nothing; the guards take their cells at the battle's start.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Base/Random.h"
#include "Village/Battle/BattleClock.h"
#include "Village/Battle/BattleModePort.h"
#include "Village/Battle/BattleStart.h"
#include "Village/Battle/BattleTape.h"
#include "Village/SpriteDelegates.h"
#include "recording_ports.h"
#include "troop_fixture.h"

namespace {

using Game::TapeNode;

TapeNode node(uint32_t frame, uint32_t kind, uint32_t type, uint32_t level = 1, float x = 100,
              float y = 100) {
    TapeNode n{};
    n.frame = frame;
    n.kind = kind;
    n.type = type;
    n.level = level;
    n.x = x;
    n.y = y;
    return n;
}

TEST(BattleTape, NodesAreIssuedOnTheirFrameInTapeOrderAndNeverLate) {
    const Game::BattleTape tape = {node(0, 1, 1), node(3, 1, 2), node(5, 1, 3), node(5, 1, 4), node(9, 1, 5)};
    size_t cursor = 0;
    std::vector<uint32_t> issued;  // frame * 100 + type
    const auto issue = [&](uint32_t frame) {
        Game::playTapeFrame(tape, cursor, frame,
                            [&](const TapeNode& n) { issued.push_back(frame * 100 + n.type); });
    };
    // Playing starts at frame 4: the nodes of frames 0 and 3 have passed and are skipped.
    issue(4);
    EXPECT_TRUE(issued.empty());
    EXPECT_EQ(cursor, 2u);
    issue(5);
    issue(6);
    issue(9);
    issue(10);
    EXPECT_EQ(issued, (std::vector<uint32_t>{503, 504, 905}));
    EXPECT_EQ(cursor, tape.size());
}

// The battle mode without a scene: the clock steps the battle world; the stage's begin restarts
// the clock; the end stops it.
struct Mode : Game::BattleSteps, Game::BattleModePort {
    Game::BattleClock clock;
    int ends = 0;
    bool getBattleBegan() const override { return Game::battleWorld().getBattleBegan(); }
    void updateBattleFrame() override { Game::battleWorld().updateBattleFrame(clock); }
    void updateOffenceUnitState(float dt) override { Game::battleWorld().updateOffenceUnitState(dt); }
    void onBattleStageBegin() override { clock.restart(); }
    void onEndBattle(bool) override {
        ++ends;
        clock.stop();
    }
};

class TapeTest : public villagetest::TroopTest {
protected:
    void SetUp() override {
        TroopTest::SetUp();
        battle()->matchBegin();
        Game::battleWorld().clear();
        build(defender, Game::kBuildingTownHall, 30, 30);
        build(defender, Game::kBuildingCannon, 30, -30);
        build(home, Game::kBuildingTownHall, 0, 0);
        home.troops()[1 << 16 | 1] = 3;
        Game::setBattleModePort(&mode);
    }
    void TearDown() override {
        Game::setBattleModePort(nullptr);
        challenger.clean();
        TroopTest::TearDown();
    }
    size_t units(Game::UnitType type) { return Game::battleWorld().fetchOffensiveUnit(type).size(); }
    // Steps until the battle world has counted `frames` frames (or the battle is over).
    void runToFrame(uint32_t frames) {
        while (Game::battleWorld().getBattleFrameCount() < frames && mode.clock.isRunning())
            mode.clock.tick();
    }
    std::vector<uint32_t> sentIds() const {
        std::vector<uint32_t> ids;
        for (const auto& r : sink.sent) ids.push_back(r[2] | r[3] << 8);
        return ids;
    }
    uint32_t sentFrame(size_t i) const {
        const auto& r = sink.sent.at(i);
        return r[4] | r[5] << 8 | r[6] << 16 | static_cast<uint32_t>(r[7]) << 24;
    }

    villagetest::RecordingRequestSink sink;
    Game::Village challenger;
    Mode mode;
};

TEST_F(TapeTest, AReplayPlaysItsTapeByFrameAndSendsNothing) {
    Game::Hero* own = guard(home, Game::kHeroPavoLoSet, 5, 5);
    own->setCurrentHP(500);
    home.addPoint(40);
    const std::vector<TapeNode> tape = {node(0, 1, Game::kUnitBarbarian),
                                        node(5, 1, Game::kUnitArcher),
                                        node(5, 1, Game::kUnitGiant),
                                        node(7, 3, Game::kUnitBarbarian),     // no such kind
                                        node(8, 1, 14),                       // no such troop
                                        node(8, 1, Game::kUnitBarbarian, 9),  // no army holds this level
                                        node(9, 2, 6),                        // no such hero
                                        node(10, 2, Game::kHeroPavoLoSet)};
    challenger.unserializeBattleTapeNode(tape.data(), static_cast<uint32_t>(tape.size()), 3);
    mode.clock.start(&mode);
    const uint32_t seed = Game::startBattle({&challenger, &defender, &home, nullptr, true, 4321, 3}, nullptr);
    EXPECT_EQ(seed, 4321u);
    EXPECT_EQ(Game::getSeed(), 4321u);
    EXPECT_EQ(battle()->getCountDown(), 3u);

    mode.clock.tick(2);  // the first frame step issues frame 0
    EXPECT_EQ(units(Game::kUnitBarbarian), 1u);
    runToFrame(5);
    EXPECT_EQ(units(Game::kUnitArcher), 0u);
    runToFrame(6);
    EXPECT_EQ(units(Game::kUnitArcher), 1u);
    EXPECT_EQ(units(Game::kUnitGiant), 1u);
    runToFrame(12);
    EXPECT_EQ(units(Game::kUnitBarbarian), 1u);
    EXPECT_EQ(Game::battleWorld().fetchOffensiveHero().size(), 1u);
    EXPECT_EQ(Game::battleWorld().getBattleTapeNodeIndex(), tape.size());

    // The replay's three seconds end it; the player's village is as it was.
    runToFrame(1000);
    EXPECT_EQ(mode.ends, 1);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(home.troops().at(1 << 16 | 1), 3u);
    EXPECT_EQ(home.getPoint(), 40);
    EXPECT_EQ(own->getCurrentHP(), 500u);
}

// A hostile tape: positions that are not numbers, infinite or off the map are dropped at load
// (placing them would convert them to cells), and its length is clamped to the two stages.
TEST_F(TapeTest, ATapeDropsNodesOffTheMapAndClampsItsLength) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<TapeNode> tape = {
        node(0, 1, Game::kUnitBarbarian, 1, nan, 100),   node(0, 1, Game::kUnitBarbarian, 1, 100, inf),
        node(0, 2, Game::kHeroPavoLoSet, 1, -inf, 100),  node(0, 1, Game::kUnitBarbarian, 1, 3.0e38f, 100),
        node(0, 1, Game::kUnitBarbarian, 1, 100, -2201), node(0, 1, Game::kUnitBarbarian, 1, 2200, 100),
        node(1, 1, Game::kUnitBarbarian, 1, -2200, 2199)};
    challenger.unserializeBattleTapeNode(tape.data(), static_cast<uint32_t>(tape.size()), 0xFFFFFFFFu);
    ASSERT_EQ(challenger.battleTape().size(), 1u);
    EXPECT_EQ(challenger.battleTape()[0].frame, 1u);
    EXPECT_EQ(challenger.getPlaybackBattleTime(), 210u);

    mode.clock.start(&mode);
    Game::startBattle({&challenger, &defender, &home, nullptr, true, 1, challenger.getPlaybackBattleTime()},
                      nullptr);
    EXPECT_EQ(battle()->getCountDown(), 210u);
    runToFrame(3);
    EXPECT_EQ(units(Game::kUnitBarbarian), 1u);
    EXPECT_TRUE(sink.sent.empty());
}

// Where the guards' views were made.
class RecordingHeroViews final : public Game::IHeroSpriteDelegate {
public:
    Game::IHeroObserver* loadHeroSprite(Game::HeroType type, int, const engine::Vec2& p, float,
                                        bool) override {
        made.emplace_back(type, p);
        return &view;
    }
    std::vector<std::pair<int, engine::Vec2>> made;
    Game::IHeroObserver view;
};

// The guards take their cells beside their thrones from the generator at the battle start's seed
// point, with views or without: the replay places them where the live battle did and both reach
// the first step with the same generator state. A hurt guard stays home: no cell, no target.
TEST_F(TapeTest, GuardsAreStationedAtTheSeedPointAliveAndInTheReplay) {
    Game::Building* throne = build(defender, Game::kBuildingHeroThrone, -20, 10);
    Game::Hero* pavo = guard(defender, Game::kHeroPavoLoSet, 0, 0, throne);
    Game::Hero* hurt = guard(defender, Game::kHeroNeBoDar, 0, 0, throne);
    Game::Hero* fen = guard(defender, Game::kHeroFenTor, 0, 0, throne);
    hurt->setCurrentHP(10);
    struct Start {
        std::vector<engine::Vec2> cells;
        uint32_t generator;
    };
    const auto start = [&](bool playback, Game::IHeroSpriteDelegate* views) {
        Game::battleWorld().clear();
        battle()->matchBegin();
        for (Game::Hero* h : {pavo, hurt, fen}) h->setMapPos(cellCentre(0, 0));
        Game::setSeed(9876);
        const Game::BattleStart s{
            playback ? &challenger : &home, &defender, &home, nullptr, playback, 9876, 3};
        Game::startBattle(s, [&] {
            if (views) defender.loadHeroSprites(views);
        });
        return Start{{pavo->getMapPos(), hurt->getMapPos(), fen->getMapPos()}, Game::getSeed()};
    };
    const Start live = start(false, nullptr);
    RecordingHeroViews views;
    const Start replay = start(true, &views);
    EXPECT_EQ(live.cells, replay.cells);
    EXPECT_EQ(live.generator, replay.generator);
    EXPECT_NE(live.generator, 9876u);  // the cells were drawn
    EXPECT_LT(pavo->getMapPos().distance(throne->getMapPos()), 300.0f);
    EXPECT_LT(fen->getMapPos().distance(throne->getMapPos()), 300.0f);
    // The views come where the guards stand, none for the hurt one.
    ASSERT_EQ(views.made.size(), 2u);
    EXPECT_EQ(views.made[0], std::make_pair(static_cast<int>(Game::kHeroPavoLoSet), pavo->getMapPos()));
    EXPECT_EQ(views.made[1], std::make_pair(static_cast<int>(Game::kHeroFenTor), fen->getMapPos()));
    EXPECT_EQ(pavo->getObserver(), &views.view);
    EXPECT_EQ(hurt->getObserver(), nullptr);
    EXPECT_EQ(hurt->getMapPos(), cellCentre(0, 0));
    EXPECT_FALSE(hurt->getIsBattle());
    const std::vector<Game::Hero*> inReach =
        Game::battleWorld().rangeDefensiveHero(defender, cellCentre(0, 0), 100000);
    EXPECT_EQ(inReach, (std::vector<Game::Hero*>{pavo, fen}));
    pavo->setObserver(nullptr);
    fen->setObserver(nullptr);
}

TEST_F(TapeTest, TouchDeploymentsRunOnTheNextStepWithItsFrame) {
    mode.clock.start(&mode);
    Game::startBattle({&home, &defender, &home, nullptr, false, 0, 0}, nullptr);
    ASSERT_EQ(battle()->getBattleStage(), Game::VillageBattle::kStageWaiting);
    mode.clock.tick(150);  // a second and a bit of the wait
    EXPECT_EQ(battle()->getCountDown(), 29u);
    EXPECT_TRUE(Game::battleWorld().queueDeployment(node(0, 1, Game::kUnitBarbarian)));
    EXPECT_EQ(units(Game::kUnitBarbarian), 0u);
    mode.clock.tick();  // an odd tick: no frame step
    EXPECT_EQ(units(Game::kUnitBarbarian), 0u);
    mode.clock.tick();
    EXPECT_EQ(units(Game::kUnitBarbarian), 1u);
    EXPECT_EQ(battle()->getBattleStage(), Game::VillageBattle::kStageBattle);
    EXPECT_EQ(battle()->getCountDown(), 180u);
    EXPECT_EQ(home.troops().at(1 << 16 | 1), 2u);
    mode.clock.tick(Game::BattleClock::kTicksPerSecond);
    EXPECT_EQ(battle()->getCountDown(), 179u) << "the wait's seconds do not carry over";

    // Later deployments carry the frames of their steps; one the army cannot give goes nowhere.
    mode.clock.tick(10);
    Game::battleWorld().queueDeployment(node(0, 1, Game::kUnitBarbarian));
    Game::battleWorld().queueDeployment(node(0, 1, Game::kUnitArcher));
    mode.clock.tick(2);
    mode.clock.tick(20);
    Game::battleWorld().queueDeployment(node(0, 1, Game::kUnitBarbarian));
    mode.clock.tick(2);
    EXPECT_EQ(units(Game::kUnitBarbarian), 3u);
    EXPECT_EQ(units(Game::kUnitArcher), 0u);
    EXPECT_EQ(home.troops().count(1 << 16 | 1), 0u);
    ASSERT_EQ(sentIds(), (std::vector<uint32_t>{0x0410, 0x0412, 0x0412, 0x0412}));
    EXPECT_EQ(sentFrame(1), 0u);
    EXPECT_EQ(sentFrame(2), 66u);
    EXPECT_EQ(sentFrame(3), 77u);
}

TEST_F(TapeTest, NoDeploymentOutsideABattle) {
    EXPECT_FALSE(Game::battleWorld().queueDeployment(node(0, 1, Game::kUnitBarbarian)));
    EXPECT_EQ(Game::battleWorld().queuedDeployments(), 0u);
    EXPECT_FALSE(battle()->expendUnit({0, 0}, Game::kUnitBarbarian, 1));
    EXPECT_EQ(home.troops().at(1 << 16 | 1), 3u);
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(TapeTest, TheClanTroopsDropOneByOneGroupByGroup) {
    home.clanTroops()[Game::kUnitArcher << 16 | 1] = 2;
    home.clanTroops()[Game::kUnitBarbarian << 16 | 1] = 3;
    Game::battleWorld().setArmy(&home, nullptr);
    EXPECT_EQ(Game::battleWorld().expendUnit(Game::kUnitClanTroops, 0, cellCentre(-30, -30)), nullptr);
    std::vector<int> barbarians, archers;  // the calls on which one appeared
    for (int call = 1; call <= 40; ++call) {
        const size_t b = units(Game::kUnitBarbarian), a = units(Game::kUnitArcher);
        Game::battleWorld().updateOffenceUnitState(1.0f / 60);
        if (units(Game::kUnitBarbarian) > b) barbarians.push_back(call);
        if (units(Game::kUnitArcher) > a) archers.push_back(call);
    }
    EXPECT_EQ(barbarians, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(archers, (std::vector<int>{34, 35}));

    // With no clan troops the drop ends at once.
    Game::battleWorld().clear();
    home.clanTroops().clear();
    Game::battleWorld().setArmy(&home, nullptr);
    Game::battleWorld().expendUnit(Game::kUnitClanTroops, 0, cellCentre(-30, -30));
    for (int call = 0; call < 40; ++call) Game::battleWorld().updateOffenceUnitState(1.0f / 60);
    EXPECT_EQ(Game::battleWorld().fetchOffensiveCount(), 0);
    EXPECT_EQ(Game::battleWorld().getClanDeployedFrameCount(), 0u);
}

}  // namespace
