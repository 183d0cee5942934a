// Records of the clan: membership, donations, history and mail.
#pragma once

#include <cstdint>

#include "Protocol/Wire.h"

namespace protocol {

#pragma pack(push, 1)

// 0x021F <-, the answer to the player's request to join a clan.
struct clan_join_answer {
    nullmsg head;       // 0
    uint8_t unread[4];  // 4
    char clan[32];      // 8: the clan's name
    uint32_t answer;    // 40: 1 approved, 0 rejected, else already in a clan
};
static_assert(sizeof(clan_join_answer) == 44);

// The player's clan, all zero without one (clan id 0).
struct clan_record_entry {
    uint32_t id;              // 0: 0: no clan
    char name[32];            // 4
    uint8_t symbol;           // 36: badge
    char desc[64];            // 37
    uint8_t joinType;         // 101
    uint32_t requiredPoint;   // 102: trophies needed to join
    int32_t totalPoint;       // 106
    uint16_t memberCurrent;   // 110
    uint16_t memberCapacity;  // 112
    char leader[33];          // 114
};
static_assert(sizeof(clan_record_entry) == 147);

// PENDING: clan_member_record_entry, clan_summary_record_entry,
// clan_history_record_entry, clan_troop_record_entry and clan_mail_record_entry come with the clan.

#pragma pack(pop)

}  // namespace protocol
