// The range ring (its arcs, the overshoot curve, the fades) and the selection indicators (the
// reversing fades, the removal one frame after a fade-out, one of each kind in the layer, the
// wall-row arrow table).
#include <gtest/gtest.h>

#include <cmath>

#include "Base/Coordinates.h"
#include "GameManager/BuildManager.h"
#include "GameObject/Misc/AmazingCircle.h"
#include "GameObject/Misc/BuildingSelectIndicator.h"
#include "SceneManager/VillageLayer.h"
#include "engine/sprite_frame.h"
#include "gameobject/village_layer_scene.h"

namespace {

using Game::AmazingCircle;
using Game::BuildingSelectIndicator;

// Runs the ring and the indicators inside a real village layer. The ring is a plain node that a
// test adds to the scene itself, while the selection calls are free functions that put their
// indicator into the over-ground node, so over() is where the tests look it up by tag. Fades move
// only when the host advances, and each test therefore chooses how many frames have passed before
// it reads an opacity, a radius or a parent.
class Decorations : public testsupport::VillageLayerScene {
protected:
    engine::Node* over() const { return layer->getOverGroundNode(); }
};

TEST_F(Decorations, TheOvershootCurve) {
    EXPECT_FLOAT_EQ(Game::amazingCircleEase(0), 0);
    EXPECT_FLOAT_EQ(Game::amazingCircleEase(0.5f), 1.375f);
    EXPECT_NEAR(Game::amazingCircleEase(1), 1, 1e-6);
    EXPECT_GT(Game::amazingCircleEase(0.6f), 1);  // past the target, settling back
}

// A minimum range of 0 gives 8 arcs. Any inner ring is the same 8 arcs scaled by the ratio passed
// to create, so 0.25 places the first one at 438 * 0.25 = 109.5 below the centre.
TEST_F(Decorations, InnerArcsOnlyForAMinimumRange) {
    AmazingCircle* single = AmazingCircle::create(0);
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->getIsDouble());
    EXPECT_EQ(single->children().size(), 8u);
    EXPECT_FLOAT_EQ(single->scaleY(), single->scaleX() * 0.75f);
    // This is 438 / sqrt(2), the x and y distance of a diagonal arc whose anchor lies 438 from the
    // centre. The table starts at the bottom and goes by way of the left side, in 45 degree steps
    // that match the rotations checked below.
    const float d = 309.71274f;
    const engine::Vec2 outer[8] = {{0, -438}, {-d, -d}, {-438, 0}, {-d, d},
                                   {0, 438},  {d, d},   {438, 0},  {d, -d}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(single->outerArc(k)->position().x, outer[k].x, 1e-3) << k;
        EXPECT_NEAR(single->outerArc(k)->position().y, outer[k].y, 1e-3) << k;
        EXPECT_FLOAT_EQ(single->outerArc(k)->rotation(), 45.0f * k);
        EXPECT_EQ(single->outerArc(k)->anchorPoint(), engine::Vec2(0.5f, 0));
    }
    AmazingCircle* ring = AmazingCircle::create(0.25f);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->children().size(), 16u);
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(ring->innerArc(k)->position().x, outer[k].x * 0.25f, 1e-3);
        EXPECT_NEAR(ring->innerArc(k)->position().y, outer[k].y * 0.25f, 1e-3);
        EXPECT_FLOAT_EQ(ring->innerArc(k)->scale(), 0.25f);
    }
}

TEST_F(Decorations, TheRingSpringsPastItsRadiusAndSettles) {
    AmazingCircle* ring = AmazingCircle::create(0);
    scene->addChild(ring);
    const float r = 300;
    // The fade starts from the radius the ring has at that moment, so this has to come before
    // beginFadeIn.
    ring->setRadius(0.6f * r);
    ring->beginFadeIn(0.2f, r);
    EXPECT_EQ(ring->getFadeState(), AmazingCircle::kFadingIn);
    host.advance(0.1);
    // Halfway through the 0.2 s the curve gives 1.375, so the radius is 180 + (300 - 180) * 1.375
    // = 345, which is 1.15 * 300. The tolerance of 6 allows for frame timing.
    EXPECT_NEAR(ring->getRadius(), 1.15f * r, 0.02f * r);
    host.advance(0.15);
    EXPECT_EQ(ring->getFadeState(), AmazingCircle::kStill);
    EXPECT_FLOAT_EQ(ring->getRadius(), r);
    EXPECT_EQ(ring->outerArc(0)->opacity(), 255);
    ring->beginFadeOut(0.2f, 0.6f * r);
    host.advance(0.25);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_NEAR(ring->getRadius(), 0.6f * r, 1e-3);
    EXPECT_EQ(ring->outerArc(0)->opacity(), 0);
    EXPECT_EQ(ring->parent(), scene);  // kept for the next selection
}

