// One entry of the building shop: a building type's level-1 row, how many the village has and
// how many the town-hall level allows (in the next-level list: how many more the next allows).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace Game {

struct BuildingEntry;

// The BuildingClass column of the building rows; the shop's groups are these values.
enum BuildingClass : uint8_t {
    kBuildingClassArmy = 1,
    kBuildingClassTownHall = 2,
    kBuildingClassResource = 3,
    kBuildingClassDefense = 4,
    kBuildingClassWall = 5,
    kBuildingClassWorker = 6,
};

struct BuildingExhibit {
    BuildingEntry* entry = nullptr;  // not owned
    uint32_t count = 0;
    uint32_t quota = 0;
};

using BuildingExhibitList = std::vector<BuildingExhibit>;

// The building shop's lists: the exhibits of each shop group, the buildable counts of the shop
// badge by group, and what the next town-hall level adds.
struct BuildingShop {
    std::map<uint8_t, BuildingExhibitList> exhibits;
    std::map<uint8_t, uint32_t> buildableCounts;
    BuildingExhibitList nextLevelExhibits;
};

struct HallLevelEntry;
// The shop group of a type: its level-1 row's class, walls in Defense and builder huts in Resource.
uint8_t shopGroupOf(uint8_t type, const BuildingEntry& levelOne);
// How many of a type a town-hall level allows (its column of the row); 0 for a type without one.
uint32_t hallLevelQuota(const HallLevelEntry& row, uint32_t type);

}  // namespace Game
