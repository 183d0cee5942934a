// The cloud transition: the closed clouds hold every touch, the open ones let it through at once;
// the search plays over the closed clouds with the running character's own frames.
#include <gtest/gtest.h>

#include "UI/Transition/UITransitionLayer.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/layout/layout.h"
#include "engine/sprite_frame.h"
#include "engine/ui/touch_dispatcher.h"
#include "ui_fixture.h"

namespace {

using Game::UICloudCloseLayer;
using Game::UICloudOpenLayer;
using Game::UITransitionLayer;

// A targeted handler below every window that claims whatever reaches it.
struct Recorder : engine::ui::TargetedTouchHandler {
    int began = 0;
    bool onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) override {
        ++began;
        return true;
    }
};

// The sheet is loaded before any layer exists, because the runner's frames are looked up by name.
// The recorder sits at priority 0, so its count tells whether a touch got past the layer.
struct Transition : ::testing::Test {
    Transition() {
        engine::spriteFrames().addSheet("UI/animation.plist");
        engine::ui::touches().addTargeted(&lower, 0, true);
    }
    // The recorder is a member, so it has to leave the dispatcher before it is destroyed.
    ~Transition() override { engine::ui::touches().remove(&lower); }

    // Adds the layer first and switches the clouds afterwards, then steps once so that the change
    // takes effect. Tag 1 is what the tests later use to remove it.
    UITransitionLayer* add(bool closed) {
        UITransitionLayer* layer = UITransitionLayer::create();
        ui.scene->addChild(layer, 65535, 1);
        if (closed)
            layer->closeCloud();
        else
            layer->openCloud();
        ui.host.step();
        return layer;
    }
    engine::Node* cloud(UITransitionLayer* layer) { return layer->childByTag(UITransitionLayer::kCloudTag); }
    // An empty string means that the clouds have no timeline player.
    std::string running(UITransitionLayer* layer) {
        engine::layout::TimelinePlayer* player = engine::layout::timelines(cloud(layer));
        return player ? player->running() : "";
    }
    // The animation the running character on the closed clouds plays.
    engine::Animation* runnerAnimation(UITransitionLayer* layer) {
        auto* clouds = dynamic_cast<UICloudCloseLayer*>(cloud(layer));
        if (!clouds || !clouds->animationSprite() || clouds->animationSprite()->children().empty())
            return nullptr;
        // The runner is the first child of the animation sprite, and its first action should be an
        // endless repeat around an animate action. If any link is missing the result is null,
        // which the tests assert against before using it.
        engine::Node* runner = clouds->animationSprite()->children().front();
        const auto actions = engine::Director::instance().actions().actionsOf(runner);
        auto* forever = actions.empty() ? nullptr : dynamic_cast<engine::RepeatForever*>(actions.front());
        auto* animate = forever ? dynamic_cast<engine::Animate*>(forever->inner()) : nullptr;
        return animate ? animate->animation() : nullptr;
    }

    ui_test::UiFixture ui;
    Recorder lower;
};

