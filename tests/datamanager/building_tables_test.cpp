/*
 * Feeds small CSV tables to the building, town hall, experience and battle point loaders and
 * checks what the lookups then return. Tests that need a table describe it through table(), call
 * the loader for the "CSV" directory and query by type, level or rating. A LogCapture has to exist
 * before the load whose messages it checks. The loaded tables are global to the Game functions,
 * not part of the fixture, so they are purged after each test.
 */
#include <gtest/gtest.h>

#include "DataManager/BuildingTable.h"
#include "fixture.h"

namespace {

using tabletest::TableTest;

class BuildingTables : public TableTest {
protected:
    // The purges run whether or not a test loaded the table, so rows from one test cannot answer a
    // lookup in the next.
    void TearDown() override {
        Game::purgeBuildingTable();
        Game::purgeHallLevelTable();
        Game::purgeExpLevelTable();
        Game::purgeBattlePointTable();
        TableTest::TearDown();
    }
};

// The second row has an empty first cell, which makes it a continuation: its empty cells take the
// values of the row above. The third row's misspelt TID names no known building, so that row is
// dropped with a log entry.
TEST_F(BuildingTables, LevelZeroContinuationLevelsAndInvalidRows) {
    table("buildings.csv",
          "TID,Level,BuildCost,Name,HitPoints,Width,Height,Projectile,AirTargets,ShadowScale",
          "string,int,int,string,int,int,int,string,boolean,float",
          {
              "TID_BUILDING_CANNON,1,250,Cannon,420,3,3,CannonBall,false,1.5",
              ",2,1000,,,,,,,",
              "TID_BUILDING_CANNNON,1,250,Typo,420,3,3,,false,1",
              "TID_BUILDING_WALL,1,50,Wall,300,1,1,,,",
          });
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadBuildingTable("CSV"));
    EXPECT_EQ(log.count("found invalid building entry\n", false), 1u);

    // The type number is not in the CSV; it comes from the TID. Here the cannon is 9, and further
    // down the wall is 2 and the mortar 14.
    Game::BuildingEntry* l1 = Game::findBuilding(9, 1);
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(Game::findBuilding(9, 0), l1);  // level 0 is level 1
    // A level beyond the last row is a miss; there is no fall back to the highest level.
    EXPECT_EQ(Game::findBuilding(9, 3), nullptr);
    Game::BuildingEntry* l2 = Game::findBuilding(9, 2);
    ASSERT_NE(l2, nullptr);
    // Level 2 equals level 1 but for its level and cost.
    EXPECT_EQ(l2->Level, 2);
    EXPECT_EQ(l2->get_Build_Cost(), 1000u);
    EXPECT_EQ(l1->get_Build_Cost(), 250u);
    EXPECT_STREQ(l2->Name, "Cannon");
    EXPECT_EQ(l2->HitPoints, 420);
    EXPECT_EQ(l2->Width, 3);
    EXPECT_STREQ(l2->Projectile, "CannonBall");
    EXPECT_FLOAT_EQ(l2->ShadowScale, 1.5f);
    // A row with column 1 filled clears its empty cells.
    Game::BuildingEntry* wall = Game::findBuilding(2, 1);
    ASSERT_NE(wall, nullptr);
    // The wall row names its own TID, so its empty cell does not pick up the cannon's
    // "CannonBall".
    EXPECT_STREQ(wall->Projectile, "");
    EXPECT_FLOAT_EQ(wall->ShadowScale, 0);
    EXPECT_STREQ(wall->getName(), "Wall");
}

TEST_F(BuildingTables, TypeWiderThanSixteenBitsFindsNothing) {
    table("buildings.csv", "TID,Level,BuildCost", "string,int,int", {"TID_BUILDING_CANNON,1,250"});
    ASSERT_TRUE(Game::loadBuildingTable("CSV"));
    // Shows that the row is there, so the misses below come from the type's width and not from an
    // empty table.
    ASSERT_NE(Game::findBuilding(9, 1), nullptr);
    // 9 + 65536 shifted by 16 bits loses its top bit and would name the cannon's key.
    EXPECT_EQ(Game::findBuilding(9 + 0x10000, 1), nullptr);
    // Level 0 is checked as well because it is answered as level 1, and that route must reject the
    // wide type too.
    EXPECT_EQ(Game::findBuilding(9 + 0x10000, 0), nullptr);
}

// The second row repeats level 1. It is logged and lookups keep returning "First", yet the third
// row still inherits from it, since continuation follows the row above in the file and not the row
// that was stored. Level 2 therefore has the name "Second" and the cost 200.
TEST_F(BuildingTables, DuplicateLevelIsLoggedAndSeedsTheNextRow) {
    table("buildings.csv", "TID,Level,BuildCost,Name", "string,int,int,string",
          {"TID_BUILDING_MORTAR,1,100,First", ",1,200,Second", ",2,,"});
    engine::LogCapture log;
    Game::loadBuildingTable("CSV");
    EXPECT_TRUE(log.contains("duplicate building id:14, level:1\n"));
    EXPECT_STREQ(Game::findBuilding(14, 1)->Name, "First");
    EXPECT_STREQ(Game::findBuilding(14, 2)->Name, "Second");
    EXPECT_EQ(Game::findBuilding(14, 2)->BuildCost, 200u);
}

TEST_F(BuildingTables, MissingFileLeavesTheTableEmpty) {
    EXPECT_FALSE(Game::loadBuildingTable("CSV"));
    // The lookups that return rows answer with null on an empty table, while the experience lookup
    // answers 0.
    EXPECT_EQ(Game::findBuilding(1, 1), nullptr);
    EXPECT_EQ(Game::findHallLevel(1), nullptr);
    EXPECT_EQ(Game::findNextLevelExp(1), 0u);
}

