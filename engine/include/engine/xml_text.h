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

// "true"/"false" (also "1"/"0", "yes"/"no"); nullopt otherwise.
std::optional<bool> parseBoolText(std::string_view text);

}  // namespace engine
