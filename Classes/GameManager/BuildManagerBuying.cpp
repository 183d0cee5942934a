// Build mode: buying a building. Its view follows the finger until the player confirms (with
// the question whether to free a builder when none is idle) or cancels; walls are offered one
// after another along the line they start.
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/Localization.h"
#include "GameManager/BuildManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "SceneManager/VillageLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"
#include "engine/log.h"
#include "engine/node.h"

namespace Game {

namespace {

// These two types can be bought with every builder busy; for the others endBuyBuilding first looks
// for an idle one.
bool needsBuilder(uint32_t type) { return type != kBuildingHeroThrone && type != kBuildingBuilderHut; }

// Adds the four time columns up to seconds: 1 day, 2 hours and 30 minutes give 86400 + 7200 + 1800
// = 95400.
uint32_t buildSeconds(const BuildingEntry& row) {
    return row.BuildTimeD * 86400u + row.BuildTimeH * 3600u + row.BuildTimeM * 60u + row.BuildTimeS;
}

// PENDING: the view factory's createBuilding comes with the scene's object views; until then the
// kinds' own constructor.
BuildingSprite* makeBuildingView(BuildingType type, int level) { return BuildingSprite::create(type, level); }

}  // namespace

bool BuildManager::checkGameInBuildAddState() const { return subMode_ == kSubModeBuying && spriteToBuy_; }

// Answers for the tile the new building is over now. Without a village, a chosen entry or a layer
// the answer is false, the same as when there is enough.
bool BuildManager::isNotEnoughResNumberWhenConstructing() const {
    Village* village = home();
    if (!village || !entryToBuy_ || !villageLayer_) return false;
    const auto type = static_cast<BuildingType>(entryToBuy_->TID);
    return village->isNotEnoughResNumberWhenConstructing(type, villageLayer_->getDropTile(),
                                                         needsBuilder(type));
}

// The layer removes the sprite first, then the pointers to it and to its table row are forgotten.
void BuildManager::abandonPurchase() {
    if (villageLayer_) villageLayer_->removeBuildingSpriteToBuy();
    subMode_ = kSubModeNormal;
    entryToBuy_ = nullptr;
    spriteToBuy_ = nullptr;
}

void BuildManager::beginBuyBuilding(BuildingType type, bool continuous) {
    engine::log("buy building");
    unselectBuilding();
    continuous_ = continuous;
    // Starting a purchase during another one replaces it: the old sprite leaves the layer before
    // the new view is handed over.
    if (subMode_ == kSubModeBuying) {
        if (spriteToBuy_) spriteToBuy_->onUnselect();
        if (villageLayer_) villageLayer_->removeBuildingSpriteToBuy();
        spriteToBuy_ = nullptr;
    }
    BuildingSprite* view = makeBuildingView(type, 1);
    BuildingEntry* row = findBuilding(type, 1);
    // By now an earlier purchase has already lost its sprite, so a failed check ends the whole
    // purchase instead of returning to the old one.
    if (!GAME_CHECK_MSG(view, "beginBuyBuilding") || !GAME_CHECK_MSG(row, "beginBuyBuilding") ||
        !GAME_CHECK_MSG(villageLayer_, "beginBuyBuilding")) {
        abandonPurchase();
        return;
    }
    view->removeGameGuideArrow();
    spriteToBuy_ = view;
    entryToBuy_ = row;
    // In a run of walls the view starts on the tile that proposeNextWall left in continuousTile_;
    // otherwise the layer is given no tile.
    if (continuous)
        villageLayer_->beginBuyBuilding(view, continuousTile_);
    else
        villageLayer_->beginBuyBuilding(view);
    // PENDING: the view's inner decorations (loadInnerForBuildingSprite) come with the mode
    // managers' view delegates.
    view->onSelect(villageLayer_, row->Width);
    view->onLift(row->Width);
    Village* village = home();
    // The cushion is told whether the building fits on the current drop tile; a missing home
    // village counts as not fitting.
    view->showCushion(village && checkBuildingOfTilePos(village, row, villageLayer_->getDropTile()));
    view->createShopButtons();
    subMode_ = kSubModeBuying;
}

void BuildManager::endBuyBuilding(bool confirmed) {
    Village* village = home();
    Building* made = nullptr;
    // Read before the layer ends the purchase, because both the construction and the proposal of
    // the next wall start from this tile.
    const Base::IntPoint2D dropTile = villageLayer_ ? villageLayer_->getDropTile() : Base::IntPoint2D();
    if (confirmed && entryToBuy_ && village) {
        const uint32_t type = entryToBuy_->TID;
        // With no idle builder the question is shown and the method returns with the purchase
        // untouched. The callback then calls this method again, with true once a builder has been
        // released or with false to cancel.
        if (needsBuilder(type) && village->getIdleBuilder() <= 0) {
            Village::showMessageDlg(this, &BuildManager::confirmReleaseBuilderCallback, nullptr,
                                    uiLabelFind("CONFIRM_RELEASE_BUILDER"), village->getMinCostBuilder());
            return;
        }
        made = village->constructBuilding(static_cast<BuildingType>(type), dropTile, needsBuilder(type));
        if (made && village->getIsBuyFenTor() && type == kBuildingHeroThrone &&
            village->getThroneBuildingNumber() > 1)
            village->setIsBuyFenTor();
        GameGuideManager* guide = GameGuideManager::getInstance();
        // When the current guide step asks for this building type, the guide remembers the id of
        // the one just made.
        if (made && guide->checkNeedGuide(guide->getNowGuideStep()) &&
            type == GameGuideManager::getBuildingTypeWithStep(guide->getNowGuideStep()))
            guide->setBuildingId(made->getId());
    }
    // Reached after a confirmation as well as a cancellation; the layer gets null when nothing was
    // built.
    if (spriteToBuy_) spriteToBuy_->onUnselect();
    if (villageLayer_) villageLayer_->endBuyBuilding(made);

    if (made) {
        auto* view = dynamic_cast<BuildingSprite*>(made->getBuildingObserver());
        if (GAME_CHECK_MSG(view, "endBuyBuilding")) {
            // PENDING: the peripheral and inner decorations come with the mode managers' view
            // delegates.
            view->setVisibleOnUpgrade(static_cast<int>(buildSeconds(*made->getEntry())));
        }
        if (made->getType() == kBuildingWall) village->updateWallArroundShape(made->getTilePos());
        // During the guide a new building shows its info bar, except a builder hut, which leaves
        // nothing selected. Outside the guide a wall is left unselected and other buildings become
        // the selection.
        const bool inGuide = GameGuideManager::getInstance()->checkIsInGuideState();
        if (inGuide) {
            if (made->getType() == kBuildingBuilderHut)
                unselectBuilding();
            else
                showBuildingInfo(made);
        } else if (made->getType() == kBuildingWall) {
            unselectBuilding();
        } else {
            selectBuilding(made);
        }
    }
    // Cleared before the next wall is offered: beginBuyBuilding would otherwise treat the finished
    // sprite as a purchase to replace, and clearing afterwards would wipe out the new one.
    subMode_ = kSubModeNormal;
    entryToBuy_ = nullptr;
    spriteToBuy_ = nullptr;

    // A placed wall leads to another as long as the village can buy one. continuous_ is not
    // consulted, so a first wall, or one the player has moved, also starts the next. A non-null
    // made implies a village, since only the village constructs.
    if (made && made->getType() == kBuildingWall && village->itemCanBuy(kBuildingWall)) {
        proposeNextWall(dropTile);
        beginBuyBuilding(kBuildingWall, true);
    } else {
        continuous_ = false;
    }
    if (village) village->notifyShopUpdate(village->openBuildingNumber());
}

void BuildManager::proposeNextWall(const Base::IntPoint2D& dropTile) {
    static const Base::IntPoint2D kDirections[4] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    Village* village = home();
    const BuildingEntry* row = findBuilding(kBuildingWall, 1);
    if (!village || !row) return;
    // The neighbouring tile lies one footprint away: from (10, 10) in direction (1, 0) with a
    // width of 1 it is (11, 10).
    auto next = [&](const Base::IntPoint2D& d) {
        return Base::IntPoint2D(dropTile.x + d.x * row->Width, dropTile.y + d.y * row->Height);
    };
    std::vector<Base::IntPoint2D> candidates;
    for (const Base::IntPoint2D& d : kDirections) {
        // The member serves as scratch space while the four sides are tried. If none is free it
        // keeps the last one, on the +y side, and the direction keeps its former value.
        continuousTile_ = next(d);
        if (checkBuildingOfTilePos(village, row, continuousTile_)) candidates.push_back(d);
    }
    // The next wall goes away from a wall beside the new one; without one along the last free side.
    for (const Base::IntPoint2D& d : candidates) {
        // The stored direction points back from the new wall to the tile behind it. With 1 by 1
        // walls, a new one at (10, 10) and an older one at (9, 10), the free side (1, 0) looks
        // back at (9, 10), finds a wall and stops, so (11, 10) is offered. With no wall around and
        // four free sides the loop runs out on (0, 1), which gives (10, 11).
        continuousDirection_ = Base::IntPoint2D(-d.x, -d.y);
        continuousTile_ = next(d);
        const Building* behind = village->getBuilding(next(continuousDirection_));
        if (behind && behind->getType() == kBuildingWall) break;
    }
}

void BuildManager::confirmReleaseBuilderCallback(engine::RefCounted* target, engine::RefCounted* button,
                                                 void*) {
    auto* self = dynamic_cast<BuildManager*>(target);
    // A target that is not a build manager falls back to the singleton.
    if (!self) self = getInstance();
    auto* pressed = dynamic_cast<engine::Node*>(button);
    Village* village = self->home();
    // Only the button tagged 1 with a successful release goes on to build; any other outcome, a
    // failed release included, cancels the purchase.
    if (pressed && pressed->tag() == 1 && village && village->releaseMinCostBuilder())
        self->endBuyBuilding(true);
    else
        self->endBuyBuilding(false);
}

// Once the player moves the offered wall it counts as an ordinary purchase and the stored
// direction is cleared.
void BuildManager::onBuyBuildingMoved() {
    if (!continuous_) return;
    continuous_ = false;
    continuousDirection_ = Base::IntPoint2D(0, 0);
}

}  // namespace Game
