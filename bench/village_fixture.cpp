// Cost of the development server's village fixture: building the full village from the loaded
// tables and encoding its home stream (the server does both once per start and per login).
#include <benchmark/benchmark.h>

#include <string>

#include "VillageFixture.h"

namespace {

const devserver::FixtureTables& tables() {
    static const devserver::FixtureTables t = [] {
        devserver::FixtureTables loaded;
        loaded.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV");
        return loaded;
    }();
    return t;
}

}  // namespace

static void BM_BuildFullVillage(benchmark::State& state) {
    devserver::VillageFixtureOptions options;
    options.hallLevel = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        devserver::FixtureVillage v = devserver::buildVillage(tables(), options);
        benchmark::DoNotOptimize(v.buildings.data());
    }
}
BENCHMARK(BM_BuildFullVillage)->Arg(3)->Arg(9);

static void BM_EncodeHomeStream(benchmark::State& state) {
    const devserver::FixtureVillage v = devserver::buildVillage(tables(), {});
    for (auto _ : state) {
        auto frames = devserver::villageStream(v, devserver::StreamRole::Home, {"device", 10001}, 1700000000);
        benchmark::DoNotOptimize(frames.data());
    }
}
BENCHMARK(BM_EncodeHomeStream);
