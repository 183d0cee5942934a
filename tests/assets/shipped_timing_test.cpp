// The model's animation timing over the shipped sheets, as loading fills it: the frames each
// kind strikes, re-arms and readies on and when they show, a strike period equal to the table's
// AttackSpeed, the towers' top troops, the cannon's turn over its sheet, the tesla bolt and a
// flyer's rise, all in animation ticks of 1/24 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Asprite/AspriteManager.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/GameTables.h"
#include "Village/AnimationTiming.h"
#include "engine/test/host.h"

namespace {

using Game::AnimationTiming;
using Game::AttackFrames;
using Game::SheetTiming;

// Also called from the fixture's default member initializer, so the resource root is set before
// any table or sheet is opened.
engine::test::TestHost::Options options() {
    engine::test::TestHost::Options o;
    o.resourceRoot = VILLAGE_RESOURCES_DIR;
    return o;
}

// Rounds milliseconds to the nearest 1/24 s tick, the 500 being half of the divisor: 700 ms gives
// 17300 / 1000 = 17. AnimationTiming::ticksFor rounds up instead, so the two can't be swapped: 42
// ms is 1 here and 2 there.
int attackUnits(int milliseconds) { return (milliseconds * 24 + 500) / 1000; }

// Each test gets a newly loaded set of tables and sheets, and reads the timing that loading left
// in the AnimationTiming singleton.
class ShippedTiming : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp at once and gtest skips the test body, so no test runs
        // with a null manager; TearDown still runs.
        ASSERT_GT(Game::loadGameTables("CSV"), 0) << host.log().joined();
        manager = AspriteManager::getInstance();
        manager->loadAllAsprite();
    }
    // The manager, the tables and the timing are global and would outlive the fixture, so each is
    // emptied here to keep one test's data out of the next.
    void TearDown() override {
        AspriteManager::purgeInstance();
        Game::purgeGameTables();
        AnimationTiming::instance().clear();
    }
    // The model's timing of a sheet, found by the name loading gave it.
    const SheetTiming* timingOf(const ASprite* sheet) {
        // A sheet that wasn't found passes through as null, so callers need just one check, on the
        // timing.
        return sheet ? AnimationTiming::instance().sheet(sheet->timingName()) : nullptr;
    }

    // As a member, the host is built before SetUp and destroyed after TearDown, so it is there for
    // the whole of loading and purging.
    engine::test::TestHost host{options()};
    // Not owned: it points at the singleton and must not be used after TearDown has purged it.
    AspriteManager* manager = nullptr;
};

// Every animation tick until `frame` shows is the sum of the frame times before it.
int timeBefore(const SheetTiming& t, int anim, int frame) {
    // Counted apart from ticksUntilFrame so that the two can be compared. Frame 0 gives 0, as
    // nothing shows before it; frame 2 adds the times of frames 0 and 1.
    int sum = 0;
    for (int f = 0; f < frame; ++f) sum += t.frameTime(anim, f);
    return sum;
}

