// Hits of a battle on the defender's buildings: the strikes of troops and heroes, the loot they
// take, splash by radius, the fall of a building (progress, stars, experience, prompts, the
// attackers looking again, the end on the last one), spells, and a replay that sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "Projectile/ProjectileRules.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleRules.h"
#include "recording_ports.h"
#include "troop_fixture.h"

namespace {

using Game::VillageBattle;
using villagetest::Bytes;

// Little-endian bytes of 32-bit words.
Bytes words(std::initializer_list<uint32_t> values) {
    // The lowest byte goes first, so 600 (0x0258) becomes 58 02 00 00 in hex.
    Bytes b;
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return b;
}

// 0x0413 as the server reads it.
Bytes progressRecord(uint32_t building, uint32_t gold, uint32_t elixir, uint32_t lootedGold,
                     uint32_t lootedElixir, uint8_t progress, uint8_t stars) {
    // The length of 26 covers 4 bytes of header, five 32-bit words and the two single bytes for
    // progress and stars. The first two amounts belong to this hit, the next two are the totals so
    // far.
    Bytes b{26, 0, 0x13, 0x04};
    const Bytes body = words({building, gold, elixir, lootedGold, lootedElixir});
    b.insert(b.end(), body.begin(), body.end());
    b.push_back(progress);
    b.push_back(stars);
    return b;
}

// What a troop view hears of spells.
struct SpellView final : Game::IUnitObserver {
    std::vector<std::string> heard;
    void onHealed() override { heard.push_back("healed"); }
    void onHasted(int level) override { heard.push_back("hasted " + std::to_string(level)); }
};

// Keeps the order in which the village reports its events. Tests register it with the home village
// and must unregister it before it goes out of scope.
struct BattleHeard final : Game::IVillageObserver {
    std::vector<std::string> heard;
    void onBattleExpendHero(int type) override { heard.push_back("hero out " + std::to_string(type)); }
    void onBattleEnd() override { heard.push_back("end"); }
};

// Runs hits against tables written in set-up, so the expected damage, loot and experience can be
// worked out from the rows there. A change to a row changes results in several tests.
class BattleBuildingsTest : public villagetest::TroopTest {
protected:
    void SetUp() override {
        TroopTest::SetUp();
        // The cannon's class "Defense" is what the giant prefers. The town hall's DestructionXP of
        // 7 and the hit points are used directly in the expected results.
        writeRes("CSV/buildings.csv",
                 "TID,Level,BuildingClass,HitPoints,Width,Height,BuildingW,BuildingH,MaxStoredGold,"
                 "MaxStoredElixir,DestructionXP,AttackRange\n"
                 "string,int,string,int,int,int,int,int,int,int,int,int\nfixture\nfixture\n"
                 "TID_BUILDING_TOWN_HALL,1,Town Hall,1000,4,4,2,2,100000,100000,7,0\n"
                 "TID_BUILDING_WALL,1,Wall,300,1,1,1,1,0,0,1,0\n"
                 "TID_BUILDING_GOLD_STORAGE,1,Resource,400,3,3,2,2,100000,0,3,0\n"
                 "TID_BUILDING_CANNON,1,Defense,1000,3,3,2,2,0,0,3,450\n");
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
        // Damage is per second and AttackSpeed is in milliseconds, so a barbarian's hit is 20 x
        // 1.5 = 30. The balloon and the wizard differ by one in DamageRadius, 100 and 101, for the
        // splash test.
        writeRes("CSV/characters.csv",
                 "TID,Level,Hitpoints,Speed,AttackRange,AttackSpeed,Damage,DamageRadius,"
                 "PreferedTargetBuildingClass,PreferedTargetDamageMod,IsFlying,HouseingSpace\n"
                 "string,int,int,int,int,int,int,int,string,int,boolean,int\nfixture\nfixture\n"
                 "TID_BARBARIAN,1,400,200,40,1500,20,0,,1,false,1\n"
                 "TID_GIANT,1,800,150,40,1500,20,0,Defense,2,false,5\n"
                 "TID_GOBLIN_BALLOON,1,300,100,40,1000,100,100,,1,true,5\n"
                 "TID_WIZARD,1,150,200,150,1000,100,101,,1,false,4\n"
                 "TID_DRAGON,1,1500,200,150,1000,100,300,,1,true,5\n");
        ASSERT_TRUE(Game::loadCharacterTable("CSV"));
        // Hero 1 hits for 100 x 1.2 = 120 before extras. Hero 3 has negative damage, which turns
        // its shots into healing.
        writeRes("CSV/hero.csv",
                 "Id,Level,Maxhp,AttackRange,AttackSpeed,Damage,DamageRadius,IsFlying\n"
                 "int,int,int,int,int,int,int,boolean\nfixture\nfixture\n"
                 "1,1,1000,50,1200,100,0,false\n3,1,800,200,1000,-40,150,false\n");
        ASSERT_TRUE(Game::loadHeroTable("CSV"));
        // Healing is written as negative damage, -50 a pulse. Haste carries only its two boosts,
        // and jump has neither damage nor boosts.
        writeRes("CSV/spells.csv",
                 "English Name,Level,SpeedBoost,DamageBoostPercent,Damage,Radius,NumberOfHits\n"
                 "string,int,int,int,int,int,int\nfixture\nfixture\n"
                 "LightningStorm,1,0,0,150,100,6\nHealingWave,1,0,0,-50,200,4\nHaste,1,30,40,0,200,4\n"
                 "Jump,1,0,0,0,200,4\n");
        ASSERT_TRUE(Game::loadSpellTable("CSV"));
        // The label's %d is filled in by the battle, so tests can tell a "shield 12" prompt from a
        // "shield 16" one.
        ASSERT_TRUE(
            Game::uiLabelInitFromText("<labels><language name=\"Chinese\"><node "
                                      "key=\"NOTIFY_OPPONENT_GET_SHIELD\" value=\"shield %d\"/>"
                                      "</language></labels>"));
        // The battle's own rules, as the units use them in the game.
        Game::Battle::current().setHitRules(nullptr);
        // Its row can store 100000 gold and 100000 elixir, which is the room the loot goes into
        // when tests compare the home village's gold.
        build(home, Game::kBuildingTownHall, 15, 15);
        home.record().level = 1;
    }
    void TearDown() override {
        // Releases the labels and then the spell table, the reverse of loading them, before the
        // base fixture takes down its own part.
        Game::uiLabelDestroy();
        Game::purgeSpellTable();
        TroopTest::TearDown();
    }

