// Path queries on a walled village built from the shipped tables: ground and flying walkers from
// corner to corner, and ground troops to buildings behind two rings of walls. Reports the median
// and the worst single query besides the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Base/Coordinates.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/GameTables.h"
#include "Village/Building/Building.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

using Game::Village;

Game::Building* place(Village& v, Game::BuildingType type, int x, int y) {
    Game::Building* b = Game::Building::create(&v, Game::allocateBuildingId(&v), type, 1, static_cast<short>(x),
                                               static_cast<short>(y));
    if (!b) return nullptr;
    if (!Game::checkBuildingToTile(&v, b)) {
        Game::Building::destroy(b);
        return nullptr;
    }
    v.addBuilding(b);
    Game::addBuildingToTile(&v, b);
    return b;
}

void wallRing(Village& v, int lo, int hi) {
    for (int i = lo; i <= hi; ++i) {
        place(v, Game::kBuildingWall, i, lo);
        place(v, Game::kBuildingWall, i, hi);
        place(v, Game::kBuildingWall, lo, i);
        place(v, Game::kBuildingWall, hi, i);
    }
}

// A town hall and its defences inside two rings of walls, collectors and camps outside.
void buildVillage(Village& v, std::vector<Game::Building*>& walledIn) {
    walledIn.push_back(place(v, Game::kBuildingTownHall, -2, -2));
    const Game::BuildingType inner[] = {Game::kBuildingCannon,     Game::kBuildingArcherTower, Game::kBuildingMortar,
                                        Game::kBuildingWizardTower, Game::kBuildingAirDefense,  Game::kBuildingXBow,
                                        Game::kBuildingGoldStorage, Game::kBuildingElixirStorage};
    const int spots[][2] = {{-6, -6}, {3, -6}, {-6, 3}, {3, 3}, {-2, -6}, {-6, -2}, {3, -2}, {-2, 3}};
    for (size_t i = 0; i < std::size(inner); ++i) {
        if (Game::Building* b = place(v, inner[i], spots[i][0], spots[i][1])) walledIn.push_back(b);
    }
    wallRing(v, -8, 7);
    const Game::BuildingType middle[] = {Game::kBuildingTeslaTower, Game::kBuildingClanCastle, Game::kBuildingLaboratory,
                                         Game::kBuildingSpellForge, Game::kBuildingBarrack,    Game::kBuildingCannon};
    const int midSpots[][2] = {{-12, -12}, {9, -12}, {-12, 9}, {9, 9}, {-2, -12}, {-2, 10}};
    for (size_t i = 0; i < std::size(middle); ++i) {
        if (Game::Building* b = place(v, middle[i], midSpots[i][0], midSpots[i][1])) walledIn.push_back(b);
    }
    wallRing(v, -14, 13);
    for (int x = -19; x <= 15; x += 4) {
        place(v, Game::kBuildingGoldCollector, x, -19);
        place(v, Game::kBuildingElixirCollector, x, 16);
    }
    for (int y = -10; y <= 6; y += 6) {
        place(v, Game::kBuildingArmyCamp, -20, y);
        place(v, Game::kBuildingBuilderHut, 17, y);
    }
}

void BM_PathQueriesOnAWalledVillage(benchmark::State& state) {
    char pattern[] = "/tmp/village-bench-paths-XXXXXX";
    const char* writable = mkdtemp(pattern);
    engine::files().reset();
    engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
    engine::files().setWritablePath(writable ? writable : "/tmp");
    engine::setStderrLogging(false);
    Game::loadGameTables("CSV");
    {
        Village v;
        std::vector<Game::Building*> walledIn;
        buildVillage(v, walledIn);
        Game::Unit* ground = Game::Unit::create(&v, Game::kUnitBarbarian, 1, {});
        Game::Unit* flyer = Game::Unit::create(&v, Game::kUnitDragon, 1, {});
        struct Query {
            Game::Unit* walker;
            Base::IntPoint2D from;
            Base::IntPoint2D to;           // a cell, or ...
            Game::Building* target;        // ... a building behind walls
        };
        std::vector<Query> queries;
        const Base::IntPoint2D corners[] = {{-44, -44}, {43, 43}, {-44, 43}, {43, -44}};
        for (int i = 0; i < 4; ++i) {
            queries.push_back({ground, corners[i], corners[i ^ 1], nullptr});
            queries.push_back({flyer, corners[i], corners[i ^ 1], nullptr});
        }
        const Base::IntPoint2D sides[] = {{-44, 0}, {43, 0}, {0, -44}, {0, 43}};
        for (Game::Building* b : walledIn) {
            for (const auto& s : sides) queries.push_back({ground, s, {}, b});
        }
        std::vector<double> micros;
        std::vector<Base::IntPoint2D> path;
        size_t found = 0;
        uint32_t digest = 0;  // of the first round's paths: a process's first run gives the same on every build of the search
        bool checked = false;
        for (auto _ : state) {
            for (const Query& q : queries) {
                q.walker->setMapPos(Game::getMapPosOfSmallTileCenter(q.from));
                const auto t0 = std::chrono::steady_clock::now();
                bool ok;
                if (q.target) {
                    Game::ITargetObject* target = q.target;
                    ok = v.findPathForGroundUnit(q.walker, target, path, false);
                } else {
                    ok = v.findPath(q.walker, q.to, path, false, false);
                }
                const auto t1 = std::chrono::steady_clock::now();
                micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                found += ok;
                if (!checked) {
                    for (const auto& c : path) digest = digest * 1000003u + static_cast<uint32_t>(c.x * 131 + c.y);
                }
                benchmark::DoNotOptimize(path.data());
            }
            checked = true;
        }
        state.counters["path_digest"] = digest % 100000;  // compared across builds of the search
        std::sort(micros.begin(), micros.end());
        state.counters["queries"] = static_cast<double>(queries.size());
        state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["worst_us"] = micros.back();
        state.counters["buildings"] = static_cast<double>(v.buildings().size());
        Game::Unit::destroy(ground);
        Game::Unit::destroy(flyer);
    }
    Game::purgeGameTables();
    engine::setStderrLogging(true);
    engine::files().reset();
    if (writable) {
        std::error_code ec;
        std::filesystem::remove_all(writable, ec);
    }
}
BENCHMARK(BM_PathQueriesOnAWalledVillage)->Unit(benchmark::kMicrosecond);

}  // namespace
