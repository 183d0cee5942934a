// The base of the four mode HUDs (build, battle, replay, visit).
#pragma once

#include "engine/scene.h"

namespace Game {

class BuildingInfoLayer;

class UIBaseLayer : public engine::Layer {
public:
    // The HUD's game mode (0 build, 1 battle, 2 replay, 3 visit).
    virtual int getMode() const = 0;
    // The HUD's building-information bar; null when it has none.
    virtual BuildingInfoLayer* getBuildingInfoLayer() const { return nullptr; }
};

}  // namespace Game
