// The village grid: 88 x 88 small tiles (cells -44..43 on both axes) on which buildings and
// obstacles are stamped, and the placement checks of build mode. Buildings and obstacles stand
// only in the building area, cells -40..39; the border ring around it stays free for deployments.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/GameTypes.h"
#include "Base/IntPoint2D.h"

namespace Game {

class Village;
class Building;
class Obstacle;
struct BuildingEntry;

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

// ---- stamping ----
// Every cell of the footprint exists and is free.
bool checkBuildingToTile(Village* village, Building* building);
bool checkObstacleToTile(Village* village, Obstacle* obstacle);
// Stamps the footprint when it is free; else logs and gives false.
bool addBuildingToTile(Village* village, Building* building);
bool addObstacleToTile(Village* village, Obstacle* obstacle);
void removeBuildingFromTile(Village* village, Building* building);
void removeObstacleFromTile(Village* village, Obstacle* obstacle);
// A destroyed building keeps its id but no longer blocks ground troops.
void destroyBuildingFromTile(Village* village, Building* building);

// ---- placement in the building area ----
bool checkBuildingOfTilePos(Village* village, Building* building, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(Village* village, int width, int height, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(Village* village, const BuildingEntry* entry, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(Village* village, BuildingType type, int level, const Base::IntPoint2D& tile);
bool checkBuildingOfTilePos(Village* village, BuildingType type, const Base::IntPoint2D& tile);
// The building's footprint may also cover the listed ids (a row of walls dragged together).
bool checkBuildingOfTilePos(Village* village, Building* building, const Base::IntPoint2D& tile,
                            const std::vector<unsigned short>& ids);
bool checkObstacleOfTilePos(Village* village, int width, int height, const Base::IntPoint2D& tile);
bool checkObstacleOfTilePos(Village* village, unsigned char obstacleType, const Base::IntPoint2D& tile);

}  // namespace Game
