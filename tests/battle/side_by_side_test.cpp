// Two battles in one process, each its own Battle on its own villages, stepped in turn: each
// comes out as it does when it runs alone, frame for frame, and so do their replays.
#include <map>
#include <memory>
#include <vector>

#include "Village/Battle/Battle.h"
#include "battle_fixture.h"

namespace {

using battletest::edgePoint;

class SideBySideTest : public battletest::FixtureBattleTest {
protected:
    struct Pair {
        std::unique_ptr<Game::Village> attacker, defender;
    };
    // Fresh villages of the fixtures seeded `villageSeed` and the next, the attacker with `army`.
    static Pair villages(uint32_t villageSeed, const std::map<uint32_t, uint32_t>& army) {
        return {village(fixture(villageSeed, "Chief"), 1, &army, true),
                village(fixture(villageSeed + 1, "Neighbour"), 2, nullptr, true)};
    }
    // Every troop of the army round the map's edge, one every 6 frames from the first second on.
    static std::vector<Game::ScriptedDeployment> script(const std::map<uint32_t, uint32_t>& army, int turn) {
        std::vector<Game::ScriptedDeployment> out;
        uint32_t frame = 60;
        int side = turn;
        for (const auto& [key, count] : army)
            for (uint32_t i = 0; i < count; ++i, frame += 6, ++side)
                out.push_back({frame, Game::kTapeTroop, key >> 16, key & 0xFFFF,
                               edgePoint(side, static_cast<float>(side % 50) / 25.0f - 1.0f)});
        return out;
    }
};

// Steps both until both are over, one master tick of each in turn.
void runInTurn(Game::HeadlessBattle& a, Game::HeadlessBattle& b) {
    bool goesOn = true;
    while (goesOn) {
        goesOn = a.tick();
        goesOn = b.tick() || goesOn;
    }
}

TEST_F(SideBySideTest, TwoBattlesSteppedInTurnComeOutAsEachAlone) {
    const std::map<uint32_t, uint32_t> army = {{1u << 16 | 3, 40}, {2u << 16 | 3, 30}, {4u << 16 | 2, 12}};
    const uint32_t seeds[2] = {0x5EED0001, 0x0BADCAFE};
    const uint32_t villageSeeds[2] = {2, 7};

    Game::HeadlessResult alone[2];
    Game::BattleDigests aloneDigests[2];
    for (int i = 0; i < 2; ++i) {
        Pair p = villages(villageSeeds[i], army);
        alone[i] = Game::runHeadlessBattle(*p.attacker, *p.defender, seeds[i], script(army, i), 240,
                                           &aloneDigests[i]);
        ASSERT_TRUE(alone[i].ended) << battletest::describe(alone[i]);
    }

    Pair pairs[2] = {villages(villageSeeds[0], army), villages(villageSeeds[1], army)};
    Game::BattleDigests digests[2];
    Game::HeadlessBattle first = Game::HeadlessBattle::live(*pairs[0].attacker, *pairs[0].defender, seeds[0],
                                                            script(army, 0), 240, &digests[0]);
    Game::HeadlessBattle second = Game::HeadlessBattle::live(*pairs[1].attacker, *pairs[1].defender, seeds[1],
                                                             script(army, 1), 240, &digests[1]);
    EXPECT_NE(&first.battle(), &second.battle());
    runInTurn(first, second);
    const Game::HeadlessResult* together[2] = {&first.result(), &second.result()};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(battletest::sameOutcome(alone[i], *together[i]))
            << i << "\nalone    " << battletest::describe(alone[i]) << "\ntogether "
            << battletest::describe(*together[i]);
        EXPECT_EQ(alone[i].seed, together[i]->seed) << i;
        EXPECT_EQ(alone[i].tape.size(), together[i]->tape.size()) << i;
        EXPECT_LT(battletest::firstDifference(aloneDigests[i], digests[i]), 0) << i;
    }
    EXPECT_FALSE(battletest::sameOutcome(alone[0], alone[1])) << "two different battles";

    // Their replays, side by side too, give the battles again.
    Pair replays[2] = {villages(villageSeeds[0], army), villages(villageSeeds[1], army)};
    Game::BattleDigests replayDigests[2];
    Game::HeadlessBattle firstReplay =
        Game::HeadlessBattle::replay(*replays[0].attacker, *replays[0].defender, alone[0].tape, alone[0].seed,
                                     alone[0].seconds, &replayDigests[0]);
    Game::HeadlessBattle secondReplay =
        Game::HeadlessBattle::replay(*replays[1].attacker, *replays[1].defender, alone[1].tape, alone[1].seed,
                                     alone[1].seconds, &replayDigests[1]);
    runInTurn(firstReplay, secondReplay);
    EXPECT_TRUE(battletest::sameOutcome(alone[0], firstReplay.result()))
        << battletest::describe(firstReplay.result());
    EXPECT_TRUE(battletest::sameOutcome(alone[1], secondReplay.result()))
        << battletest::describe(secondReplay.result());
    EXPECT_LT(battletest::firstDifference(aloneDigests[0], replayDigests[0]), 0);
    EXPECT_LT(battletest::firstDifference(aloneDigests[1], replayDigests[1]), 0);
}

}  // namespace
