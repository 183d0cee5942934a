// Records of the shop and the account: store-channel orders and purchases, account replies.
#pragma once

#include <cstdint>

#include "Protocol/Wire.h"

namespace protocol {

#pragma pack(push, 1)

// 0x0018 (registration), 0x001A (binding) <-.
struct account_reply {
    nullmsg head;       // 0
    uint32_t result;    // 4: 101 success, else the failure
    char passport[96];  // 8: on success; a frame may end inside it
};
static_assert(sizeof(account_reply) == 104);
inline constexpr uint32_t kAccountSuccess = 101;

// 0x001C <-, the account switch.
struct account_switch_reply {
    nullmsg head;     // 0
    uint32_t result;  // 4: 101 success, else the failure
    char uuid[64];    // 8: the device id to use; a frame may end inside it
};
static_assert(sizeof(account_switch_reply) == 72);

// 0x0B13, 0x0B23, 0x0B33, 0x0B43, 0x0B53, 0x0B71, 0x0B83 <-, a store-channel purchase order.
struct order_reply {
    nullmsg head;     // 0
    uint32_t result;  // 4: 0: pay
    uint32_t pack;    // 8: the gem pack
    char text1[64];   // 12: handed to the Java side; a frame may end inside it
    char text2[64];   // 76: the same, for the orders that carry it
};
static_assert(sizeof(order_reply) == 140);

// 0x0B06 <-, a store purchase completed.
struct purchase_done {
    nullmsg head;       // 0
    uint8_t unread[4];  // 4
    uint32_t pack;      // 8: the gem pack
};
static_assert(sizeof(purchase_done) == 12);

// 0x0B63, 0x0B89 <-, a purchase result.
struct purchase_result {
    nullmsg head;     // 0
    uint32_t result;  // 4: 0: nothing to say
};
static_assert(sizeof(purchase_result) == 8);

// PENDING: the card and hero-five records come with the shop.

// 0x004A <-, and kept by the village.
struct vip_record_entry {
    uint32_t level;      // 0: 0 none
    uint32_t unused;     // 4
    uint32_t seconds;    // 8: left, counted down by the village's tick
    uint32_t dailyGems;  // 12: available today
    uint8_t rest[136];   // 16
};
static_assert(sizeof(vip_record_entry) == 152);

#pragma pack(pop)

}  // namespace protocol
