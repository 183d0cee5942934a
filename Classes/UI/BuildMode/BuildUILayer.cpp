#include "UI/BuildMode/BuildUILayer.h"

#include "UI/BuildingInfoLayer.h"
#include "Widgets/GameServices.h"

namespace Game {

namespace {
void moveStarted() { serviceSetIntoLeisure(true); }
}  // namespace

bool BuildUILayer::init() {
    if (!UIBaseLayer::init()) return false;
    infoBar_ = BuildingInfoLayer::create();
    if (infoBar_) addChild(infoBar_, 0, BuildingInfoLayer::kTag);
    return true;
}

void BuildUILayer::intoLeisureMode() {
    inLeisure_ = true;
    moveStarted();
    scheduleOnce(
        "leisureMoveEnd", [](float) { serviceSetIntoLeisure(false); }, kLeisureMoveSeconds);
}

void BuildUILayer::exitLeisureMode() {
    inLeisure_ = false;
    moveStarted();
    scheduleOnce(
        "leisureMoveEnd", [](float) { serviceSetIntoLeisure(false); }, kLeisureMoveSeconds);
}

}  // namespace Game
