// The barrier's size classes and lowering, the shadow's scale, the grass patch by width, the
// remains pictures and the collectors' collect button.
#include <gtest/gtest.h>

#include "Base/Coordinates.h"
#include "GameObject/Building/BuildingSprite.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Misc/BuildingDecorations.h"
#include "GameObject/Misc/ResourceIconSprite.h"
#include "Village/CosmeticRandom.h"
#include "engine/sprite_frame.h"
#include "gameobject/shipped_scene.h"

namespace {

using Game::BuildingBarrierSprite;
using Game::BuildingSprite;

// Checks the pictures, scales and offsets of the decorations around a building against the shipped
// sheets. The fixture loads the shipped scene and then three sprite sheets, because the tests
// create sprites by frame and compare their display names. The barrier, shadow, grass and remains
// tests create objects directly, without putting them in the scene. The collect-button test does
// attach a collector to the scene, then takes its icon through set-up, pop, fade and collect in
// that order.
class GroundDecorations : public testsupport::ShippedScene {
protected:
    void SetUp() override {
        loadShipped();
        // A fatal assertion in SetUp makes googletest skip the test body, so a missing sheet shows
        // up here and not as a string of null sprites later.
        ASSERT_TRUE(engine::spriteFrames().addSheet("UI/build_mode.plist"));
        ASSERT_TRUE(engine::spriteFrames().addSheet("UI/GroundNode.plist"));
        ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));
    }
};

