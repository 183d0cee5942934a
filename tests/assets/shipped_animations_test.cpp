// The shipped animation files (spriteBin/): every file of the list reads, its modules lie inside
// its sheet image, every table row finds its sheet with the animations its view plays, and a
// troop's or hero's attack lasts its AttackSpeed, so strikes on fire frames follow the tables;
// the model's timing over them gives each kind's frames and when they show, in 1/24 s ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Asprite/AspriteManager.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/GameTables.h"
#include "Village/AnimationTiming.h"
#include "engine/log.h"
#include "engine/test/host.h"
#include "engine/texture.h"

namespace {

// Loads the real tables and all listed animation files through a host rooted at the resources
// directory, then checks them against each other and against the timing model. Each test starts
// with the tables and sheets freshly loaded by the fixture and purges both singletons afterwards.
// Most tests walk a kind's table rows from level 1 until the lookup returns null, fetch the sheet
// for that row from AspriteManager, and compare its animations with the strike frames listed here
// or with the row's AttackSpeed. The timing tests reach the same sheets through AnimationTiming,
// using the timing name stored in the sheet.
engine::test::TestHost::Options options() {
    engine::test::TestHost::Options o;
    o.resourceRoot = VILLAGE_RESOURCES_DIR;
    return o;
}

using Game::AnimationTiming;
using Game::AttackFrames;
using Game::SheetTiming;

// AttackSpeed (ms) in whole 1/24 s time units.
int attackUnits(int milliseconds) { return (milliseconds * 24 + 500) / 1000; }

// The frames of the attack animation a view strikes and re-arms on (and a hero readies on);
// -1 where the view has none.
struct StrikeFrames {
    // Frame indices count from 0, so a re-arm of 0 means the first frame of the animation, whereas
    // -1 means there is no such frame.
    int type, hit, rearm, ready;
};
// The kinds missing here strike without fire frames and are checked separately below. The same
// lists are compared with the model's own frame tables, so a changed strike frame has to be
// changed in both places.
const StrikeFrames kTroopFrames[] = {
    {Game::kUnitBarbarian, 2, 3, -1}, {Game::kUnitArcher, 3, 0, -1}, {Game::kUnitGiant, 2, 3, -1},
    {Game::kUnitWizard, 4, 0, -1},    {Game::kUnitHealer, 5, 6, -1}, {Game::kUnitTolvak, 3, 4, -1},
    {Game::kUnitDragon, 4, 5, -1},
};
const StrikeFrames kHeroFrames[] = {
    {Game::kHeroPavoLoSet, 5, 6, 2}, {Game::kHeroNeBoDar, 7, 8, 1}, {Game::kHeroDoRuVen, 7, 0, -1},
    {Game::kHeroKoTaMir, 4, 5, -1},  {Game::kHeroFenTor, 5, 6, 2},
};

class ShippedAnimations : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends the setup and skips the test body, but TearDown still runs; it
        // goes through static calls and so does not need the manager pointer.
        ASSERT_GT(Game::loadGameTables("CSV"), 0) << host.log().joined();
        manager = AspriteManager::getInstance();
        manager->loadAllAsprite();
    }
    void TearDown() override {
        // Both are shared by the whole process. After the purge the pointer kept in the fixture
        // must not be used.
        AspriteManager::purgeInstance();
        Game::purgeGameTables();
    }

    // The three attack animations hold the strike frames and last `units`.
    void expectAttack(const ASprite* sheet, const StrikeFrames& f, int units, const std::string& what) {
        // A fatal assertion in a helper leaves just the helper, so the caller goes on and has to
        // check the sheet again before using it.
        ASSERT_NE(sheet, nullptr) << what;
        for (int anim = 0; anim < 3; ++anim) {
            // An index fits when the frame count is greater than it. With frames 2, 3 and -1 the
            // animation needs at least 4 frames; the 1 in the list demands two frames even where
            // the indices would ask for less.
            EXPECT_GT(sheet->GetAFrames(anim), std::max({f.hit, f.rearm, f.ready, 1}))
                << what << " animation " << anim;
            // The sum of the frame times must match exactly. An AttackSpeed of 1000 ms is 24
            // units, and 800 ms is 19.2, rounded to 19.
            EXPECT_EQ(sheet->GetAnimTime(anim), units) << what << " animation " << anim;
        }
    }

    // The model's timing of a sheet, found by the name loading gave it.
    const SheetTiming* timingOf(const ASprite* sheet) {
        // A missing sheet gives null just as a missing timing does, so one check at the caller
        // covers both.
        return sheet ? AnimationTiming::instance().sheet(sheet->timingName()) : nullptr;
    }

    // Built with the fixture object, so the resource root is in place before SetUp reads the
    // tables.
    engine::test::TestHost host{options()};
    AspriteManager* manager = nullptr;
};

