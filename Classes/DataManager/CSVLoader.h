// CSV data tables: the reader that turns one file of the "CSV" directory into one callback per
// row, the load context, and the building blocks every table is made of.
//
// File layout: line 1 the column names, line 2 their types ("int", "string", "boolean", "float",
// compared without regard to case), lines 3 and 4 free text, data from line 5 on. Blank lines are
// not rows. An optional UTF-8 byte-order mark is skipped. The writable copy
// (engine::files().writablePath() + "CSV/<file>") is read before the shipped resource file.
//
// Writing a table (a few lines each; see tests/data/csv_table_test.cpp for a complete one):
//
//   struct BuildingEntry { uint32_t TID; uint32_t Level; char Name[64]; int32_t Cost; bool Wall; float Scale;
//   }; static std::map<uint32_t, std::unique_ptr<BuildingEntry>> s_buildings;
//
//   static const Game::ColumnSet<BuildingEntry>& buildingColumns() {
//       static const auto cols = Game::ColumnSet<BuildingEntry>()
//           .word("TID", &BuildingEntry::TID, Game::hash_building_type)   // name column
//           .integer("Level", &BuildingEntry::Level)
//           .text("Name", &BuildingEntry::Name)                           // cut to 63 bytes
//           .integer("Cost", &BuildingEntry::Cost, Game::EmptyCell::Keep) // rule N
//           .boolean("Wall", &BuildingEntry::Wall, Game::EmptyCell::Clear)// rule E
//           .real("Scale", &BuildingEntry::Scale);                        // rule C (default)
//       return cols;
//   }
//   bool setup_building_entry(Game::context_event* ctx, BuildingEntry* e, unsigned slot) {
//       return buildingColumns().setup(ctx, *e, slot);
//   }
//   void new_building_callback(Game::context_event* ctx) {
//       auto row = Game::buildRow(ctx, buildingColumns(), Game::Continuation::Yes);
//       if (!row) return;                                   // rows 1 to 4
//       if (row->TID == 0) { engine::log("found invalid building entry\n"); return; }
//       uint32_t key = row->TID << 16 | row->Level;
//       Game::storeRow(ctx, s_buildings, key, std::move(row), [](const BuildingEntry& e) {
//           engine::log("duplicate building id:%d, level:%d\n", e.TID, e.Level);
//       });
//   }
//   bool loadBuildingTable(const char* dir) {
//       s_buildings.clear();                                // purge
//       bool ok = Game::loadCSVFile(dir, "buildings.csv", new_building_callback);
//       for (auto& [key, e] : s_buildings) Game::convertTextField(e->Name);  // GB2312 -> UTF-8
//       return ok;
//   }
//   const BuildingEntry* findBuilding(uint32_t type, uint32_t level) { ...find in s_buildings... }
//
// List tables use Game::appendRow instead of storeRow; a dropped (invalid) row is simply not
// handed to either, which leaves the previous-row record as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Base/StringHash.h"
#include "Base/TextConvert.h"

