// Construction and upgrades: building bought buildings, moving them, upgrading, cancelling and
// finishing for gems, the completion with its per-type effects, deleting buildings and clearing
// obstacles; every accepted action is applied at once and reported to the server.
#include "Village/VillageConstruction.h"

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
#include "Village/Ports/VillageDialogs.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Unit/WorkerUnits.h"
#include "Village/VillageGrid.h"
#include "Village/VillageObservers.h"
#include "Village/VillagePlayer.h"
#include "Village/VillageShop.h"
#include "engine/log.h"

namespace Game {

namespace {

using Event = VillagePlatformPort::Event;

// A row's days, hours, minutes and seconds become one count of seconds: 1 day, 2 h, 3 min and 4 s
// give 86400 + 7200 + 180 + 4 = 93784. Callers read zero as "finishes at once".
uint32_t durationOf(const BuildingEntry* e) {
    const uint64_t s = uint64_t{e->BuildTimeD} * 86400 + uint64_t{e->BuildTimeH} * 3600 +
                       uint64_t{e->BuildTimeM} * 60 + e->BuildTimeS;
    // The sum is built in 64 bits and capped here, so an oversized time becomes the largest count
    // instead of wrapping round to a short one.
    return static_cast<uint32_t>(std::min<uint64_t>(s, UINT32_MAX));
}

// Shared by the requests that carry nothing but an id; removeObstacle uses it too, with an
// obstacle's id in the building field.
void sendBuilding(protocol::MessageId id, uint16_t buildingId) {
    sendRecord(protocol::building_request{{4, id}, buildingId});
}

// Without a town hall the level counts as 0, so every row that asks for hall level 1 or more is
// refused.
int hallLevelOf(const BuildingSet& buildings) {
    return buildings.townHall ? buildings.townHall->getLevel() : 0;
}

// The first building of a type in id order, or null.
Building* firstOfType(const BuildingSet& buildings, BuildingType type) {
    for (const auto& [id, b] : buildings.buildings) {
        if (b->getBuildingType() == type) return b;
    }
    // Buildings still under construction count as matches too; null means the village has none of
    // the type.
    return nullptr;
}

}  // namespace

// An idle builder unit starts on the building. Before the village has made its builder units
// there is none to send, and that is no fault.
void VillageConstruction::sendBuilderTo(Building* building) {
    // The cast of a null result is null as well, so "no units yet" and "all units busy" both reach
    // the else branch, where only the second one trips the check.
    if (auto* builder = dynamic_cast<BuilderUnit*>(getBuilderUnit(builderUnits_))) {
        builder->work(building);
    } else if (!builderUnits_.empty()) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
    }
}

// The unit is looked up by its building, not by being idle, so the builder sent to this site is
// the one released. With no such unit nothing happens. The building must still exist, so callers
// run this before deleting it.
void VillageConstruction::sendBuilderHome(Building* building) {
    if (auto* builder = dynamic_cast<BuilderUnit*>(VillagePlayer::getBuilderUnit(builderUnits_, building)))
        builder->finish(building);
}

// The view is made for this one call over the live grid and maps, so it holds no state that could
// go stale after a move or a delete.
void VillageConstruction::updateWallArroundShape(const Base::IntPoint2D& tile) const {
    GridView(grid_, buildings_.buildings, obstacles_).updateWallArroundShape(tile);
}
void VillageConstruction::makeBuildingExhibit() { VillageShop(shop_, buildings_).makeBuildingExhibit(); }
BuildingExhibitList& VillageConstruction::getBuildingExhibit(uint8_t group) {
    return VillageShop(shop_, buildings_).getBuildingExhibit(group);
}
uint32_t VillageConstruction::openBuildingNumber() {
    return VillageShop(shop_, buildings_).openBuildingNumber();
}
void VillageConstruction::notifyShopUpdate(uint32_t buildable) {
    VillageObservers(observers_).notifyShopUpdate(buildable);
}