TEST_F(ShippedAnimations, EveryFileOfTheListReadsAndFitsItsSheet) {
    const auto& list = AspriteManager::spriteDataList();
    EXPECT_EQ(list.size(), 215u);
    EXPECT_EQ(manager->count(), 215u);
    EXPECT_FALSE(host.log().contains("refused")) << host.log().joined();
    // The texture checks in the loop look images up in the cache, so they are put there first.
    manager->loadAllAapriteImageToCache();
    EXPECT_EQ(engine::Texture2D::defaultPixelFormat(), engine::PixelFormat::RGBA4444);
    for (const auto& [file, image] : list) {
        SCOPED_TRACE(file);
        const ASprite* sheet = manager->getAsprite(file);
        // Fatal, because everything after it dereferences the sheet.
        ASSERT_NE(sheet, nullptr);
        EXPECT_GE(sheet->GetNbAnims(), 1);
        // The full path, directory included, is also the key under which the texture is cached.
        EXPECT_EQ(sheet->getImagePath(), std::string(AspriteManager::kDirectory) + image);
        engine::Texture2D* texture = engine::textures().textureForKey(sheet->getImagePath());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->pixelFormat(), engine::PixelFormat::RGBA4444);
        for (int m = 0; m < sheet->GetNbModules(); ++m) {
            // The right and bottom edges are exclusive, so a sum equal to the image size still
            // fits: x 1020 with width 4 ends exactly at the edge of a 1024-pixel image.
            EXPECT_LE(sheet->GetModuleX(m) + sheet->GetModuleWidth(m), texture->pixelsWide()) << m;
            EXPECT_LE(sheet->GetModuleY(m) + sheet->GetModuleHeight(m), texture->pixelsHigh()) << m;
        }
        // Views place bars and units by the frame's rectangle.
        EXPECT_GT(sheet->getCurAframeRect(0, 0).size.height, 0);
    }
    // A second pass keeps the sheets it has.
    const ASprite* first = manager->getAsprite("Falsework.bin");
    // The pointer must stay the same, since code that holds a raw sheet pointer would be left
    // dangling if a second load replaced the object.
    manager->loadAllAsprite();
    EXPECT_EQ(manager->getAsprite("Falsework.bin"), first);
    EXPECT_EQ(manager->count(), 215u);
}

TEST_F(ShippedAnimations, TroopAndHeroAttacksLastTheirAttackSpeed) {
    // Every level's row of every kind that strikes on frames: its sheet and its AttackSpeed.
    auto everyLevel = [&](const auto& kinds, const char* kind, auto sheetOf, auto rowOf, int animations) {
        for (const StrikeFrames& f : kinds) {
            // The first level without a row ends the walk, so levels have to be numbered from 1
            // without a gap to be checked.
            for (int level = 1; const auto* row = rowOf(f.type, level); ++level) {
                const std::string what =
                    std::string(kind) + " " + std::to_string(f.type) + " level " + std::to_string(level);
                const ASprite* sheet = sheetOf(f.type, level);
                expectAttack(sheet, f, attackUnits(row->AttackSpeed), what);
                // The null sheet was already reported inside expectAttack.
                if (sheet) {
                    EXPECT_GE(sheet->GetNbAnims(), animations) << what;
                }
            }
        }
    };
    everyLevel(
        kTroopFrames, "troop",
        [&](int t, int l) { return manager->getAsprite(static_cast<Game::UnitType>(t), l); },
        [](int t, int l) { return Game::findCharacter(t, static_cast<uint8_t>(l)); }, 11);
    everyLevel(
        kHeroFrames, "hero",
        [&](int t, int l) { return manager->getAsprite(static_cast<Game::HeroType>(t), l); },
        [](int t, int l) { return Game::findHero(static_cast<uint8_t>(t), static_cast<uint8_t>(l)); }, 9);
    // Troops that strike without fire frames still have every animation their view plays.
    for (int type = Game::kUnitBarbarian; type <= Game::kUnitFarmer; ++type) {
        const ASprite* sheet = manager->getAsprite(static_cast<Game::UnitType>(type), 1);
        ASSERT_NE(sheet, nullptr) << type;
        EXPECT_EQ(sheet->GetNbAnims(), 11) << type;
    }
}

