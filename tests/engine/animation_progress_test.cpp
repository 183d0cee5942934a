/*
 * Checks sprite frame animations and progress indicators by driving the actions by hand, with
 * startWithTarget, step and stop, instead of through a running scene. The fixture writes a small
 * texture to a temporary directory, cuts it into four named frames and fills the global caches
 * that the tests look frames up in. Since those caches are shared by the whole process, they are
 * reset before and after each test. Because no node runs these actions, the tests hold them in
 * RefPtr while stepping.
 */
#include <gtest/gtest.h>

#include "asset_fixtures.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/progress_node.h"
#include "engine/sprite.h"

namespace {

using assets_test::TempDir;

class AnimationTest : public ::testing::Test {
protected:
    // The order matters: the resource root must point to the temporary directory and the image
    // must be written before the texture is loaded by its relative name. The frames then refer to
    // that texture.
    void SetUp() override {
        engine::files().setResourceRoot(dir.str());
        engine::textures().reset();
        engine::spriteFrames().reset();
        engine::animations().reset();
        dir.writePng("t.png", 64, 16);
        texture = engine::textures().addImage("t.png");
        for (int i = 0; i < 4; ++i) {
            std::string name = "f" + std::to_string(i) + ".png";
            engine::spriteFrames().addFrame(
                engine::SpriteFrame::create(texture, engine::Rect(16.0f * static_cast<float>(i), 0, 16, 16)),
                name);
        }
    }
    // Empties the caches from users to used: animations refer to frames, and frames to the
    // texture. No host loop runs here, so the pool is drained by hand.
    void TearDown() override {
        engine::animations().reset();
        engine::spriteFrames().reset();
        engine::textures().reset();
        engine::files().reset();
        engine::FramePool::current().drain();
    }
    engine::SpriteFrame* frame(int i) {
        return engine::spriteFrames().frameByName("f" + std::to_string(i) + ".png");
    }

