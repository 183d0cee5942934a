// The battle's stages on the battle clock, its stakes, stars, progress and trophies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Random.h"
#include "DataManager/BuildingTable.h"
#include "Village/Battle/BattleClock.h"
#include "Village/Battle/BattleModePort.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/IVillageObserver.h"
#include "Village/VillageBattle.h"
#include "model_fixture.h"
#include "recording_ports.h"

namespace {

using Game::VillageBattle;

// The battle events an attacker's HUD hears, as text.
struct BattleEvents : Game::IVillageObserver {
    std::vector<std::string> heard;
    void onBattleWaitingCountdown(int s) override { heard.push_back("wait " + std::to_string(s)); }
    void onBattleCountdown(int s) override { heard.push_back("count " + std::to_string(s)); }
    void onBattleChangeProgress(int p) override { heard.push_back("progress " + std::to_string(p)); }
    void onBattleChangeStar(int n) override { heard.push_back("stars " + std::to_string(n)); }
    void onBattleReady() override { heard.push_back("ready"); }
    void onBattleBegin() override { heard.push_back("begin"); }
    void onBattleEnd() override { heard.push_back("end"); }
};

// The battle mode as the main scene runs it: the clock's frame step hands the clock's seconds to
// the rules, and the stage's begin restarts the clock.
struct Mode : Game::BattleSteps, Game::BattleModePort {
    Game::BattleClock clock;
    VillageBattle* rules = nullptr;
    bool began = false;
    int ends = 0;
    uint64_t frames = 0;  // 1/60 s steps since the start, across the restart
    uint64_t endFrame = 0;

    bool getBattleBegan() const override { return began; }
    void updateBattleFrame() override {
        ++frames;
        rules->tickClock(clock.seconds());
        if (began) rules->updateFrame(0);
    }
    void onBattleStageBegin() override {
        clock.restart();
        began = true;
    }
    void onEndBattle(bool) override {
        ++ends;
        endFrame = frames;
        clock.stop();
    }
};

class BattleFlowTest : public villagetest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        writeRes("CSV/battle_point.csv",
                 "RangeBottom,RangeTop,ConquerPoint,DefeatPoint\nint,int,int,int\nfixture\nfixture\n"
                 "-1000,1000,25,-12\n");
        ASSERT_TRUE(Game::loadBattlePointTable("CSV"));
        build(home, Game::kBuildingTownHall, 0, 0);
        build(defender, Game::kBuildingTownHall, 0, 0);
        build(defender, Game::kBuildingCannon, 10, 10);
        build(defender, Game::kBuildingWall, 20, 20);
        home.troops()[0x10001] = 5;
        home.registerVillageObserver(&events);
        mode.rules = &rules;
        Game::setBattleModePort(&mode);
    }
    void TearDown() override {
        Game::setBattleModePort(nullptr);
        Game::battleWorld().clear();
        defender.clean();
        Game::purgeBattlePointTable();
        ModelTest::TearDown();
    }
    // Runs the clock for whole battle seconds.
    void runSeconds(unsigned seconds) {
        mode.clock.tick(static_cast<int>(seconds) * Game::BattleClock::kTicksPerSecond);
    }
    void startLive() {
        mode.clock.start(&mode);
        rules.matchEnd(&home, &defender, false, 0);
    }

    Game::Village defender;
    BattleEvents events;
    Mode mode;
    VillageBattle rules;
};

TEST_F(BattleFlowTest, TheLootFactorFollowsTheTownHallDifference) {
    const std::vector<std::pair<int, float>> cases = {{17, 0.05f}, {5, 0.05f}, {4, 0.1f},  {3, 0.25f},
                                                      {2, 0.5f},   {1, 0.9f},  {0, 1.0f},  {-1, 1.1f},
                                                      {-2, 1.25f}, {-3, 1.5f}, {-4, 2.0f}, {-9, 2.0f}};
    for (const auto& [d, factor] : cases)
        EXPECT_FLOAT_EQ(VillageBattle::lootFactor(d), factor) << "d = " << d;
    startLive();
    EXPECT_FLOAT_EQ(rules.getLootFactor(), 1.0f);
}

TEST_F(BattleFlowTest, TrophiesRoundTowardZeroByStars) {
    const std::vector<std::vector<int>> cases = {
        // conquer, defeat, stars, result
        {25, -12, 0, -12}, {25, -12, 1, 8},  {25, -12, 2, 16}, {25, -12, 3, 25},
        {31, -12, 1, 10},  {31, -12, 2, 20}, {31, -12, 3, 31}, {30, -5, 1, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VillageBattle::trophyResult(c[0], c[1], static_cast<uint32_t>(c[2])), c[3])
            << c[0] << " points, " << c[2] << " stars";
}

TEST_F(BattleFlowTest, ProgressAddsStarsAtHalfAndAtAll) {
    const std::vector<std::vector<uint32_t>> cases = {
        // p0, p1, stars added
        {49, 100, 2}, {50, 100, 1}, {0, 50, 1}, {0, 49, 0}, {60, 99, 0}, {0, 100, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VillageBattle::progressStars(c[0], c[1]), c[2]) << c[0] << " -> " << c[1];

    // Two non-wall buildings (the wall does not count): one down is 50 % and a star.
    startLive();
    rules.beginBattle();
    EXPECT_EQ(rules.getDefenserBuildingTotal(), 2u);
    events.heard.clear();
    rules.setDefenserBuildingDestroy(1);
    EXPECT_EQ(rules.getAttackerProgress(), 50u);
    EXPECT_EQ(rules.getAttackerStar(), 1u);
    rules.setDefenserBuildingDestroy(2);
    EXPECT_EQ(rules.getAttackerStar(), 2u);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"progress 50", "stars 1", "progress 100", "stars 2"}));
}

