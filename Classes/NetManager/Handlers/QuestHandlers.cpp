// Handlers of quests and rewards.
#include "NetManager/Handlers/Handlers.h"
#include "Protocol/Quests.h"

namespace Game::handlers {

void addQuestRows(Rows& r) {
    using namespace protocol;
    r.insert(r.end(), {
        // PENDING: the quests' and rewards' messages come with the quests and rewards.
        pendingRow(MSG_QUESTS, 6),
        pendingRow(MSG_LOGIN_REWARD, 8),
        pendingRow(MSG_LOGIN_REWARD_REPLY, 12),
        pendingRow(MSG_REWARD_CODE_REPLY, 12),
        pendingRow(MSG_QUEST_REWARD_REPLY, 32),
        pendingRow(MSG_LOTTERY_LIST, 16),
        pendingRow(MSG_LOTTERY_REPLY, 8),
        pendingRow(MSG_LOTTERY_REWARD_REPLY, 8),
        pendingRow(MSG_CHARGE_REWARD_REPLY, 4),
        pendingRow(MSG_FIRST_CHARGE, 4),
    });
}

}  // namespace Game::handlers
