// The fixed-step clock of a battle, shared by live battles and replays. A master tick lasts
// 1/120 s; troops and heroes step every 2 ticks (1/60 s), projectiles every 3 (0.025 s),
// defences and the animation clock every 5 (1/24 s), always in the same order within a tick.
// Live, the main scene feeds it the frame time; headless, it is ticked directly. Whatever the
// frame rate, the same battle time gives the same steps, so a replay plays out as its battle.
#pragma once

#include <cstdint>

namespace Game {

// What the clock drives, in the order it calls it within one master tick.
class BattleSteps {
public:
    virtual ~BattleSteps() = default;
    // Defending heroes neither move nor draw random numbers before the battle has begun.
    virtual bool getBattleBegan() const = 0;
    // Tape issue and frame count: first in every 1/60 s step.
    virtual void updateBattleFrame() {}
    virtual void updateDefensiveHeroState(float dt) { (void)dt; }
    virtual void updateOffenceUnitState(float dt) { (void)dt; }
    virtual void updateOffenceHeroState(float dt) { (void)dt; }
    virtual void updateDefenceBuildingState(float dt) { (void)dt; }
    virtual void updateProjectileState(float dt) { (void)dt; }
    // The 1/24 s animation tick: the model's animation cursors, then the views that follow them.
    virtual void updateAnimationState() {}
};

class BattleClock {
public:
    static constexpr int kTicksPerSecond = 120;
    static constexpr int kUnitTicks = 2;
    static constexpr int kProjectileTicks = 3;
    static constexpr int kDefenceTicks = 5;
    static constexpr int kAnimationTicks = kDefenceTicks;
    static constexpr float kUnitDt = 1.0f / 60;
    static constexpr float kProjectileDt = 0.025f;
    static constexpr float kDefenceDt = 1.0f / 24;
    // A frame never runs more than this many ticks (0.25 s); the time beyond is dropped, so a
    // long stall slows the battle down instead of hanging the frame.
    static constexpr int kMaxTicksPerFeed = 30;

    // Starts from tick 0 with nothing accumulated; `steps` must outlive the run (or stop()).
    void start(BattleSteps* steps);
    // Nothing of the battle runs any more, not even the rest of the current tick.
    void stop();
    bool isRunning() const { return steps_ != nullptr; }
    // The battle stage begins: phase, frame and second counts start again from 0. Called from the
    // frame step of a tick, it makes that tick the first troop step of the new count (tick 2), as
    // the first step of a replay's clock is, so both run the same steps from there on.
    void restart();

    // Engine frame time in seconds: runs the master ticks it completes (at most
    // kMaxTicksPerFeed) and keeps the remainder for the next frame. Returns the ticks run.
    // A negative or non-finite time runs nothing.
    int feed(float seconds);
    // Headless: runs `count` master ticks.
    void tick(int count = 1);

    // Since start or the last restart.
    uint64_t ticks() const { return ticks_; }
    // 1/60 s steps.
    uint64_t frames() const { return ticks_ / kUnitTicks; }
    // Whole battle seconds.
    unsigned seconds() const { return static_cast<unsigned>(ticks_ / kTicksPerSecond); }

private:
    void runTick();

    BattleSteps* steps_ = nullptr;
    uint64_t ticks_ = 0;
    bool inTick_ = false;
    double pending_ = 0;  // seconds fed but not yet ticked
};

}  // namespace Game
