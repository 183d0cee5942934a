// The units, builders, farmers and heroes a village owns.
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

bool take(std::map<uint16_t, Unit*>& map, Unit* unit, const char* what) {
    if (!unit) return false;
    if (!map.emplace(unit->getId(), unit).second) {
        engine::log("%s: unit id %u already held\n", what, static_cast<unsigned>(unit->getId()));
        return false;
    }
    return true;
}

}  // namespace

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
