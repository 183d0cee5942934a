// The base of the four mode HUDs (home, battle, replay, visit) and the HUD operations the root
// calls on whichever is current; each body here does nothing.
#pragma once

#include "engine/scene.h"

namespace Game {

class BuildingInfoLayer;

class UIBaseLayer : public engine::Layer {
public:
    // The HUD's game mode (0 home, 1 battle, 2 replay, 3 visit).
    virtual int getMode() const = 0;
    // The HUD's building button bar; null when it has none.
    virtual BuildingInfoLayer* getBuildingInfoLayer() const { return nullptr; }

    // Its mode became current again.
    virtual void visitInit() {}
    virtual void updateGoldCapacity(int /*capacity*/) {}
    virtual void updateUserGold(int /*gold*/, int /*previous*/) {}
    virtual void updateElixirCapacity(int /*capacity*/) {}
    virtual void updateUserElixir(int /*elixir*/, int /*previous*/) {}
    virtual void updateBattleStar(int /*stars*/) {}
    virtual void updateBattleProcess(int /*percent*/) {}
    virtual void updateAvailableGold(int /*gold*/, int /*previous*/) {}
    virtual void updateAvailableElixir(int /*elixir*/, int /*previous*/) {}
};

}  // namespace Game
