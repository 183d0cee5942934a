// Plays a battle without views: the fixture's army on a fixture village, then its replay from the
// tape and seed the battle reported, and prints both results.
//   village_battle [--seed N] [--village N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ClientVillage.h"
#include "Village/Battle/HeadlessBattle.h"
#include "Village/Village.h"
#include "VillageFixture.h"

namespace {

// Every troop of the army, one every 6 frames from the first second on, round the map's edge.
std::vector<Game::ScriptedDeployment> script(const Game::Village& attacker) {
    std::vector<Game::ScriptedDeployment> out;
    uint32_t frame = 60;
    int side = 0;
    for (const auto& [key, count] : attacker.troops()) {
        for (uint32_t i = 0; i < count; ++i, frame += 6, ++side) {
            const float along = -2000.0f + 40.0f * static_cast<float>(side % 100);
            const engine::Vec2 corners[] = {{along, -2150}, {-2150, along}, {along, 2100}, {2100, along}};
            out.push_back({frame, Game::kTapeTroop, key >> 16, key & 0xFFFF, corners[side % 4]});
        }
    }
    return out;
}

void print(const char* what, const Game::HeadlessResult& r) {
    std::printf("%s: %s, %u stars, %u%%, gold %u, elixir %u, end frame %u, %u s, %zu deployments, destroyed",
                what, r.ended ? "ended" : "cut at its limit", r.stars, r.progress, r.lootGold, r.lootElixir,
                r.endFrame, r.seconds, r.tape.size());
    for (uint16_t id : r.destroyed) std::printf(" %u", id);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t seed = 1, villageSeed = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        char* end = nullptr;
        const unsigned long value = std::strtoul(argv[i + 1], &end, 10);
        if ((flag != "--seed" && flag != "--village") || !end || *end || value > 0xFFFFFFFFul) {
            std::fprintf(stderr, "usage: village_battle [--seed N] [--village N]\n");
            return 2;
        }
        (flag == "--seed" ? seed : villageSeed) = static_cast<uint32_t>(value);
    }
    if (!devserver::loadClientBattleTables(VILLAGE_RESOURCES_DIR)) {
        std::fprintf(stderr, "village_battle: the tables in %s/CSV cannot be read\n", VILLAGE_RESOURCES_DIR);
        return 1;
    }
    devserver::FixtureTables tables;
    if (!tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV")) return 1;
    const devserver::FixtureVillage army = buildVillage(tables, {villageSeed, 9, "Chief"});
    const devserver::FixtureVillage target = buildVillage(tables, {villageSeed + 1, 9, "Neighbour"});

    // All four loaded at once: the collectors' stored values follow the clock.
    Game::Village attacker, defender, replayArmy, replayDefender;
    devserver::loadClientVillage(attacker, army, 1);
    devserver::loadClientVillage(defender, target, 2);
    devserver::loadClientVillage(replayArmy, army, 1);
    devserver::loadClientVillage(replayDefender, target, 2);
    const Game::HeadlessResult live = Game::runHeadlessBattle(attacker, defender, seed, script(attacker));
    print("battle", live);

    const Game::HeadlessResult replay =
        Game::replayHeadlessBattle(replayArmy, replayDefender, live.tape, live.seed, live.seconds);
    print("replay", replay);
    const bool same = replay.stars == live.stars && replay.progress == live.progress &&
                      replay.lootGold == live.lootGold && replay.lootElixir == live.lootElixir &&
                      replay.destroyed == live.destroyed && replay.endFrame == live.endFrame;
    std::printf("replay: %s\n", same ? "the same" : "differs");
    return same ? 0 : 1;
}