// Runs the checks shared by constructBuilding and isNotEnoughResNumberWhenConstructing: free tile,
// level 1 row, hall level, idle builder, quota. The first one that fails ends the search with
// null, and the player sees a prompt except when the row is missing. The price is left to the
// caller.
const BuildingEntry* VillageConstruction::constructionRow(BuildingType type, const Base::IntPoint2D& tile,
                                                          bool needBuilder) {
    if (!checkBuildingOfTilePos(grid_, type, tile)) {
        dialogs::showPrompt(uiLabelFind("WARNNING_TILE_CANNOT_CONSTRUCT"));
        return nullptr;
    }
    // A new building is judged by its level 1 row; a type without one is a fault in the data, not
    // something the player did.
    const BuildingEntry* row = findBuilding(type, 1);
    if (!row) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return nullptr;
    }
    if (hallLevelOf(buildings_) < row->TownHallLevel) {
        dialogs::showPrompt(uiLabelFind("WARNNING_HALL_LEVEL_REQUIRE"), static_cast<int>(row->TownHallLevel));
        return nullptr;
    }
    if (needBuilder && record_.idleBuilder <= 0) {
        dialogs::showPrompt(uiLabelFind("WARNNING_IDLE_BUILDER_NOT_ENOUGH"));
        return nullptr;
    }
    // The counts come from the exhibit lists, which is why constructing, deleting and a finished
    // town hall each rebuild them. With count 2 and quota 2 the building is refused; a type that
    // has no exhibit is not limited here.
    const BuildingExhibit* exhibit = VillageShop::findBuildingExhibit(
        static_cast<uint8_t>(type), getBuildingExhibit(shopGroupOf(type, *row)));
    if (exhibit && exhibit->count >= exhibit->quota) {
        dialogs::showPrompt(uiLabelFind("WARNNING_QUOTA_NOT_ENOUGH"), row->getName());
        return nullptr;
    }
    return row;
}