TEST_F(BattleFlowTest, AnEmptyDefenderHasNoProgress) {
    Game::Village empty;
    rules.matchEnd(&home, &empty, false, 0);
    EXPECT_EQ(rules.getDefenserBuildingTotal(), 0u);
    EXPECT_EQ(rules.getAttackerProgress(), 0u);
    rules.beginBattle();
    rules.setDefenserBuildingDestroy(0);
    EXPECT_EQ(rules.getAttackerProgress(), 0u);
}

TEST_F(BattleFlowTest, TheStagesRunOnTheBattleClock) {
    EXPECT_EQ(rules.getBattleStage(), VillageBattle::kStageIdle);
    EXPECT_FALSE(rules.canExpendUnit());
    startLive();
    EXPECT_EQ(rules.getBattleStage(), VillageBattle::kStageWaiting);
    EXPECT_EQ(rules.getAttackerConquerPoint(), 25);
    EXPECT_EQ(rules.getAttackerDefeatPoint(), -12);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"ready", "wait 30"}));

    runSeconds(29);
    EXPECT_EQ(rules.getCountDown(), 1u);
    EXPECT_EQ(rules.getBattleStage(), VillageBattle::kStageWaiting);
    EXPECT_EQ(rules.getFrameCounter(), 0u);
    runSeconds(1);
    EXPECT_EQ(rules.getBattleStage(), VillageBattle::kStageBattle);
    EXPECT_EQ(rules.getCountDown(), 180u);
    // The tick the stage began in is the new count's first frame step, as a replay's is.
    EXPECT_EQ(mode.clock.ticks(), 2u);

    runSeconds(179);
    EXPECT_EQ(rules.getCountDown(), 1u);
    // The step on which the stage began is its first frame.
    EXPECT_EQ(rules.getFrameCounter(), 179u * 60 + 1);
    events.heard.clear();
    runSeconds(1);
    EXPECT_EQ(mode.ends, 1);
    EXPECT_EQ(rules.getBattleStage(), VillageBattle::kStageIdle);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"count 0", "end"}));
    // Nothing deployed: the defeat points are not taken.
    EXPECT_EQ(home.getPoint(), 0);
}

TEST_F(BattleFlowTest, AnEarlyBeginRestartsTheClockOnce) {
    startLive();
    runSeconds(10);
    rules.beginBattle();
    EXPECT_EQ(rules.getCountDown(), 180u);
    EXPECT_EQ(mode.clock.ticks(), 0u);
    runSeconds(20);
    EXPECT_EQ(rules.getCountDown(), 160u);
    // The waiting stage's seconds do not carry over into the battle stage.
    EXPECT_EQ(mode.ends, 0);
}

TEST_F(BattleFlowTest, TheCountDownStopsAtZero) {
    startLive();
    rules.beginBattle();
    rules.update(177);
    EXPECT_EQ(rules.getCountDown(), 3u);
    rules.update(5);
    EXPECT_EQ(mode.ends, 1);
    EXPECT_EQ(rules.getCountDown(), 0u);
    EXPECT_EQ(rules.getBattleStage(), VillageBattle::kStageIdle);
}

TEST_F(BattleFlowTest, ADeploymentDecidesTheTrophies) {
    // Zero stars, -12 points, 5 trophies: the attacker ends at 0, never below.
    home.addPoint(5);
    startLive();
    rules.beginBattle();
    rules.setDeployed();
    rules.endBattle();
    EXPECT_EQ(home.getPoint(), 0);

    // Two stars of 25 points: 16.
    startLive();
    rules.beginBattle();
    rules.setDeployed();
    rules.setAttackerStar(2);
    rules.endBattle();
    EXPECT_EQ(home.getPoint(), 16);
}

TEST_F(BattleFlowTest, TheBattleEndsWithoutAttackers) {
    // No troops left in the village, none alive on the map and every hero out: the next second ends it.
    home.troops().clear();
    startLive();
    rules.beginBattle();
    runSeconds(1);
    EXPECT_EQ(mode.ends, 1);
}

TEST_F(BattleFlowTest, AReplayHasNoWaitingStageAndRunsItsLength) {
    rules.matchEnd(&home, &defender, true, 95);
    EXPECT_EQ(rules.getBattleStage(), VillageBattle::kStageBattle);
    EXPECT_EQ(rules.getCountDown(), 95u);
    home.troops().clear();
    mode.clock.start(&mode);
    runSeconds(94);
    EXPECT_EQ(mode.ends, 0);
    runSeconds(1);
    EXPECT_EQ(mode.ends, 1);
}