TEST_F(Transition, ClosedCloudsHoldEveryTouchAndOpenOnesLetItThroughAtOnce) {
    UITransitionLayer* closed = add(true);
    EXPECT_TRUE(closed->isClosed());
    EXPECT_EQ(running(closed), UICloudCloseLayer::kClose);
    EXPECT_NE(dynamic_cast<UICloudCloseLayer*>(cloud(closed)), nullptr);
    EXPECT_EQ(cloud(closed)->zOrder(), 1);
    // One swallowing registration, no all-at-once one.
    EXPECT_EQ(engine::ui::touches().priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(closed)),
              UITransitionLayer::kTouchPriority);
    EXPECT_FALSE(engine::ui::touches().isRegistered(static_cast<engine::ui::SetTouchHandler*>(closed)));
    ui.touch.tap(engine::Vec2(300, 300));
    EXPECT_EQ(lower.began, 0);

    // The closed layer has to go first, or it would still swallow the tap meant to pass the open
    // one.
    ui.scene->removeChildByTag(1, true);
    UITransitionLayer* open = add(false);
    EXPECT_FALSE(open->isClosed());
    EXPECT_EQ(running(open), UICloudOpenLayer::kOpen);
    EXPECT_NE(dynamic_cast<UICloudOpenLayer*>(cloud(open)), nullptr);
    // Only the single step in add has run since the clouds began to open, so the touch is let
    // through without waiting for the timeline to finish.
    ui.touch.tap(engine::Vec2(300, 300));
    EXPECT_EQ(lower.began, 1);
    // Each switch replaces the clouds, the leftover tag 2 with them.
    open->addChild(engine::Node::create(), 0, UITransitionLayer::kOldCloudTag);
    open->closeCloud();
    EXPECT_EQ(open->childByTag(UITransitionLayer::kOldCloudTag), nullptr);
    EXPECT_EQ(open->children().size(), 1u);
    EXPECT_TRUE(open->isClosed());
}

TEST_F(Transition, TheSearchPlaysOnlyOverTheClosedClouds) {
    UITransitionLayer* bare = UITransitionLayer::create();
    ui.scene->addChild(bare);
    // With no clouds at all the call does nothing, and it does not register the runner's animation
    // either.
    bare->playSearchAnimation();
    EXPECT_FALSE(bare->isSearching());
    EXPECT_EQ(engine::animations().byName(UITransitionLayer::kCharacterAnimation), nullptr);

    UITransitionLayer* open = add(false);
    open->playSearchAnimation();
    EXPECT_FALSE(open->isSearching());
    // A refused search leaves the opening timeline running.
    EXPECT_EQ(running(open), UICloudOpenLayer::kOpen);

    UITransitionLayer* closed = add(true);
    EXPECT_EQ(running(closed), UICloudCloseLayer::kClose);
    closed->playSearchAnimation();
    EXPECT_TRUE(closed->isSearching());
    EXPECT_EQ(running(closed), UICloudCloseLayer::kSearch);
    engine::Animation* runner = runnerAnimation(closed);
    ASSERT_NE(runner, nullptr);
    // Ten frames at 0.12 seconds make a loop of 1.2 seconds; the last one is the frame numbered
    // 10.
    EXPECT_EQ(runner->frames().size(), 10u);
    EXPECT_FLOAT_EQ(runner->delayPerFrame(), 0.12f);
    EXPECT_EQ(runner->frames().back().get(),
              engine::spriteFrames().frameByName("animation_tamir_korvel10.png"));
    EXPECT_EQ(engine::animations().byName(UITransitionLayer::kCharacterAnimation), runner);
}

TEST_F(Transition, TheRunnerIsBuiltOnceAndGoesWithTheLayer) {
    // Another screen's animation under the same name: the search still shows the runner.
    engine::Animation* other = engine::Animation::createWithFrameNames({"placeholder_animation.png"}, 0.5f);
    // Takes the shared name first, with a single frame. A search that simply reused whatever is
    // stored there would show this one instead of the ten runner frames.
    engine::animations().add(other, UITransitionLayer::kCharacterAnimation);
    UITransitionLayer* layer = add(true);
    layer->playSearchAnimation();
    engine::Animation* first = runnerAnimation(layer);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, other);
    EXPECT_EQ(first->frames().size(), 10u);
    // Closing again replaces the clouds and the sprite in them, but the second search must play
    // the same animation object, not build another.
    layer->closeCloud();
    layer->playSearchAnimation();
    EXPECT_EQ(runnerAnimation(layer), first);
    EXPECT_EQ(engine::animations().byName(UITransitionLayer::kCharacterAnimation), first);
    ui.scene->removeChildByTag(1, true);
    ui.host.step();
    // The shared entry goes with the layer, so the name is free again for other screens.
    EXPECT_EQ(engine::animations().byName(UITransitionLayer::kCharacterAnimation), nullptr);
}

}  // namespace
