// Hits of a battle on troops and heroes: single-target shots and their miss, the tesla's double
// on the Tolvak, area shots by radius, heals up to the maximum.
#include <gtest/gtest.h>

#include <vector>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Village/Unit/Unit.h"
#include "troop_fixture.h"

namespace {

using Game::VillageBattle;

// Checks what one impact takes from or gives back to a target's hit points, with no projectile in
// flight. The fixture writes its own building and character tables, so every expected number
// follows from the rows below. A test deploys units, calls the battle's attack methods directly
// and compares hit points with the 400, 300 or 600 the units start from.
class BattleDamageTest : public villagetest::TroopTest {
protected:
    void SetUp() override {
        TroopTest::SetUp();
        // Damage is per second and AttackSpeed is in milliseconds, so a tesla hit is 25 x 0.6 =
        // 15. Changing a row here changes the expected hit points in the tests below.
        writeRes("CSV/buildings.csv",
                 "TID,Level,BuildingClass,HitPoints,Width,Height,BuildingW,BuildingH,AttackSpeed,Damage,"
                 "DamageRadius\n"
                 "string,int,string,int,int,int,int,int,int,int,int\nfixture\nfixture\n"
                 "TID_BUILDING_CANNON,1,Defense,420,3,3,2,2,800,10,0\n"
                 "TID_BUILDING_TESLA_TOWER,1,Defense,600,2,2,1,1,600,25,0\n"
                 "TID_BUILDING_MORTAR,1,Defense,400,3,3,2,2,5000,4,100\n");
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
        // The healer's negative Damage makes its hit a heal: -30 x 0.7 = -21, which adds 21 hit
        // points.
        writeRes("CSV/characters.csv",
                 "TID,Level,Hitpoints,Speed,AttackRange,AttackSpeed,Damage,DamageRadius,IsFlying,AirTargets\n"
                 "string,int,int,int,int,int,int,int,boolean,boolean\nfixture\nfixture\n"
                 "TID_BARBARIAN,1,400,200,40,1000,10,0,false,false\n"
                 "TID_GOBLIN_BALLOON,1,300,100,40,3000,50,0,true,false\n"
                 "TID_HEALER,1,500,200,250,700,-30,300,true,false\n"
                 "TID_TOLVAK,1,600,200,40,1000,25,0,false,false\n");
        ASSERT_TRUE(Game::loadCharacterTable("CSV"));
    }
    // A barbarian at full hit points in the middle of a cell.
    Game::Unit* barbarian(int x, int y) { return deploy(Game::kUnitBarbarian, x, y); }
};

TEST(BattleDamage, HitDamageIsDamageTimesSecondsBetweenHits) {
    // Each row is damage, milliseconds, expected hit. The last one has a fraction, 7 x 0.3 = 2.1,
    // and must come out as 2; the negative row keeps its sign.
    const std::vector<std::vector<int>> cases = {
        {20, 1500, 30}, {-30, 700, -21}, {25, 1000, 25}, {7, 300, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(VillageBattle::hitDamage(c[0], c[1]), c[2]) << c[0] << " x " << c[1];
}

TEST_F(BattleDamageTest, ASingleShotMissesATargetThatMovedAway) {
    Game::Unit* near = barbarian(3, 3);
    Game::Unit* far = barbarian(10, 3);
    // The troops stand still and the aimed point is shifted instead: 200 away still hits, 201
    // misses, so the limit itself counts as a hit.
    const engine::Vec2 at = near->getMapPos();
    // The cannon: 10 x 0.8 = 8 a hit.
    battle()->attackObjectByBuilding(at + engine::Vec2(200, 0), near, Game::kProjectileCannonBall, 1);
    EXPECT_EQ(near->getCurrentHP(), 392u);
    battle()->attackObjectByBuilding(far->getMapPos() + engine::Vec2(201, 0), far,
                                     Game::kProjectileCannonBall, 1);
    EXPECT_EQ(far->getCurrentHP(), 400u);
}

TEST_F(BattleDamageTest, TheTeslaHitsTheTolvakTwice) {
    Game::Unit* plain = barbarian(3, 3);
    Game::Unit* tolvak = deploy(Game::kUnitTolvak, 6, 6);
    battle()->attackObjectByBuilding(plain->getMapPos(), plain, Game::kProjectileTeslaBolt, 1);
    battle()->attackObjectByBuilding(tolvak->getMapPos(), tolvak, Game::kProjectileTeslaBolt, 1);
    EXPECT_EQ(plain->getCurrentHP(), 400u - 15);
    EXPECT_EQ(tolvak->getCurrentHP(), 600u - 30);
}

TEST_F(BattleDamageTest, AnAreaShotHitsBelowItsRadius) {
    // Cells are 50 apart: two cells is 100, just under it 99.
    Game::Unit* centre = barbarian(3, 3);
    // Exactly 100 away, the mortar's DamageRadius, and it must stay unhurt: the radius is
    // exclusive.
    Game::Unit* atRadius = barbarian(5, 3);
    Game::Unit* inside = deploy(Game::kUnitBarbarian, 3, 3);
    inside->setMapPos(centre->getMapPos() + engine::Vec2(0, 99));
    // It shares the centre's cell, so only its flying can spare it, not its distance.
    Game::Unit* flyer = deploy(Game::kUnitBalloonGoblin, 3, 3);
    battle()->attackObjectByBuilding(centre->getMapPos(), Game::kProjectileMortarShell, 1, true);
    // The mortar: 4 x 5 = 20, on the ground whatever the flag says.
    EXPECT_EQ(centre->getCurrentHP(), 380u);
    EXPECT_EQ(inside->getCurrentHP(), 380u);
    EXPECT_EQ(atRadius->getCurrentHP(), 400u);
    EXPECT_EQ(flyer->getCurrentHP(), 300u);
}

TEST_F(BattleDamageTest, AHealPulseStopsAtTheMaximum) {
    Game::Unit* hurt = barbarian(3, 3);
    Game::Unit* scratched = barbarian(4, 3);
    Game::Unit* flyer = deploy(Game::kUnitBalloonGoblin, 3, 4);
    // The pulse is worth 21: 300 becomes 321, while 390 would reach 411 and is held at 400. The
    // balloon is well inside the radius of 300, so its unchanged 100 comes from its flying.
    hurt->setCurrentHP(300);
    scratched->setCurrentHP(390);
    flyer->setCurrentHP(100);
    battle()->attackObjectByBuilding(hurt->getMapPos(), Game::kProjectileHealer, 1, true);
    EXPECT_EQ(hurt->getCurrentHP(), 321u);
    EXPECT_EQ(scratched->getCurrentHP(), 400u);
    EXPECT_EQ(flyer->getCurrentHP(), 100u);
}

TEST_F(BattleDamageTest, NothingIsHitOutsideTheBattleStage) {
    Game::Unit* u = barbarian(3, 3);
    // This takes the battle out of the stage in which hits count. The three calls after it enter
    // by different ways, a building's shot, a troop's hit and plain damage, and each must leave
    // the 400 alone.
    battle()->matchBegin();
    battle()->attackObjectByBuilding(u->getMapPos(), u, Game::kProjectileCannonBall, 1);
    battle()->attackUnitByUnit(u, Game::kUnitBarbarian, 1);
    battle()->damageUnit(u, 50);
    EXPECT_EQ(u->getCurrentHP(), 400u);
}

}  // namespace
