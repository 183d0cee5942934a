// The barrier's size classes and lowering, the shadow's scale and the grass patch by width.
#include <gtest/gtest.h>

#include "Base/Coordinates.h"
#include "GameObject/Misc/BuildingDecorations.h"
#include "engine/sprite_frame.h"
#include "gameobject/shipped_scene.h"

namespace {

using Game::BuildingBarrierSprite;

class GroundDecorations : public testsupport::ShippedScene {
protected:
    void SetUp() override {
        loadShipped();
        ASSERT_TRUE(engine::spriteFrames().addSheet("UI/build_mode.plist"));
    }
};

TEST_F(GroundDecorations, BarriersBySizeClass) {
    struct Case {
        int size, sizeClass;
        float lowered;
    } cases[] = {{1, 2, 0}, {2, 2, 0}, {3, 3, 30}, {4, 4, 60}, {5, 5, 0}, {6, 4, 60}, {8, 4, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(BuildingBarrierSprite::sizeClassOf(c.size), c.sizeClass);
        EXPECT_FLOAT_EQ(BuildingBarrierSprite::loweringOf(c.sizeClass), c.lowered);
    }
    BuildingBarrierSprite* barrier = BuildingBarrierSprite::create(3);
    ASSERT_NE(barrier, nullptr);
    EXPECT_FALSE(barrier->isVisible());
    EXPECT_EQ(barrier->displayName(), "building_barrier3.png");
    barrier->setZOrder(7);
    const engine::Vec2 map(120, 40);
    barrier->setMapPosition(map);
    EXPECT_EQ(barrier->position(), Game::transformMapPosToCCNodePos(map) - engine::Vec2(0, 30));
    EXPECT_EQ(barrier->zOrder(), 7);
    BuildingBarrierSprite* big = BuildingBarrierSprite::create(6);
    ASSERT_NE(big, nullptr);
    big->setNodePosition(engine::Vec2(10, 100));
    EXPECT_EQ(big->position(), engine::Vec2(10, 40));
}

TEST_F(GroundDecorations, ShadowAndGrass) {
    Game::BuildingShadowSprite* shadow = Game::BuildingShadowSprite::create(4);
    ASSERT_NE(shadow, nullptr);
    EXPECT_FLOAT_EQ(shadow->scale(), 4.0f / 3);
    for (int width : {1, 3, 5, 8}) {
        engine::Sprite* grass = Game::GrassSprite::create(width);
        ASSERT_NE(grass, nullptr) << width;
        EXPECT_EQ(grass->displayName(), "building_grass" + std::to_string(std::min(width, 5)) + ".png");
    }
}

}  // namespace
