// Troop views drawn through the GLES 2 backend: a troop facing left is the mirror image of one
// facing right; the bar shown over a hit troop is drawn above it and gone 3 s later; a hasted
// troop flashes brighter; a flyer after its rise is drawn above its shadow, which stays in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "AppDelegate/GameManager.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "GameObject/Misc/UnitRemains.h"
#include "GameObject/Unit/UnitSprite.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "engine/user_settings.h"
#include "gameobject/village_layer_scene.h"

namespace fx = engine::fx;

namespace {

using namespace Game;

constexpr float kWidth = 1136, kHeight = 640;  // the shipped scene's frame

class UnitPixels : public testsupport::VillageLayerScene {
protected:
    void SetUp() override {
        backend = fx::GlBackend::create();
        ASSERT_NE(backend, nullptr);
        VillageLayerScene::SetUp();
        GameManager::getInstance()->setVillageLayer(layer);
    }
    void TearDown() override {
        GameManager::getInstance()->setVillageLayer(nullptr);
        VillageLayerScene::TearDown();
    }
    UnitSprite* walker(engine::Vec2 mapPos, DirectionX x) {
        UnitSprite* view = GameObjectManager::getInstance()->createUnit(kUnitBarbarian, 1);
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        layer->getOverGroundNode()->addChild(view);
        view->onChangeMapPos(mapPos, 0, false);
        view->onChangeState(x, DIRECTION_Y_MIDDLE, ACTION_STATE_WALK);
        return view;
    }
    // Moves the layer so that the scene point of `node` is at the middle of the screen.
    void centre(engine::Vec2 at) {
        layer->setPosition(layer->position() + engine::Vec2(kWidth / 2, kHeight / 2) - at);
    }
    fx::Image render() {
        auto image = backend->render(*scene);
        EXPECT_TRUE(image.has_value());
        return image ? *image : fx::Image{};
    }
    // The pixel at a screen point (y up); black off the image.
    static fx::Pixel at(const fx::Image& image, int x, int y) {
        const int row = image.height - 1 - y;
        if (x < 0 || row < 0 || x >= image.width || row >= image.height) return fx::Pixel{};
        return image.at(x, row);
    }
    static bool same(fx::Pixel a, fx::Pixel b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    static int brightness(fx::Pixel p) { return p.r + p.g + p.b; }
    static engine::Vec2 screen(engine::Node* n) { return n->convertToWorldSpaceAR(engine::Vec2(0, 0)); }

    std::unique_ptr<fx::GlBackend> backend;
};

TEST_F(UnitPixels, FacingLeftIsTheMirrorOfFacingRight) {
    UnitSprite* right = walker(engine::Vec2(850, 850), DIRECTION_X_RIGHT);
    UnitSprite* left = walker(engine::Vec2(1150, 1150), DIRECTION_X_LEFT);
    ASSERT_TRUE(right && left);
    centre((screen(right) + screen(left)) * 0.5f);
    const fx::Image image = render();
    const engine::Vec2 r = screen(right), l = screen(left);
    ASSERT_NEAR(r.y, l.y, 0.5f);
    int compared = 0, mirrored = 0, symmetric = 0;
    const int w = static_cast<int>(right->getFrameSize().width * right->getUnitAnimScale()) / 2 + 4;
    const int h = static_cast<int>(right->getFrameSize().height * right->getUnitAnimScale()) + 4;
    for (int dy = -4; dy < h; ++dy)
        for (int dx = -w; dx <= w; ++dx) {
            const int y = static_cast<int>(r.y) + dy;
            const fx::Pixel a = at(image, static_cast<int>(r.x) + dx, y);
            ++compared;
            mirrored += same(a, at(image, static_cast<int>(l.x) - dx, y)) ||
                        same(a, at(image, static_cast<int>(l.x) - dx - 1, y)) ||
                        same(a, at(image, static_cast<int>(l.x) - dx + 1, y));
            symmetric += same(a, at(image, static_cast<int>(r.x) - dx, y));
        }
    ASSERT_GT(compared, 100);
    EXPECT_GT(mirrored, compared * 97 / 100);
    // The picture is not symmetric itself, so the match above is the mirror's.
    EXPECT_LT(symmetric, compared * 97 / 100);
}

TEST_F(UnitPixels, TheBarIsDrawnAboveTheTroopUntilThreeSecondsPass) {
    UnitSprite* view = walker(engine::Vec2(1000, 1000), DIRECTION_X_RIGHT);
    ASSERT_NE(view, nullptr);
    centre(screen(view));
    ASSERT_NE(view->getHitPointBar(), nullptr);
    const engine::Vec2 bar = screen(view->getHitPointBar()) + engine::Vec2(0, 4);
    const fx::Pixel before = at(render(), static_cast<int>(bar.x), static_cast<int>(bar.y));
    view->onChangeHitPoint(300, 300);
    const fx::Pixel shown = at(render(), static_cast<int>(bar.x), static_cast<int>(bar.y));
    EXPECT_FALSE(same(before, shown));
    EXPECT_GT(bar.y, screen(view).y + view->getFrameSize().height * view->getUnitAnimScale());
    host.advance(3.1);
    EXPECT_TRUE(same(before, at(render(), static_cast<int>(bar.x), static_cast<int>(bar.y))));
}

TEST_F(UnitPixels, AHastedTroopFlashesBrighter) {
    UnitSprite* view = walker(engine::Vec2(1000, 1000), DIRECTION_X_RIGHT);
    ASSERT_NE(view, nullptr);
    centre(screen(view));
    const engine::Vec2 body =
        screen(view) + engine::Vec2(0, view->getFrameSize().height * view->getUnitAnimScale() / 2);
    auto total = [&](const fx::Image& image) {
        int sum = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                sum += brightness(at(image, static_cast<int>(body.x) + dx, static_cast<int>(body.y) + dy));
        return sum;
    };
    const int normal = total(render());
    view->onHasted(1);
    host.advance(0.2);  // the flash rises over a few frames
    EXPECT_GT(total(render()), normal);
    view->onSpelledEnd();
    host.step();
    EXPECT_EQ(total(render()), normal);
}

TEST_F(UnitPixels, AfterItsRiseAFlyerIsDrawnAboveItsShadow) {
    engine::userSettings().setBool("Display_Quality", true);
    const engine::Vec2 point(1000, 1000);
    UnitSprite* flyer = GameObjectManager::getInstance()->createUnit(kUnitBalloonGoblin, 1);
    ASSERT_NE(flyer, nullptr);
    layer->AddUnitSprite(flyer, point, 0, true);
    OnMapSprite* shadow = GameObjectManager::getInstance()->createUnitShadow();
    ASSERT_NE(shadow, nullptr);
    layer->AddUnitShadowSprite(shadow, true, point);
    flyer->setShadow(shadow);
    flyer->onElevate(point, 200);
    host.advance(0.35);
    ASSERT_TRUE(flyer->onElevationFinished());
    centre(screen(shadow));

    const engine::Vec2 ground = screen(shadow);
    const engine::Vec2 body =
        screen(flyer) + engine::Vec2(0, flyer->getFrameSize().height * flyer->getUnitAnimScale() / 2);
    EXPECT_GT(body.y, ground.y + 40);
    auto pixel = [&](const fx::Image& image, engine::Vec2 p) {
        return at(image, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const fx::Image both = render();
    flyer->setVisible(false);
    const fx::Image shadowOnly = render();
    shadow->setVisible(false);
    const fx::Image neither = render();
    // The flyer is drawn where it flies and covers nothing of its shadow below it.
    EXPECT_FALSE(same(pixel(both, body), pixel(shadowOnly, body)));
    EXPECT_TRUE(same(pixel(both, ground), pixel(shadowOnly, ground)));
    // The shadow darkens the ground under the flyer.
    EXPECT_LT(brightness(pixel(shadowOnly, ground)), brightness(pixel(neither, ground)));
}

}  // namespace
