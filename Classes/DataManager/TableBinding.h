// Column bindings shared by the game's data tables: each table lists its columns once (name, file
// type, rule, field) and this file turns a loader slot into a record field. Internal to the data
// layer; game code reads the records through the table headers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "DataManager/CSVLoader.h"
#include "engine/log.h"

namespace Game::table {

// Column types as line 2 of a file names them.
enum ColumnType : uint32_t { kInt = 1, kString = 2, kBoolean = 3, kFloat = 4 };

// What an empty cell does: C keeps the copied value in a continuation row (column 1 empty) and
// clears the field otherwise; N always keeps it; E always clears it.
enum class Rule : uint8_t { C, N, E };

// ---- the loader's slot and context, read in one place ----
inline uint32_t slotHash(const field_struct& f) { return f.hash; }
inline uint32_t slotType(const field_struct& f) { return f.type; }
inline bool slotNamed(const field_struct& f) { return f.named != 0; }
inline bool slotEmpty(const field_struct& f) { return f.empty != 0; }
inline int32_t slotInt(const field_struct& f) { int32_t v; std::memcpy(&v, &f.value, sizeof v); return v; }
inline float slotFloat(const field_struct& f) { float v; std::memcpy(&v, &f.value, sizeof v); return v; }
inline bool slotBool(const field_struct& f) { uint8_t v; std::memcpy(&v, &f.value, 1); return v != 0; }
inline const char* slotText(const field_struct& f) { return reinterpret_cast<const char*>(&f.value); }
inline constexpr int kSlotCount = 96;
inline field_struct& ctxSlot(context_event* ctx, int i) { return ctx->fields[i]; }
inline uint32_t ctxRow(const context_event* ctx) { return ctx->row; }
inline bool ctxContinuation(const context_event* ctx) { return ctx->continuation != 0; }
inline void setCtxContinuation(context_event* ctx, bool on) { ctx->continuation = on ? 1 : 0; }
inline void* ctxPrevious(const context_event* ctx) { return ctx->prev; }
inline void setCtxPrevious(context_event* ctx, void* p) { ctx->prev = p; }
inline void setCtxRowFunction(context_event* ctx, void (*fn)(context_event*)) { ctx->callback = fn; }
inline bool englishShown() { return currentLanguage == 1; }

// Copies `text` into a char array of `cap` bytes, cut to cap - 1 characters.
inline void copyCut(char* dst, size_t cap, const char* text) {
    size_t n = std::min(std::strlen(text), cap - 1);
    std::memcpy(dst, text, n);
    dst[n] = '\0';
}
inline void copyCut(std::string& dst, size_t cap, const char* text) {
    dst.assign(text, std::min(std::strlen(text), cap - 1));
}

// GB2312 text of a field to UTF-8, written back cut to the field's capacity. A text that does not
// convert keeps what was read.
void convertField(char* field, size_t cap);
void convertField(std::string& field, size_t cap);

// ---- member plumbing ----
template <class T> struct MemberTraits;
template <class C, class T> struct MemberTraits<T C::*> {
    using Class = C;
    using Type = T;
};
template <auto M> using ClassOf = typename MemberTraits<decltype(M)>::Class;
template <auto M> using TypeOf = typename MemberTraits<decltype(M)>::Type;

using WordLookup = uint32_t (*)(const char*);

template <class R> struct Column {
    const char* name;
    uint32_t type;
    Rule rule;
    void (*store)(R&, const field_struct&);  // a non-empty cell
    void (*clear)(R&);                       // an empty cell that clears
};

template <auto M> void clearMember(ClassOf<M>& r) {
    using T = TypeOf<M>;
    if constexpr (std::is_array_v<T>) std::memset(r.*M, 0, sizeof(T));
    else if constexpr (std::is_same_v<T, std::string>) (r.*M).clear();
    else r.*M = T{};
}
template <auto M> void storeInt(ClassOf<M>& r, const field_struct& f) { r.*M = static_cast<TypeOf<M>>(slotInt(f)); }
template <auto M> void storeBool(ClassOf<M>& r, const field_struct& f) { r.*M = static_cast<TypeOf<M>>(slotBool(f)); }
template <auto M> void storeFloat(ClassOf<M>& r, const field_struct& f) { r.*M = slotFloat(f); }
template <auto M> void storeChars(ClassOf<M>& r, const field_struct& f) {
    copyCut(r.*M, std::extent_v<TypeOf<M>>, slotText(f));
}
template <auto M, size_t Cap> void storeString(ClassOf<M>& r, const field_struct& f) {
    copyCut(r.*M, Cap, slotText(f));
}
template <auto M, WordLookup L> void storeWord(ClassOf<M>& r, const field_struct& f) {
    r.*M = static_cast<TypeOf<M>>(L(slotText(f)));
}

template <auto M> Column<ClassOf<M>> intCol(const char* name, Rule rule = Rule::C) {
    return {name, kInt, rule, &storeInt<M>, &clearMember<M>};
}
template <auto M> Column<ClassOf<M>> boolCol(const char* name, Rule rule = Rule::C) {
    return {name, kBoolean, rule, &storeBool<M>, &clearMember<M>};
}
template <auto M> Column<ClassOf<M>> floatCol(const char* name, Rule rule = Rule::C) {
    return {name, kFloat, rule, &storeFloat<M>, &clearMember<M>};
}
template <auto M> Column<ClassOf<M>> textCol(const char* name, Rule rule = Rule::C) {
    return {name, kString, rule, &storeChars<M>, &clearMember<M>};
}
template <auto M, size_t Cap> Column<ClassOf<M>> longTextCol(const char* name, Rule rule = Rule::C) {
    return {name, kString, rule, &storeString<M, Cap>, &clearMember<M>};
}
template <auto M, WordLookup L> Column<ClassOf<M>> wordCol(const char* name, Rule rule = Rule::C) {
    return {name, kString, rule, &storeWord<M, L>, &clearMember<M>};
}

// The columns of one table, found by the case-folded hash of their names.
template <class R> class ColumnSet {
public:
    ColumnSet(std::initializer_list<Column<R>> columns) : columns_(columns) {
        for (size_t i = 0; i < columns_.size(); ++i) {
            index_.emplace(hashStringInsensitive(columns_[i].name, 0), i);
        }
    }

    const Column<R>* find(uint32_t hash) const {
        auto it = index_.find(hash);
        return it == index_.end() ? nullptr : &columns_[it->second];
    }

    // One cell into one record. False on a type mismatch; an unknown column changes nothing
    // (`known` tells the caller which case it was).
    bool setup(const context_event* ctx, R& rec, const field_struct& slot, bool* known = nullptr) const {
        const Column<R>* col = find(slotHash(slot));
        if (known) *known = col != nullptr;
        if (!col) return true;
        if (slotType(slot) != col->type) return false;
        if (slotEmpty(slot)) {
            bool clears = col->rule == Rule::E || (col->rule == Rule::C && !ctxContinuation(ctx));
            if (clears) col->clear(rec);
            return true;
        }
        col->store(rec, slot);
        return true;
    }

private:
    std::vector<Column<R>> columns_;
    std::unordered_map<uint32_t, size_t> index_;
};

// The record a row function builds: a copy of the previous row's record when the table copies
// rows, else zero; the continuation flag comes from column 1 when the table uses continuation
// rows.
template <class R> std::unique_ptr<R> beginRow(context_event* ctx, bool copyPrevious, bool continuationRows) {
    auto* prev = static_cast<const R*>(ctxPrevious(ctx));
    auto rec = (copyPrevious && prev) ? std::make_unique<R>(*prev) : std::make_unique<R>();
    setCtxContinuation(ctx, continuationRows && slotEmpty(ctxSlot(ctx, 1)));
    return rec;
}

// Runs the table's column function over every named slot, logging mismatches.
template <class R, class Setup> void fillRow(context_event* ctx, R* rec, Setup setup) {
    for (int i = 1; i < kSlotCount; ++i) {
        field_struct& slot = ctxSlot(ctx, i);
        if (!slotNamed(slot)) continue;
        if (!setup(ctx, rec, &slot)) {
            engine::log("field type mismatch at row:%d,field:%d\n", static_cast<int>(ctxRow(ctx)), i);
        }
    }
}

// Keeps the record of a duplicate row alive while the next row copies it, without storing it.
template <class R> class RowHolder {
public:
    // A stored record becomes the previous row; the table owns it.
    void stored(context_event* ctx, R* rec) {
        setCtxPrevious(ctx, rec);
        spare_.reset();
    }
    // A duplicate becomes the previous row but is not stored: held here until replaced.
    void duplicate(context_event* ctx, std::unique_ptr<R> rec) {
        setCtxPrevious(ctx, rec.get());
        spare_ = std::move(rec);
    }
    void reset() { spare_.reset(); }

private:
    std::unique_ptr<R> spare_;
};

// Loads one file into a table: `rowFn` is its row function.
bool loadTable(const char* dir, const char* file, void (*rowFn)(context_event*));

}  // namespace Game::table
