// What a village buys with real money and gems: its cards, its VIP record and the shop's
// resource packs.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Protocol/Shop.h"

namespace Game {

struct TreasureEntry;

// A resource pack of the shop: its row, the amount it gives now and its gem price.
struct TreasureExhibit {
    const TreasureEntry* entry = nullptr;
    uint32_t amount = 0;
    uint32_t price = 0;
};

struct Commerce {
    protocol::vip_record_entry vip{};
    std::map<uint32_t, protocol::card_record_entry> cards;
    std::vector<TreasureExhibit> treasureExhibits;
};

}  // namespace Game
