// A map bar drawn through the GLES 2 backend: at 25 % the fill covers the left quarter of its
// width and the rest shows the dark back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "engine/sprite_frame.h"
#include "gameobject/shipped_scene.h"

namespace fx = engine::fx;

namespace {

class ProcessBarPixels : public testsupport::ShippedScene {
protected:
    ProcessBarPixels() : ShippedScene(options(900, 640)) {}
    void SetUp() override {
        backend = fx::GlBackend::create();
        ASSERT_NE(backend, nullptr);
        loadShipped();
        ASSERT_TRUE(engine::spriteFrames().addSheet("UI/BattleUI.plist"));
    }
    std::unique_ptr<fx::GlBackend> backend;
};

TEST_F(ProcessBarPixels, AQuarterFilledBar) {
    Game::UnitProcessBarLayer* bar = Game::UnitProcessBarLayer::create(Game::kBarTypeUnitHitPoint);
    ASSERT_NE(bar, nullptr);
    constexpr float kScale = 4;  // the fill's 60 pixels become 240
    bar->setScale(kScale);
    bar->setPosition(450, 320);
    scene->addChild(bar);
    bar->updatePercent(25);
    host.step();
    auto image = backend->render(*scene, {0, 0, 0, 255});
    ASSERT_TRUE(image.has_value());
    // Along the bar's middle row: green pixels of the fill.
    const int row = image->height - 1 - 320;
    int green = 0, first = image->width, last = -1;
    for (int x = 0; x < image->width; ++x) {
        fx::Pixel p = image->at(x, row);
        if (p.g > 150 && p.r < 120) {
            ++green;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    const float fillWidth = 60 * kScale;
    EXPECT_NEAR(green, fillWidth / 4, 3);
    EXPECT_NEAR(first, 450 - fillWidth / 2, 3);  // from the left edge
    EXPECT_EQ(last - first + 1, green);
}

}  // namespace
