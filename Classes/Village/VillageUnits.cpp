// The units, builders, farmers and heroes a village owns.
#include <vector>

#include "Base/FailedCheck.h"
#include "DataManager/CharacterTable.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Unit/IUnitObserver.h"
#include "Village/Unit/Unit.h"
#include "Village/UnitEntries.h"
#include "Village/Village.h"
#include "Village/VillagePlayer.h"
#include "engine/log.h"

namespace Game {

namespace {

using UnitMap = std::map<uint16_t, Unit*>;

// Spare map nodes, shared by the unit, builder and farmer maps of every village. That works
// because the three maps have the same type, so a node made for one fits the others.
std::vector<UnitMap::node_type>& entryStock() {
    static std::vector<UnitMap::node_type> stock;
    return stock;
}

// Files a unit under its id, using a spare node if there is one and allocating otherwise. False
// means the map is unchanged and the caller still owns the unit, so it must destroy it.
bool take(UnitMap& map, Unit* unit, const char* what) {
    if (!unit) return false;
    bool added = false;
    if (std::vector<UnitMap::node_type>& stock = entryStock(); !stock.empty()) {
        UnitMap::node_type entry = std::move(stock.back());
        stock.pop_back();
        // A node's key can be changed only while it is outside a map, so both fields are set
        // before the insert.
        entry.key() = unit->getId();
        entry.mapped() = unit;
        UnitMap::insert_return_type r = map.insert(std::move(entry));
        added = r.inserted;
        // On a duplicate id the insert hands the node back; returning it to the stock keeps the
        // spare for the next unit.
        if (!added) stock.push_back(std::move(r.node));
    } else {
        added = map.emplace(unit->getId(), unit).second;
    }
    if (!added) engine::log("%s: unit id %u already held\n", what, static_cast<unsigned>(unit->getId()));
    return added;
}

}  // namespace

// Tops the stock up to `count` rather than adding `count`: with 3 spares, a call for 10 makes 7.
// Nodes freed when units leave a map do not come back here.
void reserveUnitEntries(size_t count) {
    std::vector<UnitMap::node_type>& stock = entryStock();
    while (stock.size() < count) {
        // A node handle cannot be built directly, so each one is made in a throwaway map and
        // pulled out.
        UnitMap one;
        one.emplace(0, nullptr);
        stock.push_back(one.extract(one.begin()));
    }
}

size_t unitEntriesInStock() { return entryStock().size(); }

bool Village::addUnit(Unit* unit) { return take(units_, unit, "addUnit"); }
bool Village::addBuilderUnit(Unit* builder) { return take(builderUnits_, builder, "addBuilderUnit"); }
bool Village::addFarmerUnit(Unit* farmer) { return take(farmerUnits_, farmer, "addFarmerUnit"); }

// Ids are checked for duplicates only within one map. If two maps hold the same id, the army unit
// wins over the builder, and the builder over the farmer.
Unit* Village::getUnit(uint16_t id) const {
    for (const auto* map : {&units_, &builderUnits_, &farmerUnits_}) {
        auto it = map->find(id);
        if (it != map->end()) return it->second;
    }
    return nullptr;
}

Unit* Village::getBuilderUnit(const Building* building) const {
    return VillagePlayer::getBuilderUnit(builderUnits_, building);
}

// Heroes are keyed by type, so a second one of the same type is refused and stays with the caller.
bool Village::addHero(Hero* hero) {
    if (!hero) return false;
    if (!heroes_.emplace(static_cast<uint16_t>(hero->getType()), hero).second) {
        engine::log("addHero: hero type %d already held\n", static_cast<int>(hero->getType()));
        return false;
    }
    return true;
}

void Village::releaseUnitsAndHeroes() {
    for (auto* map : {&units_, &builderUnits_, &farmerUnits_}) {
        // Until clear() runs, the map still holds pointers to destroyed units, so nothing may look
        // a unit up in between.
        for (const auto& [id, u] : *map) Unit::destroy(u);
        map->clear();
    }
    for (const auto& [type, h] : heroes_) delete h;
    heroes_.clear();
}

// Troops of a reward as units beside the town hall, in the army and in the camps.
void Village::grantRewardTroops(uint32_t type, uint32_t level, uint32_t count) {
    // The range test comes before the cast to a byte; otherwise level 257 would pass as level 1.
    const CharacterEntry* row = level <= 0xFF ? findCharacter(type, static_cast<uint8_t>(level)) : nullptr;
    if (!row) {
        engine::log("invalid reward troop:%d, level:%d\n", type, level);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Counted before the unit is made, so the troop belongs to the army even when there is no
        // town hall or the unit cannot be created.
        ++army_.troops[troopKey(type, level)];
        villagePlatform().reportEvent(VillagePlatformPort::Event::QuestTroop, row->getName(), 1);
        if (!buildingSet_.townHall) {
            engine::log("reward troop:%d without a town hall to stand by\n", type);
            continue;
        }
        const Base::IntPoint2D cell = buildingSet_.townHall->getSmallTilePosSurround();
        // A cell is 50 map units wide and the 25 moves to its middle: cell (3, -2) gives (175,
        // -75).
        Unit* unit = Unit::create(this, static_cast<UnitType>(type), static_cast<int>(level),
                                  engine::Vec2(50.0f * cell.x + 25.0f, 50.0f * cell.y + 25.0f));
        if (!unit || !addUnit(unit)) {
            if (unit) Unit::destroy(unit);
            continue;
        }
        if (Building* camp = allocateTroopArmy(row)) unit->setArmyCampId(camp->getId());
        villageScene().buildUnit(unit);
    }
}

// ---- units of the army ----

Unit* Village::addArmyUnit(uint32_t type, uint8_t level, engine::Vec2 mapPos, Building* camp) {
    Unit* unit = Unit::create(this, static_cast<UnitType>(type), level, mapPos);
    if (!unit) {
        engine::log("create unit failed, type:%d level:%d\n", type, level);
        return nullptr;
    }
    if (!addUnit(unit)) {
        engine::log("duplicate unit id:%d\n", unit->getId());
        Unit::destroy(unit);
        return nullptr;
    }
    if (!camp) camp = allocateTroopArmy(unit);
    // Without a camp the failed check is reported, but the unit is still returned and stays in the
    // village.
    if (GAME_CHECK_MSG(camp != nullptr, "allocate troop army")) unit->setArmyCampId(camp->getId());
    return unit;
}

void Village::releaseArmyUnit(Unit* unit) {
    if (!unit) return;
    if (IUnitObserver* view = unit->getObserver()) {
        view->onRemove();
        unit->setObserver(nullptr);
    }
    // The id is read from the unit, so the erase has to come before the destroy. The army's troop
    // counts are not touched here.
    units_.erase(unit->getId());
    Unit::destroy(unit);
}

}  // namespace Game
