// A village's quests as the server records them, and the rewards beside them: the seven login
// days with the day reached, and the prayers made on the prayer board.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Protocol/Quests.h"

namespace Game {

struct QuestBook {
    std::vector<protocol::quest_record_entry> quests;
    uint32_t loginRewardDay = 0;
    std::array<protocol::login_reward_entry, 7> loginRewards{};
    uint32_t prayerCount = 0;
};

}  // namespace Game
