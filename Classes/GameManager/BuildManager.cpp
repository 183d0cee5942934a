#include "GameManager/BuildManager.h"

namespace Game {

// PENDING: the build mode's per-frame work comes with the building views.
void BuildManager::updateState(float) {}

void BuildManager::endBuyBuilding(bool) { buying_ = false; }

void BuildManager::unselectBuilding() { selectedBuilding_ = 0; }

void BuildManager::unselectObstale() { selectedObstacle_ = 0; }

void BuildManager::reset() {
    buying_ = false;
    selectedBuilding_ = 0;
    selectedObstacle_ = 0;
}

}  // namespace Game