TEST_F(Decorations, AnIndicatorFadeReversesAndLeavesAFrameLater) {
    engine::Node* building = engine::Node::create();
    building->setPosition(120, 40);
    over()->addChild(building, 7);
    Game::buildingSelectIndictorStartFadeIn(building, 3);
    auto* indicator =
        dynamic_cast<BuildingSelectIndicator*>(over()->childByTag(BuildingSelectIndicator::kTagBuilding));
    ASSERT_NE(indicator, nullptr);
    // The indicator goes one below the building's order of 7, so it is drawn beneath it.
    EXPECT_EQ(indicator->zOrder(), 6);
    EXPECT_EQ(indicator->position(), building->position());
    host.advance(3.0 / 60);  // 0.05 s in
    const int reached = indicator->arrow(0)->opacity();
    EXPECT_NEAR(reached, 0.05 / 0.12 * 255, 2);
    // The extra reference keeps the indicator alive after the layer drops it, so that parent() can
    // still be read at the end.
    indicator->retain();
    Game::buildingSelectIndictorStartFadeOut(building);
    host.advance(3.0 / 60);
    // The fade-out starts from the opacity reached, about 106, and so needs only the 0.05 s
    // already spent. Starting from 255 would leave about 149 here.
    EXPECT_EQ(indicator->arrow(0)->opacity(), 0);
    EXPECT_EQ(indicator->parent(), over());
    // The fade ends on the frame its time passes 0.12 s; the indicator leaves on the next.
    host.step(2);
    EXPECT_EQ(indicator->parent(), nullptr);
    indicator->release();
}

TEST_F(Decorations, OneIndicatorOfEachKind) {
    engine::Node* building = engine::Node::create();
    over()->addChild(building);
    Game::wallsSelectIndictorStartFadeIn(building, 3, 1, Game::WALL_SELECT_DIRECTION_NONE, 0);
    engine::Node* walls = over()->childByTag(BuildingSelectIndicator::kTagWalls);
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->zOrder(), BuildingSelectIndicator::kZWalls);
    // Selecting a building takes the walls indicator out at once, with no frame run in between.
    Game::buildingSelectIndictorStartFadeIn(building, 2);
    EXPECT_EQ(over()->childByTag(BuildingSelectIndicator::kTagWalls), nullptr);
    engine::Node* first = over()->childByTag(BuildingSelectIndicator::kTagBuilding);
    ASSERT_NE(first, nullptr);
    Game::buildingSelectIndictorStartFadeIn(building, 4);  // re-sized, not replaced
    EXPECT_EQ(over()->childByTag(BuildingSelectIndicator::kTagBuilding), first);
    auto* indicator = static_cast<BuildingSelectIndicator*>(first);
    // For a side of 4 the arrow stands at 4 * 50 + 50 = 250 in map units, which are then converted
    // to a node position.
    EXPECT_EQ(indicator->arrow(BuildingSelectIndicator::kRightUp)->position(),
              Game::transformMapPosToCCNodePos(engine::Vec2(0, 250)));
    // The point is used as a node position as it stands, without the map conversion.
    Game::onChangeSelectIndicatorPos(engine::Vec2(9, 8));
    EXPECT_EQ(first->position(), engine::Vec2(9, 8));
}

TEST(WallRowArrows, TheTable) {
    using V = engine::Vec2;
    // The inputs are the row's extent along x (a) and y (b), its direction and its rotation; the
    // rest are the expected arrow offsets in map units. An odd row is centred: 3 along x gives 3 *
    // 50 + 50 = 200 both ways. An even row is shifted by 50 towards a side chosen by the rotation:
    // 4 along x gives 250 - 50 = 200 and -250 - 50 = -300 for rotation 0, and the reverse for
    // rotation 2. In the last row the rotation does not fit the direction, and all offsets are
    // zero.
    struct Case {
        int a, b, direction, rotation;
        V ru, rd, lu, ld;
    } cases[] = {
        {3, 1, 0, 0, {0, 100}, {200, 0}, {-200, 0}, {0, -100}},    // odd along x
        {1, 5, 1, 3, {0, 300}, {100, 0}, {-100, 0}, {0, -300}},    // odd along y
        {1, 4, 1, 1, {0, 300}, {100, 50}, {-100, 50}, {0, -200}},  // even, direction 1
        {1, 4, 1, 3, {0, 200}, {100, -50}, {-100, -50}, {0, -300}},
        {1, 4, 1, -1, {0, 200}, {100, -50}, {-100, -50}, {0, -300}},  // -1 is 3
        {4, 1, 0, 0, {-50, 100}, {200, 0}, {-300, 0}, {-50, -100}},
        {4, 1, 0, 2, {50, 100}, {300, 0}, {-200, 0}, {50, -100}},
        {4, 1, 0, 1, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        V out[4];
        Game::wallRowArrowOffsets(c.a, c.b, static_cast<Game::WallSelectDirection>(c.direction), c.rotation,
                                  out);
        // The function fills its array in this order, so the index in a failure message counts ru,
        // rd, lu, ld.
        const V expected[4] = {c.ru, c.rd, c.lu, c.ld};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out[i], expected[i]) << c.a << "x" << c.b << " r" << c.rotation << " arrow " << i;
    }
}

}  // namespace
