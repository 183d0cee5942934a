// Build mode: the home village's frame, the selection of a building or an obstacle with its bar,
// buying and placing a building (walls one after another), and whole rows of walls selected,
// rotated and put back. It is the shop's delegate.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Common/SingletonManager.h"
#include "Base/IntPoint2D.h"
#include "GameManager/GameModeSpecificManager.h"
#include "GameManager/MapSelection.h"
#include "GameObject/MapPorts.h"
#include "UI/Shop/IShopDelegate.h"

namespace engine {
class RefCounted;
}

namespace Game {

class Building;
class BuildingSprite;
class Hero;
class Obstacle;
class Unit;
struct BuildingEntry;

class BuildManager : public Base::Singleton<BuildManager>,
                     public GameModeSpecificManager,
                     public IShopDelegate,
                     public IBuildMode {
public:
    // 0 normal; 1 while a new building is being placed.
    enum BuildSubMode { kSubModeNormal = 0, kSubModeBuying = 1 };

    BuildManager();

    void updateState(float dt) override;
    void onEnterMode() override;
    void onExitMode() override;
    void setMainScene(MainScene* scene) override;
    void setVillageLayer(VillageLayer* layer) override;
    // The village layer it works on, as the building views see it.
    IMapLayer* mapLayer() const override;

    // ---- selection and the bar (MapSelection) ----
    void selectBuilding(Building* building);
    void unselectBuilding();
    void selectObstale(Obstacle* obstacle);
    void unselectObstale();
    void showBuildingInfo(Building* building) { selection_.showBuildingInfo(building); }
    void showObstaleBuildingInfo(Obstacle* obstacle) { selection_.showObstaleBuildingInfo(obstacle); }
    void hideBuildingInfo() { selection_.hideBuildingInfo(); }
    void hideObstacleBuildingInfo() { selection_.hideObstacleInfo(); }
    // The selected building back where it stands (a selected row of walls too).
    void resetSelectedBuilding();
    virtual Building* getSelectedBuilding() const { return selection_.building(); }
    virtual void setSelectedBuilding(Building* b) { selection_.setBuilding(b); }
    virtual Obstacle* getSelectedObstale() const { return selection_.obstacle(); }
    virtual void setSelectedObstale(Obstacle* o) { selection_.setObstacle(o); }
    virtual bool getShowBuildingInfoNode() const { return selection_.barOpened(); }
    virtual void setShowBuildingInfoNode(bool shown) { selection_.setBarOpened(shown); }

    // ---- buying (BuildManagerBuying.cpp) ----
    void beginBuyBuilding(BuildingType type) override { beginBuyBuilding(type, false); }
    virtual void beginBuyBuilding(BuildingType type, bool continuous);
    void endBuyBuilding(bool confirmed) override;
    virtual void onBuyBuildingMoved();
    // The answer to the free-a-builder question (target: this manager).
    static void confirmReleaseBuilderCallback(engine::RefCounted* target, engine::RefCounted* button,
                                              void* data);
    bool checkGameInBuildAddState() const;
    bool isNotEnoughResNumberWhenConstructing() const override;
    virtual BuildSubMode getBuildSubMode() const { return subMode_; }
    virtual void setBuildSubMode(BuildSubMode m) { subMode_ = m; }
    BuildingEntry* getBuildingEntryToBuy() const override { return entryToBuy_; }
    virtual void setBuildingEntryToBuy(BuildingEntry* e) { entryToBuy_ = e; }
    virtual BuildingSprite* getBuildingSpriteToBuy() const { return spriteToBuy_; }
    virtual void setBuildingSpriteToBuy(BuildingSprite* s) { spriteToBuy_ = s; }
    virtual bool getIsContinuousBuy() const { return continuous_; }
    virtual void setIsContinuousBuy(bool c) { continuous_ = c; }
    virtual Base::IntPoint2D getContinuousBuyDirection() const { return continuousDirection_; }
    virtual void setContinuousBuyDirection(const Base::IntPoint2D& d) { continuousDirection_ = d; }
    virtual Base::IntPoint2D getContinuousBuyNewTilePos() const { return continuousTile_; }
    virtual void setContinuousBuyNewTilePos(const Base::IntPoint2D& t) { continuousTile_ = t; }

    // ---- rows of walls (BuildManagerWalls.cpp) ----
    void selectWallsInARow();
    void initWallsInARow();
    void rotateWallsInARow();
    void clearArrayofWallsSelected();
    const std::vector<Building*>& wallsInARow() const { return rowWalls_; }
    const std::vector<unsigned short>& wallIdsInARow() const { return rowIds_; }
    int selectedWallIndex() const { return selectedWallIndex_; }
    int rotationCount() const { return rotationCount_; }
    Base::IntPoint2D calculateRotateTilePos(int rotation, int index, const Base::IntPoint2D& tile) const;
    static int wallShapeID(int rotation);
    static int directionAfterRotation(int rotation);
    int shapeIDZeroWallIndex(int rotation) const;
    int wallZOrder(int rotation) const;

    // ---- views and camps ----
    // Makes the view of a troop that joins the home army (BuildManagerUnits.cpp).
    void buildUnit(Unit* unit) override;
    void buildHero(Hero* hero);
    // The troops living in an army camp play their camp animation (the camp is selected), or go
    // back to standing (it is dropped after a move).
    void showCampUnitAnimation(unsigned short campId);
    void resetCampUnitState(unsigned short campId);

    // Forgets the selection and the purchase state.
    void reset();

private:
    Village* home() const;
    // The purchase ends without a building: the sprite goes, the sub-mode is back to normal.
    void abandonPurchase();
    void proposeNextWall(const Base::IntPoint2D& dropTile);
    // Indicator of the row on its middle wall.
    void showRowIndicator(int direction, int rotation);

    MapSelection selection_{{0, true}};
    BuildSubMode subMode_ = kSubModeNormal;
    BuildingEntry* entryToBuy_ = nullptr;
    BuildingSprite* spriteToBuy_ = nullptr;
    std::vector<Building*> rowWalls_;
    std::vector<unsigned short> rowIds_;
    int selectedWallIndex_ = 0;
    int rotationCount_ = 0;
    bool continuous_ = false;
    Base::IntPoint2D continuousDirection_;
    Base::IntPoint2D continuousTile_;
};

}  // namespace Game
