/*
 * Tracks how far a new player has come through the guide and tells the attached observer which
 * step to show. A caller reports a completed step, the state moves on to the following one, and
 * the queries answer from that state. The home village supplies the finished flag at init and is
 * given it back when the last step is reported.
 */
#include "Village/Guide/GameGuideManager.h"

#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

bool GameGuideManager::init() {
    buildingId_ = -1;
    step_ = 0;
    stepDone_ = false;
    observer_ = nullptr;
    // Without a home village there is nobody to guide.
    guideFinished_ = !homeVillage || homeVillage->getFinishGuide();
    needGuide_ = !guideFinished_;
    return true;
}

void GameGuideManager::setInGuideState(bool on) {
    guideFinished_ = !on;
    needGuide_ = on;
}

// After the last step step_ is 20 and stepDone_ stays true, so steps 0 to 20 answer false even
// though guideFinished_ is not changed then.
bool GameGuideManager::checkNeedGuide(GameGuideSteps step) const {
    if (guideFinished_) return false;
    if (step > step_) return true;
    return step == step_ && !stepDone_;
}

uint32_t GameGuideManager::getNowGuideType() const {
    switch (step_) {
        case 3:
        case 7:
        case 8:
            return 1;
        case 4:
            return 3;
        case 9:
            return 2;
        default:
            return 0;
    }
}

uint32_t GameGuideManager::getBuildingTypeWithStep(GameGuideSteps step) {
    switch (step) {
        case 3:
        case 4:
            return kBuildingBarrack;
        case 7:
            return kBuildingCannon;
        case 8:
            return kBuildingBuilderHut;
        case 9:
            return kBuildingTownHall;
        default:
            return 0;
    }
}

void GameGuideManager::notifyFinishGuide(GameGuideSteps step) {
    // The reported step replaces the current one: reporting 3 makes 4 current. The state moves
    // before the observer is called, so queries made from showGuideWithStep see the new step.
    step_ = step;
    stepDone_ = true;
    if (step < kLastStep) {
        step_ = step + 1;
        stepDone_ = false;
        if (!observer_) {
            engine::log("guide step %u: no guide layer to show it\n", static_cast<unsigned>(step_));
            return;
        }
        observer_->showGuideWithStep(step_);
        return;
    }
    step_ = kFinished;
    if (observer_) observer_->showGuideWithStep(kFinished);
    if (homeVillage) homeVillage->setFinishGuide();
    villagePlatform().storeUserSetting("playCGTag", false);
    if (homeVillage) homeVillage->notifyShopUpdate(homeVillage->openBuildingNumber());
}

}  // namespace Game
