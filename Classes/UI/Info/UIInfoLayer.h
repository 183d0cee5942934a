// The information window of a building, picked by its type.
#pragma once

#include "UI/Hero/UIHeroSelectionLayer.h"
#include "UI/PlaceholderWindow.h"
#include "Village/Building/Building.h"

namespace Game {

class UIInfoLayer {
public:
    static engine::Node* create(Building* building) {
        if (building && building->getBuildingType() == kBuildingHeroThrone)
            return UIHeroSelectionLayer::initUIHeroSelectionLayer(building);
        // PENDING: the other types' windows come with their own screens; until then the owner
        // holds the building.
        return PlaceholderWindow::create("UIInfoLayer", building);
    }
};

}  // namespace Game