    TempDir dir;
    engine::LogCapture log;
    engine::Texture2D* texture = nullptr;
};

// Three frames of 0.1 s make 0.3 s, reached in six steps. A frame's interval includes its start,
// so the step that lands on 0.1 already shows the second frame. Without the restore option, stop
// leaves the last frame showing.
TEST_F(AnimationTest, FramesChangeAtTheirDelayAndTheLastStays) {
    engine::Animation* anim = engine::Animation::createWithFrameNames({"f1.png", "f2.png", "f3.png"}, 0.1f);
    ASSERT_EQ(anim->frames().size(), 3u);
    EXPECT_FLOAT_EQ(anim->duration(), 0.3f);
    engine::Sprite* s = engine::Sprite::createWithFrame(frame(0));
    engine::RefPtr<engine::Animate> a(engine::Animate::create(anim));
    ASSERT_TRUE(a);
    a->startWithTarget(s);
    // 1/20 s steps: frame 1 during [0, 0.1), 2 during [0.1, 0.2), 3 from 0.2 on.
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        a->step(0.05f);
        shown.push_back(s->displayName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f1.png", "f2.png", "f2.png", "f3.png", "f3.png", "f3.png"}));
    EXPECT_TRUE(a->isDone());
    a->stop();
    EXPECT_EQ(s->displayName(), "f3.png");
}

// Two frames of 0.25 s played twice last 1 s. The final step must stay on index 1: wrapping at the
// end of the second loop would show index 0 again.
TEST_F(AnimationTest, LoopsAndRestoringTheOriginalFrame) {
    engine::Animation* anim = engine::Animation::create({frame(1), frame(2)}, 0.25f, 2);
    EXPECT_FLOAT_EQ(anim->duration(), 1.0f);
    engine::Sprite* s = engine::Sprite::createWithFrame(frame(0));
    engine::RefPtr<engine::Animate> a(engine::Animate::create(anim, true));
    a->startWithTarget(s);
    std::vector<int> indices;
    for (int i = 0; i < 4; ++i) {
        a->step(0.25f);
        indices.push_back(a->currentFrameIndex());
    }
    // Each step lands on a frame boundary: 0.25 -> frame 1 of the run, ... 1.0 -> the last.
    EXPECT_EQ(indices, (std::vector<int>{1, 0, 1, 1}));
    EXPECT_TRUE(a->isDone());
    a->stop();
    EXPECT_EQ(s->displayName(), "f0.png");  // restored

    engine::RefPtr<engine::Animate> copy(a->clone());
    EXPECT_FLOAT_EQ(copy->duration(), 1.0f);
    // The clone shares the animation data with the original instead of copying it.
    EXPECT_EQ(copy->animation(), anim);
}

// Bad input is handled in two ways: a null animation yields no action, while an animation without
// frames still yields one that finishes on its first step and leaves the sprite's frame alone.
TEST_F(AnimationTest, CacheAndBadInput) {
    engine::Animation* anim =
        engine::Animation::createWithFrameNames({"f0.png", "gone.png", "f1.png"}, 0.05f);
    EXPECT_EQ(anim->frames().size(), 2u);  // the missing frame is skipped
    EXPECT_TRUE(log.contains("animation frame gone.png not found"));
    engine::animations().add(anim, "walk");
    EXPECT_EQ(engine::animations().byName("walk"), anim);
    EXPECT_EQ(engine::animations().byName("run"), nullptr);
    engine::animations().remove("walk");
    EXPECT_EQ(engine::animations().byName("walk"), nullptr);
    EXPECT_EQ(engine::Animate::create(nullptr), nullptr);
    engine::Sprite* s = engine::Sprite::createWithFrame(frame(0));
    engine::RefPtr<engine::Animate> empty(engine::Animate::create(engine::Animation::create({}, 0.1f)));
    ASSERT_TRUE(empty);  // every frame missing: nothing to show, but a sequence goes on
    EXPECT_TRUE(log.contains("the animation has no frames"));
    empty->startWithTarget(s);
    empty->step(0.1f);
    EXPECT_TRUE(empty->isDone());
    EXPECT_EQ(s->displayName(), "f0.png");
}

// At 25 percent the 64 wide bar shows 16 pixels. The midpoint picks the edge that stays fixed: x =
// 0 keeps the left edge, and x = 1 starts the rectangle at 64 - 16 = 48. The change rate (1, 0)
// shrinks only the width, so the height stays 16.
TEST_F(AnimationTest, ProgressNodeBarAndPercentage) {
    engine::Sprite* bar = engine::Sprite::create("t.png");
    engine::ProgressNode* p = engine::ProgressNode::create(bar);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->contentSize(), engine::Size(64, 16));
    EXPECT_EQ(p->sprite(), bar);
    p->setType(engine::ProgressNode::Type::Bar);
    p->setMidpoint(engine::Vec2(0, 0));
    p->setBarChangeRate(engine::Vec2(1, 0));
    p->setPercentage(25);
    EXPECT_EQ(p->visibleRect(), engine::Rect(0, 0, 16, 16));  // fills from the left
    p->setMidpoint(engine::Vec2(1, 0));
    EXPECT_EQ(p->visibleRect(), engine::Rect(48, 0, 16, 16));  // from the right
    // Values outside 0 to 100 are clamped when set, so the getter returns the limit.
    p->setPercentage(150);
    EXPECT_FLOAT_EQ(p->percentage(), 100);
    p->setPercentage(-3);
    EXPECT_FLOAT_EQ(p->percentage(), 0);
    p->setType(engine::ProgressNode::Type::Radial);
    p->setPercentage(50);
    // The sweep is the same share of a full turn: 50 percent of 360 degrees.
    EXPECT_FLOAT_EQ(p->sweepDegrees(), 180);
    p->setOpacity(100);
    EXPECT_EQ(bar->opacity(), 100);
    EXPECT_EQ(engine::ProgressNode::create(nullptr), nullptr);
}

// The action interpolates from the percentage the node has when it starts: from 20 to 60, half the
// time gives 20 + 40 * 0.5 = 40.
TEST_F(AnimationTest, ProgressToDrivesThePercentage) {
    engine::ProgressNode* p = engine::ProgressNode::create(engine::Sprite::create("t.png"));
    ASSERT_NE(p, nullptr);
    p->setPercentage(20);
    engine::RefPtr<engine::ProgressTo> to(engine::ProgressTo::create(1.0f, 60));
    to->startWithTarget(p);
    to->step(0.5f);
    EXPECT_NEAR(p->percentage(), 40, 1e-3);
    to->step(0.5f);
    EXPECT_NEAR(p->percentage(), 60, 1e-3);
    EXPECT_TRUE(to->isDone());
    // Duration 0 jumps on its first step.
    engine::RefPtr<engine::ProgressTo> jump(engine::ProgressTo::create(0, 85));
    jump->startWithTarget(p);
    jump->step(1.0f / 60);
    EXPECT_NEAR(p->percentage(), 85, 1e-3);
}

}  // namespace
