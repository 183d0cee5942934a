// The village's walks: the path finder over the tile grid, a walker's path to a cell, a ground
// troop's path cut at the first wall in its way, and the buildings that walls close off.
#pragma once

#include <vector>

#include "Base/IntPoint2D.h"
#include "Village/AStar.h"
#include "Village/State/BuildingSet.h"
#include "Village/State/TileGrid.h"
#include "Village/VillageGrid.h"

namespace Game {

class ITargetObject;

// The path finder's nodes and open list, kept by the village for its grid, which answers the
// search's moveableTile and smallTiles.
class TilePathFinder final : public AStar<TilePathFinder> {
public:
    explicit TilePathFinder(const TileGrid& grid) : grid_(grid) {}
    TilePathFinder(const TilePathFinder&) = delete;
    TilePathFinder& operator=(const TilePathFinder&) = delete;

    // Whether a walker may step on the cell (building cores only in mode 2).
    static bool moveableTile(const SmallTile& cell, unsigned mode) {
        return cell.kind != SmallTile::kCore || mode == 2;
    }
    // The grid row by row from (-44, -44): the search steps through it without bounds checks.
    const SmallTile* smallTiles() const { return grid_.cells.data(); }

private:
    const TileGrid& grid_;
};

class VillagePaths {
public:
    VillagePaths(TilePathFinder& finder, std::vector<Base::IntPoint2D>& scratch, GridView grid,
                 BuildingSet& buildings)
        : finder_(finder), scratch_(scratch), grid_(grid), buildings_(buildings) {}

    // Plans the walker's walk from its cell to the goal: true with the path (first step first,
    // neither the start nor the cell where the search stopped), false with the path untouched.
    bool findPath(ITargetObject* walker, Base::IntPoint2D goal, std::vector<Base::IntPoint2D>& path,
                  bool walkMode, bool exact);
    // A ground walker's walk to its target, cut before the first standing wall on it, which then
    // becomes the target (a defending hero's path is not cut).
    bool findPathForGroundUnit(ITargetObject* walker, ITargetObject*& target,
                               std::vector<Base::IntPoint2D>& path, bool walkMode);
    // Refills the buildings no ground troop reaches from the grid's corner.
    void regenerateWallBlockBuilding();

private:
    TilePathFinder& finder_;
    std::vector<Base::IntPoint2D>& scratch_;
    GridView grid_;
    BuildingSet& buildings_;
};

}  // namespace Game
