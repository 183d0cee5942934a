// Expanded-area and hold-to-repeat buttons, and the shop menu item.
#include <gtest/gtest.h>

#include <cmath>

#include "AppDelegate/AppDelegate.h"
#include "Audio/AudioManager.h"
#include "Widgets/ControlButtons.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/test/host.h"
#include "engine/test/touch_injector.h"

using engine::Vec2;
using engine::ui::ControlEvent;

namespace {

// Presses buttons with simulated touches on a test clock and checks which control events come out,
// when they come, and how highlight, scale and repeating follow. Events registers a handler for
// all events of a control and stores each one with its time in seconds, so a test can count them
// or measure the gaps. The handler points back at the Events object, which must therefore outlive
// the last touch or clock step of its button. The fixture starts a scene and the widget services
// first, and place anchors a button at its zero corner so that touch points can be read as offsets
// from its position. The shop menu item is checked directly through its scale and pictures.
struct Events {
    std::vector<std::pair<ControlEvent, double>> list;
    void attach(engine::ui::Control* c) {
        c->addTarget(
            c,
            [this](engine::RefCounted*, ControlEvent e) {
                list.emplace_back(e, engine::clock().monotonicMillis() / 1000.0);
            },
            engine::ui::kAllControlEvents);
    }
    int count(ControlEvent e) const {
        int n = 0;
        for (auto& [k, t] : list) n += k == e;
        return n;
    }
    std::vector<double> times(ControlEvent e) const {
        std::vector<double> out;
        for (auto& [k, t] : list)
            if (k == e) out.push_back(t);
        return out;
    }
};

class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = engine::Scene::create();
        host_.runScene(scene_);
        Game::AudioManager::getInstance()->reset();
        Game::installWidgetServices();
    }
    template <class T>
    T* place(T* button, Vec2 position) {
        button->setAnchorPoint({0, 0});
        button->setPosition(position);
        scene_->addChild(button);
        return button;
    }
    // Declared first, so the engine is up before fingers_ is built and goes down after it.
    engine::test::TestHost host_;
    engine::Scene* scene_ = nullptr;
    engine::test::TouchInjector fingers_;
};

TEST_F(Buttons, ExpandedAreaGrowsByAQuarterOfTheSizePerUnitOfScale) {
    auto* b = place(ExpandControlButton::create(engine::ui::NineSlice::createWithSize({100, 40})), {0, 0});
    ASSERT_EQ(b->contentSize(), engine::Size(100, 40));
    // Scale 1 adds a quarter of the size on every side: 100 / 4 = 25 and 40 / 4 = 10. The area
    // then runs from -25 to 125 in x and from -10 to 50 in y. Its borders count as inside, while
    // (-26, 0) and (50, 51) are one point out.
    b->setExpandScale(1);
    struct Case {
        Vec2 at;
        bool inside;
    } cases[] = {
        {{-25, -10}, true}, {{125, 50}, true}, {{-26, 0}, false}, {{50, 51}, false}, {{50, 20}, true}};
    for (const auto& c : cases) {
        engine::RefPtr<engine::ui::Touch> t(engine::ui::Touch::create(1, c.at));
        EXPECT_EQ(b->isTouchExpandButtonInSide(t.get()), c.inside) << c.at.x << "," << c.at.y;
    }
    Events events;
    events.attach(b);
    fingers_.begin(1, {120, 45});  // outside the picture, inside the enlarged area
    EXPECT_TRUE(b->isHighlighted());
    fingers_.end(1);
    EXPECT_EQ(events.count(ControlEvent::TouchDown), 1);
    EXPECT_EQ(events.count(ControlEvent::TouchUpInside), 1);
    // x = -30 is 5 points beyond the enlarged edge at -25, so the counts stay as they were.
    fingers_.begin(2, {-30, 20});
    fingers_.end(2);
    EXPECT_EQ(events.count(ControlEvent::TouchDown), 1);  // not claimed
}

