// The path finder on small stamped grids: exact and neighbour goals, flyers over cores, ground
// walkers around them, walls that become the target, unreachable goals, and the same path on
// every run.
#include <gtest/gtest.h>

#include "Base/Coordinates.h"
#include "troop_fixture.h"

namespace villagetest {
namespace {

using Cells = std::vector<Base::IntPoint2D>;

std::vector<std::pair<int, int>> pairs(const Cells& cells) {
    std::vector<std::pair<int, int>> out;
    for (const auto& c : cells) out.emplace_back(c.x, c.y);
    return out;
}

class PathTest : public TroopTest {
protected:
    // A ring of walls round the cells of tiles x0..x1, y0..y1 (the ring on the tiles around them).
    void ring(Game::Village& v, int x0, int y0, int x1, int y1) {
        for (int x = x0 - 1; x <= x1 + 1; ++x) {
            build(v, Game::kBuildingWall, x, y0 - 1);
            build(v, Game::kBuildingWall, x, y1 + 1);
        }
        for (int y = y0; y <= y1; ++y) {
            build(v, Game::kBuildingWall, x0 - 1, y);
            build(v, Game::kBuildingWall, x1 + 1, y);
        }
    }
    Game::Unit* walker(Game::UnitType type, int x, int y) {
        Game::Unit* u = Game::Unit::create(&home, type, 1, cellCentre(x, y));
        made.push_back(u);
        return u;
    }
    void TearDown() override {
        for (Game::Unit* u : made) Game::Unit::destroy(u);
        TroopTest::TearDown();
    }
    std::vector<Game::Unit*> made;
};

TEST_F(PathTest, AnExactGoalEndsBeforeItAndANeighbourGoalNeedsNoStep) {
    Game::Unit* u = walker(Game::kUnitBarbarian, 0, 0);
    Cells path;
    ASSERT_TRUE(home.findPath(u, {5, 0}, path, false, true));
    EXPECT_EQ(pairs(path), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    path.assign(3, {9, 9});
    ASSERT_TRUE(home.findPath(u, {1, 0}, path, false, false));  // reach 1: already there
    EXPECT_TRUE(path.empty());
}

TEST_F(PathTest, AFlyerCrossesCoresAndAGroundWalkerNeverEntersOne) {
    build(home, Game::kBuildingTownHall, -2, -1);  // core cells x -2..1, y 0..3
    auto crossesCore = [&](const Cells& path) {
        for (const auto& c : path) {
            if (home.getSmallTile(c)->kind == Game::SmallTile::kCore) return true;
        }
        return false;
    };
    Cells flight;
    ASSERT_TRUE(home.findPath(walker(Game::kUnitBalloonGoblin, -10, 1), {10, 1}, flight, false, true));
    EXPECT_TRUE(crossesCore(flight));
    EXPECT_EQ(flight.size(), 19u);  // straight along the row
    Cells walk;
    ASSERT_TRUE(home.findPath(walker(Game::kUnitBarbarian, -10, 1), {10, 1}, walk, false, true));
    EXPECT_FALSE(crossesCore(walk));
}

TEST_F(PathTest, ARingOfWallsMakesTheFirstWallTheTargetAndThePathEndsBeforeIt) {
    Game::Building* cannon = build(defender, Game::kBuildingCannon, 0, 0);
    ring(defender, 0, 0, 2, 2);
    Game::Unit* u = walker(Game::kUnitBarbarian, -20, 3);
    Game::ITargetObject* target = cannon;
    Cells path;
    ASSERT_TRUE(defender.findPathForGroundUnit(u, target, path, false));
    ASSERT_NE(target, cannon);
    Game::Building* wall = target->asBuilding();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getBuildingType(), Game::kBuildingWall);
    ASSERT_FALSE(path.empty());
    for (const auto& c : path) EXPECT_NE(defender.getSmallTile(c)->kind, Game::SmallTile::kWall);
    const Base::IntPoint2D last = path.back();
    const Base::IntPoint2D w = wall->getSmallTilePos();  // the wall's cells: w .. w + (1, 1)
    EXPECT_LE(std::max(std::abs(last.x - w.x), std::abs(last.y - w.y)), 2);
    EXPECT_EQ(defender.getBuilding(last.x, last.y), nullptr);

    // A defending hero's path through the same wall is returned whole.
    Game::Hero* hero = Game::Hero::create(&defender, Game::kHeroPavoLoSet, 1, cellCentre(-20, 3));
    Game::ITargetObject* heroTarget = cannon;
    Cells heroPath;
    ASSERT_TRUE(defender.findPathForGroundUnit(hero, heroTarget, heroPath, true));
    EXPECT_EQ(heroTarget, cannon);
    EXPECT_GT(heroPath.size(), path.size());
    delete hero;
}

TEST_F(PathTest, UnreachableAndOffGridGoalsFailAndLeaveThePathAlone) {
    build(home, Game::kBuildingTownHall, -2, -1);
    const Cells sentinel(2, {7, 7});
    Cells path = sentinel;
    Game::Unit* u = walker(Game::kUnitBarbarian, -10, 1);
    EXPECT_FALSE(home.findPath(u, {-2, 1}, path, false, true));  // a core cell, exact
    EXPECT_EQ(pairs(path), pairs(sentinel));
    EXPECT_TRUE(home.findPath(u, {-2, 1}, path, false, false));  // reach 1: from the cell beside it
    EXPECT_EQ(path.back().x, -4);
    path = sentinel;
    EXPECT_FALSE(home.findPath(u, {44, 0}, path, false, false));
    EXPECT_FALSE(home.findPath(walker(Game::kUnitBarbarian, -45, 0), {0, 0}, path, false, false));
    EXPECT_FALSE(home.findPath(walker(Game::kUnitDragon, 0, 0), {0, -45}, path, false, false));
    EXPECT_EQ(pairs(path), pairs(sentinel));
}

TEST_F(PathTest, EveryPathIsTheSameOnARerunAndAfterOtherQueries) {
    build(home, Game::kBuildingTownHall, -2, -1);
    build(home, Game::kBuildingCannon, 6, 4);
    ring(home, 10, -6, 12, -4);
    Game::Unit* ground = walker(Game::kUnitBarbarian, -30, -25);
    Game::Unit* flyer = walker(Game::kUnitDragon, 30, 25);
    struct Query {
        Game::Unit* who;
        Base::IntPoint2D goal;
        bool exact;
    };
    const Query queries[] = {{ground, {30, 20}, true},
                             {ground, {22, -9}, false},
                             {flyer, {-30, -30}, true},
                             {ground, {0, 10}, false}};
    std::vector<Cells> first;
    for (const Query& q : queries) {
        Cells p;
        ASSERT_TRUE(home.findPath(q.who, q.goal, p, false, q.exact));
        first.push_back(p);
    }
    Cells other;
    home.findPath(ground, {-40, 40}, other, false, true);
    home.findPath(flyer, {0, 0}, other, false, false);
    for (int reverse = 0; reverse < 2; ++reverse) {
        for (size_t k = 0; k < std::size(queries); ++k) {
            const size_t i = reverse ? std::size(queries) - 1 - k : k;
            Cells p;
            ASSERT_TRUE(home.findPath(queries[i].who, queries[i].goal, p, false, queries[i].exact));
            EXPECT_EQ(pairs(p), pairs(first[i])) << "query " << i;
        }
    }
}

TEST_F(PathTest, ClosedOffBuildingsAreFoundWithoutTakingAUnit) {
    build(defender, Game::kBuildingTownHall, -10, -10);
    build(defender, Game::kBuildingCannon, 10, 10);
    ring(defender, 10, 10, 11, 11);  // walls are passable at a price: not closed off
    Game::Building* cannon = build(defender, Game::kBuildingCannon, 0, 0);
    for (int i = -1; i <= 6; ++i) {  // core cells all round its footprint (cells 0..5)
        for (const Base::IntPoint2D c : {Base::IntPoint2D(i, -1), Base::IntPoint2D(i, 6),
                                         Base::IntPoint2D(-1, i), Base::IntPoint2D(6, i)}) {
            defender.getSmallTile(c)->kind = Game::SmallTile::kCore;
        }
    }
    const size_t live = Game::UnitPool::getInstance()->liveCount();
    const uint16_t next = Game::nextUnitId();
    home.regenerateWallBlockBuilding();  // not the opponent: nothing
    EXPECT_TRUE(home.wallBlockBuildingArray().empty());
    engine::LogCapture log;
    defender.regenerateWallBlockBuilding();
    ASSERT_EQ(defender.wallBlockBuildingArray().size(), 1u);
    EXPECT_EQ(defender.wallBlockBuildingArray().begin()->second, cannon);
    EXPECT_TRUE(log.contains("WALL BLOCK BUILDING:" + std::to_string(cannon->getId())));
    EXPECT_EQ(Game::UnitPool::getInstance()->liveCount(), live);
    EXPECT_EQ(Game::nextUnitId(), next);
}

}  // namespace
}  // namespace villagetest
