// The owner node of a window that is not built yet: it holds the building its button was pressed
// for and names the window, so the bar's one-window-at-a-time flow works before the window does.
#pragma once

#include <string>

#include "engine/node.h"

namespace Game {

class Building;

class PlaceholderWindow : public engine::Node {
public:
    static PlaceholderWindow* create(const char* windowName, Building* building) {
        auto* owner = new PlaceholderWindow();
        owner->name_ = windowName;
        owner->building_ = building;
        return engine::manage(owner);
    }
    const std::string& windowName() const { return name_; }
    Building* getBuilding() const { return building_; }

private:
    std::string name_;
    Building* building_ = nullptr;
};

}  // namespace Game
