// Asset services inside a running engine: animations and progress through the director's
// action manager, the service reset between hosts, the texture reload of a new surface.
#include <gtest/gtest.h>

#include "asset_fixtures.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/progress_node.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/test/assets.h"
#include "engine/test/host.h"
#include "engine/user_settings.h"

namespace {

using assets_test::TempDir;
using engine::test::TestHost;

// Gives each test a running scene, one loaded texture and four named frames cut from it. Members
// are destroyed in reverse order, so the host goes first, while its resource directory still
// exists.
class AssetsInHost : public ::testing::Test {
protected:
    AssetsInHost() : host(TestHost::Options{1136, 640, dir.str(), false}) {
        dir.writePng("units.png", 64, 16);
        engine::Texture2D* t = engine::textures().addImage("units.png");
        // The 64 x 16 sheet is cut into four 16 x 16 cells side by side; walk3.png starts at x =
        // 48 and ends at the right edge.
        for (int i = 0; i < 4; ++i)
            engine::spriteFrames().addFrame(
                engine::SpriteFrame::create(t, engine::Rect(16.0f * static_cast<float>(i), 0, 16, 16)),
                "walk" + std::to_string(i) + ".png");
        scene = engine::Scene::create();
        host.runScene(scene);
    }
    TempDir dir;  // before the host: the host reads it as its resource root
    TestHost host;
    engine::Scene* scene = nullptr;
};

// Samples the shown frame after each of ten steps. The picture changes once the elapsed time
// reaches 3, 6 and 9 frames, so walk1 is seen after steps 1 and 2 only, and the ninth step ends
// the action.
TEST_F(AssetsInHost, AnimateRunsFramesAtSixtyFramesASecond) {
    engine::Sprite* s = engine::Sprite::createWithFrameName("walk0.png");
    ASSERT_NE(s, nullptr);
    scene->addChild(s);
    // 0.05 s per frame = 3 frames of 1/60 s each.
    engine::Animation* anim =
        engine::Animation::createWithFrameNames({"walk1.png", "walk2.png", "walk3.png"}, 0.05f);
    // Without this the sprite would stay on walk3.png after the last frame; the two walk0.png
    // entries at the end of the list depend on it.
    anim->setRestoreOriginalFrame(true);
    engine::animations().add(anim, "walk");
    s->runAction(engine::Animate::create(engine::animations().byName("walk")));
    std::vector<std::string> shown;
    for (int i = 0; i < 10; ++i) {
        host.step();
        shown.push_back(s->displayName());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"walk1.png", "walk1.png", "walk2.png", "walk2.png", "walk2.png",
                                        "walk3.png", "walk3.png", "walk3.png", "walk0.png", "walk0.png"}));
    EXPECT_EQ(s->runningActionCount(), 0u);
}

TEST_F(AssetsInHost, AnimateForeverKeepsCyclingAndStopsWithItsSprite) {
    engine::Sprite* s = engine::Sprite::createWithFrameName("walk0.png");
    scene->addChild(s);
    engine::Animation* anim = engine::Animation::createWithFrameNames({"walk1.png", "walk2.png"}, 0.1f);
    s->runAction(engine::RepeatForever::create(engine::Animate::create(anim, true)));
    // One cycle lasts 2 * 0.1 s = 12 frames, so frame 21 is 9 frames into the second cycle, and
    // walk2.png starts at 6.
    host.advance(0.35);  // 21 frames: the second cycle's second frame
    EXPECT_EQ(s->displayName(), "walk2.png");
    EXPECT_EQ(s->runningActionCount(), 1u);
    // Removing the sprite (clean-up) and letting it go must not touch freed memory.
    s->removeFromParent();
    // One more frame after the removal gives the action manager the chance to reach an endless
    // action whose sprite is gone.
    host.step();
}

// A bar that grows only in width, from the left edge. After 30 of 60 frames it stands at 50
// percent, so the visible part is 64 * 0.5 = 32 wide and keeps the full height of 16.
TEST_F(AssetsInHost, ProgressToThroughTheActionManager) {
    engine::ProgressNode* p = engine::ProgressNode::create(engine::Sprite::create("units.png"));
    ASSERT_NE(p, nullptr);
    p->setType(engine::ProgressNode::Type::Bar);
    p->setMidpoint(engine::Vec2(0, 1));
    p->setBarChangeRate(engine::Vec2(1, 0));
    scene->addChild(p);
    p->runAction(engine::ProgressTo::create(1.0f, 100));
    host.step(30);
    EXPECT_NEAR(p->percentage(), 50, 1e-3);
    EXPECT_EQ(p->visibleRect(), engine::Rect(0, 0, 32, 16));
    host.step(30);
    EXPECT_NEAR(p->percentage(), 100, 1e-3);
    p->runAction(engine::ProgressTo::create(0, 30));  // duration 0 jumps on the next frame
    // The value drops from 100 to 30 in a single step, so the action must also run downwards and
    // must not divide by its zero duration.
    host.step();
    EXPECT_NEAR(p->percentage(), 30, 1e-3);
}

