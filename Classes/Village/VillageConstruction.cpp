// Construction and upgrades: building bought buildings, moving them, upgrading, cancelling and
// finishing for gems, the completion with its per-type effects, deleting buildings and clearing
// obstacles; every accepted action is applied at once and reported to the server.
#include <algorithm>

#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/MapObjectTable.h"
#include "Protocol/Home.h"
#include "Village/Building/Building.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/GemPrices.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Unit/WorkerUnits.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

using Event = VillagePlatformPort::Event;

uint32_t durationOf(const BuildingEntry* e) {
    const uint64_t s = uint64_t{e->BuildTimeD} * 86400 + uint64_t{e->BuildTimeH} * 3600 +
                       uint64_t{e->BuildTimeM} * 60 + e->BuildTimeS;
    return static_cast<uint32_t>(std::min<uint64_t>(s, UINT32_MAX));
}

void sendBuilding(protocol::MessageId id, uint16_t buildingId) {
    sendRecord(protocol::building_request{{4, id}, buildingId});
}

int hallLevelOf(const Village& v) { return v.getTownHall() ? v.getTownHall()->getLevel() : 0; }

// An idle builder unit starts on the building. Before the village has made its builder units
// there is none to send, and that is no fault.
void sendBuilderTo(Village& v, Building* building) {
    if (auto* builder = dynamic_cast<BuilderUnit*>(v.getBuilderUnit())) {
        builder->work(building);
    } else if (!v.builderUnits().empty()) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
    }
}

// The builder unit working on the building goes home.
void sendBuilderHome(Village& v, Building* building) {
    if (auto* builder = dynamic_cast<BuilderUnit*>(v.getBuilderUnit(building))) builder->finish(building);
}

}  // namespace

uint32_t Village::convertTimeToGem(uint32_t s) { return gemsForSeconds(s); }

uint32_t Village::convertResToGem(uint32_t a) {
    if (a <= 100) return 1;
    if (a <= 1000) return (a - 100) / 225 + 1;
    if (a <= 10000) return (a - 1000) / 450 + 5;
    if (a <= 100000) return (a - 10000) / 900 + 25;
    if (a <= 1000000) return (a - 100000) / 1894 + 125;
    return (a - 1000000) / 3750 + 600;
}

// Steps 1 to 5 of a construction: the place, the row, the hall level, a builder and the quota.
static const BuildingEntry* constructionRow(Village& v, BuildingType type, const Base::IntPoint2D& tile,
                                            bool needBuilder) {
    if (!checkBuildingOfTilePos(&v, type, tile)) {
        Village::showPrompt(uiLabelFind("WARNNING_TILE_CANNOT_CONSTRUCT"));
        return nullptr;
    }
    const BuildingEntry* row = findBuilding(type, 1);
    if (!row) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return nullptr;
    }
    if (hallLevelOf(v) < row->TownHallLevel) {
        Village::showPrompt(uiLabelFind("WARNNING_HALL_LEVEL_REQUIRE"), static_cast<int>(row->TownHallLevel));
        return nullptr;
    }
    if (needBuilder && v.getIdleBuilder() <= 0) {
        Village::showPrompt(uiLabelFind("WARNNING_IDLE_BUILDER_NOT_ENOUGH"));
        return nullptr;
    }
    const BuildingExhibit* exhibit = Village::findBuildingExhibit(
        static_cast<uint8_t>(type), v.getBuildingExhibit(shopGroupOf(type, *row)));
    if (exhibit && exhibit->count >= exhibit->quota) {
        Village::showPrompt(uiLabelFind("WARNNING_QUOTA_NOT_ENOUGH"), row->getName());
        return nullptr;
    }
    return row;
}

