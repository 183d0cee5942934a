// One frame of the build-mode scene with a full home village: the development server's fixture
// village at the top town-hall level (every kind at its quota, walls, obstacles, builders,
// farmers, troops in the camps, heroes) loaded from its stream, the game started in build mode
// with every view the build mode makes, then frames of 1/60 s: the director's step with the
// scheduler, the actions, the player manager's tick, the game manager's and build manager's
// update and the visit into the draw list. The GPU work that would follow is left out.
// Every heap allocation of the process is counted, so the report says how many a frame makes
// (VILLAGE_FRAME_TRACE=1 prints where each one after the warm-up comes from).
// Each frame is timed on the wall clock and on the thread's CPU clock: on a shared machine a
// frame the thread was preempted in is long on the first only.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "AppDelegate/GameManager.h"
#include "Asprite/AspriteManager.h"
#include "DataManager/GameTables.h"
#include "DataManager/Localization.h"
#include "GameManager/BuildManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "GameObject/Unit/UnitSprite.h"
#include "LoopbackPeer.h"
#include "Misc/Singleton.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "Session/MessageParser.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "VillageFixture.h"
#include "engine/fx/draw_context.h"
#include "engine/fx/draw_list.h"
#include "engine/scene.h"
#include "engine/sprite_frame.h"
#include "engine/test/host.h"
#include "home_scene.h"

namespace {
std::atomic<uint64_t> allocations{0};
// With VILLAGE_FRAME_TRACE set, each allocation of a steady frame prints its frame and call stack
// (offsets into the program, for addr2line).
bool tracing = false;
size_t tracedFrame = 0;
void trace(std::size_t size) {
    if (!tracing) return;
    tracing = false;  // the printing itself is not traced
    void* stack[40];
    const int depth = backtrace(stack, 40);
    char head[64];
    const int length =
        std::snprintf(head, sizeof head, "allocation of %zu in frame %zu\n", size, tracedFrame);
    if (length > 0 && write(2, head, static_cast<size_t>(length)) < 0) return;  // no stderr: tracing stops
    backtrace_symbols_fd(stack, depth, 2);
    tracing = true;
}
void* counted(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    trace(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* countedAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, std::align_val_t align) { return countedAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return countedAligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> homeStream(uint32_t now) {
    devserver::FixtureTables tables;
    tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV");
    devserver::VillageFixtureOptions options;
    options.hallLevel = 1000;  // capped to the tables' top level
    const devserver::FixtureVillage village = devserver::buildVillage(tables, options);
    std::vector<Bytes> frames;
    for (const devserver::StreamFrame& f :
         devserver::villageStream(village, devserver::StreamRole::Home, {"bench", 42}, now))
        frames.push_back(devserver::plainFrame(f.id, f.payload));
    return frames;
}

struct BuildModeScene : benchscene::HomeScene {
    BuildModeScene() : HomeScene(homeStream(1'000'000)) {}
};

}  // namespace

static void BM_BuildModeFrame(benchmark::State& state) {
    const bool traceSteadyFrames = std::getenv("VILLAGE_FRAME_TRACE") != nullptr;
    if (traceSteadyFrames) {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder before the frames are traced
    }
    BuildModeScene scene;
    constexpr size_t kWarmUp = 100;  // frames before the steady state the allocation figures cover
    std::vector<double> frames, cpuFrames;
    frames.reserve(3000);
    cpuFrames.reserve(3000);
    uint64_t steadyAllocations = 0, worstAllocations = 0;
    size_t steadyFrames = 0, framesWithAllocations = 0;
    for (auto _ : state) {
        const uint64_t before = allocations.load(std::memory_order_relaxed);
        tracedFrame = frames.size();
        tracing = traceSteadyFrames && frames.size() >= kWarmUp;
        const double cpuStart = benchscene::threadCpuMicros();
        const auto start = std::chrono::steady_clock::now();
        scene.host.step(1);
        const auto end = std::chrono::steady_clock::now();
        tracing = false;
        cpuFrames.push_back(benchscene::threadCpuMicros() - cpuStart);
        const uint64_t made = allocations.load(std::memory_order_relaxed) - before;
        if (frames.size() >= kWarmUp) {
            ++steadyFrames;
            steadyAllocations += made;
            worstAllocations = std::max(worstAllocations, made);
            framesWithAllocations += made > 0;
        }
        frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    state.counters["allocs_per_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0;
    state.counters["allocs_worst_frame"] = static_cast<double>(worstAllocations);
    state.counters["frames_allocating"] = static_cast<double>(framesWithAllocations);
    // The warm frames alone: a first-frame cost (caches filling) is not a frame the player sees twice.
    if (frames.size() > kWarmUp) {
        double warmTotal = 0, warmWorst = 0;
        for (size_t i = kWarmUp; i < frames.size(); ++i) {
            warmTotal += frames[i];
            warmWorst = std::max(warmWorst, frames[i]);
        }
        state.counters["warm_mean_us"] = warmTotal / static_cast<double>(frames.size() - kWarmUp);
        state.counters["warm_worst_us"] = warmWorst;
        const auto warmCpu = cpuFrames.begin() + static_cast<std::ptrdiff_t>(kWarmUp);
        double cpuTotal = 0;
        for (auto it = warmCpu; it != cpuFrames.end(); ++it) cpuTotal += *it;
        state.counters["warm_mean_cpu_us"] = cpuTotal / static_cast<double>(frames.size() - kWarmUp);
        state.counters["warm_worst_cpu_us"] = *std::max_element(warmCpu, cpuFrames.end());
    }
    double total = 0;
    for (double us : frames) total += us;
    std::sort(frames.begin(), frames.end());
    state.counters["mean_us"] = frames.empty() ? 0 : total / static_cast<double>(frames.size());
    state.counters["p99_us"] = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
    state.counters["worst_us"] = frames.empty() ? 0 : frames.back();
    state.counters["draw_items"] = static_cast<double>(scene.drawItems);
    int buildings = 0, units = 0;
    for (engine::Node* n : scene.main->getVillageLayer()->getOverGroundNode()->children()) {
        buildings += dynamic_cast<Game::BuildingSprite*>(n) != nullptr;
        units += dynamic_cast<Game::UnitSprite*>(n) != nullptr;
    }
    state.counters["buildings"] = buildings;
    state.counters["units"] = units;
    state.counters["nodes"] =
        static_cast<double>(scene.main->getVillageLayer()->getOverGroundNode()->children().size());
}
BENCHMARK(BM_BuildModeFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