// Here an empty cell inherits although the first column is filled, unlike in buildings.csv. Level
// 2 takes Cannon 2 from level 1, and level 3 takes Wall 25 from level 2. The last row is rejected
// for its level 0.
TEST_F(BuildingTables, TownHallRowsCopyTheRowAbove) {
    table("townhall_levels.csv", "Level,Match Cost,Wall,Cannon", "int,int,int,int",
          {"1,10,0,2", "2,50,25,", "3,75,,3", "0,1,1,1"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadHallLevelTable("CSV"));
    EXPECT_TRUE(log.contains("found invalid hall level entry\n"));
    ASSERT_NE(Game::findHallLevel(3), nullptr);
    EXPECT_EQ(Game::findHallLevel(3)->Wall, 25u);  // empty cell: the level above
    EXPECT_EQ(Game::findHallLevel(3)->Cannon, 3u);
    EXPECT_EQ(Game::findHallLevel(2)->Cannon, 2u);
    EXPECT_EQ(Game::findHallLevel(2)->MatchCost, 50u);
    EXPECT_EQ(Game::findHallLevel(4), nullptr);
}

TEST_F(BuildingTables, ExperienceLevelsReadTheNameAsTheLevel) {
    table("experience_levels.csv", "Name,ExpPoints", "string,int", {"7,1000", "8,", "abc,5"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadExpLevelTable("CSV"));
    EXPECT_EQ(Game::findNextLevelExp(7), 1000u);
    // An empty cell reads as 0, the same answer as for level 9, which has no row. A caller cannot
    // tell the two apart.
    EXPECT_EQ(Game::findNextLevelExp(8), 0u);
    EXPECT_EQ(Game::findNextLevelExp(9), 0u);
    EXPECT_TRUE(log.contains("found invalid explevel entry\n"));
}

TEST_F(BuildingTables, ExperienceLevelNamesOutOfRangeWrapLikeIntCells) {
    // 2^32 + 9 wraps to 9; a negative level reads as its unsigned 32-bit value.
    table("experience_levels.csv", "Name,ExpPoints", "string,int", {"4294967305,90", "-2,20"});
    ASSERT_TRUE(Game::loadExpLevelTable("CSV"));
    EXPECT_EQ(Game::findNextLevelExp(9), 90u);
    EXPECT_EQ(Game::findNextLevelExp(0xfffffffeu), 20u);
}

// The key is defender minus attacker, with the bottom included and the top excluded. 900 - 1000 =
// -100 hits the first row, 1000 - 1000 = 0 the second, and 1100 - 1000 = 100 none. The difference
// 55 lies in both 0..100 and 50..60, and the earlier row wins with 30.
TEST_F(BuildingTables, BattlePointsAreRanges) {
    table("battle_point.csv", "RangeBottom,RangeTop,ConquerPoint,DefeatPoint", "int,int,int,int",
          {"-100,0,10,20", "0,100,30,40", "50,60,99,99", "5,5,1,1", "7,3,1,1"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadBattlePointTable("CSV"));
    EXPECT_TRUE(log.contains("invalid entry, bottom:7, top:3\n"));
    struct Case {
        uint32_t defender, attacker;
        int conquer;  // -1: no row
    };
    for (const Case& c : std::vector<Case>{{999, 1000, 10},
                                           {1000, 1000, 30},
                                           {1099, 1000, 30},
                                           {1055, 1000, 30},
                                           {1100, 1000, -1},
                                           {899, 1000, -1},
                                           {900, 1000, 10}}) {
        Game::BattlePointEntry* e = Game::findBattlePoint(c.defender, c.attacker);
        if (c.conquer < 0) {
            EXPECT_EQ(e, nullptr) << c.defender;
        } else {
            ASSERT_NE(e, nullptr) << c.defender;
            EXPECT_EQ(e->ConquerPoint, static_cast<uint32_t>(c.conquer)) << c.defender;
        }
    }
}

// The range covers nearly every 32-bit value, so a table with one entry per difference would need
// billions of them.
TEST_F(BuildingTables, HugeBattlePointRangeCostsNoMemory) {
    table("battle_point.csv", "RangeBottom,RangeTop,ConquerPoint,DefeatPoint", "int,int,int,int",
          {"-2147483647,2147483647,7,8"});
    ASSERT_TRUE(Game::loadBattlePointTable("CSV"));
    // The ratings are unsigned, but 0 - 2000000000 must count as a negative difference to fall in
    // the range.
    ASSERT_NE(Game::findBattlePoint(0, 2000000000u), nullptr);
    EXPECT_EQ(Game::findBattlePoint(5, 3)->DefeatPoint, 8u);
}

TEST_F(BuildingTables, TypeMismatchIsLoggedAndTheRowKept) {
    table("buildings.csv", "TID,Level,BuildCost", "string,int,string", {"TID_BUILDING_WALL,1,50"});
    engine::LogCapture log;
    Game::loadBuildingTable("CSV");
    // Both numbers start at 1. The names, the types and two more lines come before the data, so
    // the first data row is 5; field 3 is BuildCost.
    EXPECT_TRUE(log.contains("field type mismatch at row:5,field:3\n"));
    ASSERT_NE(Game::findBuilding(2, 1), nullptr);
    // The mismatched column is not converted, so the cost stays 0 and not 50.
    EXPECT_EQ(Game::findBuilding(2, 1)->BuildCost, 0u);
}

TEST(BuildingConstants, ClanCostAndDonationLimit) {
    EXPECT_EQ(Game::getEstablishClanCostGold(), 100u);
    EXPECT_EQ(Game::getTroopDonateUpperLimit(), 5u);
}

}  // namespace
