// The HUD root: holds the HUD of the current game mode and passes the village's events to it.
#pragma once

#include "UI/UIBaseLayer.h"
#include "Village/IVillageObserver.h"
#include "engine/scene.h"

namespace Game {

class VillageModeLayer : public engine::Layer, public IVillageObserver {
public:
    static VillageModeLayer* create(int mode);
    bool init(int mode);

    // Replaces the HUD with the one of the mode.
    void changeMode(int mode);
    int getCurrMode() const { return mode_; }
    UIBaseLayer* getCurUILayer() const { return current_; }
    // The building-information bar of the mode's HUD (0 build, 3 visit) while that HUD is
    // current; null otherwise or when the HUD has none.
    BuildingInfoLayer* getModeUI(int mode) const;

private:
    int mode_ = 0;
    UIBaseLayer* current_ = nullptr;
};

}  // namespace Game