TEST_F(GroundDecorations, BarriersBySizeClass) {
    struct Case {
        int size, sizeClass;
        // Sizes map to classes 2 to 5: size 1 is raised to class 2, while 6 and 8 fall back to
        // class 4 and not to 5. Lowering does not grow steadily with the class, since class 5 goes
        // back to 0.
        float lowered;
    } cases[] = {{1, 2, 0}, {2, 2, 0}, {3, 3, 30}, {4, 4, 60}, {5, 5, 0}, {6, 4, 60}, {8, 4, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(BuildingBarrierSprite::sizeClassOf(c.size), c.sizeClass);
        // The lowering is looked up by class, not by size: size 6 gives class 4, which gives 60.
        EXPECT_FLOAT_EQ(BuildingBarrierSprite::loweringOf(c.sizeClass), c.lowered);
    }
    BuildingBarrierSprite* barrier = BuildingBarrierSprite::create(3);
    ASSERT_NE(barrier, nullptr);
    EXPECT_FALSE(barrier->isVisible());
    EXPECT_EQ(barrier->displayName(), "building_barrier3.png");
    barrier->setZOrder(7);
    const engine::Vec2 map(120, 40);
    barrier->setMapPosition(map);
    // The barrier sits below the projected map point by its class's lowering, here 30 for size 3.
    // Setting the position must leave the z order of 7 untouched.
    EXPECT_EQ(barrier->position(), Game::transformMapPosToCCNodePos(map) - engine::Vec2(0, 30));
    EXPECT_EQ(barrier->zOrder(), 7);
    BuildingBarrierSprite* big = BuildingBarrierSprite::create(6);
    ASSERT_NE(big, nullptr);
    big->setNodePosition(engine::Vec2(10, 100));
    // The lowering applies to node positions too: size 6 is class 4, so y goes from 100 to 100 -
    // 60 = 40 and x stays 10.
    EXPECT_EQ(big->position(), engine::Vec2(10, 40));
}

TEST_F(GroundDecorations, ShadowAndGrass) {
    Game::BuildingShadowSprite* shadow = Game::BuildingShadowSprite::create(4);
    ASSERT_NE(shadow, nullptr);
    EXPECT_FLOAT_EQ(shadow->scale(), 4.0f / 3);
    for (int width : {1, 3, 5, 8}) {
        engine::Sprite* grass = Game::GrassSprite::create(width);
        ASSERT_NE(grass, nullptr) << width;
        // Grass widths above 5 share the widest picture: width 8 gives min(8, 5) = 5, hence
        // building_grass5.png.
        EXPECT_EQ(grass->displayName(), "building_grass" + std::to_string(std::min(width, 5)) + ".png");
    }
}

TEST_F(GroundDecorations, RemainsPicturesByTheCosmeticDraw) {
    // The draws sit on both sides of each boundary: 0 to 30 gives Relic_2, 31 to 60 gives Relic_1
    // and 61 to 99 gives Relic_0.
    const struct {
        int draw;
        const char* frame;
    } cases[] = {{0, "Relic_2.png"},  {30, "Relic_2.png"}, {31, "Relic_1.png"},
                 {60, "Relic_1.png"}, {61, "Relic_0.png"}, {99, "Relic_0.png"}};
    for (const auto& c : cases)
        EXPECT_STREQ(Game::GameObjectManager::relicFrameOf(c.draw), c.frame) << c.draw;

    // The factory draws from the cosmetic generator: the same seed gives the same pictures, type
    // and level change nothing.
    auto draws = [](Game::BuildingType type) {
        // Reseeding on each call restarts the sequence; otherwise the second building type would
        // continue where the first stopped and the two strings could differ.
        Game::cosmeticRandom().seed(7);
        std::string names;
        for (int i = 0; i < 8; ++i) {
            engine::Sprite* relic =
                Game::GameObjectManager::getInstance()->createBuildingRelic(type, 1 + i % 3);
            // ASSERT_NE returns without a value, which a lambda returning a string does not allow,
            // so a null is reported here and skipped on the next line.
            EXPECT_NE(relic, nullptr);
            if (relic) names += relic->displayName() + " ";
        }
        return names;
    };
    EXPECT_EQ(draws(Game::kBuildingCannon), draws(Game::kBuildingTownHall));

    // The unused remains sprite: the frame its row names (the shipped rows name "Relic").
    Game::BuildingRelicSprite* relic = Game::BuildingRelicSprite::create(Game::kBuildingCannon, 1);
    ASSERT_NE(relic, nullptr);
    EXPECT_EQ(relic->displayName(), "Relic.png");
}

TEST_F(GroundDecorations, TheCollectButtonStandsOverItsCollectorAndKeepsItsHighlight) {
    BuildingSprite* collector = BuildingSprite::create(Game::kBuildingElixirCollector, 1);
    ASSERT_NE(collector, nullptr);
    scene->addChild(collector);
    auto* icon = Game::ResourceIconSprite::create();
    // The target is set before the button is built, because the button's height is worked out from
    // the collector's frame.
    ASSERT_TRUE(icon->initWithTarget(collector));
    ASSERT_TRUE(icon->initButtonWithBuildingType(Game::kBuildingElixirCollector));
    collector->addChild(icon, 3);
    engine::ui::Button* button = icon->getButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FLOAT_EQ(button->scale(), 1.5f);
    const float h = collector->getFrameRect().size.height;
    // The offset of 0.7 h is divided by the button's scale of 1.5, then half the button's height
    // is added. With h = 150 and a button 40 high, that is 70 + 20 = 90.
    EXPECT_NEAR(button->position().y, 0.7f * h / 1.5f + button->contentSize().height * 0.5f, 1e-3);
    EXPECT_EQ(button->position().x, 5);
    ASSERT_NE(icon->getBackground()->childByTag(Game::ResourceIconSprite::kTagIcon), nullptr);

    icon->onPopResouceIcon(true);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(icon->getBackground()->color(), Game::ResourceIconSprite::kHighlight);
    icon->onChangeOpacity(128);  // a fade keeps the colour
    EXPECT_EQ(icon->getBackground()->color(), Game::ResourceIconSprite::kHighlight);
    EXPECT_EQ(icon->getBackground()->opacity(), 128);
    // Collecting ends the highlighted state: the button hides and the background returns to white,
    // which the fade before it did not do.
    icon->collectResource(0);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(icon->getBackground()->color(), engine::Color3B::WHITE);

    // Other kinds get no icon and stand at the view's foot.
    auto* plain = Game::ResourceIconSprite::create();
    // The same collector serves as target again, so the differences below come from the building
    // type passed to the button and not from the view.
    ASSERT_TRUE(plain->initWithTarget(collector));
    ASSERT_TRUE(plain->initButtonWithBuildingType(Game::kBuildingGoldStorage));
    EXPECT_EQ(plain->getBackground()->childByTag(Game::ResourceIconSprite::kTagIcon), nullptr);
    // The 0.7 h term is absent for this type, leaving half the button's own height.
    EXPECT_NEAR(plain->getButton()->position().y, plain->getButton()->contentSize().height * 0.5f, 1e-3);
}

}  // namespace
