// The owner node of a window that is not built yet: it holds the building its button was pressed
// for and names the window, so the bar's one-window-at-a-time flow works before the window does.
#pragma once

#include <string>

#include "UI/Popup/PopupWindow.h"

namespace Game {

class Building;

class PlaceholderWindow : public PopupOwner {
public:
    static PlaceholderWindow* create(const char* windowName, Building* building) {
        auto* owner = new PlaceholderWindow();
        if (!owner->init()) {
            delete owner;
            return nullptr;
        }
        owner->name_ = windowName;
        owner->setBuilding(building);
        return engine::manage(owner);
    }
    const std::string& windowName() const { return name_; }

private:
    std::string name_;
};

}  // namespace Game
