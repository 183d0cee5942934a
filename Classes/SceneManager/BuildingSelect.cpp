/*
 * Finds the building or obstacle of a village under a map point. Both lookups walk the village's
 * container and return the first object whose diamond-shaped footprint holds the point, or null.
 */
#include "SceneManager/BuildingSelect.h"

#include <cmath>

#include "DataManager/BuildingTable.h"
#include "DataManager/MapObjectTable.h"
#include "Village/Building/Building.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Village.h"

namespace Game {

namespace {

bool boxContains(engine::Vec2 centre, float width, float height, engine::Vec2 p) {
    // The sum and difference of the offsets turn the box by 45 degrees, edges included: with width
    // and height 100, offset (60, 40) is inside, (60, 50) is not.
    const engine::Vec2 d = p - centre;
    return std::fabs(d.x + d.y) <= width && std::fabs(d.x - d.y) <= height;
}

}  // namespace

bool BuildingSelect::buildingBBoxContainsMapPostion(const Building* building, engine::Vec2 p) {
    const BuildingEntry* row = building ? building->getEntry() : nullptr;
    if (!row) return false;
    // Walls get a doubled reach, so their footprint can overlap a neighbour's.
    const float unit = building->getType() == kBuildingWall ? 200.0f : 100.0f;
    return boxContains(building->getMapPos(), unit * row->Width, unit * row->Height, p);
}

bool BuildingSelect::obstacleBBoxContainsMapPostion(const Obstacle* obstacle, engine::Vec2 p) {
    const ObstacleEntry* row = obstacle ? obstacle->getEntry() : nullptr;
    if (!row) return false;
    return boxContains(obstacle->getMapPos(), 100.0f * row->Width, 100.0f * row->Height, p);
}

Building* BuildingSelect::getBuildingByBBoxAtMapPosition(const Village* village, engine::Vec2 p) {
    if (!village) return nullptr;
    // Where footprints overlap, container order decides, not distance. Null entries are skipped by
    // the test.
    for (const auto& [id, b] : village->buildings())
        if (buildingBBoxContainsMapPostion(b, p)) return b;
    return nullptr;
}

Obstacle* BuildingSelect::getObstacleByBBoxAtMapPosition(const Village* village, engine::Vec2 p) {
    if (!village) return nullptr;
    for (const auto& [id, o] : village->obstacles())
        if (obstacleBBoxContainsMapPostion(o, p)) return o;
    return nullptr;
}

}  // namespace Game
