// The gem prices of waiting time and of gold or elixir, so that anything paying gems instead
// prices it alike.
#pragma once

#include <cstdint>

namespace Game {

constexpr uint32_t gemsForSeconds(uint32_t s) {
    if (s == 0) return 0;
    if (s <= 60) return 1;
    if (s <= 3600) return (s - 60) / 186 + 1;
    if (s <= 86400) return (s - 3600) / 345 + 20;
    return (s - 86400) / 700 + 260;
}

constexpr uint32_t gemsForResources(uint32_t a) {
    if (a <= 100) return 1;
    if (a <= 1000) return (a - 100) / 225 + 1;
    if (a <= 10000) return (a - 1000) / 450 + 5;
    if (a <= 100000) return (a - 10000) / 900 + 25;
    if (a <= 1000000) return (a - 100000) / 1894 + 125;
    return (a - 1000000) / 3750 + 600;
}

}  // namespace Game
