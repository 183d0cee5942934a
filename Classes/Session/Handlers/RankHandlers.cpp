// Handlers of the rankings of players and clans.
#include <vector>

#include "NetManager/Frame.h"
#include "Protocol/Ranks.h"
#include "Session/Handlers/Handlers.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

using namespace handlers;

namespace {

// The records of a ranking (a 16-bit count at 4, the records from 6) handed to the home village.
template <class Record>
void readRanks(FrameReader& f, void (Village::*notify)(Record*, uint32_t)) {
    Village* v = villages()->getHomeVillage();
    if (!v) {
        engine::log("no village for msg:%d\n", f.id());
        return;
    }
    const uint16_t count = f.get(&protocol::record_array_head::count);
    std::vector<Record> r(count);
    for (uint16_t i = 0; i < count; ++i)
        f.record(sizeof(protocol::record_array_head) + i * sizeof(Record), r[i]);
    (v->*notify)(r.data(), count);
}

void onUserRank(FrameReader& f) { readRanks(f, &Village::notifyUserRank); }
void onClanRank(FrameReader& f) { readRanks(f, &Village::notifyClanRank); }

}  // namespace

namespace handlers {

void addRankRows(Rows& r) {
    using namespace protocol;
    const MessageParser::Rule rows[] = {
        STREAM_ROW(MSG_USER_RANK, user_rank_record_entry, onUserRank),
        STREAM_ROW(MSG_CLAN_RANK, clan_rank_record_entry, onClanRank),
    };
    r.insert(r.end(), std::begin(rows), std::end(rows));
}

}  // namespace handlers
}  // namespace Game
