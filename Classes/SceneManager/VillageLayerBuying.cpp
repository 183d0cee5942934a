// The village layer's side of buying a building: the bought building's view waits on the
// over-ground layer (tag 2001) where it fits near the middle of the window, and becomes the new
// building's view (or gives way to its scaffold) when the purchase ends.
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "GameManager/BuildManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Misc/BuildingSelectIndicator.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "Village/Building/Building.h"
#include "Village/EmptyFinder.h"
#include "Widgets/GameServices.h"
#include "Widgets/PopYesOrNoLayer.h"
#include "engine/director.h"

namespace Game {

namespace {

// removeBuildingSpriteToBuy finds the two children it takes off the build pop layer by these tags,
// so they must equal the tags the children were added under.
constexpr int kTagConfirm = 2010;
constexpr int kTagCancel = 2011;

}  // namespace

engine::Node* VillageLayer::spriteToBuy() const { return layers_[OverGround]->childByTag(kTagBuildingToBuy); }

// Starts from the tile under the middle of the window and lets EmptyFinder look for room for the
// building's width and height from there. Without a row or a village the search is skipped and the
// middle tile is used as it is.
void VillageLayer::beginBuyBuilding(BuildingSprite* view) {
    if (!view) return;
    const engine::Size frame = engine::Director::instance().surface().frameSize();
    Base::IntPoint2D tile = touchLocationToTilePos(
        engine::Director::instance().convertToGL(engine::Vec2(frame.width / 2, frame.height / 2)));
    const BuildingEntry* row = view->getBuildingEntry();
    if (Village* v = serviceVillageInScene(); row && v) {
        EmptyFinder finder(v, row->Width, row->Height, tile.x, tile.y, kEmptyFinderLimit);
        int x = tile.x, y = tile.y;
        // The tile changes only when the search succeeds. Otherwise the view still appears in the
        // middle, and the player has to drag it to a place that fits.
        if (finder.find(x, y)) tile = Base::IntPoint2D(x, y);
    }
    beginBuyBuilding(view, tile);
}

// Begins in the dangling state because buyTouchesBegan picks a building up only from there, and it
// tests the touch against the dragTile_ set here.
void VillageLayer::beginBuyBuilding(BuildingSprite* view, const Base::IntPoint2D& tile) {
    if (!view) return;
    setDragStateDangling();
    dragTile_ = tile;
    dragOffset_ = Base::IntPoint2D(0, 0);
    // The row being bought comes first and the view's own row is the fallback. With neither, the
    // view is added without being moved to the tile.
    const BuildingEntry* row = BuildManager::getInstance()->getBuildingEntryToBuy();
    if (!row) row = view->getBuildingEntry();
    if (row) view->setMapPositionWithoutZOrder(row->getMapPostionOfBuilding(tile));
    layers_[OverGround]->addChild(view, kZBuildingToBuy, kTagBuildingToBuy);
}

// Null means the purchase came to nothing, so the waiting view goes. A building still under
// construction gets a new scaffold view, and a finished one keeps the waiting view. Each way ends
// by leaving the drag state and showing the outline again.
void VillageLayer::endBuyBuilding(Building* building) {
    if (!building) {
        removeBuildingSpriteToBuy();
    } else if (building->isConstructBuilding()) {
        removeBuildingSpriteToBuy();
        createAndAttachFalseworkSpriteToBuy(building);
    } else {
        attachBuildingSpriteToBuy(building);
    }
    setDragStateNone();
    showOutline();
}

void VillageLayer::removeBuildingSpriteToBuy() {
    if (engine::Node* child = spriteToBuy()) {
        if (auto* view = dynamic_cast<BuildingSprite*>(child))
            view->clearBuildingSprite(0);
        else
            child->removeFromParentAndCleanup(true);
    }
    // This runs even when no waiting view was found, so the pop layer loses its two children and
    // the guide arrow in either case.
    MainScene* scene = serviceMainScene();
    if (PopYesOrNoLayer* bubble = scene ? scene->getBuildPopLayer() : nullptr) {
        bubble->removeChildByTag(kTagConfirm, true);
        bubble->removeChildByTag(kTagCancel, true);
        bubble->removeGameGuideArrow();
    }
}

void VillageLayer::attachBuildingSpriteToBuy(Building* building) {
    engine::Node* child = spriteToBuy();
    if (!GAME_CHECK_MSG(child, "no building view to buy") || !building) return;
    auto* view = dynamic_cast<BuildingSprite*>(child);
    if (!GAME_CHECK_MSG(view, "the bought building's node is no building view")) return;
    // Without the tag spriteToBuy() no longer finds this view, so a later
    // removeBuildingSpriteToBuy cannot take away a view that now belongs to a building.
    view->setTag(-1);
    view->removeShopButtons();
    view->onDrop();
    buildingSelectIndictorStartFadeOut(view);
    // The link goes both ways: the view knows its building by id, and the building reports to the
    // view as its observer.
    view->setBuildingId(building->getId());
    building->setBuildingObserver(view);
}

// Builds a fresh view from the building's type. It is added without the buying tag, so
// spriteToBuy() does not take it for a purchase in progress.
void VillageLayer::createAndAttachFalseworkSpriteToBuy(Building* building) {
    if (!building) return;
    BuildingSprite* view =
        GameObjectManager::getInstance()->createBuilding(static_cast<BuildingType>(building->getType()), 0);
    if (!GAME_CHECK_MSG(view, "no scaffold view for the bought building")) return;
    building->setBuildingObserver(view);
    layers_[OverGround]->addChild(view, 0);
    view->setMapPosition(building->getMapPos());
    view->onDrop();
    view->setBuildingId(building->getId());
    view->addBuildingRelatedSprites();
}

}  // namespace Game
