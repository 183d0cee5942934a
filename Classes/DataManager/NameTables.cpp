/*
 * Turns words from the data tables into the small numbers the rest of the program stores. Each
 * word list becomes a vector of value and hash pairs during static initialisation, and lookupName
 * hashes the given word and walks the vector until a hash matches or the closing value-0 pair is
 * reached. The hash functions are thin wrappers that choose the list, and two of them try several
 * lists in turn. A result of 0 means the word is unknown, so no word may be given the value 0.
 * Lookups need the vectors to be built, so they belong after static initialisation.
 */
#include "DataManager/NameTables.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Base/StringHash.h"

namespace Game {

namespace {

using Names = std::initializer_list<std::pair<const char*, uint32_t>>;

// Hashed once, before any table is read; ends with the value-0 pair.
std::vector<name_pair> makeTable(Names names) {
    // Builds one searchable list in the order given. Order matters where a word appears twice,
    // since the search stops at the first match.
    std::vector<name_pair> table;
    // One extra place for the closing pair.
    table.reserve(names.size() + 1);
    for (const auto& [name, value] : names) table.push_back({value, hashStringInsensitive(name)});
    // lookupName gets a bare pointer without a length, so this pair is its only stop. Without it a
    // search for an unknown word would run past the end of the vector.
    table.push_back({0, 0});
    return table;
}

// Starting at 100 keeps resources apart from troop numbers, which hash_quest_res_type relies on.
// The values must stay below 256, as records store them in a uint8_t.
const std::vector<name_pair> kResType =
    makeTable({{"Gold", 100}, {"Elixir", 101}, {"Gem", 102}, {"Exp", 103}, {"Card", 104}});

// The numbers run from 1 to 19 and then jump to 21. kQuestBuildingWords names the same buildings
// with the same numbers, so change both lists together.
const std::vector<name_pair> kBuildingType = makeTable({
    {"TID_BUILDING_TOWN_HALL", 1},     {"TID_BUILDING_WALL", 2},        {"TID_BUILDING_GOLD_MINE", 3},
    {"TID_BUILDING_GOLD_STORAGE", 4},  {"TID_BUILDING_ELIXIR_PUMP", 5}, {"TID_BUILDING_ELIXIR_STORAGE", 6},
    {"TID_BUILDING_BARRACK", 7},       {"TID_BUILDING_LABORATORY", 8},  {"TID_BUILDING_CANNON", 9},
    {"TID_BUILDING_ARCHER_TOWER", 10}, {"TID_BUILDING_HOUSING", 11},    {"TID_BUILDING_WIZARD_TOWER", 12},
    {"TID_BUILDING_AIR_DEFENSE", 13},  {"TID_BUILDING_MORTAR", 14},     {"TID_BUILDING_ALLIANCE_CASTLE", 15},
    {"TID_BUILDING_SPELL_FORGE", 16},  {"TID_BUILDING_BOW", 17},        {"TID_BUILDING_TESLA_TOWER", 18},
    {"TID_BUILDING_HERO_THRONE", 19},  {"TID_WORKER_BUILDING", 21},
});

// These values become TrapEntry::TID and the keys of the trap table.
const std::vector<name_pair> kTrapType = makeTable(
    {{"TID_TRAP_MINE", 1}, {"TID_TRAP_EJECTOR", 2}, {"TID_TRAP_SUPERBOMB", 3}, {"TID_TRAP_AIR", 4}});

const std::vector<name_pair> kBuildingClass =
    makeTable({{"Army", 1}, {"Town Hall", 2}, {"Resource", 3}, {"Defense", 4}, {"Wall", 5}, {"Worker", 6}});

// Numbers 1 to 10 match kQuestTroopWords, which has no words for 11 and 12.
const std::vector<name_pair> kCharacterType = makeTable({
    {"TID_BARBARIAN", 1},
    {"TID_ARCHER", 2},
    {"TID_GOBLIN", 3},
    {"TID_GIANT", 4},
    {"TID_WALL_BREAKER", 5},
    {"TID_GOBLIN_BALLOON", 6},
    {"TID_WIZARD", 7},
    {"TID_HEALER", 8},
    {"TID_TOLVAK", 9},
    {"TID_DRAGON", 10},
    {"TID_BUILDER", 11},
    {"TID_FARMER", 12},
});

const std::vector<name_pair> kSpellType =
    makeTable({{"LightningStorm", 1}, {"HealingWave", 2}, {"Haste", 3}, {"Jump", 4}});

const std::vector<name_pair> kCardColor =
    makeTable({{"white", 1}, {"green", 2}, {"blue", 3}, {"purple", 4}, {"orange", 5}});

const std::vector<name_pair> kCardType = makeTable({{"exp", 2}, {"pro", 1}});

// Generates the numbered names instead of listing them, and takes each value from the name's
// position: "Tree 1" to "Tree 11" give 1 to 11, "Stone 1" to "Stone 3" give 12 to 14, "Decoration
// 1" to "Decoration 10" give 15 to 24. Raising the count of trees or stones would shift every
// value after them, so new names belong at the end.
std::vector<name_pair> makeObstacleTable() {
    std::vector<std::string> names;
    std::vector<std::pair<const char*, uint32_t>> pairs;
    // The numbers carry no leading zero, so the data must say "Tree 1", not "Tree 01".
    for (int i = 1; i <= 11; ++i) names.push_back("Tree " + std::to_string(i));
    for (int i = 1; i <= 3; ++i) names.push_back("Stone " + std::to_string(i));
    for (int i = 1; i <= 10; ++i) names.push_back("Decoration " + std::to_string(i));
    std::vector<name_pair> table;
    // The value is the index plus one, because 0 is reserved for the end. "Stone 2" has index 12
    // and so gets 13.
    for (size_t i = 0; i < names.size(); ++i)
        table.push_back({static_cast<uint32_t>(i + 1), hashStringInsensitive(names[i].c_str())});
    table.push_back({0, 0});
    return table;
}
// The largest value is 24, which fits the uint8_t field ObstacleEntry::ObstacleType.
const std::vector<name_pair> kObstacleType = makeObstacleTable();

// The second archer and lightning pairs (6 and 8) follow the first ones, so those words always
// give 5 and 7.
const std::vector<name_pair> kProjectileClass = makeTable({
    {"kProjectileTypeArcher", 5},
    {"kProjectileTypeArcher", 6},
    {"kProjectileTypeCannon", 11},
    {"kProjectileTypeMortar", 12},
    {"kProjectileTypeTesla", 15},
    {"kProjectileTypeWizardLightning", 7},
    {"kProjectileTypeWizardLightning", 8},
    {"kProjectileTypeXBow", 13},
    {"kProjectileTypeRocket", 14},
    {"kProjectileTypeHealer", 9},
    {"kProjectileTypeBalloonGoblin", 10},
    {"kProjectileTypeAirTrap", 17},
    {"kProjectileTypeMegaAirTrap", 16},
});

const std::vector<name_pair> kQuestType = makeTable({{"daily", 1}, {"newbie", 2}, {"trunk", 3}});

// Says what kind of quest condition a word stands for; the object it applies to is looked up
// separately by hash_quest_condition_id.
const std::vector<name_pair> kQuestConditionType = makeTable({
    {"attack_victory", 1},
    {"defense_victory", 2},
    {"battle", 3},
    {"begin_build_building", 4},
    {"end_build_building", 5},
    {"buy_hero", 6},
    {"lottery_reward", 7},
    {"begin_upgrade_building", 8},
    {"end_upgrade_building", 9},
    {"upgrade_hero", 10},
    {"strengthen_hero", 11},
    {"begin_train_troop", 12},
    {"end_train_troop", 13},
    {"unlock", 14},
    {"point", 15},
    {"save_troop_format", 16},
    {"do_troop_format", 17},
    {"join_clan", 18},
    {"troop_donate_request", 19},
    {"donate_troop", 20},
    {"share_record", 21},
    {"talk_clan", 22},
    {"gem_finish", 23},
    {"loot_gold", 24},
    {"loot_elixir", 25},
    {"destroy_hall", 26},
    {"guard_hero", 27},
    {"remove_obstacle", 28},
    {"move_building", 29},
});

// The quest data uses short words, but the numbers are those of kBuildingType: "gold_collector"
// and "TID_BUILDING_GOLD_MINE" are both 3, "hut" and "TID_WORKER_BUILDING" both 21.
const std::vector<name_pair> kQuestBuildingWords = makeTable({
    {"hall", 1},
    {"wall", 2},
    {"gold_collector", 3},
    {"gold_storage", 4},
    {"elixir_collector", 5},
    {"elixir_storage", 6},
    {"barrack", 7},
    {"laboratory", 8},
    {"cannon", 9},
    {"archer_tower", 10},
    {"armycamp", 11},
    {"wizard_tower", 12},
    {"air_defense", 13},
    {"mortar", 14},
    {"clan_castle", 15},
    {"spell_forge", 16},
    {"xbow", 17},
    {"tesla_tower", 18},
    {"hero_throne", 19},
    {"hut", 21},
});

// The same numbers as kCharacterType, so "dragon" and "TID_DRAGON" both give 10.
const std::vector<name_pair> kQuestTroopWords = makeTable({
    {"barbarian", 1},
    {"archer", 2},
    {"goblin", 3},
    {"giant", 4},
    {"wall_breaker", 5},
    {"goblin_balloon", 6},
    {"wizard", 7},
    {"healer", 8},
    {"tolvak", 9},
    {"dragon", 10},
});

// These numbers differ from those in kDialoguePeople: "nebodar" is 2 here and 6 there. Do not pass
// one kind where the other is expected.
const std::vector<name_pair> kQuestHeroWords =
    makeTable({{"pavoloset", 1}, {"nebodar", 2}, {"doruven", 3}, {"kotamir", 4}});

// A numbering of its own, separate from kResType: "gold" is 3 here, whereas "Gold" is 100 there.
const std::vector<name_pair> kLotteryRewardType =
    makeTable({{"troop", 1}, {"card", 2}, {"gold", 3}, {"elixir", 4}, {"gem", 5}, {"exp", 6}, {"hero", 7}});

const std::vector<name_pair> kDialoguePeople = makeTable(
    {{"spirite", 1}, {"pavoloset", 2}, {"pavolosethero", 3}, {"kotamir", 4}, {"doruven", 5}, {"nebodar", 6}});

const std::vector<name_pair> kAnouncementType = makeTable({{"activity", 2}, {"activitys", 3}, {"notice", 1}});

}  // namespace

// Stands outside the unnamed namespace, unlike the other lists. It ends with the value-0 pair too,
// so code walking it should stop there or leave out the last element.
const std::vector<name_pair> quest_step_array = makeTable({
    {"ui_button_shop", 1},
    {"shop_hero_kind", 2},
    {"shop_throne", 3},
    {"shop_hero_loset", 4},
    {"ui_button_pray", 5},
    {"ui_button_buildinfo", 6},
    {"button_upgrade_hero", 7},
    {"ui_button_attack", 8},
    {"button_cultivate_hero", 9},
    {"ui_button_upgrade", 10},
    {"ui_button_train", 11},
    {"shop_army_kind", 12},
    {"shop_army_barrack", 13},
    {"ui_button_quick_train", 14},
    {"shop_resource_kind", 15},
    {"shop_goldcollector", 16},
    {"ui_button_clan", 17},
    {"ui_button_leftpop", 18},
    {"ui_button_clan_request", 19},
    {"ui_button_rightpop", 20},
    {"rightpop_button_mail", 21},
    {"shop_elixircollector", 22},
    {"shop_defence_kind", 23},
    {"shop_archertower", 24},
    {"shop_cannon", 25},
    {"ui_button_clear", 26},
    {"shop_wall", 27},
    {"hero_upgrade", 28},
    {"hero_ability", 29},
    {"hero_train", 30},
});

// Compares hashes only, never the text, so two words with equal hashes would count as the same
// word and the earlier pair would win. A new word must therefore not share its hash with another
// in its list. A null list or word gives 0, the same as an unknown word.
uint32_t lookupName(const name_pair* table, const char* word) {
    if (!table || !word) return 0;
    uint32_t h = hashStringInsensitive(word);
    // The end is recognised by value 0, not by hash, so a word whose hash happens to be 0 cannot
    // match the closing pair.
    for (const name_pair* p = table; p->value != 0; ++p)
        if (p->hash == h) return p->value;
    return 0;
}

// For example "Gem" gives 102 and an unlisted word gives 0.
uint32_t hash_res_type(const char* word) { return lookupName(kResType.data(), word); }
uint32_t hash_building_type(const char* word) { return lookupName(kBuildingType.data(), word); }
uint32_t hash_trap_type(const char* word) { return lookupName(kTrapType.data(), word); }
uint32_t hash_building_class(const char* word) { return lookupName(kBuildingClass.data(), word); }
uint32_t hash_character_type(const char* word) { return lookupName(kCharacterType.data(), word); }
uint32_t hash_spell_type(const char* word) { return lookupName(kSpellType.data(), word); }
uint32_t hash_card_color(const char* word) { return lookupName(kCardColor.data(), word); }
uint32_t hash_card_type(const char* word) { return lookupName(kCardType.data(), word); }
uint32_t hash_obstacle_type(const char* word) { return lookupName(kObstacleType.data(), word); }
uint32_t hash_projectile_class(const char* word) { return lookupName(kProjectileClass.data(), word); }
uint32_t hash_quest_type(const char* word) { return lookupName(kQuestType.data(), word); }
uint32_t hash_quest_condition_type(const char* word) { return lookupName(kQuestConditionType.data(), word); }

// Tries buildings, then troops, then heroes, and returns the first hit. The ranges overlap:
// "hall", "barbarian" and "pavoloset" all give 1, so the caller has to know from elsewhere which
// kind is meant. A word added to two of the lists would be found only in the earlier one.
uint32_t hash_quest_condition_id(const char* word) {
    if (uint32_t v = lookupName(kQuestBuildingWords.data(), word)) return v;
    if (uint32_t v = lookupName(kQuestTroopWords.data(), word)) return v;
    return lookupName(kQuestHeroWords.data(), word);
}

// Resources come first, then troops. Here the number alone tells them apart, as resources give 100
// to 104 and troops 1 to 10.
uint32_t hash_quest_res_type(const char* word) {
    if (uint32_t v = hash_res_type(word)) return v;
    return lookupName(kQuestTroopWords.data(), word);
}

uint32_t hash_quest_step(const char* word) { return lookupName(quest_step_array.data(), word); }
uint32_t hash_lottery_reward_type(const char* word) { return lookupName(kLotteryRewardType.data(), word); }
uint32_t hash_dialogue_people(const char* word) { return lookupName(kDialoguePeople.data(), word); }
uint32_t hash_anouncement_type(const char* word) { return lookupName(kAnouncementType.data(), word); }

}  // namespace Game
