// Handlers of a visit to another player's village.
#include "AppDelegate/GameManager.h"
#include "NetManager/Frame.h"
#include "Protocol/Army.h"
#include "Protocol/Heroes.h"
#include "Protocol/Home.h"
#include "Protocol/Visit.h"
#include "Session/Handlers/Handlers.h"
#include "Village/VillageManager.h"

namespace Game {

using namespace handlers;

namespace {

// Asked anew for each frame; a null result is caught by the shared readers, not here.
Village* visited() { return villages()->getPlayerVillage(); }

// The shared reader logs the message id and leaves the frame when no visited village exists, so
// these wrappers test nothing themselves.
void onVisitUserBase(FrameReader& f) { readUserBase(f, visited()); }
void onVisitBuildings(FrameReader& f) { readBuildings(f, visited()); }
void onVisitObstacles(FrameReader& f) { readObstacles(f, visited()); }
void onVisitConstructs(FrameReader& f) { readConstructs(f, visited()); }
void onVisitUpgrades(FrameReader& f) { readUpgrades(f, visited()); }
void onVisitCurrentValues(FrameReader& f) { readCurrentValues(f, visited()); }
void onVisitHeroes(FrameReader& f) { readHeroes(f, visited()); }
void onVisitTroops(FrameReader& f) { readTroops(f, visited()); }
void onVisitTroopLevels(FrameReader& f) { readTroopLevels(f, visited()); }

// The end message has no records, so its frame stays unread; the village goes to the shared ending
// together with the visit's own GameManager member.
void onVisitEnd(FrameReader&) {
    endVillageStream(villages()->getPlayerVillage(), &GameManager::visitResponseEnd);
}

}  // namespace

namespace handlers {

// Appends to the rows the other areas have added; the order is free because buildRules sorts the
// whole table afterwards.
void addVisitRows(Rows& r) {
    using namespace protocol;
    // The record type in a stream row must be the one the matching Village operation takes.
    // readInto deduces its record from that operation, so a different type here would make the
    // length check and the reading disagree.
    const MessageParser::Rule rows[] = {
        HANDLER_ROW(MSG_VISIT_END, sizeof(header_only), onVisitEnd),
        HANDLER_ROW(MSG_VISIT_USER_BASE, sizeof(user_base), onVisitUserBase),
        STREAM_ROW(MSG_VISIT_BUILDINGS, building_record_entry, onVisitBuildings),
        STREAM_ROW(MSG_VISIT_OBSTACLES, obstacle_record_entry, onVisitObstacles),
        STREAM_ROW(MSG_VISIT_CONSTRUCTS, building_construct_record_entry, onVisitConstructs),
        STREAM_ROW(MSG_VISIT_UPGRADES, building_upgrade_record_entry, onVisitUpgrades),
        STREAM_ROW(MSG_VISIT_VALUES, building_current_value_record_entry, onVisitCurrentValues),
        STREAM_ROW(MSG_VISIT_HEROES, hero_record_entry, onVisitHeroes),
        STREAM_ROW(MSG_VISIT_TROOPS, troops_record_entry, onVisitTroops),
        STREAM_ROW(MSG_VISIT_TROOP_LEVELS, troops_level_record_entry, onVisitTroopLevels),
    };
    r.insert(r.end(), std::begin(rows), std::end(rows));
}

}  // namespace handlers
}  // namespace Game