TEST_F(Buttons, HoldingRepeatsFasterTheLongerItIsHeld) {
    // The interval shrinks with the time held, from 0.1 s at half a second down to 0.05 s at 2.3
    // s. That is the floor, since 10 s gives the same.
    EXPECT_FLOAT_EQ(StopMoveControlButton::repeatInterval(0.5f), 0.1f);
    EXPECT_FLOAT_EQ(StopMoveControlButton::repeatInterval(1.0f), 0.09f);
    EXPECT_FLOAT_EQ(StopMoveControlButton::repeatInterval(1.5f), 0.08f);
    EXPECT_FLOAT_EQ(StopMoveControlButton::repeatInterval(2.0f), 0.06f);
    EXPECT_FLOAT_EQ(StopMoveControlButton::repeatInterval(2.3f), 0.05f);
    EXPECT_FLOAT_EQ(StopMoveControlButton::repeatInterval(10.0f), 0.05f);

    auto* b = place(StopMoveControlButton::create(engine::ui::NineSlice::createWithSize({100, 40})), {0, 0});
    Events events;
    events.attach(b);
    // Read before the touch. The clock moves only in advance, so the times below are measured from
    // touch down.
    double start = engine::clock().monotonicMillis() / 1000.0;
    fingers_.begin(1, {50, 20});
    EXPECT_TRUE(b->isRepeating());
    host_.advance(3.0);
    EXPECT_TRUE(Game::AudioManager::getInstance()->isRequested(Game::kAudioEffectButtonClick));
    fingers_.end(1);
    std::vector<double> ups = events.times(ControlEvent::TouchUpInside);
    // Even without speeding up, 3 s at 0.1 s each would give 30 repeats. Stopping here on a short
    // list also keeps the unsigned size() - 3 below from wrapping round.
    ASSERT_GE(ups.size(), 30u);
    // The first repeat 0.1 s after touch down; then each interval follows the held time (the
    // sum of the intervals so far), give or take the frame the timer fires on.
    EXPECT_NEAR(ups[0] - start, 0.1, 1.0 / 60 + 1e-3);
    // Mirrors the button's own held time, which is compared at the end. It grows by the nominal
    // intervals rather than the measured gaps, so the lateness of single frames does not build up
    // in it.
    float held = 0.1f;
    // The last entry is left out because it comes from the release and not from the timer, so its
    // gap follows no interval.
    for (size_t i = 1; i + 1 < ups.size(); ++i) {
        float expected = StopMoveControlButton::repeatInterval(held);
        EXPECT_GE(ups[i] - ups[i - 1], expected - 1e-3) << i;
        EXPECT_LE(ups[i] - ups[i - 1], expected + 1.0 / 60 + 1e-3) << i;
        held += expected;
    }
    EXPECT_NEAR(held, b->heldTime(), 1e-3);
    // The release is the last entry, so the last two timer repeats are the ones before it. At the
    // floor, 0.05 s plus one frame of 0.0167 s is 0.0667 s, just under the bound.
    EXPECT_LT(ups[ups.size() - 2] - ups[ups.size() - 3], 0.07);  // fast by the end
    // The release fires once more, at the end time.
    EXPECT_NEAR(ups.back() - start, 3.0, 1e-3);
    EXPECT_FALSE(b->isRepeating());
    EXPECT_TRUE(b->blink());
}

TEST_F(Buttons, SlidingSidewaysStopsTheRepeatAndAFarReleaseSendsNothing) {
    auto* b = place(StopMoveControlButton::create(engine::ui::NineSlice::createWithSize({100, 40})), {0, 0});
    Events events;
    events.attach(b);
    fingers_.begin(1, {40, 20});
    host_.advance(0.25);
    // Repeats due near 0.1 s and 0.2 s have fired by now. The count is kept to show that nothing
    // is added after the slide.
    int repeats = events.count(ControlEvent::TouchUpInside);
    EXPECT_GE(repeats, 2);
    fingers_.move(1, {59, 20});
    EXPECT_TRUE(b->isRepeating());  // 19 points: still on
    fingers_.move(1, {60, 20});
    EXPECT_FALSE(b->isRepeating());  // 20 points: stopped
    host_.advance(0.5);
    EXPECT_EQ(events.count(ControlEvent::TouchUpInside), repeats);
    // Coming back within 20 points does not start the repeat again. A release this far from the
    // start sends neither of the two up events, so the final click is left out as well.
    fingers_.move(1, {51, 20});
    fingers_.end(1);  // 11 points from the start
    EXPECT_EQ(events.count(ControlEvent::TouchUpInside), repeats);
    EXPECT_EQ(events.count(ControlEvent::TouchUpOutside), 0);
    EXPECT_TRUE(b->isPushed());  // kept until the next touch
    EXPECT_TRUE(b->isHighlighted());
}

