// The HUDs of battle, replay and visit mode.
// PENDING: the replay and visit HUDs' panels come with their screens; until then they are bare
// layers (the visit HUD with its building bar).
#pragma once

#include "UI/Battle/PVPUILayer.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/UIBaseLayer.h"

namespace Game {

class UIReplayLayer : public UIBaseLayer {
public:
    ENGINE_CREATE_FUNC(UIReplayLayer)
    static UIReplayLayer* initUIReplayLayer() { return create(); }
    int getMode() const override { return 2; }
};

class UIVisitLayer : public UIBaseLayer {
public:
    ENGINE_CREATE_FUNC(UIVisitLayer)
    static UIVisitLayer* initUIVisitLayer() { return create(); }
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
