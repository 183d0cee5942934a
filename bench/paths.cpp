// Path queries on walled villages: one laid out here from the shipped tables (two rings of walls)
// and the development server's full fixture village (rings round the town hall, loose runs,
// obstacles). Ground and flying walkers go from corner to corner, ground troops to every building
// from the four sides. Reports the median, p99 and worst single query besides the mean, and the
// same searches answered by the Boost Graph Library's A* (peer_*), with the ratios of the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AStarPeer.h"
#include "Base/Coordinates.h"
#include "Base/Random.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/GameTables.h"
#include "Village/Building/Building.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"
#include "VillageFixture.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

using Game::Village;

Game::Building* place(Village& v, Game::BuildingType type, int x, int y) {
    Game::Building* b = Game::Building::create(&v, Game::allocateBuildingId(&v), type, 1,
                                               static_cast<short>(x), static_cast<short>(y));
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
    const Game::BuildingType inner[] = {Game::kBuildingCannon,      Game::kBuildingArcherTower,
                                        Game::kBuildingMortar,      Game::kBuildingWizardTower,
                                        Game::kBuildingAirDefense,  Game::kBuildingXBow,
                                        Game::kBuildingGoldStorage, Game::kBuildingElixirStorage};
    const int spots[][2] = {{-6, -6}, {3, -6}, {-6, 3}, {3, 3}, {-2, -6}, {-6, -2}, {3, -2}, {-2, 3}};
    for (size_t i = 0; i < std::size(inner); ++i) {
        if (Game::Building* b = place(v, inner[i], spots[i][0], spots[i][1])) walledIn.push_back(b);
    }
    wallRing(v, -8, 7);
    const Game::BuildingType middle[] = {Game::kBuildingTeslaTower, Game::kBuildingClanCastle,
                                         Game::kBuildingLaboratory, Game::kBuildingSpellForge,
                                         Game::kBuildingBarrack,    Game::kBuildingCannon};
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

struct Query {
    Game::Unit* walker;
    Base::IntPoint2D from;
    Base::IntPoint2D to;     // a cell, or ...
    Game::Building* target;  // ... a building, walked to by a ground troop
};

// Loads the shipped tables for the duration of one benchmark.
class TablesLoaded {
public:
    TablesLoaded() : writable_(mkdtemp(pattern_)) {
        engine::files().reset();
        engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
        engine::files().setWritablePath(writable_ ? writable_ : "/tmp");
        engine::setStderrLogging(false);
        Game::loadGameTables("CSV");
    }
    ~TablesLoaded() {
        Game::purgeGameTables();
        engine::setStderrLogging(true);
        engine::files().reset();
        if (writable_) {
            std::error_code ec;
            std::filesystem::remove_all(writable_, ec);
        }
    }
    TablesLoaded(const TablesLoaded&) = delete;
    TablesLoaded& operator=(const TablesLoaded&) = delete;

private:
    char pattern_[32] = "/tmp/village-bench-paths-XXXXXX";
    const char* writable_;
};

// Ground and flying walkers between opposite corners, then a ground troop to each target from
// the middle of each side.
std::vector<Query> cornerAndSideQueries(Game::Unit* ground, Game::Unit* flyer,
                                        const std::vector<Game::Building*>& targets) {
    std::vector<Query> queries;
    const Base::IntPoint2D corners[] = {{-44, -44}, {43, 43}, {-44, 43}, {43, -44}};
    for (int i = 0; i < 4; ++i) {
        queries.push_back({ground, corners[i], corners[i ^ 1], nullptr});
        queries.push_back({flyer, corners[i], corners[i ^ 1], nullptr});
    }
    const Base::IntPoint2D sides[] = {{-44, 0}, {43, 0}, {0, -44}, {0, 43}};
    for (Game::Building* b : targets) {
        for (const auto& s : sides) queries.push_back({ground, s, {}, b});
    }
    return queries;
}

// The median of each query's times over the rounds, the largest of them: the heaviest query
// without the machine's preemptions, which a single worst sample includes.
double heaviestQuery(std::vector<std::vector<double>>& perQuery) {
    double heaviest = 0;
    for (std::vector<double>& times : perQuery) {
        if (times.empty()) continue;
        std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2),
                         times.end());
        heaviest = std::max(heaviest, times[times.size() / 2]);
    }
    return heaviest;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// One search as the path finder gets it from a query.
struct Search {
    Base::IntPoint2D start;
    Base::IntPoint2D goal;
    uint8_t range;
    bool flying;
};