TEST_F(Buttons, TheSidewaysTestComparesAbsoluteXValues) {
    // The button spans x from -50 to 50, so the finger can cross zero from -5 to 5 and stay on it.
    // It travels 10 points while the absolute value of x stays the same.
    auto* b =
        place(StopMoveControlButton::create(engine::ui::NineSlice::createWithSize({100, 40})), {-50, 0});
    Events events;
    events.attach(b);
    fingers_.begin(1, {-5, 20});
    fingers_.move(1, {5, 20});
    fingers_.end(1);  // |5| - |-5| = 0: no sideways movement
    EXPECT_EQ(events.count(ControlEvent::TouchUpInside), 1);
    EXPECT_FALSE(b->isPushed());
}

TEST_F(Buttons, AButtonTakenOffTheStageWhileHeldRepeatsNoMore) {
    auto* b = place(StopMoveControlButton::create(engine::ui::NineSlice::createWithSize({100, 40})), {0, 0});
    // Leaving the scene gives up the scene's reference, so this one keeps the button alive until
    // it is added again.
    engine::RefPtr<StopMoveControlButton> keep(b);
    Events events;
    events.attach(b);
    fingers_.begin(1, {50, 20});
    // The argument asks for no clean-up, so the repeat has to stop because the button leaves the
    // stage, not because its timers are torn down.
    b->removeFromParentAndCleanup(false);  // a panel put away for later
    fingers_.end(1);                       // the button no longer hears the release
    // Back on the stage, a repeat that was still running would show up as events during the next
    // half second.
    scene_->addChild(b);
    EXPECT_FALSE(b->isRepeating());
    host_.advance(0.5);
    EXPECT_EQ(events.count(ControlEvent::TouchUpInside), 0);
    EXPECT_EQ(events.count(ControlEvent::TouchUpOutside), 0);
}

TEST_F(Buttons, HighlightZoomsTo103PercentWithTag20) {
    auto* b = place(StopMoveControlButton::create(engine::ui::NineSlice::createWithSize({100, 40})), {0, 0});
    // The zoom is an action, so it can be found by its tag only while it runs. It is looked up
    // before any frame passes, and five frames are enough for it to reach its end.
    b->setHighlighted(true);
    ASSERT_NE(b->actionByTag(StopMoveControlButton::kZoomTag), nullptr);
    host_.step(5);
    EXPECT_FLOAT_EQ(b->scale(), 1.03f);
    b->setHighlighted(false);
    host_.step(5);
    EXPECT_FLOAT_EQ(b->scale(), 1.0f);
}

TEST_F(Buttons, ShopItemBouncesAndKeepsItsMarks) {
    int fired = 0;
    auto* normal = engine::Sprite::create();
    auto* item = MenuShopItemSprite::create(normal, nullptr, nullptr, [&](engine::RefCounted*) { ++fired; });
    ASSERT_NE(item, nullptr);
    scene_->addChild(item);
    EXPECT_EQ(item->getItemMark(), 0);
    EXPECT_EQ(item->getFuncItem(), nullptr);
    item->setItemMark(7);
    // Serves twice: as the linked item just below and, since it has a selected picture, as the
    // case in which the pictures swap.
    auto* other = MenuShopItemSprite::create(engine::Sprite::create(), engine::Sprite::create(), nullptr, {});
    scene_->addChild(other);
    item->setFuncItem(other);
    EXPECT_EQ(item->getItemMark(), 7);
    EXPECT_EQ(item->getFuncItem(), other);
    // Without a selected picture the item shows its state by scale alone: it shrinks to 0.95 and
    // keeps its normal picture. When let go it overshoots, so it is above 1 after three frames and
    // settles at 1 later.
    item->selected();
    host_.step(10);
    EXPECT_FLOAT_EQ(item->scale(), 0.95f);
    EXPECT_TRUE(normal->isVisible());
    item->unselected();
    host_.step(3);
    EXPECT_GT(item->scale(), 1.0f);
    host_.step(10);
    EXPECT_FLOAT_EQ(item->scale(), 1.0f);
    // With a selected picture the pictures swap instead.
    other->selected();
    EXPECT_FALSE(other->normalImage()->isVisible());
    EXPECT_TRUE(other->selectedImage()->isVisible());
    other->unselected();
    EXPECT_TRUE(other->normalImage()->isVisible());
    EXPECT_FALSE(other->selectedImage()->isVisible());
    // Enabling an enabled item changes nothing.
    normal->setVisible(false);
    // The normal picture was hidden by hand as a marker. If this call went on to refresh the
    // pictures, it would be visible again.
    item->setEnabled(true);
    EXPECT_FALSE(normal->isVisible());
    item->setEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->isOpacityModifyRGB());
}

}  // namespace