// Pays first, then makes, stamps and registers the building, and only then tells the server. Any
// failure before that message is undone locally, so the server never hears of a building that was
// not placed. Returns the placed building, or null.
Building* VillageConstruction::constructBuilding(BuildingType type, const Base::IntPoint2D& tile,
                                                 bool needBuilder) {
    const BuildingEntry* row = constructionRow(type, tile, needBuilder);
    if (!row) return nullptr;
    uint32_t price = row->BuildCost;
    // These two types take their price from the village instead of the table row. The same
    // variable feeds the refund and the event below, so all three agree on what was paid.
    if (type == kBuildingBuilderHut) price = village_.getBuilderPrice();
    if (type == kBuildingHeroThrone) price = village_.getThronePrice();
    if (!resources_.spendResource(row->BuildResource, price, true)) return nullptr;

    Building* building = village_.makeBuilding(type, tile);
    // Stamping is skipped when no building was made, and registering is skipped when stamping
    // failed; the flag tells the clean-up how far things got.
    const bool stamped = building && addBuildingToTile(grid_, building);
    if (!stamped || !village_.addBuilding(building)) {
        // Paid but not placed: the payment goes back rather than being lost.
        engine::log("construct building:%d at (%d,%d) failure\n", type, tile.x, tile.y);
        // The tiles are cleared before the building is destroyed, otherwise the grid would still
        // refer to a dead object.
        if (stamped) removeBuildingFromTile(grid_, building);
        if (building) Building::destroy(building);
        if (row->BuildResource == kResourceGem) {
            player().addGem(static_cast<int>(price));
            player().notifyChangeGem();
        } else if (row->BuildResource == kResourceGold) {
            resources_.receiveGold(price);
            resources_.notifyChangeGoldCurrent();
        } else if (row->BuildResource == kResourceElixir) {
            resources_.receiveElixir(price);
            resources_.notifyChangeElixirCurrent();
        }
        return nullptr;
    }
    sendRecord(protocol::construct_building_request{{4, protocol::MSG_CONSTRUCT_BUILDING},
                                                    building->getId(),
                                                    static_cast<uint8_t>(type),
                                                    static_cast<int8_t>(tile.x),
                                                    static_cast<int8_t>(tile.y)});
    // The builder is taken before the duration is looked at, because an instant completion below
    // gives one back; without this the idle count would end one too high.
    if (needBuilder) {
        sendBuilderTo(building);
        player().allocateBuilder();
    }
    const uint32_t duration = durationOf(row);
    if (duration != 0) {
        building->setUpgradeCountdown(duration);
        player().notifyChangeIdleBuilder();
    } else {
        // Reporting is off since the construct request has already gone out, and a builder is
        // freed only if one was taken above.
        finishUpgradeBuilding(building, false, needBuilder);
    }
    // The new building uses up part of its quota, so the exhibit has to be rebuilt before the next
    // constructionRow reads it.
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

// True only when the placement is allowed but the resources fall short. A refused placement also
// gives false, after constructionRow has shown its prompt, so false does not mean affordable.
bool VillageConstruction::isNotEnoughResNumberWhenConstructing(BuildingType type,
                                                               const Base::IntPoint2D& tile,
                                                               bool needBuilder) {
    const BuildingEntry* row = constructionRow(type, tile, needBuilder);
    if (!row) return false;
    if (resources_.judgeResource(row->BuildResource, row->BuildCost, false)) return false;
    return village_.homeNeedResNumber(row) > 0;
}

// Tells how much gold or elixir is missing for a row. With cost 1000, capacity 1500 and 400 held
// the result is 600; with 1200 held it is -200, so callers should test for more than 0. Other
// resources give 0.
int64_t VillageConstruction::getNeedResNumber(const BuildingEntry* row) {
    if (!row) return 0;
    const bool gold = row->BuildResource == kResourceGold;
    if (!gold && row->BuildResource != kResourceElixir) return 0;
    const uint32_t capacity = gold ? resources_.getGoldCapacity() : resources_.getElixirCapacity();
    const uint32_t held = gold ? resources_.getGoldCurrent() : resources_.getElixirCurrent();
    // Widening the cost to 64 bits before subtracting lets a surplus come out negative instead of
    // wrapping.
    if (capacity >= row->BuildCost) return int64_t{row->BuildCost} - held;
    // The cost can never be stored: point at a storage to upgrade.
    if (Building* storage = firstOfType(buildings_, gold ? kBuildingGoldStorage : kBuildingElixirStorage)) {
        // A building may have no observer attached, in which case only the prompt below is shown.
        if (IBuildingObserver* view = storage->getBuildingObserver()) view->indicatorCollect();
    }
    dialogs::showPrompt(uiLabelFind("NO_ENOUGHT_APACE"));
    return 0;
}

// `onGrid` says whether the building is stamped on the grid now; pass false when it has already
// been lifted off, so its tiles are not cleared a second time. A refused tile changes nothing and
// sends nothing.
void VillageConstruction::moveBuilding(Building* building, const Base::IntPoint2D& tile, bool onGrid) {
    if (!building) return;
    if (!checkBuildingOfTilePos(grid_, building, tile)) {
        engine::log("move building to tilePos:(%d,%d) failure\n", tile.x, tile.y);
        return;
    }
    // The old stamp is removed while the building still has its old tile; setting the new position
    // first would lose track of which tiles to clear.
    if (onGrid) removeBuildingFromTile(grid_, building);
    const Base::IntPoint2D old = building->getTilePos();
    building->setTilePos(tile);
    addBuildingToTile(grid_, building);
    // Both places are refreshed: walls near the old tile may lose a neighbour and those near the
    // new one may gain one.
    updateWallArroundShape(old);
    updateWallArroundShape(tile);
    sendRecord(protocol::move_building_request{{4, protocol::MSG_MOVE_BUILDING},
                                               building->getId(),
                                               static_cast<int8_t>(tile.x),
                                               static_cast<int8_t>(tile.y)});
    // A builder at work on this building is woken so that it reacts to the new place; one without
    // an observer is left alone.
    auto* builder = dynamic_cast<BuilderUnit*>(VillagePlayer::getBuilderUnit(builderUnits_, building));
    if (builder && builder->getObserver()) builder->setActionStateForBuilder(BUILDER_STATE_WAKEUP);
}

// Every test comes before the payment, so a refused upgrade costs nothing. Some refusals are
// silent: an upgrade already running and no idle builder return false without a prompt from here,
// while getUpdateNeedResNumber does prompt for the missing builder.
bool VillageConstruction::upgradeBuilding(Building* building) {
    if (!building) return false;
    if (building->isConstructBuilding()) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return false;
    }
    // The next level is computed wider than a byte: from level 255 it is 256, which fails the
    // range test and counts as the highest level, where a plain cast would have looked up level 0.
    const unsigned nextLevel = building->getLevel() + 1u;
    const BuildingEntry* next =
        nextLevel <= 0xFF ? findBuilding(building->getType(), static_cast<uint8_t>(nextLevel)) : nullptr;
    if (!next) {
        dialogs::showPrompt(uiLabelFind("WANRNING_BUILDING_HIGHEST_LEVEL"), building->getName());
        return false;
    }
    if (building->getUpgradeCountdown() != 0) return false;
    if (hallLevelOf(buildings_) < next->TownHallLevel) {
        dialogs::showPrompt(uiLabelFind("WARNNING_HALL_LEVEL_REQUIRE"),
                            static_cast<int>(next->TownHallLevel));
        return false;
    }
    if (record_.idleBuilder <= 0) return false;
    // Kept as the last condition, since nothing after it can fail and no refund path is needed.
    if (!resources_.spendResource(next->BuildResource, next->BuildCost, false)) return false;
    const uint32_t duration = durationOf(next);
    if (duration != 0) {
        building->setUpgradeTag(true);
        building->setUpgradeCountdown(duration);
        building->notifyVisiableOnUpgrade(static_cast<int>(duration));
        sendBuilderTo(building);
        player().allocateBuilder();
        player().notifyChangeIdleBuilder();
    } else {
        // An instant upgrade still takes a builder, because finishUpgradeBuilding releases one;
        // the idle count ends where it began.
        player().allocateBuilder();
        finishUpgradeBuilding(building, false, true);
    }
    // Sent for both branches once the change is applied here; the instant branch turned off its
    // own finish report.
    sendBuilding(protocol::MSG_UPGRADE_BUILDING, building->getId());
    return true;
}

