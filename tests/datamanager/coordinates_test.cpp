/*
 * Pins the arithmetic that links map positions, small tiles, tiles and scene positions, along with
 * the bounding box, transform, footprint and screen scale helpers built around it. One tile is 100
 * map units and one small tile 50. The map is drawn turned and flattened, so both map axes
 * contribute to both scene axes. Expected values are fixed numbers, compared with a tolerance
 * where floats are rounded. The random and screen tests change global state, so they set the seed
 * or the surface sizes themselves before they check anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Base/Coordinates.h"
#include "Base/Random.h"
#include "DataManager/BuildingTable.h"
#include "Widgets/NodeTransforms.h"
#include "Widgets/UiResolutionSetup.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"

using Base::IntPoint2D;
using engine::Vec2;

namespace {

void expectNear(Vec2 got, Vec2 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

// A negative input is truncated and then lowered by one, even when it is whole: -0.5 gives -1, -1
// gives -2 and -44 gives -45. std::floor would leave -1 and -44 alone, so it cannot replace this
// function without moving cells.
TEST(Coordinates, SimpleFloorRoundsNegativesDown) {
    struct Case {
        float in;
        int out;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 0},
                                           {0.9f, 0},
                                           {1.0f, 1},
                                           {2.5f, 2},
                                           {-0.5f, -1},
                                           {-1.0f, -2},
                                           {-2.0f, -3},
                                           {-2.5f, -3},
                                           {-44.0f, -45}}) {
        EXPECT_EQ(Game::simpleFloorF(c.in), c.out) << c.in;
    }
}

// The values follow x = 0.52 * (mapX + mapY) and y = 0.39 * (mapY - mapX). For (-2200, 2200) that
// is 0 and 0.39 * 4400 = 1716.
TEST(Coordinates, MapToSceneAndBack) {
    struct Case {
        Vec2 map;
        Vec2 scene;
    };
    for (const Case& c : std::vector<Case>{{{100, 0}, {52, -39}},
                                           {{0, 100}, {52, 39}},
                                           {{0, 0}, {0, 0}},
                                           {{-100, -100}, {-104, 0}},
                                           {{50, 50}, {52, 0}},
                                           {{-2200, 2200}, {0, 1716}}}) {
        expectNear(Game::transformMapPosToCCNodePos(c.map), c.scene);
        // The way back gets a wider tolerance than the way out.
        expectNear(Game::transformCCNodePosToMapPos(c.scene), c.map, 0.05f);
    }
}

// Each coordinate is divided by 50 or 100 and then goes through the rounding of simpleFloorF.
// -2200 / 50 = -44 becomes -45, and -2200 / 100 = -22 becomes -23, while 2199 / 50 = 43.98 becomes
// 43.
TEST(Coordinates, MapToCells) {
    struct Case {
        Vec2 map;
        IntPoint2D small;
        IntPoint2D tile;
    };
    for (const Case& c : std::vector<Case>{
             {{-0.5f, 49.9f}, {-1, 0}, {-1, 0}},
             {{-50, 0}, {-2, 0}, {-1, 0}},  // a negative boundary falls into the cell below
             {{-2200, 2199}, {-45, 43}, {-23, 21}},
             {{150, -100}, {3, -3}, {1, -2}},
             {{-100, 0}, {-3, 0}, {-2, 0}},
             {{0, 0}, {0, 0}, {0, 0}},
             {{99.9f, 100}, {1, 2}, {0, 1}},
         }) {
        IntPoint2D s = Game::transformMapPosToSmallTilePos(c.map);
        IntPoint2D t = Game::transformMapPosToTilePos(c.map);
        EXPECT_TRUE(s.equals(c.small)) << c.map.x << "," << c.map.y << " -> " << s.x << "," << s.y;
        EXPECT_TRUE(t.equals(c.tile)) << c.map.x << "," << c.map.y << " -> " << t.x << "," << t.y;
    }
}

// A cell maps to its lower corner, cell times size. For negative cells this does not survive a
// round trip: small tile -3 gives -150, and -150 / 50 = -3 is rounded to cell -4.
TEST(Coordinates, CellsToMap) {
    expectNear(Game::transformSmallTilePosToMapPos(IntPoint2D(-3, 4)), {-150, 200});
    expectNear(Game::transformSmallTilePosToMapPos(Vec2(1.5f, -2)), {75, -100});
    expectNear(Game::transformTilePosToMapPos(IntPoint2D(-2, 7)), {-200, 700});
    // The centre is the tile plus half the size: (2 + 1.5) * 100 = 350 and (3 + 1.5) * 100 = 450.
    expectNear(Game::getMapPosOfRectCenter(IntPoint2D(2, 3), 3, 3), {350, 450});
    // Half a small tile is added before scaling: (-44 + 0.5) * 50 = -2175.
    expectNear(Game::getMapPosOfSmallTileCenter(IntPoint2D(-44, 43)), {-2175, 2175});
    expectNear(Game::getMapPosOfTileCenter(Vec2(-1, 2)), {-50, 250});
}

TEST(Coordinates, VectorsLengthsAndHeights) {
    Vec2 v(1, 2);
    // The fast form leaves out the common factor 0.13: x = 4 * (1 + 2) = 12 and y = 3 * (2 - 1)
    // plus 10 times the root of 7. The direction is right but the length is not in scene units, so
    // it must not be mixed with the results of transformMapPosToCCNodePos.
    expectNear(Game::fastTransformMapVectorToCCNodeVector(v, 10), {12, 3 + 26.458f});
    EXPECT_NEAR(Game::transformMapZToCCNodeY(100), 34.3954f, 1e-4f);
    // 52 times the root of 2; the Y variant below is 39 times the root of 2.
    EXPECT_NEAR(Game::transformMapLengthToCCNodeLengthX(100), 73.53910f, 1e-4f);
    EXPECT_NEAR(Game::transformMapLengthToCCNodeLengthY(100), 55.15433f, 1e-4f);
    EXPECT_NEAR(Game::transformMapLengthToCCNodeLength(Vec2(0, 0), Vec2(100, 0)), 65.0f, 1e-3f);  // (52, -39)
}

// The two draws are made by hand first, then the seed is reset and the function must use the same
// numbers in the same order. Swapping x and y inside it would change the results that follow from
// a given seed.
TEST(Coordinates, RandomPointOfASmallTileDrawsXFirst) {
    Game::setSeed(12345);
    int dx = Game::randomBetween(0, 49);
    int dy = Game::randomBetween(0, 49);
    unsigned after = Game::getSeed();
    Game::setSeed(12345);
    Vec2 p = Game::getMapPosOfSmallTileRandom(IntPoint2D(-2, 3));
    EXPECT_FLOAT_EQ(p.x, static_cast<float>(-100 + dx));
    EXPECT_FLOAT_EQ(p.y, static_cast<float>(150 + dy));
    // Equal seeds show that the function draws exactly as often as the code above, so later random
    // numbers stay in step.
    EXPECT_EQ(Game::getSeed(), after);  // two draws
}

TEST(Coordinates, OffsetCounts) {
    IntPoint2D start(10, 4), step(0, -1), count(3, 3);
    // The step is multiplied by the count and added to the start: 10 + 0 * 3 = 10 and 4 - 1 * 3 =
    // 1.
    EXPECT_TRUE(Game::calculateTilePosByOffsetCounts(start, step, count).equals(IntPoint2D(10, 1)));
    IntPoint2D a(1, 2), b(3, 5);
    EXPECT_TRUE((a + b).equals(IntPoint2D(4, 7)));
    EXPECT_TRUE((a - b).equals(IntPoint2D(-2, -3)));
    a.setPoint(-7, 8);
    EXPECT_EQ(a.x, -7);
    EXPECT_EQ(a.y, 8);
}

TEST(Coordinates, BoundingBoxExtends) {
    Math::SimpleAABB box;
    box.extend(3, 4);
    // The second point moves the left edge from 3 to 1 and the top from 4 to 9. The box stores
    // width and height, so they must grow to 2 and 5 for the right edge to stay at 3.
    box.extend(1, 9);
    EXPECT_FLOAT_EQ(box.left, 1);
    EXPECT_FLOAT_EQ(box.bottom, 4);
    EXPECT_FLOAT_EQ(box.width, 2);
    EXPECT_FLOAT_EQ(box.height, 5);
    EXPECT_FLOAT_EQ(box.getRight(), 3);
    EXPECT_FLOAT_EQ(box.getTop(), 9);

    engine::LogCapture log;
    Math::SimpleAABB empty;
    EXPECT_FLOAT_EQ(empty.getLeft(), 0);  // the stored value, after a failed check
    EXPECT_TRUE(log.contains("function:getLeft"));
}

// combine() applies b after a: the scale is 2 * 3 = 6 and the translation 10 * 3 + 1 = 31, 0 * 3 +
// 1 = 1. The order matters, since b followed by a would give a translation of (12, 2).
TEST(Coordinates, TransformsCombine) {
    Math::IsotropicScalingTranslation a;
    a.scale = 2;
    a.translation = Vec2(10, 0);
    Math::IsotropicScalingTranslation b;
    b.scale = 3;
    b.translation = Vec2(1, 1);
    a.combine(b);
    EXPECT_FLOAT_EQ(a.scale, 6);
    expectNear(a.translation, {31, 1});
    expectNear(a.transform(Vec2(1, 1)), {37, 7});

    auto* node = new engine::Node();
    node->setScale(2);
    node->setPosition(10, 0);
    // The node's own scale and position take the role of a, so the result must match the plain
    // combine above.
    Base::nodeCombineIST(node, b);
    EXPECT_FLOAT_EQ(node->scale(), 6);
    expectNear(node->position(), {31, 1});
    node->release();
}

// A 3 by 3 building at (10, 10) covers tiles 10 to 12 on each axis, so 13 and 9 are outside. The
// wall check adds a border of one tile: a 1 by 1 wall at 10 accepts 9 to 11, diagonals included,
// and rejects 12.
TEST(Coordinates, BuildingFootprints) {
    Game::BuildingEntry b;
    b.Width = 3;
    b.Height = 3;
    IntPoint2D at(10, 10);
    EXPECT_TRUE(b.isTilePosInBuilding(at, IntPoint2D(12, 12)));
    EXPECT_FALSE(b.isTilePosInBuilding(at, IntPoint2D(13, 10)));
    EXPECT_FALSE(b.isTilePosInBuilding(at, IntPoint2D(9, 10)));
    Game::BuildingEntry wall;
    wall.Width = 1;
    wall.Height = 1;
    EXPECT_TRUE(wall.isWallTilePosInBuilding(at, IntPoint2D(11, 11)));
    EXPECT_TRUE(wall.isWallTilePosInBuilding(at, IntPoint2D(9, 9)));
    EXPECT_FALSE(wall.isWallTilePosInBuilding(at, IntPoint2D(12, 10)));
    expectNear(b.getMapPostionOfBuilding(IntPoint2D(2, 3)), {350, 450});
    EXPECT_TRUE(b.calculateTilePosByOffsetCounts(at, at).equals(IntPoint2D(0, 0)));
}

// windowSizes() reads the director's shared surface, so the frame size and the design resolution
// are both set before each query. A size that matches none of the four known screens gives type 0.
TEST(Coordinates, ScreenClassesAndScales) {
    auto& surface = engine::Director::instance().surface();
    struct Case {
        float w, h;
        int uiType;
    };
    for (const Case& c :
         std::vector<Case>{{960, 640, 1}, {1136, 640, 2}, {1024, 768, 3}, {2048, 1536, 4}, {1280, 720, 0}}) {
        surface.setFrameSize(c.w, c.h);
        surface.setDesignResolution(c.w, c.h, engine::ResolutionPolicy::NoBorder);
        EXPECT_EQ(Game::getUIType(Game::windowSizes()), c.uiType) << c.w;
    }
    surface.setFrameSize(1280, 720);
    surface.setDesignResolution(1280, 720, engine::ResolutionPolicy::NoBorder);
    // 1.125 is 720 / 640. The plain scale for the same window stays 1.
    EXPECT_FLOAT_EQ(Game::androidWindowAcceptScale(Game::windowSizes()), 1.125f);
    EXPECT_FLOAT_EQ(Game::windowAcceptScale(Game::windowSizes()), 1.0f);
    surface.setFrameSize(2048, 1536);
    surface.setDesignResolution(1136, 640, engine::ResolutionPolicy::NoBorder);
    EXPECT_FLOAT_EQ(Game::androidWindowAcceptScale(Game::windowSizes()), 1.0f);  // a retina pad
    // Without the director: the sizes alone decide.
    Game::WindowSizes sizes{{1280, 720}, {0, 0}, {1280, 720}, {0, 0}};
    EXPECT_FLOAT_EQ(Game::windowAcceptScale(sizes), 1.0f);
    EXPECT_FLOAT_EQ(Game::androidWindowAcceptScale(sizes), 1.125f);
}

}  // namespace
