// The building shop of the home village: one list of exhibits per shop group with counts and
// quotas from the town-hall level, the buildable counts of the shop badge, the next town-hall
// level's additions, and whether one more building of a type may be bought.
#include "Village/VillageShop.h"

#include "DataManager/BuildingTable.h"
#include "DataManager/Localization.h"
#include "Village/Building/Building.h"
#include "Village/Ports/VillageDialogs.h"
#include "engine/log.h"

namespace Game {

namespace {

// The hall-level column of a building type; null for a type without one.
const uint32_t* hallColumn(const HallLevelEntry& row, uint32_t type) {
    // Null and a pointer to 0 mean different things: no column at all, or a column that allows
    // none at this level. The town hall has no case, so callers leave it out before they treat
    // null as an error. The pointer leads into the row and is good as long as the row is.
    switch (type) {
        case kBuildingWall:
            return &row.Wall;
        case kBuildingGoldCollector:
            return &row.GoldCollector;
        case kBuildingGoldStorage:
            return &row.GoldStorage;
        case kBuildingElixirCollector:
            return &row.ElixirCollector;
        case kBuildingElixirStorage:
            return &row.ElixirStorage;
        case kBuildingBarrack:
            return &row.Barrack;
        case kBuildingLaboratory:
            return &row.Laboratory;
        case kBuildingCannon:
            return &row.Cannon;
        case kBuildingArcherTower:
            return &row.ArcherTower;
        case kBuildingArmyCamp:
            return &row.TroopHousing;
        case kBuildingWizardTower:
            return &row.WizardTower;
        case kBuildingAirDefense:
            return &row.AirDefense;
        case kBuildingMortar:
            return &row.Mortar;
        case kBuildingClanCastle:
            return &row.AllianceCastle;
        case kBuildingSpellForge:
            return &row.SpellForge;
        case kBuildingXBow:
            return &row.Bow;
        case kBuildingTeslaTower:
            return &row.TeslaTower;
        case kBuildingHeroThrone:
            return &row.HeroThrone;
        case kBuildingBuilderHut:
            return &row.WorkerBuilding;
        default:
            return nullptr;
    }
}

// makeBuildingExhibit appends in this order, so it also sets the order of the exhibits within each
// group's list.
constexpr uint8_t kShopOrder[] = {21, 5, 3, 6, 4, 11, 7, 8, 16, 9, 10, 2, 14, 13, 12, 18, 17, 15, 19};

}  // namespace

// Walls and builder huts are shelved under a fixed group whatever class their table row has.
// Building the lists and looking up an exhibit in itemCanBuy both go through here; if they
// disagreed, the lookup would search the wrong list.
uint8_t shopGroupOf(uint8_t type, const BuildingEntry& levelOne) {
    if (type == kBuildingWall) return kBuildingClassDefense;
    if (type == kBuildingBuilderHut) return kBuildingClassResource;
    return levelOne.BuildingClass;
}

// Gives 0 for a type without a column, which looks the same as a real quota of 0. Code that must
// tell them apart asks hallColumn instead.
uint32_t hallLevelQuota(const HallLevelEntry& row, uint32_t type) {
    const uint32_t* column = hallColumn(row, type);
    return column ? *column : 0;
}

// Rebuilds every list from the present hall level and building counts. The lists are snapshots, so
// they have to be made again after a building or the hall changes.
void VillageShop::makeBuildingExhibit() {
    for (uint8_t group = 1; group <= 6; ++group) shop_.exhibits[group].clear();
    for (uint8_t type : kShopOrder) makeBuildingExhibit(type);
}

// Adds one exhibit without looking for an earlier one of the same type, so the lists need to be
// cleared first, as the version without a parameter does.
void VillageShop::makeBuildingExhibit(uint8_t type) {
    const int hallLevel = buildings_.townHall ? buildings_.townHall->getLevel() : 0;
    const HallLevelEntry* hall = findHallLevel(static_cast<uint32_t>(hallLevel));
    if (!hall) {
        engine::log("not exist hall level:%d\n", hallLevel);
        return;
    }
    BuildingEntry* entry = findBuilding(type, 1);
    if (!entry) {
        engine::log("not exist building:%d\n", type);
        return;
    }
    // The test uses the class from the table, not the group from shopGroupOf, so a wall or builder
    // hut must have a class in this range too before it is moved to its own group.
    if (entry->BuildingClass < kBuildingClassArmy || entry->BuildingClass > kBuildingClassWorker ||
        entry->BuildingClass == kBuildingClassTownHall) {
        return;
    }
    if (type == kBuildingTownHall || type == kBuildingClanCastle) return;
    const uint32_t* column = hallColumn(*hall, type);
    if (!column) {
        engine::log("unknown building type:%d\n", type);
        return;
    }
    shop_.exhibits[shopGroupOf(type, *entry)].push_back(
        {entry, static_cast<uint32_t>(buildings_.count(type)), *column});
}

BuildingExhibit* VillageShop::findBuildingExhibit(uint8_t type, BuildingExhibitList& list) {
    for (BuildingExhibit& e : list) {
        if (e.entry && e.entry->TID == type) return &e;
    }
    return nullptr;
}

// Fills the per-group counts that the other openBuildingNumber reads and returns their sum. It
// works from the exhibits, so makeBuildingExhibit has to run first.
uint32_t VillageShop::openBuildingNumber() {
    shop_.buildableCounts.clear();
    uint32_t total = 0;
    for (uint8_t group : {kBuildingClassArmy, kBuildingClassResource, kBuildingClassDefense}) {
        uint32_t n = 0;
        for (const BuildingExhibit& e : shop_.exhibits[group]) {
            // Builder huts share the resource list but are left out of the count of what may still
            // be built.
            if (group == kBuildingClassResource && e.entry->TID == kBuildingBuilderHut) continue;
            // A quota of 5 with 3 built adds 2. The comparison is needed because the values are
            // unsigned: a quota of 2 with 3 built would wrap to a huge number.
            if (e.quota > e.count) n += e.quota - e.count;  // a village over its quota offers none
        }
        shop_.buildableCounts[group] = n;
        total += n;
    }
    return total;
}

// Reads the stored count and computes nothing: 0 for other groups, and also before the counts were
// first filled.
uint32_t VillageShop::openBuildingNumber(const BuildingShop& shop, uint8_t group) {
    if (group != kBuildingClassArmy && group != kBuildingClassResource && group != kBuildingClassDefense)
        return 0;
    auto it = shop.buildableCounts.find(group);
    return it == shop.buildableCounts.end() ? 0 : it->second;
}

// Lists the building types with what the next hall level adds to each. The list lives in the shop
// state and is refilled by each call, so a reference kept from an earlier call shows the new
// content.
BuildingExhibitList& VillageShop::getNextLevelBuildingExhibit() {
    shop_.nextLevelExhibits.clear();
    const int level = buildings_.townHall ? buildings_.townHall->getLevel() : 0;
    engine::log("NextHallLevel:%d", level + 1);
    const HallLevelEntry* cur = findHallLevel(static_cast<uint32_t>(level));
    const HallLevelEntry* next = findHallLevel(static_cast<uint32_t>(level + 1));
    if (!next) {
        engine::log("not exist hall next level:%d\n", level + 1);
        return shop_.nextLevelExhibits;
    }
    // The number of types is not known here: the walk ends at the first one without a level 1 row,
    // so types must be numbered from 1 without gaps. The log line there also appears at the normal
    // end of the table.
    for (uint32_t t = 1;; ++t) {
        BuildingEntry* entry = findBuilding(t, 1);
        if (!entry) {
            engine::log("not exist building:%d\n", t);
            return shop_.nextLevelExhibits;
        }
        if (t == kBuildingTownHall) continue;
        const uint32_t* nextColumn = hallColumn(*next, t);
        if (!nextColumn) {
            engine::log("unknown building type:%d\n", t);
            return shop_.nextLevelExhibits;
        }
        // Without a row for the present level the whole quota of the next level counts as new.
        const uint32_t now = cur ? hallLevelQuota(*cur, t) : 0;
        // A level that allows fewer than the last adds none.
        const uint32_t increase = *nextColumn != 0 && *nextColumn > now ? *nextColumn - now : 0;
        // The last value is the increase, not the full quota: going from 2 to 3 gives 1. Types
        // that gain nothing are listed too, with 0.
        shop_.nextLevelExhibits.push_back(
            {entry, static_cast<uint32_t>(buildings_.count(static_cast<uint8_t>(t))), increase});
    }
}

// Checks run from hall level to quota to cost, and the first to fail decides what the player is
// told. The resource check is left to the caller's function, whose answer is returned as it is.
bool VillageShop::itemCanBuy(uint8_t type, const JudgeResource& judgeResource) {
    const BuildingEntry* entry = findBuilding(type, 1);
    if (!entry) {
        engine::failedCheck(__FILE__, "itemCanBuy", __LINE__);
        return false;
    }
    const int hallLevel = buildings_.townHall ? buildings_.townHall->getLevel() : 0;
    if (hallLevel < entry->TownHallLevel) {
        dialogs::showPrompt(uiLabelFind("WARNNING_HALL_LEVEL_REQUIRE"),
                            static_cast<int>(entry->TownHallLevel));
        return false;
    }
    const BuildingExhibit* exhibit = findBuildingExhibit(type, getBuildingExhibit(shopGroupOf(type, *entry)));
    // A type with no exhibit in its list has no quota to compare and goes straight to the cost.
    // The count is the one taken when the lists were last built.
    if (!exhibit || exhibit->count < exhibit->quota) {
        return judgeResource(entry->BuildResource, entry->BuildCost, true);
    }
    dialogs::showPrompt(uiLabelFind("WARNNING_QUOTA_NOT_ENOUGH"), entry->getName());
    return false;
}

}  // namespace Game