Building* Village::constructBuilding(BuildingType type, const Base::IntPoint2D& tile, bool needBuilder) {
    const BuildingEntry* row = constructionRow(*this, type, tile, needBuilder);
    if (!row) return nullptr;
    uint32_t price = row->BuildCost;
    if (type == kBuildingBuilderHut) price = getBuilderPrice();
    if (type == kBuildingHeroThrone) price = getThronePrice();
    if (!spendResource(row->BuildResource, price, true)) return nullptr;

    const uint16_t id = allocateBuildingId(this);
    Building* building =
        id ? Building::create(this, id, type, 0, static_cast<short>(tile.x), static_cast<short>(tile.y))
           : nullptr;
    const bool stamped = building && addBuildingToTile(this, building);
    if (!stamped || !addBuilding(building)) {
        // Paid but not placed: the payment goes back rather than being lost.
        engine::log("construct building:%d at (%d,%d) failure\n", type, tile.x, tile.y);
        if (stamped) removeBuildingFromTile(this, building);
        if (building) Building::destroy(building);
        if (row->BuildResource == kResourceGem) {
            addGem(static_cast<int>(price));
            notifyChangeGem();
        } else if (row->BuildResource == kResourceGold) {
            receiveGold(price);
            notifyChangeGoldCurrent();
        } else if (row->BuildResource == kResourceElixir) {
            receiveElixir(price);
            notifyChangeElixirCurrent();
        }
        return nullptr;
    }
    sendRecord(protocol::construct_building_request{{4, protocol::MSG_CONSTRUCT_BUILDING},
                                                    id,
                                                    static_cast<uint8_t>(type),
                                                    static_cast<int8_t>(tile.x),
                                                    static_cast<int8_t>(tile.y)});
    if (needBuilder) {
        sendBuilderTo(*this, building);
        allocateBuilder();
    }
    const uint32_t duration = durationOf(row);
    if (duration != 0) {
        building->setUpgradeCountdown(duration);
        notifyChangeIdleBuilder();
    } else {
        finishUpgradeBuilding(building, false, needBuilder);
    }
    makeBuildingExhibit();
    if (type == kBuildingBuilderHut) {
        villagePlatform().reportEvent(Event::GemBuyBuilder, nullptr, static_cast<int>(price));
    } else if (type == kBuildingHeroThrone) {
        villagePlatform().reportEvent(Event::GemBuyThrone, nullptr, static_cast<int>(price));
    } else {
        villagePlatform().reportEvent(Event::Construct, building->getName(), 0);
    }
    return building;
}

bool Village::isNotEnoughResNumberWhenConstructing(BuildingType type, const Base::IntPoint2D& tile,
                                                   bool needBuilder) {
    const BuildingEntry* row = constructionRow(*this, type, tile, needBuilder);
    if (!row) return false;
    if (judgeResource(row->BuildResource, row->BuildCost, false)) return false;
    Village* home = homeVillage ? homeVillage : this;
    return home->getNeedResNumber(row) > 0;
}

int64_t Village::getNeedResNumber(const BuildingEntry* row) {
    if (!row) return 0;
    const bool gold = row->BuildResource == kResourceGold;
    if (!gold && row->BuildResource != kResourceElixir) return 0;
    const uint32_t capacity = gold ? goldCapacity_ : elixirCapacity_;
    const uint32_t held = gold ? goldCurrent_ : elixirCurrent_;
    if (capacity >= row->BuildCost) return int64_t{row->BuildCost} - held;
    // The cost can never be stored: point at a storage to upgrade.
    if (Building* storage = getBuilding(gold ? kBuildingGoldStorage : kBuildingElixirStorage)) {
        if (IBuildingObserver* view = storage->getBuildingObserver()) view->indicatorCollect();
    }
    showPrompt(uiLabelFind("NO_ENOUGHT_APACE"));
    return 0;
}

void Village::moveBuilding(Building* building, const Base::IntPoint2D& tile, bool onGrid) {
    if (!building) return;
    if (!checkBuildingOfTilePos(this, building, tile)) {
        engine::log("move building to tilePos:(%d,%d) failure\n", tile.x, tile.y);
        return;
    }
    if (onGrid) removeBuildingFromTile(this, building);
    const Base::IntPoint2D old = building->getTilePos();
    building->setTilePos(tile);
    addBuildingToTile(this, building);
    updateWallArroundShape(old);
    updateWallArroundShape(tile);
    sendRecord(protocol::move_building_request{{4, protocol::MSG_MOVE_BUILDING},
                                               building->getId(),
                                               static_cast<int8_t>(tile.x),
                                               static_cast<int8_t>(tile.y)});
    auto* builder = dynamic_cast<BuilderUnit*>(getBuilderUnit(building));
    if (builder && builder->getObserver()) builder->setActionStateForBuilder(BUILDER_STATE_WAKEUP);
}

