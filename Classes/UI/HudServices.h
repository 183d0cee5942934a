// What the HUD asks above itself: the scene's notice bar and game mode, the quest guide's arrow,
// the game manager's search, the build mode manager's placement and selection, and the HUD of
// mode 0. The application fills the hooks at start; an unset hook does nothing (the game mode
// then reads as 0, a search cannot be paid, nothing is being placed).
#pragma once

#include <functional>

namespace Game {

class IShopDelegate;
class UIBaseLayer;

struct HudServices {
    std::function<void(const char* text, float seconds)> showNotice;  // the main scene's notice bar
    std::function<int()> sceneGameMode;                               // the main scene's game mode
    std::function<void()> removeQuestGuide;                           // the quest guide's arrow off
    // Game::GameManager
    std::function<bool(bool)> matchCost;  // pays the search; false (with its prompt) when it cannot
    std::function<void()> matchOpponentBegin;
    std::function<void()> endVisit;  // onEndVisit: the visit HUD's way home
    // Game::BuildManager
    std::function<void(bool)> endBuyBuilding;
    std::function<bool()> checkGameInBuildAddState;  // a bought building is being placed
    std::function<void()> unselectBuilding;
    std::function<void()> unselectObstacle;
    std::function<IShopDelegate*()> shopDelegate;  // told when the shop sells a building
    // The HUD switcher's HUD of mode 0 (null while there is none).
    std::function<UIBaseLayer*()> homeHud;
};
HudServices& hudServices();
// Whether a bought building is being placed (the buttons that open windows wait for it).
bool hudPlacingBuilding();

}  // namespace Game
