// Plays the returning player's journey round after round in one process against the development
// server (each round ends with the relogins of its settings steps) and prints the peak resident
// set of each round, so that a leak shows as a growing series.
//   village_journey_memory [--rounds N] [--gallery DIR]   (20 rounds by default; with a gallery
//   every step's picture is drawn too, numbered on through the rounds)
// The peak is the kernel's high-water mark (VmHWM), reset after each round through
// /proc/self/clear_refs; where the reset is refused the figure is the peak since the start.
// Beside it, at the round's end: the heap in use (malloc's count), the live C++ allocations and
// the live engine objects (nodes, actions, textures), which tell held memory from pages the
// allocator keeps, and a node never freed from a growing cache.
// Between rounds the tool empties what the test stand-ins record for tests (the host's log, the
// audio engine's operations, the analytics and Java calls; each bounded, but only at 10000) and
// the development server keeps no request older than the current step.
#include <malloc.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "Base/GameTypes.h"
#include "Journey.h"
#include "engine/audio.h"
#include "engine/ref.h"
#include "platform/analytics.h"
#include "platform/java.h"

namespace {
std::atomic<long> liveAllocations{0};

void* allocate(size_t n) {
    if (void* p = std::malloc(n ? n : 1)) {
        liveAllocations.fetch_add(1, std::memory_order_relaxed);
        return p;
    }
    throw std::bad_alloc();
}
void release(void* p) {
    if (!p) return;
    liveAllocations.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}
}  // namespace

// Every C++ allocation counted (the aligned forms are left to the library's own pair).
void* operator new(size_t n) { return allocate(n); }
void* operator new[](size_t n) { return allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace {

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return -1;
}

bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    journey::Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--gallery") == 0 && i + 1 < argc) {
            options.galleryDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--gallery DIR]\n", argv[0]);
            return 2;
        }
    }
    if (rounds < 2) rounds = 2;

    options.roomToGrow = {{Game::kBuildingCannon}, true};
    journey::Journey j(options);
    if (journey::StepResult r = j.logIn(); !r.empty()) {
        std::fprintf(stderr, "login: %s\n", r.c_str());
        return 1;
    }
    const std::vector<journey::Step> steps = journey::returningPlayerSteps();
    std::vector<long> peaks;
    bool resets = resetPeak();
    for (int round = 1; round <= rounds; ++round) {
        for (const journey::Step& step : steps) {
            if (journey::StepResult r = j.run(step); !r.empty()) {
                std::fprintf(stderr, "round %d, step \"%s\": %s\n", round, step.name.c_str(), r.c_str());
                // The game's last lines, for the reader.
                const auto& records = j.host().log().records();
                size_t from = records.size() > 40 ? records.size() - 40 : 0;
                for (size_t k = 0; k < records.size(); ++k)
                    if (records[k].text.find("UNAVAILABLE") != std::string::npos) {
                        from = k > 30 ? k - 30 : 0;
                        break;
                    }
                for (size_t k = from; k < records.size() && k < from + 45; ++k)
                    std::fprintf(stderr, "  | %s\n", records[k].text.c_str());
                return 1;
            }
        }
        // What the stand-ins record for tests is theirs, not the game's.
        j.host().log().clear();
        engine::audio().clearOperations();
        platform::analytics::recorder().clear();
        platform::java::simulatedJava().clearCalls();
        const long peak = statusKb("VmHWM");
        peaks.push_back(peak);
        const struct mallinfo2 heap = mallinfo2();
        std::printf(
            "round %2d: peak RSS %ld kB, RSS %ld kB, heap in use %zu kB, %ld live allocations, "
            "%zu live engine objects\n",
            round, peak, statusKb("VmRSS"), (heap.uordblks + heap.hblkhd) / 1024, liveAllocations.load(),
            engine::RefCounted::liveCount());
        std::fflush(stdout);
        resets = resetPeak() && resets;
    }
    if (!resets) std::printf("(the peak could not be reset: each figure is the peak since the start)\n");
    const double change =
        100.0 * static_cast<double>(peaks.back() - peaks[1]) / static_cast<double>(peaks[1]);
    std::printf("round %d against round 2: %+.2f %%\n", rounds, change);
    return change <= 5.0 ? 0 : 1;
}