// Gives the gold or elixir missing for the next level, and otherwise explains by prompt what
// stands in the way. 0 covers blocked upgrades as well as an exact match, and a negative value
// means more is held than needed, so only a positive result is a shortage.
int64_t VillageConstruction::getUpdateNeedResNumber(Building* building) {
    if (!building) return 0;
    if (building->isConstructBuilding()) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return 0;
    }
    const unsigned nextLevel = building->getLevel() + 1u;
    const BuildingEntry* next =
        nextLevel <= 0xFF ? findBuilding(building->getType(), static_cast<uint8_t>(nextLevel)) : nullptr;
    if (!next) {
        dialogs::showPrompt(uiLabelFind("WANRNING_BUILDING_HIGHEST_LEVEL"), building->getName());
        return 0;
    }
    if (building->getUpgradeCountdown() != 0) return 0;
    const int hallLevel = hallLevelOf(buildings_);
    if (hallLevel < next->TownHallLevel) {
        dialogs::showPrompt(uiLabelFind("WARNNING_HALL_LEVEL_REQUIRE"),
                            static_cast<int>(next->TownHallLevel));
        return 0;
    }
    const bool gold = next->BuildResource == kResourceGold;
    const bool elixir = next->BuildResource == kResourceElixir;
    const uint32_t capacity = gold ? resources_.getGoldCapacity() : resources_.getElixirCapacity();
    // When the cost exceeds what can be stored, collecting more cannot help. The search first
    // looks for a storage that could be upgraded, then for room to build another one.
    if ((gold || elixir) && capacity < next->BuildCost) {
        const BuildingType storageType = gold ? kBuildingGoldStorage : kBuildingElixirStorage;
        for (const auto& [id, storage] : buildings_.buildings) {
            if (storage->getBuildingType() != storageType || storage->isConstructBuilding()) continue;
            const unsigned level = storage->getLevel() + 1u;
            // A storage already at its top level is passed over: at level 5 of 5 the next would be
            // 6. The same test comes before the cast to a byte below.
            if (level > storage->getTopLevel()) continue;
            const BuildingEntry* row = findBuilding(storageType, static_cast<uint8_t>(level));
            if (!row || hallLevel < row->TownHallLevel) continue;
            if (IBuildingObserver* view = storage->getBuildingObserver()) view->indicatorCollect();
            dialogs::showPrompt(uiLabelFind("NO_ENOUGHT_APACE"));
            return 0;
        }
        // Reached when no existing storage can grow under the current hall. If the quota leaves
        // room for one more, the player is sent to the build window.
        if (const BuildingEntry* levelOne = findBuilding(storageType, 1)) {
            const BuildingExhibit* exhibit = VillageShop::findBuildingExhibit(
                static_cast<uint8_t>(storageType), getBuildingExhibit(shopGroupOf(storageType, *levelOne)));
            if (exhibit && exhibit->count < exhibit->quota) {
                dialogs::showPrompt(uiLabelFind("ADD_BUILDING_SPACE"));
                villageScene().showBuildUICollage(1);
                return 0;
            }
        }
    }
    if (record_.idleBuilder <= 0) {
        dialogs::showPrompt(uiLabelFind("WARNNING_IDLE_BUILDER_NOT_ENOUGH"));
        return 0;
    }
    if (!gold && !elixir) return 0;
    // Neither a storage upgrade nor a new storage was possible, so no amount is reported that the
    // player could not hold anyway.
    if (capacity < next->BuildCost) return 0;
    return int64_t{next->BuildCost} - (gold ? resources_.getGoldCurrent() : resources_.getElixirCurrent());
}