TEST_F(ShippedAnimations, EveryBuildingAndObstacleFindsItsSheet) {
    struct Need {
        Game::BuildingType type;
        int animations;
    };
    // The cannon needs 48 because it has 24 directions, each with a turning and a shooting
    // animation. A type not listed needs just one.
    const Need needs[] = {{Game::kBuildingCannon, 48},       {Game::kBuildingMortar, 12},
                          {Game::kBuildingAirDefense, 2},    {Game::kBuildingGoldStorage, 4},
                          {Game::kBuildingElixirStorage, 4}, {Game::kBuildingWall, 4}};
    for (int type = 1; type <= 21; ++type) {
        for (int level = 1; Game::findBuilding(type, level); ++level) {
            const ASprite* sheet = manager->getAsprite(static_cast<Game::BuildingType>(type), level);
            ASSERT_NE(sheet, nullptr) << type << " level " << level;
            int wanted = 1;
            for (const Need& n : needs)
                if (n.type == type) wanted = n.animations;
            EXPECT_GE(sheet->GetNbAnims(), wanted) << type << " level " << level;
        }
    }
    // Obstacles have no levels. Types 1 to 24 are the full range; 0 and 25 are looked up as
    // failures in the next test.
    for (int type = 1; type <= 24; ++type)
        EXPECT_NE(manager->getAsprite(static_cast<Game::ObstacleTypes>(type)), nullptr) << type;
    // Under construction every type shows the construction site.
    EXPECT_EQ(manager->getAsprite(Game::kBuildingCannon, 0), manager->getAsprite("Falsework.bin"));
    EXPECT_EQ(manager->getAsprite(static_cast<Game::BuildingType>(20), 0),
              manager->getAsprite("Falsework.bin"));
}

TEST_F(ShippedAnimations, LookupsOutsideTheTablesFindNothing) {
    struct Case {
        const char* name;
        std::function<const ASprite*()> lookup;
        // Null means that just the null result is checked and nothing is said about the log.
        const char* logged;
    };
    // A local copy lets the lambdas capture the pointer by value instead of the fixture.
    AspriteManager* m = manager;
    const Case cases[] = {
        {"effect animations are not in the list",
         [m] { return m->getAsprite(Game::kEffectAnimationExplosion); }, nullptr},
        {"obstacle type 0", [m] { return m->getAsprite(static_cast<Game::ObstacleTypes>(0)); },
         "invalid unit anim sprite type"},
        {"obstacle type 25", [m] { return m->getAsprite(static_cast<Game::ObstacleTypes>(25)); },
         "invalid unit anim sprite type"},
        {"troop type 13", [m] { return m->getAsprite(Game::kUnitClanTroops, 1); },
         "invalid unit anim sprite type"},
        {"building type 22", [m] { return m->getAsprite(static_cast<Game::BuildingType>(22), 1); },
         "invalid building anim sprite type"},
        {"hero type 6", [m] { return m->getAsprite(static_cast<Game::HeroType>(6), 1); },
         "invalid unit anim sprite type"},
        {"a level without a row", [m] { return m->getAsprite(Game::kUnitArcher, 200); },
         "function:getUnitAnimSpriteNameByType"},
    };
    for (const Case& c : cases) {
        // Four of the cases expect the same message, so a line left by one of them would hide a
        // missing line in the next.
        host.log().clear();
        EXPECT_EQ(c.lookup(), nullptr) << c.name;
        if (c.logged) {
            EXPECT_TRUE(host.log().contains(c.logged)) << c.name << "\n" << host.log().joined();
        }
    }
}

// Every animation tick until `frame` shows is the sum of the frame times before it.
int timeBefore(const SheetTiming& t, int anim, int frame) {
    // Adds up the times independently of ticksUntilFrame, to check it. With times 3, 1 and 2,
    // frame 2 shows after 3 + 1 = 4 ticks and frame 0 after none.
    int sum = 0;
    for (int f = 0; f < frame; ++f) sum += t.frameTime(anim, f);
    return sum;
}

