// Visit mode: another player's village, animated and open for reading: a building or an obstacle
// can be selected and its bar read, nothing can be bought or moved.
#pragma once

#include "Base/Common/SingletonManager.h"
#include "GameManager/GameModeSpecificManager.h"
#include "GameManager/MapSelection.h"

namespace Game {

class Building;
class Obstacle;

class VisitManager : public Base::Singleton<VisitManager>, public GameModeSpecificManager {
public:
    VisitManager() { reset(); }

    void updateState(float dt) override;
    void onEnterMode() override;
    void onExitMode() override;
    void setMainScene(MainScene* scene) override;
    void setVillageLayer(VillageLayer* layer) override;

    void selectBuilding(Building* building) { selection_.selectBuilding(building); }
    void unselectBuilding() { selection_.unselectBuilding(); }
    void selectObstale(Obstacle* obstacle) { selection_.selectObstale(obstacle); }
    void unselectObstale() { selection_.unselectObstale(); }
    void showBuildingInfo(Building* building) { selection_.showBuildingInfo(building); }
    void showObstaleBuildingInfo(Obstacle* obstacle) { selection_.showObstaleBuildingInfo(obstacle); }
    void hideBuildingInfo() { selection_.hideBuildingInfo(); }
    void hideObstacleInfo() { selection_.hideObstacleInfo(); }
    void resetSelectedBuilding();
    virtual Building* getSelectedBuilding() const { return selection_.building(); }
    virtual void setSelectedBuilding(Building* b) { selection_.setBuilding(b); }
    virtual Obstacle* getSelectedObstale() const { return selection_.obstacle(); }
    virtual void setSelectedObstale(Obstacle* o) { selection_.setObstacle(o); }
    virtual bool getShowBuildingInfoNode() const { return selection_.barOpened(); }
    virtual void setShowBuildingInfoNode(bool shown) { selection_.setBarOpened(shown); }

    // The same as the build mode's pair, over the home village's troops; nothing calls them.
    void showCampUnitAnimation(unsigned short campId);
    void resetCampUnitState(unsigned short campId);

    // Forgets the selection.
    void reset() { selection_.reset(); }

private:
    MapSelection selection_{{3, false}};
};

}  // namespace Game
