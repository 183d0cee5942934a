// The layout file as read from XML, before any node exists (internal to the reader).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::layout::detail {

// The attributes every node kind reads, named once when the file is parsed: a build (the same
// document builds every window of its kind) then switches on the name instead of comparing texts.
enum class CommonKey : uint8_t {
    None,  // a kind's own attribute
    Size,
    Class,
    Bind,
    Id,
    CallbackTarget,
    PositionRef,
    Name,
    Tag,
    Z,
    Position,
    Anchor,
    Scale,
    Rotation,
    Visible,
    IgnoreAnchor,
    Opacity,
    Color,
    CascadeOpacity,
};
CommonKey commonKeyOf(std::string_view name);

struct Attribute {
    std::string name;
    std::string value;
    CommonKey key = CommonKey::None;
};

struct Element {
    std::string kind;  // element name: node, sprite, button ...
    std::vector<Attribute> attributes;
    std::vector<Element> children;

    const std::string* find(std::string_view name) const;
    const std::string* find(CommonKey key) const;
    std::string get(std::string_view name, std::string_view fallback = {}) const;
};

struct TrackKey {
    float t = 0.0f;
    std::string value;
    std::string ease;  // "", "linear", "instant", "in:2", "out:2", "inout:2", "sine-in", ...
};

struct Track {
    std::string node;      // name or id of the animated node ("" = the root)
    std::string property;  // position, scale, rotation, opacity, color, visible, frame
    std::vector<TrackKey> keys;
};

struct CallKey {
    float t = 0.0f;
    std::string name;
    std::string target;  // "root" (default) or "owner"
};

struct SoundKey {
    float t = 0.0f;
    std::string file;
};

struct Timeline {
    std::string name;
    float length = 0.0f;
    std::string next;
    std::vector<Track> tracks;
    std::vector<CallKey> calls;
    std::vector<SoundKey> sounds;
};

struct Document {
    Element root;
    std::vector<Timeline> timelines;
    std::string autoplay;
};

// Parses the text; nullopt with `error` set on a syntax error or a malformed structure.
std::optional<Document> parseDocument(const std::string& text, std::string& error);

// Number helpers shared by the reader: strict parses (the whole text must be a number).
bool parseFloat(std::string_view s, float& out);
bool parseInt(const std::string& s, int& out);
// Splits "a,b,c" into trimmed parts.
std::vector<std::string> splitList(const std::string& s);

}  // namespace engine::layout::detail
