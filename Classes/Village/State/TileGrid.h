// The village's map of small tiles: what stands on each cell and how a walker may cross it.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "Village/VillageGrid.h"

namespace Game {

struct TileGrid {
    // A free cell is all zero bytes: the grid is made and cleared in one stroke, not cell by cell
    // (a village is made for every visit, match and replay).
    TileGrid() { clear(); }
    void clear() { std::memset(static_cast<void*>(cells.data()), 0, sizeof cells); }

    static bool contains(int x, int y) {
        return x >= kGridMin && x <= kGridMax && y >= kGridMin && y <= kGridMax;
    }
    static size_t index(int x, int y) {
        return static_cast<size_t>((y - kGridMin) * kGridSize + (x - kGridMin));
    }
    // The cell at (x, y); null off the map.
    SmallTile* at(int x, int y) { return contains(x, y) ? &cells[index(x, y)] : nullptr; }
    const SmallTile* at(int x, int y) const { return contains(x, y) ? &cells[index(x, y)] : nullptr; }

    std::array<SmallTile, kGridSize * kGridSize> cells;
};
static_assert(std::is_trivially_copyable_v<SmallTile>);

}  // namespace Game
