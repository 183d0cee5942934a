// Records of the home village: the player record and the login stream of the player's own
// village, and the player's naming.
#pragma once

#include <cstdint>

#include "Protocol/Wire.h"

namespace protocol {

#pragma pack(push, 1)

// The player record: received whole in the login stream and kept unchanged; the village reads
// and writes its fields in place.
struct user_record_entry {
    char uuid[64];          // 0: account UUID text
    uint32_t uid;           // 64
    char name[25];          // 68
    uint8_t level;          // 93
    uint8_t gender;         // 94
    uint16_t exp;           // 95
    int32_t point;          // 97
    int32_t gem;            // 101
    uint32_t shield;        // 105
    uint8_t totalBuilder;   // 109
    uint8_t idleBuilder;    // 110
    uint8_t reserved0[49];  // 111
    uint32_t loginTime;     // 160
    uint32_t logoutTime;    // 164
    uint8_t reserved1[8];   // 168
    char passport[96];      // 176
    uint32_t flags;         // 272
};
static_assert(sizeof(user_record_entry) == 276);

// 0x0023 <- (and the other villages' user bases): the player record.
struct user_base {
    nullmsg head;            // 0
    user_record_entry user;  // 4
};
static_assert(sizeof(user_base) == 280);

// 0x00FF <-, the end of the home village's stream.
struct end_of_stream {
    nullmsg head;         // 0
    uint32_t serverTime;  // 4
};
static_assert(sizeof(end_of_stream) == 8);

// 0x004C <-, the advertisement tag.
struct ad_show_tag {
    nullmsg head;  // 0
    uint32_t tag;  // 4
};
static_assert(sizeof(ad_show_tag) == 8);

// 0x0129 <-, gems found while looting.
struct loot_gem {
    nullmsg head;   // 0
    uint32_t gems;  // 4: 0: none
};
static_assert(sizeof(loot_gem) == 8);

// 0x0100 ->, register name.
struct register_name {
    nullmsg head;   // 0
    char name[25];  // 4
};
static_assert(sizeof(register_name) == 29);

// 0x0101 ->, register gender.
struct register_gender {
    nullmsg head;    // 0
    uint8_t gender;  // 4
};
static_assert(sizeof(register_gender) == 5);

// A building as the village keeps it (the stream's building arrays carry these): the level is
// 0 while the first construction runs; the tile is the footprint's lower corner.
struct building_record_entry {
    uint16_t id;    // 0
    uint8_t type;   // 2: Game::BuildingType
    uint8_t level;  // 3: 0: under construction
    int8_t x;       // 4: tile
    int8_t y;       // 5
};
static_assert(sizeof(building_record_entry) == 6);

// An obstacle as the village keeps it.
struct obstacle_record_entry {
    uint16_t id;   // 0
    uint8_t type;  // 2: obstacle type
    int8_t x;      // 3: tile
    int8_t y;      // 4
};
static_assert(sizeof(obstacle_record_entry) == 5);

// 0x0102 <-, the gem balance.
struct update_gem {
    nullmsg head;   // 0
    uint32_t gems;  // 4
};
static_assert(sizeof(update_gem) == 8);

// 0x004B <-, the invitation-code state of the activity centre.
struct invitation_state {
    nullmsg head;   // 0
    uint32_t flag;  // 4: 1: the invitation-code page is offered
};
static_assert(sizeof(invitation_state) == 8);

// 0x0111 ->, a building's stored amount changed.
struct building_value_update {
    nullmsg head;    // 0
    uint16_t id;     // 4: building id
    uint32_t value;  // 6: the new stored amount
};
static_assert(sizeof(building_value_update) == 10);

// The head of an array message of the village streams; `count` records follow from offset 6.
struct record_array_head {
    nullmsg head;    // 0
    uint16_t count;  // 4
};
static_assert(sizeof(record_array_head) == 6);

// A running construction or upgrade of the streams (0x0026/0x0027 and the other villages' kin).
struct building_construct_record_entry {
    uint16_t id;    // 0: building id
    uint32_t time;  // 2: home: the server time it started; other villages: seconds left
};
static_assert(sizeof(building_construct_record_entry) == 6);
using building_upgrade_record_entry = building_construct_record_entry;

// A stored amount of the streams (0x0028 and kin), as Building::setCurrentValue takes it.
struct building_current_value_record_entry {
    uint16_t id;     // 0: building id
    uint32_t value;  // 2: gold, elixir, the town hall's pair or bullets
};
static_assert(sizeof(building_current_value_record_entry) == 6);

// 0x0103 ->, a building moved.
struct move_building_request {
    nullmsg head;  // 0
    uint16_t id;   // 4: building id
    int8_t x;      // 6: new tile
    int8_t y;      // 7
};
static_assert(sizeof(move_building_request) == 8);

// 0x0104 ->, a construction started.
struct construct_building_request {
    nullmsg head;  // 0
    uint16_t id;   // 4: the new building's id
    uint8_t type;  // 6: Game::BuildingType
    int8_t x;      // 7: tile
    int8_t y;      // 8
};
static_assert(sizeof(construct_building_request) == 9);

// 0x0105 upgrade, 0x0106 obstacle removed, 0x010B cancel, 0x010C finished on the client ->.
struct building_request {
    nullmsg head;  // 0
    uint16_t id;   // 4: building id (0x0106: obstacle id)
};
static_assert(sizeof(building_request) == 6);

// 0x0107 ->, a collector emptied.
struct collect_resource_request {
    nullmsg head;     // 0
    uint16_t id;      // 4: building id
    uint32_t amount;  // 6: amount collected
};
static_assert(sizeof(collect_resource_request) == 10);

// 0x010E ->, a construction or upgrade finished for gems.
struct gem_upgrade_request {
    nullmsg head;   // 0
    uint16_t id;    // 4: building id
    uint32_t gems;  // 6: gems paid
};
static_assert(sizeof(gem_upgrade_request) == 10);

// 0x0012 <-, the server's notice.
struct billboard {
    nullmsg head;     // 0
    char text[96];    // 4: not always terminated
    uint32_t length;  // 100
};
static_assert(sizeof(billboard) == 104);

// 0x0120 ->, an obstacle grown on the client while the player was away.
struct grow_obstacle_request {
    nullmsg head;  // 0
    uint16_t id;   // 4: obstacle id
    uint8_t type;  // 6: obstacle type
    int8_t x;      // 7: tile
    int8_t y;      // 8
};
static_assert(sizeof(grow_obstacle_request) == 9);

#pragma pack(pop)

}  // namespace protocol
