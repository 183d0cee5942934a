// The two debug scenes: the duck's rotation toward a point, both scenes built headless with the
// background of the window's width, and in pixels the duck turning with a touch.
#include <gtest/gtest.h>

#include <memory>

#include "ArcherProjectileTest/ArcherProjectileTestScene.h"
#include "GameObject/Misc/DeathSprite.h"
#include "ParticleTest/ParticleTestScene.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/ui/touch.h"
#include "engine/ui/touch_dispatcher.h"
#include "gameobject/shipped_scene.h"

namespace {

using Game::ArcherProjectileTestLayer;

// Zero degrees points along positive x and positive angles turn clockwise, so the result is the
// negated mathematical angle: (0, 1) gives -90 and (1, 1) gives -45. The point (-1, 0) fixes the
// sign of the half turn at -180.
TEST(DebugScenes, TheDuckFacesThePoint) {
    const struct {
        engine::Vec2 point;
        float degrees;
    } cases[] = {{{1, 0}, 0}, {{0, 1}, -90}, {{-1, 0}, -180}, {{0, -1}, 90}, {{1, 1}, -45}};
    for (const auto& c : cases)
        EXPECT_NEAR(ArcherProjectileTestLayer::duckRotationFor(c.point), c.degrees, 1e-3)
            << c.point.x << "," << c.point.y;
}

// The picture the layer's background node shows.
std::string backgroundOf(engine::Node* background) {
    // A missing node or one without children yields an empty name, so the caller's search fails
    // with a message instead of a crash.
    if (!background || background->children().empty()) return "";
    auto* picture = dynamic_cast<engine::Sprite*>(background->children().front());
    return picture && picture->texture() ? picture->texture()->key() : "";
}

// The window width goes to the base class constructor, before SetUp runs. TEST_F needs a fixture
// it can construct without arguments, hence one small subclass per width.
class DebugSceneBuild : public testsupport::ShippedScene {
protected:
    explicit DebugSceneBuild(float width) : ShippedScene(options(width, 640)) {}
};
// The width at which both scenes are expected to pick the wide picture.
class DebugScenesWide : public DebugSceneBuild {
protected:
    DebugScenesWide() : DebugSceneBuild(1136) {}
};
// The width at which both scenes are expected to pick the narrow picture.
class DebugScenesNarrow : public DebugSceneBuild {
protected:
    DebugScenesNarrow() : DebugSceneBuild(960) {}
};

// Checks shared by both scenes. The picture is looked for inside the texture key, so a longer path
// in front of the name still matches. A failed ASSERT leaves only this helper, and the calling
// test goes on.
void expectScene(engine::Node* layer, engine::Node* background, const std::string& picture) {
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->scale(), 1.2f);
    EXPECT_EQ(layer->zOrder(), 0);
    EXPECT_NE(backgroundOf(background).find(picture), std::string::npos) << backgroundOf(background);
}

TEST_F(DebugScenesWide, BothScenesShowTheWidePicture) {
    loadShipped();
    auto* archer = Game::ArcherProjectileTestScene::create();
    ASSERT_NE(archer, nullptr);
    expectScene(archer->getLayer(), archer->getLayer()->getBackgroundNode(), "game_data/gfx/sprite/vom.png");
    EXPECT_NE(archer->getLayer()->getDuck(), nullptr);
    EXPECT_TRUE(archer->getLayer()->isTouchEnabled());
    auto* particles = Game::ParticleTestScene::create();
    ASSERT_NE(particles, nullptr);
    expectScene(particles->getLayer(), particles->getLayer()->getBackgroundNode(),
                "game_data/gfx/sprite/vom.png");
    // Must hold before front() is called below, which is undefined on an empty list.
    ASSERT_EQ(particles->getLayer()->getObjectNode()->children().size(), 1u);
    EXPECT_NE(dynamic_cast<Game::DeathSprite*>(particles->getLayer()->getObjectNode()->children().front()),
              nullptr);
}

TEST_F(DebugScenesNarrow, BothScenesShowTheNarrowPicture) {
    loadShipped();
    auto* archer = Game::ArcherProjectileTestScene::create();
    ASSERT_NE(archer, nullptr);
    expectScene(archer->getLayer(), archer->getLayer()->getBackgroundNode(), "vom_iphone.png");
    auto* particles = Game::ParticleTestScene::create();
    ASSERT_NE(particles, nullptr);
    expectScene(particles->getLayer(), particles->getLayer()->getBackgroundNode(), "vom_iphone.png");
}

// Renders real frames through the GL backend at the wide window size, so a missing backend ends
// the test in SetUp.
class DebugScenePixels : public testsupport::ShippedScene {
protected:
    DebugScenePixels() : ShippedScene(options(1136, 640)) {}
    void SetUp() override {
        backend = engine::fx::GlBackend::create();
        ASSERT_NE(backend, nullptr);
        loadShipped();
    }
    std::unique_ptr<engine::fx::GlBackend> backend;
};

// The duck lies along x: turned by a touch straight above the centre it stands along y, so a
// pixel beside the centre changes from duck to background and one above from background to duck.
TEST_F(DebugScenePixels, TheDuckTurnsWithATouch) {
    auto* archer = Game::ArcherProjectileTestScene::create();
    ASSERT_NE(archer, nullptr);
    host.runScene(archer);
    scene = archer;  // the running scene now, which the fixture clears
    host.step(1);
    // Scene y grows upward while image rows count from the top, so y is flipped: in a 640 high
    // image, y 320 is row 319.
    auto pixelAt = [&](const engine::fx::Image& image, float x, float y) {
        return image.at(static_cast<int>(x), image.height - 1 - static_cast<int>(y));
    };
    // The middle of the 1136 by 640 window, where the duck turns.
    const float cx = 568, cy = 320;
    const auto before = backend->render(*archer);
    ASSERT_TRUE(before.has_value());
    // Lies 200 above the centre, so the direction is (0, 1) and the duck must turn to -90.
    engine::ui::Touch* touch = engine::ui::Touch::create(1, engine::Vec2(cx, cy + 200));
    engine::ui::touches().dispatch(engine::ui::TouchPhase::Began, touch);
    EXPECT_NEAR(archer->getLayer()->getDuck()->rotation(), -90, 1e-3);
    const auto after = backend->render(*archer);
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(pixelAt(*before, cx + 50, cy), pixelAt(*after, cx + 50, cy));
    EXPECT_NE(pixelAt(*before, cx, cy + 50), pixelAt(*after, cx, cy + 50));
    // The quarter turn carries the pixel 50 to the right of the centre to 50 above it, so the same
    // colour must show up there.
    EXPECT_EQ(pixelAt(*after, cx, cy + 50), pixelAt(*before, cx + 50, cy));  // the duck's yellow
}

}  // namespace
