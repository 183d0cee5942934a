// What the claims of quests and rewards ask of the army camps.
#pragma once

#include <cstdint>

namespace Game {

class Village;

namespace rewards {

// PENDING: the army's own housing counts (getTotalHouseingSpace and the space in use) replace
// these two when the army joins; they read the same rows.
// The housing space of every army camp.
uint32_t campCapacity(const Village& village);
// The housing space the trained troops take.
uint32_t campHoused(const Village& village);
inline uint32_t campFree(const Village& village) {
    const uint32_t total = campCapacity(village), used = campHoused(village);
    return total > used ? total - used : 0;
}

}  // namespace rewards
}  // namespace Game
