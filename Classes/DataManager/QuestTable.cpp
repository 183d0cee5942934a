/*
 * Loads quests, quest dialogue and filtered words from CSV files into three tables and answers
 * lookups in them. A load empties its table, lets loadCSVFile call the row callback, which fills a
 * record through its setup function and stores it, and then converts the text fields in place.
 * Quests get one more pass that turns QSteps into Steps. Quests and dialogue lines are stored
 * under a packed pair of numbers, while the words form a plain list that checkSensitive scans.
 * Pointers from the lookups last until the table is loaded again or purged.
 */
#include "DataManager/QuestTable.h"

#include <cstring>

#include "DataManager/TableCommon.h"

namespace Game {

using namespace table;

namespace {

QuestTable g_quests;
QuestStoryTable g_stories;
SensitiveTable g_sensitive;

using Q = QuestEntry;
using St = QuestStoryEntry;
using Se = SensitiveEntry;

// An empty cell in a row that states its quest (column 1 filled) makes it node 1.
void applyNode(Q& r, const field_struct* s) { r.QNode = s ? static_cast<uint32_t>(s->value.i) : 1; }

// Packs two numbers into one map key, the id in the upper 16 bits: id 3, node 2 gives 196610. Both
// must stay below 65536 to keep keys apart; id 65537 loses its top bit in the shift and lands on
// the key of id 1. The map is thus ordered by id, then node.
uint32_t questKey(uint32_t id, uint32_t node) { return (id << 16) | node; }

}  // namespace

const char* QuestEntry::getName() const { return englishShown() ? QEnglishName : QChineseName; }

bool setup_quest_entry(context_event* ctx, QuestEntry* rec, unsigned slot) {
    static const auto columns =
        ColumnSet<Q>()
            .integer("QId", &Q::QId)
            .word("QType", &Q::QType, hash_quest_type)
            .text("QChineseName", &Q::QChineseName)
            .text("QEnglishName", &Q::QEnglishName)
            .custom("QNode", kCSVTypeInt, applyNode)
            .integer("QRequireHallLevel", &Q::QRequireHallLevel)
            .word("QConditionType", &Q::QConditionType, hash_quest_condition_type, EmptyCell::Clear)
            .word("QConditionId", &Q::QConditionId, hash_quest_condition_id, EmptyCell::Clear)
            .integer("QConditionNumber", &Q::QConditionNumber, EmptyCell::Clear)
            .word("QRewardResTypeA", &Q::QRewardResTypeA, hash_quest_res_type, EmptyCell::Clear)
            .integer("QRewardResIdA", &Q::QRewardResIdA, EmptyCell::Clear)
            .integer("QRewardResNumberA", &Q::QRewardResNumberA, EmptyCell::Clear)
            .word("QRewardResTypeB", &Q::QRewardResTypeB, hash_quest_res_type, EmptyCell::Clear)
            .integer("QRewardResIdB", &Q::QRewardResIdB, EmptyCell::Clear)
            .integer("QRewardResNumberB", &Q::QRewardResNumberB, EmptyCell::Clear)
            .word("QRewardResTypeC", &Q::QRewardResTypeC, hash_quest_res_type, EmptyCell::Clear)
            .integer("QRewardResIdC", &Q::QRewardResIdC, EmptyCell::Clear)
            .integer("QRewardResNumberC", &Q::QRewardResNumberC, EmptyCell::Clear)
            .integer("QStoryId", &Q::QStoryId, EmptyCell::Clear)
            .integer("QContinue", &Q::QContinue, EmptyCell::Clear)
            .text("QIcon", &Q::QIcon, EmptyCell::Clear)
            .text("QDescription", &Q::QDescription, EmptyCell::Clear)
            .text("QProcedure", &Q::QProcedure, EmptyCell::Clear)
            .text("QRewardTips", &Q::QRewardTips, EmptyCell::Clear)
            .word("QBuildingType", &Q::QBuildingType, hash_quest_condition_id, EmptyCell::Clear)
            .text("QSteps", &Q::QSteps, EmptyCell::Clear);
    // Reports a column that the set above does not list. The range check comes first because slot
    // indexes ctx->fields; the report stops nothing, and the slot still goes to columns.setup.
    if (slot > 0 && slot < kCSVSlotCount && !columns.knows(ctx->fields[slot].hash)) {
        engine::log("missing field:%d", ctx->fields[slot].hash);
    }
    return columns.setup(ctx, *rec, slot);
}

bool setup_quest_dialogue_entry(context_event* ctx, QuestStoryEntry* rec, unsigned slot) {
    static const auto columns =
        ColumnSet<St>()
            .integer("QStoryId", &St::QStoryId)
            .integer("QDialogueStepCount", &St::QDialogueStepCount)
            .integer("QDialogueStep", &St::QDialogueStep)
            .word("QDialogueLeftPeople", &St::QDialogueLeftPeople, hash_dialogue_people)
            .word("QDialogueRightPeople", &St::QDialogueRightPeople, hash_dialogue_people)
            .word("QDialoguePeople", &St::QDialoguePeople, hash_dialogue_people)
            .text("QDialogueContent", &St::QDialogueContent);
    return columns.setup(ctx, *rec, slot);
}

bool setup_sensitive_entry(context_event* ctx, SensitiveEntry* rec, unsigned slot) {
    static const auto columns = ColumnSet<Se>().text("name", &Se::name);
    return columns.setup(ctx, *rec, slot);
}

// A quest row needs an id, a node and a type. hash_quest_type gives 0 for a word it does not list,
// so a misspelt type gets the row refused just as a missing id does.
void new_quest_callback(context_event* ctx) {
    keyedRow<Q>(
        ctx, Continuation::Yes, g_quests, setup_quest_entry,
        [](const Q& r) { return r.QId != 0 && r.QNode != 0 && r.QType != 0; }, "found invalid quest entry\n",
        [](const Q& r) { return questKey(r.QId, r.QNode); },
        [](const Q& r) { engine::log("duplicate quest QId:%d, QNode:%d\n", r.QId, r.QNode); });
}

// Only the story id is required here, so step 0 is a usable key: story 5, step 0 is stored under
// 327680.
void new_quest_dialogue_callback(context_event* ctx) {
    keyedRow<St>(
        ctx, Continuation::Yes, g_stories, setup_quest_dialogue_entry,
        [](const St& r) { return r.QStoryId != 0; }, "found invalid quest dialogue entry\n",
        [](const St& r) { return questKey(static_cast<uint32_t>(r.QStoryId), r.QDialogueStep); },
        [](const St& r) { engine::log("duplicate quest dialogue id:%d\n", r.QStoryId); });
}

void new_sensitive_callback(context_event* ctx) {
    auto rec = beginRow<Se>(ctx, Continuation::No);
    if (!rec) return;
    setupRow(ctx, *rec, setup_sensitive_entry);
    // An empty word must not reach the list: std::string::find finds an empty string at position 0
    // of every text, and checkSensitive would then refuse everything.
    if (rec->name[0] == '\0') return;
    appendRow(ctx, g_sensitive, std::move(rec));
}

// Cuts the text at semicolons and appends one number per word to steps; empty pieces are skipped,
// so "a;;b" holds two words. An unlisted word ends the parse with a log line, and the steps before
// it stay in the vector.
void parse_quest_step(const char* text, std::vector<uint32_t>& steps) {
    std::string all = text ? text : "";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(';', start);
        if (end == std::string::npos) end = all.size();
        std::string piece = all.substr(start, end - start);
        if (!piece.empty()) {
            uint32_t step = hash_quest_step(piece.c_str());
            if (step == 0) {
                engine::log("########## error quest step:%s ##########", all.c_str());
                return;
            }
            steps.push_back(step);
        }
        start = end + 1;
    }
}

