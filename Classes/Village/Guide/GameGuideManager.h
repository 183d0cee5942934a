// The state of the new-player guide: whether it runs, its current step, and the guide layer that
// shows each step.
#pragma once

#include <cstdint>

#include "Base/Common/SingletonManager.h"

namespace Game {

class IGuideObserver {
public:
    virtual ~IGuideObserver() = default;
    virtual void showGuideWithStep(uint32_t step) = 0;
};

class GameGuideManager : public Base::Singleton<GameGuideManager> {
public:
    bool checkIsInGuideState() const { return inGuide_; }
    void setInGuideState(bool on) { inGuide_ = on; }
    uint32_t getNowGuideStep() const { return step_; }
    void setNowGuideStep(uint32_t step) { step_ = step; }
    void setGuideObserver(IGuideObserver* observer) { observer_ = observer; }
    IGuideObserver* getGuideObserver() const { return observer_; }
    // A guide step has been done: the guide layer shows the step that follows from it.
    void notifyFinishGuide(uint32_t step);

private:
    bool inGuide_ = false;
    uint32_t step_ = 0;
    IGuideObserver* observer_ = nullptr;
};

}  // namespace Game
