// The game's scroll view: insets and bounce, momentum, zoom limits, stolen touches, clipping.
#include <gtest/gtest.h>

#include <cmath>

#include "Widgets/ScrollView.h"
#include "engine/director.h"
#include "engine/fx/draw_context.h"
#include "engine/scene.h"
#include "engine/test/host.h"
#include "engine/test/touch_injector.h"
#include "engine/ui/control.h"
#include "engine/ui/touch_dispatcher.h"

using engine::Size;
using engine::Vec2;

namespace {

// Counts the callbacks, so that a test can tell whether the view reported a scroll or a zoom at
// all.
struct Recorder : ScrollViewDelegate {
    int scrolls = 0, zooms = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

// Each test builds its own view with make() and then drives it with injected fingers, which reach
// the view through the touch dispatcher as real ones would. Time moves only when a test steps or
// advances the host, so animations can be examined halfway. All views of a test share one
// recorder.
class Scroll : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = engine::Scene::create();
        host_.runScene(scene_);
    }
    ScrollView* make(Size view, Size content) {
        ScrollView* v = ScrollView::viewWithViewSize(view);
        v->setContentSize(content);
        v->setDelegate(&delegate_);
        scene_->addChild(v);
        return v;
    }
    // Declared before the other members, so the host exists when they are constructed and outlives
    // them at the end.
    engine::test::TestHost host_;
    engine::Scene* scene_ = nullptr;
    engine::test::TouchInjector fingers_;
    Recorder delegate_;
};

TEST_F(Scroll, InitialState) {
    ScrollView* v = make({300, 200}, {600, 400});
    EXPECT_EQ(v->getPriority(), -128);
    // The view must be registered with the dispatcher under the same priority that it reports
    // itself.
    EXPECT_EQ(engine::ui::touches().priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(v)), -128);
    EXPECT_EQ(v->getDirection(), 2);
    EXPECT_TRUE(v->isBounceable());
    EXPECT_TRUE(v->isClippingToBounds());
    EXPECT_FLOAT_EQ(v->getMinScale(), 1.0f);
    EXPECT_FLOAT_EQ(v->getMaxScale(), 1.0f);
    EXPECT_EQ(v->getMaxContainerOffset(), Vec2(0, 0));
    // The lower limit is view size minus content size: 300 - 600 = -300 and 200 - 400 = -200. At
    // that offset the far edges of content and view meet.
    EXPECT_EQ(v->getMinContainerOffset(), Vec2(-300, -200));
    // The insets let a drag go beyond the offsets by 30 percent of the view: 0.3 x 300 = 90 and
    // 0.3 x 200 = 60. On the other side that makes -300 - 90 = -390 and -200 - 60 = -260.
    EXPECT_TRUE(v->getMaxInset().fuzzyEquals(Vec2(90, 60)));
    EXPECT_TRUE(v->getMinInset().fuzzyEquals(Vec2(-390, -260)));
    // Children go into the container with anchor (0, 0).
    auto* child = engine::Node::create();
    child->setAnchorPoint({0.5f, 0.5f});
    v->addChild(child);
    EXPECT_EQ(child->parent(), v->getContainer());
    EXPECT_EQ(child->anchorPoint(), Vec2(0, 0));
}

TEST_F(Scroll, ANarrowContainerIsDraggedWithinTheInsetsAndBouncesBack) {
    ScrollView* v = make({300, 200}, {200, 400});
    // Content narrower than the view turns the limits round: the minimum offset is 300 - 200 = 100
    // while the maximum stays 0.
    EXPECT_GT(v->getMinContainerOffset().x, 0.0f);  // 100
    // The finger travels 200 points, but the drag stops at the maximum inset, 0 + 90. That is
    // still short of the minimum offset of 100, so the bounce goes on to the right.
    fingers_.drag(1, {50, 100}, {250, 100}, 5);
    EXPECT_FLOAT_EQ(v->getContentOffset().x, 90.0f);  // the max inset
    // Released on a limit: bounce back into the offsets over 0.35 s.
    host_.advance(0.2);
    EXPECT_GT(v->getContentOffset().x, 90.0f);
    EXPECT_LT(v->getContentOffset().x, 100.0f);
    host_.advance(0.2);
    EXPECT_FLOAT_EQ(v->getContentOffset().x, 100.0f);
    EXPECT_FALSE(v->isDecelerating());
    EXPECT_GT(delegate_.scrolls, 5);
}