// The searches the queries make, with the generator where a round starts: a building's attack
// cell is drawn from it in query order.
std::vector<Search> searchesOf(const std::vector<Query>& queries, unsigned seed) {
    Game::setSeed(seed);
    std::vector<Search> searches;
    for (const Query& q : queries) {
        const Game::CharacterEntry* row = q.walker->getEntry();
        const auto range = static_cast<uint8_t>(std::clamp((row ? row->AttackRange : 0) / 50, 1, 255));
        const Base::IntPoint2D goal = q.target ? q.target->getSmallTilePosSurround(q.from) : q.to;
        searches.push_back({q.from, goal, range, q.walker->getIsFlying()});
    }
    return searches;
}

float costOf(const Base::IntPoint2D& start, const std::vector<Base::IntPoint2D>& backwards) {
    float cost = 0;
    Base::IntPoint2D at = start;
    for (auto it = backwards.rbegin(); it != backwards.rend(); ++it) {
        cost += (it->x == at.x || it->y == at.y) ? 1.0f : 1.4142135f;
        at = *it;
    }
    return cost;
}

// The peer answers the same searches: its times, and how its answers compare with ours (the same
// cells; the same cost by another tie order; a cheaper way on either side; found by one only).
// The costs run from the start to the last cell of the path, the cell before the one the search
// stopped on.
void runPeer(benchmark::State& state, Village& v, const std::vector<Search>& searches, double oursMedian,
             double oursHeaviest) {
    peer::AStarPeer astar(v);
    std::vector<double> micros;
    std::vector<std::vector<double>> perSearch(searches.size());
    std::vector<Base::IntPoint2D> peerPath, ourPath;
    int samePaths = 0, tieOrder = 0, peerCheaper = 0, oursCheaper = 0, foundByOne = 0;
    const int rounds = std::max<int>(5, static_cast<int>(std::min<int64_t>(state.iterations(), 200)));
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < searches.size(); ++i) {
            const Search& s = searches[i];
            float cost = 0;
            const auto t0 = std::chrono::steady_clock::now();
            const bool ok = astar.find(s.start, s.goal, s.range, s.flying, peerPath, cost);
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(peerPath.data());
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            micros.push_back(us);
            perSearch[i].push_back(us);
            if (round > 0) continue;
            const bool ours = v.pathFinder().findPath_AStar(s.start, s.goal, s.range, ourPath, 0, s.flying) ==
                              Game::TilePathFinder::kFound;
            if (ok != ours) {
                ++foundByOne;
            } else if (!ok || std::equal(peerPath.begin(), peerPath.end(), ourPath.begin(), ourPath.end(),
                                         [](const auto& a, const auto& b) { return a.equals(b); })) {
                ++samePaths;
            } else if (const float peerCost = costOf(s.start, peerPath), ourCost = costOf(s.start, ourPath);
                       peerCost == ourCost) {
                ++tieOrder;
            } else {
                ++(peerCost < ourCost ? peerCheaper : oursCheaper);
            }
        }
    }
    const double peerMedian = median(micros);
    const double peerHeaviest = heaviestQuery(perSearch);
    state.counters["peer_median_us"] = peerMedian;
    state.counters["peer_heaviest_us"] = peerHeaviest;
    state.counters["ratio_median"] = oursMedian > 0 ? peerMedian / oursMedian : 0;
    state.counters["ratio_heaviest"] = oursHeaviest > 0 ? peerHeaviest / oursHeaviest : 0;
    state.counters["same_paths"] = samePaths;
    state.counters["tie_order_paths"] = tieOrder;
    state.counters["peer_cheaper_paths"] = peerCheaper;
    state.counters["ours_cheaper_paths"] = oursCheaper;
    state.counters["found_by_one"] = foundByOne;
}

bool ask(Village& v, const Query& q, std::vector<Base::IntPoint2D>& path) {
    q.walker->setMapPos(Game::getMapPosOfSmallTileCenter(q.from));
    if (!q.target) return v.findPath(q.walker, q.to, path, false, false);
    Game::ITargetObject* target = q.target;
    return v.findPathForGroundUnit(q.walker, target, path, false);
}

// The open-list sizes the searches log when they find their way ("findpath :<open> <ms>"), in
// query order: the searches' work, compared across builds of the search like the paths.
uint32_t openCountDigest(Village& v, const std::vector<Query>& queries, unsigned seed) {
    Game::setSeed(seed);
    engine::LogCapture capture;
    std::vector<Base::IntPoint2D> path;
    for (const Query& q : queries) ask(v, q, path);
    uint32_t digest = 0;
    for (const engine::LogRecord& r : capture.records()) {
        unsigned long open = 0, ms = 0;
        if (std::sscanf(r.text.c_str(), "findpath :%lu %lu", &open, &ms) == 2)
            digest = digest * 1000003u + static_cast<uint32_t>(open);
    }
    return digest;
}

