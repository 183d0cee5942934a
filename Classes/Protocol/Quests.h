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

#pragma pack(pop)

// PENDING: quest_record_entry, login_reward_entry, present_reward_entry and lottery_reward_entry
// come with the quests and rewards.

}  // namespace protocol
