// Handlers of battles and replays: the ends of the opponent's and the replay's streams, the
// player's battle logs with their tape lists and a replay's tape. The dispatcher has checked every
// record count against the frame.
#include "AppDelegate/GameManager.h"
#include "NetManager/Frame.h"
#include "Protocol/Battle.h"
#include "Protocol/BattleLog.h"
#include "Protocol/Heroes.h"
#include "Protocol/Home.h"
#include "Session/Handlers/Handlers.h"
#include "Session/Handlers/RecordArrays.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

using namespace handlers;

namespace {

// Closes the opponent village's stream and names the GameManager callback for a finished replay.
// Match frames fill that same village, so the callback passed here is what tells the two endings
// apart.
void onPlaybackEnd(FrameReader&) {
    endVillageStream(villages()->getOpponentVillage(), &GameManager::playbackResponseEnd);
}

void onPlaybackError(FrameReader&) { game()->playbackResponseError(); }

// Both lookups run again for each message, so the handlers below keep no village pointer between
// frames.
Village* opponent() { return villages()->getOpponentVillage(); }
Village* challenger() { return villages()->getChallengerVillage(); }

// The opponent readers serve two message families: the table binds them to the playback and to the
// match messages. A change to one of them therefore alters both replays and matches. The
// challenger readers are bound to playback messages only.
void onOpponentUserBase(FrameReader& f) { readUserBase(f, opponent()); }
void onOpponentBuildings(FrameReader& f) { readBuildings(f, opponent()); }
void onOpponentObstacles(FrameReader& f) { readObstacles(f, opponent()); }
void onOpponentConstructs(FrameReader& f) { readConstructs(f, opponent()); }
void onOpponentUpgrades(FrameReader& f) { readUpgrades(f, opponent()); }
void onOpponentCurrentValues(FrameReader& f) { readCurrentValues(f, opponent()); }
void onChallengerUserBase(FrameReader& f) { readUserBase(f, challenger()); }
void onChallengerBuildings(FrameReader& f) { readBuildings(f, challenger()); }
void onOpponentHeroes(FrameReader& f) { readHeroes(f, opponent()); }
void onChallengerHeroes(FrameReader& f) { readHeroes(f, challenger()); }

// Returns null after logging the message id, so callers have to test the result. They do so before
// reading any records, and a frame that arrives with no home village is dropped whole.
Village* home(FrameReader& f) {
    Village* v = villages()->getHomeVillage();
    if (!v) engine::log("no home village for msg:%d\n", f.id());
    return v;
}

// A 16-bit count at 4 and the records from 6.
template <class Record>
std::vector<Record> streamArray(FrameReader& f) {
    // The count comes before the offset in this readArray, while the helper of the same name in
    // ClanHandlers.cpp takes the offset first. Both are integers, so swapped arguments would still
    // compile.
    return readArray<Record>(f, f.get(&protocol::record_array_head::count),
                             sizeof(protocol::record_array_head));
}

void onAttackLogs(FrameReader& f) {
    if (Village* v = home(f)) {
        const auto logs = streamArray<protocol::user_battle_log_record_entry>(f);
        // The vector lives only until the end of this block, so the pointer is good just for the
        // call. The count started as 16 bits, so the cast to 32 bits loses nothing; a count of 0
        // passes a size of 0.
        v->unserializeAttackBattleLog(logs.data(), static_cast<uint32_t>(logs.size()));
    }
}

void onDefenseLogs(FrameReader& f) {
    if (Village* v = home(f)) {
        const auto logs = streamArray<protocol::user_battle_log_record_entry>(f);
        v->unserializeDefenseBattleLog(logs.data(), static_cast<uint32_t>(logs.size()));
    }
}

void onAttackTapes(FrameReader& f) {
    if (Village* v = home(f)) {
        // The records are bare 32-bit ids rather than a struct. The element type here has to stay
        // the same as the one in this message's table row, since the row gives the dispatcher its
        // record size.
        const auto ids = streamArray<uint32_t>(f);
        v->unserializeAttackBattleTape(ids.data(), static_cast<uint32_t>(ids.size()));
    }
}

void onDefenseTapes(FrameReader& f) {
    if (Village* v = home(f)) {
        const auto ids = streamArray<uint32_t>(f);
        v->unserializeDefenseBattleTape(ids.data(), static_cast<uint32_t>(ids.size()));
    }
}

// The tape goes to the challenger's village, not to the opponent's, whose buildings and obstacles
// the other playback messages fill.
void onPlaybackTape(FrameReader& f) {
    Village* v = challenger();
    if (!v) {
        engine::log("no challenger village for the replay's tape\n");
        return;
    }
    // This head also carries the seconds, so streamArray and its record_array_head do not fit:
    // both the count and the start of the records have to come from playback_tape_head.
    const auto nodes = readArray<protocol::user_tape_node_record_entry>(
        f, f.get(&protocol::playback_tape_head::count), sizeof(protocol::playback_tape_head));
    v->unserializeBattleTapeNode(nodes.data(), static_cast<uint32_t>(nodes.size()),
                                 f.get(&protocol::playback_tape_head::seconds));
}

// Takes the same path as the end of a replay, with the match callback in place of the playback
// one.
void onMatchEnd(FrameReader&) {
    endVillageStream(villages()->getOpponentVillage(), &GameManager::matchResponseEnd);
}

void onRevengeConfirm(FrameReader& f) {
    protocol::revenge_confirm r{};
    // A record that cannot be read ends the handler before the village is touched, so the zeroes
    // in r are never passed on as an answer.
    if (!f.record(r)) return;
    // The local variable hides the home(f) helper inside this statement. The lookup is made
    // directly, so a missing home village is passed over without a log line.
    if (Village* home = villages()->getHomeVillage()) home->revengeUserConfirm(r.first, r.second, r.result);
}

}  // namespace

