// What construction asks of the village that the components cannot answer: a new building made
// for the village and taken into its maps, a builder unit for a finished hut, the prices and the
// shortfall that the home village decides, and the resources summed again from the buildings.
#pragma once

#include <cstdint>

#include "Base/GameTypes.h"
#include "Base/IntPoint2D.h"

namespace Game {

class Building;
struct BuildingEntry;

class ConstructionPort {
public:
    virtual ~ConstructionPort() = default;
    // A new level-0 building of the type at the tile with a fresh id, not yet on the grid or in
    // the maps; null when no id is left or the type cannot be made.
    virtual Building* makeBuilding(BuildingType type, const Base::IntPoint2D& tile) = 0;
    // Takes the building into the maps it belongs to; false, and nothing taken, when its id is held.
    virtual bool addBuilding(Building* building) = 0;
    // A builder for the hut.
    virtual void createBuilderUnit(Building* hut) = 0;
    virtual uint32_t getBuilderPrice() const = 0;
    virtual uint32_t getThronePrice() const = 0;
    // The missing amount of a row's cost as the home village (this one when there is none) holds it.
    virtual int64_t homeNeedResNumber(const BuildingEntry* row) = 0;
    virtual void recalcResourceCapacity() = 0;
    // A revision of the building set never used before.
    virtual uint64_t nextBuildingsRevision() = 0;
};

}  // namespace Game
