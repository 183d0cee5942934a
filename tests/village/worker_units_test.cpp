// Builders and farmers at home, and the integer line.
#include <gtest/gtest.h>

#include <cmath>

#include "Base/Random.h"
#include "Village/CosmeticRandom.h"
#include "Village/Unit/WorkerUnits.h"
#include "engine/log.h"
#include "troop_fixture.h"

namespace villagetest {
namespace {

// Drives builder and farmer units one fixed 1/60 s update at a time, checks the states they pass
// through, and then checks the cells that bresenham returns. The tests call the units' update
// methods themselves, so each step of a unit's routine can be checked as it happens. A unit is
// created in the home scene and added to it before its first update, and a builder is also tied to
// a hut by id. Loops that wait for a state have an update limit, so a unit that never arrives
// fails a check instead of hanging the run.
constexpr float kStep = 1.0f / 60.0f;

class HutView final : public Game::IBuildingObserver {
public:
    void onSleepBuilder() override { ++sleeps; }
    void onWakeupBuilder() override { ++wakeups; }
    int sleeps = 0;
    int wakeups = 0;
};

class WorkerTest : public TroopTest {
protected:
    void SetUp() override {
        TroopTest::SetUp();
        scene.shown = &home;
    }
    // Tests done before each update, so a condition that already holds returns 0 without an
    // update. The default limit of 60 * 60 updates is one minute of game time at kStep. Reaching
    // the limit is not reported here, so the caller has to check the outcome itself.
    template <class Done>
    int updateBuilderUntil(Game::BuilderUnit* b, Done&& done, int limit = 60 * 60) {
        int n = 0;
        while (!done() && n < limit) {
            b->updateStateForBuilder(kStep);
            ++n;
        }
        return n;
    }
};

TEST_F(WorkerTest, ABuilderSleepsRunsToItsJobWorksAtASideAndWalksHome) {
    Game::Building* hut = build(home, Game::kBuildingBuilderHut, 0, 0);
    HutView hutView;
    hut->setBuildingObserver(&hutView);
    Game::Building* hall = build(home, Game::kBuildingTownHall, 8, -6);
    auto* builder =
        static_cast<Game::BuilderUnit*>(Game::Unit::create(&home, Game::kUnitBuilder, 1, cellCentre(0, 0)));
    ASSERT_NE(builder, nullptr);
    home.addBuilderUnit(builder);
    hut->setAssignedBuilder(builder->getId());
    RecordingUnitView view;
    builder->setObserver(&view);

    // The builder already stands at its hut and has no job, so its first update puts it to sleep
    // and the hut's observer hears of it once.
    builder->updateStateForBuilder(kStep);
    EXPECT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_SLEEP);
    EXPECT_EQ(hutView.sleeps, 1);

    // work takes effect at once: the builder wakes and the hall stores its id before any update.
    // The run itself begins with the next update.
    builder->work(hall);
    EXPECT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_WAKEUP);
    EXPECT_EQ(hutView.wakeups, 1);
    EXPECT_EQ(hall->getAssignedBuilder(), builder->getId());
    builder->updateStateForBuilder(kStep);
    ASSERT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_RUN);
    updateBuilderUntil(builder, [&] { return builder->getBuilderState() == Game::BUILDER_STATE_WORK; });
    ASSERT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_WORK);
    EXPECT_EQ(builder->getDirectionX(), Game::DIRECTION_X_LEFT);
    // Indexed by getWorkSide, so the order matters: side 0 faces up, side 1 faces the middle and
    // side 2 faces down.
    const Game::DirectionY bySide[] = {Game::DIRECTION_Y_UP, Game::DIRECTION_Y_MIDDLE,
                                       Game::DIRECTION_Y_DOWN};
    EXPECT_EQ(builder->getDirectionY(), bySide[builder->getWorkSide()]);

    // 201 updates of work, then a new spot beside the building.
    for (int i = 0; i < 201; ++i) builder->updateStateForBuilder(kStep);
    EXPECT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_WORK);
    // This fits a count that starts at -1, the value seen again once the new run begins: -1 + 201
    // = 200.
    EXPECT_EQ(builder->getWorkCounter(), 200);
    // The next update picks the new spot. Seeding right before it makes that pick repeatable, and
    // the check on x below relies on the spot being to the right of the centre.
    Game::cosmeticRandom().seed(42);
    builder->updateStateForBuilder(kStep);
    EXPECT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_RUN);
    EXPECT_EQ(builder->getWorkCounter(), -1);
    updateBuilderUntil(builder, [&] { return builder->getBuilderState() == Game::BUILDER_STATE_WORK; });
    const engine::Vec2 centre = hall->getMapPos();
    // The spot's side: 50 x the height in tiles from the centre, reached to within a step's walk.
    EXPECT_NEAR(builder->getMapPos().x, centre.x + 50 * 4, 6);
    // Only x tells which side was picked. The spot may lie anywhere along that side, so y is
    // bounded by 200 + 6 in both directions rather than matched.
    EXPECT_LE(std::fabs(builder->getMapPos().y - centre.y), 50 * 4 + 6);

    // finish frees the hall at once by setting its builder id back to 0, and wakes the builder.
    // The walk starts with the next update and ends with the hut, not the hall, as the target.
    builder->finish(hall);
    EXPECT_FALSE(builder->isWorking());
    EXPECT_EQ(hall->getAssignedBuilder(), 0u);
    EXPECT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_WAKEUP);
    builder->updateStateForBuilder(kStep);
    EXPECT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_WALK);
    updateBuilderUntil(builder, [&] { return builder->getBuilderState() == Game::BUILDER_STATE_SLEEP; });
    EXPECT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_SLEEP);
    EXPECT_EQ(builder->getTarget(), hut);
    EXPECT_FALSE(view.calls.empty());
    // hutView is destroyed when this body ends, before the fixture is, so the hut must not keep a
    // pointer to it.
    hut->setBuildingObserver(nullptr);
}

