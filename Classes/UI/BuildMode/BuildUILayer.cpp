#include "UI/BuildMode/BuildUILayer.h"

#include "AppDelegate/GameManager.h"
#include "UI/BuildingInfoLayer.h"

namespace Game {

namespace {
void moveStarted() { GameManager::getInstance()->setisintoLeisure(true); }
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
        "leisureMoveEnd", [](float) { GameManager::getInstance()->setisintoLeisure(false); },
        kLeisureMoveSeconds);
}

void BuildUILayer::exitLeisureMode() {
    inLeisure_ = false;
    moveStarted();
    scheduleOnce(
        "leisureMoveEnd", [](float) { GameManager::getInstance()->setisintoLeisure(false); },
        kLeisureMoveSeconds);
}

}  // namespace Game
