// The home HUD. Idle mode moves its panels off the screen and brings them back.
#pragma once

#include "UI/UIBaseLayer.h"

namespace Game {

class BuildUILayer : public UIBaseLayer {
public:
    ENGINE_CREATE_FUNC(BuildUILayer)
    bool init() override;
    int getMode() const override { return 0; }
    BuildingInfoLayer* getBuildingInfoLayer() const override { return infoBar_; }

    // Panels out (idle mode) and back; the game manager's into-leisure flag is set while the
    // move runs.
    void intoLeisureMode();
    void exitLeisureMode();
    bool isInLeisureMode() const { return inLeisure_; }

    static constexpr float kLeisureMoveSeconds = 0.3f;

private:
    bool inLeisure_ = false;
    BuildingInfoLayer* infoBar_ = nullptr;
};

}  // namespace Game
