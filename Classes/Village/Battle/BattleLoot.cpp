/*
 * Works out how much gold and elixir a hit takes and writes the rest back into the building.
 * takeLoot picks the currency from the building's type and leaves the arithmetic to lootShare. The
 * share is measured against the hit points in the building's table row but taken from what is
 * still stored, so equal hits take less each time until the destroying one empties the store.
 */
#include "Village/Battle/BattleLoot.h"

#include "DataManager/BuildingTable.h"
#include "Village/Building/Building.h"
#include "engine/log.h"

namespace Game {

namespace {
constexpr uint8_t kClassTownHall = 2;
constexpr uint8_t kClassResource = 3;
}  // namespace

// With 1000 stored and 400 hit points, a hit of 50 takes 50 x 1000 / 400 = 125.
uint32_t lootShare(int damage, uint32_t stored, uint32_t hitPoints, bool destroyed) {
    // Destruction is tested before the damage, so a destroying hit takes everything whatever its
    // size; zero hit points also end here, before the division.
    if (destroyed || hitPoints == 0) return stored;
    if (damage <= 0) return 0;
    // 64 bits: a big hit on a full storage overflows 32.
    const uint64_t share = static_cast<uint64_t>(damage) * stored / hitPoints;
    // Reached when the damage exceeds the hit points although the building isn't marked destroyed;
    // the cap keeps the caller's subtraction from wrapping below zero.
    if (share > stored) {
        engine::log("battle: internal check failed: a loot share %llu above the stored %u\n",
                    static_cast<unsigned long long>(share), stored);
        return stored;
    }
    return static_cast<uint32_t>(share);
}

LootTaken takeLoot(Building& building, int damage, bool destroyed) {
    LootTaken taken;
    const BuildingEntry* row = building.getEntry();
    if (!row || (row->BuildingClass != kClassTownHall && row->BuildingClass != kClassResource)) return taken;
    const uint32_t hp = row->HitPoints;
    const uint32_t stored = building.getCurrentValue();
    switch (building.getType()) {
        case kBuildingTownHall: {
            const uint32_t gold = stored & 0xFFFFu, elixir = stored >> 16;
            taken.gold = lootShare(damage, gold, hp, destroyed);
            taken.elixir = lootShare(damage, elixir, hp, destroyed);
            // Each half is reduced by itself and packed again. Gold 1000 and elixir 2000 hit for
            // 100 of 400 hit points lose 250 and 500, leaving 750 + 1500 x 65536. Neither share
            // exceeds its half, so no borrow crosses between them.
            building.setCurrentValue((gold - taken.gold) + (elixir - taken.elixir) * 65536u);
            break;
        }
        case kBuildingGoldCollector:
        case kBuildingGoldStorage:
            taken.gold = lootShare(damage, stored, hp, destroyed);
            building.setCurrentValue(stored - taken.gold);
            break;
        case kBuildingElixirCollector:
        case kBuildingElixirStorage:
            taken.elixir = lootShare(damage, stored, hp, destroyed);
            building.setCurrentValue(stored - taken.elixir);
            break;
        default:
            engine::log("unknown resource building:%d\n", static_cast<int>(building.getType()));
            break;
    }
    return taken;
}

}  // namespace Game
