// The information window of a building, picked by its type.
#pragma once

#include "UI/PlaceholderWindow.h"

namespace Game {

class Building;

// PENDING: the window comes with its own screens; until then its owner holds the building.
class UIInfoLayer {
public:
    static engine::Node* create(Building* building) {
        return PlaceholderWindow::create("UIInfoLayer", building);
    }
};

}  // namespace Game
