#include "GameManager/VisitManager.h"

#include "Misc/Singleton.h"
#include "Village/VillageManager.h"
#include "Village/VillageTimeFrame.h"

namespace Game {

// The visited village lives as at home, but its barracks send no troops.
void VisitManager::updateState(float dt) {
    if (Village* visited = Misc::Singleton<VillageManager>::Instance()->getPlayerVillage())
        updateVillageFrame(*visited, dt, false);
}

void VisitManager::reset() { selectedBuilding_ = 0; }

}  // namespace Game
