// Fuzz target: any bytes through the row functions of the game's data tables (a replaced table
// comes from the server). The first byte picks the table, the rest is the file.
#include <cstddef>
#include <cstdint>

#include "DataManager/BuildingTable.h"
#include "DataManager/CSVLoader.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/GameTables.h"
#include "DataManager/MapObjectTable.h"
#include "DataManager/QuestTable.h"
#include "DataManager/ShopTable.h"
#include "DataManager/VIPTable.h"
#include "engine/log.h"
#include "options.h"

namespace {

// Pairs a row function with the step that runs once its rows are read. The entry point picks a
// pair, parses the remaining bytes through a context built on the row function, drops that context
// and runs the step. The purge calls come last, because libFuzzer feeds many inputs to one process
// and the tables are shared by them all.
struct Table {
    Game::csv_row_function row;
    void (*after)();
};

// Fills the slot of tables without a follow-up step, since the entry point calls it with no null
// check.
void nothing() {}
void afterObstacles() {
    Game::convert_obstacle_table();
    Game::create_decoration_table();
    Game::checkTodayIsHoliday();
}
void afterQuests() {
    Game::convert_quest_table();
    for (auto& [key, q] : Game::getQuestTable()) Game::parse_quest_step(q->QSteps, q->Steps);
}
// Looks up zero and 0x80000000, one past the largest signed 32-bit value.
void afterBattlePoints() {
    Game::findBattlePoint(0, 0);
    Game::findBattlePoint(0x80000000u, 1);
}

// Position is the selector, so inserting or reordering entries changes which table a saved input
// reaches.
const Table kTables[] = {
    {Game::new_building_callback, Game::convert_building_table},
    {Game::new_hall_level_callback, nothing},
    {Game::new_explevel_callback, nothing},
    {Game::new_battle_point_callback, afterBattlePoints},
    {Game::new_character_callback, Game::convert_character_table},
    {Game::new_hero_callback, Game::convert_hero_table},
    {Game::new_spell_callback, Game::convert_lab_spell_table},
    {Game::new_herospell_callback, Game::convert_spell_table},
    {Game::new_card_callback, Game::convert_card_table},
    {Game::new_shield_callback, Game::convert_shield_table},
    {Game::new_treasure_callback, Game::convert_treasure_table},
    {Game::new_android_pay_callback, Game::convert_android_pay_table},
    {Game::new_lottery_callback, Game::convert_lottery_table},
    {Game::new_login_reward_callback, nothing},
    {Game::new_charge_reward_callback, nothing},
    {Game::new_announcement_callback, Game::convert_announcement_table},
    {Game::new_league_callback, nothing},
    {Game::new_decoration_callback, Game::convert_decoration_table},
    {Game::new_obstacle_callback, afterObstacles},
    {Game::new_effect_callback, nothing},
    {Game::new_projectile_callback, nothing},
    {Game::new_trap_callback, Game::convert_trap_table},
    {Game::new_quest_callback, afterQuests},
    {Game::new_quest_dialogue_callback, Game::convert_res_quest_dialogue_table},
    {Game::new_sensitive_callback, Game::convert_sensitive_table},
    {Game::new_vip_callback, Game::convert_vip_table},
    {Game::new_vip_desc_callback, Game::convert_vip_desc_table},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzzoptions::useDefaults(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression makes the static's initialiser switch the log off once, on the first
    // input.
    static bool quiet = (engine::setStderrLogging(false), true);
    (void)quiet;
    // The selector byte must exist; a one-byte input goes on as an empty file.
    if (size < 1) return 0;
    // With 27 entries, byte 30 gives index 3, the battle points.
    const Table& t = kTables[data[0] % (sizeof kTables / sizeof kTables[0])];
    auto ctx = Game::newContext(t.row);
    Game::parseCSVData(data + 1, size - 1, ctx.get());
    // Destroys the context before the follow-up step, not at scope end.
    ctx.reset();
    t.after();
    Game::checkSensitive("some text");
    Game::purgeGameTables();
    Game::purgeTrapTable();
    Game::purgeLeagueTable();
    return 0;
}
