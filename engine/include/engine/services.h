// Process-wide engine services and their reset. The test host calls resetServices() on entry
// and exit so tests do not leak state into each other; each service adds its reset here.
#pragma once

#include <functional>

namespace engine {

// Resets every process-wide service: the director (a fresh one), notifications, files,
// graphics reload counters, the frame pool, then every hook added below.
void resetServices();
// For services living outside engine_core (a cache of another library): `fn` runs on every
// resetServices(), after the built-in resets, in the order added. Add once per process.
void addServiceReset(std::function<void()> fn);

}  // namespace engine