// Looks at the hall level alone; resources, builders and a running upgrade are not considered. A
// building with no next level gives false.
bool VillageConstruction::isCanUpdateBuildingAboutHallLevel(const BuildingSet& buildings,
                                                            Building* building) {
    if (!building) return false;
    const unsigned nextLevel = building->getLevel() + 1u;
    const BuildingEntry* next =
        nextLevel <= 0xFF ? findBuilding(building->getType(), static_cast<uint8_t>(nextLevel)) : nullptr;
    return next && hallLevelOf(buildings) >= next->TownHallLevel;
}

// Walks up from the current hall level to the first whose quota exceeds the number owned. With 2
// owned and quotas of 2 at level 3 and 3 at level 4, a level 3 hall gives 4. 0 means that no level
// allows more, or that the type is the town hall itself.
uint32_t VillageConstruction::getNextHallLevelForBuilding(const BuildingSet& buildings, uint32_t type) {
    if (type == kBuildingTownHall) return 0;
    const uint32_t count = static_cast<uint32_t>(buildings.count(static_cast<uint8_t>(type)));
    for (uint32_t level = static_cast<uint32_t>(hallLevelOf(buildings));
         const HallLevelEntry* row = findHallLevel(level); ++level) {
        // Types outside the accepted range never reach the quota lookup; the walk runs to the end
        // of the table and returns 0.
        if (type == 20 || type == 0 || type > kBuildingBuilderHut) {
            engine::log("unknown building type:%d\n", type);
            continue;
        }
        if (hallLevelQuota(*row, type) > count) return level;
    }
    return 0;
}

