// Records of quests and rewards: quests, login rewards, reward codes and the prayer board.
#pragma once

#include "Protocol/Wire.h"

#include <cstdint>

namespace protocol {

#pragma pack(push, 1)

// 0x0702 ->, an event that quests count (26: a town hall destroyed in a battle).
struct quest_event_request {
    nullmsg head;       // 0
    uint32_t type;      // 4: the event
    uint32_t argument;  // 8
    uint32_t value;     // 12
};
static_assert(sizeof(quest_event_request) == 16);

// One quest of 0x0046 <- (16-bit count at 4, records from 6).
struct quest_record_entry {
    uint32_t id;       // 0
    uint32_t step;     // 4
    uint8_t type;      // 8: 2 newbie quest
    int32_t progress;  // 9
    uint8_t claimed;   // 13: the step's reward is claimed
    uint32_t sort;     // 14: the server's order of the quest list (larger first)
};
static_assert(sizeof(quest_record_entry) == 18);
inline constexpr uint8_t kNewbieQuest = 2;

// One day of the login rewards.
struct login_reward_entry {
    uint32_t claimed;    // 0: not 0 once claimed
    uint32_t hallLevel;  // 4: selects the reward row
};
static_assert(sizeof(login_reward_entry) == 8);

// 0x0049 <-, the day and the week's table.
struct login_reward_table {
    nullmsg head;                // 0
    uint32_t day;                // 4: 1 to 7
    login_reward_entry days[7];  // 8
};
static_assert(sizeof(login_reward_table) == 64);

// One slot of the prayer board.
struct lottery_reward_entry {
    uint32_t id;     // 0: the lottery row
    uint32_t flag;   // 4
    uint32_t value;  // 8
};
static_assert(sizeof(lottery_reward_entry) == 12);

// 0x0A01 <-, the prayer board.
struct lottery_list {
    nullmsg head;                   // 0
    uint32_t prayers;               // 4: the prayers used
    uint32_t seconds;               // 8
    uint32_t drawn;                 // 12
    lottery_reward_entry slots[5];  // 16
};
static_assert(sizeof(lottery_list) == 76);

// One reward of a reward code.
struct present_reward_entry {
    uint32_t kind;      // 0: 1 gold, 2 elixir, 3 and 4 a card, 5 gems
    uint32_t cardId;    // 4
    uint8_t unread[4];  // 8
    uint32_t amount;    // 12
};
static_assert(sizeof(present_reward_entry) == 16);

// 0x0128 <- (head, then count x present_reward_entry from 12).
struct reward_code_reply {
    nullmsg head;     // 0
    uint32_t count;   // 4
    uint32_t result;  // 8: 101 success
};
static_assert(sizeof(reward_code_reply) == 12);

// 0x0701 <-, a quest reward granted.
struct quest_reward_reply {
    nullmsg head;     // 0
    uint32_t id;      // 4
    uint32_t step;    // 8
    uint32_t gold;    // 12
    uint32_t elixir;  // 16
    uint32_t gems;    // 20
    uint32_t exp;     // 24
    uint32_t card;    // 28
};
static_assert(sizeof(quest_reward_reply) == 32);

// 0x0122 <-, a login reward granted.
struct login_reward_reply {
    nullmsg head;     // 0
    uint32_t day;     // 4
    uint32_t result;  // 8: 0 success
};
static_assert(sizeof(login_reward_reply) == 12);

// 0x0A04 <-, 0x0A06 <-: one value.
struct lottery_value {
    nullmsg head;    // 0
    uint32_t value;  // 4: the result (0x0A04), the lottery row (0x0A06)
};
static_assert(sizeof(lottery_value) == 8);

// 0x0121 ->, claim a login reward.
struct login_reward_request {
    nullmsg head;  // 0
    uint32_t day;  // 4
};
static_assert(sizeof(login_reward_request) == 8);

// 0x0127 ->, a reward code.
struct reward_code_request {
    nullmsg head;   // 0
    char code[16];  // 4
};
static_assert(sizeof(reward_code_request) == 20);

// 0x0700 ->, claim a quest step's reward.
struct quest_reward_request {
    nullmsg head;   // 0
    uint32_t id;    // 4
    uint32_t step;  // 8
};
static_assert(sizeof(quest_reward_request) == 12);

// 0x0A02 ->, remove a slot of the prayer board.
struct lottery_slot_request {
    nullmsg head;   // 0
    uint32_t slot;  // 4: 0 to 4
};
static_assert(sizeof(lottery_slot_request) == 8);

#pragma pack(pop)

}  // namespace protocol
