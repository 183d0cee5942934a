#include "GameManager/VisitManager.h"

namespace Game {

void VisitManager::updateState(float) {}

void VisitManager::reset() { selectedBuilding_ = 0; }

}  // namespace Game
