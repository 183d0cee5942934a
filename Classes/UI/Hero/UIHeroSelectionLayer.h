// The hero throne's window: the hero to guard the throne.
#pragma once

#include "UI/PlaceholderWindow.h"

namespace Game {

class Building;

// PENDING: the window comes with the hero panels; until then its owner holds the throne.
class UIHeroSelectionLayer {
public:
    static engine::Node* initUIHeroSelectionLayer(Building* building) {
        return PlaceholderWindow::create("UIHeroSelectionLayer", building);
    }
};

}  // namespace Game
