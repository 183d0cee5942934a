/*
 * Turns the XML text of a layout into a Document that holds one tree of elements and a list of
 * timelines. parseDocument parses a private copy of the text and walks the top-level elements,
 * handing timelines to readTimeline and the root to the recursive readElement. Names and values
 * are copied into strings, because the XML nodes point into a buffer that dies when parseDocument
 * returns. Failures travel up as false or nullopt with a message in the caller's error string, and
 * the first one ends the parse.
 */
#include "layout_document.h"

#include <rapidxml.hpp>

#include "engine/xml_text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

namespace engine::layout::detail {

// The match is exact and case-sensitive. A name outside the table gets None and can still be found
// by its text.
CommonKey commonKeyOf(std::string_view name) {
    static constexpr std::pair<std::string_view, CommonKey> kKeys[] = {
        {"size", CommonKey::Size},
        {"class", CommonKey::Class},
        {"bind", CommonKey::Bind},
        {"id", CommonKey::Id},
        {"callback-target", CommonKey::CallbackTarget},
        {"position-ref", CommonKey::PositionRef},
        {"name", CommonKey::Name},
        {"tag", CommonKey::Tag},
        {"z", CommonKey::Z},
        {"position", CommonKey::Position},
        {"anchor", CommonKey::Anchor},
        {"scale", CommonKey::Scale},
        {"rotation", CommonKey::Rotation},
        {"visible", CommonKey::Visible},
        {"ignore-anchor", CommonKey::IgnoreAnchor},
        {"opacity", CommonKey::Opacity},
        {"color", CommonKey::Color},
        {"cascade-opacity", CommonKey::CascadeOpacity},
    };
    for (const auto& [text, key] : kKeys)
        if (text == name) return key;
    return CommonKey::None;
}

// With duplicate attributes the first one wins. The pointer refers into this element's attributes,
// so it must not outlive them or a change to that list.
const std::string* Element::find(std::string_view name) const {
    for (const Attribute& a : attributes)
        if (a.name == name) return &a.value;
    return nullptr;
}

// Compares the key stored by readElement instead of text. Pass a listed key: None would match the
// first attribute whose name is not in the table.
const std::string* Element::find(CommonKey key) const {
    for (const Attribute& a : attributes)
        if (a.key == key) return &a.value;
    return nullptr;
}

// The fallback stands in for a missing attribute only; one that is present but empty gives an
// empty string.
std::string Element::get(std::string_view name, std::string_view fallback) const {
    const std::string* v = find(name);
    return v ? *v : std::string(fallback);
}

// The whole text must be one number, with trailing spaces allowed: "1.5 " gives 1.5, while "1.5px"
// fails. On failure out keeps its old value.
bool parseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    // strtof wants a terminated text: short ones (nearly all) are copied to the stack.
    char small[64];
    std::string large;
    const char* text = small;
    // Strictly less leaves room for the terminator: 63 characters fit on the stack, 64 go to the
    // string.
    if (s.size() < sizeof small) {
        std::memcpy(small, s.data(), s.size());
        small[s.size()] = '\0';
    } else {
        large.assign(s);
        text = large.c_str();
    }
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(text, &end);
    if (errno != 0 || end == text) return false;
    while (*end == ' ') ++end;
    if (*end != '\0') return false;
    out = v;
    return true;
}

bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Where long has 64 bits, strtol accepts 3000000000 without an error, so the int range is
    // checked here before the cast.
    if (errno != 0 || end == s.c_str() || v < -2147483647L - 1 || v > 2147483647L) return false;
    while (*end == ' ') ++end;
    if (*end != '\0') return false;
    out = static_cast<int>(v);
    return true;
}

// Empty parts are kept so that positions in the list hold: "a, ,b" gives "a", "" and "b". An empty
// string gives one empty part, and a trailing comma adds one.
std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = s.find(',', start);
        std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t b = part.find_first_not_of(" \t");
        size_t e = part.find_last_not_of(" \t");
        parts.push_back(b == std::string::npos ? std::string() : part.substr(b, e - b + 1));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

