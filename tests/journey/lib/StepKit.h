// What the steps share: the building bar, buildings touched on the map, the window a bar button
// opened. Everything here presses by touch or only reads.
#pragma once

#include <string>
#include <vector>

#include "Journey.h"

namespace Game {
class BuildingInfoLayer;
}

namespace journey {

// The building bar of the home HUD (null while none is up).
Game::BuildingInfoLayer* bar(Journey& j);
// The window a bar button opened: the pop-up window in its owner on the mode HUD, or the owner.
engine::Node* barWindow(Journey& j);
// A finished building of the type that `accept` takes (any when null), the one nearest the
// middle of the screen.
Game::Building* pickBuilding(Journey& j, int type,
                             const std::function<bool(const Game::Building*)>& accept = {});
// Pans the map by touch until the building's point lies well inside the screen.
StepResult bringIntoView(Journey& j, const Game::Building* b);
// Screen points near the building's middle that lie on its own ground (a taller building in
// front may cover the middle itself): the village's grid says which building a touch picks.
std::vector<engine::Vec2> pointsOn(Journey& j, const Game::Building* b);
// Whether no shown picture or control of the HUD covers the point (within `margin`): a touch
// there reaches the map. (Probing with a finger would not do: the scene keeps a cancelled one.)
bool clearOf(engine::Node* hud, engine::Vec2 point, float margin = 10);
// A touch on the building on the map; its bar comes up.
StepResult selectByTouch(Journey& j, const Game::Building* b);
// The bar's button of that tag pressed.
StepResult pressBar(Journey& j, int tag);
// The building touched on the map, its bar's upgrade, then the upgrade window's upgrade button
// (the requests so far cleared first), and up to two offers of gems for what is short
// confirmed; their texts are added to `boxes` when given.
StepResult pressUpgrade(Journey& j, const Game::Building* b, std::string* boxes = nullptr);
// Presses the close control of the topmost window W and lets `seconds` pass: empty once the
// window is gone. `what` names the window in the failures.
template <class W>
StepResult closeTop(Journey& j, const std::string& button, const std::string& what, double seconds = 0.4) {
    W* window = j.top<W>();
    if (!window) return "no " + what;
    if (StepResult r = j.press(button, window); !r.empty()) return r;
    j.advance(seconds);
    return j.top<W>() ? "the " + what + " stayed open" : StepResult{};
}
// A touch on the text field, then `words` typed on the keyboard it opened (left open).
StepResult typeInto(Journey& j, engine::Node* field, const std::string& what, const std::string& words);
// The shown text labels of a node joined, "|" after each.
std::string shownTexts(engine::Node* node);
// A name for failures: "cannon #12 (level 3)".
std::string describe(const Game::Building* b);

}  // namespace journey
