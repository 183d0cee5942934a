// The clan badge picture: one rule for the chat panel, the battle HUD and the clan rows.
#pragma once

#include <string>

namespace Game {

// Badges are numbered 1..40 and drawn from picture 40.png down to 1.png; any other number is
// shown as badge 1, so a clan with a bad or missing symbol still gets a picture.
inline std::string getLogoFile(int symbol) {
    const int badge = (symbol >= 1 && symbol <= 40) ? symbol : 1;
    return std::to_string(41 - badge) + ".png";
}

}  // namespace Game
