// Cost of loading a home village from its stream: the development server's full fixture village
// (about 60 buildings of every kind, walls, obstacles, a running construction and upgrade,
// stored amounts) dispatched into a fresh village, the end of the stream, then the login's
// completion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DataManager/BuildingTable.h"
#include "DataManager/MapObjectTable.h"
#include "LoopbackPeer.h"
#include "Misc/Singleton.h"
#include "Session/MessageParser.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "VillageFixture.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> homeStream(uint32_t now) {
    devserver::FixtureTables tables;
    tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV");
    const devserver::FixtureVillage village =
        devserver::buildVillage(tables, devserver::VillageFixtureOptions());
    std::vector<Bytes> frames;
    for (const devserver::StreamFrame& f :
         devserver::villageStream(village, devserver::StreamRole::Home, {"bench", 42}, now))
        frames.push_back(devserver::plainFrame(f.id, f.payload));
    return frames;
}

void setUp() {
    static const bool done = [] {
        engine::setStderrLogging(false);
        engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
        Game::loadBuildingTable("CSV");
        Game::loadHallLevelTable("CSV");
        Game::loadObstacleTable("CSV");
        static Game::NullRequestSink requests;
        Game::setRequestSink(&requests);
        return true;
    }();
    (void)done;
}

}  // namespace

static void BM_HomeVillageFromItsStream(benchmark::State& state) {
    setUp();
    const std::vector<Bytes> stream = homeStream(1'000'000);
    auto* vm = Misc::Singleton<Game::VillageManager>::Instance();
    size_t buildings = 0;
    for (auto _ : state) {
        auto* home = new Game::Village();
        vm->setHomeVillage(home);
        for (const Bytes& f : stream) Game::MessageParser::msgParser(f.data(), f.size());
        home->endLogin();
        buildings = home->buildings().size();
        vm->setHomeVillage(nullptr);
        delete home;
    }
    state.counters["buildings"] = static_cast<double>(buildings);
}
BENCHMARK(BM_HomeVillageFromItsStream)->Unit(benchmark::kMicrosecond);
