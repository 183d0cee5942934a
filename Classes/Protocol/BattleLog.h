// Records of the player's battle logs: the attacks made and the defences suffered, as the mail box
// shows them and a replay or a revenge starts from them.
#pragma once

#include <cstdint>

#include "Protocol/Wire.h"

namespace protocol {

#pragma pack(push, 1)

// One side of a logged battle: the defender at 4, the attacker at 84.
struct battle_log_player {
    uint32_t uid;       // 0
    char name[25];      // 4: not terminated when full
    uint32_t number;    // 29: shown beside the player icon
    uint8_t unread1;    // 33
    int32_t trophies;   // 34
    uint32_t clanId;    // 38: 0 none
    char clanName[32];  // 42
    uint8_t clanBadge;  // 74
};
static_assert(sizeof(battle_log_player) == 75);

// A troop type's slot in a log: the slot of type t is slots[t], slot 0 belongs to no type.
struct battle_log_troop {
    uint8_t level;   // 0
    uint8_t unread;  // 1
    uint16_t count;  // 2: 0 none
};
static_assert(sizeof(battle_log_troop) == 4);

struct battle_log_hero {
    uint8_t level;   // 0
    uint8_t unread;  // 1
    uint16_t type;   // 2: 0 none
};
static_assert(sizeof(battle_log_hero) == 4);

// <- in 0x003E (attacks) and 0x003F (defences).
struct user_battle_log_record_entry {
    uint32_t id;                  // 0
    battle_log_player defender;   // 4
    uint8_t unread79[5];          // 79
    battle_log_player attacker;   // 84
    uint8_t unread159;            // 159
    uint32_t seed;                // 160: restored before the battle's replay
    uint8_t percent;              // 164: destruction
    uint8_t stars;                // 165
    int8_t trophyChange;          // 166
    int32_t gold;                 // 167: looted
    int32_t elixir;               // 171
    uint32_t time;                // 175: when the battle was fought (server seconds)
    uint8_t unread179[4];         // 179
    battle_log_troop troops[13];  // 183: by troop type, kept as received
    uint8_t unread235[32];        // 235
    battle_log_hero heroes[15];   // 267
    uint8_t unread327;            // 327
};
static_assert(sizeof(user_battle_log_record_entry) == 328);

// 0x0414 ->, attack back the attacker of a defence log.
struct revenge_request {
    nullmsg head;    // 0
    uint32_t uid;    // 4: the attacker to attack back
    uint32_t logId;  // 8
};
static_assert(sizeof(revenge_request) == 12);

#pragma pack(pop)

}  // namespace protocol
