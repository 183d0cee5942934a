/*
 * Gives the engine its time through one replaceable clock, which is the system clock unless
 * another is set.
 */
#include "engine/clock.h"

#include <chrono>
#include <cmath>

namespace engine {

uint64_t SystemClock::monotonicMillis() const {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t SystemClock::wallMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void VirtualClock::advance(double seconds) {
    // Rounds to whole microseconds; zero, negative and NaN steps are ignored, so virtual time does
    // not run backwards.
    if (seconds > 0) elapsedMicros_ += static_cast<int64_t>(std::llround(seconds * 1e6));
}

namespace {
SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;
}  // namespace

Clock& clock() { return *g_clock; }

// Null restores the system clock. The pointer is not owned, so the clock must outlive its use
// here.
void setClock(Clock* c) { g_clock = c ? c : &g_systemClock; }

}  // namespace engine
