// The clan window of a player in a clan (a null building is allowed).
#pragma once

#include "UI/PlaceholderWindow.h"

namespace Game {

class Building;

// PENDING: the window comes with its own screens; until then its owner holds the building.
class UIClanLayer {
public:
    static engine::Node* initUIClanLayer(Building* building) {
        return PlaceholderWindow::create("UIClanLayer", building);
    }
};

}  // namespace Game
