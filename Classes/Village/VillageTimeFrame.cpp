#include "Village/VillageTimeFrame.h"

#include <vector>

#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/WorkerUnits.h"
#include "Village/Village.h"
#include "Village/VillageTimeWork.h"

namespace Game {

namespace {

constexpr size_t kArmyRoom = 512;

// The units of a map, taken before any of them moves, into a list kept from frame to frame.
const std::vector<Unit*>& copyOf(const std::map<uint16_t, Unit*>& units, std::vector<Unit*>& into) {
    into.clear();
    for (const auto& [id, u] : units) into.push_back(u);
    return into;
}

}  // namespace

void updateVillageFrame(Village& village, float dt, bool withBarracks) {
    thread_local std::vector<Unit*> builders, farmers, units;
    if (units.capacity() < kArmyRoom) {
        // Room for a full army at once, so a troop leaving a barrack never grows the lists.
        builders.reserve(kArmyRoom);
        farmers.reserve(kArmyRoom);
        units.reserve(kArmyRoom);
    }
    for (Unit* u : copyOf(village.builderUnits(), builders))
        if (auto* builder = dynamic_cast<BuilderUnit*>(u)) builder->updateStateForBuilder(dt);
    for (Unit* u : copyOf(village.farmerUnits(), farmers))
        if (auto* farmer = dynamic_cast<FarmerUnit*>(u)) farmer->updateStateForFarmer(dt);
    VillageTimeWork& work = villageTimeWork();
    for (const auto& [id, b] : village.defenseBuildingArray()) {
        if (b->getBuildingType() == kBuildingCannon) {
            work.cannonAtHome(*b);
        } else if (b->getBuildingType() == kBuildingMortar) {
            work.mortarAtHome(*b, dt);
        }
    }
    if (withBarracks) {
        for (const auto& [id, b] : village.nonWallBuildingArray())
            if (b->getBuildingType() == kBuildingBarrack) work.troopTrainQueue(*b);
    }
    for (Unit* u : copyOf(village.units(), units)) u->updateStateForBuild(dt);
    for (const auto& [type, hero] : village.heroes())
        if (work.heroHasView(*hero)) work.heroUpdateStateForBuild(*hero, dt);
}

}  // namespace Game
