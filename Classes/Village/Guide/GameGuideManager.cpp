#include "Village/Guide/GameGuideManager.h"

namespace Game {

void GameGuideManager::notifyFinishGuide(uint32_t step) {
    if (!inGuide_) return;
    if (observer_) observer_->showGuideWithStep(step);
}

}  // namespace Game
