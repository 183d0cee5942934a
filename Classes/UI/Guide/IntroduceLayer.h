// The guide narrator: shows the new-player guide for a step.
#pragma once

#include <cstdint>

#include "Village/Guide/GameGuideManager.h"
#include "engine/scene.h"

namespace Game {

class IntroduceLayer : public engine::Layer, public IGuideObserver {
public:
    ENGINE_CREATE_FUNC(IntroduceLayer)

    // PENDING: records the step; the narrator's window comes with the guide screens.
    void showGuideWithStep(uint32_t step) override { shownStep_ = step; }
    // Lets touches pass through to the layers below.
    void unlockSwallowTouch() { swallow_ = false; }
    bool swallowsTouches() const { return swallow_; }
    uint32_t shownStep() const { return shownStep_; }

private:
    bool swallow_ = true;
    uint32_t shownStep_ = 0;
};

}  // namespace Game
