// What the widgets call above themselves: the button sound and the warning box. The application
// fills the hooks at start (installWidgetServices); a hook that is not set does nothing.
#pragma once

#include <functional>
#include <string>

namespace Game {

struct WidgetServices {
    std::function<void()> playButtonSound;
    std::function<void(const std::string& key)> showWarnning;  // a warning box of a label key
};

WidgetServices& widgetServices();

void widgetPlayButtonSound();
void widgetShowWarnning(const std::string& key);

}  // namespace Game
