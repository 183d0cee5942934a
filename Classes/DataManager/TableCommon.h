// Small helpers shared by the game's data tables, on top of the CSV loader's building blocks.
// Internal to the data layer.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/TextConvert.h"
#include "DataManager/CSVLoader.h"
#include "DataManager/Localization.h"
#include "DataManager/NameTables.h"
#include "engine/log.h"

namespace Game::table {

inline bool englishShown() { return currentLanguage == LANGUAGE_ENGLISH; }

// The text of a non-empty cell.
inline const char* cellText(const field_struct* s) { return s->value.s; }

// A decimal number in a text cell, read the way int cells are: wrapped to 32 bits (atoi would be
// undefined for a number out of int's range, and content updates replace these files).
inline int32_t cellNumber(const char* text) { return static_cast<int32_t>(std::strtoll(text, nullptr, 10)); }

template <class Map>
auto findIn(const Map& m, const typename Map::key_type& k) -> typename Map::mapped_type::pointer {
    auto it = m.find(k);
    return it == m.end() ? nullptr : it->second.get();
}

// A lookup under a key packed as `hi << 16 | lo`: the record only when it holds the parts asked
// for, since a part wider than 16 bits would otherwise land on another record's key.
template <class Map, class Holds>
auto findPacked(const Map& m, uint32_t hi, uint32_t lo, Holds holds) -> typename Map::mapped_type::pointer {
    auto* r = findIn(m, (hi << 16) | lo);
    return r && holds(*r) ? r : nullptr;
}

// A row of a level-to-number table (no continuation; level 0 is invalid; the first row of a level
// stays).
template <class Row, class Setup, class Dup>
void levelNumberRow(context_event* ctx, std::map<uint32_t, uint32_t>& map, Setup setup, uint32_t Row::*level,
                    uint32_t Row::*number, const char* invalidMessage, Dup onDuplicate) {
    auto row = beginRow<Row>(ctx, Continuation::No);
    if (!row) return;
    setupRow(ctx, *row, setup);
    if ((*row).*level == 0) {
        engine::log("%s", invalidMessage);
        return;
    }
    if (!map.emplace((*row).*level, (*row).*number).second) onDuplicate(*row);
}

// The number a level-to-number table holds for `level`, 0 when it has none.
inline uint32_t numberAt(const std::map<uint32_t, uint32_t>& map, uint32_t level) {
    auto it = map.find(level);
    return it == map.end() ? 0 : it->second;
}

// The usual row of a keyed table: build, drop when invalid (the previous row stays), store or
// report the duplicate.
template <class Entry, class Map, class Setup, class Valid, class Key, class Dup>
void keyedRow(context_event* ctx, Continuation continuation, Map& map, Setup setup, Valid valid,
              const char* invalidMessage, Key keyOf, Dup onDuplicate) {
    auto row = beginRow<Entry>(ctx, continuation);
    if (!row) return;
    setupRow(ctx, *row, setup);
    if (!valid(*row)) {
        if (invalidMessage) engine::log("%s", invalidMessage);
        return;
    }
    auto key = keyOf(*row);
    storeRow(ctx, map, key, std::move(row), onDuplicate);
}

}  // namespace Game::table