TEST_F(ShippedTiming, TroopsStrikeOnTheirFramesAtTheirAttackSpeed) {
    struct Case {
        Game::UnitType type;
        AttackFrames frames;
    };
    // The numbers are the fire, re-arm and wind-up frames, counted from 0, with -1 for none. Kinds
    // with {} have no strike frame, so only their empty entry is checked.
    const Case cases[] = {
        {Game::kUnitBarbarian, {2, 3, -1}}, {Game::kUnitArcher, {3, 0, -1}}, {Game::kUnitGoblin, {}},
        {Game::kUnitGiant, {2, 3, -1}},     {Game::kUnitWallBreaker, {}},    {Game::kUnitBalloonGoblin, {}},
        {Game::kUnitWizard, {4, 0, -1}},    {Game::kUnitHealer, {5, 6, -1}}, {Game::kUnitTolvak, {3, 4, -1}},
        {Game::kUnitDragon, {4, 5, -1}},    {Game::kUnitBuilder, {}},        {Game::kUnitFarmer, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(AnimationTiming::troopFrames(c.type), c.frames);
        if (!c.frames.strikesOnFrames()) continue;
        // Walks the levels from 1 up and ends at the first one the table has no row for.
        for (int level = 1; const Game::CharacterEntry* row = Game::findCharacter(c.type, static_cast<uint8_t>(level));
             ++level) {
            SCOPED_TRACE(level);
            const SheetTiming* t = timingOf(manager->getAsprite(c.type, level));
            ASSERT_NE(t, nullptr);
            for (int anim = 0; anim < 3; ++anim) {  // the attack in each y-direction
                EXPECT_EQ(AnimationTiming::ticksUntilFrame(*t, anim, c.frames.fire), timeBefore(*t, anim, c.frames.fire));
                EXPECT_GE(AnimationTiming::ticksUntilFrame(*t, anim, c.frames.rearm), 0);
                // Zero is valid here: the archer and the wizard re-arm on frame 0, which shows at
                // once. A frame missing from the sheet would give -1 and fail.
                EXPECT_EQ(AnimationTiming::passTicks(*t, anim), attackUnits(row->AttackSpeed));
            }
        }
    }
    // The barbarian strikes as its third frame shows; haste takes a unit off every frame.
    const SheetTiming* barbarian = timingOf(manager->getAsprite(Game::kUnitBarbarian, 1));
    ASSERT_NE(barbarian, nullptr);
    const int fire = AnimationTiming::ticksUntilFrame(*barbarian, 0, 2);
    EXPECT_EQ(fire, barbarian->frameTime(0, 0) + barbarian->frameTime(0, 1));
    // Two frames come before frame 2, so a haste of 1 saves two ticks; over the whole pass it
    // saves four, one for each frame.
    EXPECT_EQ(AnimationTiming::ticksUntilFrame(*barbarian, 0, 2, 1), fire - 2);
    EXPECT_EQ(AnimationTiming::passTicks(*barbarian, 0, 1), AnimationTiming::passTicks(*barbarian, 0) - 4);
    // A frame beyond the end of the animation gives -1 rather than a sum, so it can't be mistaken
    // for a time.
    EXPECT_EQ(AnimationTiming::ticksUntilFrame(*barbarian, 0, 99), -1);
}

TEST_F(ShippedTiming, HeroesStrikeReArmAndWindUpOnTheirFrames) {
    struct Case {
        Game::HeroType type;
        AttackFrames frames;
    };
    // Same order as for the troops: fire, re-arm, wind-up. Three of the heroes have a wind-up
    // frame.
    const Case cases[] = {
        {Game::kHeroPavoLoSet, {5, 6, 2}}, {Game::kHeroNeBoDar, {7, 8, 1}}, {Game::kHeroDoRuVen, {7, 0, -1}},
        {Game::kHeroKoTaMir, {4, 5, -1}},  {Game::kHeroFenTor, {5, 6, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(AnimationTiming::heroFrames(c.type), c.frames);
        for (int level = 1; const Game::HeroEntry* row = Game::findHero(static_cast<uint8_t>(c.type),
                                                                         static_cast<uint8_t>(level));
             ++level) {
            SCOPED_TRACE(level);
            const SheetTiming* t = timingOf(manager->getAsprite(c.type, level));
            ASSERT_NE(t, nullptr);
            const int fire = AnimationTiming::ticksUntilFrame(*t, 0, c.frames.fire);
            EXPECT_EQ(fire, timeBefore(*t, 0, c.frames.fire));
            // The wind-up has to show after the animation starts and before the strike, as with
            // frame 2 ahead of frame 5; heroes with -1 have none to time.
            if (c.frames.windUp >= 0) {
                const int windUp = AnimationTiming::ticksUntilFrame(*t, 0, c.frames.windUp);
                EXPECT_GT(windUp, 0);
                EXPECT_LT(windUp, fire);
            }
            // One pass lasts one attack period, so an attack that loops strikes once every
            // AttackSpeed.
            EXPECT_EQ(AnimationTiming::passTicks(*t, 0), attackUnits(row->AttackSpeed));
        }
    }
    // A type outside the cases above falls back to the empty frames.
    EXPECT_EQ(AnimationTiming::heroFrames(static_cast<Game::HeroType>(9)), AttackFrames{});
}

TEST_F(ShippedTiming, TowersFireOnTheirTopTroopsFireFrame) {
    struct Case {
        Game::BuildingType tower;
        Game::UnitType unit;
        int fire;
    };
    // The cannon and the tesla tower carry no troop, which shows as a zero unit and a fire frame
    // of -1.
    const Case cases[] = {{Game::kBuildingArcherTower, Game::kUnitArcher, 3},
                          {Game::kBuildingWizardTower, Game::kUnitWizard, 4},
                          {Game::kBuildingCannon, Game::UnitType{}, -1},
                          {Game::kBuildingTeslaTower, Game::UnitType{}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tower);
        const Game::TowerTop top = AnimationTiming::towerTop(c.tower);
        EXPECT_EQ(top.unit, c.unit);
        EXPECT_EQ(top.frames.fire, c.fire);
        EXPECT_EQ(top.frames.rearm, -1) << "re-armed when the attack animation is over";
        if (c.fire < 0) continue;
        // The troop on top is of the tower row's UnitOnTopLevel; its sheet holds the fire frame.
        for (int level = 1; const Game::BuildingEntry* row = Game::findBuilding(c.tower, level); ++level) {
            // A UnitOnTopLevel of 0 is raised to 1, the first level; the cast gives std::max two
            // arguments of one type.
            const SheetTiming* t = timingOf(manager->getAsprite(c.unit, std::max(static_cast<int>(row->UnitOnTopLevel), 1)));
            ASSERT_NE(t, nullptr) << level;
            // Above zero shows both that the sheet has the frame, as a missing one gives -1, and
            // that it isn't the opening frame.
            EXPECT_GT(AnimationTiming::ticksUntilFrame(*t, 0, c.fire), 0) << level;
        }
    }
}

TEST_F(ShippedTiming, CannonTurnsOverItsSheetsDirections) {
    struct Case {
        int current, target;
        bool attack;
        std::vector<int> plan;
    };
    // A plan lists the directions shown in turn, the shorter way round the circle of 24; the tie
    // from 0 to 12 goes downwards. Idle plans hold both start and target. Aiming plans leave out
    // the start, as 2 to 5 gives 3, 4, 5, unless they pass the 23/0 seam: going down they skip 0,
    // as 3 to 20 does, and going up they keep the start but stop one short of the target, as 20 to
    // 2 ends on 1.
    const std::vector<Case> cases = {
        {3, 20, true, {3, 2, 1, 23, 22, 21, 20}},
        {20, 2, true, {20, 21, 22, 23, 0, 1}},
        {2, 5, true, {3, 4, 5}},
        {2, 5, false, {2, 3, 4, 5}},
        {7, 4, true, {6, 5, 4}},
        {7, 4, false, {7, 6, 5, 4}},
        {6, 6, true, {}},
        {6, 6, false, {6}},
        {0, 12, true, {23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12}},
        {14, 0, false, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0}},
        {14, 0, true, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
        {24, 0, true, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnimationTiming::cannonTurnPlan(c.current, c.target, c.attack), c.plan)
            << c.current << " to " << c.target << (c.attack ? " aiming" : " idle");
    }
    struct Angle {
        float degrees;
        int direction;
    };
    // A direction covers 15 degrees. Below 90 the samples fit the whole steps plus one (89.9 gives
    // 5 + 1 = 6), from 90 on the whole steps alone (90 gives 6, 105 gives 7), so direction 6 spans
    // both sides of 90.
    for (const Angle& a : {Angle{0, 1}, Angle{14.99f, 1}, Angle{89.9f, 6}, Angle{90, 6}, Angle{104.9f, 6},
                           Angle{105, 7}, Angle{359, 23}}) {
        EXPECT_EQ(AnimationTiming::cannonDirection(a.degrees), a.direction) << a.degrees;
    }
    // Every direction and every shot is an animation of the shipped cannon sheets.
    for (int level = 1; Game::findBuilding(Game::kBuildingCannon, level); ++level) {
        const SheetTiming* t = timingOf(manager->getAsprite(Game::kBuildingCannon, level));
        ASSERT_NE(t, nullptr) << level;
        EXPECT_GT(t->frameCount(AnimationTiming::kCannonDirections - 1), 0);
        EXPECT_GT(t->frameCount(AnimationTiming::cannonShotAnimation(23)), 0);
        // The sheet holds two animations for each direction, the standing cannon and its shot.
        EXPECT_EQ(t->animationCount(), 2 * AnimationTiming::kCannonDirections);
    }
    // One direction per animation tick idle, one per 0.025 s aiming (master ticks of 1/120 s).
    EXPECT_EQ(AnimationTiming::kCannonIdleTurnTicks, 5);
    // In master ticks, one animation tick is 120 / 24 = 5 and 0.025 s is 0.025 * 120 = 3.
    EXPECT_EQ(AnimationTiming::kCannonAttackTurnTicks, 3);
}

// A plain TEST, since these spans come from static functions and need neither tables nor sheets.
TEST(AnimationTimingSpans, TeslaBoltAndFlyerRiseOnTheAnimationTick) {
    // 0.3 s is 7.2 ticks: both are over on the eighth.
    EXPECT_EQ(AnimationTiming::teslaBoltTicks(), 8);
    EXPECT_EQ(AnimationTiming::riseTicks(), 8);
    EXPECT_EQ(AnimationTiming::ticksFor(1000), 24);
    EXPECT_EQ(AnimationTiming::ticksFor(0), 0);
    EXPECT_EQ(AnimationTiming::ticksFor(-5), 0);
    // 42 ms is 1.008 ticks and a started tick counts in full, hence 2; zero and negative times
    // give 0.
    EXPECT_EQ(AnimationTiming::ticksFor(42), 2);
}

}  // namespace
