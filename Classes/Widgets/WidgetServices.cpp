/*
 * Keeps one shared set of hooks, built on first use, and calls a hook only when set.
 */
#include "Widgets/WidgetServices.h"

namespace Game {

WidgetServices& widgetServices() {
    static WidgetServices services;
    return services;
}

void widgetPlayButtonSound() {
    if (auto& f = widgetServices().playButtonSound) f();
}

void widgetShowWarnning(const std::string& key) {
    if (auto& f = widgetServices().showWarnning) f(key);
}

}  // namespace Game
