// What the HUD asks above itself: the scene's notice bar and game mode, the quest guide's arrow.
// The application fills the hooks at start; an unset hook does nothing (the game mode then reads
// as 0).
#pragma once

#include <functional>

namespace Game {

struct HudServices {
    std::function<void(const char* text, float seconds)> showNotice;  // the main scene's notice bar
    std::function<int()> sceneGameMode;                               // the main scene's game mode
    std::function<void()> removeQuestGuide;                           // the quest guide's arrow off
};
HudServices& hudServices();

}  // namespace Game
