// A village's quests as the server records them.
#pragma once

#include <vector>

#include "Protocol/Quests.h"

namespace Game {

struct QuestBook {
    std::vector<protocol::quest_record_entry> quests;
};

}  // namespace Game
