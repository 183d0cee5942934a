#include "engine/xml_text.h"

#include <cmath>
#include <cstdlib>

namespace engine {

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

std::optional<std::vector<float>> parseFloatList(std::string_view text, size_t count) {
    std::vector<float> values;
    std::string buffer(text);
    const char* p = buffer.c_str();
    while (true) {
        while (*p == ' ' || *p == '\t') ++p;
        char* end = nullptr;
        float v = std::strtof(p, &end);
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

std::optional<bool> parseBoolText(std::string_view text) {
    if (text == "true" || text == "1" || text == "yes") return true;
    if (text == "false" || text == "0" || text == "no") return false;
    return std::nullopt;
}

}  // namespace engine
