// A battle without views from a script, and its replay from the tape and seed it reported: both
// give the same result, frame for frame.
#include <gtest/gtest.h>

#include <vector>

#include "Base/Random.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/HeadlessBattle.h"
#include "recording_ports.h"
#include "troop_fixture.h"

namespace {

// Every blow fells its building: progress, stars and the end follow from the falls.
class FellingRules final : public Game::BattleRules {
public:
    void attackBuildingByUnit(Game::Building* b, Game::UnitType type, int, float) override {
        if (b->isDestroyed()) return;
        b->setCurrentHP(0, type);
        b->getVillage()->destroyBuilding(b);
        Game::VillageBattle* rules = &Game::Battle::current().rules();
        if (b->getType() == Game::kBuildingWall) return;
        rules->setDefenserBuildingDestroy(rules->getDefenserBuildingDestroy() + 1);
        if (b->getVillage()->nonWallBuildingArray().empty()) rules->endBattle();
    }
};

class HeadlessTest : public villagetest::TroopTest {
protected:
    void SetUp() override {
        TroopTest::SetUp();
        build(home, Game::kBuildingTownHall, 0, 0);
    }
    // A headless battle on the felling rules, run to its end.
    Game::HeadlessResult felled(Game::HeadlessBattle battle) {
        battle.battle().setHitRules(&felling);
        return battle.run();
    }
    // The same defender each time, ids included.
    void buildDefender(Game::Village& v) {
        build(v, Game::kBuildingTownHall, 6, 6, 901);
        build(v, Game::kBuildingGoldStorage, -8, 6, 902);
        build(v, Game::kBuildingCannon, 6, -8, 903);
    }
    void army() {
        home.troops().clear();
        home.troops()[Game::kUnitBarbarian << 16 | 1] = 4;
        home.troops()[Game::kUnitGiant << 16 | 1] = 1;
    }

    FellingRules felling;
    villagetest::RecordingRequestSink sink;
};

TEST_F(HeadlessTest, AScriptedBattleAndItsReplayEndAlike) {
    army();
    const std::vector<Game::ScriptedDeployment> script = {
        {60, 1, Game::kUnitBarbarian, 1, cellCentre(-30, -30)},
        {60, 1, Game::kUnitBarbarian, 1, cellCentre(-30, -28)},
        {120, 1, Game::kUnitGiant, 1, cellCentre(30, -30)},
        {150, 1, Game::kUnitArcher, 1, cellCentre(30, 30)},  // the army has none: refused
        {200, 1, Game::kUnitBarbarian, 1, cellCentre(30, 30)},
    };
    Game::Village first, second, third;
    buildDefender(first);
    const Game::HeadlessResult live = felled(Game::HeadlessBattle::live(home, first, 0xC0FFEE, script));
    ASSERT_TRUE(live.ended);
    EXPECT_EQ(live.seed, 0xC0FFEEu);
    ASSERT_EQ(live.tape.size(), 4u);
    EXPECT_EQ(live.tape[0].frame, 0u);
    EXPECT_EQ(live.tape[2].frame, 60u);
    EXPECT_EQ(live.tape[3].frame, 140u);
    EXPECT_EQ(home.troops().at(Game::kUnitBarbarian << 16 | 1), 1u);
    EXPECT_GT(live.endFrame, 0u);
    EXPECT_EQ(live.seconds, (live.endFrame + 1 + 59) / 60);
    EXPECT_TRUE(sink.sent.empty()) << "the run keeps its reports to itself";

    buildDefender(second);
    army();
    const Game::HeadlessResult replay =
        felled(Game::HeadlessBattle::replay(home, second, live.tape, live.seed, live.seconds));
    ASSERT_TRUE(replay.ended);
    EXPECT_EQ(replay.stars, live.stars);
    EXPECT_EQ(replay.progress, live.progress);
    EXPECT_EQ(replay.lootGold, live.lootGold);
    EXPECT_EQ(replay.destroyed, live.destroyed);
    EXPECT_EQ(replay.endFrame, live.endFrame);
    EXPECT_EQ(home.troops().at(Game::kUnitBarbarian << 16 | 1), 4u) << "a replay spends nothing";
    EXPECT_TRUE(sink.sent.empty());

    // The same script on the same village and seed gives the same battle again.
    buildDefender(third);
    army();
    const Game::HeadlessResult again = felled(Game::HeadlessBattle::live(home, third, 0xC0FFEE, script));
    EXPECT_EQ(again.destroyed, live.destroyed);
    EXPECT_EQ(again.endFrame, live.endFrame);
    EXPECT_EQ(again.stars, live.stars);
}

}  // namespace
