// The village grid: footprints stamped and cleared, placement checks, cell lookups, wall shapes
// and where troops may be dropped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Village/EmptyFinder.h"
#include "engine/log.h"
#include "model_fixture.h"

namespace {

using villagetest::ModelTest;
using villagetest::RecordingBuildingView;

// The kinds of a block of cells, one row of digits per row of cells from y0 up.
std::vector<std::string> kinds(const Game::Village& v, int x0, int y0, int w, int h) {
    // The block has to lie on the grid, because the result of getSmallTile is used without a null
    // check. Kinds are written in decimal with nothing between them, so a kind of 32 takes two
    // characters and a row of four such cells reads "32323232".
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) row += std::to_string(v.getSmallTile(x, y)->kind);
        rows.push_back(row);
    }
    return rows;
}

// Both axes run from -44 to 43, which is 88 cells or 44 tiles of two cells each. The refused
// lookups step one cell past opposite ends on different axes, so a bounds check that covered one
// axis alone would fail here.
TEST_F(ModelTest, CellsOutsideTheGridAreNull) {
    EXPECT_NE(home.getSmallTile(43, 43), nullptr);
    EXPECT_NE(home.getSmallTile(-44, -44), nullptr);
    EXPECT_EQ(home.getSmallTile(44, 0), nullptr);
    EXPECT_EQ(home.getSmallTile(0, -45), nullptr);
    EXPECT_FALSE(home.moveable(Base::IntPoint2D(44, 0), 0));
}

