// The village from its stream's records: buildings placed, moved or dropped, duplicates and
// unknown ids, the class maps, the end-of-stream conversion of the home village, the completion
// at login, the views asked of the sprite delegates and the daily dialogs.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Village/Building/Building.h"
#include "Village/EmptyFinder.h"
#include "Village/Obstacle/IObstacleObserver.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/SpriteDelegates.h"
#include "Village/Unit/Unit.h"
#include "engine/log.h"
#include "village_fixture.h"

namespace {

using protocol::building_record_entry;
using villagetest::Bytes;
using villagetest::RecordingBuildingView;
using villagetest::VillageTest;

// Fields follow the record's order. The casts are needed because a braced return rejects
// narrowing, and coordinates must fit a signed byte.
building_record_entry rec(uint16_t id, Game::BuildingType type, uint8_t level, int x, int y) {
    return {id, static_cast<uint8_t>(type), level, static_cast<int8_t>(x), static_cast<int8_t>(y)};
}

class Stream : public VillageTest {
protected:
    void load(const std::vector<building_record_entry>& r) {
        // The second argument is the number of records, not of bytes.
        home.unserializeBuilding(r.data(), static_cast<uint32_t>(r.size()));
    }
};

TEST_F(Stream, BuildingsFillTheMapsGridAndClassMaps) {
    engine::LogCapture log;
    load({rec(7, Game::kBuildingTownHall, 1, -2, -2), rec(8, Game::kBuildingWall, 1, 5, 5),
          rec(9, Game::kBuildingGoldStorage, 1, 8, 8), rec(10, Game::kBuildingCannon, 1, -10, 4),
          rec(11, Game::kBuildingBuilderHut, 1, 12, -12), rec(12, Game::kBuildingClanCastle, 0, -14, -14),
          rec(13, Game::kBuildingClanCastle, 1, -10, -14)});
    ASSERT_EQ(home.buildings().size(), 7u) << log.joined();
    EXPECT_EQ(home.getTownHall()->getId(), 7);
    // Two castles are in the stream. The later one does not replace the first, although the first
    // has level 0.
    EXPECT_EQ(home.getClanCastle()->getId(), 12);  // the first one
    EXPECT_EQ(home.getTownHallLevel(), 1);
    // This lookup takes grid cells, two to a tile. The town hall is four tiles wide from tile -2,
    // so it covers cells -4 to 3 and with them 0, 0.
    EXPECT_EQ(home.getBuilding(0, 0)->getId(), 7);
    EXPECT_EQ(home.wallBuildingArray().size(), 1u);
    EXPECT_EQ(home.resBuildingArray().size(), 1u);
    EXPECT_EQ(home.defenseBuildingArray().size(), 1u);
    EXPECT_EQ(home.workerBuildingArray().size(), 1u);
    // Seven buildings less the one wall.
    EXPECT_EQ(home.nonWallBuildingArray().size(), 6u);
    EXPECT_EQ(home.wallBlockBuildingArray().size(), 6u);
    EXPECT_TRUE(ui.shown.empty());
    // The id counter has moved past the highest id in the stream, so a building placed later
    // cannot collide with a loaded one.
    EXPECT_GT(Game::nextBuildingId(), 13);
}

TEST_F(Stream, ABuildingOnTakenCellsMovesAlongTheSpiralOrIsDropped) {
    // The spot the spiral gives, asked of a village holding only the first building.
    Game::Village probe;
    ASSERT_NE(build(probe, Game::kBuildingCannon, 0, 0), nullptr);
    // Looks for a free 3 by 3 spot for a second cannon, starting from 0, 0, where the first one
    // stands.
    Game::EmptyFinder finder(&probe, 3, 3, 0, 0, 15);
    int x = 0, y = 0;
    ASSERT_TRUE(finder.find(x, y));

    // The town hall is far off in a corner, out of the way of the spiral around 0, 0; without one
    // the load would show an error dialog.
    load({rec(1, Game::kBuildingTownHall, 1, -18, -18), rec(2, Game::kBuildingCannon, 1, 0, 0),
          rec(3, Game::kBuildingCannon, 1, 0, 0)});
    Game::Building* moved = home.getBuilding(uint16_t{3});
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getTilePos().x, x);
    EXPECT_EQ(moved->getTilePos().y, y);
    // Tile x begins at cell 2 * x, so 2 * x + 1 is still inside it. The grid has to name the moved
    // building at its new place, not just the building its new position.
    EXPECT_EQ(home.getBuilding(2 * x + 1, 2 * y + 1), moved);
    EXPECT_EQ(home.getBuilding(1, 1)->getId(), 2);

