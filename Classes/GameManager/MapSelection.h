// The selection of one building or one obstacle on the map with the building-information bar of
// a mode's HUD: the build and visit modes share it, each with its own rules.
#pragma once

namespace Game {

class Building;
class BuildingInfoLayer;
class MainScene;
class Obstacle;
class VillageLayer;

class MapSelection {
public:
    struct Rules {
        int hudMode;                     // the HUD whose bar opens (0 build, 3 visit)
        bool guideHallWaitsForNarrator;  // in the guide the town hall's bar waits for the narrator
    };
    explicit MapSelection(Rules rules) : rules_(rules) {}

    // `scene` gives the HUD, `layer` is handed to the views.
    void bind(MainScene* scene, VillageLayer* layer) {
        scene_ = scene;
        layer_ = layer;
    }

    void selectBuilding(Building* building);
    void unselectBuilding();
    void selectObstale(Obstacle* obstacle);
    void unselectObstale();
    void showBuildingInfo(Building* building);
    void showObstaleBuildingInfo(Obstacle* obstacle);
    void hideBuildingInfo();
    void hideObstacleInfo();

    Building* building() const { return building_; }
    void setBuilding(Building* b) { building_ = b; }
    Obstacle* obstacle() const { return obstacle_; }
    void setObstacle(Obstacle* o) { obstacle_ = o; }
    bool barOpened() const { return barOpened_; }
    void setBarOpened(bool opened) { barOpened_ = opened; }
    void reset();

private:
    BuildingInfoLayer* bar() const;
    void hideBar();

    Rules rules_;
    MainScene* scene_ = nullptr;
    VillageLayer* layer_ = nullptr;
    Building* building_ = nullptr;
    Obstacle* obstacle_ = nullptr;
    bool barOpened_ = false;
};

}  // namespace Game