// Stops a construction or an upgrade and returns half of the cost. A cancelled construction also
// deletes the building, so the caller must not use the pointer after a true result.
bool VillageConstruction::cancelUpgradeBuilding(Building* building) {
    if (!building || building->getUpgradeCountdown() == 0) return false;
    // Remembered now, because the steps below change the building and may destroy it.
    const bool construction = building->isConstructBuilding();
    // The refund is decided before anything changes; whatever it is, the cancel completes.
    const unsigned refundLevel = construction ? 1u : building->getLevel() + 1u;
    const BuildingEntry* row =
        refundLevel <= 0xFF ? findBuilding(building->getType(), static_cast<uint8_t>(refundLevel)) : nullptr;
    const uint8_t resource = row ? row->BuildResource : 0;
    // Integer halving rounds down: a cost of 1001 gives back 500. A missing row refunds nothing.
    const uint32_t refund = row ? row->BuildCost / 2 : 0;
    if (resource != kResourceGold && resource != kResourceElixir) {
        // Gems come back through the server's balance (0x0102); nothing is paid here.
        engine::log("unrecognized build_res_type:%d\n", resource);
    }

    building->setUpgradeCountdown(0);
    building->notifyVisiableOnUpgrade(0);
    building->setUpgradeTag(false);
    player().releaseBuilder();
    player().notifyChangeIdleBuilder();
    // The builder and the server message both need the building, so they come before the deletion
    // below.
    sendBuilderHome(building);
    sendBuilding(protocol::MSG_CANCEL_UPGRADE, building->getId());
    if (construction) {
        deleteBuilding(building);
        // Deleting rebuilt the exhibit, so the number of buildings open in the shop is counted
        // afresh from it.
        notifyShopUpdate(openBuildingNumber());
    }
    if (resource == kResourceGold) {
        resources_.receiveGold(refund);
        resources_.notifyChangeGoldCurrent();
    } else if (resource == kResourceElixir) {
        resources_.receiveElixir(refund);
        resources_.notifyChangeElixirCurrent();
    }
    return true;
}

// Finishes the running work at once for gems. The price follows the time left and is computed
// once, before the countdown is cleared, so the balance, the request and the event carry the same
// amount.
bool VillageConstruction::gemUpgradeBuilding(Building* building) {
    if (!building) return false;
    if (building->getUpgradeCountdown() == 0) {
        engine::log("building:%d not in construct or upgrade progress\n", building->getId());
        return false;
    }
    const uint32_t gems = gemsForSeconds(building->getUpgradeCountdown());
    // The balance is signed; a negative one is caught first, since the cast would turn -1 into a
    // huge number that passes the comparison.
    if (record_.gem < 0 || static_cast<uint32_t>(record_.gem) < gems) {
        dialogs::showPrompt(uiLabelFind("WARNNING_GEM_NOT_ENOUGH"));
        return false;
    }
    player().addGem(-static_cast<int>(gems));
    player().notifyChangeGem();
    building->setUpgradeCountdown(0);
    // No separate finish report is needed, as the gem request below tells the server. The builder
    // taken when the work began is released here.
    finishUpgradeBuilding(building, false, true);
    building->setUpgradeTag(false);
    building->notifyVisiableOnUpgrade(0);
    sendRecord(protocol::gem_upgrade_request{{4, protocol::MSG_GEM_UPGRADE}, building->getId(), gems});
    villagePlatform().reportEvent(Event::GemUpgrade, nullptr, static_cast<int>(gems));
    return true;
}

