// What the dialogs and text inputs call outside the toolkit: the home village's dialog and
// request operations, the guide, the seeded generator and the screen helpers. The owners fill
// the hooks when they exist (the home village at login, the guide, the start of game); a hook
// that is not set does nothing (or, for changeName, refuses).
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace Game {

struct DialogServices {
    // Game::Village (home village)
    std::function<void(bool)> setGemDialogShowed;
    std::function<void(const std::string& text)> showDialog;   // a message box with this text
    std::function<void(const std::string& key)> showWarnning;  // a warning box of a label key
    std::function<bool(const std::string& name)> changeName;   // false: refused (unset: false)
    std::function<void(int gender)> changeGender;
    std::function<void(const std::string& text)> clanDonateRequest;
    std::function<void(const void* log, const std::string& text)> clanShareDefenseReplay;
    std::function<void(const void* log, const std::string& text)> clanShareAttackReplay;
    // Game::GameGuideManager
    std::function<void(unsigned step)> notifyFinishGuide;
    // Replacements for tests: the seeded generator (unset: Game::randomBetween) and the
    // window scale of the screen classes (unset: Game::androidWindowAcceptScale of the director's sizes)
    std::function<int(int low, int high)> randomBetween;
    std::function<float()> androidWindowAcceptScale;
};

DialogServices& dialogServices();

// The calls the dialogs make through the hooks.
void dialogSetGemDialogShowed(bool shown);
void dialogShowDialog(const std::string& text);
void dialogShowWarnning(const std::string& key);
int dialogRandomBetween(int low, int high);
float dialogWindowScale();
// The black outline of dialog texts (Base::addStroke).
void dialogAddStroke(engine::Node* label);

}  // namespace Game