TEST_F(AssetsInHost, UserSettingsLiveInTheHostsWritableDirectory) {
    engine::userSettings().setBool("playCGTag", true);
    ASSERT_TRUE(engine::userSettings().flush());
    EXPECT_EQ(engine::userSettings().filePath(), host.writableDir() + "user_settings.xml");
}

// The total is compared with its value before the call, while the texture's own count can be
// checked as exactly 1 because the fixture has just loaded it.
TEST_F(AssetsInHost, ANewSurfaceReloadsTextures) {
    int before = engine::textures().reloadAllCount();
    engine::Application::reloadGraphicsState();
    EXPECT_EQ(engine::textures().reloadAllCount(), before + 1);
    EXPECT_EQ(engine::textures().textureForKey("units.png")->reloadCount(), 1);
}

// Fills each service under a first host, then looks at them under a second one. Both use the same
// resource directory, so the empty caches come from the reset and not from a missing picture.
TEST(AssetServices, AResetForgetsEveryAssetService) {
    TempDir dir;
    dir.writePng("a.png", 2, 2);
    {
        TestHost host(TestHost::Options{1136, 640, dir.str(), false});
        engine::textures().addImage("a.png");
        engine::spriteFrames().addFrame(
            engine::SpriteFrame::create(engine::textures().textureForKey("a.png"), engine::Rect(0, 0, 2, 2)),
            "a");
        engine::animations().add(engine::Animation::create({engine::spriteFrames().frameByName("a")}, 0.1f),
                                 "a");
        engine::audio().playMusic("m.mp3", true);
        engine::userSettings().setInt("k", 1);
        // The default format is a static setting that belongs to no texture, so emptying the
        // texture cache alone would not bring it back to RGBA8888.
        engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    }
    TestHost host(TestHost::Options{1136, 640, dir.str(), false});
    EXPECT_EQ(engine::textures().size(), 0u);
    EXPECT_EQ(engine::spriteFrames().frameCount(), 0u);
    EXPECT_EQ(engine::animations().size(), 0u);
    EXPECT_TRUE(engine::audio().operations().empty());
    EXPECT_FALSE(engine::audio().isMusicPlaying());
    EXPECT_FALSE(engine::userSettings().has("k"));  // never flushed, and a new writable directory
    EXPECT_EQ(engine::Texture2D::defaultPixelFormat(), engine::PixelFormat::RGBA8888);
}

}  // namespace

namespace {

// Three steps first make the frame index and the clock differ from their starting values. No step
// comes between the call and the checks, so both can be compared exactly.
TEST(AudioInHost, OperationsCarryTheFrameIndexAndTime) {
    engine::test::TestHost host;
    host.step(3);
    engine::audio().playEffect("audio/android/effect/1.mp3");
    ASSERT_EQ(engine::audio().operations().size(), 1u);
    EXPECT_EQ(engine::audio().operations()[0].frame, host.frameIndex());
    EXPECT_EQ(engine::audio().operations()[0].millis, host.clock().monotonicMillis());
}

}  // namespace

namespace {

// Writes a picture, a sheet and a font with the test helpers and loads them through the engine's
// own readers, which shows that the two sides agree on the formats.
TEST(AssetFixtures, WrittenFilesReadBack) {
    TempDir dir;
    TestHost host(TestHost::Options{1136, 640, dir.str(), false});
    // The temporary directory starts empty, so the writer has to create the UI folder itself.
    ASSERT_TRUE(engine::test::writePng(dir.file("UI/UI.png"), 100, 50));
    // The ampersand in the first name must be escaped in the plist, which is XML, and come back
    // unescaped. The second frame has a 30 x 5 rectangle but an original size of 32 x 8, and the
    // two must stay apart.
    ASSERT_TRUE(engine::test::writeSheet(
        dir.file("UI/UI.plist"), "UI.png",
        {{"a & b.png", engine::Rect(0, 0, 10, 20), false, {}, {}},
         {"r.png", engine::Rect(10, 0, 30, 5), true, engine::Vec2(1, 1), engine::Size(32, 8)}}));
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));
    EXPECT_EQ(engine::spriteFrames().frameByName("a & b.png")->rect(), engine::Rect(0, 0, 10, 20));
    EXPECT_EQ(engine::spriteFrames().frameByName("r.png")->originalSize(), engine::Size(32, 8));
    // The glyph is 8 wide but advances by 9, so the label "11" measures 2 * 9 = 18 by the line
    // height of 20.
    ASSERT_TRUE(engine::test::writeBitmapFont(dir.file("Numbers.fnt"), "UI/UI.png", 20,
                                              {{U'1', engine::Rect(0, 0, 8, 20), 9}}));
    engine::BitmapLabel* l = engine::BitmapLabel::create("11", "Numbers.fnt");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->contentSize(), engine::Size(18, 20));

    // No files named x.png or y.png are written; the sprite below gets its 30 x 40 size from the
    // registered frame alone.
    auto frames = engine::test::addPlaceholderFrames({"x.png", "y.png"}, engine::Size(30, 40));
    ASSERT_EQ(frames.size(), 2u);
    engine::Sprite* s = engine::Sprite::createWithFrameName("y.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contentSize(), engine::Size(30, 40));
}

}  // namespace
