/*
 * Checks the string hash against worked values, then the word tables that turn names from data
 * files into numbers. The lookups share one signature, so a single list of function, word and
 * expected number covers them. Words match whatever their letter case in the samples here, and a
 * word without an entry gives 0, as do empty and null input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/StringHash.h"
#include "DataManager/NameTables.h"

namespace {

// Each step is hash * 16 + byte: for "abc", 97 * 16 + 98 = 1650, then 1650 * 16 + 99 = 26499. The
// length argument stops after three bytes of "abcdef", which gives the same value.
TEST(StringHash, KnownValues) {
    EXPECT_EQ(hashString("abc"), 26499u);
    EXPECT_EQ(hashStringInsensitive("ABC"), 26499u);
    EXPECT_NE(hashString("ABC"), 26499u);
    EXPECT_EQ(hashString("abcdef", 3), 26499u);
    EXPECT_EQ(hashString(""), 0u);
    // Long inputs fold the top bits back: the result stays below 2^28.
    std::string longText(200, '\xFF');
    EXPECT_LT(hashString(longText.c_str()), 1u << 28);
    EXPECT_EQ(hashStringInsensitive("Tree 1"), hashString("tree 1"));
}

// Obstacle words share one run of numbers: Tree 11 is 11, Stone 1 is 12 and Decoration 10 is 24.
// The space counts, so "Tree1" is unknown.
TEST(NameTables, Lookups) {
    struct Case {
        uint32_t (*lookup)(const char*);
        const char* word;
        uint32_t value;
    };
    const std::vector<Case> cases = {
        {Game::hash_res_type, "gold", 100},
        {Game::hash_res_type, "Card", 104},
        {Game::hash_res_type, "", 0},
        {Game::hash_building_type, "TID_WORKER_BUILDING", 21},
        {Game::hash_building_type, "tid_building_bow", 17},
        {Game::hash_trap_type, "TID_TRAP_AIR", 4},
        {Game::hash_building_class, "Town Hall", 2},
        {Game::hash_character_type, "TID_FARMER", 12},
        {Game::hash_spell_type, "Jump", 4},
        {Game::hash_card_color, "orange", 5},
        {Game::hash_card_type, "pro", 1},
        {Game::hash_obstacle_type, "Tree 11", 11},
        {Game::hash_obstacle_type, "Stone 1", 12},
        {Game::hash_obstacle_type, "Decoration 10", 24},
        {Game::hash_obstacle_type, "Tree1", 0},
        {Game::hash_projectile_class, "kProjectileTypeArcher", 5},
        {Game::hash_projectile_class, "kProjectileTypeWizardLightning", 7},
        {Game::hash_projectile_class, "kProjectileTypeMegaAirTrap", 16},
        {Game::hash_quest_type, "trunk", 3},
        {Game::hash_quest_condition_type, "move_building", 29},
        {Game::hash_quest_condition_id, "hut", 21},
        {Game::hash_quest_condition_id, "wizard", 7},
        {Game::hash_quest_condition_id, "kotamir", 4},
        {Game::hash_quest_res_type, "Elixir", 101},
        {Game::hash_quest_res_type, "dragon", 10},
        {Game::hash_quest_step, "hero_train", 30},
        {Game::hash_lottery_reward_type, "hero", 7},
        {Game::hash_dialogue_people, "pavolosethero", 3},
        {Game::hash_anouncement_type, "activitys", 3},
        {Game::hash_anouncement_type, "unknown", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lookup(c.word), c.value) << c.word;
    EXPECT_EQ(Game::hash_res_type(nullptr), 0u);
}

}  // namespace
