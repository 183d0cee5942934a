#include "UI/BuildingInfoLayer.h"

#include "engine/label.h"

namespace Game {

bool BuildingInfoLayer::init() {
    if (!engine::Layer::init()) return false;
    setVisible(false);
    iconNode_ = engine::Node::create();
    addChild(iconNode_, 0);
    caption_ = engine::TextLabel::create("", "main.ttf", 24);
    if (caption_) addChild(caption_, 1);
    return true;
}

void BuildingInfoLayer::setBuilding(Building* building) {
    building_ = building;
    obstacle_ = nullptr;
}

void BuildingInfoLayer::setObstacle(Obstacle* obstacle) {
    obstacle_ = obstacle;
    building_ = nullptr;
}

void BuildingInfoLayer::createUI(Building* building) {
    building_ = building;
    ++created_;
}

void BuildingInfoLayer::createUI(Obstacle* obstacle) {
    obstacle_ = obstacle;
    ++created_;
}

void BuildingInfoLayer::showBuildInfoUI() { setVisible(true); }

void BuildingInfoLayer::hideBuildInfoUI() { setVisible(false); }

}  // namespace Game
