#include "UI/BuildMode/BuildUILayer.h"

#include "AppDelegate/GameManager.h"

namespace Game {

namespace {
void moveStarted() { GameManager::getInstance()->setisintoLeisure(true); }
}  // namespace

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