TEST_F(BattleFlowTest, ABattleEndsOnTheSameFrameAtAnyFrameRate) {
    std::vector<uint64_t> endFrames;
    for (const int fps : {30, 60, 24}) {
        SCOPED_TRACE(fps);
        mode.ends = 0;
        mode.frames = 0;
        mode.began = false;
        startLive();
        for (int frame = 0; frame < 300 * fps && mode.ends == 0; ++frame)
            mode.clock.feed(1.0f / static_cast<float>(fps));
        ASSERT_EQ(mode.ends, 1);
        endFrames.push_back(mode.endFrame);
    }
    // 30 s of waiting and 180 s of battle, in 1/60 s steps; the step the battle stage began on is
    // the last of the wait and the first of the battle.
    EXPECT_EQ(endFrames, (std::vector<uint64_t>{210 * 60 - 1, 210 * 60 - 1, 210 * 60 - 1}));
}

TEST_F(BattleFlowTest, TheBattleReportsItsBeginDeploymentsHitsAndEnd) {
    using villagetest::Bytes;
    villagetest::RecordingRequestSink sink;
    defender.record().uid = 0x01020304;
    Game::setSeed(0xA1B2C3D4u);
    startLive();
    rules.beginBattle();
    rules.syncExpendTroop(100.5f, 200.25f, 3, 2);
    rules.setDefenserBuildingDestroy(1);
    rules.syncBattleProgress(7, 250, 0, 250, 0, 50, 1);
    rules.endBattle();
    ASSERT_EQ(sink.sent.size(), 4u);
    EXPECT_EQ(sink.sent[0], (Bytes{0x14, 0, 0x10, 0x04, 0x04, 0x03, 0x02, 0x01, 25,   0,
                                   0,    0, 0xF4, 0xFF, 0xFF, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1}));
    Bytes deploy{0x30, 0,    0x12, 0x04, 0, 0, 0, 0, 0, 0, 0xC9, 0x42, 0, 0x40,
                 0x48, 0x43, 1,    0,    0, 0, 3, 0, 0, 0, 2,    0,    0, 0};
    deploy.resize(48, 0);
    EXPECT_EQ(sink.sent[1], deploy);
    EXPECT_EQ(sink.sent[2], (Bytes{0x1A, 0, 0x13, 0x04, 7, 0, 0, 0, 0xFA, 0, 0, 0,  0,
                                   0,    0, 0,    0xFA, 0, 0, 0, 0, 0,    0, 0, 50, 1}));
    // 50 % and one star of 25 points: 8 trophies.
    EXPECT_EQ(sink.sent[3], (Bytes{0x0F, 0, 0x11, 0x04, 50, 1, 8, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Without a star the defeat points go out in their low 8 bits.
    sink.sent.clear();
    startLive();
    rules.beginBattle();
    rules.endBattle();
    ASSERT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(sink.sent[1], (Bytes{0x0F, 0, 0x11, 0x04, 0, 0, 0xF4, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The battles the analytics hear of, as text.
struct BattleReports final : Game::VillagePlatformPort {
    BattleReports() { Game::setVillagePlatform(this); }
    ~BattleReports() override { Game::setVillagePlatform(nullptr); }
    void reportBattle(uint32_t stars, uint32_t seconds, uint32_t gold, uint32_t elixir,
                      int trophies) override {
        heard.push_back(std::to_string(stars) + " " + std::to_string(seconds) + " " + std::to_string(gold) +
                        " " + std::to_string(elixir) + " " + std::to_string(trophies));
    }
    std::vector<std::string> heard;
};

TEST_F(BattleFlowTest, ABattleWithADeploymentIsReportedAtItsEnd) {
    BattleReports reports;
    startLive();
    rules.beginBattle();
    rules.endBattle();  // nothing deployed: no report
    startLive();
    rules.beginBattle();
    rules.setDeployed();
    clock.advance(42);
    rules.setAttackerStar(2);
    rules.endBattle();
    EXPECT_EQ(reports.heard, (std::vector<std::string>{"2 42 0 0 16"}));
    // A replay reports nothing.
    rules.matchEnd(&home, &defender, true, 60);
    rules.setDeployed();
    rules.endBattle();
    EXPECT_EQ(reports.heard.size(), 1u);
}

TEST_F(BattleFlowTest, AReplaySendsNothingAndLeavesTheTrophies) {
    villagetest::RecordingRequestSink sink;
    home.addPoint(40);
    rules.matchEnd(&home, &defender, true, 60);
    rules.setDeployed();
    rules.syncExpendTroop(1, 1, 1, 1);
    rules.setDefenserBuildingDestroy(2);
    rules.syncBattleProgress(1, 0, 0, 0, 0, 100, 2);
    rules.endBattle();
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(home.getPoint(), 40);
}

}  // namespace
