// The pan/zoom layer: pinch limits, bounds, inertia and scale recovery.
#include <gtest/gtest.h>

#include <cmath>

#include "Widgets/PanZoomLayer.h"
#include "engine/scene.h"
#include "engine/test/host.h"
#include "engine/test/touch_injector.h"

using engine::Rect;
using engine::Vec2;
using UiTouch = engine::ui::Touch;

namespace {

// The fixture puts one layer into a running scene, with a region exactly twice as wide and high as
// the pan bounds. At scale 1 the layer may therefore sit at x from 1136 - 2272 = -1136 to 0 and at
// y from 640 - 1280 = -640 to 0, and the positions in the tests are chosen against those limits.
// Most tests call the layer's touch handlers directly, so the order and timing of touches is
// theirs alone; the dispatcher is used in one test near the end.
class PanZoom : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = engine::Scene::create();
        host_.runScene(scene_);
        layer_ = PanZoomLayer::create();
        // With the anchor at the corner, position is the region's lower left corner at any scale,
        // which keeps the expected numbers simple.
        layer_->setAnchorPoint({0, 0});
        layer_->setContentSize({2272, 1280});
        layer_->setRegionRect(Rect(0, 0, 2272, 1280));
        layer_->setPanBoundsRect(Rect(0, 0, 1136, 640));
        scene_->addChild(layer_);
        host_.step();
    }
    // The handlers take raw pointers, so the fixture keeps a reference to each touch. A touch
    // stays valid across calls to host_.step() and until the test is over.
    UiTouch* touch(int id, Vec2 at) {
        UiTouch* t = UiTouch::create(id, at);
        kept_.emplace_back(t);
        return t;
    }
    // Updates the touch before telling the layer, since the handler is given only the touch and no
    // coordinates. It reports one finger; a pinch must pass both touches in one call, as the pinch
    // test does by hand.
    void move(UiTouch* t, Vec2 to) {
        t->moveTo(to);
        layer_->onTouchesMoved({t}, nullptr);
    }
    engine::test::TestHost host_;
    engine::Scene* scene_ = nullptr;
    PanZoomLayer* layer_ = nullptr;
    // Declared last, so it is destroyed first and the touches are released while host_ still
    // exists.
    std::vector<engine::RefPtr<UiTouch>> kept_;
};

TEST_F(PanZoom, DefaultsAfterCreation) {
    EXPECT_FLOAT_EQ(layer_->getmaxTouchDistanceToClick(), 315);
    EXPECT_FLOAT_EQ(layer_->maxScale(), 1.5f);
    EXPECT_FLOAT_EQ(layer_->minScale(), 0.7f);
    EXPECT_FLOAT_EQ(layer_->getInertiaResistance(), 3000);
    EXPECT_EQ(layer_->getSingleTouchVelocityDetectionInterval(), 20);
    EXPECT_TRUE(layer_->isTouchEnabled());
    EXPECT_TRUE(layer_->isScaleRecoveryScheduled());  // scheduled on entering
}

TEST_F(PanZoom, PinchIsClampedToTheSmallestCoveringScaleAndToTheMaximum) {
    // 1136 / 2272 and 640 / 1280 both give 0.5, the smallest scale at which the region still fills
    // the bounds. The pinch below goes down to this value, not to minScale(), which is 0.7 by
    // default.
    EXPECT_FLOAT_EQ(layer_->minPossibleScale(), 0.5f);
    layer_->setPosition(-500, -300);
    UiTouch* a = touch(1, {500, 300});
    UiTouch* b = touch(2, {600, 300});
    layer_->onTouchesBegan({a, b}, nullptr);
    a->moveTo({540, 300});
    b->moveTo({560, 300});  // 100 -> 20 apart: scale 0.2 wanted
    layer_->onTouchesMoved({a, b}, nullptr);
    EXPECT_FLOAT_EQ(layer_->scale(), 0.5f);
    // A pinch leaves the travelled distance infinite, which is above any finite click limit such
    // as the default 315.
    EXPECT_TRUE(std::isinf(layer_->gettouchDistance()));
    // The gap grows to 1100. Measured from the first gap that is 1100 / 100 = 11, and from the
    // last one 0.5 x 1100 / 20 = 27.5, so the maximum decides in either case.
    a->moveTo({0, 300});
    b->moveTo({1100, 300});  // far apart: capped at the maximum
    layer_->onTouchesMoved({a, b}, nullptr);
    EXPECT_FLOAT_EQ(layer_->scale(), 1.5f);
    // The region still covers the bounds after every step.
    Rect box = layer_->getRegionBoundingBox();
    // Covering means that no edge of the scaled region lies inside 0..1136 by 0..640; a position
    // left uncorrected after a change of scale would show up here.
    EXPECT_LE(box.minX(), 0.0f);
    EXPECT_GE(box.maxX(), 1136.0f);
    EXPECT_LE(box.minY(), 0.0f);
    EXPECT_GE(box.maxY(), 640.0f);
}

