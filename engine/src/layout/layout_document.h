// The layout file as read from XML, before any node exists (internal to the reader).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::layout::detail {

struct Element {
    std::string kind;  // element name: node, sprite, button ...
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Element> children;

    const std::string* find(const std::string& name) const;
    std::string get(const std::string& name, const std::string& fallback = "") const;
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
bool parseFloat(const std::string& s, float& out);
bool parseInt(const std::string& s, int& out);
// Splits "a,b,c" into trimmed parts.
std::vector<std::string> splitList(const std::string& s);

}  // namespace engine::layout::detail
