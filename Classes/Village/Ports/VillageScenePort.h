// What the model asks of the scene, the build mode and the HUD: unselect what the player has
// selected, the building-information bar and the HUD's mode. The scene installs it; every
// operation of the default does nothing (the HUD's mode is the build mode).
#pragma once

namespace Game {

class Building;
class Unit;

class VillageScenePort {
public:
    virtual ~VillageScenePort() = default;
    // Build mode: drop the selection of a building (and hide its bar) or of an obstacle.
    virtual void unselectBuilding() {}
    virtual void unselectObstale() {}
    // Build mode: the troops living in an army camp play while it is selected, and go back to
    // their spots when it is dropped.
    virtual void showCampUnitAnimation(unsigned short campId) { (void)campId; }
    virtual void resetCampUnitState(unsigned short campId) { (void)campId; }
    // Build mode: the view of a troop that joins the home army.
    virtual void buildUnit(Unit* unit) { (void)unit; }
    // The building-information bar of the current HUD: whether it shows, and rebuilding it for
    // a building (the village hides, rebuilds and shows it in that order).
    virtual bool getIsShow() const { return false; }
    virtual void hideBuildInfoUI() {}
    virtual void createUI(Building* building) { (void)building; }
    virtual void showBuildInfoUI() {}
    // The build-mode HUD points at one of its buttons (1: the shop).
    virtual void showBuildUICollage(int button) { (void)button; }
    // The HUD's current mode (0 build, 1 battle, 2 replay, 3 visit).
    virtual int getCurrMode() const { return 0; }
};

// The installed port (not owned; null restores the default).
VillageScenePort& villageScene();
void setVillageScene(VillageScenePort* port);

}  // namespace Game
