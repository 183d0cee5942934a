// The quest list.
#pragma once

#include "engine/scene.h"

namespace Game {

// PENDING: the quest rows, rewards and the quest guide's places come with the quest screens;
// until then it counts the reward-count refreshes the HUD asks for.
class UIQuestLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UIQuestLayer)
    static UIQuestLayer* initUIQuestLayer() { return create(); }
    void updateTakeRewardQuestNumber() { ++rewardUpdates_; }
    int rewardUpdates() const { return rewardUpdates_; }

private:
    int rewardUpdates_ = 0;
};

}  // namespace Game
