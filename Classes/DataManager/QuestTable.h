// Quest, dialogue and word-filter tables ("quest.csv", "quest_dialogue.csv", "sensitive.csv").
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Game {

// Declares the records of three tables and the functions that fill, convert, print and search
// them. A load function runs the whole cycle for its table; the callback and setup functions are
// the steps taken for a row, and they work on the table's shared state. Tables own their records,
// and lookups give out plain pointers that a new load or a purge leaves dangling.
struct context_event;

struct QuestEntry {
    uint32_t QId = 0;
    uint32_t QType = 0;  // 1 daily, 2 newbie, 3 trunk
    char QChineseName[32] = {};
    char QEnglishName[32] = {};
    // Together with QId it names the record; a stored record never has 0 here.
    uint32_t QNode = 0;
    uint32_t QRequireHallLevel = 0;
    uint32_t QConditionType = 0;
    // Numbered by hash_quest_condition_id, as QBuildingType is, so the two can be compared
    // directly.
    uint32_t QConditionId = 0;
    uint32_t QConditionNumber = 0;
    uint32_t QRewardResTypeA = 0;
    uint32_t QRewardResIdA = 0;
    uint32_t QRewardResNumberA = 0;
    uint32_t QRewardResTypeB = 0;
    uint32_t QRewardResIdB = 0;
    uint32_t QRewardResNumberB = 0;
    uint32_t QRewardResTypeC = 0;
    uint32_t QRewardResIdC = 0;
    uint32_t QRewardResNumberC = 0;
    int32_t QStoryId = 0;
    int32_t QContinue = 0;
    char QIcon[1024] = {};
    char QDescription[1024] = {};
    char QProcedure[1024] = {};
    char QRewardTips[1024] = {};
    uint32_t QBuildingType = 0;
    char QSteps[1024] = {};
    std::vector<uint32_t> Steps;  // guide steps from QSteps

    const char* getName() const;
};

struct QuestStoryEntry {
    int32_t QStoryId = 0;
    uint32_t QDialogueStepCount = 0;
    // Forms the key together with QStoryId; may be 0.
    uint32_t QDialogueStep = 0;
    uint32_t QDialogueLeftPeople = 0;
    uint32_t QDialogueRightPeople = 0;
    uint32_t QDialoguePeople = 0;
    std::string QDialogueContent;  // at most 40959 bytes
};

struct SensitiveEntry {
    // Room for 31 bytes and the terminator; a row whose word is empty is not stored.
    char name[32] = {};
};

using QuestTable = std::map<uint32_t, std::unique_ptr<QuestEntry>>;
using QuestStoryTable = std::map<uint32_t, std::unique_ptr<QuestStoryEntry>>;
using SensitiveTable = std::vector<std::unique_ptr<SensitiveEntry>>;

bool loadQuestTable(const char* dir);
bool loadQuestDialogueTable(const char* dir);
bool loadSensitiveTable(const char* dir);
void new_quest_callback(context_event* ctx);
void new_quest_dialogue_callback(context_event* ctx);
void new_sensitive_callback(context_event* ctx);
bool setup_quest_entry(context_event* ctx, QuestEntry* rec, unsigned slot);
bool setup_quest_dialogue_entry(context_event* ctx, QuestStoryEntry* rec, unsigned slot);
bool setup_sensitive_entry(context_event* ctx, SensitiveEntry* rec, unsigned slot);
void purgeQuestTable();
void purgeQuestDialogueTable();
void purgeSensitiveTable();
void convert_quest_table();
void convert_res_quest_dialogue_table();
void convert_sensitive_table();
void dump_res_quest_table();
void dump_res_quest_dialogue_table();
void dump_res_sensitive_table();

QuestEntry* findQuest(uint32_t questId, uint32_t node);
const QuestTable& getQuestTable();
// Appends to steps without clearing it, and stops at the first word that is not listed.
void parse_quest_step(const char* text, std::vector<uint32_t>& steps);
QuestStoryEntry* findStory(uint32_t storyId, uint32_t step);
const QuestStoryTable& getQuestStoryTable();
const SensitiveTable& getSensitiveTable();
// True when the text may be used (contains no listed word once blanks are removed).
bool checkSensitive(const char* text);

}  // namespace Game
