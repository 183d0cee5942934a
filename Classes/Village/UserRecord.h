// The player record of the wire format: received whole in the login stream and kept unchanged;
// the village reads and writes its fields in place.
#pragma once

#include <cstdint>

namespace protocol {

#pragma pack(push, 1)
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
#pragma pack(pop)
static_assert(sizeof(user_record_entry) == 276);

}  // namespace protocol