namespace {

using XmlNode = rapidxml::xml_node<char>;

std::string name(const XmlNode* n) { return std::string(n->name(), n->name_size()); }

std::string attr(const XmlNode* n, const char* key, const std::string& fallback = "") {
    const auto* a = n->first_attribute(key);
    return a ? std::string(a->value(), a->value_size()) : fallback;
}

// Recurses once per nesting level, which the depth check in parseDocument bounds. Text and comment
// nodes are skipped.
Element readElement(const XmlNode* n) {
    Element e;
    e.kind = name(n);
    for (const auto* a = n->first_attribute(); a; a = a->next_attribute()) {
        std::string key(a->name(), a->name_size());
        // Looked up before the push below, which moves key away.
        const CommonKey common = commonKeyOf(key);
        e.attributes.push_back({std::move(key), std::string(a->value(), a->value_size()), common});
    }
    for (const XmlNode* c = n->first_node(); c; c = c->next_sibling())
        if (c->type() == rapidxml::node_element) e.children.push_back(readElement(c));
    return e;
}

// A missing time counts as 0, but an empty, malformed or negative one is an error.
bool readTime(const XmlNode* n, float& t, std::string& error) {
    std::string v = attr(n, "t", "0");
    if (!parseFloat(v, t) || t < 0.0f) {
        error = "bad key time \"" + v + "\"";
        return false;
    }
    return true;
}

// On failure tl may be partly filled; the caller drops it.
bool readTimeline(const XmlNode* n, Timeline& tl, std::string& error) {
    tl.name = attr(n, "name");
    if (tl.name.empty()) {
        error = "timeline without a name";
        return false;
    }
    std::string length = attr(n, "length", "0");
    if (!parseFloat(length, tl.length) || tl.length < 0.0f) {
        error = "timeline " + tl.name + ": bad length \"" + length + "\"";
        return false;
    }
    tl.next = attr(n, "next");
    for (const XmlNode* c = n->first_node(); c; c = c->next_sibling()) {
        if (c->type() != rapidxml::node_element) continue;
        std::string kind = name(c);
        if (kind == "track") {
            Track tr;
            tr.node = attr(c, "node");
            tr.property = attr(c, "property");
            for (const XmlNode* k = c->first_node("key"); k; k = k->next_sibling("key")) {
                TrackKey key;
                if (!readTime(k, key.t, error)) return false;
                key.value = attr(k, "value");
                key.ease = attr(k, "ease");
                // Equal times pass: 0, 1, 1 is accepted, 0, 2, 1 is not. Calls and sounds have no
                // such check and keep their document order.
                if (!tr.keys.empty() && key.t < tr.keys.back().t) {
                    error = "timeline " + tl.name + ": keys out of order";
                    return false;
                }
                tr.keys.push_back(std::move(key));
            }
            tl.tracks.push_back(std::move(tr));
        } else if (kind == "call") {
            CallKey call;
            if (!readTime(c, call.t, error)) return false;
            call.name = attr(c, "name");
            call.target = attr(c, "target", "root");
            tl.calls.push_back(std::move(call));
        } else if (kind == "sound") {
            SoundKey sound;
            if (!readTime(c, sound.t, error)) return false;
            sound.file = attr(c, "file");
            tl.sounds.push_back(std::move(sound));
        } else {
            error = "timeline " + tl.name + ": unknown element <" + kind + ">";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Document> parseDocument(const std::string& text, std::string& error) {
    std::vector<char> buffer(text.begin(), text.end());
    // rapidxml parses in place and needs writable, zero-terminated text, hence the copy.
    buffer.push_back('\0');
    rapidxml::xml_document<char> xml;
    try {
        // Must come before the parse, since deep nesting costs stack in the parser as well as in
        // readElement. Throwing the parser's own error type sends this case through the same
        // handler as a syntax error.
        if (!engine::xmlDepthWithin({buffer.data(), buffer.size()}))
            throw rapidxml::parse_error("elements nested too deep", buffer.data());
        xml.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
        error = std::string("syntax error: ") + e.what();
        return std::nullopt;
    } catch (const std::exception& e) {
        error = std::string("syntax error: ") + e.what();
        return std::nullopt;
    }
    const XmlNode* top = xml.first_node("layout");
    if (!top) {
        error = "no <layout> element";
        return std::nullopt;
    }
    Document doc;
    doc.autoplay = attr(top, "autoplay");
    bool haveRoot = false;
    for (const XmlNode* c = top->first_node(); c; c = c->next_sibling()) {
        if (c->type() != rapidxml::node_element) continue;
        if (name(c) == "timeline") {
            Timeline tl;
            if (!readTimeline(c, tl, error)) return std::nullopt;
            // Timelines may stand before or after the root. The first element with another name
            // becomes the root, whatever it is called.
            doc.timelines.push_back(std::move(tl));
        } else if (!haveRoot) {
            doc.root = readElement(c);
            haveRoot = true;
        } else {
            error = "more than one root node";
            return std::nullopt;
        }
    }
    if (!haveRoot) {
        error = "no root node";
        return std::nullopt;
    }
    return doc;
}

}  // namespace engine::layout::detail
