/*
 * Runs visit mode mostly by handing work on: the frame goes to the village update, selection to
 * MapSelection and the camp calls to the build manager. The selection needs both the scene and the
 * layer, so both setters bind it again.
 */
#include "GameManager/VisitManager.h"

#include "Base/FailedCheck.h"
#include "GameManager/BuildManager.h"
#include "Misc/Singleton.h"
#include "Village/Building/Building.h"
#include "Village/VillageManager.h"
#include "Village/VillageTimeFrame.h"
#include "engine/log.h"

namespace Game {

// The visited village lives as at home, but its barracks send no troops.
void VisitManager::updateState(float dt) {
    if (Village* visited = Misc::Singleton<VillageManager>::Instance()->getPlayerVillage())
        updateVillageFrame(*visited, dt, false);
}

void VisitManager::onEnterMode() { engine::log("Visit: enter mode"); }

void VisitManager::onExitMode() { engine::log("Visit: exit mode"); }

void VisitManager::setMainScene(MainScene* scene) {
    GameModeSpecificManager::setMainScene(scene);
    // Both pointers are passed, the layer possibly still null; setVillageLayer completes the pair,
    // so the setters may come in either order.
    selection_.bind(mainScene_, villageLayer_);
}

void VisitManager::setVillageLayer(VillageLayer* layer) {
    GameModeSpecificManager::setVillageLayer(layer);
    selection_.bind(mainScene_, villageLayer_);
}

void VisitManager::resetSelectedBuilding() {
    // Resets the building but keeps it selected. With nothing selected the check fails and nothing
    // is reset.
    if (Building* selected = selection_.building(); GAME_CHECK_MSG(selected, "resetSelectedBuilding"))
        selected->reset();
}

void VisitManager::showCampUnitAnimation(unsigned short campId) {
    BuildManager::getInstance()->showCampUnitAnimation(campId);
}

void VisitManager::resetCampUnitState(unsigned short campId) {
    BuildManager::getInstance()->resetCampUnitState(campId);
}

}  // namespace Game
