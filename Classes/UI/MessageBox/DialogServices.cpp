/*
 * Routes calls from the dialogs through one shared set of replaceable hooks. The wrappers look the
 * hook up on each call, so one set later takes effect at once. Without a hook, the random number
 * and window scale fall back to the game's own functions.
 */
#include "UI/MessageBox/DialogServices.h"

#include "Base/Coordinates.h"
#include "Base/Random.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/UiResolutionSetup.h"

namespace Game {

DialogServices& dialogServices() {
    static DialogServices services;
    return services;
}

void dialogSetGemDialogShowed(bool shown) {
    // The test is needed because calling an empty std::function throws.
    if (auto& f = dialogServices().setGemDialogShowed) f(shown);
}

void dialogShowDialog(const std::string& text) {
    if (auto& f = dialogServices().showDialog) f(text);
}

void dialogShowWarnning(const std::string& key) {
    if (auto& f = dialogServices().showWarnning) f(key);
}

int dialogRandomBetween(int low, int high) {
    if (auto& f = dialogServices().randomBetween) return f(low, high);
    return randomBetween(low, high);
}

float dialogWindowScale() {
    if (auto& f = dialogServices().androidWindowAcceptScale) return f();
    return androidWindowAcceptScale(windowSizes());
}

void dialogAddStroke(engine::Node* label) {
    Base::addStroke(dynamic_cast<engine::TextLabel*>(label), engine::Color3B::BLACK);
}

}  // namespace Game
