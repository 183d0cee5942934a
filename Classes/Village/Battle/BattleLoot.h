// What a hit on the town hall or a resource building takes of the loot it stores.
#pragma once

#include <cstdint>

namespace Game {

class Building;

struct LootTaken {
    uint32_t gold = 0;
    uint32_t elixir = 0;
};

// The part of `stored` a hit of `damage` takes from a building of `hitPoints`: damage x stored /
// hitPoints (truncated, never more than stored), all of it once the building is destroyed.
uint32_t lootShare(int damage, uint32_t stored, uint32_t hitPoints, bool destroyed);

// Takes a hit's loot out of the building's stored value (the town hall holds gold in its low
// 16 bits and elixir in its high 16); buildings of other classes give nothing.
LootTaken takeLoot(Building& building, int damage, bool destroyed);

}  // namespace Game
