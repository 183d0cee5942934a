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

// 0x0017 ->, register an account.
struct passport_register_request {
    nullmsg head;       // 0
    char account[96];   // 4
    char password[16];  // 100
    char phone[16];     // 116
    uint32_t zero;      // 132
};
static_assert(sizeof(passport_register_request) == 136);

// 0x0019 ->, bind the village to an account.
struct passport_bind_request {
    nullmsg head;       // 0
    char account[96];   // 4
    char password[16];  // 100
    uint32_t zero;      // 116
};
static_assert(sizeof(passport_bind_request) == 120);

// 0x001B ->, switch to another account.
struct passport_change_request {
    nullmsg head;       // 0
    char account[96];   // 4
    char password[16];  // 100
};
static_assert(sizeof(passport_change_request) == 116);

// 0x0115 ->, a resource pack.
struct buy_treasure_request {
    nullmsg head;         // 0
    uint8_t type;         // 4: 100 gold, 101 elixir
    uint32_t percentage;  // 5: 0 for an exact amount
    uint32_t gems;        // 9
};
static_assert(sizeof(buy_treasure_request) == 13);

// 0x011C ->, a shield.
struct buy_shield_request {
    nullmsg head;      // 0
    uint32_t seconds;  // 4
    uint32_t gems;     // 8
};
static_assert(sizeof(buy_shield_request) == 12);

// 0x012B ->, a card.
struct buy_card_request {
    nullmsg head;     // 0
    uint32_t cardId;  // 4
};
static_assert(sizeof(buy_card_request) == 8);

// 0x0550 ->, a VIP level.
struct buy_vip_request {
    nullmsg head;    // 0
    uint32_t level;  // 4
};
static_assert(sizeof(buy_vip_request) == 8);

// 0x0B00 ->, a paid gem pack: the head, then n bytes of the receipt with its zero.
struct purchase_gem_head {
    nullmsg head;     // 0
    uint32_t buyId;   // 4
    uint32_t result;  // 8: 0
    uint16_t n;       // 12: the receipt's length + 1
};
static_assert(sizeof(purchase_gem_head) == 14);

// 0x0B22, 0x0B32, 0x0B42, 0x0B52, 0x0B82 ->, a product of the store channel.
struct product_request {
    nullmsg head;        // 0
    uint32_t productId;  // 4
};
static_assert(sizeof(product_request) == 8);

// 0x0B12 ->, a product of the trevix channel with its channel account.
struct trevix_product_request {
    nullmsg head;        // 0
    uint32_t productId;  // 4
    char account[128];   // 8
};
static_assert(sizeof(trevix_product_request) == 136);

// 0x0B70 ->, a product of the hanvelot channel.
struct hanvelot_product_request {
    nullmsg head;        // 0
    uint32_t productId;  // 4
    uint32_t five;       // 8: always 5
};
static_assert(sizeof(hanvelot_product_request) == 12);

// One card of 0x0045 <- (16-bit count at 4, records from 6).
struct card_record_entry {
    uint32_t id;      // 0
    uint32_t value1;  // 4: kept for the card screens
    uint32_t value2;  // 8
};
static_assert(sizeof(card_record_entry) == 12);

// 0x004A <-, and kept by the village.
struct vip_record_entry {
    uint32_t level;      // 0: 0 none
    uint32_t unused;     // 4
    uint32_t seconds;    // 8: left, counted down by the village's tick
    uint32_t dailyGems;  // 12: available today
    uint8_t rest[136];   // 16
};
static_assert(sizeof(vip_record_entry) == 152);

struct vip_data {
    nullmsg head;          // 0
    vip_record_entry vip;  // 4
};
static_assert(sizeof(vip_data) == 156);

// 0x012C <-, a card bought.
struct buy_card_reply {
    nullmsg head;     // 0
    uint32_t result;  // 4: 0 success
    uint32_t cardId;  // 8
};
static_assert(sizeof(buy_card_reply) == 12);

// 0x0551 <-, a VIP level bought.
struct buy_vip_reply {
    nullmsg head;     // 0
    uint32_t level;   // 4
    uint32_t result;  // 8: 0 success
};
static_assert(sizeof(buy_vip_reply) == 12);

// 0x0553 <-, the daily VIP gems.
struct vip_gems_reply {
    nullmsg head;        // 0
    uint32_t result;     // 4: 0 success
    uint32_t gems;       // 8
    uint32_t dailyGems;  // 12: still available
};
static_assert(sizeof(vip_gems_reply) == 16);

#pragma pack(pop)

}  // namespace protocol