TEST_F(PanZoom, APanThatWouldRevealTheOutsideIsCorrectedFlush) {
    layer_->setPosition(-100, -100);
    struct Case {
        Vec2 target;
        // The return value tells which axes were corrected: 1 for x, 2 for y, and 3 when both
        // were.
        int bits;
        Vec2 result;
    } cases[] = {
        {{50, -100}, 1, {0, -100}},         // past the left edge
        {{-1200, -100}, 1, {-1136, -100}},  // past the right edge
        {{-100, 20}, 2, {-100, 0}},         // past the bottom
        {{-100, -700}, 2, {-100, -640}},    // past the top
        {{30, 30}, 3, {0, 0}},
        {{-200, -200}, 0, {-200, -200}},  // inside: unchanged
    };
    // The cases run on one layer without a reset, so each result has to follow from its target
    // alone and not from where the previous case left the layer.
    for (const auto& c : cases) {
        EXPECT_EQ(layer_->setPositionWithPanBounds(c.target, true), c.bits)
            << c.target.x << "," << c.target.y;
        EXPECT_EQ(layer_->position(), c.result);
    }
    // The same through a one-finger pan.
    layer_->setPosition(-10, -10);
    UiTouch* t = touch(1, {500, 300});
    layer_->onTouchesBegan({t}, nullptr);
    move(t, {560, 300});
    // The finger asks for x = -10 + 60 = 50 and the correction brings it back to 0, while y keeps
    // its -10.
    EXPECT_EQ(layer_->position(), Vec2(0, -10));
    // The distance counts what the finger travelled, 60 points, not the 10 points the layer could
    // follow.
    EXPECT_FLOAT_EQ(layer_->gettouchDistance(), 60);
}

TEST_F(PanZoom, InertiaNeedsTwoSamplesMoreThanTwentyMillisecondsApart) {
    layer_->setPosition(-500, -300);
    UiTouch* t = touch(1, {500, 300});
    layer_->onTouchesBegan({t}, nullptr);
    // A move that goes nowhere still records a time and place, and the later move is measured
    // against it.
    move(t, {500, 300});  // first sample
    host_.clock().advance(0.010);
    move(t, {530, 300});  // 30 points in 10 ms: too soon for a sample
    layer_->onTouchesEnded({t}, nullptr);
    EXPECT_FALSE(layer_->isVelocityValid());
    EXPECT_FALSE(layer_->isInertiaScheduled());

    UiTouch* u = touch(2, {500, 300});
    layer_->onTouchesBegan({u}, nullptr);
    // The second finger needs a first sample of its own before the clock advances.
    move(u, {500, 300});
    host_.clock().advance(0.030);
    move(u, {530, 300});  // 30 points over 30 ms
    EXPECT_TRUE(layer_->isVelocityValid());
    // 30 points / 0.030 s = 1000 points a second, and the move was purely along x, hence the
    // direction (1, 0).
    EXPECT_NEAR(layer_->inertiaSpeed(), 1000.0f, 1e-3);
    EXPECT_EQ(layer_->inertiaDirection(), Vec2(1, 0));
    layer_->onTouchesEnded({u}, nullptr);
    // The velocity is already valid while the finger is down; the check for running inertia comes
    // after the touch has ended.
    EXPECT_TRUE(layer_->isInertiaScheduled());
}

TEST_F(PanZoom, AThousandPointFlingStopsAsTheResistanceSays) {
    layer_->setPosition(-500, -300);
    layer_->setInertiaResistance(4000);
    layer_->setInertia(1000, {1, 0});
    layer_->scheduleInertia();
    int frames = 0;
    // The cap of 100 frames ends the loop if the inertia should never stop, so that the test fails
    // instead of hanging.
    while (layer_->isInertiaScheduled() && frames < 100) {
        host_.step();
        ++frames;
    }
    // 0.25 s at 60 frames a second: 15 frames, give or take the rounding of the last one.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
    // Distance: the area under a speed falling from 1000 by 66.7 a frame.
    EXPECT_NEAR(layer_->positionX(), -500 + 125 + 8.3f, 9.0f);
}

