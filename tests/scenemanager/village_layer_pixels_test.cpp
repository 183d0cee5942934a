// The village layer drawn for real through the GLES 2 backend at the zoom the opening ends at:
// the background's tile lattice, the red band round a building, the sky in front of the ground
// objects, no shadows at low quality, and an explosion that shows and goes.
#include <gtest/gtest.h>

#include <memory>

#include "Base/Coordinates.h"
#include "SceneManager/OutlineNode.h"
#include "Widgets/ShakeNode.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "village_layer_fixture.h"

namespace fx = engine::fx;

namespace {

using L = Game::VillageLayer::NodeLayer;

class VillageLayerPixels : public scenemanager_test::VillageLayerTest {
protected:
    void SetUp() override {}
    // The context first: pictures are made for the textures as they are drawn.
    void open(bool quality = true) {
        backend = fx::GlBackend::create();
        ASSERT_NE(backend, nullptr);
        start(quality);
    }
    fx::Image frame() {
        auto image = backend->render(*scene, {0, 0, 0, 255});
        EXPECT_TRUE(image.has_value());
        return image ? *image : fx::Image();
    }
    // The pixel under a point of the shake node's space (the map's node positions).
    fx::Pixel at(const fx::Image& image, engine::Vec2 local) {
        const engine::Vec2 w = layer->getShakeNode()->convertToWorldSpace(local);
        return image.at(static_cast<int>(w.x), image.height - 1 - static_cast<int>(w.y));
    }
    static engine::Vec2 tileCentre(int x, int y) {
        return Game::transformMapPosToCCNodePos(Game::getMapPosOfRectCenter(Base::IntPoint2D(x, y), 1, 1));
    }
    static bool isGrass(fx::Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }
    static bool isRed(fx::Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }

    void shadowCase(bool quality);

    std::unique_ptr<fx::GlBackend> backend;
};

TEST_F(VillageLayerPixels, TheEmptyLayerShowsTheGrassAndTheTileLattice) {
    open();
    const fx::Image image = frame();
    int lattice = 0, grass = 0;
    for (int x = -3; x <= 3; ++x) {
        for (int y = -2; y <= 2; ++y) {
            const fx::Pixel centre = at(image, tileCentre(x, y));
            EXPECT_TRUE(isGrass(centre)) << x << "," << y;
            // The tile's lower-left side, where two tiles meet (map x on a multiple of 100).
            const engine::Vec2 side =
                Game::transformMapPosToCCNodePos(engine::Vec2(x * 100.0f, y * 100.0f + 50));
            const fx::Pixel line = at(image, side);
            lattice += isGrass(line) && line.g > centre.g + 20;
            grass += isGrass(centre);
        }
    }
    EXPECT_EQ(grass, 35);
    EXPECT_GE(lattice, 30);  // a line may fall between two pixels
}

TEST_F(VillageLayerPixels, ARedBandLiesRoundABuildingAndNothingRedOverIt) {
    open();
    Game::OutlineNode* outline = layer->getOutline();
    outline->setGameMode([](const Base::IntPoint2D& t) { return t.x == 0 && t.y == 0; }, 1);
    const fx::Image image = frame();
    EXPECT_TRUE(fx::writePng("village_layer_outline.png", image));
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) {
            const fx::Pixel p = at(image, tileCentre(x, y));
            if (x == 0 && y == 0)
                EXPECT_FALSE(isRed(p)) << "the building's tile";
            else
                EXPECT_TRUE(isRed(p))
                    << x << "," << y << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b);
        }
    EXPECT_FALSE(isRed(at(image, tileCentre(3, 3))));
}

TEST_F(VillageLayerPixels, OfTwoOverlappingViewsTheOneOnTheSkyIsInFront) {
    open();
    engine::Sprite* onGround = engine::Sprite::createWithFrameName("explosion_hit_1.png");  // yellow
    engine::Sprite* inSky = engine::Sprite::createWithFrameName("wizard_3.png");            // blue
    ASSERT_NE(onGround, nullptr);
    ASSERT_NE(inSky, nullptr);
    inSky->setScale(3);
    onGround->setScale(3);
    layer->AddDeathSprite(onGround, engine::Vec2(0, 0), 100000);
    layer->AddBuildingBarSprite(inSky, engine::Vec2(0, 0));
    const fx::Pixel p = at(frame(), engine::Vec2(0, 0));
    EXPECT_GT(p.b, p.r) << int(p.r) << " " << int(p.g) << " " << int(p.b);
}

// A white ring on the shadow node: drawn at full quality, absent at low quality.
void VillageLayerPixels::shadowCase(bool quality) {
    open(quality);
    engine::Sprite* shadow = engine::Sprite::createWithFrameName("guide_ring.png");
    ASSERT_NE(shadow, nullptr);
    shadow->setScale(4);
    layer->AddBuildingShadowSprite(shadow, engine::Vec2(0, 88));
    const fx::Pixel p = at(frame(), engine::Vec2(0, 88 + 68));  // on the ring's band
    EXPECT_EQ(isGrass(p), !quality) << int(p.r) << " " << int(p.g) << " " << int(p.b);
}

TEST_F(VillageLayerPixels, FullQualityDrawsShadows) { shadowCase(true); }
TEST_F(VillageLayerPixels, LowQualityLeavesNoShadowPixels) { shadowCase(false); }

TEST_F(VillageLayerPixels, AnExplosionShowsAndGoes) {
    open();
    const engine::Vec2 where(0, 0);
    const engine::Vec2 drawn = where + engine::Vec2(-5, 40);
    ASSERT_TRUE(isGrass(at(frame(), drawn)));
    layer->playExplosionEffect(where);
    host.advance(0.1);
    const fx::Pixel burst = at(frame(), drawn);
    EXPECT_FALSE(isGrass(burst)) << int(burst.r) << " " << int(burst.g) << " " << int(burst.b);
    EXPECT_GT(burst.r, 180);
    host.advance(1.3);
    EXPECT_TRUE(isGrass(at(frame(), drawn)));
}

}  // namespace