    // A live battle against the defender as it now stands, in its battle stage.
    void fight() {
        // Third argument false means a live battle; the replay test passes true. The sink is
        // cleared last, so the messages of the opening do not count as results of a hit.
        battle()->matchEnd(&home, &defender, false, 0);
        battle()->beginBattle();
        sink.sent.clear();
    }
    Game::Building* at(Game::BuildingType type, int x, int y, unsigned short id = 0) {
        return build(defender, type, x, y, id);
    }
    // What the battle reported, without the home village's own records (0x01xx: the loot it
    // stores changes its buildings).
    std::vector<Bytes> reports() const {
        // Filters on the high byte of the message id, which is the fourth byte. The order of the
        // remaining messages is kept, as tests check them by index.
        std::vector<Bytes> out;
        for (const Bytes& b : sink.sent)
            if (b.size() < 4 || b[3] != 0x01) out.push_back(b);
        return out;
    }
    // Hit points a building lost.
    static unsigned lost(const Game::Building* b) { return b->getEntry()->HitPoints - b->getCurrentHP(); }

    villagetest::RecordingRequestSink sink;
    villagetest::RecordingVillageUI ui;
};

TEST_F(BattleBuildingsTest, TheUnitsStrikeThroughTheBattle) {
    // Set-up passed null as the hit rules, and with that the battle itself answers as the rules.
    // Without this a unit's strike would not reach the code tested below.
    EXPECT_EQ(&Game::Battle::current().hitRules(), static_cast<Game::BattleRules*>(battle()));
    Game::Building* cannon = at(Game::kBuildingCannon, 0, 0);
    fight();
    Game::Unit* barbarian = deploy(Game::kUnitBarbarian, 3, 3);
    barbarian->setTarget(cannon);
    // The same 30 that a direct attackBuildingByUnit gives for a barbarian, here reached by the
    // unit's own attack.
    barbarian->attackTarget();
    EXPECT_EQ(lost(cannon), 30u);
}

TEST_F(BattleBuildingsTest, AStrikeOnABuildingByItsRow) {
    struct Case {
        Game::UnitType type;
        Game::BuildingType target;
        float bonus;
        unsigned lost;
    };
    // 20 a second, 1.5 s between hits: 30; the giant doubles it on a defence; a spell adds half.
    const std::vector<Case> cases = {
        {Game::kUnitBarbarian, Game::kBuildingCannon, 0, 30},
        {Game::kUnitGiant, Game::kBuildingCannon, 0, 60},
        {Game::kUnitGiant, Game::kBuildingCannon, 50, 90},
        {Game::kUnitGiant, Game::kBuildingTownHall, 0, 30},
        {Game::kUnitBarbarian, Game::kBuildingTownHall, 50, 45},
    };
    for (const Case& c : cases) {
        // Clears the defender so that one case's damage does not add to the next.
        defender.clean();
        Game::Building* target = at(c.target, 0, 0);
        at(Game::kBuildingCannon, 10, 10);
        fight();
        // The factors multiply. For a giant on a cannon with a 50 % spell: 20 x 1.5 = 30, doubled
        // to 60, then half more is 90. On the town hall the doubling is gone and 30 remains.
        battle()->attackBuildingByUnit(target, c.type, 1, c.bonus);
        EXPECT_EQ(lost(target), c.lost) << c.type << " on " << c.target << " +" << c.bonus << "%";
    }
}

// The general extra counts against everything; the extras for defences and heroes count only
// against their own kind. They add to the base damage before the time between hits is applied.
TEST_F(BattleBuildingsTest, AHeroStrikesWithItsTrainedExtras) {
    Game::Building* cannon = at(Game::kBuildingCannon, 0, 0);
    Game::Building* hall = at(Game::kBuildingTownHall, 10, 10);
    Game::Hero* hero = guard(home, Game::kHeroPavoLoSet, 0, 0);
    // The extras are set on the home village's hero. The strikes below name just a hero type and
    // level, so the battle has to find these numbers through that hero.
    hero->setExtraDamage(10);
    hero->setExtraDamageDefense(5);
    hero->setExtraDamageHero(20);
    fight();
    // (100 + 10 + 5) x 1.2 on a defence, (100 + 10) x 1.2 on the town hall.
    battle()->attackBuildingByHero(cannon, Game::kHeroPavoLoSet, 1, 0);
    EXPECT_EQ(lost(cannon), 138u);
    battle()->attackBuildingByHero(hall, Game::kHeroPavoLoSet, 1, 50);
    // 110 x 1.2 = 132, and the 50 % bonus on top makes 198.
    EXPECT_EQ(lost(hall), 198u);

    Game::Unit* troop = Game::Unit::create(&defender, Game::kUnitBarbarian, 1, cellCentre(5, 5));
    defender.addUnit(troop);
    Game::Hero* enemy = guard(defender, Game::kHeroDoRuVen, 5, 5);
    battle()->attackUnitByHero(troop, Game::kHeroPavoLoSet, 1);
    // Only the general extra applies to a troop: (100 + 10) x 1.2 = 132.
    EXPECT_EQ(troop->getCurrentHP(), 400u - 132);
    battle()->attackHeroByHero(enemy, Game::kHeroPavoLoSet, 1);
    // Against a hero the 20 joins in: (100 + 10 + 20) x 1.2 = 156.
    EXPECT_EQ(enemy->getCurrentHP(), 800u - 156);
    // A hero the attacker lacks strikes nothing.
    battle()->attackBuildingByHero(cannon, Game::kHeroFenTor, 1, 0);
    EXPECT_EQ(lost(cannon), 138u);
}

TEST_F(BattleBuildingsTest, AHitTakesItsShareOfTheLoot) {
    Game::Building* storage = at(Game::kBuildingGoldStorage, 0, 0, 7);
    at(Game::kBuildingTownHall, 10, 10);
    // A quarter of 4000 makes 1000 gold lootable, a round number to follow through the hits.
    storage->setCurrentValue(4000);
    fight();
    // A quarter of the storage is lootable at a factor of 1.
    EXPECT_EQ(battle()->getDefenserAvailableLootGold(), 1000u);
    const uint32_t gold = home.getGoldCurrent();

    // 100 of 400 hit points is a quarter, so 250 of the 1000 gold is taken and added to the home
    // village at once.
    battle()->damageBuilding(storage, 100, Game::kUnitBarbarian);
    EXPECT_EQ(battle()->getAttackerLootGold(), 250u);
    EXPECT_EQ(battle()->getDefenserAvailableLootGold(), 750u);
    EXPECT_EQ(home.getGoldCurrent(), gold + 250);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], progressRecord(7, 250, 0, 250, 0, 0, 0));

    // The hit that destroys it takes all that is left, whatever its damage.
    sink.sent.clear();
    // Two reports follow: one for the loot of the hit, still without progress, and one for the
    // fall, with no new loot but with the new progress and star.
    battle()->damageBuilding(storage, 300, Game::kUnitBarbarian);
    EXPECT_EQ(battle()->getAttackerLootGold(), 1000u);
    EXPECT_EQ(battle()->getDefenserAvailableLootGold(), 0u);
    EXPECT_EQ(home.getGoldCurrent(), gold + 1000);
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0], progressRecord(7, 750, 0, 1000, 0, 0, 0));
    // One of two non-wall buildings: 50 % and a star.
    EXPECT_EQ(reports()[1], progressRecord(7, 0, 0, 1000, 0, 50, 1));

    // A destroyed building takes no more hits.
    sink.sent.clear();
    battle()->damageBuilding(storage, 100, Game::kUnitBarbarian);
    EXPECT_TRUE(reports().empty());
}