// The common end of constructions and upgrades, instant, gem-paid or otherwise. `report` sends the
// finish message, for callers with no message of their own; `freeBuilder` must be true only if a
// builder was taken for this work, or the idle count goes wrong.
void VillageConstruction::finishUpgradeBuilding(Building* building, bool report, bool freeBuilder) {
    if (!building) return;
    VillageScenePort& scene = villageScene();
    if (scene.getIsShow()) {
        scene.hideBuildInfoUI();
        scene.createUI(building);
        scene.showBuildInfoUI();
    } else {
        scene.hideBuildInfoUI();
    }
    // Read before the level goes up, so the experience is that of the entry in force until now.
    player().addExp(building->getEntry()->Exp);
    player().notifyChangeExp();
    if (freeBuilder) {
        player().releaseBuilder();
        player().notifyChangeIdleBuilder();
        sendBuilderHome(building);
    }
    // Everything below, from the unlocks to the events, works with the raised level.
    building->incLevel();
    building->setUpgradeTag(false);
    const int level = building->getLevel();
    switch (building->getBuildingType()) {
        case kBuildingTownHall:
            // Only the registered hall sets the stored level. The exhibit is then rebuilt before
            // the open buildings are counted, and storage capacity is worked out again.
            if (building == buildings_.townHall) townHallLevel_ = level;
            makeBuildingExhibit();
            if (const uint32_t n = openBuildingNumber()) notifyShopUpdate(n);
            villagePlatform().reportEvent(Event::HallLevelUp, nullptr, level);
            village_.recalcResourceCapacity();
            break;
        case kBuildingGoldStorage:
        case kBuildingElixirStorage:
            village_.recalcResourceCapacity();
            break;
        case kBuildingBarrack:
            for (uint8_t unit = kUnitBarbarian; unit <= kUnitTolvak; ++unit) {
                const CharacterEntry* row = findCharacter(unit, 1);
                if (!row) {
                    engine::failedCheck(__FILE__, __func__, __LINE__);
                    continue;
                }
                // A troop unlocks once the barrack reaches its row's level: level 3 covers the
                // rows asking for 1, 2 and 3. Troops already present are skipped, so a second
                // barrack neither resets a raised level to 1 nor repeats the unlock event.
                if (level >= row->BarrackLevel && !army_.troopLevels.count(unit)) {
                    army_.troopLevels[unit] = 1;
                    villagePlatform().reportEvent(Event::TroopUnlock, row->getName(), 0);
                }
            }
            break;
        case kBuildingClanCastle:
            // The first castle finished keeps the place; deleteBuilding clears the pointer if that
            // castle goes.
            if (!buildings_.clanCastle) buildings_.clanCastle = building;
            break;
        case kBuildingSpellForge:
            for (uint8_t spell = 1; spell <= 4; ++spell) {
                const SpellEntry* row = findSpell(spell, 1);
                if (!row) {
                    engine::failedCheck(__FILE__, __func__, __LINE__);
                    continue;
                }
                // As with troops, an existing entry is kept, so spells that were raised earlier do
                // not fall back to 1.
                if (level >= row->SpellForgeLevel && !army_.spellLevels.count(spell))
                    army_.spellLevels[spell] = 1;
            }
            break;
        case kBuildingBuilderHut:
            // The finished hut adds a builder to the player's count as well as a unit to the
            // scene, and both counters are announced.
            player().hireBuilder();
            player().notifyChangeIdleBuilder();
            player().notifyChangeTotalBuilder();
            village_.createBuilderUnit(building);
            break;
        default:
            break;
    }
    if (report) sendBuilding(protocol::MSG_FINISH_UPGRADE, building->getId());
    villagePlatform().reportEvent(Event::Upgrade, building->getName(), level);
    engine::log("finish upgrade building:%d, %s, level:%d time:%d\n", building->getId(), building->getName(),
                level, static_cast<int>(nowtime()));
}

// Gives the first builder not at work, in map order, and skips units of other kinds. Null covers
// both an empty map and a full workload; sendBuilderTo tells the two apart.
Unit* VillageConstruction::getBuilderUnit(const std::map<uint16_t, Unit*>& builderUnits) {
    for (const auto& [id, unit] : builderUnits) {
        const auto* builder = dynamic_cast<const BuilderUnit*>(unit);
        if (builder && !builder->isWorking()) return unit;
    }
    return nullptr;
}

