// The village's battle side: its notifications, heard by the battle HUD and the result screens,
// the fall of a defending building and the attacker's hero going out to the battle.
#include "DataManager/BuildingTable.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/IVillageObserver.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"
#include "engine/log.h"

namespace Game {

void Village::notifyBattleWaitingCountdown(int s) {
    observers_.notify(&IVillageObserver::onBattleWaitingCountdown, s);
}
void Village::notifyBattleCountdown(int s) { observers_.notify(&IVillageObserver::onBattleCountdown, s); }
void Village::notifyBattleChangeProgress(int p) {
    observers_.notify(&IVillageObserver::onBattleChangeProgress, p);
}
void Village::notifyBattleChangeStar(int n) { observers_.notify(&IVillageObserver::onBattleChangeStar, n); }
void Village::notifyBattleChangeAvailableLootGold(int gold, int previous) {
    observers_.notify(&IVillageObserver::onBattleChangeAvailableLootGold, gold, previous);
}
void Village::notifyBattleChangeAvailableLootElixir(int elixir, int previous) {
    observers_.notify(&IVillageObserver::onBattleChangeAvailableLootElixir, elixir, previous);
}
void Village::notifyBattleReady() { observers_.notify(&IVillageObserver::onBattleReady); }
void Village::notifyBattleBegin() { observers_.notify(&IVillageObserver::onBattleBegin); }
void Village::notifyBattleEnd() { observers_.notify(&IVillageObserver::onBattleEnd); }
void Village::notifyBattleExpendHero(int heroType) {
    observers_.notify(&IVillageObserver::onBattleExpendHero, heroType);
}

void Village::notifyBattleChangeTroopCamp(int type, int level, int count) {
    observers_.notify(&IVillageObserver::onBattleChangeTroopCamp, type, level, count);
}
void Village::notifyBattleExpendTroopClan() { observers_.notify(&IVillageObserver::onBattleExpendTroopClan); }

namespace {

// Takes the building out of one class map; logs when it was not there.
void takeOut(BuildingMap& map, const Building* building, const char* mapName) {
    if (map.erase(building->getId()) == 0) engine::log("not found %s:%s\n", mapName, building->getName());
}

}  // namespace

void Village::destroyBuilding(Building* building) {
    if (!building) return;
    Battle::current().world().noteDestroyed(building->getId());
    takeOut(buildingSet_.nonWallBuildingArray, building, "nonWallBuildingArray");
    destroyBuildingFromTile(this, building);
    const BuildingEntry* row = building->getEntry();
    const int cls = row ? row->BuildingClass : 0;
    switch (cls) {
        case 3:
            takeOut(buildingSet_.resBuildingArray, building, "resBuildingArray");
            break;
        case 4:
            takeOut(buildingSet_.defenseBuildingArray, building, "defenseBuildingArray");
            break;
        case 5:
            takeOut(buildingSet_.wallBuildingArray, building, "wallBuildingArray");
            break;
        case 1:
        case 2:
        case 6:
            break;
        default:
            engine::log("illegal building class:%d\n", cls);
            break;
    }
}

}  // namespace Game
