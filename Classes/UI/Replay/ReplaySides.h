// What the replay HUD and the replay result screen show of each side: the player's name and the
// clan badge and name, with the outlined texts both screens use.
#pragma once

#include <string>

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

namespace Game {

class Village;

// The village's player name, read within its record field (a full field has no terminating zero).
std::string playerNameOf(const Village& village);

// The text in "main.ttf" with its outline picture renewed; a null label is skipped.
void setPictureOutlinedText(engine::TextLabel* label, const std::string& text);
// The same with the text of a label key.
void setPictureOutlinedCaption(engine::TextLabel* label, const char* key);

// One side's name, badge (the clan's symbol, half size) and clan name; without a clan the badge
// is hidden and the clan name empty. Nothing for a missing village.
void showReplaySide(const Village* village, engine::TextLabel* name, engine::Sprite* badge,
                    engine::TextLabel* clanName);

}  // namespace Game
