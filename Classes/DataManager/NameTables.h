// Name tables: words in table cells (resource names, building and troop identifiers, quest
// words) to numbers. Words are compared by hashStringInsensitive; a word not listed gives 0.
#pragma once

#include <cstdint>
#include <vector>

namespace Game {

struct name_pair {
    uint32_t value;  // 0 ends a table
    uint32_t hash;   // hashStringInsensitive of the name
};

// The quest step names and the places of the quest-guide arrow they stand for (1 to 30, the
// home HUD's shop button first), ended by {0, 0}.
extern const std::vector<name_pair> quest_step_array;

// The value of the first pair whose hash matches the word's, or 0.
uint32_t lookupName(const name_pair* table, const char* word);

uint32_t hash_res_type(const char* word);
uint32_t hash_building_type(const char* word);
uint32_t hash_trap_type(const char* word);
uint32_t hash_building_class(const char* word);
uint32_t hash_character_type(const char* word);
uint32_t hash_spell_type(const char* word);
uint32_t hash_card_color(const char* word);
uint32_t hash_card_type(const char* word);
uint32_t hash_obstacle_type(const char* word);
uint32_t hash_projectile_class(const char* word);
uint32_t hash_quest_type(const char* word);
uint32_t hash_quest_condition_type(const char* word);
uint32_t hash_quest_condition_id(const char* word);  // buildings, then troops, then heroes
uint32_t hash_quest_res_type(const char* word);      // resources, else troops
uint32_t hash_quest_step(const char* word);          // through quest_step_array
uint32_t hash_lottery_reward_type(const char* word);
uint32_t hash_dialogue_people(const char* word);
uint32_t hash_anouncement_type(const char* word);

}  // namespace Game