    // With every spot of the spiral taken the newcomer is dropped, without a word to the server.
    Game::Village full;
    // The local village takes the home role for this load. The pointer is set back to home at the
    // end, before the local one is destroyed.
    Game::homeVillage = &full;
    std::vector<building_record_entry> walls = {rec(1, Game::kBuildingTownHall, 1, -18, -18)};
    uint16_t id = 100;
    // 18 by 18 walls, 324 in all with ids 100 to 423, cover every tile from -8 to 9. The cannon
    // then gets id 424.
    for (int wy = -8; wy <= 9; ++wy) {
        for (int wx = -8; wx <= 9; ++wx) walls.push_back(rec(id++, Game::kBuildingWall, 1, wx, wy));
    }
    walls.push_back(rec(id, Game::kBuildingCannon, 1, 0, 0));
    sink.sent.clear();
    full.unserializeBuilding(walls.data(), static_cast<uint32_t>(walls.size()));
    EXPECT_EQ(full.getBuilding(id), nullptr);
    // 326 records, 325 buildings: just the cannon is missing.
    EXPECT_EQ(full.buildings().size(), walls.size() - 1);
    EXPECT_TRUE(sink.sent.empty());
    Game::homeVillage = &home;
}

TEST_F(Stream, ManyBuildingsOnTakenCellsLandWhereEachSpiralFromTheStartWould) {
    // Cannons, walls and gold storages all at the middle, more than the spiral has room for:
    // each lands where a new spiral over the village as it stands then puts it, or is dropped
    // where that spiral finds nothing.
    std::vector<building_record_entry> r = {rec(1, Game::kBuildingTownHall, 1, -18, -18)};
    const Game::BuildingType kinds[] = {Game::kBuildingCannon, Game::kBuildingWall,
                                        Game::kBuildingGoldStorage};
    // The remainder of the id picks the kind, so the sizes alternate: 2 is a gold storage, 3 a
    // cannon, 4 a wall and so on, 38 records all asking for 0, 0.
    for (uint16_t id = 2; id < 40; ++id) r.push_back(rec(id, kinds[id % 3], 1, 0, 0));
    load(r);

    // The expected layout is rebuilt step by step in a second village. Record i is looked up while
    // the probe holds just the buildings placed before it, so records have to be taken in stream
    // order.
    Game::Village probe;
    ASSERT_NE(build(probe, Game::kBuildingTownHall, -18, -18, 1), nullptr);
    size_t dropped = 0;
    for (size_t i = 1; i < r.size(); ++i) {
        const auto type = static_cast<Game::BuildingType>(r[i].type);
        const Game::BuildingEntry* e = Game::findBuilding(type, 1);
        ASSERT_NE(e, nullptr);
        int x = 0, y = 0;
        // The wanted spot is tried first; if it is free, x and y stay 0. Only a taken spot starts
        // the search, and if that fails too the record must have been dropped.
        if (!Game::checkBuildingOfTilePos(&probe, e->Width, e->Height, Base::IntPoint2D(0, 0)) &&
            !Game::EmptyFinder(&probe, e->Width, e->Height, 0, 0, 15).find(x, y)) {
            EXPECT_EQ(home.getBuilding(r[i].id), nullptr) << r[i].id;
            ++dropped;
            continue;
        }
        ASSERT_NE(home.getBuilding(r[i].id), nullptr) << r[i].id;
        const Base::IntPoint2D at = home.getBuilding(r[i].id)->getTilePos();
        ASSERT_EQ(std::make_pair(at.x, at.y), std::make_pair(x, y)) << r[i].id;
        // The probe receives the building at the checked place, so the next search starts from the
        // same occupied cells as the load did.
        ASSERT_NE(build(probe, type, x, y, r[i].id), nullptr);
    }
    // Makes sure the spiral really ran out of room; otherwise the branch for dropped buildings
    // would go untested.
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(home.buildings().size(), r.size() - dropped);
}

