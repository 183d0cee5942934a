// Small helpers for reading and writing the XML files of the engine and the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Escapes &, <, >, ", ' and line feeds, carriage returns and tabs for an attribute value or text.
std::string xmlEscape(std::string_view text);

// Parses "a,b,c" of floats (spaces allowed around the numbers). nullopt unless exactly `count`
// finite numbers are present.
std::optional<std::vector<float>> parseFloatList(std::string_view text, size_t count);

// Deepest element nesting a reader accepts: the XML parser recurses once per level, and a file
// nested deeper than this (a corrupt or hostile one) would overflow the stack.
inline constexpr int kXmlDepthLimit = 256;

// False when `text` (up to its first NUL) nests elements deeper than `limit`. A cheap scan
// before parsing that reads tags as the parser does (comments, CDATA, declarations, attribute
// values); where the parser would fail it stops, as no deeper level can follow.
bool xmlDepthWithin(std::string_view text, int limit = kXmlDepthLimit);

// "true"/"false" (also "1"/"0", "yes"/"no"); nullopt otherwise.
std::optional<bool> parseBoolText(std::string_view text);

}  // namespace engine
