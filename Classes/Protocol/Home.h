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

// PENDING: the records of the rest of the stream (buildings, obstacles, troops, spells, heroes,
// the billboard, the gem update) come with the village model that reads them.

#pragma pack(pop)

}  // namespace protocol
