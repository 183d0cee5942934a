// Construction and upgrades: building bought buildings, moving them, upgrading, cancelling and
// finishing for gems, the completion with its per-type effects, deleting buildings and clearing
// obstacles, and the builders sent to the work. What only the village can do (making a building
// and a builder unit) it asks through ConstructionPort.
#pragma once

#include <cstdint>
#include <map>

#include "Base/GameTypes.h"
#include "Base/IntPoint2D.h"
#include "Base/ObserverList.h"
#include "Protocol/Home.h"
#include "Village/BuildingExhibit.h"
#include "Village/IVillageObserver.h"
#include "Village/Ports/ConstructionPort.h"
#include "Village/Ports/ResourcePort.h"
#include "Village/State/Army.h"
#include "Village/State/BuildingSet.h"
#include "Village/State/TileGrid.h"
#include "Village/VillagePlayer.h"

namespace Game {

class Obstacle;
class Unit;
struct BuildingEntry;

class VillageConstruction {
public:
    VillageConstruction(TileGrid& grid, BuildingSet& buildings, std::map<uint16_t, Obstacle*>& obstacles,
                        Army& army, BuildingShop& shop, const std::map<uint16_t, Unit*>& builderUnits,
                        int& townHallLevel, protocol::user_record_entry& record,
                        Base::ObserverList<IVillageObserver>& observers, ResourcePort& resources,
                        ConstructionPort& village)
        : grid_(grid),
          buildings_(buildings),
          obstacles_(obstacles),
          army_(army),
          shop_(shop),
          builderUnits_(builderUnits),
          townHallLevel_(townHallLevel),
          record_(record),
          observers_(observers),
          resources_(resources),
          village_(village) {}

    Building* constructBuilding(BuildingType type, const Base::IntPoint2D& tile, bool needBuilder);
    bool isNotEnoughResNumberWhenConstructing(BuildingType type, const Base::IntPoint2D& tile,
                                              bool needBuilder);
    int64_t getNeedResNumber(const BuildingEntry* row);
    void moveBuilding(Building* building, const Base::IntPoint2D& tile, bool onGrid);
    bool upgradeBuilding(Building* building);
    int64_t getUpdateNeedResNumber(Building* building);
    static bool isCanUpdateBuildingAboutHallLevel(const BuildingSet& buildings, Building* building);
    static uint32_t getNextHallLevelForBuilding(const BuildingSet& buildings, uint32_t type);
    bool cancelUpgradeBuilding(Building* building);
    bool gemUpgradeBuilding(Building* building);
    void finishUpgradeBuilding(Building* building, bool report, bool freeBuilder);
    // The first builder unit in id order without a job, or null.
    static Unit* getBuilderUnit(const std::map<uint16_t, Unit*>& builderUnits);
    static uint32_t getMinCostBuilder(const BuildingSet& buildings);
    bool releaseMinCostBuilder();
    void deleteBuilding(Building* building);
    bool removeObstacle(Obstacle* obstacle);

private:
    // Steps 1 to 5 of a construction: the place, the row, the hall level, a builder and the quota.
    const BuildingEntry* constructionRow(BuildingType type, const Base::IntPoint2D& tile, bool needBuilder);
    // An idle builder unit starts on the building / the one working on it goes home.
    void sendBuilderTo(Building* building);
    void sendBuilderHome(Building* building);
    void updateWallArroundShape(const Base::IntPoint2D& tile) const;
    void makeBuildingExhibit();
    BuildingExhibitList& getBuildingExhibit(uint8_t group);
    uint32_t openBuildingNumber();
    void notifyShopUpdate(uint32_t buildable);
    VillagePlayer player() { return {record_, observers_}; }

    TileGrid& grid_;
    BuildingSet& buildings_;
    std::map<uint16_t, Obstacle*>& obstacles_;
    Army& army_;
    BuildingShop& shop_;
    const std::map<uint16_t, Unit*>& builderUnits_;
    int& townHallLevel_;
    protocol::user_record_entry& record_;
    Base::ObserverList<IVillageObserver>& observers_;
    ResourcePort& resources_;
    ConstructionPort& village_;
};

}  // namespace Game
