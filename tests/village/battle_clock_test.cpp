// The battle clock: the same battle time gives the same steps at any frame rate, in one order
// within a tick; it restarts with the battle stage and runs nothing once stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "Village/Battle/BattleClock.h"

namespace {

using Game::BattleClock;

// Counts every step and writes the order of one tick as letters.
struct Recorder : Game::BattleSteps {
    bool began = false;
    int frame = 0, defenders = 0, units = 0, heroes = 0, defences = 0, projectiles = 0, animation = 0;
    std::string order;
    std::vector<float> dts;
    BattleClock* stopOn = nullptr;  // stops this clock in the offence-unit step

    bool getBattleBegan() const override { return began; }
    void updateBattleFrame() override {
        ++frame;
        order += 'F';
    }
    void updateDefensiveHeroState(float dt) override {
        ++defenders;
        order += 'D';
        dts.push_back(dt);
    }
    void updateOffenceUnitState(float dt) override {
        ++units;
        order += 'U';
        dts.push_back(dt);
        if (stopOn) stopOn->stop();
    }
    void updateOffenceHeroState(float dt) override {
        ++heroes;
        order += 'H';
        dts.push_back(dt);
    }
    void updateDefenceBuildingState(float dt) override {
        ++defences;
        order += 'B';
        dts.push_back(dt);
    }
    void updateProjectileState(float dt) override {
        ++projectiles;
        order += 'P';
        dts.push_back(dt);
    }
    void updateAnimationState() override {
        ++animation;
        order += 'A';
    }

