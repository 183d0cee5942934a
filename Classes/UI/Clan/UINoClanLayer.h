// The clan search and creation window of a player without a clan.
#pragma once

#include "UI/PlaceholderWindow.h"

namespace Game {

class Building;

// PENDING: the window comes with its own screens; until then its owner holds the building.
class UINoClanLayer {
public:
    static engine::Node* initUINoClanLayer(Building* building) {
        return PlaceholderWindow::create("UINoClanLayer", building);
    }
};

}  // namespace Game