// Must run once per load, after the last row: converting inside the row callback would let a
// continued row copy text that is already converted and convert it again. QEnglishName is left as
// read.
void convert_quest_table() {
    for (auto& [k, r] : g_quests) {
        convertTextField(r->QChineseName);
        convertTextField(r->QDescription);
        convertTextField(r->QProcedure);
        convertTextField(r->QRewardTips);
    }
}
void convert_res_quest_dialogue_table() {
    for (auto& [k, r] : g_stories) convertTextField(r->QDialogueContent);
}
void convert_sensitive_table() {
    for (auto& r : g_sensitive) convertTextField(r->name);
}

void dump_res_quest_table() {
    for (auto& [k, r] : g_quests) {
        engine::log("QId:%d, QNode:%d, QType:%d, QName:%s, QStoryId:%d, QIcon:%s\n", r->QId, r->QNode,
                    r->QType, r->getName(), r->QStoryId, r->QIcon);
    }
}
void dump_res_quest_dialogue_table() {
    for (auto& [k, r] : g_stories) {
        engine::log("%d,%d,%d,%d,%d,%d, %s\n", r->QStoryId, r->QDialogueStep, r->QDialogueStepCount,
                    r->QDialogueLeftPeople, r->QDialogueRightPeople, r->QDialoguePeople,
                    r->QDialogueContent.c_str());
    }
}
void dump_res_sensitive_table() {}

