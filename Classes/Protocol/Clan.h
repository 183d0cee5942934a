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

// PENDING: clan_record_entry, clan_member_record_entry, clan_summary_record_entry,
// clan_history_record_entry, clan_troop_record_entry and clan_mail_record_entry come with the clan.

#pragma pack(pop)

}  // namespace protocol