TEST_F(BattleBuildingsTest, TheTownHallFallsAtTenPercent) {
    Game::Building* hall = at(Game::kBuildingTownHall, 0, 0, 3);
    // Nine cannons four tiles apart, which keeps buildings three tiles wide from overlapping. With
    // the town hall that makes ten, so one fall is 10 %.
    for (int i = 0; i < 9; ++i) at(Game::kBuildingCannon, -18 + 4 * i, 10);
    // A town hall keeps both stocks in one value: gold in the low 16 bits and elixir above them,
    // here 600 and 400.
    hall->setCurrentValue(600 + 400 * 65536);
    fight();
    EXPECT_EQ(battle()->getDefenserBuildingTotal(), 10u);
    const int exp = home.getExp();

    battle()->damageBuilding(hall, 1000, Game::kUnitGiant);
    // The town hall's fall gives a star of its own, far below half of the buildings.
    EXPECT_EQ(battle()->getAttackerStar(), 1u);
    EXPECT_EQ(battle()->getAttackerProgress(), 10u);
    EXPECT_EQ(home.getExp(), exp + 7);
    // The order is fixed: the loot of the hit, then the 0x0702 event, then the report of the fall
    // with progress and star.
    ASSERT_EQ(reports().size(), 3u);
    EXPECT_EQ(reports()[0], progressRecord(3, 600, 400, 600, 400, 0, 0));
    EXPECT_EQ(reports()[1], (Bytes{16, 0, 0x02, 0x07, 26, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(reports()[2], progressRecord(3, 0, 0, 600, 400, 10, 1));
    // The first star brings the prompt too, although progress is only at 10 %.
    EXPECT_EQ(ui.shown, (std::vector<villagetest::Shown>{{"prompt", "shield 12"}}));
}

TEST_F(BattleBuildingsTest, AWallFallsUncounted) {
    Game::Building* wall = at(Game::kBuildingWall, 0, 0, 9);
    // A standing cannon keeps a counted building in the battle, so the battle must still be in its
    // stage after the wall falls.
    at(Game::kBuildingCannon, 10, 10);
    fight();
    battle()->damageBuilding(wall, 500, Game::kUnitBarbarian);
    EXPECT_TRUE(wall->isDestroyed());
    EXPECT_EQ(battle()->getAttackerProgress(), 0u);
    EXPECT_EQ(battle()->getAttackerStar(), 0u);
    // A wall sends just the report of the hit. As it changes neither progress nor stars, no second
    // report follows.
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], progressRecord(9, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(battle()->getBattleStage(), VillageBattle::kStageBattle);
}

// A prompt belongs to the fall that passes a mark, not to standing above it, so each case first
// brings progress to just before the fall that counts.
TEST_F(BattleBuildingsTest, TheShieldPromptsAtFortyAndNinetyPercent) {
    struct Case {
        int buildings;  // non-wall buildings, every one a cannon
        int fallen;     // destroyed before the one that counts
        std::vector<villagetest::Shown> shown;
    };
    // One fall gives at most one prompt: going from 33 to 66 % passes 40 % and also earns the
    // first star, yet "shield 12" appears once. From 50 to 75 % no mark is passed.
    const std::vector<Case> cases = {
        {5, 1, {{"prompt", "shield 12"}}},   // 20 -> 40 %, no star yet
        {5, 0, {}},                          // 0 -> 20 %
        {10, 8, {{"prompt", "shield 16"}}},  // 80 -> 90 %, a star already
        {2, 1, {{"prompt", "shield 16"}}},   // 50 -> 100 %
        {3, 1, {{"prompt", "shield 12"}}},   // 33 -> 66 %: the first star, at 50 %
        {4, 2, {}},                          // 50 -> 75 %
    };
    for (const Case& c : cases) {
        defender.clean();
        std::vector<Game::Building*> cannons;
        for (int i = 0; i < c.buildings; ++i) cannons.push_back(at(Game::kBuildingCannon, -18 + 4 * i, 10));
        fight();
        for (int i = 0; i < c.fallen; ++i) battle()->damageBuilding(cannons[i], 1000, Game::kUnitBarbarian);
        // Forgets the prompts of the earlier falls, so only the last one is compared.
        ui.shown.clear();
        battle()->damageBuilding(cannons[c.fallen], 1000, Game::kUnitBarbarian);
        EXPECT_EQ(ui.shown, c.shown) << c.buildings << " buildings, " << c.fallen << " fallen";
        // Closes the battle before the defender is cleared for the next case. Where the last
        // building fell the battle is already over, so this call must bear being repeated.
        battle()->endBattle();
    }
}

TEST_F(BattleBuildingsTest, ASplashHitsBelowItsRadius) {
    // Walls one tile (100) apart; the wizard splashes 101, the balloon 100.
    Game::Building* target = at(Game::kBuildingWall, 0, 0);
    Game::Building* next = at(Game::kBuildingWall, 1, 0);
    Game::Building* far = at(Game::kBuildingWall, 2, 0);
    at(Game::kBuildingCannon, 15, 15);
    fight();
    // The next wall is exactly 100 away, the same as the balloon's radius, and is spared: a
    // building must be nearer than the radius, not at it.
    battle()->attackBuildingByUnit(target, Game::kUnitBalloonGoblin, 1, 0);
    EXPECT_EQ(lost(target), 100u);
    EXPECT_EQ(lost(next), 0u);
    // The wizard's radius of 101 is just enough for the wall at 100. The one at 200 stays whole,
    // and the target now has two hits of 100.
    battle()->attackBuildingByUnit(target, Game::kUnitWizard, 1, 0);
    EXPECT_EQ(lost(target), 200u);
    EXPECT_EQ(lost(next), 100u);
    EXPECT_EQ(lost(far), 0u);

    // A lightning strike between them: 99 from one, 100 from the other, 150 x 6 hits.
    battle()->attackObjectByBuilding(next->getMapPos() + engine::Vec2(0, 100), Game::kProjectileThunder, 1,
                                     false);
    // At exactly 100 from the strike this wall is missed, so it still has only the wizard's 100.
    EXPECT_EQ(lost(next), 100u);
    battle()->attackObjectByBuilding(far->getMapPos() + engine::Vec2(0, 99), Game::kProjectileThunder, 1,
                                     false);
    // At 99 the strike reaches it, and 150 x 6 = 900 is more than its 300 hit points.
    EXPECT_TRUE(far->isDestroyed());
}

TEST_F(BattleBuildingsTest, TheLightningCarriesEveryHit) {
    Game::SpellEntry row;
    // Zero hits count as one, giving 150. Negative damage gives 0, so lightning cannot heal. The
    // last case uses the largest count a byte can hold and needs the product in a full int.
    const std::vector<std::vector<int>> cases = {
        {150, 6, 900}, {150, 0, 150}, {-20, 3, 0}, {70000, 255, 17850000}};
    for (const auto& c : cases) {
        row.Damage = c[0];
        row.NumberOfHits = static_cast<uint8_t>(c[1]);
        EXPECT_EQ(VillageBattle::lightningDamage(row), c[2]) << c[0] << " x " << c[1];
    }
}

TEST_F(BattleBuildingsTest, TheBattleEndsInsideASplash) {
    BattleHeard heard;
    home.registerVillageObserver(&heard);
    // The last non-wall building comes first in id order; the walls after it are spared.
    Game::Building* cannon = at(Game::kBuildingCannon, 0, 0, 1);
    Game::Building* wall = at(Game::kBuildingWall, 3, 1, 2);
    fight();
    // Leaves the cannon 10 hit points, so that the dragon's splash is what brings it down.
    battle()->damageBuilding(cannon, 990, Game::kUnitBarbarian);
    battle()->attackBuildingByUnit(cannon, Game::kUnitDragon, 1, 0);
    EXPECT_TRUE(cannon->isDestroyed());
    // Ending the battle must also stop the splash loop, or the wall would be hit after the battle
    // is over.
    EXPECT_EQ(lost(wall), 0u);
    EXPECT_EQ(battle()->getBattleStage(), VillageBattle::kStageIdle);
    // One "end" only: the fall ends the battle, and the rest of the splash must not end it again.
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"end"}));
    // The fall's two reports, then the end: all destroyed, 100 % and two stars.
    ASSERT_EQ(sink.sent.size(), 3u);
    // The closing message, id 0x0411 and 15 bytes long, carries the progress and stars first. No
    // loot was there to take.
    EXPECT_EQ(sink.sent[2], (Bytes{0x0F, 0, 0x11, 0x04, 100, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The observer is a local, so it must leave the village before it is destroyed.
    home.unregisterVillageObserver(&heard);
}

TEST_F(BattleBuildingsTest, TheAttackersLookAgainAfterAFall) {
    Game::Building* cannon = at(Game::kBuildingCannon, 0, 0);
    // Besides giving one troop a target that stays up, this cannon keeps the battle from ending
    // when the first one falls.
    Game::Building* other = at(Game::kBuildingCannon, 10, 10);
    Game::Building* wall = at(Game::kBuildingWall, 5, 5);
    fight();
    Game::Unit* atCannon = deploy(Game::kUnitBarbarian, 4, 4);
    Game::Unit* atWall = deploy(Game::kUnitBarbarian, 5, 4);
    Game::Unit* atOther = deploy(Game::kUnitBarbarian, 6, 4);
    Game::Unit* flyer = deploy(Game::kUnitBalloonGoblin, 4, 5);
    Game::Hero* hero = attackingHero(Game::kHeroPavoLoSet, 4, 6);
    atCannon->setTarget(cannon);
    atWall->setTarget(wall);
    atOther->setTarget(other);
    flyer->setTarget(cannon);
    hero->setTarget(cannon);
    // Puts one troop in the middle of attacking, to show that losing the target also ends the
    // attack.
    atCannon->setActionState(Game::ACTION_STATE_ATTACK);

    battle()->damageBuilding(cannon, 1000, Game::kUnitBarbarian);
    EXPECT_EQ(atCannon->getTarget(), nullptr);
    EXPECT_EQ(atCannon->getActionState(), Game::ACTION_STATE_IDLE);
    // A ground troop at a wall gives up its target as well, although that wall still stands. One
    // at another standing building keeps it.
    EXPECT_EQ(atWall->getTarget(), nullptr);
    EXPECT_EQ(atOther->getTarget(), other);
    // The flyer is left out of the search and still points at the fallen cannon, so a destroyed
    // building must remain a valid object.
    EXPECT_EQ(flyer->getTarget(), cannon);
    EXPECT_EQ(hero->getTarget(), nullptr);
}

TEST_F(BattleBuildingsTest, AReplaySendsNothingAndGivesNoExperience) {
    Game::Building* hall = at(Game::kBuildingTownHall, 0, 0);
    at(Game::kBuildingCannon, 10, 10);
    hall->setCurrentValue(600);
    // Gives the village points to lose or gain, so an unwanted change at the end of the replay
    // would be seen.
    home.addPoint(40);
    const int exp = home.getExp();
    const uint32_t gold = home.getGoldCurrent();
    battle()->matchEnd(&home, &defender, true, 60);
    battle()->damageBuilding(hall, 1000, Game::kUnitBarbarian);
    // One star is for the town hall and one for half of the buildings.
    EXPECT_EQ(battle()->getAttackerStar(), 2u);
    // The replay still counts its loot inside the battle, while the village's gold below stays the
    // same.
    EXPECT_EQ(battle()->getAttackerLootGold(), 600u);
    battle()->endBattle();
    // The sink was not cleared in this test, so the village's own records would show up here as
    // well.
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(home.getExp(), exp);
    EXPECT_EQ(home.getGoldCurrent(), gold);
    EXPECT_EQ(home.getPoint(), 40);
}

// With no buildings the total is 0, and progress has to stay at 0 instead of being divided by it.
// The closing message is sent all the same.
TEST_F(BattleBuildingsTest, AnEmptyDefenderEndsAtNoProgress) {
    fight();
    EXPECT_EQ(battle()->getDefenserBuildingTotal(), 0u);
    battle()->endBattle();
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], (Bytes{0x0F, 0, 0x11, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Pulses reach troops on the ground within the radius of 200. The flyer and the hero stand close
// enough but are passed over; the other barbarian is ten tiles, or 1000, away.
TEST_F(BattleBuildingsTest, SpellPulsesOnTheGroundTroops) {
    at(Game::kBuildingCannon, 15, 15);
    fight();
    Game::Unit* hurt = deploy(Game::kUnitBarbarian, 0, 0);
    Game::Unit* scratched = deploy(Game::kUnitBarbarian, 1, 0);
    Game::Unit* flyer = deploy(Game::kUnitBalloonGoblin, 0, 1);
    Game::Unit* far = deploy(Game::kUnitBarbarian, 10, 0);
    Game::Hero* hero = attackingHero(Game::kHeroPavoLoSet, 1, 1);
    SpellView view;
    hurt->setObserver(&view);
    hurt->setCurrentHP(300);
    // Ten short of the maximum of 400, so a pulse of 50 has to be cut to 10.
    scratched->setCurrentHP(390);
    flyer->setCurrentHP(100);
    far->setCurrentHP(100);
    hero->setCurrentHP(100);
    const engine::Vec2 centre = hurt->getMapPos();

    // A heal pulse of 50, capped by each troop's maximum, never pushing back.
    battle()->spellUnit(centre, Game::kProjectileHeal, 1);
    EXPECT_EQ(hurt->getCurrentHP(), 350u);
    EXPECT_EQ(scratched->getCurrentHP(), 400u);
    EXPECT_EQ(flyer->getCurrentHP(), 100u);
    EXPECT_EQ(far->getCurrentHP(), 100u);
    EXPECT_EQ(hero->getCurrentHP(), 100u);
    EXPECT_EQ(hurt->getActionState(), Game::ACTION_STATE_IDLE);
    EXPECT_EQ(hurt->getSpelledState(), Game::SPELLED_HEAL);
    // A single pulse is heard twice by the view.
    EXPECT_EQ(view.heard, (std::vector<std::string>{"healed", "healed"}));
    EXPECT_EQ(flyer->getSpelledState(), 0u);

    // Haste gives its boosts; jump passes the flyer by.
    battle()->spellUnit(centre, Game::kProjectileHaste, 1);
    EXPECT_EQ(scratched->getHasteSpeedBoost(), 30);
    EXPECT_EQ(scratched->getHasteDamageBoost(), 40u);
    battle()->spellUnit(centre, Game::kProjectileJump, 1);
    // The spell states are flags that add up: a later spell does not take off an earlier one.
    EXPECT_EQ(scratched->getSpelledState(), Game::SPELLED_HEAL | Game::SPELLED_HASTE | Game::SPELLED_JUMP);
    EXPECT_EQ(flyer->getSpelledState(), 0u);

    // The lightning is no pulse on troops; a spell without its row does nothing.
    battle()->spellUnit(centre, Game::kProjectileThunder, 1);
    battle()->spellUnit(centre, Game::kProjectileHeal, 9);
    // A heal that got through would have raised this to 400, so 350 shows that both calls did
    // nothing.
    EXPECT_EQ(hurt->getCurrentHP(), 350u);
}

// The spell projectiles reach the troops through the projectile rules: a pulse spells them, the
// spell's end takes it off every troop carrying it.
TEST_F(BattleBuildingsTest, ASpellsPulsesAndItsEndReachTheTroops) {
    at(Game::kBuildingCannon, 15, 15);
    fight();
    Game::Unit* near = deploy(Game::kUnitBarbarian, 0, 0);
    Game::Unit* far = deploy(Game::kUnitBarbarian, 10, 0);
    Game::Battle::current().projectileRules().spellUnit(near->getMapPos(), Game::kProjectileHaste, 1);
    EXPECT_EQ(near->getSpelledState(), Game::SPELLED_HASTE);
    EXPECT_EQ(near->getHasteSpeedBoost(), 30);
    EXPECT_EQ(far->getSpelledState(), 0u);
    // Ends the spell by its type, without a place. The boosts must go back to 0 with the state, or
    // the troop would stay fast after the haste is over.
    Game::Battle::current().projectileRules().stopUnitSpellState(Game::kProjectileHaste);
    EXPECT_EQ(near->getSpelledState(), 0u);
    EXPECT_EQ(near->getHasteSpeedBoost(), 0);
}

TEST_F(BattleBuildingsTest, TheHealingHeroHealsTheDefendingHeroes) {
    at(Game::kBuildingCannon, 15, 15);
    Game::Hero* near = guard(defender, Game::kHeroPavoLoSet, 0, 0);
    Game::Hero* healer = guard(defender, Game::kHeroDoRuVen, 10, 10);
    // Both heroes are below their maximum, so a heal on either would show.
    near->setCurrentHP(500);
    healer->setCurrentHP(700);
    fight();
    // -40 a second, one second between shots: 40 healed within 150.
    battle()->attackObjectByHealerTarget(near->getMapPos(), Game::kProjectileHeroDoruven, 1, true);
    EXPECT_EQ(near->getCurrentHP(), 540u);
    // The healer stands ten tiles off on both axes, well outside the 150, and so is not healed by
    // its own shot.
    EXPECT_EQ(healer->getCurrentHP(), 700u);
    // The same call with another projectile type heals nothing: only the hero's own projectile
    // carries its healing.
    battle()->attackObjectByHealerTarget(near->getMapPos(), Game::kProjectileHealer, 1, true);
    EXPECT_EQ(near->getCurrentHP(), 540u);
}

TEST_F(BattleBuildingsTest, AHeroGoesOutToTheBattle) {
    BattleHeard heard;
    home.registerVillageObserver(&heard);
    Game::Hero* hero = guard(home, Game::kHeroPavoLoSet, 0, 0);
    // This hero is not in the village, so the call must do nothing and tell nobody.
    home.destroyHero(Game::kHeroFenTor);
    EXPECT_TRUE(heard.heard.empty());
    home.destroyHero(Game::kHeroPavoLoSet);
    // Going out marks the hero as deployed and does not delete it, so the pointer can still be
    // read.
    EXPECT_TRUE(hero->getIsDeployed());
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"hero out 1"}));
    home.unregisterVillageObserver(&heard);
}

}  // namespace