TEST_F(ShippedAnimations, TimingStrikesTroopsOnTheirFramesAtTheirAttackSpeed) {
    for (const StrikeFrames& f : kTroopFrames) {
        SCOPED_TRACE(f.type);
        const auto type = static_cast<Game::UnitType>(f.type);
        EXPECT_EQ(AnimationTiming::troopFrames(type), (AttackFrames{f.hit, f.rearm, f.ready}));
        for (int level = 1;
             const Game::CharacterEntry* row = Game::findCharacter(f.type, static_cast<uint8_t>(level));
             ++level) {
            SCOPED_TRACE(level);
            // The timing is looked up by name in the model's store, so this also fails if loading
            // the sheet did not register its timing there.
            const SheetTiming* t = timingOf(manager->getAsprite(type, level));
            ASSERT_NE(t, nullptr);
            for (int anim = 0; anim < 3; ++anim) {  // the attack in each y-direction
                EXPECT_EQ(AnimationTiming::ticksUntilFrame(*t, anim, f.hit), timeBefore(*t, anim, f.hit));
                // A frame that does not exist gives -1, so this asks just that the re-arm frame is
                // there. Zero is valid: the archer and the wizard re-arm on frame 0.
                EXPECT_GE(AnimationTiming::ticksUntilFrame(*t, anim, f.rearm), 0);
                // One pass holds one strike, so its length is the interval between strikes.
                EXPECT_EQ(AnimationTiming::passTicks(*t, anim), attackUnits(row->AttackSpeed));
            }
        }
    }
    // The kinds that strike without frames.
    for (Game::UnitType type : {Game::kUnitGoblin, Game::kUnitWallBreaker, Game::kUnitBalloonGoblin,
                                Game::kUnitBuilder, Game::kUnitFarmer}) {
        EXPECT_FALSE(AnimationTiming::troopFrames(type).strikesOnFrames()) << type;
    }
    // The barbarian strikes as its third frame shows; haste takes a unit off every frame.
    const SheetTiming* barbarian = timingOf(manager->getAsprite(Game::kUnitBarbarian, 1));
    ASSERT_NE(barbarian, nullptr);
    const int fire = AnimationTiming::ticksUntilFrame(*barbarian, 0, 2);
    EXPECT_EQ(fire, barbarian->frameTime(0, 0) + barbarian->frameTime(0, 1));
    // Two frames come before the strike and each loses one unit, so it comes 2 ticks earlier. The
    // whole pass loses 4, one for each of its four frames.
    EXPECT_EQ(AnimationTiming::ticksUntilFrame(*barbarian, 0, 2, 1), fire - 2);
    EXPECT_EQ(AnimationTiming::passTicks(*barbarian, 0, 1), AnimationTiming::passTicks(*barbarian, 0) - 4);
    EXPECT_EQ(AnimationTiming::ticksUntilFrame(*barbarian, 0, 99), -1);
}

TEST_F(ShippedAnimations, TimingStrikesHeroesReArmsAndWindsUpOnTheirFrames) {
    for (const StrikeFrames& f : kHeroFrames) {
        SCOPED_TRACE(f.type);
        const auto type = static_cast<Game::HeroType>(f.type);
        EXPECT_EQ(AnimationTiming::heroFrames(type), (AttackFrames{f.hit, f.rearm, f.ready}));
        for (int level = 1; const Game::HeroEntry* row =
                                Game::findHero(static_cast<uint8_t>(f.type), static_cast<uint8_t>(level));
             ++level) {
            SCOPED_TRACE(level);
            const SheetTiming* t = timingOf(manager->getAsprite(type, level));
            ASSERT_NE(t, nullptr);
            const int fire = AnimationTiming::ticksUntilFrame(*t, 0, f.hit);
            EXPECT_EQ(fire, timeBefore(*t, 0, f.hit));
            // Heroes with -1 have no wind-up frame to look for. For the others it must show after
            // the attack has begun and before the strike, as with frame 2 ahead of a strike on
            // frame 5.
            if (f.ready >= 0) {
                const int windUp = AnimationTiming::ticksUntilFrame(*t, 0, f.ready);
                EXPECT_GT(windUp, 0);
                EXPECT_LT(windUp, fire);
            }
            EXPECT_EQ(AnimationTiming::passTicks(*t, 0), attackUnits(row->AttackSpeed));
        }
    }
    // A type outside the hero kinds gives default frames instead of failing.
    EXPECT_EQ(AnimationTiming::heroFrames(static_cast<Game::HeroType>(9)), AttackFrames{});
}

