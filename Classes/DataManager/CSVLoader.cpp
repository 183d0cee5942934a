/*
 * Reads a CSV file and feeds it through libcsv into a context_event, row by row. loadCSVFile makes
 * the context, loadCSVTable finds the bytes and parseCSVData drives the parser, whose field
 * callback fills one slot per column and whose row callback passes the full row to the table's own
 * function. Row 1 gives the column names and row 2 their types, and both steer how later cells are
 * read. Slots are reused for the next row, so a row function must copy what it wants to keep. The
 * text conversions stand apart and run on stored records after the load.
 */
#include "DataManager/CSVLoader.h"

#include <csv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Base/TextConvert.h"
#include "engine/files.h"
#include "engine/log.h"

namespace Game {

namespace {

struct TypeWord {
    const char* word;
    uint32_t type;
};
constexpr TypeWord kTypeWords[] = {
    {"int", kCSVTypeInt}, {"string", kCSVTypeString}, {"boolean", kCSVTypeBoolean}, {"float", kCSVTypeFloat}};

// Compares hashes that ignore case, so "INT" and "int" are the same type. An unlisted word gives
// kCSVTypeUnknown.
uint32_t typeOfWord(const char* word) {
    uint32_t h = hashStringInsensitive(word);
    for (const TypeWord& t : kTypeWords)
        if (hashStringInsensitive(t.word) == h) return t.type;
    return kCSVTypeUnknown;
}

// The length of `text` without a two-byte GB2312 character cut in half at its end (the loader
// cuts cells to their field as bytes; half a character would make the whole text unconvertible).
size_t wholeGb2312Length(const char* text, size_t n) {
    // Walks from the start, since a byte of 0x80 or more can be either half of a pair and the end
    // alone does not tell. For 41 B0 A1 B0, i goes 1, then 3; the last byte lacks its partner, so
    // 3 is returned.
    size_t i = 0;
    while (i < n) {
        const size_t width = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 2;
        if (i + width > n) break;
        i += width;
    }
    return i;
}

const uint32_t kHashTrue = hashStringInsensitive("true");
const uint32_t kHashFalse = hashStringInsensitive("false");

}  // namespace

std::unique_ptr<context_event> newContext(csv_row_function rowFunction) {
    auto ctx = std::make_unique<context_event>();  // value-initialised: every field zero
    ctx->row_callback = rowFunction;
    return ctx;
}

// Needed before a context is used for a second file: parseCSVData resets only the counters, so
// names and types of the old columns would otherwise remain.
void resetContext(context_event* ctx, csv_row_function rowFunction) {
    ctx->column = 0;
    ctx->row = 0;
    ctx->previous = nullptr;
    ctx->continuation = 0;
    std::memset(ctx->fields, 0, sizeof ctx->fields);
    std::memset(ctx->named_slots, 0, sizeof ctx->named_slots);
    ctx->named_count = 0;
    ctx->row_callback = rowFunction;
    ctx->previous_owner.reset();
}

void csv_field_callback(void* cellPtr, size_t len, void* context) {
    auto* ctx = static_cast<context_event*>(context);
    const char* cell = cellPtr ? static_cast<const char*>(cellPtr) : "";
    if (!cellPtr) len = 0;
    const uint32_t column = ctx->column;
    const uint32_t row = ctx->row;
    // Moved on before the early returns, so that a skipped cell still counts and the next one
    // lands in its own column.
    ctx->column = column + 1;
    if (column == 0 || column > kCSVMaxColumn) return;  // beyond the slots: ignored
    field_struct& slot = ctx->fields[column];

    if (row == 1) {
        if (len == 0) {
            engine::log("the first row should not exist null field:%d\n", column);
        } else {
            // The check on named must come before it is set below: it puts a column into the list
            // once, even if its name is given again.
            if (!slot.named && ctx->named_count < kCSVSlotCount)
                ctx->named_slots[ctx->named_count++] = static_cast<uint8_t>(column);
            slot.named = 1;
            slot.hash = hashStringInsensitive(cell, static_cast<unsigned>(len));
        }
        return;
    }
    if (row == 2) {
        if (len == 0) {
            engine::log("the second row should not exist null field:%d\n", column);
        } else {
            char word[kCSVValueSize];
            Base::copyBounded(word, sizeof word, std::string_view(cell, len));
            slot.type = typeOfWord(word);
        }
        return;
    }
    if (row < kCSVFirstDataRow) return;

    // A column without a name in row 1 has no field to go to, so its cells are logged and dropped
    // in each data row.
    if (!slot.named) {
        engine::log("unexpected error at field:%d\n", column);
        return;
    }
    const bool empty = len == 0;
    switch (slot.type) {
        case kCSVTypeInt:
            if (empty) {
                // The slot still holds the previous row's value, so it is cleared. The empty flag
                // set below lets a column tell a missing cell from a written 0.
                slot.value.i = 0;
            } else {
                char text[kCSVValueSize];
                // strtoll needs a terminated string, while the cell comes as pointer and length.
                // Text after the digits is ignored, and a cell with no digits gives 0 without
                // counting as empty. 4294967295 is stored as -1, which reads as the same number
                // again in a uint32_t.
                Base::copyBounded(text, sizeof text, std::string_view(cell, len));
                // C++20 narrowing is modular; out-of-range numbers wrap as the 32-bit field would.
                slot.value.i = static_cast<int32_t>(std::strtoll(text, nullptr, 10));
            }
            slot.empty = empty;
            break;
        case kCSVTypeString:
            if (empty) {
                slot.value.s[0] = '\0';
            } else {
                Base::copyBounded(slot.value.s, sizeof slot.value.s, std::string_view(cell, len));
            }
            slot.empty = empty;
            break;
        case kCSVTypeBoolean:
            if (empty) {
                slot.value.b = 0;
            } else {
                uint32_t h = hashStringInsensitive(cell, static_cast<unsigned>(len));
                if (h != kHashTrue && h != kHashFalse)
                    engine::log("unrecognize boolean field at row:%d,field:%d\n", row, column);
                // A word that is neither true nor false has been logged and ends up as false.
                slot.value.b = h == kHashTrue ? 1 : 0;
            }
            slot.empty = empty;
            break;
        case kCSVTypeFloat:
            if (empty) {
                slot.value.f = 0.0f;
            } else {
                char text[kCSVValueSize];
                Base::copyBounded(text, sizeof text, std::string_view(cell, len));
                slot.value.f = std::strtof(text, nullptr);
            }
            slot.empty = empty;
            break;
        default:
            engine::log("error field type:%d at row:%d, field:%d\n", slot.type, row, column);
            break;
    }
}

void csv_row_callback(int /*terminator*/, void* context) {
    auto* ctx = static_cast<context_event*>(context);
    // Called before the counters move, so the row function sees its own row number in ctx. It is
    // called for the two header rows too.
    if (ctx->row_callback) ctx->row_callback(ctx);
    ctx->column = 1;
    ctx->row += 1;
}

void logFieldTypeMismatch(const context_event* ctx, unsigned column) {
    engine::log("field type mismatch at row:%d,field:%d\n", ctx->row, column);
}

bool parseCSVData(const void* data, size_t len, context_event* ctx) {
    if (!ctx) return false;
    csv_parser parser;
    if (csv_init(&parser, 0) != 0) {
        engine::log("csv_init error\n");
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes) len = 0;
    // Left in place, the three mark bytes would become part of the first column's name and change
    // its hash, so that column would not be found.
    if (len >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        engine::log("found BOM csv file\n");
        bytes += 3;
        len -= 3;
    }
    ctx->column = 1;
    ctx->row = 1;
    bool ok = true;
    if (len > 0 && csv_parse(&parser, bytes, len, csv_field_callback, csv_row_callback, ctx) != len) {
        engine::log("parse csv file error:%s\n", csv_strerror(csv_error(&parser)));
        ok = false;
    }
    // Delivers a last row that has no line break at its end, so it needs both callbacks, and the
    // previous-row record may be dropped only after it.
    csv_fini(&parser, csv_field_callback, csv_row_callback, ctx);
    csv_free(&parser);
    // The previous-row record belongs to this load only.
    ctx->previous = nullptr;
    ctx->previous_owner.reset();
    return ok;
}

// Tries the writable folder first, so a file there takes the place of the one shipped with the
// program. An empty file there counts as absent, while an empty resource file counts as found.
bool readDataFile(const std::string& relative, std::vector<uint8_t>& out, std::string* fromPath) {
    const engine::Files& files = engine::files();
    std::string writable = files.writablePath() + relative;
    if (auto data = engine::readFile(writable); data && !data->empty()) {
        out = std::move(*data);
        if (fromPath) *fromPath = writable;
        return true;
    }
    std::string resource = files.fullPathForFilename(relative);
    // Set before the read, so the caller can name the path in its log even when the read fails.
    if (fromPath) *fromPath = resource;
    if (auto data = engine::readFile(resource)) {
        out = std::move(*data);
        return true;
    }
    out.clear();
    return false;
}

context_event* loadCSVTable(const char* dir, const char* file, context_event* ctx) {
    if (!ctx || !dir || !file) return nullptr;
    char relative[1024];
    std::snprintf(relative, sizeof relative, "%s/%s", dir, file);
    std::vector<uint8_t> data;
    std::string path;
    bool found = readDataFile(relative, data, &path);
    engine::log("get file:%s data from:%s", relative, path.c_str());
    if (!found) {
        engine::log("open file error:%s\n", path.c_str());
        return nullptr;
    }
    // Null after a parse error does not undo the rows already handed to the row function.
    return parseCSVData(data.data(), data.size(), ctx) ? ctx : nullptr;
}

bool loadCSVFile(const char* dir, const char* file, csv_row_function rowFunction) {
    auto ctx = newContext(rowFunction);
    // The context ends with this call, so a row function must not store pointers into it.
    return loadCSVTable(dir, file, ctx.get()) != nullptr;
}

bool convertTextField(char* field, size_t capacity) {
    if (!field || capacity == 0) return false;
    std::string out;
    // strnlen stops at capacity, in case the field is full and has no terminator.
    const size_t whole = wholeGb2312Length(field, strnlen(field, capacity));
    if (!Base::gb2312ToUtf8(std::string_view(field, whole), out)) {
        engine::log("not a gb2312 text, kept as read:%.*s\n", static_cast<int>(strnlen(field, capacity)),
                    field);
        return false;
    }
    // UTF-8 can be longer than the source: 15 Chinese characters are 30 bytes in GB2312 and 45
    // here. The result must stay below capacity, or the terminator written below would land
    // outside the field.
    Base::cutUtf8ToBuffer(out, capacity);
    std::memcpy(field, out.data(), out.size());
    field[out.size()] = '\0';
    return true;
}

bool convertTextField(std::string& field) {
    std::string out;
    if (!Base::gb2312ToUtf8(std::string_view(field.data(), wholeGb2312Length(field.data(), field.size())),
                            out)) {
        engine::log("not a gb2312 text, kept as read:%s\n", field.c_str());
        return false;
    }
    // Replaced only after success, so a failed conversion leaves the text as it was.
    field = std::move(out);
    return true;
}

}  // namespace Game
