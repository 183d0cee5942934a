// What the guide narrator and the quest dialogues ask of the build mode manager and the quest
// guide above them. The application fills the hooks at start; an unset hook does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Game {

class Building;
class Obstacle;

struct GuideServices {
    // Game::BuildManager
    std::function<void(Building*)> selectBuilding;  // after the current selection is cleared
    std::function<void(Obstacle*)> selectObstacle;
    std::function<void()> hideBuildingInfo;  // the building button bar hidden, the building unselected
    // Game::GuideManager: a quest's places, the arrow at the first of them
    std::function<void(const std::vector<uint32_t>&)> fullGuidePositionArray;
};
GuideServices& guideServices();

}  // namespace Game