TEST_F(ShippedAnimations, TimingFiresTowersOnTheirTopTroopsFireFrame) {
    struct Case {
        Game::BuildingType tower;
        Game::UnitType unit;
        int fire;
    };
    // A zero unit type with a fire frame of -1 marks a tower that has no troop on top.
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
        // Without a fire frame there is no troop sheet to examine.
        if (c.fire < 0) continue;
        // The troop on top is of the tower row's UnitOnTopLevel; its sheet holds the fire frame.
        for (int level = 1; const Game::BuildingEntry* row = Game::findBuilding(c.tower, level); ++level) {
            // The row's troop level is raised to at least 1, because level 0 would not name a
            // troop row: a value of 0 looks up level 1 and a value of 3 stays 3.
            const SheetTiming* t =
                timingOf(manager->getAsprite(c.unit, std::max(static_cast<int>(row->UnitOnTopLevel), 1)));
            ASSERT_NE(t, nullptr) << level;
            EXPECT_GT(AnimationTiming::ticksUntilFrame(*t, 0, c.fire), 0) << level;
        }
    }
}

TEST_F(ShippedAnimations, TimingTurnsTheCannonOverItsSheetsDirections) {
    struct Case {
        int current, target;
        bool attack;
        std::vector<int> plan;
    };
    // The cannon turns the shorter way round the 24 directions, and a half turn such as 0 to 12
    // goes downwards. For turns that do not pass between 23 and 0, the idle plan includes the
    // starting direction and the aiming plan leaves it out: 2 to 5 is 2 3 4 5 idle and 3 4 5
    // aiming. With no turn needed, that leaves 6 alone or nothing.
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
    // Steps are 15 degrees wide, but the numbering shifts at 90. Below it the index is the whole
    // steps plus one, so 89.9 gives 5 + 1 = 6; from 90 on it is the whole steps alone, so 90 gives
    // 6 again, 105 gives 7 and 359 gives 23.
    for (const Angle& a : {Angle{0, 1}, Angle{14.99f, 1}, Angle{89.9f, 6}, Angle{90, 6}, Angle{104.9f, 6},
                           Angle{105, 7}, Angle{359, 23}}) {
        EXPECT_EQ(AnimationTiming::cannonDirection(a.degrees), a.direction) << a.degrees;
    }
    // Every direction and every shot is an animation of the shipped cannon sheets.
    for (int level = 1; Game::findBuilding(Game::kBuildingCannon, level); ++level) {
        const SheetTiming* t = timingOf(manager->getAsprite(Game::kBuildingCannon, level));
        ASSERT_NE(t, nullptr) << level;
        // The last direction and the last shot are the highest indices used, so frames in both,
        // together with the exact total, show that the sheet holds two full sets of directions.
        EXPECT_GT(t->frameCount(AnimationTiming::kCannonDirections - 1), 0);
        EXPECT_GT(t->frameCount(AnimationTiming::cannonShotAnimation(23)), 0);
        EXPECT_EQ(t->animationCount(), 2 * AnimationTiming::kCannonDirections);
    }
    // One direction per animation tick idle, one per 0.025 s aiming (master ticks of 1/120 s).
    EXPECT_EQ(AnimationTiming::kCannonIdleTurnTicks, 5);
    EXPECT_EQ(AnimationTiming::kCannonAttackTurnTicks, 3);
}

// A plain test without the fixture, since these spans are computed from constants and need neither
// tables nor sheets.
TEST(AnimationTimingSpans, TeslaBoltAndFlyerRiseOnTheAnimationTick) {
    // 0.3 s is 7.2 ticks: both are over on the eighth.
    EXPECT_EQ(AnimationTiming::teslaBoltTicks(), 8);
    EXPECT_EQ(AnimationTiming::riseTicks(), 8);
    // Milliseconds are rounded up to whole ticks, and zero or less gives 0. 42 ms is 1.008 ticks
    // and so takes 2, where attackUnits, which rounds to the nearest, would give 1; the two
    // conversions are not interchangeable.
    EXPECT_EQ(AnimationTiming::ticksFor(1000), 24);
    EXPECT_EQ(AnimationTiming::ticksFor(0), 0);
    EXPECT_EQ(AnimationTiming::ticksFor(-5), 0);
    EXPECT_EQ(AnimationTiming::ticksFor(42), 2);
}

}  // namespace
