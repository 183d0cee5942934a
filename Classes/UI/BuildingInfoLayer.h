// The building button bar of the build and visit HUDs: under a selected building or obstacle a
// caption naming it and a row of square buttons that slides up from below the screen. Every press
// comes back through onSelected with the button's tag, which opens the matching window on the
// HUD (one at a time, tag 4028) or runs the action.
#pragma once

#include <cstdint>
#include <vector>

#include "UI/BuildingInfo/BuildInfoDelegate.h"
#include "UI/Guide/IGameUIObject.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace engine {
class TextLabel;
}

namespace Game {

class Building;
class Obstacle;
class TrainFrameLayer;

class BuildingInfoLayer : public engine::Layer, public IBuildInfoDelegate, public IGameUIObject {
public:
    ENGINE_CREATE_FUNC(BuildingInfoLayer)
    // Its tag on the HUD.
    static constexpr int kTag = 4100;
    // The window a button opens sits on the HUD under this tag and z order.
    static constexpr int kBuildWindowTag = 4028;
    static constexpr int kBuildWindowZ = 2;
    static constexpr int kGuideArrowTag = 1212;
    static constexpr int kMaxButtons = 8;
    static constexpr float kSlideSeconds = 0.15f;
    static constexpr float kButtonGap = 10;
    ~BuildingInfoLayer() override;
    bool init() override;

    void setBuilding(Building* building);
    void setObstacle(Obstacle* obstacle);
    Building* getBuilding() const { return building_; }
    Obstacle* getObstacle() const { return obstacle_; }
    // Rebuild the caption and the row for the building or obstacle.
    void createUI(Building* building);
    void createUI(Obstacle* obstacle);
    // Lay the row out below the screen and slide it up; slide it down and hide it.
    void showBuildInfoUI();
    void hideBuildInfoUI();
    // The shown mark, kept by the bar's users (mode managers, village).
    virtual bool getIsShow() const { return shown_; }
    virtual void setIsShow(bool shown) { shown_ = shown; }
    // The last training window opened from the bar (not owned).
    virtual TrainFrameLayer* getTrainFrameLayer() const { return trainFrame_; }
    virtual void setTrainFrameLayer(TrainFrameLayer* layer) { trainFrame_ = layer; }
    void onSelected(int tag) override;
    void showGameGuideWithGuidePositionType(GameGuidePositionType type) override;

    // A visit of another village: the row's buttons go and the caption is emptied.
    void emptyRow();
    engine::Node* getIconNode() const { return iconNode_; }
    engine::TextLabel* getBuildInfoLabel() const { return caption_; }
    // The buttons in row order and the size that spaces them.
    const std::vector<engine::Node*>& buttons() const { return buttons_; }
    engine::Size buttonSize() const { return buttonSize_; }
    engine::Sprite* guideArrow() const { return guideArrow_.get(); }
    // How often the row was rebuilt (for inspection).
    int createCount() const { return created_; }

private:
    // The old row and its icon node go (a rebuild of either kind starts here).
    void clearRow();
    // The caption's text at its place; `scaled` for a building's caption.
    void showCaption(const std::string& text, int z, bool scaled);
    void makeIconNode();
    // Appends a made button: tag, delegate, the icon node at z.
    template <class N>
    N* addButton(N* node, int tag, int z);
    void putGuideArrowOn(engine::Node* button);
    // The window on the HUD at z 2 with tag 4028; false (nothing added) without a window or a HUD.
    bool addWindow(engine::Node* window);
    void click(int tag);
    void onCancelUpgradeAnswer(engine::RefCounted* button);
    void onGemFinishAnswer(engine::RefCounted* button);
    void onFreeHealAnswer(engine::RefCounted* button);
    void onGemHealAnswer(engine::RefCounted* button);
    void onXBowAnswer(engine::RefCounted* button);
    void onTemplateAnswer(engine::RefCounted* button);
    static bool confirmed(engine::RefCounted* button);

    Building* building_ = nullptr;
    Obstacle* obstacle_ = nullptr;
    bool shown_ = false;
    TrainFrameLayer* trainFrame_ = nullptr;
    engine::Node* iconNode_ = nullptr;
    engine::TextLabel* caption_ = nullptr;
    std::vector<engine::Node*> buttons_;
    engine::Size buttonSize_;
    engine::RefPtr<engine::Sprite> guideArrow_;
    int heroType_ = -1;
    uint32_t healGems_ = 0;
    uint32_t refillGems_ = 0;
    int created_ = 0;
};

}  // namespace Game
