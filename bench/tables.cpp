// Loading every shipped data table, as the loading sequence does once per login.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "DataManager/GameTables.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

// Times repeated loads of the CSV tables with a temporary writable directory, then resets the
// process-wide file and logging state.
void BM_LoadEveryShippedTable(benchmark::State& state) {
    // mkdtemp fills in the X's in place and returns this buffer, so it must be a modifiable array.
    char pattern[] = "/tmp/village-bench-tables-XXXXXX";
    const char* writable = mkdtemp(pattern);
    engine::files().reset();
    engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
    engine::files().setWritablePath(writable ? writable : "/tmp");
    engine::setStderrLogging(false);
    int loaded = 0;
    for (auto _ : state) {
        // No purge between iterations: later loads start from what the previous one left.
        loaded = Game::loadGameTables("CSV");
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["tables"] = loaded;
    Game::purgeGameTables();
    engine::setStderrLogging(true);
    engine::files().reset();
    // Null after a failed mkdtemp, so the fallback /tmp is never deleted.
    if (writable) {
        std::error_code ec;
        std::filesystem::remove_all(writable, ec);
    }
}
BENCHMARK(BM_LoadEveryShippedTable)->Unit(benchmark::kMillisecond);

}  // namespace
