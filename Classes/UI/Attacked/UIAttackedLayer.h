// The notice shown instead of the village while another player attacks it: a panel with the
// remaining time, counted down by the clock, a poll to the server every 3 s, and at 0 whatever
// the application set (loading starts again).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene.h"

namespace engine {
class TextLabel;
}

namespace Game {

class UIAttackedLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UIAttackedLayer)
    UIAttackedLayer();
    ~UIAttackedLayer() override;
    bool init() override;

    static constexpr uint32_t kPollSeconds = 3;

    // Stores the remaining seconds and shows them ("MINUTE_TIME" from a minute up, else "SECOND_TIME").
    void setFightTime(unsigned seconds);
    unsigned fightTime() const { return fightTime_; }
    // Called once when the count-down reaches 0 (the application restarts loading); unset: nothing.
    void setTimeOver(std::function<void()> fn) { timeOver_ = std::move(fn); }

    void update(float dt) override;

    const engine::TextLabel* timeLabel() const { return timeLabel_; }

private:
    void sendPoll();

    unsigned fightTime_ = 0;
    uint32_t lastStep_ = 0;
    uint32_t lastPoll_ = 0;
    engine::TextLabel* timeLabel_ = nullptr;
    std::function<void()> timeOver_;
};

}  // namespace Game
