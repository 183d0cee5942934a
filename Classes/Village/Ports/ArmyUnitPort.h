// What the army asks of the village for the units standing for its troops: a unit made in the
// units map and a camp, and a unit leaving both.
#pragma once

#include <cstdint>

#include "engine/geometry.h"

namespace Game {

class Building;
class Unit;

class ArmyUnitPort {
public:
    virtual ~ArmyUnitPort() = default;
    // A troop of the army at a map position, in the units map and a camp (found when null).
    virtual Unit* addArmyUnit(uint32_t type, uint8_t level, engine::Vec2 mapPos, Building* camp) = 0;
    virtual void releaseArmyUnit(Unit* unit) = 0;
};

}  // namespace Game
