// The units, builders, farmers and heroes a village owns.
#include <vector>

#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/Unit.h"
#include "Village/UnitEntries.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

using UnitMap = std::map<uint16_t, Unit*>;

std::vector<UnitMap::node_type>& entryStock() {
    static std::vector<UnitMap::node_type> stock;
    return stock;
}

bool take(UnitMap& map, Unit* unit, const char* what) {
    if (!unit) return false;
    bool added = false;
    if (std::vector<UnitMap::node_type>& stock = entryStock(); !stock.empty()) {
        UnitMap::node_type entry = std::move(stock.back());
        stock.pop_back();
        entry.key() = unit->getId();
        entry.mapped() = unit;
        UnitMap::insert_return_type r = map.insert(std::move(entry));
        added = r.inserted;
        if (!added) stock.push_back(std::move(r.node));
    } else {
        added = map.emplace(unit->getId(), unit).second;
    }
    if (!added) engine::log("%s: unit id %u already held\n", what, static_cast<unsigned>(unit->getId()));
    return added;
}

}  // namespace

void reserveUnitEntries(size_t count) {
    std::vector<UnitMap::node_type>& stock = entryStock();
    while (stock.size() < count) {
        UnitMap one;
        one.emplace(0, nullptr);
        stock.push_back(one.extract(one.begin()));
    }
}

size_t unitEntriesInStock() { return entryStock().size(); }

bool Village::addUnit(Unit* unit) { return take(units_, unit, "addUnit"); }
bool Village::addBuilderUnit(Unit* builder) { return take(builderUnits_, builder, "addBuilderUnit"); }
bool Village::addFarmerUnit(Unit* farmer) { return take(farmerUnits_, farmer, "addFarmerUnit"); }

Unit* Village::getUnit(uint16_t id) const {
    for (const auto* map : {&units_, &builderUnits_, &farmerUnits_}) {
        auto it = map->find(id);
        if (it != map->end()) return it->second;
    }
    return nullptr;
}

Unit* Village::getBuilderUnit(const Building* building) const {
    if (!building || building->getAssignedBuilder() == 0) return nullptr;
    auto it = builderUnits_.find(static_cast<uint16_t>(building->getAssignedBuilder()));
    return it == builderUnits_.end() ? nullptr : it->second;
}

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
        for (const auto& [id, u] : *map) Unit::destroy(u);
        map->clear();
    }
    for (const auto& [type, h] : heroes_) delete h;
    heroes_.clear();
}

}  // namespace Game
