// A home village with priced tables: building rows with costs, durations and quotas, the
// town-hall levels, an obstacle with a clearing cost, and label texts that are their keys (a
// format key shows its argument after the key), for the tests of the stream, resources, the shop
// and construction.
#pragma once

#include <string>
#include <vector>

#include "DataManager/BuildingTable.h"
#include "DataManager/Localization.h"
#include "DataManager/MapObjectTable.h"
#include "model_fixture.h"
#include "recording_ports.h"

namespace villagetest {

// Adds the priced tables and the labels to the base fixture. The numbers in the rows are the ones
// the tests calculate with, so changing a cost, time or quota here changes expected values there.
class VillageTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // A row with an empty TID is a further level of the building above it, so the order of the
        // rows matters. The two time columns are seconds and minutes: 0 and 15 for the second
        // cannon make 900 s. The vault's third level, with room for 2000000, is there for amounts
        // far beyond 16 bits.
        writeRes(
            "CSV/buildings.csv",
            "TID,Name,Level,BuildingClass,HitPoints,Width,Height,BuildingW,BuildingH,MaxStoredGold,"
            "MaxStoredElixir,ResourcePerHour,ResourceMax,ResourceIconLimit,BuildResource,BuildCost,"
            "TownHallLevel,Exp,BuildTimeS,BuildTimeM\n"
            "string,string,int,string,int,int,int,int,int,int,int,int,int,int,string,int,int,int,int,int\n"
            "fixture\nfixture\n"
            "TID_BUILDING_TOWN_HALL,hall,1,Town Hall,1000,4,4,2,2,1000,1000,0,0,0,Gold,0,0,0,0,0\n"
            ",hall,2,Town Hall,1200,4,4,2,2,2000,2000,0,0,0,Gold,1001,1,7,0,10\n"
            "TID_BUILDING_WALL,wall,1,Wall,300,1,1,1,1,0,0,0,0,0,Gold,50,1,0,0,0\n"
            ",wall,2,Wall,500,1,1,1,1,0,0,0,0,0,Gold,200,2,1,30,0\n"
            "TID_BUILDING_GOLD_MINE,mine,1,Resource,400,3,3,2,2,0,0,1800,500,10,Elixir,150,1,1,60,0\n"
            "TID_BUILDING_GOLD_STORAGE,vault,1,Resource,400,3,3,2,2,5000,0,0,0,0,Elixir,300,1,2,0,1\n"
            ",vault,2,Resource,600,3,3,2,2,8000,0,0,0,0,Elixir,700,2,3,0,5\n"
            ",vault,3,Resource,800,3,3,2,2,2000000,0,0,0,0,Elixir,900,9,3,0,5\n"
            "TID_BUILDING_ELIXIR_STORAGE,tank,1,Resource,400,3,3,2,2,0,5000,0,0,0,Gold,300,1,2,0,1\n"
            "TID_BUILDING_BARRACK,barrack,1,Army,250,3,3,2,2,0,0,0,0,0,Elixir,200,2,1,0,2\n"
            "TID_BUILDING_CANNON,cannon,1,Defense,420,3,3,2,2,0,0,0,0,0,Gold,250,1,3,0,1\n"
            ",cannon,2,Defense,470,3,3,2,2,0,0,0,0,0,Gold,1000,1,5,0,15\n"
            "TID_BUILDING_HOUSING,camp,1,Army,250,5,5,2,2,0,0,0,0,0,Elixir,250,1,1,0,5\n"
            "TID_BUILDING_ALLIANCE_CASTLE,castle,1,Army,800,3,3,2,2,0,0,0,0,0,Gold,10000,1,1,0,0\n"
            "TID_BUILDING_HERO_THRONE,throne,1,Army,250,3,3,2,2,0,0,0,0,0,Gem,1500,1,1,30,0\n"
            "TID_WORKER_BUILDING,hut,1,Worker,250,2,2,1,1,0,0,0,0,0,Gem,0,1,4,0,0\n");
        // One row per hall level, one column per building type, holding how many may stand.
        // Between the two rows gold storages go from 2 to 3, cannons from 2 to 3 and walls from 2
        // to 4, which are the gains the next-level list is built on.
        writeRes("CSV/townhall_levels.csv",
                 "Level,Match Cost,Troop Housing,Gold Storage,Elixir Storage,Gold Collector,Elixir Collector,"
                 "Barrack,Cannon,Wall,Archer Tower,Wizard Tower,Air Defense,Mortar,Alliance Castle,Worker "
                 "Building,"
                 "Laboratory,Tesla Tower,Spell Forge,Bow,Hero Throne\n"
                 "int,int,int,int,int,int,int,int,int,int,int,int,int,int,int,int,int,int,int,int,int\n"
                 "fixture\nfixture\n"
                 "1,10,1,2,1,1,0,1,2,2,0,0,0,0,1,5,0,0,0,0,1\n"
                 "2,20,1,3,1,1,0,1,3,4,0,0,0,0,1,5,0,0,0,0,0\n");
        writeRes(
            "CSV/obstacles.csv",
            "EnglishName,Width,Height,ClearResource,ClearCost\nstring,int,int,string,int\nfixture\nfixture\n"
            "Tree 1,2,2,Elixir,100\n");
        // The files must be written before this point. If a load fails, the assertion ends the
        // set-up and gtest skips the test body, so no test runs on half-loaded tables.
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
        ASSERT_TRUE(Game::loadHallLevelTable("CSV"));
        ASSERT_TRUE(Game::loadObstacleTable("CSV"));
        // The type is taken from the loaded table, not fixed here. The table has a single row, so
        // the first entry is the tree.
        treeType = Game::findObstacleTable().front()->ObstacleType;
        std::string xml = "<labels><language name=\"Chinese\">";
        for (const char* key : kKeys) xml += std::string("<node key=\"") + key + "\" value=\"" + key + "\"/>";
        for (const char* key : kFormatKeys) {
            // The placeholder has to match the argument the game passes: a hall level is a number,
            // a building name is text. Level 2 thus shows as "WARNNING_HALL_LEVEL_REQUIRE 2". A
            // new key that takes a number must contain LEVEL_REQUIRE or be added to this test.
            const bool number = std::string(key).find("LEVEL_REQUIRE") != std::string::npos;
            xml +=
                std::string("<node key=\"") + key + "\" value=\"" + key + (number ? " %d" : " %s") + "\"/>";
        }
        xml += "</language></labels>";
        ASSERT_TRUE(Game::uiLabelInitFromText(xml));
    }
    // Labels and hall levels are kept outside the fixture object and would otherwise last into the
    // next test. They go before the base fixture is taken down, the reverse of the order in which
    // they came.
    void TearDown() override {
        Game::uiLabelDestroy();
        Game::purgeHallLevelTable();
        ModelTest::TearDown();
    }

    // A building of the home village at a tile, level 1 unless given.
    Game::Building* add(Game::BuildingType type, int x, int y, unsigned char level = 1) {
        return build(home, type, x, y, 0, level);
    }
    // The texts shown as prompts, in order.
    std::vector<std::string> prompts() const {
        std::vector<std::string> texts;
        for (const Shown& s : ui.shown) texts.push_back(s.text);
        return texts;
    }

    // The spelling must equal the keys the game looks up, odd or not, because expected prompts are
    // compared as whole strings.
    static constexpr const char* kKeys[] = {"WARNNING_TILE_CANNOT_CONSTRUCT",
                                            "WARNNING_IDLE_BUILDER_NOT_ENOUGH",
                                            "NO_ENOUGHT_APACE",
                                            "ADD_BUILDING_SPACE",
                                            "WARNNING_GEM_NOT_ENOUGH",
                                            "WARNNING_GOLD_NOT_ENOUGH",
                                            "WARNNING_ELIXIR_NOT_ENOUGH",
                                            "HINT_GOLD_CAPACITY_NOT_ENOUGH",
                                            "HINT_ELIXIR_CAPACITY_NOT_ENOUGH",
                                            "WARNNING_DATA_LOAD_ERROR"};
    static constexpr const char* kFormatKeys[] = {"WARNNING_HALL_LEVEL_REQUIRE", "WARNNING_QUOTA_NOT_ENOUGH",
                                                  "WANRNING_BUILDING_HIGHEST_LEVEL"};

    // gtest makes a new fixture object for each test, so both recorders start empty. Requests
    // caused by placing buildings can already be in the sink, which is why tests clear it before
    // the step they check.
    RecordingRequestSink sink;
    RecordingVillageUI ui;
};

}  // namespace villagetest