namespace Game {

// Column types as line 2 names them; any other word is 0.
enum CSVFieldType : uint32_t {
    kCSVTypeUnknown = 0,
    kCSVTypeInt = 1,
    kCSVTypeString = 2,
    kCSVTypeBoolean = 3,
    kCSVTypeFloat = 4,
};

inline constexpr unsigned kCSVSlotCount = 96;  // slot 0 unused: columns 1..95
inline constexpr unsigned kCSVMaxColumn = kCSVSlotCount - 1;
inline constexpr unsigned kCSVValueSize = 1024;  // strings hold at most 1023 bytes
inline constexpr uint32_t kCSVFirstDataRow = 5;

// One column slot of the load context.
struct field_struct {
    uint32_t hash;  // hashStringInsensitive of the column name (line 1)
    uint32_t type;  // CSVFieldType of the column (line 2)
    uint8_t named;  // 1 once line 1 gave the column a non-empty name
    uint8_t empty;  // 1 when the current row's cell is empty
    union {
        int32_t i;
        float f;
        uint8_t b;
        char s[kCSVValueSize];
    } value;
};

struct context_event;
using csv_row_function = void (*)(context_event* ctx);

// The load context: one per load, zero-filled (use newContext).
struct context_event {
    uint32_t column;       // current column, from 1 within each row
    uint32_t row;          // current row, from 1; blank lines are not rows
    void* previous;        // record built from the previous stored (or duplicate) data row
    uint8_t continuation;  // set while the row being built has an empty column-1 cell
    field_struct fields[kCSVSlotCount];
    // The slots line 1 named, in column order (what a row's setup walks).
    uint8_t named_slots[kCSVSlotCount];
    uint32_t named_count;
    csv_row_function row_callback;
    // Keeps a previous-row record alive that no table owns (a duplicate row).
    std::shared_ptr<void> previous_owner;
};

// A zeroed context with its row function set. The context is large (about 100 KB): keep it on the heap.
std::unique_ptr<context_event> newContext(csv_row_function rowFunction);
// Sets ctx back to what newContext gives, for a caller that parses many times (the fuzzer).
void resetContext(context_event* ctx, csv_row_function rowFunction);

// Reads "<dir>/<file>" (writable copy first, then the resource) and parses it into ctx.
// Non-null (ctx) on success; null when the file is missing or the tokenizer fails (rows seen
// before a tokenizer error were delivered).
context_event* loadCSVTable(const char* dir, const char* file, context_event* ctx);

// newContext + loadCSVTable in one call: true on success.
bool loadCSVFile(const char* dir, const char* file, csv_row_function rowFunction);

// Parses bytes already in memory (byte-order mark skipped) into ctx; what loadCSVTable does
// after reading the file. False on a tokenizer error.
bool parseCSVData(const void* data, size_t len, context_event* ctx);

// Reads a data file the way the loader does: the writable copy of "<dir>/<file>" when it has
// bytes, else the resource. `fromPath` receives the path read (or the resource path tried).
bool readDataFile(const std::string& relative, std::vector<uint8_t>& out, std::string* fromPath = nullptr);

// The tokenizer's callbacks (handed to libcsv; nothing else calls them).
void csv_field_callback(void* cell, size_t len, void* context);
void csv_row_callback(int terminator, void* context);

// ---- Building blocks of a table -------------------------------------------------------------

enum class Continuation { No, Yes };

// What an empty cell does to its field.
enum class EmptyCell {
    FollowRow,  // keep the copied value in a continuation row, else clear (the usual rule)
    Keep,       // store only from a non-empty cell
    Clear,      // always clear
};

// The known columns of one table, with the field each one fills. Build it once (static).
template <class Entry>
class ColumnSet {
public:
    // Stores the converted cell; `slot` is null when the field must be cleared.
    using Apply = std::function<void(Entry&, const field_struct* slot)>;

    // Integer column into any integral (or enum) member; the value is narrowed to its width.
    template <class M>
    ColumnSet& integer(const char* name, M Entry::*field, EmptyCell rule = EmptyCell::FollowRow) {
        static_assert(std::is_integral_v<M> || std::is_enum_v<M>);
        return add(name, kCSVTypeInt, rule, [field](Entry& e, const field_struct* s) {
            e.*field = s ? static_cast<M>(s->value.i) : M{};
        });
    }
    ColumnSet& real(const char* name, float Entry::*field, EmptyCell rule = EmptyCell::FollowRow) {
        return add(name, kCSVTypeFloat, rule,
                   [field](Entry& e, const field_struct* s) { e.*field = s ? s->value.f : 0.0f; });
    }
    // Boolean column into a bool or any integral member (0 or 1).
    template <class M>
    ColumnSet& boolean(const char* name, M Entry::*field, EmptyCell rule = EmptyCell::FollowRow) {
        return add(name, kCSVTypeBoolean, rule, [field](Entry& e, const field_struct* s) {
            e.*field = static_cast<M>(s ? s->value.b != 0 : false);
        });
    }
    // String column into a char array, cut to its capacity less one.
    template <size_t N>
    ColumnSet& text(const char* name, char (Entry::*field)[N], EmptyCell rule = EmptyCell::FollowRow) {
        static_assert(N > 0);
        return add(name, kCSVTypeString, rule, [field](Entry& e, const field_struct* s) {
            char* dst = e.*field;
            std::memset(dst, 0, N);
            if (s) Base::copyBounded(dst, N, std::string_view(s->value.s, strnlen(s->value.s, N - 1)));
        });
    }
    // String column into a std::string member.
    ColumnSet& text(const char* name, std::string Entry::*field, EmptyCell rule = EmptyCell::FollowRow) {
        return add(name, kCSVTypeString, rule,
                   [field](Entry& e, const field_struct* s) { e.*field = s ? s->value.s : ""; });
    }
    // String column whose word goes through a name table (0 for a word not listed).
    template <class M>
    ColumnSet& word(const char* name, M Entry::*field, uint32_t (*lookup)(const char*),
                    EmptyCell rule = EmptyCell::FollowRow) {
        return add(name, kCSVTypeString, rule, [field, lookup](Entry& e, const field_struct* s) {
            e.*field = s ? static_cast<M>(lookup(s->value.s)) : M{};
        });
    }
    // Any other treatment: `apply` gets the slot of a non-empty cell, or null to clear the field.
    ColumnSet& custom(const char* name, CSVFieldType type, Apply apply,
                      EmptyCell rule = EmptyCell::FollowRow) {
        return add(name, type, rule, std::move(apply));
    }