// The compared block starts at cell -1, so the zeros around it show that stamping stays inside the
// footprint. A cannon of 3 x 3 tiles takes 6 x 6 cells: a ring of kind 1 around 4 x 4 core cells
// of kind 2. A wall takes 2 x 2 cells, all of kind 4, without a ring.
TEST_F(ModelTest, FootprintsStampCoreAndMarginAndClearAgain) {
    struct Case {
        const char* what;
        Game::BuildingType type;
        std::vector<std::string> cells;  // from the footprint's corner, one cell of margin around
    };
    const std::vector<Case> cases = {
        {"3 x 3 with core 2",
         Game::kBuildingCannon,
         {"00000000", "01111110", "01222210", "01222210", "01222210", "01222210", "01111110", "00000000"}},
        {"wall of width 1", Game::kBuildingWall, {"0000", "0440", "0440", "0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game::Village v;
        Game::Building* b = build(v, c.type, 0, 0);
        ASSERT_NE(b, nullptr);
        const int n = static_cast<int>(c.cells.size());
        EXPECT_EQ(kinds(v, -1, -1, n, n), c.cells);
        // Margin cells carry the id as well: for the cannon, (0,0) is of kind 1 and still names
        // the building. The getBuilding lookup below uses (1,1), the cannon's first core cell.
        EXPECT_EQ(v.getSmallTile(0, 0)->id, b->getId());
        EXPECT_EQ(v.getBuilding(1, 1), b);
        // Stamping makes no exception for the building's own cells, so a building has to be
        // cleared before it can be stamped again.
        EXPECT_FALSE(Game::addBuildingToTile(&v, b));  // taken now
        Game::removeBuildingFromTile(&v, b);
        EXPECT_EQ(kinds(v, -1, -1, n, n),
                  std::vector<std::string>(c.cells.size(), std::string(c.cells.size(), '0')));
        EXPECT_EQ(v.getSmallTile(0, 0)->id, 0);
    }
}

TEST_F(ModelTest, ObstaclesStampAsObstacleCells) {
    // Tile (-3,5) starts at cell (-6,10), and two tiles reach cell (-3,13). The centre is the
    // start plus two cells: 2 * -3 + 2 = -4 and 2 * 5 + 2 = 12.
    Game::Obstacle* tree = plant(home, -3, 5);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getSmallTilePosOfCenter().x, -4);
    EXPECT_EQ(tree->getSmallTilePosOfCenter().y, 12);
    EXPECT_EQ(kinds(home, -6, 10, 4, 4), (std::vector<std::string>(4, "32323232")));
    EXPECT_EQ(home.getObstacle(-5, 11), tree);
    EXPECT_EQ(home.getObstacle(cellCentre(-6, 10)), tree);
    // Cells taken by an obstacle do not count as built on, whether they are asked about by cell or
    // by tile.
    EXPECT_EQ(home.getBuilding(-5, 11), nullptr);
    EXPECT_FALSE(home.hasBuilding(Base::IntPoint2D(-3, 5)));
    Game::removeObstacleFromTile(&home, tree);
    EXPECT_EQ(home.getObstacle(-5, 11), nullptr);
}

TEST_F(ModelTest, EveryPlacementOverloadAtTheEdgeOfTheBuildingArea) {
    Game::Village v;
    Game::Building* hut = Game::Building::create(&v, 900, Game::kBuildingBuilderHut, 1, 0, 0);  // 2 x 2
    v.addBuilding(hut);
    const Game::BuildingEntry* row = Game::findBuilding(Game::kBuildingBuilderHut, 1);
    using Check = std::function<bool(const Base::IntPoint2D&)>;
    // Each overload is wrapped to ask the same question about a 2 x 2 footprint, so one set of
    // edge tiles serves them all. They differ in where the size comes from: a building, plain
    // numbers, a table row, or a type looked up in the table.
    const std::vector<std::pair<const char*, Check>> overloads = {
        {"building", [&](const Base::IntPoint2D& t) { return Game::checkBuildingOfTilePos(&v, hut, t); }},
        {"size", [&](const Base::IntPoint2D& t) { return Game::checkBuildingOfTilePos(&v, 2, 2, t); }},
        {"row", [&](const Base::IntPoint2D& t) { return Game::checkBuildingOfTilePos(&v, row, t); }},
        {"type and level",
         [&](const Base::IntPoint2D& t) {
             return Game::checkBuildingOfTilePos(&v, Game::kBuildingBuilderHut, 1, t);
         }},
        {"type",
         [&](const Base::IntPoint2D& t) {
             return Game::checkBuildingOfTilePos(&v, Game::kBuildingBuilderHut, t);
         }},
        {"building with ids",
         [&](const Base::IntPoint2D& t) { return Game::checkBuildingOfTilePos(&v, hut, t, {}); }},
        {"obstacle size",
         [&](const Base::IntPoint2D& t) { return Game::checkObstacleOfTilePos(&v, 2, 2, t); }},
        {"obstacle type",
         [&](const Base::IntPoint2D& t) { return Game::checkObstacleOfTilePos(&v, treeType, t); }},
    };
    for (const auto& [what, check] : overloads) {
        SCOPED_TRACE(what);
        // The building area covers cells -40 to 39. Tile 18 takes cells 36 to 39 and is the last
        // start that fits two tiles.
        EXPECT_TRUE(check({18, 18}));
        EXPECT_FALSE(check({19, 19}));  // cells 38..41 leave the building area
        // Leaving the area on one axis is enough to be refused.
        EXPECT_FALSE(check({18, 19}));
        EXPECT_TRUE(check({-20, -20}));
        // Tile -21 starts at cell -42, two cells before the area, while tile -20 above starts
        // exactly on its first cell.
        EXPECT_FALSE(check({-21, 0}));
    }
    EXPECT_FALSE(
        Game::checkBuildingOfTilePos(&v, Game::kBuildingBuilderHut, 7, Base::IntPoint2D(0, 0)));  // no row
    EXPECT_FALSE(Game::checkObstacleOfTilePos(&v, 0xEE, Base::IntPoint2D(0, 0)));

    // Over occupied cells: the building itself, the listed walls, nothing else.
    Game::Building* wall = build(v, Game::kBuildingWall, 11, 10, 901);
    Game::addBuildingToTile(&v, hut);
    // Given the building, the check ignores the cells that carry its own id, so a building can be
    // tried on the spot where it stands. The overload that gets only a size knows of no building
    // to ignore and refuses the same tile.
    EXPECT_TRUE(Game::checkBuildingOfTilePos(&v, hut, Base::IntPoint2D(0, 0)));
    EXPECT_FALSE(Game::checkBuildingOfTilePos(&v, 2, 2, Base::IntPoint2D(0, 0)));
    EXPECT_FALSE(Game::checkBuildingOfTilePos(&v, hut, Base::IntPoint2D(10, 10)));
    EXPECT_TRUE(Game::checkBuildingOfTilePos(&v, hut, Base::IntPoint2D(10, 10), {wall->getId()}));
}

TEST_F(ModelTest, PlacementChecksReadTheSameCellsAsACellByCellWalk) {
    // A scattered grid: about every seventh cell taken, and a corner cell of the building area.
    Game::Village v;
    for (int y = Game::kGridMin; y <= Game::kGridMax; ++y) {
        for (int x = Game::kGridMin; x <= Game::kGridMax; ++x) {
            // 31 and 17 both leave 3 when divided by 7, so a cell is taken when x + y is a
            // multiple of 7. A 2 x 2 footprint covers seven sums in a row and never fits, but 1 x
            // 1, 1 x 2 and 2 x 1 can. The cell (39,-40) has the sum -1 and is therefore added by
            // hand.
            if ((x * 31 + y * 17) % 7 == 0 || (x == 39 && y == -40)) v.getSmallTile(x, y)->id = 77;
        }
    }
    // This is the plain reference the real checks are compared with. The bounds are tested before
    // the lookup, so getSmallTile is not asked for a cell off the grid. A width or height of zero
    // or less leaves the loops without a pass, and the footprint fits everywhere.
    auto walk = [&](const Base::IntPoint2D& t, int w, int h, int lo, int hi) {
        for (int i = 0; i < 2 * h; ++i) {
            for (int j = 0; j < 2 * w; ++j) {
                const int x = 2 * t.x + j, y = 2 * t.y + i;
                if (x < lo || x > hi || y < lo || y > hi || v.getSmallTile(x, y)->id != 0) return false;
            }
        }
        return true;
    };
    int fits = 0;
    for (int w = -1; w <= 4; ++w) {
        for (int h = 0; h <= 4; ++h) {
            // Tiles -24 to 23 go past the building area, -20 to 19, and past the grid itself, -22
            // to 21, so footprints wholly outside are compared too.
            for (int ty = -24; ty <= 23; ++ty) {
                for (int tx = -24; tx <= 23; ++tx) {
                    const Base::IntPoint2D t(tx, ty);
                    const bool inArea = walk(t, w, h, Game::kBuildingAreaMin, Game::kBuildingAreaMax);
                    fits += inArea ? 1 : 0;
                    // ASSERT ends the test at the first difference, where EXPECT could print
                    // thousands of lines.
                    ASSERT_EQ(Game::checkBuildingOfTilePos(&v, w, h, t), inArea)
                        << w << "x" << h << " at " << tx << "," << ty;
                    ASSERT_EQ(Game::checkObstacleOfTilePos(&v, w, h, t), inArea)
                        << w << "x" << h << " at " << tx << "," << ty;
                }
            }
        }
    }
    // Footprints of no cell: widths -1 and 0 with five heights make 10, and height 0 with widths 1
    // to 4 makes 4 more. Each fits at all 48 x 48 tiles, so a larger count proves that some real
    // footprint fitted as well.
    EXPECT_GT(fits, 14 * 48 * 48);  // more than the footprints of no cell alone
    // Stamping asks only for cells on the grid, the border ring included.
    int checked = 0;
    // These tiles lie around both ends of the grid. With a width of two tiles, 20 takes cells 40
    // to 43 and still fits, although the building area ends at 39, while 21 would reach cell 45.
    for (const int ty : {-23, -22, -21, 0, 19, 20, 21, 22}) {
        for (const int tx : {-23, -22, -21, 0, 19, 20, 21, 22}) {
            Game::Obstacle* o = Game::Obstacle::create(Game::allocateObstacleId(&v), treeType,
                                                       static_cast<short>(tx), static_cast<short>(ty));
            if (!o) continue;
            const Game::ObstacleEntry* e = o->getEntry();
            EXPECT_EQ(Game::checkObstacleToTile(&v, o),
                      walk({tx, ty}, e->Width, e->Height, Game::kGridMin, Game::kGridMax))
                << tx << "," << ty;
            ++checked;
            // The obstacle was only checked, not stamped, so no cell refers to it and the test
            // frees it itself.
            delete o;
        }
    }
    // Eight by eight tiles. An obstacle that could not be created is skipped above, and this count
    // would show it.
    EXPECT_EQ(checked, 64);
}

TEST_F(ModelTest, DeploymentInTheBorderRingAndBesideBuildings) {
    build(home, Game::kBuildingBuilderHut, 18, 0);  // cells 36..39 next to the border
    build(home, Game::kBuildingWall, -2, -2);       // cells -4, -3
    plant(home, 5, 5);
    struct Case {
        int x, y;
        bool deploy;
    };
    // A position counts by its tile and the tiles around it, and cells are rounded down to tiles.
    // Cell -1 lies in tile -1, whose neighbours -2 to 0 include the wall. Rounding towards zero
    // would give tile 0 and miss it. In the border ring the hut next door does not matter.
    const Case cases[] = {
        {41, 0, true},    // border ring, beside the hut
        {-44, 43, true},  // corner of the grid
        {44, 0, false},   // off the grid
        {39, 0, false},   // on the hut
        {35, 1, false},   // one tile beside it
        {33, 0, true},    // two tiles away
        {-1, -1, false},  // tiles -2..0: the wall at -2
        {1, 1, true},     // tiles -1..1
        {10, 10, true},   // on the tree: obstacles never block
    };
    for (const Case& c : cases) {
        EXPECT_EQ(home.canDeployUnit(cellCentre(c.x, c.y)), c.deploy) << c.x << "," << c.y;
    }
}

TEST_F(ModelTest, ADestroyedFootprintIsARuin) {
    Game::Building* cannon = build(home, Game::kBuildingCannon, 2, 2);
    const Base::IntPoint2D tile(2, 2);
    EXPECT_EQ(home.getBuilding(5, 5), cannon);
    // Lookup by tile reads cell (4,4), where the cannon's ring of kind 1 starts. Its core begins
    // at (5,5).
    EXPECT_EQ(home.getBuilding(tile), nullptr);  // the tile's first cell is margin
    EXPECT_EQ(home.getBuilding(cellCentre(5, 5)), cannon);
    EXPECT_FALSE(home.moveable(Base::IntPoint2D(5, 5), 0));
    // The second argument changes the answer: with 2 the standing cannon's cell can be entered,
    // with 0 only once the cannon is destroyed.
    EXPECT_TRUE(home.moveable(Base::IntPoint2D(5, 5), 2));
    // Destroying differs from removing: the cells keep the id, so the tile still counts as built
    // on and refuses troops, while getBuilding no longer returns the cannon and the cells can be
    // walked.
    Game::destroyBuildingFromTile(&home, cannon);
    EXPECT_EQ(home.getBuilding(5, 5), nullptr);
    EXPECT_TRUE(home.hasBuilding(tile));
    EXPECT_TRUE(home.moveable(Base::IntPoint2D(5, 5), 0));
    EXPECT_EQ(home.getSmallTile(5, 5)->id, cannon->getId());
    EXPECT_FALSE(home.canDeployUnit(cellCentre(5, 5)));
}

// Only neighbours at the left (x - 1) and above (y + 1) count towards a shape. The left one alone
// gives 2, both together give 3, and a wall with neighbours only at its right or below stays at 0.
TEST_F(ModelTest, WallShapesFollowTheirNeighbours) {
    // A wall with walls at its left and above has shape 3.
    Game::Building* centre = build(home, Game::kBuildingWall, 0, 0);
    Game::Building* left = build(home, Game::kBuildingWall, -1, 0);
    Game::Building* above = build(home, Game::kBuildingWall, 0, 1);
    EXPECT_EQ(home.getWallBuildingShape(centre), 3);
    EXPECT_EQ(home.getWallBuildingShape(left), 0);
    EXPECT_EQ(home.getWallBuildingShape(above), 0);
    // Only a right neighbour: 0, and that neighbour has 2.
    Game::Building* lone = build(home, Game::kBuildingWall, 10, 10);
    Game::Building* right = build(home, Game::kBuildingWall, 11, 10);
    EXPECT_EQ(home.getWallBuildingShape(lone), 0);
    EXPECT_EQ(home.getWallBuildingShape(right), 2);
    // A building that is not a wall has shape 0.
    EXPECT_EQ(home.getWallBuildingShape(build(home, Game::kBuildingCannon, 12, 12)), 0);

    // The views are attached after all walls stand, so they record only what the update below
    // sends.
    RecordingBuildingView c, l, a, r;
    centre->setBuildingObserver(&c);
    left->setBuildingObserver(&l);
    above->setBuildingObserver(&a);
    right->setBuildingObserver(&r);
    // The update reaches the wall on the tile and the walls beside it, each told its own shape
    // even when that is 0. The wall at (11,10) is too far away and hears nothing.
    home.updateWallArroundShape(Base::IntPoint2D(0, 0));
    EXPECT_EQ(c.calls, (std::vector<std::string>{"shape 3"}));
    EXPECT_EQ(l.calls, (std::vector<std::string>{"shape 0"}));
    EXPECT_EQ(a.calls, (std::vector<std::string>{"shape 0"}));
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(ModelTest, TilesOffTheGridAreRefusedWithALogLine) {
    engine::LogCapture log;
    const Base::IntPoint2D off(22, 0);  // cell 44
    EXPECT_FALSE(home.hasBuilding(off));
    EXPECT_FALSE(home.hasTomb(off));
    home.setTomb(off, true);
    // One line for each of the three calls, the two queries included.
    EXPECT_EQ(log.count("outside the grid"), 3u);
    EXPECT_TRUE(log.contains("setTomb: tile (22,0) outside the grid"));

    home.setTomb(Base::IntPoint2D(-22, 21), true);  // cells -44, 42
    EXPECT_TRUE(home.hasTomb(Base::IntPoint2D(-22, 21)));
    // The flag is kept on the tile's first cell, here the corner of the grid's first column.
    EXPECT_EQ(home.getSmallTile(-44, 42)->tomb, 1);
    home.setTomb(Base::IntPoint2D(-22, 21), false);
    EXPECT_FALSE(home.hasTomb(Base::IntPoint2D(-22, 21)));
}

// The path goes up 1, right 1, down 2, left 2, with legs growing by one after each pair. Each case
// blocks the tiles the search would accept first, so the result shows which tile comes next.
TEST_F(ModelTest, EmptyFinderWalksASquareSpiralFromItsStart) {
    struct Case {
        const char* what;
        std::vector<Base::IntPoint2D> taken;  // 1 x 1 tiles blocked before the search
        int longestLeg;
        bool found;
        Base::IntPoint2D at;
    };
    // The leg limit ends a search even where room is left: with a limit of 1 an empty village
    // gives nothing, and in the last case tile (-1,-1) is free but is not reached.
    const std::vector<Case> cases = {
        {"the start itself", {}, 15, true, {0, 0}},
        {"a leg of 1 tests nothing", {}, 1, false, {}},
        {"first leg up", {{0, 0}}, 15, true, {0, 1}},
        {"then right", {{0, 0}, {0, 1}}, 15, true, {1, 1}},
        {"then down two", {{0, 0}, {0, 1}, {1, 1}}, 15, true, {1, 0}},
        {"then left two", {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, -1}}, 15, true, {0, -1}},
        {"the ring ends at the leg limit", {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}}, 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game::Village v;
        for (const Base::IntPoint2D& t : c.taken) ASSERT_NE(build(v, Game::kBuildingWall, t.x, t.y), nullptr);
        Game::EmptyFinder finder(&v, 1, 1, 0, 0, c.longestLeg);
        // No case expects 99, so a finder that reports success without writing its result is
        // caught.
        int x = 99, y = 99;
        ASSERT_EQ(finder.find(x, y), c.found);
        if (c.found) {
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.at.x, c.at.y));
        }
    }
}

