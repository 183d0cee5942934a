// The grid of a village: cells, footprints stamped and cleared, placement checks, wall shapes
// and where troops may be dropped.
#include "Village/VillageGrid.h"

#include <algorithm>

#include "Base/Coordinates.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/MapObjectTable.h"
#include "Village/Building/Building.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Village.h"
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
bool everyCellWithin(const Village* village, const Base::IntPoint2D& tile, int w, int h, int lo, int hi,
                     Ok&& ok) {
    if (w <= 0 || h <= 0) return true;
    const int x0 = 2 * tile.x, y0 = 2 * tile.y;
    const int x1 = x0 + 2 * w - 1, y1 = y0 + 2 * h - 1;
    if (x0 < lo || x1 > hi || y0 < lo || y1 > hi) return false;
    for (int y = y0; y <= y1; ++y) {
        const SmallTile* row = village->getSmallTile(x0, y);
        for (int x = 0; x <= x1 - x0; ++x) {
            if (!ok(row[x])) return false;
        }
    }
    return true;
}

// Every cell of a w x h-tile footprint lies in the building area and passes `ok`.
template <class Ok>
bool footprintFits(Village* village, int w, int h, const Base::IntPoint2D& tile, Ok&& ok) {
    return everyCellWithin(village, tile, w, h, kBuildingAreaMin, kBuildingAreaMax, ok);
}

bool freeCell(const SmallTile& cell) { return cell.id == 0; }

// Every cell of the footprint exists and is free.
bool allCellsFree(Village* village, const Base::IntPoint2D& tile, int w, int h) {
    return everyCellWithin(village, tile, w, h, kGridMin, kGridMax, freeCell);
}

// Calls fn(cell, column offset, row offset) for the 2w x 2h cells from tile (tx, ty), row by row;
// for a footprint just found to lie on the grid.
template <class Fn>
void forEachCheckedCell(Village* village, const Base::IntPoint2D& tile, int w, int h, Fn&& fn) {
    for (int i = 0; i < 2 * h; ++i) {
        SmallTile* row = village->getSmallTile(2 * tile.x, 2 * tile.y + i);
        for (int j = 0; j < 2 * w; ++j) fn(row[j], j, i);
    }
}

// Sets every cell of a footprint; a cell that holds another id is a fault, cleared anyway.
template <class Set>
void rewriteFootprint(Village* village, const Base::IntPoint2D& tile, int w, int h, uint16_t id, Set&& set) {
    forEachCell(tile, w, h, [&](int x, int y, int, int) {
        SmallTile* cell = village->getSmallTile(x, y);
        if (!cell) return;
        if (cell->id != 0 && cell->id != id) engine::failedCheck(__FILE__, __func__, __LINE__);
        set(*cell);
    });
}

}  // namespace

// ---- cells ----

// The cell lookups and moveable are inline in Village.h: the path finder asks them for every
// neighbour it looks at.

bool Village::tileCell(const Base::IntPoint2D& tile, const char* what, size_t& index) const {
    const int x = 2 * tile.x;
    const int y = 2 * tile.y;
    if (!onGrid(x, y)) {
        engine::log("%s: tile (%d,%d) outside the grid\n", what, tile.x, tile.y);
        return false;
    }
    index = cellIndex(x, y);
    return true;
}

bool Village::hasBuilding(const Base::IntPoint2D& tile) const {
    size_t i = 0;
    if (!tileCell(tile, "hasBuilding", i)) return false;
    return tiles_.cells[i].kind != SmallTile::kFree && tiles_.cells[i].kind != SmallTile::kObstacle;
}

bool Village::hasTomb(const Base::IntPoint2D& tile) const {
    size_t i = 0;
    return tileCell(tile, "hasTomb", i) && tiles_.cells[i].tomb != 0;
}

void Village::setTomb(const Base::IntPoint2D& tile, bool tomb) {
    size_t i = 0;
    if (tileCell(tile, "setTomb", i)) tiles_.cells[i].tomb = tomb ? 1 : 0;
}