TEST_F(WorkerTest, ABuilderWokenWithItsJobBesideTheHutSleepsAgainAndDoubleCallsAreChecked) {
    Game::Building* hut = build(home, Game::kBuildingBuilderHut, 0, 0);
    Game::Building* wall = build(home, Game::kBuildingWall, 4, 0);
    // The builder stands on the cell its walk would aim at.
    Game::setSeed(77);
    const Base::IntPoint2D aim = wall->getSmallTilePosSurround();
    // Seeded again with the same value so that the unit's own draw repeats the one just made and
    // gives the cell it already stands on. Another random draw between here and the update could
    // make it aim elsewhere and start a run.
    Game::setSeed(77);
    auto* builder = static_cast<Game::BuilderUnit*>(
        Game::Unit::create(&home, Game::kUnitBuilder, 1, cellCentre(aim.x, aim.y)));
    home.addBuilderUnit(builder);
    hut->setAssignedBuilder(builder->getId());
    builder->work(wall);
    builder->updateStateForBuilder(kStep);  // the wall is within reach: no path
    EXPECT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_SLEEP);
    // The capture starts after the first work call, so the one line counted belongs to the second
    // call for a job the builder already has.
    engine::LogCapture log;
    builder->work(wall);
    EXPECT_EQ(log.count("function:work "), 1u);
    // The first finish ends the job, and the second finds none to end. Two calls therefore log a
    // single line.
    builder->finish(wall);
    builder->finish(wall);
    EXPECT_EQ(log.count("function:finish "), 1u);
}

TEST_F(WorkerTest, AFarmerWalksWorksThreeSecondsAndIdles) {
    build(home, Game::kBuildingTownHall, 8, 8);
    auto* farmer =
        static_cast<Game::FarmerUnit*>(Game::Unit::create(&home, Game::kUnitFarmer, 1, cellCentre(-10, -10)));
    home.addFarmerUnit(farmer);
    farmer->updateStateForFarmer(kStep);
    ASSERT_EQ(farmer->getFarmerState(), Game::FARMER_STATE_WALK);
    int n = 0;
    while (farmer->getFarmerState() == Game::FARMER_STATE_WALK && n++ < 60 * 60)
        farmer->updateStateForFarmer(kStep);
    ASSERT_EQ(farmer->getFarmerState(), Game::FARMER_STATE_WORK);
    int worked = 0;
    while (farmer->getFarmerState() == Game::FARMER_STATE_WORK && worked < 1000) {
        farmer->updateStateForFarmer(kStep);
        ++worked;
    }
    EXPECT_NEAR(worked, 181, 1);  // 3 s of 1/60 s steps, then the update that ends it
    EXPECT_EQ(farmer->getFarmerState(), Game::FARMER_STATE_IDLE);
}

TEST(Bresenham, CellsOfTheLineWithoutTheStart) {
    struct Case {
        Base::IntPoint2D from, to;
        std::vector<std::pair<int, int>> cells;
    };
    // The cases are a shallow line, a steep one, one that runs left and one of no length, which
    // gives no cells. From (0,0) to (3,1), y is 1/3 at x = 1 and rounds to 0, then 2/3 at x = 2
    // and rounds to 1, hence (1,0), (2,1), (3,1).
    const Case cases[] = {
        {{0, 0}, {3, 1}, {{1, 0}, {2, 1}, {3, 1}}},
        {{0, 0}, {1, 3}, {{0, 1}, {1, 2}, {1, 3}}},
        {{2, 2}, {-1, 2}, {{1, 2}, {0, 2}, {-1, 2}}},
        {{5, 5}, {5, 5}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Base::IntPoint2D> out;
        Game::bresenham(c.from, c.to, out);
        std::vector<std::pair<int, int>> got;
        for (const auto& p : out) got.emplace_back(p.x, p.y);
        EXPECT_EQ(got, c.cells);
    }
}

}  // namespace
}  // namespace villagetest
