// Build mode: the home village, with its selection and building purchase.
#pragma once

#include "Base/Common/SingletonManager.h"
#include "GameManager/GameModeSpecificManager.h"

namespace Game {

class Hero;
class Unit;

class BuildManager : public Base::Singleton<BuildManager>, public GameModeSpecificManager {
public:
    void updateState(float dt) override;
    // Ends a building purchase in progress (false: cancelled).
    void endBuyBuilding(bool confirmed);
    void beginBuyBuilding() { buying_ = true; }
    bool isBuyingBuilding() const { return buying_; }
    // Forgets the selected building (and hides its information bar).
    void unselectBuilding();
    void unselectObstale();
    // The view of a hero of the home village, made with this mode's hero view factory.
    void buildHero(Hero* hero);
    // The troops living in an army camp play their camp animation (the camp is selected), or go
    // back to standing (it is dropped after a move).
    void showCampUnitAnimation(unsigned short campId);
    void resetCampUnitState(unsigned short campId);
    void selectBuilding(unsigned id) { selectedBuilding_ = id; }
    unsigned selectedBuilding() const { return selectedBuilding_; }
    // Makes the view of a troop that joins the home army (BuildManagerUnits.cpp).
    void buildUnit(Unit* unit);
    // Forgets the selection and the purchase state.
    void reset();

private:
    bool buying_ = false;
    unsigned selectedBuilding_ = 0;
    unsigned selectedObstacle_ = 0;
};

}  // namespace Game
