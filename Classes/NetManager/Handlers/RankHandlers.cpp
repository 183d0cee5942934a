// Handlers of the rankings.
#include "NetManager/Handlers/Handlers.h"
#include "Protocol/Ranks.h"

namespace Game::handlers {

void addRankRows(Rows& r) {
    using namespace protocol;
    r.insert(r.end(), {
        // PENDING: the rankings' messages come with the rankings.
        pendingRow(MSG_USER_RANK, 6),
        pendingRow(MSG_CLAN_RANK, 6),
    });
}

}  // namespace Game::handlers