TEST_F(Stream, BadRecordsAreLoggedAndSkipped) {
    engine::LogCapture log;
    // Only the first record is good. The others repeat its id, use an unknown type, ask for level
    // 9, or lie outside the area: a cannon is three tiles wide, so from 19 it would reach 21, and
    // -21 is beyond the other edge.
    load({rec(1, Game::kBuildingTownHall, 1, -2, -2), rec(1, Game::kBuildingCannon, 1, 10, 10),
          rec(2, static_cast<Game::BuildingType>(20), 1, 5, 5), rec(3, Game::kBuildingCannon, 9, 5, 5),
          rec(4, Game::kBuildingCannon, 1, 19, 0), rec(5, Game::kBuildingCannon, 1, -21, 0)});
    EXPECT_TRUE(log.contains("duplicate building:1,cannon"));
    EXPECT_EQ(home.buildings().size(), 1u);
    // Cell 21 belongs to tile 10, where the duplicate asked to stand. A duplicate that claimed
    // cells before being refused would leave them taken by a building nobody holds.
    EXPECT_EQ(home.getBuilding(21, 21), nullptr);  // the duplicate never touched the grid
    EXPECT_EQ(home.getTownHall()->getBuildingType(), Game::kBuildingTownHall);
    EXPECT_EQ(log.count("building out of area"), 2u);

    const protocol::building_construct_record_entry unknown[] = {{42, 100}, {1, 0}};
    home.unserializeBuildingConstruct(unknown, 1);
    home.unserializeBuildingUpgrade(unknown, 1);
    const protocol::building_current_value_record_entry value[] = {{42, 5}};
    home.unserializeBuildingCurrentValue(value, 1);
    EXPECT_TRUE(log.contains("not exist construct building:42"));
    EXPECT_TRUE(log.contains("not exist upgrade building:42"));
    EXPECT_TRUE(log.contains("not exist current value building:42"));

    // The first tree is placed. The second repeats its id, the third wants the same cells, and the
    // fourth has an unknown type.
    const protocol::obstacle_record_entry trees[] = {
        {1000, treeType, 4, 4}, {1000, treeType, 8, 8}, {1001, treeType, 4, 4}, {1002, 250, 8, 8}};
    home.unserializeObstacle(trees, 4);
    EXPECT_EQ(home.obstacles().size(), 1u);
    EXPECT_TRUE(log.contains("duplicate obstacle:1000"));
    // Cell 16 is the start of tile 8, where both the duplicate and the unknown type asked to
    // stand; neither left a trace in the grid.
    EXPECT_EQ(home.getObstacle(16, 16), nullptr);
    EXPECT_TRUE(log.contains("drop error obstacle:(4,4)"));
}

TEST_F(Stream, NoTownHallShowsTheLoadErrorAndLoadingGoesOn) {
    load({rec(5, Game::kBuildingCannon, 1, 0, 0)});
    // The missing town hall is reported once, but the cannon is kept.
    EXPECT_EQ(home.buildings().size(), 1u);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0], (villagetest::Shown{"dialog", "WARNNING_DATA_LOAD_ERROR"}));
}

TEST_F(Stream, TheEndOfTheStreamTurnsStartTimesIntoCountDowns) {
    // Cannon 3 has level 0 and gets a construct record below; the other two stand at level 1 and
    // get upgrade records.
    load({rec(1, Game::kBuildingTownHall, 1, -2, -2), rec(2, Game::kBuildingCannon, 1, 4, 4),
          rec(3, Game::kBuildingCannon, 0, 8, 8), rec(4, Game::kBuildingCannon, 1, 12, 12)});
    const uint32_t now = 1'000'000;
    // Cannon 2 upgrades for 900 s, started 300 s ago; cannon 3 was built for 60 s, 600 s ago;
    // cannon 4 says it started in the future.
    const protocol::building_upgrade_record_entry upgrades[] = {{2, now - 300}, {4, now + 50}};
    const protocol::building_construct_record_entry constructs[] = {{3, now - 600}};
    home.unserializeBuildingUpgrade(upgrades, 2);
    home.unserializeBuildingConstruct(constructs, 1);
    home.record().shield = now - 1;
    sink.sent.clear();
    engine::LogCapture log;
    // Start times become seconds left. Cannon 2 has 900 - 300 = 600. Cannon 3 is long past its 60
    // seconds and gets 1, not 0. Cannon 4 seems to start after the server's time, so it keeps the
    // full 900 and a line is logged.
    home.convertElapseTime(now);
    EXPECT_EQ(home.getBuilding(uint16_t{2})->getUpgradeCountdown(), 600u);
    EXPECT_EQ(home.getBuilding(uint16_t{3})->getUpgradeCountdown(), 1u);
    EXPECT_EQ(home.getBuilding(uint16_t{4})->getUpgradeCountdown(), 900u);
    EXPECT_TRUE(home.getBuilding(uint16_t{2})->getUpgradeTag());
    EXPECT_TRUE(log.contains("after server time"));
    EXPECT_EQ(home.getShieldTime(), 0u);
    // The shield is held as an end time until the conversion. One that ended a second ago becomes
    // 0 and is reported with a bare 4-byte record, id 0x011B.
    EXPECT_EQ(sink.sent, (std::vector<Bytes>{{4, 0, 0x1B, 0x01}}));

    // A shield still running keeps its rest; nothing is sent.
    home.record().shield = now + 500;
    // Removes the record of the expired shield, so that the empty sink below speaks for the
    // running one.
    sink.sent.clear();
    home.convertElapseTime(now);
    EXPECT_EQ(home.getShieldTime(), 500u);
    EXPECT_TRUE(sink.sent.empty());
}

