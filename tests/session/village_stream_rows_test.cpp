// The village streams through the dispatcher: the same records fill the home, opponent, replay
// challenger and visited villages; a frame whose count runs past its end is dropped whole; the
// end of the home stream converts the start times before the login ends.
#include <string>
#include <vector>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/MapObjectTable.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Village.h"
#include "VillageFixture.h"
#include "fixture.h"

using devserver::Payload;

namespace {

// One village role: the message ids its stream uses and the manager's accessors for its slot. The
// accessors are member pointers, so one loop can run the same checks on every role.
struct Role {
    const char* name;
    uint16_t user, buildings, obstacles, constructs, upgrades, values;  // 0: not in this role's stream
    Game::Village* (Game::VillageManager::*get)() const;
    void (Game::VillageManager::*set)(Game::Village*);
};

// The order matters: the hero test's id list runs parallel to this table, and the full fixture
// test picks its entries by index. The opponent and the replay defender share one slot, and the
// replay challenger's stream has only the user and building messages.
const Role kRoles[] = {
    {"home", 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, &Game::VillageManager::getHomeVillage,
     &Game::VillageManager::setHomeVillage},
    {"opponent", 0x0401, 0x0402, 0x0403, 0x0404, 0x0405, 0x0406, &Game::VillageManager::getOpponentVillage,
     &Game::VillageManager::setOpponentVillage},
    {"replay defender", 0x0302, 0x0303, 0x0304, 0x0305, 0x0306, 0x0307,
     &Game::VillageManager::getOpponentVillage, &Game::VillageManager::setOpponentVillage},
    {"replay challenger", 0x030A, 0x030B, 0, 0, 0, 0, &Game::VillageManager::getChallengerVillage,
     &Game::VillageManager::setChallengerVillage},
    {"visited", 0x0601, 0x0602, 0x0603, 0x0604, 0x0605, 0x0606, &Game::VillageManager::getPlayerVillage,
     &Game::VillageManager::setPlayerVillage},
};

// Loads the game's tables for every test and builds the small village stream that the role tests
// share. Tests put their villages into the manager's slots, and TearDown deletes whatever is left
// there.
class StreamRows : public loadingtest::GameTest {
protected:
    void SetUp() override {
        ASSERT_NE(makeScene(), nullptr);
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
        ASSERT_TRUE(Game::loadHallLevelTable("CSV"));
        ASSERT_TRUE(Game::loadObstacleTable("CSV"));
        ASSERT_TRUE(Game::loadHeroTable("CSV"));
        // The type comes from the loaded table, so the obstacle records name one that exists.
        tree = Game::findObstacleTable().front()->ObstacleType;
    }
    void TearDown() override {
        // Each slot is cleared straight after its delete. The opponent's slot comes up twice in
        // the table, and the second visit then deletes null instead of the same village again. The
        // tables are purged only after the villages are gone.
        for (const Role& r : kRoles) {
            delete (villages()->*r.get)();
            (villages()->*r.set)(nullptr);
        }
        Game::purgeBuildingTable();
        Game::purgeHallLevelTable();
        Game::purgeObstacleTable();
        Game::purgeHeroTable();
    }
    // A building record takes 6 bytes. The coordinates are signed and travel as single bytes, so
    // -2 is sent as 0xFE.
    static Payload building(Payload p, uint16_t id, uint8_t type, uint8_t level, int8_t x, int8_t y) {
        return p.u16(id).u8(type).u8(level).u8(static_cast<uint8_t>(x)).u8(static_cast<uint8_t>(y));
    }
    // Sends one role's frames: the user first, then the buildings, and only then the records that
    // refer to buildings by id. Messages whose id is 0 are left out.
    void stream(const Role& r) {
        Payload user;
        // The user record is 276 bytes long: the id sits at offset 64, the name at 68, and the
        // last 183 bytes are zeros.
        user.zeros(64).u32(4242).text("Mara", 25).zeros(276 - 64 - 4 - 25);
        dispatch(r.user, user);
        Payload b = Payload().u16(5);
        b = building(b, 1, 1, 2, -2, -2);   // town hall level 2
        b = building(b, 2, 9, 1, 6, 6);     // cannon
        b = building(b, 3, 9, 1, 6, 6);     // on the same cells: moved
        b = building(b, 2, 4, 1, 10, -10);  // duplicate id: released
        b = building(b, 4, 4, 1, -10, 10);  // gold storage
        dispatch(r.buildings, b);
        if (r.obstacles) dispatch(r.obstacles, Payload().u16(1).u16(1000).u8(tree).u8(14).u8(14));
        // Building 2 exists and takes the time 100; building 99 does not, and its record must only
        // leave a log line.
        if (r.constructs) dispatch(r.constructs, Payload().u16(2).u16(2).u32(100).u16(99).u32(5));
        if (r.upgrades) dispatch(r.upgrades, Payload().u16(1).u16(1).u32(200));
        if (r.values) dispatch(r.values, Payload().u16(1).u16(4).u32(700));
    }
    uint8_t tree = 0;
};

TEST_F(StreamRows, TheSameRecordsFillEveryRole) {
    for (const Role& r : kRoles) {
        SCOPED_TRACE(r.name);
        auto* v = new Game::Village();
        (villages()->*r.set)(v);
        // Emptied for each role, so a line logged for an earlier role can't satisfy or break the
        // checks below.
        host.log().clear();
        stream(r);
        EXPECT_FALSE(logged("unhandled msg")) << logText();
        EXPECT_FALSE(logged("short msg"));
        EXPECT_EQ(v->getUID(), 4242u);
        EXPECT_STREQ(v->getName(), "Mara");
        // Five records arrive, but the second one with id 2 is refused, which leaves ids 1 to 4.
        EXPECT_EQ(v->buildings().size(), 4u);
        ASSERT_NE(v->getTownHall(), nullptr);
        EXPECT_EQ(v->getTownHall()->getLevel(), 2);
        EXPECT_TRUE(logged("duplicate building:2,"));
        // The first record with an id wins: building 2 is still the cannon, not the type 4
        // building of the later record.
        EXPECT_EQ(v->getBuilding(uint16_t{2})->getBuildingType(), Game::kBuildingCannon);
        // Small tiles are half a tile wide: tile 6 starts at small tile 12, and 13 is one step
        // inside the building.
        EXPECT_EQ(v->getBuilding(13, 13)->getId(), 2);
        const Game::Building* moved = v->getBuilding(uint16_t{3});
        ASSERT_NE(moved, nullptr);
        EXPECT_FALSE(moved->getTilePos().x == 6 && moved->getTilePos().y == 6);
        // The moved building must be found on the grid at its new place as well as by its id.
        EXPECT_EQ(v->getBuilding(moved->getSmallTilePos().x + 1, moved->getSmallTilePos().y + 1), moved);
        // Tile (10, -10) starts at small tile (20, -20), so this looks one step inside the refused
        // record's place.
        EXPECT_EQ(v->getBuilding(21, -19), nullptr);  // the duplicate's place stays free
        // Both cannons count as defences, and the storage is the one resource building.
        EXPECT_EQ(v->defenseBuildingArray().size(), 2u);
        EXPECT_EQ(v->resBuildingArray().size(), 1u);
        if (r.obstacles) {
            EXPECT_EQ(v->obstacles().size(), 1u);
        }
        if (r.constructs) {
            // No 0x00FF has been sent, so the time from the record is read back as it came.
            EXPECT_EQ(v->getBuilding(uint16_t{2})->getUpgradeCountdown(), 100u);
            EXPECT_TRUE(logged("not exist construct building:99"));
        }
        if (r.upgrades) {
            EXPECT_TRUE(v->getTownHall()->getUpgradeTag());
        }
        if (r.values) {
            EXPECT_EQ(v->getBuilding(uint16_t{4})->getCurrentValue(), 700u);
        }
    }
}

// Two kinds of bad input are told apart: a record with an unknown type or level is skipped alone
// and its neighbours are kept, while a count that exceeds the data costs the whole frame.
TEST_F(StreamRows, HeroRecordsFillEveryRoleAndBadOnesAreSkipped) {
    // 40 bytes a hero: type, level, experience, hit points, the four extras, the throne.
    auto hero = [](Payload p, uint32_t type, uint32_t level, uint32_t hp, uint32_t throne) {
        return p.u32(type).u32(level).u32(3).u32(hp).u32(0).u32(0).u32(0).u32(0).u32(0).u32(throne);
    };
    // Parallel to kRoles, so the replay defender's 0x030D stands before the challenger's 0x030C.
    const uint16_t ids[] = {0x0044, 0x0408, 0x030D, 0x030C, 0x0609};
    for (size_t i = 0; i < std::size(kRoles); ++i) {
        const Role& r = kRoles[i];
        SCOPED_TRACE(r.name);
        delete (villages()->*r.get)();  // the opponent's slot serves two roles
        auto* v = new Game::Village();
        (villages()->*r.set)(v);
        host.log().clear();
        Payload p = hero(Payload().u16(3), 1, 1, 10, 7);
        p = hero(p, 9, 1, 10, 0);   // no such hero
        p = hero(p, 2, 99, 10, 0);  // no such level
        dispatch(ids[i], p);
        EXPECT_FALSE(logged("unhandled msg")) << logText();
        EXPECT_TRUE(logged("record skipped"));
        ASSERT_EQ(v->heroes().size(), 1u);
        EXPECT_EQ(v->getHero(1)->getThroneID(), 7);
        EXPECT_EQ(v->getHero(1)->getCurrentHP(), 10u);
        // A count past the frame's end drops the frame whole.
        dispatch(ids[i], hero(Payload().u16(2), 2, 1, 10, 0));
        EXPECT_TRUE(logged("short msg:" + std::to_string(ids[i])));
        // Hero 2 was complete in the dropped frame, so its absence shows that no record was
        // applied before the length was found wanting.
        EXPECT_EQ(v->getHero(2), nullptr);
    }
}

TEST_F(StreamRows, ACountPastTheFrameIsDroppedWhole) {
    auto* v = new Game::Village();
    villages()->setHomeVillage(v);
    // Three buildings are announced and two are sent: 12 bytes where 18 are needed.
    Payload b = building(Payload().u16(3), 1, 1, 1, -2, -2);
    b = building(b, 2, 9, 1, 6, 6);
    dispatch(0x0024, b);
    EXPECT_TRUE(logged("short msg:36"));
    EXPECT_TRUE(v->buildings().empty());
    dispatch(0x0025, Payload().u16(1).u16(1000).u8(tree).u8(14));  // 5-byte records: one byte short
    EXPECT_TRUE(logged("short msg:37"));
    EXPECT_TRUE(v->obstacles().empty());
    // Without its village the frame changes nothing.
    dispatch(0x0402, building(Payload().u16(1), 1, 1, 1, -2, -2));
    EXPECT_TRUE(logged("no village for msg:1026"));
}

// An upgrade record carries its start time, and 0x00FF brings the current time that turns it into
// a count-down. A start 10 seconds before now must leave the total less 10, so a total of 60 would
// leave 50.
TEST_F(StreamRows, TheEndOfTheHomeStreamConvertsBeforeTheLoginEnds) {
    auto* v = new Game::Village();
    villages()->setHomeVillage(v);
    dispatch(0x0024, building(Payload().u16(1), 1, 1, 1, -2, -2));
    const uint32_t now = 2'000'000;
    dispatch(0x0027, Payload().u16(1).u16(1).u32(now - 10));
    const uint32_t total = static_cast<uint32_t>(v->getTownHall()->getUpgradeTotal());
    // The values are unsigned, so a total below 10 would wrap round in the subtraction further
    // down.
    ASSERT_GT(total, 10u);
    dispatch(0x00FF, Payload().u32(now));
    EXPECT_EQ(v->getTownHall()->getUpgradeCountdown(), total - 10);
    EXPECT_TRUE(logged("convert building:"));
}

// Runs a complete generated village through each role's stream and compares the result with the
// fixture record by record, which covers placement, class maps, heroes and timers together.
TEST_F(StreamRows, AFullFixtureVillageFillsEveryRole) {
    devserver::FixtureTables tables;
    std::string missing;
    ASSERT_TRUE(tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV", &missing)) << missing;
    const devserver::FixtureVillage fixture =
        devserver::buildVillage(tables, devserver::VillageFixtureOptions());
    // Guards against a nearly empty fixture, with which the loops below would pass while checking
    // very little.
    ASSERT_GE(fixture.buildings.size(), 60u);
    const uint32_t now = 3'000'000;
    // Pairs the fixture's name for a role with this test's entry for it.
    struct RoleOf {
        devserver::StreamRole role;
        const Role& ours;
    };
    const RoleOf roles[] = {{devserver::StreamRole::Home, kRoles[0]},
                            {devserver::StreamRole::Match, kRoles[1]},
                            {devserver::StreamRole::ReplayDefender, kRoles[2]},
                            {devserver::StreamRole::ReplayAttacker, kRoles[3]},
                            {devserver::StreamRole::Visit, kRoles[4]}};
    for (const RoleOf& r : roles) {
        SCOPED_TRACE(r.ours.name);
        auto* v = new Game::Village();
        (villages()->*r.ours.set)(v);
        host.log().clear();
        // The stream is built for user id 77, which the village must report afterwards, and its
        // times are based on the same now that 0x00FF sends later.
        for (const devserver::StreamFrame& f :
             devserver::villageStream(fixture, r.role, {"uuid", 77}, now, false)) {
            dispatch(f.id, f.payload);
        }
        EXPECT_FALSE(logged("short msg"));
        EXPECT_FALSE(logged("duplicate building"));
        EXPECT_FALSE(logged("building out of area"));
        EXPECT_EQ(v->getUID(), 77u);
        // Every building where the fixture put it, filed in its class maps.
        ASSERT_EQ(v->buildings().size(), fixture.buildings.size());
        for (const devserver::FixtureBuilding& b : fixture.buildings) {
            const Game::Building* ours = v->getBuilding(b.id);
            ASSERT_NE(ours, nullptr) << b.id;
            EXPECT_EQ(ours->getType(), b.type);
            EXPECT_EQ(ours->getTilePos().x, b.x);
            EXPECT_EQ(ours->getTilePos().y, b.y);
            // Reading the grid at the building's first small tile shows that it was entered there,
            // not just given a position.
            EXPECT_EQ(v->getSmallTile(2 * b.x, 2 * b.y)->id, b.id);
        }
        EXPECT_EQ(v->wallBuildingArray().size(), fixture.count(Game::kBuildingWall));
        EXPECT_EQ(v->workerBuildingArray().size(), fixture.count(Game::kBuildingBuilderHut));
        // Walls are the one type left out of this map, so its size is the total less the walls.
        EXPECT_EQ(v->nonWallBuildingArray().size(),
                  fixture.buildings.size() - fixture.count(Game::kBuildingWall));
        ASSERT_NE(v->getTownHall(), nullptr);
        EXPECT_EQ(static_cast<uint32_t>(v->getTownHall()->getLevel()), fixture.hallLevel);
        // The castle pointer must be set exactly when the fixture has a castle.
        EXPECT_EQ(v->getClanCastle() != nullptr, fixture.count(Game::kBuildingClanCastle) > 0);
        if (r.ours.obstacles) {
            EXPECT_EQ(v->obstacles().size(), fixture.obstacles.size());
        }
        ASSERT_EQ(v->heroes().size(), fixture.heroes.size());
        for (const devserver::HeroRecord& h : fixture.heroes) {
            const Game::Hero* ours = v->getHero(static_cast<uint16_t>(h.type));
            ASSERT_NE(ours, nullptr) << h.type;
            EXPECT_EQ(ours->getLevel(), h.level);
            EXPECT_EQ(ours->getThroneID(), h.throne);
            EXPECT_EQ(ours->getCurrentHP(), h.hitPoints);
        }
        if (r.ours.upgrades) {
            for (const devserver::FixtureTimer& t : fixture.upgrades) {
                EXPECT_TRUE(v->getBuilding(t.building)->getUpgradeTag());
            }
        }
    }
    // The home village's end of the stream: the running count-downs, then the totals at login.
    Game::Village* home = villages()->getHomeVillage();
    // The time is the one the stream was built with, so no seconds have passed and each count-down
    // must equal the fixture's remaining time exactly.
    dispatch(0x00FF, Payload().u32(now));
    for (const devserver::FixtureTimer& t : fixture.constructions) {
        EXPECT_EQ(home->getBuilding(t.building)->getUpgradeCountdown(), t.left);
    }
    for (const devserver::FixtureTimer& t : fixture.upgrades) {
        EXPECT_EQ(home->getBuilding(t.building)->getUpgradeCountdown(), t.left);
    }
    home->endLogin();
    EXPECT_EQ(home->getGoldCurrent(), fixture.gold());
    EXPECT_EQ(home->getElixirCurrent(), fixture.elixir());
}

}  // namespace
