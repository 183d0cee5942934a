#include "GameManager/VisitManager.h"

namespace Game {

// PENDING: the village's per-frame work comes with its buildings and units.
void VisitManager::updateState(float) {}

void VisitManager::reset() { selectedBuilding_ = 0; }

}  // namespace Game
