// Hit tests of the village map by the isometric box of a building or an obstacle: a touch that
// misses every tile of a building may still land on its picture.
#pragma once

#include "engine/geometry.h"

namespace Game {

class Building;
class Obstacle;
class Village;

class BuildingSelect {
public:
    // The box is 100 W by 100 H map units around the building's centre (doubled for a wall).
    static bool buildingBBoxContainsMapPostion(const Building* building, engine::Vec2 p);
    static bool obstacleBBoxContainsMapPostion(const Obstacle* obstacle, engine::Vec2 p);
    // The first building (obstacle) in id order whose box contains p; null when none does.
    static Building* getBuildingByBBoxAtMapPosition(const Village* village, engine::Vec2 p);
    static Obstacle* getObstacleByBBoxAtMapPosition(const Village* village, engine::Vec2 p);
};

}  // namespace Game