Building* Village::getBuilding(int x, int y) const {
    const SmallTile* cell = getSmallTile(x, y);
    if (!cell || (cell->kind != SmallTile::kCore && cell->kind != SmallTile::kWall)) return nullptr;
    return getBuilding(cell->id);
}

Building* Village::getBuilding(const engine::Vec2& mapPos) const {
    const Base::IntPoint2D cell = transformMapPosToSmallTilePos(mapPos);
    return getBuilding(cell.x, cell.y);
}

Building* Village::getBuilding(const Base::IntPoint2D& tile) const {
    return getBuilding(2 * tile.x, 2 * tile.y);
}

Obstacle* Village::getObstacle(int x, int y) const {
    const SmallTile* cell = getSmallTile(x, y);
    if (!cell || cell->kind != SmallTile::kObstacle) return nullptr;
    return getObstacle(cell->id);
}

Obstacle* Village::getObstacle(const engine::Vec2& mapPos) const {
    const Base::IntPoint2D cell = transformMapPosToSmallTilePos(mapPos);
    return getObstacle(cell.x, cell.y);
}

// ---- walls ----

int Village::getWallBuildingShape(Building* building) const {
    if (!building || building->getBuildingType() != kBuildingWall) return 0;
    const Base::IntPoint2D t = building->getTilePos();
    auto isWall = [this](int x, int y) {
        const Building* b = getBuilding(Base::IntPoint2D(x, y));
        return b && b->getBuildingType() == kBuildingWall;
    };
    return (isWall(t.x - 1, t.y) ? 2 : 0) + (isWall(t.x, t.y + 1) ? 1 : 0);
}

void Village::notifyWallBuildingShape(Building* building) {
    building->notifyShape(getWallBuildingShape(building));
}

void Village::updateWallArroundShape(const Base::IntPoint2D& tile) {
    static constexpr int kOffsets[][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {0, 0}};
    for (const auto& o : kOffsets) {
        Building* b = getBuilding(Base::IntPoint2D(tile.x + o[0], tile.y + o[1]));
        if (b && b->getBuildingType() == kBuildingWall) notifyWallBuildingShape(b);
    }
}

// ---- deployment ----

