// A battle through the main scene: the battle manager on the main scene's one schedule, fed the
// engine's frame time at 30 and at 60 frames a second, ends as the same battle without views:
// the same stars, progress, loot, fallen buildings in order and end frame, from the same seed and
// the same deployments.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/Random.h"
#include "ClientVillage.h"
#include "GameManager/BattleManager.h"
#include "Protocol/Battle.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Battle/HeadlessBattle.h"
#include "Village/Village.h"
#include "VillageFixture.h"
#include "fixture.h"

namespace apptest {
namespace {

// What decides a battle, as the server hears it and the battle world keeps it.
struct Outcome {
    uint32_t stars = 0, progress = 0, gold = 0, elixir = 0, endFrame = 0, seed = 0;
    std::vector<uint16_t> destroyed;
    std::vector<uint32_t> deployFrames;  // the frame each deployment was stamped with
};

std::string describe(const Outcome& o) {
    std::string out = std::to_string(o.stars) + " stars, " + std::to_string(o.progress) + "%, gold " +
                      std::to_string(o.gold) + ", elixir " + std::to_string(o.elixir) + ", end frame " +
                      std::to_string(o.endFrame) + ", seed " + std::to_string(o.seed) + ", deployed at";
    for (uint32_t frame : o.deployFrames) out += " " + std::to_string(frame);
    out += ", destroyed";
    for (uint16_t id : o.destroyed) out += " " + std::to_string(id);
    return out;
}

bool operator==(const Outcome& a, const Outcome& b) {
    return a.stars == b.stars && a.progress == b.progress && a.gold == b.gold && a.elixir == b.elixir &&
           a.endFrame == b.endFrame && a.seed == b.seed && a.destroyed == b.destroyed &&
           a.deployFrames == b.deployFrames;
}

// Every troop kind; one deployment every 6 steps from the first second on, round the map's edge.
// The steps are even: at 30 frames a second a frame holds two of them and a touch lands on the first.
std::map<uint32_t, uint32_t> army() {
    std::map<uint32_t, uint32_t> out;
    const uint32_t counts[] = {8, 8, 6, 4, 4, 4, 4, 2, 2, 2};
    for (uint32_t type = 1; type <= 10; ++type) out[type << 16 | 1] = counts[type - 1];
    return out;
}

std::vector<Game::ScriptedDeployment> script(const std::map<uint32_t, uint32_t>& troops) {
    std::vector<Game::ScriptedDeployment> out;
    uint32_t frame = 60;
    int i = 0;
    for (const auto& [key, count] : troops)
        for (uint32_t n = 0; n < count; ++n, ++i, frame += 6) {
            const float a = -1800.0f + 150.0f * static_cast<float>(i / 4 % 24);
            const engine::Vec2 points[] = {{a, -2150}, {-2150, a}, {a, 2100}, {2100, a}};
            out.push_back({frame, Game::kTapeTroop, key >> 16, key & 0xFFFF, points[i % 4]});
        }
    return out;
}

class SceneBattleTest : public AppTest {
protected:
    void SetUp() override {
        startConnectedGame();
        if (HasFatalFailure()) return;
        // The shipped tables and sheet timings, for the scene's battle and the headless one alike.
        ASSERT_TRUE(devserver::loadClientBattleTables(VILLAGE_RESOURCES_DIR));
        ASSERT_TRUE(tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV"));
    }
    void TearDown() override { host.director().setAnimationInterval(1.0 / 60); }

    // The battle played through the scene at `fps`, the home village attacking `defenderFixture`
    // with `troops`; the headless villages are read at the same moments as the scene's.
    Outcome sceneBattle(double fps, const devserver::FixtureVillage& attackerFixture,
                        const devserver::FixtureVillage& defenderFixture,
                        const std::map<uint32_t, uint32_t>& troops,
                        const std::vector<Game::ScriptedDeployment>& deployments) {
        host.director().setAnimationInterval(1.0 / fps);
        Game::Village* home = villages()->getHomeVillage();
        devserver::loadClientVillage(*home, attackerFixture, 1);
        home->troops() = troops;
        headlessAttacker = std::make_unique<Game::Village>();
        devserver::loadClientVillage(*headlessAttacker, attackerFixture, 1);
        headlessAttacker->troops() = troops;

        gm()->matchOpponentBegin();
        host.advance(2.0);
        Game::Village* opponent = villages()->getOpponentVillage();
        EXPECT_NE(opponent, nullptr);
        if (!opponent) return {};
        devserver::loadClientVillage(*opponent, defenderFixture, 2);
        headlessDefender = std::make_unique<Game::Village>();
        devserver::loadClientVillage(*headlessDefender, defenderFixture, 2);
        drainRequests();

        Game::setSeed(0x5CE7E);
        gm()->matchResponseEnd();
        Game::BattleManager* manager = Game::BattleManager::getInstance();
        EXPECT_TRUE(manager->clock().isRunning());
        // Every frame runs the same number of 1/60 s steps; a touch is taken at the next one.
        const uint32_t stepsPerFrame = static_cast<uint32_t>(60 / fps + 0.5);
        uint32_t steps = 0;
        size_t next = 0;
        for (int frame = 0; frame < static_cast<int>(240 * fps) && !manager->getBattleEnded(); ++frame) {
            while (next < deployments.size() && deployments[next].frame <= steps) {
                const Game::ScriptedDeployment& d = deployments[next++];
                EXPECT_TRUE(manager->deployUnit(static_cast<Game::UnitType>(d.type),
                                                static_cast<int>(d.level), d.point));
            }
            host.step();
            steps += stepsPerFrame;
        }
        EXPECT_TRUE(manager->getBattleEnded()) << fps << " fps";
        Outcome o;
        o.destroyed = Game::Battle::current().world().destroyedBuildings();
        o.endFrame = Game::Battle::current().world().getBattleFrameCount();
        readBattleMessages(o);
        gm()->onEndBattle();
        host.advance(3.0);
        return o;
    }

    Outcome headlessBattle(uint32_t seed, const std::vector<Game::ScriptedDeployment>& deployments) {
        const Game::HeadlessResult r =
            Game::runHeadlessBattle(*headlessAttacker, *headlessDefender, seed, deployments, 240);
        EXPECT_TRUE(r.ended);
        Outcome o;
        o.stars = r.stars;
        o.progress = r.progress;
        o.gold = r.lootGold;
        o.elixir = r.lootElixir;
        o.endFrame = r.endFrame;
        o.seed = r.seed;
        o.destroyed = r.destroyed;
        for (const Game::TapeNode& node : r.tape) o.deployFrames.push_back(node.frame);
        return o;
    }

    void drainRequests() {
        net()->update();
        while (shard.readRequest(50)) {
        }
    }
    // The battle's begin (its seed), its deployments and its end (stars, progress, loot) as sent.
    void readBattleMessages(Outcome& o) {
        net()->update();
        bool ended = false;
        while (!ended) {
            auto frame = shard.readRequest(2000);
            if (!frame) break;
            const devserver::FrameView v{&*frame};
            if (v.id() == protocol::MSG_BATTLE_BEGIN) o.seed = v.u32(16);
            if (v.id() == protocol::MSG_BATTLE_DEPLOY) o.deployFrames.push_back(v.u32(4));
            if (v.id() == protocol::MSG_BATTLE_END) {
                o.progress = v.u8(4);
                o.stars = v.u8(5);
                o.gold = v.u32(7);
                o.elixir = v.u32(11);
                ended = true;
            }
        }
        EXPECT_TRUE(ended) << "no battle end was sent";
    }

    devserver::FixtureTables tables;
    std::unique_ptr<Game::Village> headlessAttacker, headlessDefender;
};

TEST_F(SceneBattleTest, AtThirtyAndSixtyFramesASecondTheSceneBattleEndsAsTheHeadlessOne) {
    const devserver::FixtureVillage attackerFixture = buildVillage(tables, {2, 9, "Chief"});
    const devserver::FixtureVillage defenderFixture = buildVillage(tables, {3, 9, "Neighbour"});
    const std::map<uint32_t, uint32_t> troops = army();
    const std::vector<Game::ScriptedDeployment> deployments = script(troops);
    for (double fps : {30.0, 60.0}) {
        const Outcome scene = sceneBattle(fps, attackerFixture, defenderFixture, troops, deployments);
        const Outcome headless = headlessBattle(scene.seed, deployments);
        EXPECT_EQ(scene.deployFrames.size(), deployments.size()) << fps << " fps";
        EXPECT_FALSE(scene.destroyed.empty()) << fps << " fps";
        EXPECT_TRUE(scene == headless)
            << fps << " fps\nscene    " << describe(scene) << "\nheadless " << describe(headless);
    }
}

}  // namespace
}  // namespace apptest
