// What the building button bar calls above the windows: the build mode's wall rows and bar, the
// quest guide, the home HUD's bar and the analytics of a free heal. The application fills the
// hooks at start; a hook that is not set does nothing.
#pragma once

#include <functional>

namespace engine {
class Node;
}

namespace Game {

class Building;
class BuildingInfoLayer;
class IGameUIObject;

struct BarServices {
    // Game::BuildManager
    std::function<void()> selectWallsInARow;
    std::function<void()> rotateWallsInARow;
    std::function<void(Building*)> showBuildingInfo;
    // Game::GuideManager
    std::function<void(IGameUIObject*)> registerGuideObserver;
    std::function<void(IGameUIObject*)> unregisterGuideObserver;
    std::function<void(int positionType)> changeGuidePosition;
    std::function<void(int positionType, engine::Node* node)> addQuestGuide;
    // The home HUD's bar (the HUD switcher's layer of mode 0); null while there is none.
    std::function<BuildingInfoLayer*()> homeBar;
    // The analytics event of a free VIP heal.
    std::function<void()> freeHealEvent;
};

BarServices& barServices();

}  // namespace Game
