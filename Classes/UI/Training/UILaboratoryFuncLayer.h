// The laboratory's research window.
#pragma once

#include "UI/PlaceholderWindow.h"

namespace Game {

class Building;

// PENDING: the window comes with its own screens; until then its owner holds the building.
class UILaboratoryFuncLayer {
public:
    static engine::Node* initUILaboratoryFuncLayer(Building* building) {
        return PlaceholderWindow::create("UILaboratoryFuncLayer", building);
    }
};

}  // namespace Game
