/*
 * Holds the selected building and the selected obstacle side by side and opens or closes the one
 * information bar they share. Selecting unselects the previous object of the same kind, tells the
 * model and its view, then fills the bar; unselecting closes it unless the other kind is still
 * selected. Without a bound scene or its HUD the selection still works, and the bar steps do
 * nothing.
 */
#include "GameManager/MapSelection.h"

#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/MapObjectTable.h"
#include "GameObject/Building/BuildingView.h"
#include "SceneManager/MainScene.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Obstacle/IObstacleObserver.h"
#include "Village/Obstacle/Obstacle.h"

namespace Game {

BuildingInfoLayer* MapSelection::bar() const {
    VillageModeLayer* hud = scene_ ? scene_->getVillageModeLayer() : nullptr;
    return hud ? hud->getModeInfoBar(rules_.hudMode) : nullptr;
}

void MapSelection::selectBuilding(Building* building) {
    if (!GAME_CHECK_MSG(building, "selectBuilding")) return;
    if (building_) building_->unselect();
    building_ = building;
    building->select();
    if (IBuildingView* view = BuildingViews::of(building))
        view->onSelect(layer_, building->getEntry() ? building->getEntry()->Width : 0);
    showBuildingInfo(building);
}

void MapSelection::unselectBuilding() {
    if (building_) {
        building_->unselect();
        building_->reset();
    }
    building_ = nullptr;
    hideBuildingInfo();
}

void MapSelection::selectObstale(Obstacle* obstacle) {
    if (!GAME_CHECK_MSG(obstacle, "selectObstale")) return;
    if (obstacle_) obstacle_->unselect();
    obstacle_ = obstacle;
    obstacle->select();
    if (IObstacleObserver* view = obstacle->getObstacleObserver())
        view->onSelect(layer_, obstacle->getEntry() ? obstacle->getEntry()->Width : 0);
    showObstaleBuildingInfo(obstacle);
}

void MapSelection::unselectObstale() {
    if (obstacle_) {
        obstacle_->unselect();
        obstacle_->reset();
    }
    obstacle_ = nullptr;
    hideObstacleInfo();
}

void MapSelection::showBuildingInfo(Building* building) {
    if (!building) return;
    GameGuideManager* guide = GameGuideManager::getInstance();
    // These returns keep the bar shut but not the selection: selectBuilding has already marked the
    // building.
    if (guide->checkIsInGuideState()) {
        // Only the building the guide points at opens its bar.
        if (building->getId() != guide->getBuildingId()) return;
        if (rules_.guideHallWaitsForNarrator && building->getType() == kBuildingTownHall) {
            if (IGuideObserver* narrator = guide->getGuideObserver()) {
                // While the narrator is still moving, the tap opens nothing; once it has stopped,
                // it is told of the tap and the bar opens.
                if (!narrator->onCheckIsMovingEnd()) return;
                narrator->onShopButtonSelected();
            }
        }
    }
    BuildingInfoLayer* info = bar();
    if (!info) return;
    info->setBuilding(building);
    barOpened_ = true;
    info->createUI(building);
    info->showBuildInfoUI();
    if (!info->getIsShow()) info->setIsShow(true);
}

void MapSelection::showObstaleBuildingInfo(Obstacle* obstacle) {
    if (!obstacle || GameGuideManager::getInstance()->checkIsInGuideState()) return;
    BuildingInfoLayer* info = bar();
    if (!info) return;
    info->setObstacle(obstacle);
    barOpened_ = true;
    info->createUI(obstacle);
    info->showBuildInfoUI();
    if (!info->getIsShow()) info->setIsShow(true);
}

void MapSelection::hideBar() {
    BuildingInfoLayer* info = bar();
    // A bar that was not opened through this selection is left alone. The flag stays set after
    // hiding, and the shown state makes a second hide do nothing.
    if (!info || !info->getIsShow() || !barOpened_) return;
    info->hideBuildInfoUI();
    info->setIsShow(false);
}

void MapSelection::hideBuildingInfo() {
    // Going from a building to an obstacle may select the new one before the old one is
    // unselected; this test keeps the obstacle's bar open then.
    if (!obstacle_) hideBar();
}

void MapSelection::hideObstacleInfo() {
    if (!building_) hideBar();
}

// Drops the pointers without calling unselect on the objects, so it can be used when they no
// longer exist.
void MapSelection::reset() {
    building_ = nullptr;
    obstacle_ = nullptr;
    barOpened_ = false;
}

}  // namespace Game
