// Building views drawn through the GLES 2 backend in a village layer: a selected building is
// brighter and its range ring's arcs lie round it; a destroyed building's pixels are gone after
// 0.7 s and, in a battle, its remains lie there.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "AppDelegate/GameManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "Misc/Singleton.h"
#include "Village/CosmeticRandom.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "gameobject/village_layer_scene.h"

namespace fx = engine::fx;

namespace {

using Game::BuildingSprite;

constexpr float kWidth = 1136, kHeight = 640;  // the shipped scene's frame

class BuildingPixels : public testsupport::VillageLayerScene {
protected:
    void SetUp() override {
        backend = fx::GlBackend::create();
        ASSERT_NE(backend, nullptr);
        VillageLayerScene::SetUp();
        Game::GameManager::getInstance()->setVillageLayer(layer);
    }
    void TearDown() override {
        Game::GameManager* gm = Game::GameManager::getInstance();
        gm->setVillageInScene(nullptr);
        gm->setVillageLayer(nullptr);
        Misc::Singleton<Game::VillageManager>::Instance()->setOpponentVillage(nullptr);
        VillageLayerScene::TearDown();
    }
    // A cannon in the middle of the screen.
    BuildingSprite* cannon() {
        BuildingSprite* b = BuildingSprite::create(Game::kBuildingCannon, 1);
        layer->getOverGroundNode()->addChild(b);
        b->onChangeMapPosition(engine::Vec2(1000, 1000));
        const engine::Vec2 at = b->convertToWorldSpaceAR(engine::Vec2(0, 0));
        layer->setPosition(layer->position() + engine::Vec2(kWidth / 2, kHeight / 2) - at);
        return b;
    }
    // The brightest pixel (r + g + b) of a square round a point of the screen (y up).
    int brightest(const fx::Image& image, engine::Vec2 p, int half = 6) {
        int best = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                const int x = static_cast<int>(p.x) + dx, y = image.height - 1 - (static_cast<int>(p.y) + dy);
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                const fx::Pixel px = image.at(x, y);
                best = std::max(best, px.r + px.g + px.b);
            }
        return best;
    }
    fx::Pixel at(const fx::Image& image, engine::Vec2 p) {
        return image.at(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
    }
    fx::Image render() {
        auto image = backend->render(*scene);
        EXPECT_TRUE(image.has_value());
        return image ? *image : fx::Image{};
    }
    std::unique_ptr<fx::GlBackend> backend;
};

TEST_F(BuildingPixels, ASelectedBuildingIsBrighterWithItsRingRoundIt) {
    BuildingSprite* b = cannon();
    const engine::Vec2 body(kWidth / 2, kHeight / 2 + b->getFrameRect().size.height * 0.3f);
    const fx::Image before = render();
    auto brightness = [&](const fx::Image& image) {
        const fx::Pixel p = at(image, body);
        return p.r + p.g + p.b;
    };
    b->onSelect(layer, 3);
    host.advance(0.3);
    Game::AmazingCircle* ring = b->getAttackRangeIndicator();
    ASSERT_NE(ring, nullptr);
    // The ring's right-hand edge on the screen: its radius in its parent, through the layer's scale.
    engine::Node* ground = ring->parent();
    ASSERT_NE(ground, nullptr);
    const engine::Vec2 edge =
        ground->convertToWorldSpace(ring->position() + engine::Vec2(ring->getRadius(), 0));
    ASSERT_GT(edge.x - kWidth / 2, 20);
    ASSERT_LT(edge.x, kWidth);
    const fx::Image after = render();
    EXPECT_GT(brightest(after, edge), brightest(before, edge) + 60);
    // The selection's tint pulses, mostly darker: at the top of its pulse (within 3 s) the
    // building shows brighter than before.
    int brightestBody = 0;
    for (int frame = 0; frame < 90; ++frame) {
        host.advance(2.0 / 60);
        brightestBody = std::max(brightestBody, brightness(render()));
    }
    EXPECT_GT(brightestBody, brightness(before) + 30);
}

TEST_F(BuildingPixels, ADestroyedBuildingGoesAndLeavesItsRemainsInABattle) {
    Game::Village opponent;
    Misc::Singleton<Game::VillageManager>::Instance()->setOpponentVillage(&opponent);
    Game::GameManager::getInstance()->setVillageInScene(&opponent);
    Game::cosmeticRandom().seed(11);
    BuildingSprite* b = cannon();
    const float h = b->getFrameRect().size.height;
    const engine::Vec2 body(kWidth / 2, kHeight / 2 + h * 0.4f);
    // Below the explosion's last frames, inside the remains' diamond.
    const engine::Vec2 foot(kWidth / 2, kHeight / 2 - 25);
    const fx::Image standing = render();
    b->onBuildingDestroyed();
    host.advance(0.75);
    const fx::Image gone = render();
    EXPECT_NE(at(gone, body), at(standing, body));
    // The remains (a dull brown) lie at the building's foot.
    const fx::Pixel relic = at(gone, foot);
    EXPECT_GE(relic.r, 80);
    EXPECT_LE(relic.r, 140);
    EXPECT_GT(relic.r, relic.b);
    EXPECT_GT(relic.g, relic.b);
}

}  // namespace
