// The spell forge's brewing window.
#pragma once

#include "UI/PlaceholderWindow.h"

namespace Game {

class Building;

// PENDING: the window comes with its own screens; until then its owner holds the building.
class UISpellFuncLayer {
public:
    static engine::Node* initUITowerInfoLayer(Building* building) {
        return PlaceholderWindow::create("UISpellFuncLayer", building);
    }
};

}  // namespace Game