TEST_F(PanZoom, RunningIntoAVerticalBoundContinuesAlongY) {
    layer_->setPosition(-2, -300);  // 2 points from the left bound
    layer_->setInertia(1200, {0.6f, 0.8f});
    // Without resistance the only loss of speed in this step comes from the bound.
    layer_->setInertiaResistance(0);
    // The step wants to move x by 1200 x 0.6 / 60 = 12 points, but only 2 are left. The x part of
    // the motion is dropped and the y part, 1200 x 0.8 = 960, becomes the whole speed.
    layer_->inertiaStep(1.0f / 60);
    EXPECT_NEAR(layer_->inertiaSpeed(), 1200 * 0.8f, 1e-3);
    EXPECT_EQ(layer_->inertiaDirection(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(layer_->positionX(), 0.0f);  // flush at the left bound
}

struct Consumer : Touch::ITouchUserDelegate {
    // True tells the layer that the delegate has used the touch itself; the test switches it to
    // false halfway to see the layer's own handling.
    bool answer = true;
    int began = 0;
    bool touchesBegan(const engine::ui::TouchSet&, Touch::TouchArray&) override {
        ++began;
        return answer;
    }
    bool touchesMoved(const engine::ui::TouchSet&, Touch::TouchArray&) override { return answer; }
    bool touchesEnd(const engine::ui::TouchSet&, Touch::TouchArray&) override { return answer; }
};

TEST_F(PanZoom, AConsumingDelegateLeavesInertiaAndRecoveryRunning) {
    Consumer delegate;
    layer_->setUserDelegate(&delegate);
    layer_->setPosition(-500, -300);
    layer_->setInertia(500, {0, 1});
    layer_->scheduleInertia();
    UiTouch* t = touch(1, {100, 100});
    layer_->onTouchesBegan({t}, nullptr);
    EXPECT_EQ(delegate.began, 1);
    // A consumed touch is still tracked from its beginning to its end, although it neither pans
    // the layer nor stops what is running.
    EXPECT_EQ(layer_->gettouches().size(), 1u);
    EXPECT_TRUE(layer_->isInertiaScheduled());
    EXPECT_TRUE(layer_->isScaleRecoveryScheduled());
    move(t, {200, 100});
    EXPECT_EQ(layer_->positionX(), -500);  // consumed: no pan
    layer_->onTouchesEnded({t}, nullptr);
    EXPECT_TRUE(layer_->gettouches().empty());
    // Not consuming: a new touch stops both.
    delegate.answer = false;
    UiTouch* u = touch(2, {100, 100});
    layer_->onTouchesBegan({u}, nullptr);
    EXPECT_FALSE(layer_->isInertiaScheduled());
    EXPECT_FALSE(layer_->isScaleRecoveryScheduled());
}

TEST_F(PanZoom, LiftingAllFingersRecoversFromOnePointFiveToOneInHalfASecond) {
    layer_->setPanBoundsRect(Rect());  // no bounds, so the centre stays put exactly
    layer_->setExteriorScale(1.0f);
    layer_->setScaleRecoveringSpeed(1.0f);
    layer_->setScale(1.5f);
    layer_->setPosition(-300, -200);
    Vec2 centre(400, 300);  // layer space
    layer_->setScaleCenter(centre);
    // Taken before recovery starts: with the corner anchor this is (-300 + 1.5 x 400, -200 + 1.5 x
    // 300) = (300, 250). To keep it there at scale 1 the layer has to move to (-100, -50) as it
    // shrinks.
    Vec2 screen = layer_->convertToWorldSpace(centre);
    UiTouch* t = touch(1, {10, 10});
    layer_->onTouchesBegan({t}, nullptr);
    EXPECT_FALSE(layer_->isScaleRecoveryScheduled());
    layer_->onTouchesEnded({t}, nullptr);
    EXPECT_TRUE(layer_->isScaleRecoveryScheduled());
    // 15 frames are a quarter of a second, so at a speed of 1 a second the scale falls by 0.25,
    // half of the way from 1.5 to 1.
    host_.step(15);
    EXPECT_NEAR(layer_->scale(), 1.25f, 1e-4);
    host_.step(15);
    EXPECT_FLOAT_EQ(layer_->scale(), 1.0f);
    EXPECT_TRUE(layer_->convertToWorldSpace(centre).fuzzyEquals(screen, 1e-2f));
    host_.step(2);  // a last step lands exactly on the resting scale, the next one ends recovery
    EXPECT_FLOAT_EQ(layer_->scale(), 1.0f);
    EXPECT_FALSE(layer_->isScaleRecoveryScheduled());
}

TEST_F(PanZoom, TouchesArriveThroughTheDispatcher) {
    layer_->setPosition(-500, -300);
    engine::test::TouchInjector fingers;
    fingers.begin(1, {300, 300});
    fingers.move(1, {340, 320});
    fingers.end(1);
    // The drag of (40, 20) is added to (-500, -300). After stopTouchHandling() the same drag must
    // leave this position alone.
    EXPECT_EQ(layer_->position(), Vec2(-460, -280));
    layer_->stopTouchHandling();
    fingers.begin(2, {300, 300});
    fingers.move(2, {340, 320});
    fingers.end(2);
    EXPECT_EQ(layer_->position(), Vec2(-460, -280));
    EXPECT_FALSE(layer_->isScaleRecoveryScheduled());
}

TEST_F(PanZoom, MaxAndMinScaleSettersClampTheCurrentScale) {
    layer_->setScale(1.4f);
    layer_->setMaxScale(1.2f);
    EXPECT_FLOAT_EQ(layer_->scale(), 1.2f);
    // The new minimum lies above the maximum of 1.2 set just before, and the scale follows the
    // setter called last.
    layer_->setMinScale(1.3f);
    EXPECT_FLOAT_EQ(layer_->scale(), 1.3f);
}

}  // namespace
