// Records of battles and replays: the match and replay requests and the streams of the opponent
// and challenger villages. The match request (0x0400) is an id_request with the player's user id.
#pragma once

#include <cstdint>

#include "Protocol/Wire.h"

namespace protocol {

#pragma pack(push, 1)

// 0x0300 ->, the request of a recorded battle.
struct playback_request {
    nullmsg head;       // 0
    uint32_t attacker;  // 4: the attacker's user id
    uint32_t defender;  // 8: the defender's user id
    uint32_t logId;     // 12: the battle log's id
};
static_assert(sizeof(playback_request) == 16);

// PENDING: the battle logs and tapes, the replay tape and the revenge confirmation come with the
// battle and replay features; the villages' streams reuse the home village's records.

#pragma pack(pop)

}  // namespace protocol
