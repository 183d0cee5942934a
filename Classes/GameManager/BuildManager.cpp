/*
 * Passes selection calls on to a MapSelection, puts a selected wall row back, gives heroes their
 * views and drives camp animations for the home village. Scene and layer arrive through setters,
 * and each one rebinds the selection. The row that is put back here is the list filled by
 * initWallsInARow, so that list must still be intact when resetSelectedBuilding runs. The purchase
 * fields cleared in reset are the ones beginBuyBuilding and endBuyBuilding work on.
 */
#include "GameManager/BuildManager.h"

#include "Base/FailedCheck.h"
#include "GameObject/Building/BuildingSprite.h"
#include "Misc/Singleton.h"
#include "SceneManager/VillageLayer.h"
#include "Village/Building/BuildingKinds.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/IUnitObserver.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Village/VillageTimeFrame.h"
#include "engine/log.h"

namespace Game {

BuildManager::BuildManager() { reset(); }

// The village is looked up on each call and not kept, so callers test the result for null before
// they use it.
Village* BuildManager::home() const { return Misc::Singleton<VillageManager>::Instance()->getHomeVillage(); }

void BuildManager::updateState(float dt) {
    if (Village* village = home()) updateVillageFrame(*village, dt, true);
}

void BuildManager::onEnterMode() { engine::log("Build: enter mode"); }

void BuildManager::onExitMode() { engine::log("Build: exit mode"); }

void BuildManager::setMainScene(MainScene* scene) {
    GameModeSpecificManager::setMainScene(scene);
    // bind takes both pointers, so each setter passes on the pair as it stands at that moment.
    selection_.bind(mainScene_, villageLayer_);
}

void BuildManager::setVillageLayer(VillageLayer* layer) {
    GameModeSpecificManager::setVillageLayer(layer);
    selection_.bind(mainScene_, villageLayer_);
}

IMapLayer* BuildManager::mapLayer() const { return villageLayer_; }

void BuildManager::selectBuilding(Building* building) { selection_.selectBuilding(building); }

void BuildManager::unselectBuilding() { selection_.unselectBuilding(); }

void BuildManager::selectObstale(Obstacle* obstacle) { selection_.selectObstale(obstacle); }

void BuildManager::unselectObstale() { selection_.unselectObstale(); }

void BuildManager::resetSelectedBuilding() {
    Building* selected = selection_.building();
    if (!GAME_CHECK_MSG(selected, "resetSelectedBuilding")) return;
    auto* wall = dynamic_cast<WallBuilding*>(selected);
    // A plain building, or a wall selected on its own, needs only its own reset; the rest is for a
    // whole row.
    if (!wall || !wall->getIsWallInARowSelected()) {
        selected->reset();
        return;
    }
    for (Building* b : rowWalls_) {
        // initWallsInARow stores only buildings that passed its WallBuilding cast, which is what
        // allows the static_cast.
        auto* w = static_cast<WallBuilding*>(b);
        w->reset();
        w->setSpriteMapPos(w->getMapPos());
        if (IBuildingObserver* view = w->getBuildingObserver()) view->onChangeBuildingColorToNormal();
        w->setIsWallInARowSelected(false);
    }
    // The row's indicator sits on the middle wall, index 2 for a row of 4 or 5, so it is faded out
    // there and before the list is emptied.
    if (!rowWalls_.empty()) {
        if (IBuildingObserver* view = rowWalls_[rowWalls_.size() / 2]->getBuildingObserver())
            view->onWallsSelectIndicatorFadeOut();
    }
    clearArrayofWallsSelected();
    // The wall that the row was started from becomes an ordinary single selection again.
    selectBuilding(selected);
    if (villageLayer_) villageLayer_->setWallInRowSelected(false);
}

void BuildManager::buildHero(Hero* hero) {
    if (!hero) return;
    hero->setObserver(loadHeroSprite(hero->getType(), hero->getLevel(), hero->getMapPos(), hero->getZ(),
                                     hero->getIsFlying()));
}

void BuildManager::showCampUnitAnimation(unsigned short campId) {
    Village* village = home();
    if (!village) return;
    for (const auto& [id, u] : village->units())
        if (u->getArmyCampId() == campId) u->onTouchUnitCamp();
}

void BuildManager::resetCampUnitState(unsigned short campId) {
    Village* village = home();
    if (!village) return;
    for (const auto& [id, u] : village->units())
        if (u->getArmyCampId() == campId) u->setActionState(ACTION_STATE_IDLE);
}

// Drops the pointers without taking a sprite off the layer; abandonPurchase does that. The row's
// index and rotation count stay, since initWallsInARow sets both for the next row.
void BuildManager::reset() {
    selection_.reset();
    subMode_ = kSubModeNormal;
    entryToBuy_ = nullptr;
    spriteToBuy_ = nullptr;
    continuous_ = false;
    continuousDirection_ = Base::IntPoint2D(0, 0);
    continuousTile_ = Base::IntPoint2D(0, 0);
    // The walls of a row go with the views they belong to.
    clearArrayofWallsSelected();
}

}  // namespace Game