bool Village::upgradeBuilding(Building* building) {
    if (!building) return false;
    if (building->isConstructBuilding()) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return false;
    }
    const unsigned nextLevel = building->getLevel() + 1u;
    const BuildingEntry* next =
        nextLevel <= 0xFF ? findBuilding(building->getType(), static_cast<uint8_t>(nextLevel)) : nullptr;
    if (!next) {
        showPrompt(uiLabelFind("WANRNING_BUILDING_HIGHEST_LEVEL"), building->getName());
        return false;
    }
    if (building->getUpgradeCountdown() != 0) return false;
    if (hallLevelOf(*this) < next->TownHallLevel) {
        showPrompt(uiLabelFind("WARNNING_HALL_LEVEL_REQUIRE"), static_cast<int>(next->TownHallLevel));
        return false;
    }
    if (getIdleBuilder() <= 0) return false;
    if (!spendResource(next->BuildResource, next->BuildCost, false)) return false;
    const uint32_t duration = durationOf(next);
    if (duration != 0) {
        building->setUpgradeTag(true);
        building->setUpgradeCountdown(duration);
        building->notifyVisiableOnUpgrade(static_cast<int>(duration));
        sendBuilderTo(*this, building);
        allocateBuilder();
        notifyChangeIdleBuilder();
    } else {
        allocateBuilder();
        finishUpgradeBuilding(building, false, true);
    }
    sendBuilding(protocol::MSG_UPGRADE_BUILDING, building->getId());
    return true;
}

int64_t Village::getUpdateNeedResNumber(Building* building) {
    if (!building) return 0;
    if (building->isConstructBuilding()) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return 0;
    }
    const unsigned nextLevel = building->getLevel() + 1u;
    const BuildingEntry* next =
        nextLevel <= 0xFF ? findBuilding(building->getType(), static_cast<uint8_t>(nextLevel)) : nullptr;
    if (!next) {
        showPrompt(uiLabelFind("WANRNING_BUILDING_HIGHEST_LEVEL"), building->getName());
        return 0;
    }
    if (building->getUpgradeCountdown() != 0) return 0;
    const int hallLevel = hallLevelOf(*this);
    if (hallLevel < next->TownHallLevel) {
        showPrompt(uiLabelFind("WARNNING_HALL_LEVEL_REQUIRE"), static_cast<int>(next->TownHallLevel));
        return 0;
    }
    const bool gold = next->BuildResource == kResourceGold;
    const bool elixir = next->BuildResource == kResourceElixir;
    const uint32_t capacity = gold ? goldCapacity_ : elixirCapacity_;
    if ((gold || elixir) && capacity < next->BuildCost) {
        const BuildingType storageType = gold ? kBuildingGoldStorage : kBuildingElixirStorage;
        for (const auto& [id, storage] : buildingSet_.buildings) {
            if (storage->getBuildingType() != storageType || storage->isConstructBuilding()) continue;
            const unsigned level = storage->getLevel() + 1u;
            if (level > storage->getTopLevel()) continue;
            const BuildingEntry* row = findBuilding(storageType, static_cast<uint8_t>(level));
            if (!row || hallLevel < row->TownHallLevel) continue;
            if (IBuildingObserver* view = storage->getBuildingObserver()) view->indicatorCollect();
            showPrompt(uiLabelFind("NO_ENOUGHT_APACE"));
            return 0;
        }
        if (const BuildingEntry* levelOne = findBuilding(storageType, 1)) {
            const BuildingExhibit* exhibit = findBuildingExhibit(
                static_cast<uint8_t>(storageType), getBuildingExhibit(shopGroupOf(storageType, *levelOne)));
            if (exhibit && exhibit->count < exhibit->quota) {
                showPrompt(uiLabelFind("ADD_BUILDING_SPACE"));
                villageScene().showBuildUICollage(1);
                return 0;
            }
        }
    }
    if (getIdleBuilder() <= 0) {
        showPrompt(uiLabelFind("WARNNING_IDLE_BUILDER_NOT_ENOUGH"));
        return 0;
    }
    if (!gold && !elixir) return 0;
    if (capacity < next->BuildCost) return 0;
    return int64_t{next->BuildCost} - (gold ? goldCurrent_ : elixirCurrent_);
}

bool Village::isCanUpdateBuildingAboutHallLevel(Building* building) const {
    if (!building) return false;
    const unsigned nextLevel = building->getLevel() + 1u;
    const BuildingEntry* next =
        nextLevel <= 0xFF ? findBuilding(building->getType(), static_cast<uint8_t>(nextLevel)) : nullptr;
    return next && hallLevelOf(*this) >= next->TownHallLevel;
}