    // One cell into one record field (the table's `setup_..._entry`): true for a column the
    // table does not know; false, changing nothing, when the slot's type is not the column's.
    bool setup(const context_event* ctx, Entry& e, unsigned slotIndex) const {
        if (slotIndex == 0 || slotIndex >= kCSVSlotCount) return true;
        const field_struct& slot = ctx->fields[slotIndex];
        for (const Column& c : columns_) {
            if (c.hash != slot.hash) continue;
            if (c.type != slot.type) return false;
            if (slot.empty) {
                bool clear =
                    c.rule == EmptyCell::Clear || (c.rule == EmptyCell::FollowRow && !ctx->continuation);
                if (clear) c.apply(e, nullptr);
            } else {
                c.apply(e, &slot);
            }
            return true;
        }
        return true;
    }

    // True when line 1 of the file named this column (for tables that must report a missing one).
    bool knows(uint32_t nameHash) const {
        for (const Column& c : columns_)
            if (c.hash == nameHash) return true;
        return false;
    }

private:
    struct Column {
        uint32_t hash;
        uint32_t type;
        EmptyCell rule;
        Apply apply;
    };
    ColumnSet& add(const char* name, uint32_t type, EmptyCell rule, Apply apply) {
        columns_.push_back(Column{hashStringInsensitive(name), type, rule, std::move(apply)});
        return *this;
    }
    std::vector<Column> columns_;
};

// Logs "field type mismatch at row:%d,field:%d\n" (the row goes on).
void logFieldTypeMismatch(const context_event* ctx, unsigned column);

// Starts the record of a data row: null for rows 1 to 4; else a copy of the previous record
// (continuation tables) or a value-initialised one, with the continuation flag set from the
// empty mark of column 1 (continuation tables only).
template <class Entry>
std::unique_ptr<Entry> beginRow(context_event* ctx, Continuation continuation) {
    if (ctx->row < kCSVFirstDataRow) return nullptr;
    bool follows = continuation == Continuation::Yes;
    ctx->continuation = follows ? ctx->fields[1].empty : 0;
    if (follows && ctx->previous) return std::make_unique<Entry>(*static_cast<const Entry*>(ctx->previous));
    return std::make_unique<Entry>();
}

// Calls `setup(ctx, entry, slot)` for every named slot in column order; a false result logs
// the field type mismatch and the row goes on.
template <class Entry, class Setup>
void setupRow(context_event* ctx, Entry& entry, Setup&& setup) {
    for (uint32_t n = 0; n < ctx->named_count; ++n) {
        const unsigned i = ctx->named_slots[n];
        if (!setup(ctx, &entry, i)) logFieldTypeMismatch(ctx, i);
    }
}

// beginRow + setupRow through a ColumnSet.
template <class Entry>
std::unique_ptr<Entry> buildRow(context_event* ctx, const ColumnSet<Entry>& columns,
                                Continuation continuation) {
    auto row = beginRow<Entry>(ctx, continuation);
    if (row) {
        setupRow(ctx, *row, [&columns](context_event* c, Entry* e, unsigned slot) {
            return columns.setup(c, *e, slot);
        });
    }
    return row;
}

// Makes `record` the previous row of ctx; `owner` keeps it alive when no table stores it.
inline void rememberRow(context_event* ctx, void* record, std::shared_ptr<void> owner = nullptr) {
    ctx->previous = record;
    ctx->previous_owner = std::move(owner);
}

// Stores `row` in a map-like container (std::map<K, std::unique_ptr<Entry>> and kin) under `key`.
// A key already present calls onDuplicate(row) and keeps the first copy; the duplicate still
// becomes the previous row (held by the context). Returns true when stored.
template <class Map, class Key, class Entry, class OnDuplicate>
bool storeRow(context_event* ctx, Map& map, const Key& key, std::unique_ptr<Entry> row,
              OnDuplicate&& onDuplicate) {
    Entry* raw = row.get();
    auto found = map.find(key);
    if (found != map.end()) {
        onDuplicate(static_cast<const Entry&>(*raw));
        rememberRow(ctx, raw, std::shared_ptr<Entry>(std::move(row)));
        return false;
    }
    map.emplace(key, std::move(row));
    rememberRow(ctx, raw);
    return true;
}

// Appends `row` to a list table (std::vector<std::unique_ptr<Entry>>); it becomes the previous row.
template <class List, class Entry>
void appendRow(context_event* ctx, List& list, std::unique_ptr<Entry> row) {
    Entry* raw = row.get();
    list.push_back(std::move(row));
    rememberRow(ctx, raw);
}

// A text field of a loaded record from GB2312 to UTF-8, cut at a character boundary to its
// capacity less one. When the text is not valid GB2312 the field keeps the text as read and a
// line is logged; false then.
bool convertTextField(char* field, size_t capacity);
template <size_t N>
bool convertTextField(char (&field)[N]) {
    return convertTextField(field, N);
}
bool convertTextField(std::string& field);

}  // namespace Game
