// The buildings and obstacles a village owns: taking them into its maps and class maps,
// counting and finding them, the lifted flag of build mode, and emptying the village.
#include <atomic>

#include "Village/Building/Building.h"
#include "Village/Building/DefenceBuildings.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

// Relies on the order of the enum: the resource types must stay in one unbroken run between these
// two, both ends included.
bool isResource(int type) { return type >= kBuildingGoldCollector && type <= kBuildingElixirStorage; }

}  // namespace

// One counter serves all villages, so no two changes, even in different villages, share a
// revision. The first value handed out is 1, and the atomic increment keeps values distinct across
// threads.
uint64_t Village::nextBuildingsRevision() {
    static std::atomic<uint64_t> revision{0};
    return ++revision;
}

// On true the village owns the building and releaseContents destroys it. On false nothing was
// stored, and the building remains the caller's.
bool Village::addBuilding(Building* building) {
    if (!building) return false;
    const uint16_t id = building->getId();
    // emplace leaves an existing entry alone, so a duplicate id neither replaces the held building
    // nor touches the class maps and the revision.
    if (!buildingSet_.buildings.emplace(id, building).second) {
        engine::log("addBuilding: building id %u already held\n", static_cast<unsigned>(id));
        return false;
    }
    buildingSet_.buildingsRevision = nextBuildingsRevision();
    const int type = building->getBuildingType();
    // The class maps overlap: a builder hut, for example, goes into both the non-wall and the
    // worker map. They hold the same pointers as the main map and own nothing.
    if (isResource(type)) buildingSet_.resBuildingArray[id] = building;
    if (isDefenceBuildingType(type)) buildingSet_.defenseBuildingArray[id] = building;
    if (type == kBuildingWall) {
        buildingSet_.wallBuildingArray[id] = building;
    } else {
        buildingSet_.nonWallBuildingArray[id] = building;
    }
    if (type == kBuildingBuilderHut) buildingSet_.workerBuildingArray[id] = building;
    // wallBlockBuildingArray is filled by regenerateWallBlockBuilding.
    if (type == kBuildingTownHall && !buildingSet_.townHall) buildingSet_.townHall = building;
    // As with the town hall, the first one added is kept and a later one does not replace it.
    if (type == kBuildingClanCastle && !buildingSet_.clanCastle) buildingSet_.clanCastle = building;
    return true;
}

// Rebuilds the class maps from the main map and the type each building has now. The town hall, the
// clan castle and the revision are left as they are.
void Village::reorderBuilding() {
    for (BuildingMap* map : {&buildingSet_.resBuildingArray, &buildingSet_.defenseBuildingArray,
                             &buildingSet_.wallBuildingArray, &buildingSet_.nonWallBuildingArray,
                             &buildingSet_.workerBuildingArray, &buildingSet_.wallBlockBuildingArray}) {
        map->clear();
    }
    for (const auto& [id, b] : buildingSet_.buildings) {
        const int type = b->getBuildingType();
        if (type == kBuildingWall) {
            buildingSet_.wallBuildingArray[id] = b;
            continue;
        }
        if (isResource(type)) buildingSet_.resBuildingArray[id] = b;
        if (isDefenceBuildingType(type)) buildingSet_.defenseBuildingArray[id] = b;
        if (type == kBuildingBuilderHut) buildingSet_.workerBuildingArray[id] = b;
        buildingSet_.nonWallBuildingArray[id] = b;
        // Every non-wall building goes in here, reachable or not; regenerateWallBlockBuilding then
        // clears the map and keeps just those that walls close off.
        buildingSet_.wallBlockBuildingArray[id] = b;
    }
}

bool Village::addObstacle(Obstacle* obstacle) {
    if (!obstacle) return false;
    if (!obstacles_.emplace(obstacle->getId(), obstacle).second) {
        engine::log("addObstacle: obstacle id %u already held\n", static_cast<unsigned>(obstacle->getId()));
        return false;
    }
    return true;
}