TEST_F(Scroll, AFlingDecaysByFivePercentAFrame) {
    // The content is wide enough, and the start far enough from both ends, that the fling of about
    // 1980 points meets no limit and only the decay ends it.
    ScrollView* v = make({300, 200}, {100000, 200});
    v->setDirection(0);
    v->setContentOffset({-50000, 0});
    fingers_.begin(1, {100, 100});
    fingers_.move(1, {200, 100});
    // The scroll distance is that of the last move, and the fling starts with it.
    EXPECT_EQ(v->getScrollDistance(), Vec2(100, 0));
    fingers_.end(1);
    ASSERT_TRUE(v->isDecelerating());
    int frames = 0;
    float x0 = v->getContentOffset().x;
    while (v->isDecelerating() && frames < 500) {
        host_.step();
        ++frames;
    }
    // 100 x 0.95^n <= 1 after 90 steps.
    EXPECT_EQ(frames, 90);
    double expected = 0;
    // The sum starts at k = 0 because the first step moves by the full 100 before any decay is
    // applied.
    for (int k = 0; k < 90; ++k) expected += 100 * std::pow(0.95, k);
    EXPECT_NEAR(v->getContentOffset().x - x0, expected, 0.5);
}

TEST_F(Scroll, DefaultScaleLimitsMakeAPinchChangeNothing) {
    ScrollView* v = make({300, 200}, {600, 400});
    fingers_.beginMany({{1, {100, 100}}, {2, {150, 100}}});
    // The gap grows from 50 to 200, which asks for a scale of 4, but minimum and maximum are both
    // 1.
    fingers_.moveMany({{1, {50, 100}}, {2, {250, 100}}});
    EXPECT_FLOAT_EQ(v->getZoomScale(), 1.0f);
    // The view claims two fingers at most, so the first pair has to be lifted before another pair
    // can pinch.
    fingers_.endMany({1, 2});
    // With room to zoom the pinch scales around its centre.
    v->setMaxScale(2.0f);
    fingers_.beginMany({{3, {100, 100}}, {4, {150, 100}}});
    // From 50 to 100 apart is a factor of exactly 2, the new maximum. Both gaps have their middle
    // at x = 125, so the fingers zoom without dragging.
    fingers_.moveMany({{3, {75, 100}}, {4, {175, 100}}});
    EXPECT_FLOAT_EQ(v->getZoomScale(), 2.0f);
    EXPECT_GE(delegate_.zooms, 1);
    fingers_.endMany({3, 4});
}

TEST_F(Scroll, AThirdFingerAndATouchOutsideAreNotClaimed) {
    ScrollView* v = make({300, 200}, {600, 400});
    // The view now covers x from 100 to 400 and y from 100 to 300. Fingers 2 to 4 all land inside,
    // so the fourth is turned down for being one too many and not for its place.
    v->setPosition(100, 100);
    fingers_.begin(1, {50, 50});  // outside the view
    EXPECT_TRUE(v->getContainer()->position() == Vec2(0, 0));
    // The dispatcher's entry for this view lists the touches it has claimed; the same entry serves
    // for all the checks below.
    auto* entry = engine::ui::touches().findTargeted(v);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->hasClaimed(fingers_.touch(1)));
    fingers_.end(1);
    fingers_.begin(2, {150, 150});
    fingers_.begin(3, {200, 150});
    fingers_.begin(4, {250, 150});
    EXPECT_TRUE(entry->hasClaimed(fingers_.touch(2)));
    EXPECT_TRUE(entry->hasClaimed(fingers_.touch(3)));
    EXPECT_FALSE(entry->hasClaimed(fingers_.touch(4)));
    fingers_.endMany({2, 3, 4});
}

