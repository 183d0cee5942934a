// A village's army: the troops held and their levels, the clan's troops in the castle, the
// training template, and the spells with their levels. Troops and templates are by troop key.
#pragma once

#include <cstdint>
#include <map>

namespace Game {

struct Army {
    // The key of troops and templates: type x 65536 + level.
    static constexpr uint32_t troopKey(uint32_t type, uint32_t level) { return type * 65536 + level; }

    std::map<uint8_t, uint8_t> troopLevels;
    std::map<uint32_t, uint32_t> troops;
    std::map<uint32_t, uint32_t> clanTroops;
    std::map<uint32_t, uint32_t> armyTemplate;
    std::map<uint8_t, uint32_t> spells;
    std::map<uint8_t, uint8_t> spellLevels;
};

}  // namespace Game
