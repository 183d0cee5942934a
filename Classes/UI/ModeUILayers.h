// The HUDs of battle, replay and visit mode.
// PENDING: their panels come with the battle, replay and visit screens.
#pragma once

#include "UI/BuildingInfoLayer.h"
#include "UI/UIBaseLayer.h"

namespace Game {

class PVPUILayer : public UIBaseLayer {
public:
    ENGINE_CREATE_FUNC(PVPUILayer)
    int getMode() const override { return 1; }
};

class PlaybackUILayer : public UIBaseLayer {
public:
    ENGINE_CREATE_FUNC(PlaybackUILayer)
    int getMode() const override { return 2; }
};

class VisitUILayer : public UIBaseLayer {
public:
    ENGINE_CREATE_FUNC(VisitUILayer)
    bool init() override {
        if (!UIBaseLayer::init()) return false;
        infoBar_ = BuildingInfoLayer::create();
        if (infoBar_) addChild(infoBar_, 0, BuildingInfoLayer::kTag);
        return true;
    }
    int getMode() const override { return 3; }
    // The visit HUD's own bar, always present.
    BuildingInfoLayer* getBuildingInfoLayer() const override { return infoBar_; }

private:
    BuildingInfoLayer* infoBar_ = nullptr;
};

}  // namespace Game
