// Plays a battle without views: the fixture's army on a fixture village, then its replay from the
// tape and seed the battle reported, and prints both results. `--digests` prints the battle's
// state digest after each frame, so two builds can be compared frame for frame.
//   village_battle [--seed N] [--village N] [--hall N] [--defender-hall N] [--digests]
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
    // The order of troops() decides the script, and frame and side run on from one kind to the
    // next. With 3 troops of the first kind they come at frames 60, 66 and 72, and the next kind
    // starts at 78.
    std::vector<Game::ScriptedDeployment> out;
    uint32_t frame = 60;
    int side = 0;
    for (const auto& [key, count] : attacker.troops()) {
        for (uint32_t i = 0; i < count; ++i, frame += 6, ++side) {
            // Moves 40 points further for each troop, from -2000 up to 1960, and starts over after
            // 100 troops.
            const float along = -2000.0f + 40.0f * static_cast<float>(side % 100);
            // Troops go round the four edges in turn: number 0 stands at (-2000, -2150), number 1
            // at (-2150, -1960), number 2 at (-1920, 2100) and number 3 at (2100, -1880).
            const engine::Vec2 corners[] = {{along, -2150}, {-2150, along}, {along, 2100}, {2100, along}};
            // The key holds two numbers, one in its upper and one in its lower 16 bits: 0x00030002
            // is taken apart into 3 and 2.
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

// Runs the battle, feeds its reported tape to a replay on fresh villages and compares the two. The
// exit code is 0 when they agree, 1 when they differ or the tables cannot be loaded, and 2 for a
// wrong command line, so a script can use it as a check.
int main(int argc, char** argv) {
    uint32_t seed = 1, villageSeed = 2, hall = 9, defenderHall = 9;
    bool digests = false;
    const struct {
        const char* flag;
        uint32_t* value;
    } numbers[] = {{"--seed", &seed},
                   {"--village", &villageSeed},
                   {"--hall", &hall},
                   {"--defender-hall", &defenderHall}};
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--digests") {
            digests = true;
            continue;
        }
        // Stays null for an unknown flag, which the check below turns into the usage message.
        uint32_t* target = nullptr;
        for (const auto& n : numbers)
            if (flag == n.flag) target = n.value;
        // strtoul runs only for a known flag that has a value after it. In every other case end
        // stays null, and that is how a missing value is noticed; a value such as 12x leaves end
        // on the x.
        char* end = nullptr;
        const unsigned long value = target && i + 1 < argc ? std::strtoul(argv[i + 1], &end, 10) : 0;
        // The upper limit matters where unsigned long has 64 bits: a larger number would lose its
        // high bits in the cast.
        if (!target || !end || *end || value > 0xFFFFFFFFul) {
            std::fprintf(stderr,
                         "usage: village_battle [--seed N] [--village N] [--hall N] [--defender-hall N] "
                         "[--digests]\n");
            return 2;
        }
        *target = static_cast<uint32_t>(value);
        // Steps over the value, so that it is not read as a flag in the next round.
        ++i;
    }
    if (!devserver::loadClientBattleTables(VILLAGE_RESOURCES_DIR)) {
        std::fprintf(stderr, "village_battle: the tables in %s/CSV cannot be read\n", VILLAGE_RESOURCES_DIR);
        return 1;
    }
    devserver::FixtureTables tables;
    if (!tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV")) return 1;
    const devserver::FixtureVillage army = buildVillage(tables, {villageSeed, hall, "Chief"});
    // The defender comes from the next seed, so --village 5 plays village 5 against village 6.
    const devserver::FixtureVillage target =
        buildVillage(tables, {villageSeed + 1, defenderHall, "Neighbour"});

    // All four loaded at once: the collectors' stored values follow the clock.
    Game::Village attacker, defender, replayArmy, replayDefender;
    devserver::loadClientVillage(attacker, army, 1);
    devserver::loadClientVillage(defender, target, 2);
    devserver::loadClientVillage(replayArmy, army, 1);
    devserver::loadClientVillage(replayDefender, target, 2);
    Game::BattleDigests liveDigests, replayDigests;
    const Game::HeadlessResult live =
        Game::runHeadlessBattle(attacker, defender, seed, script(attacker), 240, &liveDigests);
    print("battle", live);

    // Tape, seed and duration are taken from the battle's result and not from the command line, so
    // the result must hold all that a replay needs.
    const Game::HeadlessResult replay = Game::replayHeadlessBattle(replayArmy, replayDefender, live.tape,
                                                                   live.seed, live.seconds, &replayDigests);
    print("replay", replay);
    if (digests)
        for (size_t i = 0; i < liveDigests.size(); ++i)
            std::printf("frame %zu %016llx\n", i + 1, static_cast<unsigned long long>(liveDigests[i]));
    // The final figures alone could agree by chance, so the digests of the frames are compared as
    // well, whether or not --digests prints them.
    const bool same = replay.stars == live.stars && replay.progress == live.progress &&
                      replay.lootGold == live.lootGold && replay.lootElixir == live.lootElixir &&
                      replay.destroyed == live.destroyed && replay.endFrame == live.endFrame &&
                      replayDigests == liveDigests;
    std::printf("replay: %s\n", same ? "the same" : "differs");
    return same ? 0 : 1;
}
