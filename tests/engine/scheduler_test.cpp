/*
 * Checks when and in what order the scheduler runs timers and per-frame updates, by stepping a
 * test host and counting calls. A host step advances time by 1/60 s, so 60 steps make one second
 * and the expected frame numbers can be worked out exactly. Callbacks often change the schedule
 * they are running in, or drop the objects they belong to, and the tests fix what happens then.
 * Timers are found by target and key together; nodes also schedule through their own methods,
 * which tie the timers to their place in the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/test/host.h"

namespace {

using engine::Node;
using engine::test::TestHost;

struct Target : engine::RefCounted {};

// One row of the table below: a timer interval in seconds and the calls expected from 60 frames.
struct Cadence {
    float interval;
    int calls;
};

class TimerCadence : public ::testing::TestWithParam<Cadence> {};

TEST_P(TimerCadence, OneSecondAtSixtyFrames) {
    TestHost host;
    engine::RefPtr<Target> target(engine::manage(new Target));
    int calls = 0;
    host.director().scheduler().schedule(
        target.get(), "tick", [&](float) { ++calls; }, GetParam().interval);
    host.step(60);
    EXPECT_EQ(calls, GetParam().calls);
}

// An interval of 0 means once per frame. Intervals that don't fit whole frames must carry their
// remainder over: 0.025 s is 1.5 frames, and 40 calls in a second come out only if the half frame
// is kept. Dropping it would round up to 2 frames and give 30.
INSTANTIATE_TEST_SUITE_P(Intervals, TimerCadence,
                         ::testing::Values(Cadence{0.f, 60}, Cadence{1.f / 60, 60}, Cadence{0.025f, 40},
                                           Cadence{1.f / 24, 24}, Cadence{0.1f, 10}, Cadence{1.0f, 1}),
                         [](const auto& info) {
                             // The index keeps the names unique, since the first two cases both
                             // expect 60 calls.
                             return "case" + std::to_string(info.index) + "_calls" +
                                    std::to_string(info.param.calls);
                         });

TEST(Scheduler, OneShotAfterTwoSecondsFiresOnFrame120) {
    TestHost host;
    engine::RefPtr<Target> target(engine::manage(new Target));
    uint64_t firedOn = 0;
    int calls = 0;
    host.director().scheduler().scheduleOnce(
        target.get(), "once",
        [&](float) {
            ++calls;
            // The host's index still counts finished steps while a callback runs, so one is added
            // to name the current frame.
            firedOn = host.frameIndex() + 1;  // the step in progress
        },
        2.0f);
    host.step(300);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(firedOn, 120u);
    EXPECT_FALSE(host.director().scheduler().isScheduled(target.get(), "once"));
}

TEST(Scheduler, RepeatCountGivesOneMoreCall) {
    // The count is of repeats after the first call: 0 gives one call and 5 gives six. 20 frames
    // leave plenty to spare, so a timer that ran on would be caught.
    for (unsigned repeat : {0u, 1u, 5u}) {
        TestHost host;
        engine::RefPtr<Target> target(engine::manage(new Target));
        int calls = 0;
        host.director().scheduler().schedule(
            target.get(), "r", [&](float) { ++calls; }, 0, repeat);
        host.step(20);
        EXPECT_EQ(calls, static_cast<int>(repeat) + 1) << "repeat " << repeat;
    }
}

TEST(Scheduler, DelayThenInterval) {
    TestHost host;
    engine::RefPtr<Target> target(engine::manage(new Target));
    std::vector<uint64_t> frames;
    // The delay takes the place of the first interval and is not added to it: the first call comes
    // at 1.0 s, frame 60, and the next ones 30 frames apart. Adding the two would put the first
    // call at frame 90.
    host.director().scheduler().schedule(
        target.get(), "d", [&](float) { frames.push_back(host.frameIndex() + 1); }, 0.5f,
        engine::kRepeatForever, 1.0f);
    host.step(120);
    EXPECT_EQ(frames, (std::vector<uint64_t>{60, 90, 120}));
}

TEST(Scheduler, ReschedulingTheSameKeyChangesNothing) {
    TestHost host;
    engine::RefPtr<Target> target(engine::manage(new Target));
    auto& s = host.director().scheduler();
    int calls = 0;
    ASSERT_TRUE(s.schedule(
        target.get(), "t", [&](float) { ++calls; }, 1.0f));
    host.step(30);
    // Three outcomes can be told apart by the count: 1 if the first timer runs on, 0 if it were
    // restarted at frame 30, and 100 or more if the new callback had replaced the old.
    EXPECT_FALSE(s.schedule(
        target.get(), "t", [&](float) { calls += 100; }, 0.1f));
    host.step(30);
    EXPECT_EQ(calls, 1);  // the first timer, its interval and elapsed time kept
    auto timers = s.timersOf(target.get());
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(timers[0].interval), 1.0f);
}

// A timer after an ended one starts afresh (ended timers are kept for the next), and a callback
// holding its target's last reference may take the target along when the timer ends.
TEST(Scheduler, TimersAfterEndedOnesStartAfresh) {
    TestHost host;
    auto& s = host.director().scheduler();
    engine::RefPtr<Target> target(engine::manage(new Target));
    int first = 0, second = 0;
    // One repeat means two calls, on frames 30 and 60, so the timer has ended well before frame
    // 90.
    s.schedule(
        target.get(), "first", [&](float) { ++first; }, 0.5f, 1);
    host.step(90);
    EXPECT_EQ(first, 2);
    EXPECT_TRUE(s.timersOf(target.get()).empty());
    // The key, call count and elapsed time read back below must be the new timer's own, with
    // nothing left from "first". Its delay of 0.25 s is 15 frames, and the next call follows 60
    // frames later.
    s.schedule(
        target.get(), "second", [&](float) { ++second; }, 1.0f, engine::kRepeatForever, 0.25f);
    auto timers = s.timersOf(target.get());
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].key, "second");
    EXPECT_EQ(timers[0].calls, 0u);
    EXPECT_DOUBLE_EQ(timers[0].elapsed, 0);
    host.step(15);
    EXPECT_EQ(second, 1);  // after its own delay
    host.step(60);
    EXPECT_EQ(second, 2);
    engine::RefPtr<Target> held(engine::manage(new Target));
    // The lambda's copy of held keeps that object alive. The timer runs once and ends, and
    // destroying its callback then destroys the object, while the scheduler is still tidying up.
    // The timer's own target is a different object and stays.
    s.schedule(
        target.get(), "holds", [kept = held](float) {}, 0, 0);
    held = nullptr;  // the callback holds the last reference
    host.step(2);
    EXPECT_EQ(s.timersOf(target.get()).size(), 1u);  // "second" alone
}

TEST(Scheduler, CallbackMayUnscheduleItself) {
    TestHost host;
    engine::RefPtr<Target> target(engine::manage(new Target));
    auto& s = host.director().scheduler();
    int calls = 0;
    s.schedule(
        target.get(), "self",
        [&](float) {
            // The callback removes the timer that is running it, so the scheduler has to keep the
            // callable intact until the call returns.
            if (++calls == 3) s.unschedule(target.get(), "self");
        },
        0);
    host.step(10);
    EXPECT_EQ(calls, 3);
}

TEST(Scheduler, OrderInAFrameActionsUpdatesByPriorityThenTimers) {
    TestHost host;
    engine::RefPtr<Target> a(engine::manage(new Target)), b(engine::manage(new Target)),
        c(engine::manage(new Target));
    auto& s = host.director().scheduler();
    std::vector<std::string> order;
    // Updates run before timers, by rising priority whatever the order they were registered in.
    // Timers run in the order they were scheduled across all targets: "heroes" comes after
    // "defences" though it shares its target with "projectile".
    s.schedule(
        a.get(), "projectile", [&](float) { order.push_back("projectile"); }, 0);
    s.schedule(
        a.get(), "troops", [&](float) { order.push_back("troops"); }, 0);
    s.scheduleUpdate(b.get(), 5, [&](float) { order.push_back("u5"); });
    s.scheduleUpdate(c.get(), -1, [&](float) { order.push_back("u-1"); });
    s.scheduleUpdate(a.get(), 0, [&](float) { order.push_back("u0"); });
    s.schedule(
        b.get(), "defences", [&](float) { order.push_back("defences"); }, 0);
    s.schedule(
        a.get(), "heroes", [&](float) { order.push_back("heroes"); }, 0);
    host.step();
    EXPECT_EQ(order,
              (std::vector<std::string>{"u-1", "u0", "u5", "projectile", "troops", "defences", "heroes"}));
}

TEST(Scheduler, TimersAddedDuringATickStartNextTickAndRemovalsApplyAtOnce) {
    TestHost host;
    engine::RefPtr<Target> t(engine::manage(new Target));
    auto& s = host.director().scheduler();
    int late = 0, victim = 0;
    // Runs ahead of "victim" because it was scheduled first. So the removal hits a timer whose
    // turn in the same tick is still to come, and the addition is made while the timers are being
    // walked.
    s.schedule(
        t.get(), "first",
        [&](float) {
            s.schedule(
                t.get(), "late", [&](float) { ++late; }, 0);
            s.unschedule(t.get(), "victim");
        },
        0, 0);
    s.schedule(
        t.get(), "victim", [&](float) { ++victim; }, 0);
    host.step();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(victim, 0);
    host.step();
    EXPECT_EQ(late, 1);
}

TEST(Scheduler, TimeScaleStretchesTime) {
    TestHost host;
    engine::RefPtr<Target> t(engine::manage(new Target));
    auto& s = host.director().scheduler();
    int calls = 0;
    s.schedule(
        t.get(), "x", [&](float) { ++calls; }, 0.1f);
    s.setTimeScale(2.0f);
    // 60 frames are 1 s of real steps but 2 s of scaled time, which holds 20 intervals of 0.1 s.
    host.step(60);
    EXPECT_EQ(calls, 20);
}

TEST(Scheduler, NodeTimersAreHeldUntilTheNodeEnters) {
    TestHost host;
    auto* scene = engine::Scene::create();
    host.runScene(scene);
    engine::RefPtr<Node> node(Node::create());
    std::vector<uint64_t> frames;
    node->scheduleOnce(
        "ghost", [&](float) { frames.push_back(host.frameIndex() + 1); }, 0.5f);
    // The node is outside the scene, so its timer gathers no time in these 100 frames. The 0.5 s
    // start counting when it enters, which gives frame 100 + 30 = 130.
    host.step(100);
    EXPECT_TRUE(frames.empty());
    scene->addChild(node.get());
    host.step(30);
    EXPECT_EQ(frames, (std::vector<uint64_t>{130}));
}

// A plain counted object has no scene to enter, so its timers must run from the moment they are
// scheduled.
TEST(Scheduler, NonNodeTargetsRunUnpaused) {
    TestHost host;
    engine::RefPtr<Target> manager(engine::manage(new Target));
    int calls = 0;
    host.director().scheduler().scheduleOnce(
        manager.get(), "cloud", [&](float) { ++calls; }, 1.0f);
    host.step(60);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, DestroyingANodeUnschedulesItsTimers) {
    TestHost host;
    auto* scene = engine::Scene::create();
    host.runScene(scene);
    int calls = 0;
    {
        auto* node = Node::create();
        scene->addChild(node);
        node->schedule(
            "t", [&](float) { ++calls; }, 0);
        node->scheduleUpdate();
        host.step();
        EXPECT_EQ(calls, 1);
        node->removeFromParent();  // the last reference goes
    }
    // Counted before any further step: the timer and the update have to go with the node itself,
    // not at some later tick.
    EXPECT_EQ(host.director().scheduler().timerCount(), 0u);
    host.step(5);
    EXPECT_EQ(calls, 1);
}

// Removal drops the scene's reference in the middle of the node's own callback. Something must
// hold the node until the call returns, or the read of its parent would touch freed memory.
TEST(Scheduler, NodeRemovingItselfInItsTimerIsSafe) {
    TestHost host;
    auto* scene = engine::Scene::create();
    host.runScene(scene);
    auto* node = Node::create();
    scene->addChild(node);
    bool ran = false;
    node->schedule(
        "bye",
        [node, &ran](float) {
            node->removeFromParent();
            ran = true;
            EXPECT_EQ(node->parent(), nullptr);  // still alive for the rest of the call
        },
        0);
    host.step(3);
    EXPECT_TRUE(ran);
    EXPECT_EQ(scene->childCount(), 0u);
}

}  // namespace

namespace {

TEST(Scheduler, UpdateRegisteredDuringATickRunsOnceNextTick) {
    engine::test::TestHost host;
    engine::RefPtr<Target> a(engine::manage(new Target)), b(engine::manage(new Target));
    auto& s = host.director().scheduler();
    std::vector<std::string> order;
    s.scheduleUpdate(a.get(), 5, [&](float) {
        order.push_back("a");
        // Priority -5 would sort b ahead of a, but it joins too late for the current tick. In the
        // second tick b runs first, and a then registers it again, which must not make it run
        // twice.
        s.scheduleUpdate(b.get(), -5, [&](float) { order.push_back("b"); });
    });
    host.step();
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    host.step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
}

}  // namespace

namespace {

TEST(Scheduler, PauseResumeAndUnscheduleAllOfATarget) {
    engine::test::TestHost host;
    engine::RefPtr<Target> t(engine::manage(new Target)), other(engine::manage(new Target));
    auto& s = host.director().scheduler();
    // The key is made from this variable's address, so it needs storage that stays put while the
    // timer exists.
    static const int kTag = 0;
    int a = 0, b = 0, c = 0;
    s.schedule(
        t.get(), "a", [&](float) { ++a; }, 0);
    s.schedule(
        t.get(), engine::scheduleKey(&kTag), [&](float) { ++b; }, 0);
    s.schedule(
        other.get(), "c", [&](float) { ++c; }, 0);
    EXPECT_TRUE(s.isScheduled(t.get(), engine::scheduleKey(&kTag)));
    s.pauseTarget(t.get());
    host.step(3);
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(c, 3);
    s.resumeTarget(t.get());
    host.step(2);
    // Two calls for two frames: the three paused frames are not made up for on resuming.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    s.unscheduleAll(t.get());
    host.step(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(c, 7);
    EXPECT_EQ(s.timerCount(), 1u);
}

TEST(Scheduler, LongFrameCatchesUp) {
    engine::test::TestHost host;
    engine::RefPtr<Target> t(engine::manage(new Target));
    int calls = 0;
    float lastDt = 0;
    host.director().scheduler().schedule(
        t.get(), "x",
        [&](float dt) {
            ++calls;
            lastDt = dt;
        },
        0.1f);
    // Steps the director directly to choose the frame length. 0.55 s holds five intervals of 0.1
    // s, each reported to the callback as 0.1 and not as the whole frame; the 0.05 s left over
    // joins the next 0.05 s step to make the sixth call.
    host.director().step(0.55f);
    EXPECT_EQ(calls, 5);
    EXPECT_FLOAT_EQ(lastDt, 0.1f);
    host.director().step(0.05f);
    EXPECT_EQ(calls, 6);
}

}  // namespace
