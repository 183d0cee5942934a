// Handlers of a visit to another player's village.
#include "AppDelegate/GameManager.h"
#include "NetManager/Frame.h"
#include "NetManager/Handlers/Handlers.h"
#include "Protocol/Visit.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace Game {

using namespace handlers;

namespace {

void onVisitEnd(FrameReader&) {
    endVillageStream(villages()->getPlayerVillage(), &GameManager::visitResponseEnd);
}

}  // namespace

namespace handlers {

void addVisitRows(Rows& r) {
    using namespace protocol;
    r.insert(r.end(), {
        HANDLER_ROW(MSG_VISIT_END, sizeof(header_only), onVisitEnd),
        // PENDING: the visited village's stream comes with the visit.
        pendingRow(MSG_VISIT_USER_BASE, 4),
        pendingRow(MSG_VISIT_BUILDINGS, 6),
        pendingRow(MSG_VISIT_OBSTACLES, 6),
        pendingRow(MSG_VISIT_CONSTRUCTS, 6),
        pendingRow(MSG_VISIT_UPGRADES, 6),
        pendingRow(MSG_VISIT_VALUES, 6),
        pendingRow(MSG_VISIT_TROOPS, 6),
        pendingRow(MSG_VISIT_TROOP_LEVELS, 6),
        pendingRow(MSG_VISIT_HEROES, 6),
    });
}

}  // namespace handlers
}  // namespace Game