// Finds the lowest gem price among the works in progress: 8, 3 and 5 give 3. It returns 0 when
// nothing is being built.
uint32_t VillageConstruction::getMinCostBuilder(const BuildingSet& buildings) {
    uint32_t best = 0;
    bool any = false;
    for (const auto& [id, b] : buildings.buildings) {
        if (b->getUpgradeCountdown() == 0) continue;
        const uint32_t gems = gemsForSeconds(b->getUpgradeCountdown());
        // The flag marks the first candidate, so the starting 0 is not mistaken for a price.
        if (!any || gems < best) best = gems;
        any = true;
    }
    return best;
}

// Makes sure a builder is free, paying gems to finish the cheapest work if necessary. An idle
// builder gives true at no cost.
bool VillageConstruction::releaseMinCostBuilder() {
    if (record_.idleBuilder > 0) return true;
    Building* cheapest = nullptr;
    uint32_t best = 0;
    for (const auto& [id, b] : buildings_.buildings) {
        if (b->getUpgradeCountdown() == 0) continue;
        const uint32_t gems = gemsForSeconds(b->getUpgradeCountdown());
        // The strict comparison keeps the earlier building when two prices are equal.
        if (!cheapest || gems < best) {
            cheapest = b;
            best = gems;
        }
    }
    // False when nothing is in progress or when the gems do not suffice; the second case has
    // already shown its prompt.
    return cheapest && gemUpgradeBuilding(cheapest);
}

// Removes every reference the village holds before the object is destroyed. The pointer is invalid
// for the caller afterwards.
void VillageConstruction::deleteBuilding(Building* building) {
    if (!building) return;
    // The id is kept as the key for all the maps below.
    const uint16_t id = building->getId();
    removeBuildingFromTile(grid_, building);
    buildings_.buildings.erase(id);
    buildings_.buildingsRevision = village_.nextBuildingsRevision();
    // The building sits in only some of these maps; erasing an absent key does nothing, so its
    // type need not be checked.
    for (BuildingMap* map : {&buildings_.nonWallBuildingArray, &buildings_.workerBuildingArray,
                             &buildings_.resBuildingArray, &buildings_.defenseBuildingArray,
                             &buildings_.wallBuildingArray, &buildings_.wallBlockBuildingArray}) {
        map->erase(id);
    }
    if (buildings_.townHall == building) buildings_.townHall = nullptr;
    if (buildings_.clanCastle == building) buildings_.clanCastle = nullptr;
    // The selection is dropped and the observers are told while the building still exists; after
    // the destroy they would be left with a dead pointer.
    villageScene().unselectBuilding();
    building->notifyRemove();
    Building::destroy(building);
    makeBuildingExhibit();
}

// Clears an obstacle for its price. The resources are judged before anything changes, so a refusal
// leaves obstacle and grid as they were.
bool VillageConstruction::removeObstacle(Obstacle* obstacle) {
    if (!obstacle || !obstacle->getEntry()) return false;
    const ObstacleEntry* row = obstacle->getEntry();
    if (!resources_.judgeResource(row->ClearResource, row->ClearCost, true)) {
        if (row->ClearResource == kResourceGold) dialogs::showPrompt(uiLabelFind("WARNNING_GOLD_NOT_ENOUGH"));
        if (row->ClearResource == kResourceElixir)
            dialogs::showPrompt(uiLabelFind("WARNNING_ELIXIR_NOT_ENOUGH"));
        return false;
    }
    resources_.spendResource(row->ClearResource, row->ClearCost, true);
    // The obstacle leaves the grid, the map and the selection first, and is deleted last because
    // the request still reads its id.
    removeObstacleFromTile(grid_, obstacle);
    obstacles_.erase(obstacle->getId());
    villageScene().unselectObstale();
    obstacle->notifyRemove();
    sendBuilding(protocol::MSG_REMOVE_OBSTACLE, obstacle->getId());
    delete obstacle;
    villagePlatform().reportEvent(Event::ObstacleRemove, nullptr, 0);
    return true;
}

}  // namespace Game
