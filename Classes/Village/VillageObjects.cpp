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

bool isResource(int type) { return type >= kBuildingGoldCollector && type <= kBuildingElixirStorage; }

}  // namespace

uint64_t Village::nextBuildingsRevision() {
    static std::atomic<uint64_t> revision{0};
    return ++revision;
}

bool Village::addBuilding(Building* building) {
    if (!building) return false;
    const uint16_t id = building->getId();
    if (!buildings_.emplace(id, building).second) {
        engine::log("addBuilding: building id %u already held\n", static_cast<unsigned>(id));
        return false;
    }
    buildingsRevision_ = nextBuildingsRevision();
    const int type = building->getBuildingType();
    if (isResource(type)) resBuildingArray_[id] = building;
    if (isDefenceBuildingType(type)) defenseBuildingArray_[id] = building;
    if (type == kBuildingWall) {
        wallBuildingArray_[id] = building;
    } else {
        nonWallBuildingArray_[id] = building;
    }
    if (type == kBuildingBuilderHut) workerBuildingArray_[id] = building;
    // wallBlockBuildingArray is filled by regenerateWallBlockBuilding.
    if (type == kBuildingTownHall && !townHall_) townHall_ = building;
    if (type == kBuildingClanCastle && !clanCastle_) clanCastle_ = building;
    return true;
}

void Village::reorderBuilding() {
    for (BuildingMap* map : {&resBuildingArray_, &defenseBuildingArray_, &wallBuildingArray_,
                             &nonWallBuildingArray_, &workerBuildingArray_, &wallBlockBuildingArray_}) {
        map->clear();
    }
    for (const auto& [id, b] : buildings_) {
        const int type = b->getBuildingType();
        if (type == kBuildingWall) {
            wallBuildingArray_[id] = b;
            continue;
        }
        if (isResource(type)) resBuildingArray_[id] = b;
        if (isDefenceBuildingType(type)) defenseBuildingArray_[id] = b;
        if (type == kBuildingBuilderHut) workerBuildingArray_[id] = b;
        nonWallBuildingArray_[id] = b;
        wallBlockBuildingArray_[id] = b;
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

int Village::getBuildingCount(uint8_t type) const {
    int n = 0;
    for (const auto& [id, b] : buildings_) n += b->getBuildingType() == type;
    return n;
}

Building* Village::getBuilding(BuildingType type) const {
    for (const auto& [id, b] : buildings_) {
        if (b->getBuildingType() == type) return b;
    }
    return nullptr;
}

Building* Village::getBuilding(uint16_t id) const {
    auto it = buildings_.find(id);
    return it == buildings_.end() ? nullptr : it->second;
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

void Village::setThereIsBuildingLifted(bool lifted) {
    const bool was = buildingLifted_;
    buildingLifted_ = lifted;
    for (const auto& [id, b] : resBuildingArray_) b->onChangeThereIsBuildingLifted(was, lifted);
}

void Village::clean() {
    for (const auto& [id, b] : buildings_) Building::destroy(b);
    for (const auto& [id, o] : obstacles_) delete o;
    releaseUnitsAndHeroes();
    buildings_.clear();
    buildingsRevision_ = nextBuildingsRevision();
    units_.clear();
    obstacles_.clear();
    heroes_.clear();
    troopLevels_.clear();
    troops_.clear();
    resBuildingArray_.clear();
    defenseBuildingArray_.clear();
    wallBuildingArray_.clear();
    nonWallBuildingArray_.clear();
    workerBuildingArray_.clear();
    wallBlockBuildingArray_.clear();
    exhibits_.clear();
    buildableCounts_.clear();
    nextLevelExhibits_.clear();
    quests_.clear();
    cards_.clear();
    vip_ = {};
    loginRewards_ = {};
    loginRewardDay_ = 0;
    prayerCount_ = 0;
    record_ = {};
    clan_ = {};
    clanTitle_ = 0;
    goldCapacity_ = 0;
    goldCurrent_ = 0;
    elixirCapacity_ = 0;
    elixirCurrent_ = 0;
    grid_.fill(SmallTile());
    vip_ = {};
    builderViews_ = nullptr;
    townHall_ = nullptr;
    clanCastle_ = nullptr;
    tape_.clear();
    playbackBattleTime_ = 0;
    missingTownHallShown_ = false;
    revenge_ = 0;
    observers_.clear();
}

}  // namespace Game