bool Village::canDeployUnit(const engine::Vec2& mapPos) const {
    const Base::IntPoint2D cell = transformMapPosToSmallTilePos(mapPos);
    if (!onGrid(cell.x, cell.y)) return false;
    if (!inBuildingArea(cell.x, cell.y)) return true;
    const int tx = cell.x >> 1;  // rounds down for negative cells too
    const int ty = cell.y >> 1;
    static constexpr int kOffsets[][2] = {{1, 0},  {0, -1},  {0, 1},  {-1, 0}, {0, 0},
                                          {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    for (const auto& o : kOffsets) {
        const SmallTile* first = getSmallTile(2 * (tx + o[0]), 2 * (ty + o[1]));
        if (first && first->kind != SmallTile::kFree && first->kind != SmallTile::kObstacle) return false;
    }
    return true;
}

// ---- stamping ----

bool checkBuildingToTile(Village* village, Building* building) {
    const BuildingEntry* e = building->getEntry();
    return allCellsFree(village, building->getTilePos(), e->Width, e->Height);
}

bool checkObstacleToTile(Village* village, Obstacle* obstacle) {
    const ObstacleEntry* e = obstacle->getEntry();
    return allCellsFree(village, obstacle->getTilePos(), e->Width, e->Height);
}

bool addBuildingToTile(Village* village, Building* building) {
    const Base::IntPoint2D tile = building->getTilePos();
    if (!checkBuildingToTile(village, building)) {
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
    forEachCheckedCell(village, tile, w, h, [&](SmallTile& cell, int j, int i) {
        const bool core = j >= w - bw && j < w + bw && i >= h - bh && i < h + bh;
        cell.id = id;
        cell.kind = core ? coreKind : SmallTile::kMargin;
    });
    return true;
}

bool addObstacleToTile(Village* village, Obstacle* obstacle) {
    const Base::IntPoint2D tile = obstacle->getTilePos();
    if (!checkObstacleToTile(village, obstacle)) {
        engine::log("drop error obstacle:(%d,%d)", tile.x, tile.y);
        return false;
    }
    const ObstacleEntry* e = obstacle->getEntry();
    const uint16_t id = obstacle->getId();
    forEachCheckedCell(village, tile, e->Width, e->Height, [id](SmallTile& cell, int, int) {
        cell.id = id;
        cell.kind = SmallTile::kObstacle;
    });
    return true;
}

void removeBuildingFromTile(Village* village, Building* building) {
    const BuildingEntry* e = building->getEntry();
    rewriteFootprint(village, building->getTilePos(), e->Width, e->Height, building->getId(),
                     [](SmallTile& c) {
                         c.kind = SmallTile::kFree;
                         c.id = 0;
                     });
}

void removeObstacleFromTile(Village* village, Obstacle* obstacle) {
    const ObstacleEntry* e = obstacle->getEntry();
    rewriteFootprint(village, obstacle->getTilePos(), e->Width, e->Height, obstacle->getId(),
                     [](SmallTile& c) {
                         c.kind = SmallTile::kFree;
                         c.id = 0;
                     });
}

void destroyBuildingFromTile(Village* village, Building* building) {
    const BuildingEntry* e = building->getEntry();
    const uint16_t id = building->getId();
    rewriteFootprint(village, building->getTilePos(), e->Width, e->Height, id, [id](SmallTile& c) {
        c.kind = SmallTile::kMargin;
        c.id = id;
    });
}

// ---- placement ----

bool checkBuildingOfTilePos(Village* village, Building* building, const Base::IntPoint2D& tile) {
    const BuildingEntry* e = building->getEntry();
    const uint16_t own = building->getId();
    return footprintFits(village, e->Width, e->Height, tile,
                         [own](const SmallTile& c) { return c.id == 0 || c.id == own; });
}

bool checkBuildingOfTilePos(Village* village, int width, int height, const Base::IntPoint2D& tile) {
    return footprintFits(village, width, height, tile, freeCell);
}

bool checkBuildingOfTilePos(Village* village, const BuildingEntry* entry, const Base::IntPoint2D& tile) {
    return entry && footprintFits(village, entry->Width, entry->Height, tile, freeCell);
}

bool checkBuildingOfTilePos(Village* village, BuildingType type, int level, const Base::IntPoint2D& tile) {
    if (level < 0 || level > 0xFF) return false;
    return checkBuildingOfTilePos(village, findBuilding(type, static_cast<uint8_t>(level)), tile);
}

bool checkBuildingOfTilePos(Village* village, BuildingType type, const Base::IntPoint2D& tile) {
    return checkBuildingOfTilePos(village, type, 1, tile);
}

bool checkBuildingOfTilePos(Village* village, Building* building, const Base::IntPoint2D& tile,
                            const std::vector<unsigned short>& ids) {
    const BuildingEntry* e = building->getEntry();
    return footprintFits(village, e->Width, e->Height, tile, [&ids](const SmallTile& c) {
        return c.id == 0 || std::find(ids.begin(), ids.end(), c.id) != ids.end();
    });
}

bool checkObstacleOfTilePos(Village* village, int width, int height, const Base::IntPoint2D& tile) {
    return footprintFits(village, width, height, tile, freeCell);
}

bool checkObstacleOfTilePos(Village* village, unsigned char obstacleType, const Base::IntPoint2D& tile) {
    const ObstacleEntry* e = findObstacle(obstacleType);
    return e && footprintFits(village, e->Width, e->Height, tile, freeCell);
}

}  // namespace Game