// Every round starts from the generator state the village was left in (a building's attack cell
// is drawn from it), so every round asks the same queries and must get the same paths.
void runQueries(benchmark::State& state, Village& v, const std::vector<Query>& queries) {
    std::vector<double> micros;
    std::vector<std::vector<double>> perQuery(queries.size());  // each query's time in every round
    std::vector<Base::IntPoint2D> path;
    size_t found = 0;
    uint32_t digest = 0;  // of the first round's paths, compared across builds of the search
    bool first = true;
    const unsigned seed = Game::getSeed();
    state.counters["open_digest"] = openCountDigest(v, queries, seed) % 100000;
    for (auto _ : state) {
        Game::setSeed(seed);
        uint32_t round = 0;
        for (size_t i = 0; i < queries.size(); ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const bool ok = ask(v, queries[i], path);
            const auto t1 = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            micros.push_back(us);
            perQuery[i].push_back(us);
            found += ok;
            if (ok) {
                for (const auto& c : path) round = round * 1000003u + static_cast<uint32_t>(c.x * 131 + c.y);
            }
            benchmark::DoNotOptimize(path.data());
        }
        if (first) digest = round;
        if (round != digest) {
            state.SkipWithError("a rerun of the same queries gave other paths");
            return;
        }
        first = false;
    }
    state.counters["path_digest"] = digest % 100000;
    std::sort(micros.begin(), micros.end());
    state.counters["queries"] = static_cast<double>(queries.size());
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    const double oursMedian = micros[micros.size() / 2];
    state.counters["median_us"] = oursMedian;
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["worst_us"] = micros.back();
    const double oursHeaviest = heaviestQuery(perQuery);
    state.counters["heaviest_query_us"] = oursHeaviest;
    state.counters["buildings"] = static_cast<double>(v.buildings().size());
    runPeer(state, v, searchesOf(queries, seed), oursMedian, oursHeaviest);
}

void BM_PathQueriesOnAWalledVillage(benchmark::State& state) {
    TablesLoaded tables;
    Game::setSeed(0);
    Village v;
    std::vector<Game::Building*> walledIn;
    buildVillage(v, walledIn);
    Game::Unit* ground = Game::Unit::create(&v, Game::kUnitBarbarian, 1, {});
    Game::Unit* flyer = Game::Unit::create(&v, Game::kUnitDragon, 1, {});
    runQueries(state, v, cornerAndSideQueries(ground, flyer, walledIn));
    Game::Unit::destroy(ground);
    Game::Unit::destroy(flyer);
}
BENCHMARK(BM_PathQueriesOnAWalledVillage)->Unit(benchmark::kMicrosecond);

// The development server's full village (seed, hall level) stamped on the client's grid the way
// the home stream's buildings and obstacles are: created from their rows and added to the tiles.
// A building under construction (level 0) stands with its level-1 footprint.
void BM_PathQueriesOnTheFixtureVillage(benchmark::State& state) {
    TablesLoaded tables;
    Game::setSeed(0);
    devserver::FixtureTables fixtureTables;
    if (!fixtureTables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV")) {
        state.SkipWithError("fixture tables did not load");
        return;
    }
    devserver::VillageFixtureOptions options;
    options.seed = static_cast<uint32_t>(state.range(0));
    options.hallLevel = static_cast<uint32_t>(state.range(1));
    const devserver::FixtureVillage fixture = devserver::buildVillage(fixtureTables, options);
    Village v;
    std::vector<Game::Building*> targets;
    for (const devserver::FixtureBuilding& fb : fixture.buildings) {
        Game::Building* b = Game::Building::create(&v, fb.id, static_cast<Game::BuildingType>(fb.type),
                                                   std::max<uint8_t>(fb.level, 1), fb.x, fb.y);
        if (!b) continue;
        v.addBuilding(b);
        if (!Game::addBuildingToTile(&v, b)) continue;
        if (b->getBuildingType() != Game::kBuildingWall) targets.push_back(b);
    }
    size_t obstacles = 0;
    for (const devserver::FixtureObstacle& fo : fixture.obstacles) {
        Game::Obstacle* o = Game::Obstacle::create(fo.id, fo.type, fo.x, fo.y);
        if (!o) continue;
        v.addObstacle(o);
        obstacles += Game::addObstacleToTile(&v, o);
    }
    Game::Unit* ground = Game::Unit::create(&v, Game::kUnitBarbarian, 1, {});
    Game::Unit* flyer = Game::Unit::create(&v, Game::kUnitDragon, 1, {});
    runQueries(state, v, cornerAndSideQueries(ground, flyer, targets));
    state.counters["walls"] = static_cast<double>(fixture.count(Game::kBuildingWall));
    state.counters["obstacles"] = static_cast<double>(obstacles);
    Game::Unit::destroy(ground);
    Game::Unit::destroy(flyer);
}
BENCHMARK(BM_PathQueriesOnTheFixtureVillage)->Args({1, 9})->Args({7, 9})->Unit(benchmark::kMicrosecond);

}  // namespace
