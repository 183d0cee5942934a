// Fuzz target: any bytes through the CSV loader and a table using every column kind.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "DataManager/CSVLoader.h"
#include "DataManager/NameTables.h"
#include "engine/log.h"
#include "options.h"

namespace {

// Holds one field per column kind that columns() binds; Name is a fixed 12-byte array while Long
// can grow, so both text targets get exercised.
struct Row {
    uint32_t Kind;
    int16_t Level;
    char Name[12];
    std::string Long;
    int32_t Cost;
    bool Flag;
    float Scale;
    uint32_t Words;
};

// Built on the first call and shared by both row callbacks, so the two passes read the same
// columns.
const Game::ColumnSet<Row>& columns() {
    static const auto cols =
        Game::ColumnSet<Row>()
            .word("Kind", &Row::Kind, Game::hash_building_type)
            .integer("Level", &Row::Level)
            .text("Name", &Row::Name)
            .text("Long", &Row::Long)
            .integer("Cost", &Row::Cost, Game::EmptyCell::Keep)
            .boolean("Flag", &Row::Flag, Game::EmptyCell::Clear)
            .real("Scale", &Row::Scale)
            .custom("Words", Game::kCSVTypeString, [](Row& r, const Game::field_struct* s) {
                // The field pointer may be null, and Words is then 0 rather than a hash.
                r.Words = s ? Game::hash_quest_step(s->value.s) : 0;
            });
    return cols;
}

std::map<uint32_t, std::unique_ptr<Row>> s_map;
std::vector<std::unique_ptr<Row>> s_list;

void mapRow(Game::context_event* ctx) {
    auto row = Game::buildRow(ctx, columns(), Game::Continuation::Yes);
    if (!row || row->Kind == 0) return;
    // The kind's low 16 bits go above the level: kind 3, level 2 gives 0x30002. The cast keeps a
    // negative level in the low half; sign-extended, -1 would set every kind bit.
    uint32_t key = row->Kind << 16 | static_cast<uint16_t>(row->Level);
    Game::storeRow(ctx, s_map, key, std::move(row), [](const Row&) {});
}

void listRow(Game::context_event* ctx) {
    if (auto row = Game::buildRow(ctx, columns(), Game::Continuation::No))
        Game::appendRow(ctx, s_list, std::move(row));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzzoptions::useDefaults(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setStderrLogging(false), true);
    (void)quiet;
    // One context for the process: a fresh one is about 100 KB to allocate and zero per parse.
    static const std::unique_ptr<Game::context_event> ctx = Game::newContext(nullptr);
    // The same bytes are parsed twice through one context, so it must be reset with the next
    // callback before each parse.
    for (auto fn : {mapRow, listRow}) {
        s_map.clear();
        s_list.clear();
        Game::resetContext(ctx.get(), fn);
        Game::parseCSVData(data, size, ctx.get());
        for (auto& [key, row] : s_map) Game::convertTextField(row->Name);
        for (auto& row : s_list) Game::convertTextField(row->Long);
    }
    // Both containers are static, so the last pass's rows are freed here instead of living into
    // the next input.
    s_map.clear();
    s_list.clear();
    return 0;
}
