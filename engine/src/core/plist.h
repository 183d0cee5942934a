// A reader of XML property lists (dict, array, string, integer, real, true, false), used by the
// sprite-sheet reader. Private to engine_core.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct PlistEntry;

struct PlistValue {
    enum class Kind { String, Integer, Real, Bool, Dict, Array };
    Kind kind = Kind::String;
    std::string text;  // String, Integer and Real keep their text
    bool boolean = false;
    std::vector<PlistEntry> dict;  // in file order
    std::vector<PlistValue> array;

    const PlistValue* find(const std::string& key) const;
    bool isDict() const { return kind == Kind::Dict; }
};

// A dictionary entry; a struct of its own because a pair of an incomplete type is not allowed.
struct PlistEntry {
    std::string key;
    PlistValue value;
};

// Parses a whole document; the root <plist> holds one value. nullopt with `error` set when the
// text is not a well-formed property list.
std::optional<PlistValue> parsePlist(const std::string& text, std::string& error);

}  // namespace engine
