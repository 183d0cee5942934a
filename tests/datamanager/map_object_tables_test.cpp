/*
 * Loads small obstacle, effect, decoration, projectile and trap tables and checks which rows are
 * kept and how they are found again. Each test writes a CSV file, loads it into a global table and
 * queries that table, so the fixture purges them all afterwards. Obstacles are the special case:
 * rows with full dates go to a separate holiday list, which is compared with today's date and
 * shrinks as holidays pass. The date comes from a clock that the test sets.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "DataManager/MapObjectTable.h"
#include "engine/clock.h"
#include "fixture.h"

namespace {

using tabletest::TableTest;

// Seconds of noon on a local calendar day.
int64_t localNoon(int month, int day) {
    // The struct tm fields count years from 1900 and months from 0, hence the two subtractions.
    // Noon keeps the result well inside the wanted day.
    struct tm t {};
    t.tm_year = 2026 - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    t.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&t));
}

class MapObjectTables : public TableTest {
protected:
    void TearDown() override {
        // The virtual clock is a local of the test body and is already destroyed here, so the
        // engine must not keep its address.
        engine::setClock(nullptr);
        Game::purgeDecorationTable();
        Game::purgeObstacleTable();
        Game::purgeEffectTable();
        Game::purgeProjetileTable();
        Game::purgeTrapTable();
        TableTest::TearDown();
    }

    // Six rows for three outcomes: two have full dates, Bush 9 is an unknown name, and the other
    // three are ordinary. Decoration 3 has days but zero months, which does not count as dated.
    void obstacles() {
        table("obstacles.csv",
              "EnglishName,ChineseName,Width,StartTimeMonth,StartTimeDay,EndTimeMonth,EndTimeDay",
              "string,string,int,int,int,int,int",
              {"Decoration 1,xmas,2,12,20,1,5", "Decoration 2,spring,2,2,1,4,10", "Tree 1,tree,2,0,0,0,0",
               "Bush 9,bad,1,0,0,0,0", "Stone 2,stone,3,0,0,0,0", "Decoration 3,half,2,0,5,0,9"});
    }
};

TEST_F(MapObjectTables, ObstaclesAndTheHolidayList) {
    obstacles();
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadObstacleTable("CSV"));
    EXPECT_EQ(log.count("found invalid obstacle entry\n", false), 1u);
    const auto& ordinary = Game::findObstacleTable();
    const auto& holidays = Game::findHolidayDecorationTable();
    ASSERT_EQ(ordinary.size(), 3u);  // a row missing a date stays ordinary
    ASSERT_EQ(holidays.size(), 2u);  // both dated rows at the top, in file order
    EXPECT_EQ(holidays[0]->ObstacleType, 15);
    EXPECT_EQ(holidays[1]->ObstacleType, 16);
    EXPECT_STREQ(ordinary[0]->EnglishName, "Tree 1");
    ASSERT_NE(Game::findObstacle(15), nullptr);  // found on the holiday list
    // Lookup by type covers both lists and returns the stored entry itself, not a copy.
    EXPECT_EQ(Game::findObstacle(15), holidays[0].get());
    EXPECT_EQ(Game::findObstacle(13)->Width, 3);
    EXPECT_EQ(Game::findObstacle(2), nullptr);
}

// Both end days are inside. When the months differ, a day counts from the start day on in the
// start month, or up to the end day in the end month. That lets 12/20 to 1/5 run over the new
// year, and it leaves 3/15 outside 2/1 to 4/10, because March is neither of the two months. Within
// one month both limits apply, so 10/8 is outside 10/1 to 10/7.
TEST(HolidayWindow, MonthsAndDays) {
    Game::ObstacleEntry xmas;
    xmas.StartTimeMonth = 12;
    xmas.StartTimeDay = 20;
    xmas.EndTimeMonth = 1;
    xmas.EndTimeDay = 5;
    Game::ObstacleEntry spring = xmas;
    spring.StartTimeMonth = 2;
    spring.StartTimeDay = 1;
    spring.EndTimeMonth = 4;
    spring.EndTimeDay = 10;
    Game::ObstacleEntry week = xmas;
    week.StartTimeMonth = 10;
    week.StartTimeDay = 1;
    week.EndTimeMonth = 10;
    week.EndTimeDay = 7;
    struct Case {
        const Game::ObstacleEntry* e;
        uint32_t m, d;
        bool inside;
    };
    for (const Case& c : std::vector<Case>{{&xmas, 12, 25, true},
                                           {&xmas, 1, 3, true},
                                           {&xmas, 1, 6, false},
                                           {&xmas, 12, 19, false},
                                           {&xmas, 12, 20, true},
                                           {&xmas, 1, 5, true},
                                           {&spring, 3, 15, false},
                                           {&spring, 2, 1, true},
                                           {&spring, 4, 10, true},
                                           {&week, 10, 7, true},
                                           {&week, 10, 8, false},
                                           {&week, 11, 3, false}}) {
        EXPECT_EQ(Game::holidayWindowContains(c.e, c.m, c.d), c.inside) << c.m << "/" << c.d;
    }
    // All dates are expected to be zero by default, and such an entry has no window at all.
    Game::ObstacleEntry undated;
    EXPECT_FALSE(Game::holidayWindowContains(&undated, 1, 1));
    EXPECT_FALSE(Game::checkGrowHolidayDecoration(nullptr));
}

TEST_F(MapObjectTables, TodayComesFromTheInjectedClock) {
    obstacles();
    ASSERT_TRUE(Game::loadObstacleTable("CSV"));
    engine::VirtualClock clock;
    engine::setClock(&clock);
    // A reference to the live list, so the removals made by checkTodayIsHoliday show up in it.
    const auto& holidays = Game::findHolidayDecorationTable();
    clock.setWallEpochMillis(localNoon(12, 25) * 1000);
    EXPECT_TRUE(Game::checkGrowHolidayDecoration(holidays[0].get()));
    EXPECT_FALSE(Game::checkGrowHolidayDecoration(holidays[1].get()));
    clock.setWallEpochMillis(localNoon(2, 3) * 1000);
    // This call also drops entries from the list. On 2/3 the first holiday is over and goes, and
    // the second moves to index 0. On 7/1 none is left and the answer is false.
    EXPECT_TRUE(Game::checkTodayIsHoliday());
    ASSERT_EQ(holidays.size(), 1u);  // Christmas is gone until the next load
    EXPECT_EQ(holidays[0]->ObstacleType, 16);
    clock.setWallEpochMillis(localNoon(7, 1) * 1000);
    EXPECT_FALSE(Game::checkTodayIsHoliday());
    EXPECT_TRUE(holidays.empty());
}

// A semicolon at the end adds no empty part, but two in a row do: "a;;b" gives three. The second
// One is refused and Volume stays 3. The row without a name adds no entry, so six rows leave four
// effects.
TEST_F(MapObjectTables, EffectsParticleListsAndExactNames) {
    table("effects.csv", "Name,ParticleEmitter,Volume", "string,string,int",
          {"Two,a;b,1", "Trailing,a;b;,2", "One,a,3", "Gaps,a;;b,4", ",lost,5", "One,again,6"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadEffectTable("CSV"));
    EXPECT_TRUE(log.contains("duplicate effect "));
    using V = std::vector<std::string>;
    // The outer brackets are needed because the macro would otherwise split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(Game::findEffect("Two")->ParticleEmitter, (V{"a", "b"}));
    EXPECT_EQ(Game::findEffect("Trailing")->ParticleEmitter, (V{"a", "b"}));
    EXPECT_EQ(Game::findEffect("One")->ParticleEmitter, (V{"a"}));
    EXPECT_EQ(Game::findEffect("One")->Volume, 3);
    EXPECT_EQ(Game::findEffect("Gaps")->ParticleEmitter, (V{"a", "", "b"}));
    EXPECT_EQ(Game::findEffect("one"), nullptr);
    EXPECT_EQ(Game::getEffectTable().size(), 4u);
}

// Zero is a valid id here, unlike the zero types that other tables refuse.
TEST_F(MapObjectTables, DecorationsKeepIdZero) {
    table("decoration.csv", "Id,English Name,Width", "int,string,int", {"0,Zero,1", "1,Flag,1", "1,Again,2"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadDecorationTable("CSV"));
    EXPECT_TRUE(log.contains("duplicate decoration id:1\n"));
    ASSERT_NE(Game::findDecoration(0), nullptr);
    EXPECT_STREQ(Game::findDecoration(0)->EnglishName, "Zero");
    EXPECT_STREQ(Game::findDecoration(1)->getName(), "");  // Chinese name: not in this file
}

TEST_F(MapObjectTables, ProjectilesByNameAndTraps) {
    table("projectiles.csv", "Type,Name,Level,Speed", "string,string,int,int",
          {"kProjectileTypeArcher,Arrow,1,800", ",TowerArrow,,900", "kProjectileTypeBogus,Bad,1,1",
           "kProjectileTypeCannon,Arrow,2,1"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadProjectileTable("CSV"));
    EXPECT_TRUE(log.contains("found invalid projectile entry\n"));
    // The second Arrow differs from the first in both type and level, so it is the name alone that
    // makes it a duplicate.
    EXPECT_TRUE(log.contains("duplicate projectile id:11, level:2\n"));
    EXPECT_EQ(Game::findProjectile("Arrow")->Type, 5);
    EXPECT_EQ(Game::findProjectile("TowerArrow")->Type, 5);  // continuation: the class of the row above
    EXPECT_EQ(Game::findProjectile("TowerArrow")->Level, 1);
    EXPECT_EQ(Game::findProjectile("arrow"), nullptr);

    // Asking before the load is allowed and finds nothing.
    EXPECT_EQ(Game::findTrap(1), nullptr);
    table("traps.csv", "TID,Name,LocalName,Damage", "string,string,string,int",
          {"TID_TRAP_MINE,Bomb,b,20", ",,,"});
    // The line of bare commas continues the row above and copies its TID, so it counts as a second
    // trap of type 1 and is dropped.
    ASSERT_TRUE(Game::loadTrapTable("CSV"));
    EXPECT_TRUE(log.contains("duplicate trap type:1\n"));
    EXPECT_EQ(Game::findTrap(1)->Damage, 20);
    // getName gives the LocalName cell, "b", and not the Name cell, "Bomb".
    EXPECT_STREQ(Game::findTrap(1)->getName(), "b");
}

}  // namespace