// What the sprite delegates were asked, one text per call; buildings get recording views.
class RecordingDelegates final : public Game::IBuildingSpriteDelegate,
                                 public Game::IObstacleSpriteDelegate,
                                 public Game::IUnitSpriteDelegate {
public:
    Game::IBuildingObserver* loadBuildingSprite(int id, Game::BuildingType type, int width, int level,
                                                const engine::Vec2& pos) override {
        // The text holds id, type, width, level and position. The position is cut to whole
        // numbers, so it compares exactly.
        calls.push_back("building " + std::to_string(id) + " " + std::to_string(type) + " " +
                        std::to_string(width) + " " + std::to_string(level) + " " +
                        std::to_string(int(pos.x)) + "," + std::to_string(int(pos.y)));
        views.emplace_back();
        // The village keeps this address. A deque does not move its elements when another is added
        // at the end, as a vector could, so earlier views stay valid.
        return &views.back();
    }
    Game::IObstacleObserver* loadObstacleSprite(int id, unsigned char, int width,
                                                const engine::Vec2& pos) override {
        calls.push_back("obstacle " + std::to_string(id) + " " + std::to_string(width) + " " +
                        std::to_string(int(pos.x)) + "," + std::to_string(int(pos.y)));
        // A null answer is allowed: the obstacle simply has no view.
        return nullptr;
    }
    Game::IUnitObserver* loadUnitSprite(Game::UnitType type, int level, const engine::Vec2&, float,
                                        bool flying) override {
        calls.push_back("unit " + std::to_string(type) + " " + std::to_string(level) +
                        (flying ? " flying" : ""));
        return nullptr;
    }
    void loadUnitTombStoneSprite(const engine::Vec2& pos) override {
        calls.push_back("tomb " + std::to_string(int(pos.x)) + "," + std::to_string(int(pos.y)));
    }
    std::vector<std::string> calls;
    std::deque<RecordingBuildingView> views;
};

TEST_F(Stream, ViewsAreAskedForInIdOrderThenToldTheirState) {
    load({rec(3, Game::kBuildingGoldStorage, 1, 4, 4), rec(1, Game::kBuildingTownHall, 1, -2, -2),
          rec(2, Game::kBuildingCannon, 0, 8, 8)});
    const protocol::building_construct_record_entry constructs[] = {{2, 40}};
    home.unserializeBuildingConstruct(constructs, 1);
    const protocol::building_current_value_record_entry values[] = {{3, 700}};
    home.unserializeBuildingCurrentValue(values, 1);
    const protocol::obstacle_record_entry trees[] = {{1000, treeType, -10, 10}};
    home.unserializeObstacle(trees, 1);
    home.setTomb({-22, 21}, true);

    RecordingDelegates d;
    home.loadBuildingSprites(&d);
    home.loadObstacleSprites(&d);
    home.loadUnitTombStoneSprites(&d);
    // Views are asked for in id order 1, 2, 3 although the stream brought 3, 1, 2. Positions are
    // centres at 100 units a tile: the cannon at tile 8, three wide, has its centre at 9.5, so
    // 950; the tree at -10, two wide, at -9, so -900; the tomb's single tile -22 at -21.5, so
    // -2150.
    EXPECT_EQ(d.calls, (std::vector<std::string>{"building 1 1 4 1 0,0", "building 2 9 3 0 950,950",
                                                 "building 3 4 3 1 550,550", "obstacle 1000 2 -900,1100",
                                                 "tomb -2150,2150"}));
    ASSERT_EQ(d.views.size(), 3u);
    EXPECT_EQ(d.views[0].calls, (std::vector<std::string>{"shape 0", "storage 0 0 0"}));
    EXPECT_EQ(d.views[1].calls, (std::vector<std::string>{"shape 0", "storage 0 0 0"}));
    // The object the delegate returned is the one attached to building 2, so calls and views share
    // the same order.
    EXPECT_EQ(home.getBuilding(uint16_t{2})->getBuildingObserver(), &d.views[1]);
    EXPECT_EQ(d.views[2].calls[0], "shape 0");
    // The views live in the local d while the buildings belong to the fixture, so the buildings
    // must let go of them before d is destroyed.
    home.removeAllBuildingObservers();
    EXPECT_EQ(home.getBuilding(uint16_t{2})->getBuildingObserver(), nullptr);
}

