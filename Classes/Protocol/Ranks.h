// Records of the rankings of players (0x0501) and clans (0x0503).
#pragma once

#include <cstdint>

#include "Protocol/Wire.h"

namespace protocol {

#pragma pack(push, 1)

// Holds no header of its own, so it is not a WireRecord. Packing leaves shown at 31 and clanId at
// 33, both unaligned: copy them out instead of taking pointers to them.
struct user_rank_record_entry {
    uint32_t uid;       // 0
    char name[25];      // 4
    uint8_t level;      // 29
    uint8_t gender;     // 30
    int16_t shown;      // 31: the number shown
    uint32_t clanId;    // 33
    char clanName[32];  // 37
    uint8_t unused;     // 69
    uint16_t vipLevel;  // 70
};
static_assert(sizeof(user_rank_record_entry) == 72);

struct clan_rank_record_entry {
    uint32_t id;              // 0
    char name[32];            // 4
    uint8_t symbol;           // 36
    int32_t totalPoint;       // 37
    uint16_t memberCurrent;   // 41
    uint16_t memberCapacity;  // 43
    uint8_t unused[2];        // 45
};
// 45 plus the two unused bytes gives 47; dropping them would shift every record after the first in
// an array.
static_assert(sizeof(clan_rank_record_entry) == 47);

#pragma pack(pop)

}  // namespace protocol
