// The village grid: 88 x 88 small tiles (cells -44..43 on both axes) on which buildings and
// obstacles are stamped, and the placement checks of build mode. Buildings and obstacles stand
// only in the building area, cells -40..39; the border ring around it stays free for deployments.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Base/GameTypes.h"
#include "Base/IntPoint2D.h"
#include "Village/State/BuildingSet.h"
#include "engine/geometry.h"

namespace Game {

class Village;
class Building;
class Obstacle;
struct BuildingEntry;
struct TileGrid;

struct SmallTile {
    enum Kind : uint8_t { kFree = 0, kMargin = 1, kCore = 2, kWall = 4, kObstacle = 32 };

    // No member initialisers: a grid's cells are zeroed in one stroke. SmallTile{} is a free cell.
    uint8_t kind;  // kMargin also marks a destroyed building
    uint8_t tomb;  // a troop died here in a battle
    uint16_t id;   // the building or obstacle covering the cell; 0 none

    SmallTile() = default;
    SmallTile(uint16_t id_, bool core) : kind(core ? kCore : kMargin), tomb(0), id(id_) {}
};
static_assert(sizeof(SmallTile) == 4);

inline constexpr int kGridMin = -44;
inline constexpr int kGridMax = 43;
inline constexpr int kGridSize = 88;
inline constexpr int kBuildingAreaMin = -40;
inline constexpr int kBuildingAreaMax = 39;

// ---- lookups ----
// What stands on the grid's cells: the grid and the buildings and obstacles by id, read only.
class GridView {
public:
    GridView(const TileGrid& grid, const BuildingMap& buildings,
             const std::map<uint16_t, Obstacle*>& obstacles)
        : grid_(grid), buildings_(buildings), obstacles_(obstacles) {}

    // The tile's first cell holds a building (core, margin or ruin). A tile off the grid is
    // refused with a log line.
    bool hasBuilding(const Base::IntPoint2D& tile) const;
    bool hasTomb(const Base::IntPoint2D& tile) const;
    // The building whose core covers the cell, or null.
    Building* getBuilding(int x, int y) const;
    Building* getBuilding(const engine::Vec2& mapPos) const;
    Building* getBuilding(const Base::IntPoint2D& tile) const;
    Obstacle* getObstacle(int x, int y) const;
    Obstacle* getObstacle(const engine::Vec2& mapPos) const;
    // 0 for anything but a wall; else 2 for a wall on the left, plus 1 for one above.
    int getWallBuildingShape(Building* building) const;
    // Tells the walls on and around a tile their shapes (the walls change, not the grid).
    void notifyWallBuildingShape(Building* building) const;
    void updateWallArroundShape(const Base::IntPoint2D& tile) const;
    // Whether a troop, spell or hero may be dropped at a map position.
    bool canDeployUnit(const engine::Vec2& mapPos) const;

private:
    const TileGrid& grid_;
    const BuildingMap& buildings_;
    const std::map<uint16_t, Obstacle*>& obstacles_;
};

// The tile's first cell is marked as a troop's grave (a tile off the grid: a log line).
void setTomb(TileGrid& grid, const Base::IntPoint2D& tile, bool tomb);

// ---- stamping ----
// Every cell of the footprint exists and is free.
bool checkBuildingToTile(const TileGrid& grid, Building* building);
bool checkObstacleToTile(const TileGrid& grid, Obstacle* obstacle);
// Stamps the footprint when it is free; else logs and gives false.
bool addBuildingToTile(TileGrid& grid, Building* building);
bool addObstacleToTile(TileGrid& grid, Obstacle* obstacle);
void removeBuildingFromTile(TileGrid& grid, Building* building);
void removeObstacleFromTile(TileGrid& grid, Obstacle* obstacle);
// A destroyed building keeps its id but no longer blocks ground troops.
void destroyBuildingFromTile(TileGrid& grid, Building* building);

// ---- placement in the building area ----
bool checkBuildingOfTilePos(const TileGrid& grid, Building* building, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(const TileGrid& grid, int width, int height, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(const TileGrid& grid, const BuildingEntry* entry, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(const TileGrid& grid, BuildingType type, int level, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(const TileGrid& grid, BuildingType type, const Base::IntPoint2D& tile);
// The building's footprint may also cover the listed ids (a row of walls dragged together).
bool checkBuildingOfTilePos(const TileGrid& grid, Building* building, const Base::IntPoint2D& tile,
                            const std::vector<unsigned short>& ids);
bool checkObstacleOfTilePos(const TileGrid& grid, int width, int height, const Base::IntPoint2D& tile);
bool checkObstacleOfTilePos(const TileGrid& grid, unsigned char obstacleType, const Base::IntPoint2D& tile);

// ---- the same on a village's grid (Village.cpp) ----
bool checkBuildingToTile(Village* village, Building* building);
bool checkObstacleToTile(Village* village, Obstacle* obstacle);
bool addBuildingToTile(Village* village, Building* building);
bool addObstacleToTile(Village* village, Obstacle* obstacle);
void removeBuildingFromTile(Village* village, Building* building);
void removeObstacleFromTile(Village* village, Obstacle* obstacle);
void destroyBuildingFromTile(Village* village, Building* building);
bool checkBuildingOfTilePos(Village* village, Building* building, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(Village* village, int width, int height, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(Village* village, const BuildingEntry* entry, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(Village* village, BuildingType type, int level, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(Village* village, BuildingType type, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(Village* village, Building* building, const Base::IntPoint2D& tile,
                            const std::vector<unsigned short>& ids);
bool checkObstacleOfTilePos(Village* village, int width, int height, const Base::IntPoint2D& tile);
bool checkObstacleOfTilePos(Village* village, unsigned char obstacleType, const Base::IntPoint2D& tile);

}  // namespace Game