void purgeQuestTable() { g_quests.clear(); }
void purgeQuestDialogueTable() { g_stories.clear(); }
void purgeSensitiveTable() { g_sensitive.clear(); }

bool loadQuestTable(const char* dir) {
    purgeQuestTable();
    bool ok = loadCSVFile(dir, "quest.csv", new_quest_callback);
    convert_quest_table();
    for (auto& [k, r] : g_quests) {
        // parse_quest_step appends, so the list is emptied first.
        r->Steps.clear();
        parse_quest_step(r->QSteps, r->Steps);
    }
    dump_res_quest_table();
    return ok;
}

bool loadQuestDialogueTable(const char* dir) {
    purgeQuestDialogueTable();
    bool ok = loadCSVFile(dir, "quest_dialogue.csv", new_quest_dialogue_callback);
    convert_res_quest_dialogue_table();
    dump_res_quest_dialogue_table();
    return ok;
}

bool loadSensitiveTable(const char* dir) {
    purgeSensitiveTable();
    bool ok = loadCSVFile(dir, "sensitive.csv", new_sensitive_callback);
    convert_sensitive_table();
    return ok;
}

// The lambda checks the two full numbers on the record, since different pairs can pack to the same
// key.
QuestEntry* findQuest(uint32_t questId, uint32_t node) {
    return findPacked(g_quests, questId, node,
                      [&](const Q& r) { return r.QId == questId && r.QNode == node; });
}
const QuestTable& getQuestTable() { return g_quests; }
QuestStoryEntry* findStory(uint32_t storyId, uint32_t step) {
    return findPacked(g_stories, storyId, step, [&](const St& r) {
        return static_cast<uint32_t>(r.QStoryId) == storyId && r.QDialogueStep == step;
    });
}
const QuestStoryTable& getQuestStoryTable() { return g_stories; }
const SensitiveTable& getSensitiveTable() { return g_sensitive; }

// Drops spaces from a copy of the text and looks for a listed word anywhere in it, byte for byte
// and case included: with "bad" listed, "b a d" and "badge" are both refused. Tabs and other
// blanks stay, and null text passes.
bool checkSensitive(const char* text) {
    if (!text) return true;
    std::string stripped;
    for (const char* p = text; *p; ++p) {
        if (*p != ' ') stripped.push_back(*p);
    }
    for (auto& w : g_sensitive) {
        if (stripped.find(w->name) != std::string::npos) return false;
    }
    return true;
}

}  // namespace Game