int BuildingSet::count(uint8_t type) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& [id, b] : buildings) n += b->getBuildingType() == type;
    return n;
}

int Village::getBuildingCount(uint8_t type) const { return buildingSet_.count(type); }

// The argument's type selects the overload: a BuildingType finds the first building of that type
// in map order, while a plain integer is looked up as a building id.
Building* Village::getBuilding(BuildingType type) const {
    for (const auto& [id, b] : buildingSet_.buildings) {
        if (b->getBuildingType() == type) return b;
    }
    return nullptr;
}

Building* Village::getBuilding(uint16_t id) const {
    auto it = buildingSet_.buildings.find(id);
    return it == buildingSet_.buildings.end() ? nullptr : it->second;
}

Hero* Village::getHero(uint16_t type) const {
    auto it = heroes_.find(type);
    return it == heroes_.end() ? nullptr : it->second;
}

Obstacle* Village::getObstacle() const { return obstacles_.empty() ? nullptr : obstacles_.begin()->second; }

Obstacle* Village::getObstacle(uint16_t id) const {
    auto it = obstacles_.find(id);
    return it == obstacles_.end() ? nullptr : it->second;
}

// The flag is stored before the buildings are told, so one that asks the village during the call
// already sees the new state. Only resource buildings are told, even when the value did not
// change.
void Village::setThereIsBuildingLifted(bool lifted) {
    const bool was = buildingLifted_;
    buildingLifted_ = lifted;
    for (const auto& [id, b] : buildingSet_.resBuildingArray) b->onChangeThereIsBuildingLifted(was, lifted);
}

// The tiles are dropped here and not in releaseContents, which empties the village but keeps its
// grid.
void Village::clean() {
    releaseContents();
    tiles_.clear();
}

void Village::releaseContents() {
    // Objects are destroyed through the maps that own them, before those maps are cleared, or the
    // pointers would be lost. The class maps further down are only cleared, since destroying
    // through them too would free a building twice.
    for (const auto& [id, b] : buildingSet_.buildings) Building::destroy(b);
    for (const auto& [id, o] : obstacles_) delete o;
    releaseUnitsAndHeroes();
    buildingSet_.buildings.clear();
    // Emptying counts as a change, so a revision remembered from before no longer matches.
    buildingSet_.buildingsRevision = nextBuildingsRevision();
    units_.clear();
    obstacles_.clear();
    heroes_.clear();
    army_.troopLevels.clear();
    army_.troops.clear();
    buildingSet_.resBuildingArray.clear();
    buildingSet_.defenseBuildingArray.clear();
    buildingSet_.wallBuildingArray.clear();
    buildingSet_.nonWallBuildingArray.clear();
    buildingSet_.workerBuildingArray.clear();
    buildingSet_.wallBlockBuildingArray.clear();
    shop_.exhibits.clear();
    shop_.buildableCounts.clear();
    shop_.nextLevelExhibits.clear();
    questBook_.quests.clear();
    commerce_.cards.clear();
    commerce_.vip = {};
    questBook_.loginRewards = {};
    questBook_.loginRewardDay = 0;
    questBook_.prayerCount = 0;
    record_ = {};
    clanBook_.clan = {};
    clanBook_.clanTitle = 0;
    goldCapacity_ = 0;
    goldCurrent_ = 0;
    elixirCapacity_ = 0;
    elixirCurrent_ = 0;
    commerce_.vip = {};
    builderViews_ = nullptr;
    // Both pointed at buildings destroyed above. addBuilding fills them only while they are null,
    // so without this reset the next town hall would not be recorded.
    buildingSet_.townHall = nullptr;
    buildingSet_.clanCastle = nullptr;
    tape_.clear();
    playbackBattleTime_ = 0;
    missingTownHallShown_ = false;
    revenge_ = 0;
    observers_.clear();
}

}  // namespace Game