uint32_t Village::getNextHallLevelForBuilding(uint32_t type) const {
    if (type == kBuildingTownHall) return 0;
    const uint32_t count = static_cast<uint32_t>(getBuildingCount(static_cast<uint8_t>(type)));
    for (uint32_t level = static_cast<uint32_t>(hallLevelOf(*this));
         const HallLevelEntry* row = findHallLevel(level); ++level) {
        if (type == 20 || type == 0 || type > kBuildingBuilderHut) {
            engine::log("unknown building type:%d\n", type);
            continue;
        }
        if (hallLevelQuota(*row, type) > count) return level;
    }
    return 0;
}

bool Village::cancelUpgradeBuilding(Building* building) {
    if (!building || building->getUpgradeCountdown() == 0) return false;
    const bool construction = building->isConstructBuilding();
    // The refund is decided before anything changes; whatever it is, the cancel completes.
    const unsigned refundLevel = construction ? 1u : building->getLevel() + 1u;
    const BuildingEntry* row =
        refundLevel <= 0xFF ? findBuilding(building->getType(), static_cast<uint8_t>(refundLevel)) : nullptr;
    const uint8_t resource = row ? row->BuildResource : 0;
    const uint32_t refund = row ? row->BuildCost / 2 : 0;
    if (resource != kResourceGold && resource != kResourceElixir) {
        // Gems come back through the server's balance (0x0102); nothing is paid here.
        engine::log("unrecognized build_res_type:%d\n", resource);
    }

    building->setUpgradeCountdown(0);
    building->notifyVisiableOnUpgrade(0);
    building->setUpgradeTag(false);
    releaseBuilder();
    notifyChangeIdleBuilder();
    sendBuilderHome(*this, building);
    sendBuilding(protocol::MSG_CANCEL_UPGRADE, building->getId());
    if (construction) {
        deleteBuilding(building);
        notifyShopUpdate(openBuildingNumber());
    }
    if (resource == kResourceGold) {
        receiveGold(refund);
        notifyChangeGoldCurrent();
    } else if (resource == kResourceElixir) {
        receiveElixir(refund);
        notifyChangeElixirCurrent();
    }
    return true;
}

bool Village::gemUpgradeBuilding(Building* building) {
    if (!building) return false;
    if (building->getUpgradeCountdown() == 0) {
        engine::log("building:%d not in construct or upgrade progress\n", building->getId());
        return false;
    }
    const uint32_t gems = convertTimeToGem(building->getUpgradeCountdown());
    if (getGem() < 0 || static_cast<uint32_t>(getGem()) < gems) {
        showPrompt(uiLabelFind("WARNNING_GEM_NOT_ENOUGH"));
        return false;
    }
    addGem(-static_cast<int>(gems));
    notifyChangeGem();
    building->setUpgradeCountdown(0);
    finishUpgradeBuilding(building, false, true);
    building->setUpgradeTag(false);
    building->notifyVisiableOnUpgrade(0);
    sendRecord(protocol::gem_upgrade_request{{4, protocol::MSG_GEM_UPGRADE}, building->getId(), gems});
    villagePlatform().reportEvent(Event::GemUpgrade, nullptr, static_cast<int>(gems));
    return true;
}

void Village::finishUpgradeBuilding(Building* building, bool report, bool freeBuilder) {
    if (!building) return;
    VillageScenePort& scene = villageScene();
    if (scene.getIsShow()) {
        scene.hideBuildInfoUI();
        scene.createUI(building);
        scene.showBuildInfoUI();
    } else {
        scene.hideBuildInfoUI();
    }
    addExp(building->getEntry()->Exp);
    notifyChangeExp();
    if (freeBuilder) {
        releaseBuilder();
        notifyChangeIdleBuilder();
        sendBuilderHome(*this, building);
    }
    building->incLevel();
    building->setUpgradeTag(false);
    const int level = building->getLevel();
    switch (building->getBuildingType()) {
        case kBuildingTownHall:
            if (building == buildingSet_.townHall) setTownHallLevel(level);
            makeBuildingExhibit();
            if (const uint32_t n = openBuildingNumber()) notifyShopUpdate(n);
            villagePlatform().reportEvent(Event::HallLevelUp, nullptr, level);
            recalcResourceCapacity();
            break;
        case kBuildingGoldStorage:
        case kBuildingElixirStorage:
            recalcResourceCapacity();
            break;
        case kBuildingBarrack:
            for (uint8_t unit = kUnitBarbarian; unit <= kUnitTolvak; ++unit) {
                const CharacterEntry* row = findCharacter(unit, 1);
                if (!row) {
                    engine::failedCheck(__FILE__, __func__, __LINE__);
                    continue;
                }
                if (level >= row->BarrackLevel && !army_.troopLevels.count(unit)) {
                    army_.troopLevels[unit] = 1;
                    villagePlatform().reportEvent(Event::TroopUnlock, row->getName(), 0);
                }
            }
            break;
        case kBuildingClanCastle:
            if (!buildingSet_.clanCastle) buildingSet_.clanCastle = building;
            break;
        case kBuildingSpellForge:
            for (uint8_t spell = 1; spell <= 4; ++spell) {
                const SpellEntry* row = findSpell(spell, 1);
                if (!row) {
                    engine::failedCheck(__FILE__, __func__, __LINE__);
                    continue;
                }
                if (level >= row->SpellForgeLevel && !army_.spellLevels.count(spell))
                    army_.spellLevels[spell] = 1;
            }
            break;
        case kBuildingBuilderHut:
            hireBuilder();
            notifyChangeIdleBuilder();
            notifyChangeTotalBuilder();
            createBuilderUnit(building);
            break;
        default:
            break;
    }
    if (report) sendBuilding(protocol::MSG_FINISH_UPGRADE, building->getId());
    villagePlatform().reportEvent(Event::Upgrade, building->getName(), level);
    engine::log("finish upgrade building:%d, %s, level:%d time:%d\n", building->getId(), building->getName(),
                level, static_cast<int>(nowtime()));
}

