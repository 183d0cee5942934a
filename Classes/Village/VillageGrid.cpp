// The grid of a village: cells, footprints stamped and cleared, placement checks, wall shapes
// and where troops may be dropped.
#include "Village/VillageGrid.h"

#include <algorithm>

#include "Base/Coordinates.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/MapObjectTable.h"
#include "Village/Building/Building.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/State/TileGrid.h"
#include "engine/log.h"

namespace Game {

namespace {

bool onGrid(int x, int y) { return x >= kGridMin && x <= kGridMax && y >= kGridMin && y <= kGridMax; }

bool inBuildingArea(int x, int y) {
    return x >= kBuildingAreaMin && x <= kBuildingAreaMax && y >= kBuildingAreaMin && y <= kBuildingAreaMax;
}

// Calls fn(cellX, cellY, column offset, row offset) for the 2w x 2h cells from tile (tx, ty).
template <class Fn>
void forEachCell(const Base::IntPoint2D& tile, int w, int h, Fn&& fn) {
    for (int i = 0; i < 2 * h; ++i) {
        for (int j = 0; j < 2 * w; ++j) fn(2 * tile.x + j, 2 * tile.y + i, j, i);
    }
}

// Whether the 2w x 2h cells from tile (tx, ty) all lie in [lo, hi] on both axes and each passes
// ok(cell); stops at the first that fails (the free-spot search asks this of hundreds of
// footprints). The footprint is a rectangle: its corners settle the bounds, then its rows are
// read straight from the grid. No cell (w or h not positive) passes.
template <class Ok>
bool everyCellWithin(const TileGrid& grid, const Base::IntPoint2D& tile, int w, int h, int lo, int hi,
                     Ok&& ok) {
    if (w <= 0 || h <= 0) return true;
    const int x0 = 2 * tile.x, y0 = 2 * tile.y;
    const int x1 = x0 + 2 * w - 1, y1 = y0 + 2 * h - 1;
    if (x0 < lo || x1 > hi || y0 < lo || y1 > hi) return false;
    for (int y = y0; y <= y1; ++y) {
        const SmallTile* row = grid.at(x0, y);
        for (int x = 0; x <= x1 - x0; ++x) {
            if (!ok(row[x])) return false;
        }
    }
    return true;
}

// Every cell of a w x h-tile footprint lies in the building area and passes `ok`.
template <class Ok>
bool footprintFits(const TileGrid& grid, int w, int h, const Base::IntPoint2D& tile, Ok&& ok) {
    return everyCellWithin(grid, tile, w, h, kBuildingAreaMin, kBuildingAreaMax, ok);
}

bool freeCell(const SmallTile& cell) { return cell.id == 0; }

// Every cell of the footprint exists and is free.
bool allCellsFree(const TileGrid& grid, const Base::IntPoint2D& tile, int w, int h) {
    return everyCellWithin(grid, tile, w, h, kGridMin, kGridMax, freeCell);
}

// Calls fn(cell, column offset, row offset) for the 2w x 2h cells from tile (tx, ty), row by row;
// for a footprint just found to lie on the grid.
template <class Fn>
void forEachCheckedCell(TileGrid& grid, const Base::IntPoint2D& tile, int w, int h, Fn&& fn) {
    for (int i = 0; i < 2 * h; ++i) {
        SmallTile* row = grid.at(2 * tile.x, 2 * tile.y + i);
        for (int j = 0; j < 2 * w; ++j) fn(row[j], j, i);
    }
}

// Sets every cell of a footprint; a cell that holds another id is a fault, cleared anyway.
template <class Set>
void rewriteFootprint(TileGrid& grid, const Base::IntPoint2D& tile, int w, int h, uint16_t id, Set&& set) {
    forEachCell(tile, w, h, [&](int x, int y, int, int) {
        SmallTile* cell = grid.at(x, y);
        if (!cell) return;
        if (cell->id != 0 && cell->id != id) engine::failedCheck(__FILE__, __func__, __LINE__);
        set(*cell);
    });
}

// The index of a tile's first cell; false, with a log line, for a tile off the grid.
bool tileCell(const Base::IntPoint2D& tile, const char* what, size_t& index) {
    const int x = 2 * tile.x;
    const int y = 2 * tile.y;
    if (!onGrid(x, y)) {
        engine::log("%s: tile (%d,%d) outside the grid\n", what, tile.x, tile.y);
        return false;
    }
    index = TileGrid::index(x, y);
    return true;
}

template <class Map>
typename Map::mapped_type byId(const Map& map, uint16_t id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

// ---- cells ----

bool GridView::hasBuilding(const Base::IntPoint2D& tile) const {
    size_t i = 0;
    if (!tileCell(tile, "hasBuilding", i)) return false;
    return grid_.cells[i].kind != SmallTile::kFree && grid_.cells[i].kind != SmallTile::kObstacle;
}

bool GridView::hasTomb(const Base::IntPoint2D& tile) const {
    size_t i = 0;
    return tileCell(tile, "hasTomb", i) && grid_.cells[i].tomb != 0;
}

void setTomb(TileGrid& grid, const Base::IntPoint2D& tile, bool tomb) {
    size_t i = 0;
    if (tileCell(tile, "setTomb", i)) grid.cells[i].tomb = tomb ? 1 : 0;
}

Building* GridView::getBuilding(int x, int y) const {
    const SmallTile* cell = grid_.at(x, y);
    if (!cell || (cell->kind != SmallTile::kCore && cell->kind != SmallTile::kWall)) return nullptr;
    return byId(buildings_, cell->id);
}

Building* GridView::getBuilding(const engine::Vec2& mapPos) const {
    const Base::IntPoint2D cell = transformMapPosToSmallTilePos(mapPos);
    return getBuilding(cell.x, cell.y);
}

Building* GridView::getBuilding(const Base::IntPoint2D& tile) const {
    return getBuilding(2 * tile.x, 2 * tile.y);
}

Obstacle* GridView::getObstacle(int x, int y) const {
    const SmallTile* cell = grid_.at(x, y);
    if (!cell || cell->kind != SmallTile::kObstacle) return nullptr;
    return byId(obstacles_, cell->id);
}

Obstacle* GridView::getObstacle(const engine::Vec2& mapPos) const {
    const Base::IntPoint2D cell = transformMapPosToSmallTilePos(mapPos);
    return getObstacle(cell.x, cell.y);
}

// ---- walls ----

int GridView::getWallBuildingShape(Building* building) const {
    if (!building || building->getBuildingType() != kBuildingWall) return 0;
    const Base::IntPoint2D t = building->getTilePos();
    auto isWall = [this](int x, int y) {
        const Building* b = getBuilding(Base::IntPoint2D(x, y));
        return b && b->getBuildingType() == kBuildingWall;
    };
    return (isWall(t.x - 1, t.y) ? 2 : 0) + (isWall(t.x, t.y + 1) ? 1 : 0);
}

void GridView::notifyWallBuildingShape(Building* building) const {
    building->notifyShape(getWallBuildingShape(building));
}

void GridView::updateWallArroundShape(const Base::IntPoint2D& tile) const {
    static constexpr int kOffsets[][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {0, 0}};
    for (const auto& o : kOffsets) {
        Building* b = getBuilding(Base::IntPoint2D(tile.x + o[0], tile.y + o[1]));
        if (b && b->getBuildingType() == kBuildingWall) notifyWallBuildingShape(b);
    }
}

// ---- deployment ----

bool GridView::canDeployUnit(const engine::Vec2& mapPos) const {
    const Base::IntPoint2D cell = transformMapPosToSmallTilePos(mapPos);
    if (!onGrid(cell.x, cell.y)) return false;
    if (!inBuildingArea(cell.x, cell.y)) return true;
    const int tx = cell.x >> 1;  // rounds down for negative cells too
    const int ty = cell.y >> 1;
    static constexpr int kOffsets[][2] = {{1, 0},  {0, -1},  {0, 1},  {-1, 0}, {0, 0},
                                          {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    for (const auto& o : kOffsets) {
        const SmallTile* first = grid_.at(2 * (tx + o[0]), 2 * (ty + o[1]));
        if (first && first->kind != SmallTile::kFree && first->kind != SmallTile::kObstacle) return false;
    }
    return true;
}

// ---- stamping ----

bool checkBuildingToTile(const TileGrid& grid, Building* building) {
    const BuildingEntry* e = building->getEntry();
    return allCellsFree(grid, building->getTilePos(), e->Width, e->Height);
}

bool checkObstacleToTile(const TileGrid& grid, Obstacle* obstacle) {
    const ObstacleEntry* e = obstacle->getEntry();
    return allCellsFree(grid, obstacle->getTilePos(), e->Width, e->Height);
}

bool addBuildingToTile(TileGrid& grid, Building* building) {
    const Base::IntPoint2D tile = building->getTilePos();
    if (!checkBuildingToTile(grid, building)) {
        engine::log("drop error building:(%d,%d)", tile.x, tile.y);
        return false;
    }
    const BuildingEntry* e = building->getEntry();
    const int w = e->Width;
    const int h = e->Height;
    const int bw = e->BuildingW;
    const int bh = e->BuildingH;
    const SmallTile::Kind coreKind =
        building->getBuildingType() == kBuildingWall ? SmallTile::kWall : SmallTile::kCore;
    // The check found every cell on the grid and free.
    const uint16_t id = building->getId();
    forEachCheckedCell(grid, tile, w, h, [&](SmallTile& cell, int j, int i) {
        const bool core = j >= w - bw && j < w + bw && i >= h - bh && i < h + bh;
        cell.id = id;
        cell.kind = core ? coreKind : SmallTile::kMargin;
    });
    return true;
}

bool addObstacleToTile(TileGrid& grid, Obstacle* obstacle) {
    const Base::IntPoint2D tile = obstacle->getTilePos();
    if (!checkObstacleToTile(grid, obstacle)) {
        engine::log("drop error obstacle:(%d,%d)", tile.x, tile.y);
        return false;
    }
    const ObstacleEntry* e = obstacle->getEntry();
    const uint16_t id = obstacle->getId();
    forEachCheckedCell(grid, tile, e->Width, e->Height, [id](SmallTile& cell, int, int) {
        cell.id = id;
        cell.kind = SmallTile::kObstacle;
    });
    return true;
}

void removeBuildingFromTile(TileGrid& grid, Building* building) {
    const BuildingEntry* e = building->getEntry();
    rewriteFootprint(grid, building->getTilePos(), e->Width, e->Height, building->getId(), [](SmallTile& c) {
        c.kind = SmallTile::kFree;
        c.id = 0;
    });
}

void removeObstacleFromTile(TileGrid& grid, Obstacle* obstacle) {
    const ObstacleEntry* e = obstacle->getEntry();
    rewriteFootprint(grid, obstacle->getTilePos(), e->Width, e->Height, obstacle->getId(), [](SmallTile& c) {
        c.kind = SmallTile::kFree;
        c.id = 0;
    });
}

void destroyBuildingFromTile(TileGrid& grid, Building* building) {
    const BuildingEntry* e = building->getEntry();
    const uint16_t id = building->getId();
    rewriteFootprint(grid, building->getTilePos(), e->Width, e->Height, id, [id](SmallTile& c) {
        c.kind = SmallTile::kMargin;
        c.id = id;
    });
}

// ---- placement ----

bool checkBuildingOfTilePos(const TileGrid& grid, Building* building, const Base::IntPoint2D& tile) {
    const BuildingEntry* e = building->getEntry();
    const uint16_t own = building->getId();
    return footprintFits(grid, e->Width, e->Height, tile,
                         [own](const SmallTile& c) { return c.id == 0 || c.id == own; });
}

bool checkBuildingOfTilePos(const TileGrid& grid, int width, int height, const Base::IntPoint2D& tile) {
    return footprintFits(grid, width, height, tile, freeCell);
}

bool checkBuildingOfTilePos(const TileGrid& grid, const BuildingEntry* entry, const Base::IntPoint2D& tile) {
    return entry && footprintFits(grid, entry->Width, entry->Height, tile, freeCell);
}

bool checkBuildingOfTilePos(const TileGrid& grid, BuildingType type, int level,
                            const Base::IntPoint2D& tile) {
    if (level < 0 || level > 0xFF) return false;
    return checkBuildingOfTilePos(grid, findBuilding(type, static_cast<uint8_t>(level)), tile);
}

bool checkBuildingOfTilePos(const TileGrid& grid, BuildingType type, const Base::IntPoint2D& tile) {
    return checkBuildingOfTilePos(grid, type, 1, tile);
}

bool checkBuildingOfTilePos(const TileGrid& grid, Building* building, const Base::IntPoint2D& tile,
                            const std::vector<unsigned short>& ids) {
    const BuildingEntry* e = building->getEntry();
    return footprintFits(grid, e->Width, e->Height, tile, [&ids](const SmallTile& c) {
        return c.id == 0 || std::find(ids.begin(), ids.end(), c.id) != ids.end();
    });
}

bool checkObstacleOfTilePos(const TileGrid& grid, int width, int height, const Base::IntPoint2D& tile) {
    return footprintFits(grid, width, height, tile, freeCell);
}

bool checkObstacleOfTilePos(const TileGrid& grid, unsigned char obstacleType, const Base::IntPoint2D& tile) {
    const ObstacleEntry* e = findObstacle(obstacleType);
    return e && footprintFits(grid, e->Width, e->Height, tile, freeCell);
}

}  // namespace Game
