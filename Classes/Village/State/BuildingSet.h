// The buildings of a village by id, the class maps the searches walk, the town hall and the clan
// castle, and the revision that changes whenever the set does.
#pragma once

#include <cstdint>
#include <map>

namespace Game {

class Building;

// Buildings, units and obstacles by id; the class maps hold buildings that the maps own.
using BuildingMap = std::map<uint16_t, Building*>;

struct BuildingSet {
    // The buildings of a type (VillageObjects.cpp).
    int count(uint8_t type) const;

    BuildingMap buildings{};
    uint64_t buildingsRevision = 0;
    BuildingMap resBuildingArray{};
    BuildingMap defenseBuildingArray{};
    BuildingMap wallBuildingArray{};
    BuildingMap nonWallBuildingArray{};
    BuildingMap workerBuildingArray{};
    BuildingMap wallBlockBuildingArray{};
    Building* townHall = nullptr;
    Building* clanCastle = nullptr;
};

}  // namespace Game
