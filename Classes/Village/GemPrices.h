// The gem price of waiting time, so that anything finishing work for gems prices it alike.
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

}  // namespace Game
