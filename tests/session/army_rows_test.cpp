// The army's rows of the dispatcher: troop levels, troops, a barrack's queue, the template and
// the research reach the home village; the visited village gets its troops; the spells' records
// are read and do nothing; bad records are skipped.
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/MapObjectTable.h"
#include "Village/Building/Building.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "fixture.h"

using devserver::Payload;

namespace {

class ArmyRows : public loadingtest::GameTest {
protected:
    void SetUp() override {
        ASSERT_NE(makeScene(), nullptr);
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
        ASSERT_TRUE(Game::loadObstacleTable("CSV"));
        ASSERT_TRUE(Game::loadCharacterTable("CSV"));
        ASSERT_TRUE(Game::loadSpellTable("CSV"));
    }
    void TearDown() override {
        for (auto set : {&Game::VillageManager::setHomeVillage, &Game::VillageManager::setPlayerVillage}) {
            (villages()->*set)(nullptr);
        }
        delete home;
        delete visited;
        Game::purgeBuildingTable();
        Game::purgeObstacleTable();
        Game::purgeCharacterTable();
        Game::purgeSpellTable();
    }
    static Payload building(Payload p, uint16_t id, uint8_t type, int8_t x, int8_t y) {
        return p.u16(id).u8(type).u8(1).u8(static_cast<uint8_t>(x)).u8(static_cast<uint8_t>(y));
    }
    void village(uint16_t buildingsId) {
        Payload b = Payload().u16(4);
        b = building(b, 1, 1, -2, -2);   // town hall
        b = building(b, 2, 7, 6, 6);     // barrack
        b = building(b, 3, 11, -12, 6);  // army camp
        b = building(b, 4, 8, 6, -12);   // laboratory
        dispatch(buildingsId, b);
    }
    Game::Village* home = nullptr;
    Game::Village* visited = nullptr;
};

TEST_F(ArmyRows, TheHomeArmyComesWithTheStream) {
    home = new Game::Village();
    villages()->setHomeVillage(home);
    village(0x0024);
    dispatch(0x002B, Payload().u16(3).u8(1).u8(2).u8(2).u8(1).u8(77).u8(1));
    dispatch(0x0029, Payload().u16(2).u8(1).u8(2).u16(5).u8(2).u8(1).u16(3));
    dispatch(0x0029, Payload().u16(2).u8(1).u8(2).u16(5).u8(2).u8(1).u16(3));  // replaces, not adds
    dispatch(0x002D, Payload().u16(2).u32(1000).u16(1).u8(2).u8(1).u16(2));
    dispatch(0x002D, Payload().u16(3).u32(1000).u16(1).u8(2).u8(1).u16(2));  // a camp: ignored
    dispatch(0x0042, Payload().u16(2).u8(1).u8(0).u16(10).u8(1).u8(0).u16(2));
    dispatch(0x002F, Payload().u16(1).u8(1).u32(500));
    for (uint16_t id : {0x002A, 0x002C, 0x002E}) dispatch(id, Payload().u16(0));
    EXPECT_FALSE(logged("unhandled msg")) << logText();
    EXPECT_FALSE(logged("short msg"));
    EXPECT_EQ(home->getTroopLevel(1), 2);
    EXPECT_EQ(home->getTroopNumber(1, 2), 5u);
    EXPECT_EQ(home->getTroopNumber(2, 1), 3u);
    EXPECT_EQ(home->units().size(), 8u);
    EXPECT_TRUE(logged("skip troop level record, type:77"));
    EXPECT_EQ(home->getBuilding(uint16_t{2})->getTroopTrainNumber(2), 2u);
    EXPECT_EQ(home->getBuilding(uint16_t{2})->getTroopTrainStartTime(), 1000u);
    EXPECT_TRUE(logged("troops train for building:3 that is not a barrack"));
    EXPECT_EQ(home->troopTrainTemplate(), (std::map<uint32_t, uint32_t>{{1, 12}}));
    EXPECT_EQ(home->getBuilding(uint16_t{4})->getTroopResearchCountdown(1), 500u);
    EXPECT_TRUE(home->spells().empty());

    dispatch(0x0029, Payload().u16(3).u8(1).u8(2).u16(1));  // a count past the frame: dropped whole
    EXPECT_TRUE(logged("short msg:41"));
    EXPECT_EQ(home->units().size(), 8u);
}

TEST_F(ArmyRows, TheVisitedVillageGetsItsTroops) {
    visited = new Game::Village();
    villages()->setPlayerVillage(visited);
    village(0x0602);
    dispatch(0x0608, Payload().u16(1).u8(4).u8(3));
    dispatch(0x0607, Payload().u16(1).u8(4).u8(3).u16(2));
    EXPECT_FALSE(logged("unhandled msg")) << logText();
    EXPECT_EQ(visited->getTroopLevel(4), 3);
    EXPECT_EQ(visited->getTroopNumber(4, 3), 2u);
    ASSERT_EQ(visited->units().size(), 2u);
    EXPECT_EQ(visited->units().begin()->second->getArmyCampId(), 3);
}

}  // namespace
