// Battles without views on the development server's fixture villages, read with the shipped
// tables: the attacker's army, a defender, and scripts that deploy round the map's edge.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ClientVillage.h"
#include "Village/Battle/HeadlessBattle.h"
#include "Village/Village.h"
#include "VillageFixture.h"

namespace battletest {

// The troop kinds an army can hold.
constexpr uint32_t kTroopKinds = 10;

// A deployment point on the map's edge: side 0..3, `along` in -1..1.
inline engine::Vec2 edgePoint(int side, float along) {
    const float a = 2000.0f * along;
    const engine::Vec2 points[] = {{a, -2150}, {-2150, a}, {a, 2100}, {2100, a}};
    return points[side & 3];
}

inline std::string describe(const std::vector<Game::ScriptedDeployment>& script) {
    std::string out;
    for (const Game::ScriptedDeployment& d : script)
        out += "(" + std::to_string(d.frame) + "," + std::to_string(d.kind) + "," + std::to_string(d.type) +
               "," + std::to_string(d.level) + "," + std::to_string(d.point.x) + "," +
               std::to_string(d.point.y) + ") ";
    return out;
}

inline std::string describe(const Game::HeadlessResult& r) {
    std::string out = std::to_string(r.stars) + " stars, " + std::to_string(r.progress) + "%, gold " +
                      std::to_string(r.lootGold) + ", elixir " + std::to_string(r.lootElixir) +
                      ", end frame " + std::to_string(r.endFrame) + ", destroyed";
    for (uint16_t id : r.destroyed) out += " " + std::to_string(id);
    return out;
}

// What decides a battle, as a replay must give it again.
inline bool sameOutcome(const Game::HeadlessResult& a, const Game::HeadlessResult& b) {
    return a.ended == b.ended && a.stars == b.stars && a.progress == b.progress && a.lootGold == b.lootGold &&
           a.lootElixir == b.lootElixir && a.destroyed == b.destroyed && a.endFrame == b.endFrame;
}

// The first step where two digest lists differ, or -1.
inline long firstDifference(const Game::BattleDigests& a, const Game::BattleDigests& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// The count of random battles: VILLAGE_BATTLE_CASES, 3 when unset or unreadable.
inline int randomCases() {
    const char* setting = std::getenv("VILLAGE_BATTLE_CASES");
    char* end = nullptr;
    const long n = setting ? std::strtol(setting, &end, 10) : 0;
    return setting && end != setting && !*end && n > 0 && n <= 100000 ? static_cast<int>(n) : 3;
}

class FixtureBattleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(devserver::loadClientBattleTables(VILLAGE_RESOURCES_DIR));
        tables_ = std::make_unique<devserver::FixtureTables>();
        ASSERT_TRUE(tables_->load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV"));
    }
    static void TearDownTestSuite() { tables_.reset(); }

    static devserver::FixtureVillage fixture(uint32_t seed, const char* name, uint32_t hall = 9) {
        return buildVillage(*tables_, {seed, hall, name});
    }
    // A town-hall level the shipped tables have, at random.
    static uint32_t randomHall(std::mt19937& random) { return 1 + random() % tables_->topHallLevel(); }
    // A client village of `fixture` with `army` (type << 16 | level -> count) in its troops, and
    // with the fixture's heroes when `heroes`.
    static std::unique_ptr<Game::Village> village(const devserver::FixtureVillage& fixture, uint32_t uid,
                                                  const std::map<uint32_t, uint32_t>* army = nullptr,
                                                  bool heroes = false) {
        auto v = std::make_unique<Game::Village>();
        devserver::loadClientVillage(*v, fixture, uid);
        if (heroes) devserver::loadClientHeroes(*v, fixture, uid);
        if (army) v->troops() = *army;
        return v;
    }

    // One deployment at a random step of the first 30 s, at a random point of the edge.
    static Game::ScriptedDeployment randomDeployment(std::mt19937& random, uint32_t kind, uint32_t type,
                                                     uint32_t level) {
        const uint32_t frame = 60 + static_cast<uint32_t>(random() % 1800);
        const int side = static_cast<int>(random() % 4);
        const float along = static_cast<float>(random() % 2001) / 1000.0f - 1.0f;
        return {frame, kind, type, level, edgePoint(side, along)};
    }
    // A live battle of `script` (from `seed`) on fresh villages of the two fixtures, with their
    // heroes when `heroes`, ends and its replay agrees with it frame for frame.
    static void expectReplayAlike(const devserver::FixtureVillage& attackerFixture,
                                  const devserver::FixtureVillage& defenderFixture,
                                  const std::map<uint32_t, uint32_t>& army,
                                  const std::vector<Game::ScriptedDeployment>& script, uint32_t seed,
                                  const std::string& label, bool heroes = false) {
        auto attacker = village(attackerFixture, 1, &army, heroes);
        auto defender = village(defenderFixture, 2, nullptr, heroes);
        auto replayArmy = village(attackerFixture, 1, &army, heroes);
        auto replayDefender = village(defenderFixture, 2, nullptr, heroes);
        Game::BattleDigests liveDigests, replayDigests;
        const Game::HeadlessResult live =
            Game::runHeadlessBattle(*attacker, *defender, seed, script, 240, &liveDigests);
        const Game::HeadlessResult replay = Game::replayHeadlessBattle(
            *replayArmy, *replayDefender, live.tape, live.seed, live.seconds, &replayDigests);
        const long differs = firstDifference(liveDigests, replayDigests);
        EXPECT_TRUE(live.ended) << label;
        EXPECT_TRUE(sameOutcome(live, replay) && differs < 0)
            << label << ", first differing frame " << (differs < 0 ? 0 : differs + 1) << "\nscript "
            << describe(script) << "\nbattle " << describe(live) << "\nreplay " << describe(replay);
    }

    static std::unique_ptr<devserver::FixtureTables> tables_;
};

inline std::unique_ptr<devserver::FixtureTables> FixtureBattleTest::tables_;

}  // namespace battletest
