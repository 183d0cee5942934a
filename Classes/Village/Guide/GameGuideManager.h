// The state of the new-player guide: the current step (0 to 9 while it runs, 20 once finished),
// whether that step is done, the building a step points at, and the guide layer that shows each
// step. Made on first use and released at relogin; init takes the finished flag of the home village.
#pragma once

#include <cstdint>

#include "Base/Common/SingletonManager.h"

namespace Game {

class IGuideObserver {
public:
    virtual ~IGuideObserver() = default;
    virtual void showGuideWithStep(uint32_t step) = 0;
    virtual void onAttackButtonSelected() {}
    virtual void onShopButtonSelected() {}
    virtual void moveOutScreen() {}
    virtual void moveBackScreen() {}
    // Whether the narrator has stopped moving.
    virtual bool onCheckIsMovingEnd() { return true; }
};

using GameGuideSteps = uint32_t;

class GameGuideManager : public Base::Singleton<GameGuideManager> {
public:
    static constexpr GameGuideSteps kLastStep = 9;
    static constexpr GameGuideSteps kFinished = 20;

    bool init() override;
    // Whether a step still needs guiding: never once the guide was finished at initialisation;
    // a later step always; the current one until it is done.
    bool checkNeedGuide(GameGuideSteps step) const;
    bool checkIsInGuideState() const { return checkNeedGuide(step_); }
    GameGuideSteps getNowGuideStep() const { return step_; }
    // 1 build, 2 upgrade, 3 train, 0 none.
    uint32_t getNowGuideType() const;
    static uint32_t getBuildingTypeWithStep(GameGuideSteps step);
    // The step is done: the guide layer shows the next one, or after the last the guide ends
    // (the village's flag, the stored "playCGTag", the shop badge).
    void notifyFinishGuide(GameGuideSteps step);
    void setGuideObserver(IGuideObserver* observer) { observer_ = observer; }
    IGuideObserver* getGuideObserver() const { return observer_; }
    void setBuildingId(int32_t id) { buildingId_ = id; }
    int32_t getBuildingId() const { return buildingId_; }
    // For a screen or test that starts the guide without a home village: running (at step 0) or not.
    void setInGuideState(bool on);
    void setNowGuideStep(GameGuideSteps step) {
        step_ = step;
        stepDone_ = false;
    }

private:
    int32_t buildingId_ = -1;
    bool guideFinished_ = true;
    bool stepDone_ = false;
    GameGuideSteps step_ = 0;
    IGuideObserver* observer_ = nullptr;
    bool needGuide_ = false;
};

}  // namespace Game
