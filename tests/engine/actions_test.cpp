/*
 * Checks timed actions on nodes by stepping a simulated host and reading the nodes back. A test
 * builds a running scene, passes an action to runAction, steps the host, then compares properties,
 * callback counts and the number of running actions. The frame counts assume 60 frames per second,
 * so 0.25 s is 15 frames. Two parameterised suites cover the end states of action kinds and sample
 * points of the easing curves. The remaining tests deal mostly with composition, timing and
 * lifetime, such as a node removed by its own action or an action reused after it ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/test/host.h"

namespace {

using namespace engine;
using engine::test::TestHost;

// A scene with one colour layer child, running.
struct Stage {
    // Members initialise in declaration order, so the host exists before the scene and the node
    // are created. Keep it first. The two pointers below own nothing, so a test that detaches the
    // node must not read it through them afterwards.
    TestHost host;
    Scene* scene = Scene::create();
    ColorLayer* node = ColorLayer::create(Color4B(255, 255, 255, 255), 100, 50);
    Stage() {
        host.runScene(scene);
        scene->addChild(node);
    }
};

// The parts last 1 + 2 + 1 = 4 s, which is 240 frames. The instant call at the end takes no frame
// of its own, so it has to run in the same frame that completes the fade-out.
TEST(Actions, LogoSequenceEndsOnFrame240WithTheNode) {
    Stage s;
    s.node->setOpacity(0);
    Node* calledWith = nullptr;
    uint64_t calledOn = 0;
    s.node->runAction(Sequence::create({FadeIn::create(1.0f), DelayTime::create(2.0f), FadeOut::create(1.0f),
                                        CallFunc::createWithNode([&](Node* n) {
                                            calledWith = n;
                                            // The frame index still counts the finished frames
                                            // while actions are being stepped, so the frame in
                                            // progress is one more: 239 + 1 = 240.
                                            calledOn = s.host.frameIndex() + 1;
                                        })}));
    s.host.step(30);
    // Half of the one-second fade gives 255 * 0.5 = 127.5, and the tolerance of 1 leaves the
    // rounding direction open.
    EXPECT_NEAR(s.node->opacity(), 128, 1);
    s.host.step(30);
    EXPECT_EQ(s.node->opacity(), 255);
    // 30 + 30 + 179 = 239 frames, one short of the end, which catches a sequence that finishes
    // early.
    s.host.step(179);
    EXPECT_EQ(calledWith, nullptr);
    EXPECT_EQ(s.node->runningActionCount(), 1u);
    s.host.step();
    EXPECT_EQ(calledWith, s.node);
    EXPECT_EQ(calledOn, 240u);
    EXPECT_EQ(s.node->opacity(), 0);
    EXPECT_EQ(s.node->runningActionCount(), 0u);
}

// One case of the end-state suite. The action comes from a factory because the parameter table is
// built when the tests are registered, before a Stage exists, and each test needs a fresh action.
struct EndState {
    std::string name;
    std::function<Action*()> make;
    std::function<void(ColorLayer*)> check;
};

class ActionEndState : public ::testing::TestWithParam<EndState> {};

// Starts from values that differ from the usual defaults, so that relative actions and absolute
// ones give different results. The table's expected numbers depend on these: position (10, 20),
// scale 2, rotation 30, colour 100 per channel and opacity 200.
TEST_P(ActionEndState, AfterItsDuration) {
    Stage s;
    s.node->setPosition(10, 20);
    s.node->setScale(2);
    s.node->setRotation(30);
    s.node->setColor({100, 100, 100});
    s.node->setOpacity(200);
    s.node->runAction(GetParam().make());
    // One second covers the longest case in the table. Shorter and instant actions must keep their
    // result for the rest of that time.
    s.host.advance(1.0);
    GetParam().check(s.node);
    EXPECT_EQ(s.node->runningActionCount(), 0u);
}

// A case added here must finish within one second, and its name must be unique and made of
// letters, digits or underscores, since it becomes part of the test name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ActionEndState,
    ::testing::Values(
        EndState{"MoveTo",
                 [] {
                     return MoveTo::create(1, {50, 60});
                 },
                 [](ColorLayer* n) {
                     EXPECT_TRUE(n->position().fuzzyEquals({50, 60}));
                 }},
        EndState{"MoveBy",
                 [] {
                     return MoveBy::create(0.5f, {5, -5});
                 },
                 [](ColorLayer* n) {
                     // Relative to the start: 10 + 5 = 15 and 20 - 5 = 15.
                     EXPECT_TRUE(n->position().fuzzyEquals({15, 15}));
                 }},
        EndState{"ScaleTo", [] { return ScaleTo::create(1, 1, 0.9f); },
                 [](ColorLayer* n) {
                     EXPECT_FLOAT_EQ(n->scaleX(), 1);
                     EXPECT_FLOAT_EQ(n->scaleY(), 0.9f);
                 }},
        EndState{"ScaleBy", [] { return ScaleBy::create(1, 1.5f); },
                 [](ColorLayer* n) { EXPECT_FLOAT_EQ(n->scaleY(), 3); }},
        EndState{"RotateTo", [] { return RotateTo::create(1, 10); },
                 [](ColorLayer* n) { EXPECT_FLOAT_EQ(n->rotation(), 10); }},
        EndState{"RotateToShortWay", [] { return RotateTo::create(1, 350); },
                 [](ColorLayer* n) { EXPECT_FLOAT_EQ(n->rotation(), -10); }},
        EndState{"RotateBy", [] { return RotateBy::create(1, 90); },
                 [](ColorLayer* n) { EXPECT_FLOAT_EQ(n->rotation(), 120); }},
        EndState{"FadeTo", [] { return FadeTo::create(1, 128); },
                 [](ColorLayer* n) { EXPECT_EQ(n->opacity(), 128); }},
        EndState{"FadeOut", [] { return FadeOut::create(1); },
                 [](ColorLayer* n) { EXPECT_EQ(n->opacity(), 0); }},
        EndState{"FadeIn", [] { return FadeIn::create(1); },
                 [](ColorLayer* n) { EXPECT_EQ(n->opacity(), 255); }},
        EndState{"TintTo", [] { return TintTo::create(1, 255, 0, 10); },
                 [](ColorLayer* n) {
                     EXPECT_EQ(n->color(), (Color3B{255, 0, 10}));
                 }},
        EndState{"TintBy", [] { return TintBy::create(1, -100, 50, 200); },
                 [](ColorLayer* n) {
                     // Channels clamp instead of wrapping: 100 - 100 = 0, 100 + 50 = 150, and 100
                     // + 200 = 300 is held at 255.
                     EXPECT_EQ(n->color(), (Color3B{0, 150, 255}));
                 }},
        EndState{"Blink", [] { return Blink::create(1, 3); },
                 [](ColorLayer* n) { EXPECT_TRUE(n->isVisible()); }},
        EndState{"Hide", [] { return Hide::create(); }, [](ColorLayer* n) { EXPECT_FALSE(n->isVisible()); }},
        EndState{"HideThenShow",
                 [] {
                     return Sequence::create({Hide::create(), DelayTime::create(0.5f), Show::create()});
                 },
                 [](ColorLayer* n) { EXPECT_TRUE(n->isVisible()); }},
        EndState{"Place",
                 [] {
                     return Place::create({1, 2});
                 },
                 [](ColorLayer* n) {
                     EXPECT_EQ(n->position(), (Vec2{1, 2}));
                 }},
        EndState{"SpawnOfUnequalParts",
                 [] {
                     return Spawn::create({MoveTo::create(1, {0, 0}), FadeTo::create(0.25f, 0)});
                 },
                 [](ColorLayer* n) {
                     EXPECT_TRUE(n->position().fuzzyEquals({0, 0}));
                     EXPECT_EQ(n->opacity(), 0);
                 }},
        EndState{"RepeatMoveBy",
                 [] {
                     // Each run starts where the one before it ended: four runs of 0.25 s move x
                     // from 10 to 14 and fill exactly one second.
                     return Repeat::create(MoveBy::create(0.25f, {1, 0}), 4);
                 },
                 [](ColorLayer* n) {
                     EXPECT_TRUE(n->position().fuzzyEquals({14, 20}));
                 }},
        EndState{"EasedMove",
                 [] {
                     return EaseSineOut::create(MoveTo::create(1, {0, 0}));
                 },
                 [](ColorLayer* n) {
                     EXPECT_TRUE(n->position().fuzzyEquals({0, 0}));
                 }},
        EndState{"ElasticScale", [] { return EaseElasticOut::create(ScaleTo::create(1, 1)); },
                 [](ColorLayer* n) { EXPECT_FLOAT_EQ(n->scale(), 1); }}),
    [](const auto& info) { return info.param.name; });

// A spawn lasts as long as its longest part. At frame 30 the half-second fade is complete while
// the move is halfway, at 60 * 0.5 = 30, so the spawn still counts as one running action.
TEST(Actions, SpawnPartsEndAtTheirOwnTimes) {
    Stage s;
    s.node->setPosition(0, 0);
    s.node->runAction(Spawn::create({MoveTo::create(1, {60, 0}), FadeTo::create(0.5f, 0)}));
    s.host.step(30);
    EXPECT_EQ(s.node->opacity(), 0);
    EXPECT_NEAR(s.node->position().x, 30, 1e-3);
    EXPECT_EQ(s.node->runningActionCount(), 1u);
    s.host.step(30);
    EXPECT_EQ(s.node->runningActionCount(), 0u);
}

// A cycle of 0.25 s is 15 frames, so 60 frames hold 4 calls. The second batch shows that no time
// is lost or gained between cycles, which would shift the count from 8.
TEST(Actions, RepeatForeverKeepsCycling) {
    Stage s;
    int calls = 0;
    s.node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })})));
    s.host.step(60);
    EXPECT_EQ(calls, 4);
    s.host.step(60);
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(s.node->runningActionCount(), 1u);
}

TEST(Actions, RepeatOfASequenceCallsOncePerRun) {
    Stage s;
    int calls = 0;
    s.node->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
    // Three runs of 6 frames need only 18 frames. The surplus would expose a fourth call.
    s.host.step(100);
    EXPECT_EQ(calls, 3);
}

// Both actions change opacity on the same node and still run side by side; tags alone tell them
// apart. Stopping one by its tag must leave the other in place.
TEST(Actions, TagsStopAndFind) {
    Stage s;
    Action* blink = RepeatForever::create(Sequence::create({FadeOut::create(1.5f), FadeIn::create(1.5f)}));
    blink->setTag(2);
    Action* fade = FadeOut::create(5);
    fade->setTag(1);
    s.node->runAction(blink);
    s.node->runAction(fade);
    EXPECT_EQ(s.node->actionByTag(2), blink);
    EXPECT_EQ(s.node->runningActionCount(), 2u);
    s.node->stopActionByTag(2);
    EXPECT_EQ(s.node->actionByTag(2), nullptr);
    EXPECT_EQ(s.node->actionByTag(1), fade);
    s.node->stopAllActions();
    EXPECT_EQ(s.node->runningActionCount(), 0u);
}

TEST(Actions, ClonesRunIndependently) {
    Stage s;
    auto* other = ColorLayer::create(Color4B(0, 0, 0, 255), 10, 10);
    s.scene->addChild(other);
    s.node->setPosition(0, 0);
    other->setPosition(100, 0);
    auto* move = MoveBy::create(1, {10, 0});
    move->setTag(7);
    s.node->runAction(move);
    // The copy is taken after the original was given to a node, yet it must carry only the
    // settings and the tag, not the link to that node. Both moves add 10 to their own node's
    // start: 0 becomes 10 and 100 becomes 110.
    Action* copy = move->clone();
    EXPECT_EQ(copy->tag(), 7);
    other->runAction(copy);
    s.host.advance(1);
    EXPECT_TRUE(s.node->position().fuzzyEquals({10, 0}));
    EXPECT_TRUE(other->position().fuzzyEquals({110, 0}));
}

TEST(Actions, ActionsOfANodeOutsideTheSceneWaitForIt) {
    Stage s;
    // No parent holds this node while the host steps, so the RefPtr keeps it alive.
    RefPtr<ColorLayer> loose(ColorLayer::create(Color4B(0, 0, 0, 255), 10, 10));
    loose->runAction(MoveTo::create(1, {60, 0}));
    s.host.step(60);
    EXPECT_EQ(loose->position(), (Vec2{0, 0}));
    s.scene->addChild(loose.get());
    // The 60 frames spent outside the scene do not count: after 30 more the one-second move is
    // only halfway, at 60 * 0.5 = 30.
    s.host.step(30);
    EXPECT_NEAR(loose->position().x, 30, 1e-3);
}

TEST(Actions, RemoveSelfInsideASequenceIsSafe) {
    Stage s;
    bool after = false;
    s.node->runAction(Sequence::create(
        {DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
    // The delay ends on frame 6, so 10 frames go past the removal. Only the scene is inspected
    // afterwards, because leaving the parent may have released the node.
    s.host.step(10);
    EXPECT_EQ(s.scene->childCount(), 0u);
    EXPECT_FALSE(after);  // clean-up stopped the rest of the sequence
}

// Here the removal comes from user code running inside the action step, so the sequence and its
// target must survive until the callback has returned.
TEST(Actions, NodeRemovingItselfInItsCallbackIsSafe) {
    Stage s;
    s.node->runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFunc::createWithNode([](Node* n) { n->removeFromParent(); })}));
    s.host.step(10);
    EXPECT_EQ(s.scene->childCount(), 0u);
}

// Game code derives its own interval actions.
class Shake : public ActionInterval {
public:
    static Shake* create(float d, float strength) {
        auto* a = new Shake();
        a->strength_ = strength;
        // A failed init happens before manage takes over the object, so it is deleted directly
        // here.
        if (!a->initWithDuration(d)) {
            delete a;
            return nullptr;
        }
        return manage(a);
    }
    // The copy constructor carries over strength_ along with the counter and the origin; the
    // origin is overwritten when the copy starts.
    Shake* clone() const override { return manage(cloneBase(new Shake(*this), *this)); }
    // The origin is read at the start and not at creation, so the shake is relative to wherever
    // the node is when the action begins.
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        origin_ = t->position();
    }
    void update(float t) override {
        ++updates;
        // The offset holds for the whole run and drops to zero at t = 1, so a completed run ends
        // on the origin.
        target()->setPosition(origin_ + Vec2(t < 1 ? strength_ : 0, 0));
    }
    void stop() override {
        // Also covers a run stopped midway, which would otherwise leave the node displaced. This
        // comes before the base call because it needs target(), and an ended action has none.
        target()->setPosition(origin_);
        ActionInterval::stop();
    }
    int updates = 0;

private:
    float strength_ = 0;
    Vec2 origin_;
};

TEST(Actions, SubclassedIntervalAction) {
    Stage s;
    s.node->setPosition(5, 5);
    auto* shake = Shake::create(0.5f, 3);
    RefPtr<Shake> keep(shake);
    s.node->runAction(shake);
    s.host.step(10);
    EXPECT_EQ(s.node->position(), (Vec2{8, 5}));
    // 10 + 20 = 30 frames complete the 0.5 s. Exactly 30 updates means one per frame, with no
    // extra one at the start or the end.
    s.host.step(20);
    EXPECT_EQ(s.node->position(), (Vec2{5, 5}));
    EXPECT_EQ(shake->updates, 30);
}

// A minimal progress target that stores what it is given without clamping, so tests see the exact
// values an action writes. It starts at 10, distinct from the targets used below.
struct Meter : Node, ProgressTarget {
    ENGINE_CREATE_FUNC(Meter)
    void setPercentage(float p) override { value = p; }
    float percentage() const override { return value; }
    float value = 10;
};

TEST(Actions, ProgressToWithZeroDurationJumps) {
    Stage s;
    auto* meter = Meter::create();
    s.scene->addChild(meter);
    meter->runAction(ProgressTo::create(0, 75));
    s.host.step();
    EXPECT_FLOAT_EQ(meter->value, 75);
    // The explicit start of 0 replaces the current 75, so halfway reads 50. Starting from 75 would
    // give 87.5.
    meter->runAction(ProgressFromTo::create(1, 0, 100));
    s.host.step(30);
    EXPECT_NEAR(meter->value, 50, 1e-3);
}

// A finished action runs again on its own object (a bar's jump reused every second), and a
// range changed before its first step is the one it jumps to.
TEST(Actions, AFinishedJumpRunsAgainWithItsNewRange) {
    Stage s;
    auto* meter = Meter::create();
    s.scene->addChild(meter);
    // The RefPtr keeps the action alive between runs, after the manager has let go of it.
    engine::RefPtr<ProgressFromTo> jump(ProgressFromTo::create(0, 10, 40));
    for (float to : {40.0f, 55.0f, 20.0f}) {
        // Starts each jump from the present value: 10 to 40, 40 to 55, then 55 down to 20.
        jump->setRange(meter->value, to);
        meter->runAction(jump.get());
        s.host.step();
        EXPECT_FLOAT_EQ(meter->value, to);
        // The ended action must have dropped its target before it can be run again.
        EXPECT_EQ(jump->target(), nullptr);
    }
    meter->runAction(jump.get());
    jump->setRange(20, 90);  // not stepped yet
    s.host.step();
    EXPECT_FLOAT_EQ(meter->value, 90);
}

// An ended action may hold the last reference to a node whose end removes that node's actions:
// the manager lets it go once its lists are whole again.
TEST(Actions, AnEndedActionMayTakeANodeWithRunningActionsAlong) {
    Stage s;
    engine::RefPtr<Node> other(Node::create());
    s.scene->addChild(other.get());
    other->runAction(engine::MoveBy::create(10, {1, 0}));
    other->removeFromParentAndCleanup(false);  // its action stays on it
    auto* owner = Node::create();
    s.scene->addChild(owner);
    // The closure owns a copy of the RefPtr. Its body is empty because what matters is its
    // destruction, which happens when the action is released and takes the node along.
    auto* holds = engine::CallFunc::create([kept = other]() {});
    other = nullptr;  // the call now holds the node's last reference
    owner->runAction(holds);
    s.host.step(2);
    EXPECT_EQ(s.host.director().actions().runningCount(owner), 0u);
    owner->runAction(engine::MoveBy::create(0.1f, {1, 0}));  // entries taken from the spares
    // The move needs 6 frames. Reaching exactly 1 shows that the manager still steps new actions
    // properly after the nested removal.
    s.host.step(10);
    EXPECT_FLOAT_EQ(owner->position().x, 1);
}

// One point on an easing curve: f evaluated at t should give expected, within 1e-4.
struct EaseSample {
    std::string name;
    std::function<float(float)> f;
    float t, expected;
};

class EasingValues : public ::testing::TestWithParam<EaseSample> {};

TEST_P(EasingValues, AtSamplePoints) { EXPECT_NEAR(GetParam().f(GetParam().t), GetParam().expected, 1e-4); }

namespace e = engine::easing;
// The ends matter as much as the middle: a plain 2^(10(t - 1)) would give about 0.00098 at t = 0,
// outside the tolerance, so expoIn0 requires an exact zero. The rate curves raise t to a power: in
// with rate 2 gives 0.5^2 = 0.25, and out with rate 10 gives 0.5^(1/10) = 0.933. Elastic and back
// curves may leave the range 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Curves, EasingValues,
    ::testing::Values(
        EaseSample{"sineIn0", e::sineIn, 0, 0}, EaseSample{"sineInHalf", e::sineIn, 0.5f, 0.292893f},
        EaseSample{"sineIn1", e::sineIn, 1, 1}, EaseSample{"sineOut0", e::sineOut, 0, 0},
        EaseSample{"sineOutHalf", e::sineOut, 0.5f, 0.707107f}, EaseSample{"sineOut1", e::sineOut, 1, 1},
        EaseSample{"sineInOutHalf", e::sineInOut, 0.5f, 0.5f},
        EaseSample{"sineInOutQuarter", e::sineInOut, 0.25f, 0.146447f},
        EaseSample{"inRate2", [](float t) { return e::in(t, 2); }, 0.5f, 0.25f},
        EaseSample{"outRate10", [](float t) { return e::out(t, 10); }, 0.5f, 0.933033f},
        EaseSample{"inOutRate2", [](float t) { return e::inOut(t, 2); }, 0.25f, 0.125f},
        EaseSample{"expoIn0", e::exponentialIn, 0, 0},
        EaseSample{"expoInHalf", e::exponentialIn, 0.5f, 0.03125f},
        EaseSample{"expoOutHalf", e::exponentialOut, 0.5f, 0.96875f},
        EaseSample{"expoOut1", e::exponentialOut, 1, 1},
        EaseSample{"elasticOutHalf", [](float t) { return e::elasticOut(t, 0.3f); }, 0.5f, 1.015625f},
        EaseSample{"elasticIn1", [](float t) { return e::elasticIn(t, 0.3f); }, 1, 1},
        EaseSample{"elasticInHalf", [](float t) { return e::elasticIn(t, 0.3f); }, 0.5f, -0.015625f},
        EaseSample{"bounceOutHalf", e::bounceOut, 0.5f, 0.765625f},
        EaseSample{"bounceOut1", e::bounceOut, 1, 1}, EaseSample{"bounceIn0", e::bounceIn, 0, 0},
        EaseSample{"backIn1", e::backIn, 1, 1}, EaseSample{"backInHalf", e::backIn, 0.5f, -0.0876975f},
        EaseSample{"backOutHalf", e::backOut, 0.5f, 1.0876975f},
        EaseSample{"backInOutHalf", e::backInOut, 0.5f, 0.5f}),
    [](const auto& info) { return info.param.name; });

TEST(Actions, EaseReshapesTheInnerAction) {
    Stage s;
    s.node->setPosition(0, 0);
    s.node->runAction(EaseSineOut::create(MoveTo::create(1, {100, 0})));
    s.host.step(30);
    EXPECT_NEAR(s.node->position().x, 70.7107, 1e-2);
    // Clears the unfinished move and its displacement, so the second curve is measured from 0 as
    // well.
    s.node->stopAllActions();
    s.node->setPosition(0, 0);
    s.node->runAction(EaseOut::create(MoveTo::create(1, {100, 0}), 10));
    s.host.step(30);
    EXPECT_NEAR(s.node->position().x, 93.3033, 1e-2);
}

}  // namespace

namespace {

// The action outlives its node here because the test holds a reference to it. Destroying the node
// must clear the action's target and take the action out of the manager, so that later frames do
// not touch freed memory.
TEST(Actions, DestroyingANodeRemovesItsActions) {
    engine::test::TestHost host;
    auto* scene = engine::Scene::create();
    host.runScene(scene);
    auto* node = engine::Node::create();
    scene->addChild(node);
    engine::RefPtr<engine::Action> kept(node->runAction(engine::MoveBy::create(10, {1, 0})));
    host.step();
    EXPECT_EQ(host.director().actions().runningCount(node), 1u);
    node->removeFromParent();  // the last reference to the node goes
    EXPECT_EQ(kept->target(), nullptr);
    host.step(5);  // nothing steps a dead target
    // Only the test's own reference is left, so the manager has released its share.
    EXPECT_EQ(kept->refCount(), 1);
}

}  // namespace
