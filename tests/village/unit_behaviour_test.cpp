// The troops' state machine on the fixed 1/60 s step: the idle counter, walking to a target,
// striking and re-targeting, jumps, push-back, facing and reach, home walks over walls to camp.
#include <gtest/gtest.h>

#include <cmath>

#include "Base/Coordinates.h"
#include "Village/Battle/Battle.h"
#include "engine/log.h"
#include "troop_fixture.h"

namespace villagetest {
namespace {

using Game::Unit;
// The counts of steps in the tests below, such as 18 and 49, hold for this length only.
constexpr float kStep = 1.0f / 60.0f;

TEST_F(TroopTest, OfElevenIdleUnitsInOneFrameTheEleventhWaits) {
    build(defender, Game::kBuildingCannon, 5, 0);
    std::vector<Unit*> units;
    // All on one column and two cells apart, from y = -10 to 10, in the order in which they will
    // be updated.
    for (int i = 0; i < 11; ++i) units.push_back(deploy(Game::kUnitBarbarian, -20, -10 + 2 * i));
    Game::Battle::current().world().updateOffenceUnitState(kStep);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(units[i]->getActionState(), Game::ACTION_STATE_WALK) << i;
    EXPECT_EQ(units[10]->getActionState(), Game::ACTION_STATE_IDLE);
    // Reaching the limit of ten puts the counter back to 0. In the next frame ten troops are
    // already walking, so just the eleventh is counted and it reads 1.
    EXPECT_EQ(Game::Battle::current().world().getupdateUnitNum(), 0);
    Game::Battle::current().world().updateOffenceUnitState(kStep);
    EXPECT_EQ(units[10]->getActionState(), Game::ACTION_STATE_WALK);
    EXPECT_EQ(Game::Battle::current().world().getupdateUnitNum(), 1);
}

TEST_F(TroopTest, ATroopWalksStrikesAndTurnsToTheNextBuilding) {
    // One blow takes a building down, so the troop has to look for its next target right after the
    // first strike.
    rules.lethal = true;
    Game::Building* cannon = build(defender, Game::kBuildingCannon, 5, 0);
    Game::Building* mine = build(defender, Game::kBuildingGoldCollector, 5, 8);
    Unit* u = deploy(Game::kUnitBarbarian, -10, 3);
    RecordingUnitView view;
    u->setObserver(&view);
    std::vector<Game::ActionState> states{u->getActionState()};
    std::vector<Game::ITargetObject*> targets;
    // Stops at the second strike, or after 1800 steps, which is 30 seconds, so a troop that gets
    // stuck fails the test and does not hang it.
    for (int step = 0; step < 60 * 30 && rules.strikes.size() < 2; ++step) {
        Game::Battle::current().world().updateOffenceUnitState(kStep);
        if (u->getActionState() != states.back()) states.push_back(u->getActionState());
        // A moment without a target is skipped and a target kept over many steps is noted once, so
        // the list shows the changes alone.
        if (u->getTarget() && (targets.empty() || targets.back() != u->getTarget()))
            targets.push_back(u->getTarget());
    }
    // Must be an ASSERT, since the next lines read both entries by index.
    ASSERT_EQ(rules.strikes.size(), 2u);
    // The 10 is the barbarian's damage in the fixture's table.
    EXPECT_EQ(rules.strikes[0], "damage building " + std::to_string(cannon->getId()) + " 10");
    EXPECT_EQ(rules.strikes[1], "damage building " + std::to_string(mine->getId()) + " 10");
    EXPECT_EQ(targets, (std::vector<Game::ITargetObject*>{cannon, mine}));
    using S = Game::ActionState;
    const std::vector<S> once{Game::ACTION_STATE_IDLE, Game::ACTION_STATE_WALK,
                              Game::ACTION_STATE_ATTACK_STANDBY, Game::ACTION_STATE_ATTACK};
    // Guards the two slices below, which need eight states: idle, walk, standby and attack, once
    // for each building.
    ASSERT_GE(states.size(), 2 * once.size());
    EXPECT_EQ(std::vector<S>(states.begin(), states.begin() + 4), once);
    EXPECT_EQ(std::vector<S>(states.begin() + 4, states.begin() + 8), once);
    // The view heard every change of state; the barbarian stands by the mine.
    EXPECT_GE(view.calls.size(), 8u);
    const Base::IntPoint2D at = Game::transformMapPosToSmallTilePos(u->getMapPos());
    // The mine stands on tile (5, 8), which is cell (10, 16), so its solid part covers cells 11 to
    // 14 in x and 17 to 20 in y.
    const Base::IntPoint2D core = mine->getSmallTilePos() + Base::IntPoint2D(1, 1);  // cells core .. core + 3
    // The distance to that part along one axis, 0 when the troop is level with it. At x = 9 it is
    // 11 - 9 = 2, and at x = 16 it is 16 - 14 = 2.
    const int gapX = std::max({core.x - at.x, at.x - (core.x + 3), 0});
    const int gapY = std::max({core.y - at.y, at.y - (core.y + 3), 0});
    EXPECT_LE(std::max(gapX, gapY), 2);  // the path stops a cell short of where the search did
}

TEST_F(TroopTest, AFlyerLooksForATargetOnlyOnceItHasRisen) {
    build(defender, Game::kBuildingCannon, 5, 0);
    Unit* balloon = deploy(Game::kUnitBalloonGoblin, -10, 3);
    int steps = 0;
    // The limit of 100 steps ends the loop if the balloon never leaves the idle state.
    while (balloon->getActionState() == Game::ACTION_STATE_IDLE && steps < 100) {
        Game::Battle::current().world().updateOffenceUnitState(kStep);
        ++steps;
    }
    // A flyer is held back before its first search: 0.3 s at 60 steps a second is 18. The ground
    // troops in the tests above start to walk on their first update.
    EXPECT_EQ(steps, 18);  // 0.3 s
}

TEST_F(TroopTest, AJumpOf100AtSpeed400TakesSevenStepsAndAShortOneNone) {
    Unit* u = deploy(Game::kUnitBarbarian, 0, 0);
    RecordingUnitView view;
    u->setObserver(&view);
    const engine::Vec2 start = u->getMapPos();
    // The points have to be set before the start, because the duration is worked out from their
    // distance.
    u->setJumpPoints(start, start + engine::Vec2(100, 0));
    u->setJumpStartAndEnd(400, 0, 0);
    // Distance over speed: 100 / 400 = 0.25 s.
    EXPECT_FLOAT_EQ(u->getJumpDuration(), 0.25f);
    // The duration times 30, cut to a whole number: 0.25 x 30 = 7.5 gives 7.
    EXPECT_EQ(u->getJumpStepCount(), 7);
    // A scaling that may still be running is stopped before the new one starts, so the order of
    // the two calls matters.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"stop jump", "jump 0.250000"}));
    u->setActionState(Game::ACTION_STATE_JUMP);
    float highest = 0;
    for (int i = 1; i <= 7; ++i) {
        u->updateStateJump(kStep);
        // The seventh step is the landing, so the height must be above 0 in the first six only.
        if (i < 7) {
            EXPECT_GT(u->getHeight(), 0) << i;
        }
        highest = std::max(highest, u->getHeight());
    }
    EXPECT_NEAR(u->getHeight(), 0, 1e-3);
    EXPECT_TRUE(u->getMapPos().fuzzyEquals(start + engine::Vec2(100, 0)));
    EXPECT_GT(highest, 50);
    // Landing and leaving the jump are two separate updates: after the seventh step the troop is
    // on the ground but still in the jump state.
    EXPECT_EQ(u->getActionState(), Game::ACTION_STATE_JUMP);
    u->updateStateJump(kStep);  // landed at the end of an empty path: stands
    EXPECT_EQ(u->getActionState(), Game::ACTION_STATE_STAND);

    Unit* hop = deploy(Game::kUnitBarbarian, 0, 0);
    const engine::Vec2 from = hop->getMapPos();
    hop->setJumpPoints(from, from + engine::Vec2(10, 0));  // 0.025 s: int(0.75) = 0 steps
    hop->setJumpStartAndEnd(400, 0, 0);
    EXPECT_EQ(hop->getJumpStepCount(), 0);
    hop->setActionState(Game::ACTION_STATE_JUMP);
    hop->updateStateJump(kStep);
    // With 0 steps there is no movement at all: the troop stays where it was and does not snap to
    // the end point.
    EXPECT_EQ(hop->getMapPos(), from);
    EXPECT_EQ(hop->getActionState(), Game::ACTION_STATE_STAND);
}

TEST_F(TroopTest, PushBackByKind) {
    struct Case {
        Game::UnitType type;
        float farthest;  // from the origin
        float finalGap;  // at the end of the push, at most
    };
    // (0.8 x 140 - 80 x 0.64) / 1.41 for the barbarian; the archer's push turns back at 0.1875 s
    // and stops moving at 0.375 s, a hair from its origin.
    const Case cases[] = {{Game::kUnitBarbarian, 43.12f, 43.2f}, {Game::kUnitArcher, 1.99f, 0.5f}};
    // The archer's 1.99 follows from the same formula. Turning back at 0.1875 s means a starting
    // speed of 2 x 80 x 0.1875 = 30, and (0.1875 x 30 - 80 x 0.1875 x 0.1875) / 1.41 is about
    // 1.99. The barbarian would turn at 140 / 160 = 0.875 s, after the push has ended, so it
    // finishes at its farthest point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Unit* u = deploy(c.type, 0, 0);
        const engine::Vec2 origin = u->getMapPos();
        // The point passed in is where the blow comes from, 50 units away along +x.
        u->pushBack(origin + engine::Vec2(50, 0));
        // An ASSERT, because the loop below runs only while this state lasts and would otherwise
        // check nothing.
        ASSERT_EQ(u->getActionState(), Game::ACTION_STATE_SHAKE_MOVE);
        float farthest = 0;
        int steps = 0;
        while (u->getActionState() == Game::ACTION_STATE_SHAKE_MOVE) {
            Game::Battle::current().world().updateOffenceUnitState(kStep);
            const engine::Vec2 d = u->getMapPos() - origin;
            EXPECT_FLOAT_EQ(d.x, -d.y);  // facing (1, 0): back along -x, +y
            // The x part alone is enough, since the line above has shown that y is its mirror.
            farthest = std::max(farthest, std::fabs(d.x));
            ++steps;
        }
        EXPECT_EQ(steps, 49);  // 48 steps of 1/60 s sum to a hair below 0.8 s in float
        EXPECT_NEAR(farthest, c.farthest, 0.02);
        EXPECT_LE(std::fabs((u->getMapPos() - origin).x), c.finalGap);
        EXPECT_EQ(u->getActionState(), Game::ACTION_STATE_IDLE);
    }
    Unit* giant = deploy(Game::kUnitGiant, 0, 0);
    giant->pushBack(giant->getMapPos());
    // The giant is not moved by a push: it is still idle right after the call.
    EXPECT_EQ(giant->getActionState(), Game::ACTION_STATE_IDLE);
}

TEST_F(TroopTest, FacingByAngleAndByCellDelta) {
    struct Case {
        double degrees;
        Game::DirectionX x;
        Game::DirectionY y;
    };
    // 35 and 34.9 lie on either side of a border between two sectors and show that the border
    // itself belongs to the upper one.
    const Case cases[] = {{35, Game::DIRECTION_X_RIGHT, Game::DIRECTION_Y_MIDDLE},
                          {34.9, Game::DIRECTION_X_RIGHT, Game::DIRECTION_Y_DOWN},
                          {315, Game::DIRECTION_X_LEFT, Game::DIRECTION_Y_DOWN},
                          {90, Game::DIRECTION_X_RIGHT, Game::DIRECTION_Y_UP},
                          {180, Game::DIRECTION_X_LEFT, Game::DIRECTION_Y_UP},
                          {225, Game::DIRECTION_X_LEFT, Game::DIRECTION_Y_MIDDLE}};
    Unit* u = deploy(Game::kUnitBarbarian, 0, 0);
    Unit* target = deploy(Game::kUnitBarbarian, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const double r = c.degrees * M_PI / 180.0;
        // The float vector nearest the angle from above, so "exactly 35" is 35 to float precision.
        engine::Vec2 d(static_cast<float>(1000 * std::cos(r)), static_cast<float>(1000 * std::sin(r)));
        // Rounding to float can leave the angle a hair under the border, which would put it in the
        // wrong sector. At 35 degrees a smaller x opens the angle, so x goes down one float at a
        // time until the angle is no longer too small.
        while (Game::caculateRotateAngle(engine::Vec2(1, 0), d) < c.degrees)
            d.x = std::nextafter(d.x, -2000.0f);
        // Makes sure that the nudging has not moved the angle noticeably away from the one under
        // test.
        ASSERT_NEAR(Game::caculateRotateAngle(engine::Vec2(1, 0), d), c.degrees, 1e-4);
        target->setMapPos(u->getMapPos() + d);
        u->setTarget(target);
        // Takes the facing from the line between the two positions, so the target has to be moved
        // and set first.
        u->caculateAttackDirection();
        EXPECT_EQ(u->getDirectionX(), c.x);
        EXPECT_EQ(u->getDirectionY(), c.y);
    }
    // A zero delta keeps the facing it is given.
    Game::DirectionX x = Game::DIRECTION_X_LEFT;
    Game::DirectionY y = Game::DIRECTION_Y_MIDDLE;
    engine::LogCapture log;
    // Two equal cells have no direction. The call logs this and leaves both arguments alone, so a
    // caller must pass in a valid facing.
    Game::caculateDirection({0, 0}, x, y);
    EXPECT_EQ(x, Game::DIRECTION_X_LEFT);
    EXPECT_EQ(y, Game::DIRECTION_Y_MIDDLE);
    EXPECT_TRUE(log.contains("unit or hero caculate wrong direction"));
    Game::caculateDirection({-1, 1}, x, y);
    EXPECT_EQ(x, Game::DIRECTION_X_RIGHT);
    EXPECT_EQ(y, Game::DIRECTION_Y_UP);
}

TEST_F(TroopTest, ReachInCellsByAttackRange) {
    Unit* barbarian = deploy(Game::kUnitBarbarian, 0, 0);  // 40: 1 cell
    Unit* archer = deploy(Game::kUnitArcher, 0, 0);        // 160: 3 cells
    // Reach is counted on each axis by itself, so a diagonal cell is as near as a straight one.
    // The archer's (3, 3) is about 4.2 cells away in a straight line and still within its 3.
    EXPECT_TRUE(barbarian->checkAttackRange(cellCentre(1, -1)));
    EXPECT_FALSE(barbarian->checkAttackRange(cellCentre(2, 0)));
    EXPECT_TRUE(archer->checkAttackRange(cellCentre(3, 3)));
    EXPECT_FALSE(archer->checkAttackRange(cellCentre(0, -4)));
}

TEST_F(TroopTest, ADeadTroopIsToldOnceAndNoLongerTicked) {
    build(defender, Game::kBuildingCannon, 5, 0);
    Unit* u = deploy(Game::kUnitBarbarian, -10, 3);
    RecordingUnitView view;
    u->setObserver(&view);
    Game::Battle::current().world().updateOffenceUnitState(kStep);
    u->setCurrentHP(0);
    // Read after the death, so the comparison below is about the following update alone.
    const int updates = u->getBattleUpdateCount();
    Game::Battle::current().world().updateOffenceUnitState(kStep);
    EXPECT_EQ(u->getBattleUpdateCount(), updates);
    // The view hears of the removal when the hit points reach 0, and the update that follows must
    // not tell it again.
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "remove"), 1);
    EXPECT_EQ(Game::Battle::current().world().fetchOffensiveCount(), 0);
}