TEST_F(Stream, EndLoginRecomputesTheTotalsAndTheShop) {
    load({rec(1, Game::kBuildingTownHall, 1, -2, -2), rec(3, Game::kBuildingGoldStorage, 1, 4, 4)});
    // The town hall packs two amounts into one value: gold 300 in the low 16 bits and elixir 200
    // in the high ones. The storage's 700 is gold alone, so the totals are 300 + 700 = 1000 gold
    // and 200 elixir.
    const protocol::building_current_value_record_entry values[] = {{1, 300 | (200u << 16)}, {3, 700}};
    home.unserializeBuildingCurrentValue(values, 2);
    home.endLogin();
    EXPECT_TRUE(home.loginEnded());
    EXPECT_EQ(home.getGoldCapacity(), 6000u);
    EXPECT_EQ(home.getGoldCurrent(), 1000u);
    EXPECT_EQ(home.getElixirCapacity(), 1000u);
    EXPECT_EQ(home.getElixirCurrent(), 200u);
    // The shop entry counts the storage that came with the stream, not just those bought later.
    EXPECT_EQ(
        Game::Village::findBuildingExhibit(Game::kBuildingGoldStorage, home.getBuildingExhibit(3))->count,
        1u);
}

TEST_F(Stream, TheDailyDialogsFollowTheCalendarDay) {
    // The guide flag is tested with the login time still untouched; once it is set, the login time
    // decides.
    EXPECT_FALSE(home.showInitDialog());  // the guide is not finished
    home.record().flags |= Game::Village::kFlagFinishGuide;
    home.record().loginTime = Game::nowtime();
    EXPECT_FALSE(home.showInitDialog());
    // Three full days of 86400 seconds, so the last login falls on another calendar day whatever
    // the hour is now.
    home.record().loginTime = Game::nowtime() - 3 * 86400;
    EXPECT_TRUE(home.showInitDialog());
}

TEST_F(Stream, DragonsGetNoViewAndStayInTheArmy) {
    // Writes a small character table: a line of column names, one of types, two filler lines, then
    // the data. The dragon differs from the barbarian in its hit points and the flying column.
    writeRes("CSV/characters.csv",
             "TID,Level,Hitpoints,Speed,IsFlying\nstring,int,int,int,boolean\nfixture\nfixture\n"
             "TID_BARBARIAN,1,400,200,false\nTID_DRAGON,1,1500,200,true\n");
    ASSERT_TRUE(Game::loadCharacterTable("CSV"));
    ASSERT_TRUE(home.addUnit(Game::Unit::create(&home, Game::kUnitDragon, 1, {})));
    ASSERT_TRUE(home.addUnit(Game::Unit::create(&home, Game::kUnitBarbarian, 1, {})));
    RecordingDelegates d;
    home.loadUnitSprites(&d);
    // Only the barbarian is asked for. The dragon is skipped when the views are made but not
    // removed, so two units remain.
    EXPECT_EQ(d.calls, std::vector<std::string>{"unit 1 1"});
    EXPECT_EQ(home.units().size(), 2u);
    // Cleared before the purge, so that no unit outlives the table it was created from.
    home.clean();
    Game::purgeCharacterTable();
}

}  // namespace