    std::vector<int> counts() const {
        return {frame, defenders, units, heroes, defences, projectiles, animation};
    }
};

// Feeds the frame lengths `cycles` times over.
std::vector<int> countsAfter(int cycles, const std::vector<float>& frames) {
    Recorder steps;
    steps.began = true;
    BattleClock clock;
    clock.start(&steps);
    for (int i = 0; i < cycles; ++i) {
        for (float dt : frames) clock.feed(dt);
    }
    std::vector<int> c = steps.counts();
    c.push_back(static_cast<int>(clock.ticks()));
    c.push_back(static_cast<int>(clock.seconds()));
    return c;
}

TEST(BattleClock, SameBattleTimeSameStepsAtAnyFrameRate) {
    // 10 s: 1200 ticks, 600 unit steps, 400 projectile steps, 240 defence and animation steps.
    const std::vector<int> expected{600, 600, 600, 600, 240, 400, 240, 1200, 10};
    EXPECT_EQ(countsAfter(300, {1.0f / 30}), expected);
    EXPECT_EQ(countsAfter(600, {1.0f / 60}), expected);
    EXPECT_EQ(countsAfter(1440, {1.0f / 144}), expected);
    // Irregular frames adding up to 0.1 s per cycle, one of them longer than a tick's worth.
    EXPECT_EQ(countsAfter(100, {0.013f, 0.002f, 0.031f, 0.0045f, 0.0495f}), expected);
}

TEST(BattleClock, OneOrderWithinATick) {
    Recorder steps;
    BattleClock clock;
    clock.start(&steps);
    // Ticks 1..30, one letter group per tick that ran anything.
    std::vector<std::string> perTick;
    for (int t = 1; t <= 30; ++t) {
        steps.order.clear();
        clock.tick();
        perTick.push_back(steps.order);
    }
    EXPECT_EQ(perTick[1], "FUH");      // tick 2: troops and heroes, no defending heroes yet
    EXPECT_EQ(perTick[2], "P");        // tick 3
    EXPECT_EQ(perTick[4], "BA");       // tick 5
    EXPECT_EQ(perTick[5], "FUHP");     // tick 6
    EXPECT_EQ(perTick[9], "FUHBA");    // tick 10
    EXPECT_EQ(perTick[29], "FUHBPA");  // tick 30: everything
    EXPECT_EQ(perTick[0], "");
    // Defending heroes step only once the battle has begun, right after the frame count.
    steps.began = true;
    steps.order.clear();
    steps.dts.clear();
    clock.tick(30);
    EXPECT_EQ(steps.order.substr(0, 4), "FDUH");
    EXPECT_EQ(steps.defenders, 15);
    // Every step gets its fixed dt.
    for (float dt : steps.dts) {
        EXPECT_TRUE(dt == BattleClock::kUnitDt || dt == BattleClock::kProjectileDt ||
                    dt == BattleClock::kDefenceDt);
    }
    EXPECT_FLOAT_EQ(BattleClock::kUnitDt * 60, 1.0f);
    EXPECT_FLOAT_EQ(BattleClock::kDefenceDt * 24, 1.0f);
}

TEST(BattleClock, RestartsWithTheBattleStage) {
    Recorder steps;
    BattleClock clock;
    clock.start(&steps);
    clock.feed(12.5f);  // a long frame runs at most 30 ticks
    EXPECT_EQ(clock.ticks(), 30u);
    clock.tick(3600 - 30);  // the 30 s wait
    EXPECT_EQ(clock.seconds(), 30u);
    EXPECT_EQ(clock.frames(), 1800u);
    clock.tick(7);  // tick 7 of a new second
    clock.restart();
    EXPECT_EQ(clock.ticks(), 0u);
    EXPECT_EQ(clock.seconds(), 0u);
    // The phase starts again: the first troop step is 2 ticks on, the first defence step 5.
    steps.order.clear();
    clock.tick(5);
    EXPECT_EQ(steps.order, "FUHPFUHBA");
    clock.tick(BattleClock::kTicksPerSecond * 180 - 5);
    EXPECT_EQ(clock.seconds(), 180u);
    EXPECT_EQ(clock.frames(), 180u * 60);
}

// The battle stage begins in the frame step of a live battle (the first deployment): from there
// on its clock runs the steps of a replay's clock started at that moment, whose first frame step
// is its tick 2.
TEST(BattleClock, ARestartInTheFrameStepRunsOnAsAFreshClock) {
    struct Restarting : Recorder {
        BattleClock* clock = nullptr;
        int restartOn = 0;
        void updateBattleFrame() override {
            Recorder::updateBattleFrame();
            if (frame == restartOn) clock->restart();
        }
    };
    for (const int restartOn : {1, 4, 7}) {
        SCOPED_TRACE(restartOn);
        Restarting live;
        BattleClock liveClock;
        live.clock = &liveClock;
        live.restartOn = restartOn;
        liveClock.start(&live);
        while (live.frame < restartOn) liveClock.tick();
        EXPECT_EQ(liveClock.ticks(), 2u);
        live.order.clear();
        liveClock.tick(60);

        Recorder replay;
        BattleClock replayClock;
        replayClock.start(&replay);
        replayClock.tick(2);
        replay.order.clear();
        replayClock.tick(60);
        EXPECT_EQ(live.order, replay.order);
        EXPECT_EQ(liveClock.ticks(), replayClock.ticks());
    }
}

TEST(BattleClock, NothingRunsAfterStop) {
    Recorder steps;
    BattleClock clock;
    EXPECT_EQ(clock.feed(1.0f), 0);  // not started
    clock.start(&steps);
    EXPECT_EQ(clock.feed(NAN), 0);
    EXPECT_EQ(clock.feed(-0.1f), 0);
    EXPECT_EQ(clock.ticks(), 0u);
    // A step that ends the battle stops the rest of its tick and of the frame.
    steps.stopOn = &clock;
    EXPECT_EQ(clock.feed(0.1f), 2);
    EXPECT_EQ(steps.order, "FU");
    EXPECT_FALSE(clock.isRunning());
    const std::vector<int> before = steps.counts();
    clock.tick(100);
    clock.feed(1.0f);
    EXPECT_EQ(steps.counts(), before);
}

}  // namespace
