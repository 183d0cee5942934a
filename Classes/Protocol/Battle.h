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

// 0x0410 ->, a battle begins (sent when both villages are there).
struct battle_begin_request {
    nullmsg head;       // 0
    uint32_t defender;  // 4: the defender's user id
    uint32_t conquer;   // 8: trophies of a three-star win
    int32_t defeat;     // 12: trophies of a zero-star attack
    uint32_t seed;      // 16: the battle generator's state at the battle's start
};
static_assert(sizeof(battle_begin_request) == 20);

// 0x0411 ->, a battle ends.
struct battle_end_request {
    nullmsg head;           // 0
    uint8_t progress;       // 4: 0-100
    uint8_t stars;          // 5
    int8_t point;           // 6: the trophy result, low 8 bits
    uint32_t lootedGold;    // 7 (unaligned)
    uint32_t lootedElixir;  // 11 (unaligned)
};
static_assert(sizeof(battle_end_request) == 15);

// One deployment of a battle's tape: the payload of 0x0412 and the elements of a replay's tape.
struct user_tape_node_record_entry {
    uint32_t frame;            // 0: the battle frame counter at the deployment
    float x;                   // 4: map position
    float y;                   // 8
    uint32_t kind;             // 12: 1 troop, 2 hero
    uint32_t type;             // 16: unit type (13 the clan castle's troops) or hero type
    uint32_t level;            // 20
    uint32_t extraDamage;      // 24: a hero's trained values (a troop: 0)
    uint32_t extraHp;          // 28
    uint32_t extraVsHero;      // 32
    uint32_t extraVsDefence;   // 36
    uint32_t extraVsResource;  // 40
};
static_assert(sizeof(user_tape_node_record_entry) == 44);

// 0x0412 ->, one deployment.
struct battle_deploy_request {
    nullmsg head;                      // 0
    user_tape_node_record_entry node;  // 4
};
static_assert(sizeof(battle_deploy_request) == 48);

// 0x0413 ->, a building hit that took loot or fell.
struct battle_progress_request {
    nullmsg head;           // 0
    uint32_t building;      // 4: the building's id
    uint32_t gold;          // 8: gold this hit took
    uint32_t elixir;        // 12: elixir this hit took
    uint32_t lootedGold;    // 16: so far
    uint32_t lootedElixir;  // 20: so far
    uint8_t progress;       // 24: 0-100
    uint8_t stars;          // 25
};
static_assert(sizeof(battle_progress_request) == 26);

// 0x0415 <-, the server's answer to a revenge request; only the result is read.
struct revenge_confirm {
    nullmsg head;     // 0
    uint32_t first;   // 4
    uint32_t second;  // 8
    uint32_t result;  // 12: 0 the revenge may start, 11 the attacker is shielded, 12 online
};
static_assert(sizeof(revenge_confirm) == 16);

// 0x0910 ->, a hero came back from a battle hurt: its hit points.
struct hero_end_battle_request {
    nullmsg head;   // 0
    uint32_t hero;  // 4: the hero's id (its type)
    uint32_t hp;    // 8
};
static_assert(sizeof(hero_end_battle_request) == 12);

// 0x0309 <-, a replay's tape into the challenger village: the battle's length, then `count` nodes
// from 10.
struct playback_tape_head {
    nullmsg head;      // 0
    uint32_t seconds;  // 4: the recorded battle's length
    uint16_t count;    // 8
};
static_assert(sizeof(playback_tape_head) == 10);

// The replay villages' streams reuse the home village's records.

#pragma pack(pop)

}  // namespace protocol