Unit* Village::getBuilderUnit() const {
    for (const auto& [id, unit] : builderUnits_) {
        const auto* builder = dynamic_cast<const BuilderUnit*>(unit);
        if (builder && !builder->isWorking()) return unit;
    }
    return nullptr;
}

uint32_t Village::getMinCostBuilder() const {
    uint32_t best = 0;
    bool any = false;
    for (const auto& [id, b] : buildingSet_.buildings) {
        if (b->getUpgradeCountdown() == 0) continue;
        const uint32_t gems = convertTimeToGem(b->getUpgradeCountdown());
        if (!any || gems < best) best = gems;
        any = true;
    }
    return best;
}

bool Village::releaseMinCostBuilder() {
    if (getIdleBuilder() > 0) return true;
    Building* cheapest = nullptr;
    uint32_t best = 0;
    for (const auto& [id, b] : buildingSet_.buildings) {
        if (b->getUpgradeCountdown() == 0) continue;
        const uint32_t gems = convertTimeToGem(b->getUpgradeCountdown());
        if (!cheapest || gems < best) {
            cheapest = b;
            best = gems;
        }
    }
    return cheapest && gemUpgradeBuilding(cheapest);
}

void Village::deleteBuilding(Building* building) {
    if (!building) return;
    const uint16_t id = building->getId();
    removeBuildingFromTile(this, building);
    buildingSet_.buildings.erase(id);
    buildingSet_.buildingsRevision = nextBuildingsRevision();
    for (BuildingMap* map : {&buildingSet_.nonWallBuildingArray, &buildingSet_.workerBuildingArray,
                             &buildingSet_.resBuildingArray, &buildingSet_.defenseBuildingArray,
                             &buildingSet_.wallBuildingArray, &buildingSet_.wallBlockBuildingArray}) {
        map->erase(id);
    }
    if (buildingSet_.townHall == building) buildingSet_.townHall = nullptr;
    if (buildingSet_.clanCastle == building) buildingSet_.clanCastle = nullptr;
    villageScene().unselectBuilding();
    building->notifyRemove();
    Building::destroy(building);
    makeBuildingExhibit();
}

bool Village::removeObstacle(Obstacle* obstacle) {
    if (!obstacle || !obstacle->getEntry()) return false;
    const ObstacleEntry* row = obstacle->getEntry();
    if (!judgeResource(row->ClearResource, row->ClearCost, true)) {
        if (row->ClearResource == kResourceGold) showPrompt(uiLabelFind("WARNNING_GOLD_NOT_ENOUGH"));
        if (row->ClearResource == kResourceElixir) showPrompt(uiLabelFind("WARNNING_ELIXIR_NOT_ENOUGH"));
        return false;
    }
    spendResource(row->ClearResource, row->ClearCost, true);
    removeObstacleFromTile(this, obstacle);
    obstacles_.erase(obstacle->getId());
    villageScene().unselectObstale();
    obstacle->notifyRemove();
    sendBuilding(protocol::MSG_REMOVE_OBSTACLE, obstacle->getId());
    delete obstacle;
    villagePlatform().reportEvent(Event::ObstacleRemove, nullptr, 0);
    return true;
}

}  // namespace Game
