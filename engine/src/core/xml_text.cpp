/*
 * Turns values into XML-ready text, reads number lists and booleans back from text, and measures
 * how deeply a document nests before a recursive parser is given it. The functions share no state
 * and can be called in any order. The two value readers answer nullopt for text they cannot read
 * whole, while the depth check scans tags with its own small reader and builds no tree.
 */
#include "engine/xml_text.h"

#include <cmath>
#include <cstdlib>

namespace engine {

// Works in one pass over the input, so the ampersand of a reference just written is not escaped
// again. The reserve is a lower bound: "a<b" grows from 3 to 6 characters.
std::string xmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            // Kept as references so that a reader does not fold them into spaces.
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\t':
                out += "&#9;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reads comma-separated finite numbers and insists on exactly count of them: "1, 2,3" with count 3
// gives {1, 2, 3}. Empty text fails even for a count of 0, since a number is expected first.
std::optional<std::vector<float>> parseFloatList(std::string_view text, size_t count) {
    std::vector<float> values;
    // strtof needs a terminating NUL, which a string_view does not promise.
    std::string buffer(text);
    const char* p = buffer.c_str();
    while (true) {
        while (*p == ' ' || *p == '\t') ++p;
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // An unmoved end pointer means no number was there, which also rejects a trailing comma as
        // in "1,2,".
        if (end == p || !std::isfinite(v)) return std::nullopt;
        values.push_back(v);
        p = end;
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '\0') break;
        if (*p != ',') return std::nullopt;
        ++p;
    }
    if (values.size() != count) return std::nullopt;
    return values;
}

// Matches exactly and by case, so "True" gives nullopt; a caller can tell unreadable text from
// false.
std::optional<bool> parseBoolText(std::string_view text) {
    if (text == "true" || text == "1" || text == "yes") return true;
    if (text == "false" || text == "0" || text == "no") return false;
    return std::nullopt;
}

namespace {

bool xmlSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
// As the parser reads them: an element's name runs to a space, '/', '>', '?' or the end; an
// attribute's name stops at '<', '=' and '!' too.
bool nameChar(char c) { return c != '\0' && !xmlSpace(c) && c != '/' && c != '>' && c != '?'; }
bool attributeNameChar(char c) { return nameChar(c) && c != '<' && c != '=' && c != '!'; }

}  // namespace

// Counts open elements without recursing, so the check itself uses constant stack.
// "<a><b><c/></b></a>" reaches depth 2: it passes with limit 2 and fails with limit 1.
bool xmlDepthWithin(std::string_view text, int limit) {
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    const size_t n = text.size();
    // Reads past the end give NUL, which is no name character or space, so the scanning loops stop
    // there.
    const auto at = [&](size_t k) { return k < n ? text[k] : '\0'; };
    const auto skipPast = [&](size_t from, std::string_view end) {
        const size_t found = text.find(end, from);
        return found == std::string_view::npos ? n : found + end.size();
    };
    // Where the parser would stop with an error, it recursed no deeper than counted so far.
    int depth = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = skipPast(i + 2, "?>");
        } else if (rest.starts_with("<!") || rest.starts_with("</")) {
            // A stray closing tag must not push the depth below zero, or later openings would be
            // undercounted.
            if (rest[1] == '/' && depth > 0) --depth;
            i = skipPast(i + 2, ">");
        } else {
            // An opening tag read the parser's way: its name, then name="value" pairs (a quote
            // counts only as a value's), then '>' (one level deeper) or "/>".
            size_t j = i + 1;
            if (!nameChar(at(j))) return true;
            while (nameChar(at(j))) ++j;
            for (;;) {
                while (xmlSpace(at(j))) ++j;
                if (!attributeNameChar(at(j))) break;
                while (attributeNameChar(at(j))) ++j;
                while (xmlSpace(at(j))) ++j;
                if (at(j) != '=') return true;
                ++j;
                while (xmlSpace(at(j))) ++j;
                const char quote = at(j);
                if (quote != '"' && quote != '\'') return true;
                // Jumping to the matching quote keeps a '>' or '<' inside a value from being taken
                // for markup.
                const size_t close = text.find(quote, j + 1);
                if (close == std::string_view::npos) return true;
                j = close + 1;
            }
            if (at(j) == '>') {
                // Tested on each opening, so the scan ends at the first element that goes too
                // deep.
                if (++depth > limit) return false;
                i = j + 1;
            } else if (at(j) == '/' && at(j + 1) == '>') {
                i = j + 2;
            } else {
                return true;
            }
        }
    }
    return true;
}

}  // namespace engine
