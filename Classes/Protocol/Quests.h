// Records of quests and rewards: quests, login rewards, reward codes and the prayer board.
#pragma once

#include "Protocol/Wire.h"

namespace protocol {

// PENDING: quest_record_entry, login_reward_entry, present_reward_entry and lottery_reward_entry
// come with the quests and rewards.

}  // namespace protocol
