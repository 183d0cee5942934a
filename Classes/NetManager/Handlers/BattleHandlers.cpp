// Handlers of battles and replays: the ends of the opponent's and the replay's streams.
#include "AppDelegate/GameManager.h"
#include "NetManager/Frame.h"
#include "NetManager/Handlers/Handlers.h"
#include "Protocol/Battle.h"
#include "Protocol/Heroes.h"
#include "Protocol/Home.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace Game {

using namespace handlers;

namespace {

// The message is only a header, so the frame goes unread. What it ends is the opponent's village
// filled by the earlier playback rows, which share that object with this handler.
void onPlaybackEnd(FrameReader&) {
    endVillageStream(villages()->getOpponentVillage(), &GameManager::playbackResponseEnd);
}

void onPlaybackError(FrameReader&) { game()->playbackResponseError(); }

// Both accessors ask the manager at each call and keep no pointer, so a handler works on the
// village that is held when its message arrives.
Village* opponent() { return villages()->getOpponentVillage(); }
Village* challenger() { return villages()->getChallengerVillage(); }

// The table's handler type takes a frame and nothing else, so each of these small functions fixes
// the target village for a shared reader. The opponent versions serve both the playback and the
// match rows, so a change to one affects both modes.
void onOpponentUserBase(FrameReader& f) { readUserBase(f, opponent()); }
void onOpponentBuildings(FrameReader& f) { readBuildings(f, opponent()); }
void onOpponentObstacles(FrameReader& f) { readObstacles(f, opponent()); }
void onOpponentConstructs(FrameReader& f) { readConstructs(f, opponent()); }
void onOpponentUpgrades(FrameReader& f) { readUpgrades(f, opponent()); }
void onOpponentCurrentValues(FrameReader& f) { readCurrentValues(f, opponent()); }
// Challenger data comes only through playback rows; the match rows fill the opponent alone.
void onChallengerUserBase(FrameReader& f) { readUserBase(f, challenger()); }
void onChallengerBuildings(FrameReader& f) { readBuildings(f, challenger()); }
void onOpponentHeroes(FrameReader& f) { readHeroes(f, opponent()); }
void onChallengerHeroes(FrameReader& f) { readHeroes(f, challenger()); }

void onMatchEnd(FrameReader&) {
    endVillageStream(villages()->getOpponentVillage(), &GameManager::matchResponseEnd);
}

void onRevengeConfirm(FrameReader& f) {
    protocol::revenge_confirm r{};
    // A record that can't be read ends the handler here, so the zeroed struct never reaches the
    // village as if it were a real answer.
    if (!f.record(r)) return;
    if (Village* home = villages()->getHomeVillage()) home->revengeUserConfirm(r.first, r.second, r.result);
}

}  // namespace

namespace handlers {

// Appends to the caller's rows and leaves those already there untouched. A pending row holds a
// null handler; giving it a real one is what turns its message on.
void addBattleRows(Rows& r) {
    using namespace protocol;
    const MessageParser::Rule rows[] = {
        HANDLER_ROW(MSG_PLAYBACK_END, sizeof(header_only), onPlaybackEnd),
        HANDLER_ROW(MSG_PLAYBACK_ERROR, sizeof(header_only), onPlaybackError),
        HANDLER_ROW(MSG_MATCH_END, sizeof(header_only), onMatchEnd),
        // PENDING: the logs, tapes and the villages' streams come with the battle and replay.
        pendingRow(MSG_ATTACK_LOGS, 6),
        pendingRow(MSG_DEFENSE_LOGS, 6),
        pendingRow(MSG_ATTACK_TAPES, 6),
        pendingRow(MSG_DEFENSE_TAPES, 6),
        HANDLER_ROW(MSG_PLAYBACK_USER_BASE, sizeof(user_base), onOpponentUserBase),
        STREAM_ROW(MSG_PLAYBACK_BUILDINGS, building_record_entry, onOpponentBuildings),
        STREAM_ROW(MSG_PLAYBACK_OBSTACLES, obstacle_record_entry, onOpponentObstacles),
        STREAM_ROW(MSG_PLAYBACK_CONSTRUCTS, building_construct_record_entry, onOpponentConstructs),
        STREAM_ROW(MSG_PLAYBACK_UPGRADES, building_upgrade_record_entry, onOpponentUpgrades),
        STREAM_ROW(MSG_PLAYBACK_VALUES, building_current_value_record_entry, onOpponentCurrentValues),
        pendingRow(MSG_PLAYBACK_TAPE, 10),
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
    // The rows are copied out of the local array, so they outlive this function. The bounds come
    // from the array's type, so a new row needs no count to be updated.
    r.insert(r.end(), std::begin(rows), std::end(rows));
}

}  // namespace handlers
}  // namespace Game