// Cells are only taken here, never freed, so a spot that was refused once stays refused. That is
// why a finder that carries on from its last place can agree with one that starts over.
TEST_F(ModelTest, EmptyFinderAskedAgainAfterCellsWereTakenFindsWhatANewOneWould) {
    // Each spot found is taken by a wall; across sides and legs the kept finder agrees with a
    // new one, for a footprint the wall fills and for a larger one.
    for (int size : {1, 2}) {
        SCOPED_TRACE(size);
        Game::Village v;
        Game::EmptyFinder kept(&v, size, size, 0, 0, 15);
        for (int n = 0; n < 40; ++n) {
            // The two pairs start out different, so two finders that both left them unwritten
            // would not compare as equal.
            int x = 99, y = 99, fx = 98, fy = 98;
            ASSERT_TRUE(kept.find(x, y));
            ASSERT_TRUE(Game::EmptyFinder(&v, size, size, 0, 0, 15).find(fx, fy));
            ASSERT_EQ(std::make_pair(x, y), std::make_pair(fx, fy)) << n;
            // For size 2 the wall fills only the first of the four tiles found. The next search
            // therefore has to deal with footprints that overlap the last one.
            ASSERT_NE(build(v, Game::kBuildingWall, x, y), nullptr) << n;
        }
    }
}

TEST_F(ModelTest, EmptyFinderKeepsToTheBuildingArea) {
    // From the corner of the area a 3 x 3 footprint first fits three tiles in on both axes.
    Game::EmptyFinder finder(&home, 3, 3, 19, 19, 15);
    int x = 0, y = 0;
    ASSERT_TRUE(finder.find(x, y));
    // Tile 17 is the last start for three tiles: it takes cells 34 to 39, and 18 would reach 41.
    EXPECT_LE(x, 17);
    EXPECT_LE(y, 17);
    EXPECT_TRUE(Game::checkBuildingOfTilePos(&home, 3, 3, Base::IntPoint2D(x, y)));
}

}  // namespace
