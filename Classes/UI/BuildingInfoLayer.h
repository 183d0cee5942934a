// The building-information bar of the build and visit HUDs: the buttons under a selected building
// or obstacle. PENDING: its buttons and their windows come with the HUD's button bar; until then
// the bar keeps what it shows and whether it is shown.
#pragma once

#include "engine/scene.h"

namespace engine {
class TextLabel;
}

namespace Game {

class Building;
class Obstacle;

class BuildingInfoLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(BuildingInfoLayer)
    // Its tag on the HUD.
    static constexpr int kTag = 4100;
    bool init() override;

    void setBuilding(Building* building);
    void setObstacle(Obstacle* obstacle);
    Building* getBuilding() const { return building_; }
    Obstacle* getObstacle() const { return obstacle_; }
    // Builds the buttons for the building or obstacle.
    void createUI(Building* building);
    void createUI(Obstacle* obstacle);
    void showBuildInfoUI();
    void hideBuildInfoUI();
    // The shown mark, kept by the managers beside the bar's own visibility.
    bool getIsShow() const { return shown_; }
    void setIsShow(bool shown) { shown_ = shown; }
    // The node holding the selected object's icon, and the caption naming it.
    engine::Node* iconNode() const { return iconNode_; }
    engine::TextLabel* captionLabel() const { return caption_; }
    // How often the buttons were built (for inspection).
    int createCount() const { return created_; }

private:
    Building* building_ = nullptr;
    Obstacle* obstacle_ = nullptr;
    engine::Node* iconNode_ = nullptr;
    engine::TextLabel* caption_ = nullptr;
    bool shown_ = false;
    int created_ = 0;
};

}  // namespace Game
