#include "GameManager/VisitManager.h"

namespace Game {

// PENDING: the visit mode's per-frame work comes with the building views.
void VisitManager::updateState(float) {}

void VisitManager::reset() { selectedBuilding_ = 0; }

}  // namespace Game