TEST_F(Scroll, AnEndedDragStealsTheTouchFromAButtonUnderneath) {
    ScrollView* v = make({300, 200}, {600, 400});
    auto* button = engine::ui::Button::create(engine::ui::NineSlice::createWithSize({200, 150}));
    button->setAnchorPoint({0, 0});
    // The button covers x from 50 to 250 and y from 25 to 175. The drag from 150 to 170 stays
    // inside it, so without the view taking the touch away its end would count as a
    // touch-up-inside.
    button->setPosition(50, 25);
    button->setZoomOnTouchDown(false);
    v->addChild(button);
    std::vector<engine::ui::ControlEvent> events;
    button->addTarget(
        button, [&](engine::RefCounted*, engine::ui::ControlEvent e) { events.push_back(e); },
        engine::ui::kAllControlEvents);
    // A tap reaches the button.
    fingers_.tap({150, 100});
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), engine::ui::ControlEvent::TouchUpInside);
    // The tap's events must go, or its touch-up-inside would be counted against the drag.
    events.clear();
    // A drag ends with the touch taken away: the button hears a cancel, never touch-up-inside.
    fingers_.drag(2, {150, 100}, {170, 100}, 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), engine::ui::ControlEvent::TouchUpInside), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), engine::ui::ControlEvent::TouchCancel), 1);
    EXPECT_FALSE(button->isHighlighted());
    // Claiming again is logged, not doubled.
    engine::RefPtr<engine::ui::Touch> t(engine::ui::Touch::create(9, {10, 10}));
    v->claimTouch(t.get());
    v->claimTouch(t.get());
    EXPECT_TRUE(host_.log().contains("already claimed"));
}

TEST_F(Scroll, DrawingIsClippedToTheView) {
    ScrollView* v = make({300, 200}, {600, 400});
    v->setPosition(10, 20);
    auto* layer = engine::ColorLayer::create(engine::Color4B(0, 0, 255, 255), 600, 400);
    v->addChild(layer);
    engine::fx::DrawList list = engine::fx::buildDrawList(*scene_);
    // One draw for the colour layer between the push and the pop of the clip rectangle.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.items()[0].kind, engine::fx::DrawKind::ScissorPush);
    // The clip has the size of the view, 300 by 200, not that of the 600 by 400 content.
    EXPECT_EQ(list.items()[0].rect, (engine::fx::Box{10, 20, 300, 200}));
    EXPECT_EQ(list.items()[2].kind, engine::fx::DrawKind::ScissorPop);
    engine::Director::instance().setContentScaleFactor(2);
    // Position and size are both multiplied by the content scale factor: (10, 20, 300, 200)
    // becomes (20, 40, 600, 400).
    EXPECT_EQ(v->scissorRect(), engine::Rect(20, 40, 600, 400));
    // An explicit scissor position replaces the view's own origin; the size still comes from the
    // view.
    v->setScissorPosition({0, 0});
    EXPECT_EQ(v->scissorRect(), engine::Rect(0, 0, 600, 400));
    v->setClippingToBounds(false);
    // Without clipping both scissor items disappear and only the colour layer's draw is left.
    EXPECT_EQ(engine::fx::buildDrawList(*scene_).size(), 1u);
    v->setVisible(false);
    EXPECT_EQ(engine::fx::buildDrawList(*scene_).size(), 0u);
}

TEST_F(Scroll, AContainerKeptBeyondItsViewRunsNoAnimatedScrollOfIt) {
    engine::RefPtr<engine::Node> container(engine::Layer::create());
    {
        engine::RefPtr<ScrollView> v(ScrollView::viewWithViewSize({300, 200}, container.get()));
        v->setContentSize({600, 400});
        scene_->addChild(v.get());
        v->setContentOffset(Vec2(-100, -50), true);
        // Makes sure that the animation really runs on the container; otherwise the check for its
        // absence further down would prove nothing.
        ASSERT_NE(container->actionByTag(ScrollView::kAnimatedScrollTag), nullptr);
        // Removing without cleanup leaves running actions alone, so the scroll has to be stopped
        // by the view's own end and not by this call.
        v->removeFromParentAndCleanup(false);
    }
    host_.step(1);  // the frame's end lets the view go; its animated scroll must not outlive it
    EXPECT_EQ(container->actionByTag(ScrollView::kAnimatedScrollTag), nullptr);
    scene_->addChild(container.get());
    // Longer than a frame on purpose: back in a running scene, an action left on the container
    // would now be stepped after its view is gone.
    host_.advance(0.5);
}

TEST_F(Scroll, DisablingTouchClearsTheDrag) {
    ScrollView* v = make({300, 200}, {600, 400});
    fingers_.begin(1, {100, 100});
    fingers_.move(1, {120, 100});
    EXPECT_TRUE(v->isDragging());
    v->setIsTouchEnabled(false);
    EXPECT_FALSE(v->isDragging());
    EXPECT_FALSE(v->isTouchMoved());
    // The finger is lifted only after touch was switched off, so the end of a touch the view no
    // longer follows is covered too.
    fingers_.end(1);
}

}  // namespace