namespace handlers {

void addBattleRows(Rows& r) {
    using namespace protocol;
    // Each row ties a message to its handler and to the size of what that handler reads. The
    // dispatcher's count check relies on that size, so a row's record type must change together
    // with the type its handler reads. For example, onOpponentHeroes appears under both a playback
    // and a match message, with hero_record_entry in each.
    const MessageParser::Rule rows[] = {
        HANDLER_ROW(MSG_PLAYBACK_END, sizeof(header_only), onPlaybackEnd),
        HANDLER_ROW(MSG_PLAYBACK_ERROR, sizeof(header_only), onPlaybackError),
        HANDLER_ROW(MSG_MATCH_END, sizeof(header_only), onMatchEnd),
        STREAM_ROW(MSG_ATTACK_LOGS, user_battle_log_record_entry, onAttackLogs),
        STREAM_ROW(MSG_DEFENSE_LOGS, user_battle_log_record_entry, onDefenseLogs),
        STREAM_ROW(MSG_ATTACK_TAPES, uint32_t, onAttackTapes),
        STREAM_ROW(MSG_DEFENSE_TAPES, uint32_t, onDefenseTapes),
        HANDLER_ROW(MSG_PLAYBACK_USER_BASE, sizeof(user_base), onOpponentUserBase),
        STREAM_ROW(MSG_PLAYBACK_BUILDINGS, building_record_entry, onOpponentBuildings),
        STREAM_ROW(MSG_PLAYBACK_OBSTACLES, obstacle_record_entry, onOpponentObstacles),
        STREAM_ROW(MSG_PLAYBACK_CONSTRUCTS, building_construct_record_entry, onOpponentConstructs),
        STREAM_ROW(MSG_PLAYBACK_UPGRADES, building_upgrade_record_entry, onOpponentUpgrades),
        STREAM_ROW(MSG_PLAYBACK_VALUES, building_current_value_record_entry, onOpponentCurrentValues),
        ARRAY_ROW(MSG_PLAYBACK_TAPE, 2, 8, sizeof(playback_tape_head), sizeof(user_tape_node_record_entry),
                  onPlaybackTape),
        HANDLER_ROW(MSG_PLAYBACK_CHALLENGER_BASE, sizeof(user_base), onChallengerUserBase),
        STREAM_ROW(MSG_PLAYBACK_CHALLENGER_BUILDINGS, building_record_entry, onChallengerBuildings),
        STREAM_ROW(MSG_PLAYBACK_CHALLENGER_HEROES, hero_record_entry, onChallengerHeroes),
        STREAM_ROW(MSG_PLAYBACK_HEROES, hero_record_entry, onOpponentHeroes),
        HANDLER_ROW(MSG_MATCH_USER_BASE, sizeof(user_base), onOpponentUserBase),
        STREAM_ROW(MSG_MATCH_BUILDINGS, building_record_entry, onOpponentBuildings),
        STREAM_ROW(MSG_MATCH_OBSTACLES, obstacle_record_entry, onOpponentObstacles),
        STREAM_ROW(MSG_MATCH_CONSTRUCTS, building_construct_record_entry, onOpponentConstructs),
        STREAM_ROW(MSG_MATCH_UPGRADES, building_upgrade_record_entry, onOpponentUpgrades),
        STREAM_ROW(MSG_MATCH_VALUES, building_current_value_record_entry, onOpponentCurrentValues),
        STREAM_ROW(MSG_MATCH_HEROES, hero_record_entry, onOpponentHeroes),
        HANDLER_ROW(MSG_REVENGE_CONFIRM, sizeof(revenge_confirm), onRevengeConfirm),
    };
    // Appends the rows, so those already in r from other groups stay. The array is local, and the
    // insert copies its elements before it goes out of scope.
    r.insert(r.end(), std::begin(rows), std::end(rows));
}

}  // namespace handlers
}  // namespace Game
