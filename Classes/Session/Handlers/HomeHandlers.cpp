// Handlers of the home village's login stream: the player record, the end of the stream and the
// few messages the game manager or a prompt takes.
#include <cstddef>

#include "AppDelegate/GameManager.h"
#include "DataManager/Localization.h"
#include "NetManager/Frame.h"
#include "Protocol/Army.h"
#include "Protocol/Heroes.h"
#include "Protocol/Home.h"
#include "Session/Handlers/Handlers.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

using namespace handlers;

namespace {

// For messages that need no action: they keep a row in the table below, and nothing of their frame
// is read.
void ignored(FrameReader&) {}

// Looked up again for each message and null while there is no home village. The shared readers log
// and drop the frame then; the handlers below do nothing.
Village* home() { return villages()->getHomeVillage(); }

// A handler in a row takes the frame alone, so these small functions supply the home village to
// readers that serve every role.
void onUserBase(FrameReader& f) { readUserBase(f, home()); }
void onBuildings(FrameReader& f) { readBuildings(f, home()); }
void onObstacles(FrameReader& f) { readObstacles(f, home()); }
void onConstructs(FrameReader& f) { readConstructs(f, home()); }
void onUpgrades(FrameReader& f) { readUpgrades(f, home()); }
void onCurrentValues(FrameReader& f) { readCurrentValues(f, home()); }
void onHeroes(FrameReader& f) { readHeroes(f, home()); }
void onTroops(FrameReader& f) { readTroops(f, home()); }
void onTroopLevels(FrameReader& f) { readTroopLevels(f, home()); }
void onTroopsTrain(FrameReader& f) { readTroopsTrain(f, home()); }
void onTrainTemplate(FrameReader& f) { readTrainTemplate(f, home()); }
void onTroopsResearch(FrameReader& f) { readTroopsResearch(f, home()); }
// The spells held, their levels and the forge's queue are not restored from the stream.
void onSpells(FrameReader&) {
    // The call gets nothing from the frame, which is why its row asks for a bare header.
    if (Village* v = home()) v->unserializeSpell();
}
void onSpellLevels(FrameReader&) {
    if (Village* v = home()) v->unserializeSpellLevel();
}
void onSpellsTrain(FrameReader&) {
    if (Village* v = home()) v->unserializeSpellTrain();
}

void onEndOfStream(FrameReader& f) {
    // One server time serves both the conversion of the start times and the end of the login.
    uint32_t serverTime = f.get(&protocol::end_of_stream::serverTime);
    // Once the login has ended the start times are count-downs already: converting them again
    // would finish every running upgrade on the client alone.
    if (game()->getLoginDone()) {
        engine::log("end of stream after the login ended: ignored\n");
        return;
    }
    if (Village* v = home()) {
        v->reportMissingTownHall();
        // Has to follow the stream's records, whose start times it turns into count-downs, and
        // must run once per login; the getLoginDone test above keeps a second end of stream from
        // reaching it.
        v->convertElapseTime(serverTime);
    }
    // Stands outside the village test: the login ends even when there is no home village. It comes
    // last so that the times are converted by then.
    game()->endLogin(serverTime);
}

// The tag goes to the game manager, so it is kept even without a home village.
void onADShowTag(FrameReader& f) { game()->setADShowTag(f.get(&protocol::ad_show_tag::tag)); }

void onLootGem(FrameReader& f) {
    uint32_t gems = f.get(&protocol::loot_gem::gems);
    // A count of 0 shows no prompt.
    if (gems != 0) Village::showPrompt(uiLabelFind("HINT_LOOT_GEM"), gems);
}

void onUpdateGem(FrameReader& f) {
    // The local name hides the function home() from its own initializer onward, so the village
    // manager has to be asked directly here and in the next handler.
    if (Village* home = villages()->getHomeVillage())
        home->unserializeUpdateGem(f.get(&protocol::update_gem::gems));
}

// The flag is handed on as received, and dropped without a home village.
void onInvitationState(FrameReader& f) {
    if (Village* home = villages()->getHomeVillage())
        home->setActivityFlag(f.get(&protocol::invitation_state::flag));
}

}  // namespace

namespace handlers {

void addHomeRows(Rows& r) {
    using namespace protocol;
    // HANDLER_ROW states only the least length. The array rows also give the count's place and the
    // record size, so the length can be checked against the count: with STREAM_ROW a count of 3
    // needs 6 bytes plus 3 records. MSG_TROOPS_TRAIN is written out because its records follow a
    // head struct of its own. The record type named in a row must be the one its reader copies.
    const MessageParser::Rule rows[] = {
        HANDLER_ROW(MSG_HOME_STREAM_IGNORED, sizeof(header_only), ignored),
        HANDLER_ROW(MSG_USER_BASE, sizeof(user_base), onUserBase),
        HANDLER_ROW(MSG_HOME_STREAM_IGNORED2, sizeof(header_only), ignored),
        HANDLER_ROW(MSG_AD_SHOW_TAG, sizeof(ad_show_tag), onADShowTag),
        HANDLER_ROW(MSG_END_OF_STREAM, sizeof(end_of_stream), onEndOfStream),
        HANDLER_ROW(MSG_LOOT_GEM, sizeof(loot_gem), onLootGem),
        HANDLER_ROW(MSG_IGNORED, sizeof(header_only), ignored),
        HANDLER_ROW(MSG_INVITATION_STATE, sizeof(invitation_state), onInvitationState),
        HANDLER_ROW(MSG_UPDATE_GEM, sizeof(update_gem), onUpdateGem),
        STREAM_ROW(MSG_BUILDINGS, building_record_entry, onBuildings),
        STREAM_ROW(MSG_OBSTACLES, obstacle_record_entry, onObstacles),
        STREAM_ROW(MSG_BUILDING_CONSTRUCTS, building_construct_record_entry, onConstructs),
        STREAM_ROW(MSG_BUILDING_UPGRADES, building_upgrade_record_entry, onUpgrades),
        STREAM_ROW(MSG_BUILDING_VALUES, building_current_value_record_entry, onCurrentValues),
        STREAM_ROW(MSG_HEROES, hero_record_entry, onHeroes),
        STREAM_ROW(MSG_TROOPS, troops_record_entry, onTroops),
        STREAM_ROW(MSG_TROOP_LEVELS, troops_level_record_entry, onTroopLevels),
        ARRAY_ROW(MSG_TROOPS_TRAIN, 2, offsetof(troops_train_head, count), sizeof(troops_train_head),
                  sizeof(troops_record_entry), onTroopsTrain),
        STREAM_ROW(MSG_TRAIN_TEMPLATE, troops_record_entry, onTrainTemplate),
        STREAM_ROW(MSG_TROOPS_RESEARCH, troops_research_record_entry, onTroopsResearch),
        HANDLER_ROW(MSG_SPELLS, sizeof(header_only), onSpells),
        HANDLER_ROW(MSG_SPELL_LEVELS, sizeof(header_only), onSpellLevels),
        HANDLER_ROW(MSG_SPELLS_TRAIN, sizeof(header_only), onSpellsTrain),
    };
    // Appends, so the rows other areas have added to the same table stay.
    r.insert(r.end(), std::begin(rows), std::end(rows));
}

}  // namespace handlers
}  // namespace Game
