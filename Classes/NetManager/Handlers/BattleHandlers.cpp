// Handlers of battles and replays: the ends of the opponent's and the replay's streams.
#include "AppDelegate/GameManager.h"
#include "NetManager/Frame.h"
#include "NetManager/Handlers/Handlers.h"
#include "Protocol/Battle.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace Game {

using namespace handlers;

namespace {

void onPlaybackEnd(FrameReader&) {
    endVillageStream(villages()->getOpponentVillage(), &GameManager::playbackResponseEnd);
}

void onPlaybackError(FrameReader&) { game()->playbackResponseError(); }

void onMatchEnd(FrameReader&) {
    endVillageStream(villages()->getOpponentVillage(), &GameManager::matchResponseEnd);
}

}  // namespace

namespace handlers {

void addBattleRows(Rows& r) {
    using namespace protocol;
    r.insert(r.end(), {
        HANDLER_ROW(MSG_PLAYBACK_END, sizeof(header_only), onPlaybackEnd),
        HANDLER_ROW(MSG_PLAYBACK_ERROR, sizeof(header_only), onPlaybackError),
        HANDLER_ROW(MSG_MATCH_END, sizeof(header_only), onMatchEnd),
        // PENDING: the logs, tapes and the villages' streams come with the battle and replay.
        pendingRow(MSG_ATTACK_LOGS, 6),
        pendingRow(MSG_DEFENSE_LOGS, 6),
        pendingRow(MSG_ATTACK_TAPES, 6),
        pendingRow(MSG_DEFENSE_TAPES, 6),
        pendingRow(MSG_PLAYBACK_USER_BASE, 4),
        pendingRow(MSG_PLAYBACK_BUILDINGS, 6),
        pendingRow(MSG_PLAYBACK_OBSTACLES, 6),
        pendingRow(MSG_PLAYBACK_CONSTRUCTS, 6),
        pendingRow(MSG_PLAYBACK_UPGRADES, 6),
        pendingRow(MSG_PLAYBACK_VALUES, 6),
        pendingRow(MSG_PLAYBACK_CLAN_TROOPS, 6),
        pendingRow(MSG_PLAYBACK_TAPE, 10),
        pendingRow(MSG_PLAYBACK_CHALLENGER_BASE, 4),
        pendingRow(MSG_PLAYBACK_CHALLENGER_BUILDINGS, 6),
        pendingRow(MSG_PLAYBACK_CHALLENGER_HEROES, 6),
        pendingRow(MSG_PLAYBACK_HEROES, 6),
        pendingRow(MSG_MATCH_USER_BASE, 4),
        pendingRow(MSG_MATCH_BUILDINGS, 6),
        pendingRow(MSG_MATCH_OBSTACLES, 6),
        pendingRow(MSG_MATCH_CONSTRUCTS, 6),
        pendingRow(MSG_MATCH_UPGRADES, 6),
        pendingRow(MSG_MATCH_VALUES, 6),
        pendingRow(MSG_MATCH_CLAN_TROOPS, 6),
        pendingRow(MSG_MATCH_HEROES, 6),
        pendingRow(MSG_REVENGE_CONFIRM, 16),
    });
}

}  // namespace handlers
}  // namespace Game