TEST_F(TroopTest, AtHomeATroopWalksToItsCampOverAWallAndStands) {
    scene.shown = &home;
    Game::Building* camp = build(home, Game::kBuildingArmyCamp, 6, -2);
    // Forty walls in one unbroken column between the troop and its camp, so the way leads over
    // them.
    for (int y = -20; y <= 19; ++y) build(home, Game::kBuildingWall, 0, y);
    Unit* u = Game::Unit::create(&home, Game::kUnitArcher, 1, cellCentre(-10, 1));
    u->setArmyCampId(camp->getId());
    home.addUnit(u);
    bool jumped = false;
    // At most 1200 steps, which is 20 seconds.
    for (int step = 0; step < 60 * 20 && u->getActionState() != Game::ACTION_STATE_STAND; ++step) {
        u->updateStateForBuild(kStep);
        // The jump lasts only a few updates and is over when the loop ends, so it has to be noted
        // while it happens.
        jumped = jumped || u->getActionState() == Game::ACTION_STATE_JUMP;
    }
    EXPECT_TRUE(jumped);
    ASSERT_EQ(u->getActionState(), Game::ACTION_STATE_STAND);
    // The wall stands on tile 0, which reaches from 0 to 100 in map units, so a greater x is on
    // the camp's side.
    EXPECT_GT(u->getMapPos().x, 100);  // past the wall
    EXPECT_EQ(u->getDirectionX(), Game::DIRECTION_X_RIGHT);
    // Standing: 200 updates, then it looks for a new spot.
    for (int i = 0; i < 201; ++i) u->updateStateForBuild(kStep);
    EXPECT_NE(u->getActionState(), Game::ACTION_STATE_STAND);
}

}  // namespace
}  // namespace villagetest
