// The model fixture with troops: the troop and hero tables, a defending village in a battle of
// stage 2 whose deployed lists the tests fill, the shown village, and recorders for unit views.
#pragma once

#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "Misc/Singleton.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleRules.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/Unit/IUnitObserver.h"
#include "Village/Unit/Unit.h"
#include "Village/VillageBattle.h"
#include "model_fixture.h"

namespace villagetest {

// What a unit view was told, one text per call; the frame answers are set by the test.
class RecordingUnitView final : public Game::IUnitObserver {
public:
    // Gives texts such as "hp 10/400", current hit points first.
    void onChangeHitPoint(int hp, int maxHp) override { add("hp " + n(hp) + "/" + n(maxHp)); }
    void onSacrifice(const engine::Vec2&, Game::UnitType type) override { add("sacrifice " + n(type)); }
    void onRemove() override { add("remove"); }
    void onChangeState(Game::DirectionX x, Game::DirectionY y, Game::ActionState s) override {
        // The two directions are written without a space between them, so both numbers run
        // together in front of the state.
        add("state " + n(x) + n(y) + " " + n(s));
    }
    void onChangeStateForBuilder(Game::DirectionX x, Game::DirectionY y,
                                 Game::BuilderActionState s) override {
        add("builder " + n(x) + n(y) + " " + n(s));
    }
    void onChangeStateForFarmer(Game::DirectionX x, Game::DirectionY y, Game::FarmerActionState s) override {
        add("farmer " + n(x) + n(y) + " " + n(s));
    }
    void onSpelledEnd() override { add("spelled end"); }
    // std::to_string writes six decimals, so a duration of 0.25 is recorded as "jump 0.250000".
    void onJumpScale(float t) override { add("jump " + std::to_string(t)); }
    void onStopJumpScale() override { add("stop jump"); }

    std::vector<std::string> calls;

private:
    static std::string n(int v) { return std::to_string(v); }
    void add(std::string s) { calls.push_back(std::move(s)); }
};

// The strikes the battle's rules were asked for; a blow on a building takes it down when told.
class RecordingRules final : public Game::BattleRules {
public:
    // The third and fourth arguments are left out of the text, so a test cannot check them from
    // strikes.
    void attackBuildingByUnit(Game::Building* b, Game::UnitType type, int, float) override {
        strikes.push_back("attack building " + std::to_string(b->getId()) + " by " + std::to_string(type));
        // With lethal set, one blow fells the building whatever the damage. Without it the hit
        // points are not touched, so a building survives any number of strikes.
        if (lethal) b->setCurrentHP(0, type);
    }
    void damageBuilding(Game::Building* b, int damage, int) override {
        strikes.push_back("damage building " + std::to_string(b->getId()) + " " + std::to_string(damage));
        // This call does not say which unit struck, so the barbarian stands in as the attacker's
        // type.
        if (lethal) b->setCurrentHP(0, Game::kUnitBarbarian);
    }
    std::vector<std::string> strikes;
    bool lethal = false;
};

class SceneQuestions final : public Game::GameManagerQuestions {
public:
    // Answers with whatever the test has put in shown, and with null until something has been set.
    Game::Village* villageInScene() const override { return shown; }
    Game::Village* shown = nullptr;
};

class TroopTest : public ModelTest {
protected:
    void SetUp() override {
        // The base comes first here and last in TearDown, so everything this fixture sets up lives
        // inside what the base provides.
        ModelTest::SetUp();
        // The first row names the columns, the second gives their types, the next two are filler,
        // and the data starts in the fifth. A test that counts on a range or a size takes it from
        // here, such as the throne's 400.
        writeRes("CSV/buildings.csv",
                 "TID,Level,BuildingClass,HitPoints,Width,Height,BuildingW,BuildingH,AttackRange\n"
                 "string,int,string,int,int,int,int,int,int\nfixture\nfixture\n"
                 "TID_BUILDING_TOWN_HALL,1,Town Hall,1000,4,4,2,2,0\n"
                 "TID_BUILDING_WALL,1,Wall,300,1,1,1,1,0\n"
                 "TID_BUILDING_GOLD_MINE,1,Resource,400,3,3,2,2,0\n"
                 "TID_BUILDING_GOLD_STORAGE,1,Resource,400,3,3,2,2,0\n"
                 "TID_BUILDING_CANNON,1,Defense,420,3,3,2,2,450\n"
                 "TID_WORKER_BUILDING,1,Worker,250,2,2,1,1,0\n"
                 "TID_BUILDING_HERO_THRONE,1,Army,250,3,3,2,2,400\n"
                 "TID_BUILDING_HOUSING,1,Army,250,5,5,2,2,0\n");
        // A failed assertion in SetUp makes gtest skip the test's body, so no test runs on a
        // half-filled table.
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
        // The healer's damage is negative because its strike gives hit points back. The balloon,
        // the healer and the dragon fly, and just the wizard and the dragon can hit air. The
        // target tests rest on these columns.
        writeRes("CSV/characters.csv",
                 "TID,Level,Hitpoints,Speed,AttackRange,AttackSpeed,Damage,IsFlying,AirTargets\n"
                 "string,int,int,int,int,int,int,boolean,boolean\nfixture\nfixture\n"
                 "TID_BARBARIAN,1,400,200,40,1000,10,false,false\n"
                 "TID_ARCHER,1,200,200,160,1000,8,false,false\n"
                 "TID_GOBLIN,1,100,400,40,1000,12,false,false\n"
                 "TID_GIANT,1,800,150,40,2000,30,false,false\n"
                 "TID_WALL_BREAKER,1,100,300,40,1000,12,false,false\n"
                 "TID_GOBLIN_BALLOON,1,300,100,40,3000,50,true,false\n"
                 "TID_WIZARD,1,150,200,150,1500,40,false,true\n"
                 "TID_HEALER,1,500,200,250,700,-30,true,false\n"
                 "TID_TOLVAK,1,600,200,40,1000,25,false,false\n"
                 "TID_DRAGON,1,1500,200,150,1500,140,true,true\n"
                 "TID_BUILDER,1,100,300,40,1000,0,false,false\n"
                 "TID_FARMER,1,100,200,40,1000,0,false,false\n");
        ASSERT_TRUE(Game::loadCharacterTable("CSV"));
        // Each hero has level 1 and no other, so a hero created at another level finds no row.
        // Heroes 3 and 4 fly.
        writeRes("CSV/hero.csv",
                 "Id,Level,Maxhp,AttackRange,IsFlying,AttackAirTargets\n"
                 "int,int,int,int,boolean,boolean\nfixture\nfixture\n"
                 "1,1,1000,50,false,false\n2,1,1000,300,false,true\n3,1,800,200,true,true\n"
                 "4,1,900,250,true,true\n5,1,1100,50,false,false\n");
        ASSERT_TRUE(Game::loadHeroTable("CSV"));
        // The battle and the game's ports outlive a single test, while scene, rules and defender
        // are members of this fixture. Each pointer handed out here is taken back in TearDown.
        Game::setGameManagerQuestions(&scene);
        Game::Battle::current().setHitRules(&rules);
        vm()->setOpponentVillage(&defender);
        scene.shown = &defender;
        // The last step, once the tables are loaded and the opponent is set, since the battle is
        // started between the two villages.
        battle()->matchEnd(&home, &defender, true, 180);
    }
    void TearDown() override {
        // The battle's lists go first, while the villages and tables behind their units still
        // exist.
        Game::Battle::current().world().clear();
        battle()->matchBegin();
        vm()->setOpponentVillage(nullptr);
        Game::Battle::current().setHitRules(nullptr);
        Game::setGameManagerQuestions(nullptr);
        // The defending village is emptied while the tables are still loaded, and they are purged
        // only after that.
        defender.clean();
        Game::purgeCharacterTable();
        Game::purgeHeroTable();
        ModelTest::TearDown();
    }

    static Game::VillageManager* vm() { return Misc::Singleton<Game::VillageManager>::Instance(); }
    static Game::VillageBattle* battle() { return &Game::Battle::current().rules(); }

    // An attacking troop in the middle of a cell, on the battle's lists.
    Game::Unit* deploy(Game::UnitType type, int x, int y) {
        Game::Unit* u = Game::Unit::create(&home, type, 1, cellCentre(x, y));
        Game::Battle::current().world().addOffensiveUnit(u);
        return u;
    }
    Game::Hero* attackingHero(Game::HeroType type, int x, int y) {
        Game::Hero* h = Game::Hero::create(&home, type, 1, cellCentre(x, y));
        // Heroes have a list of their own in the battle, apart from the troops.
        Game::Battle::current().world().addOffensiveHero(h);
        return h;
    }
    // A hero of the village guarding a throne (a throne is built for it when none is given).
    Game::Hero* guard(Game::Village& v, Game::HeroType type, int x, int y, Game::Building* throne = nullptr) {
        Game::Hero* h = Game::Hero::create(&v, type, 1, cellCentre(x, y));
        // Nothing is built here when the throne is null: the hero just gets the id 0xFFF0, which
        // no building of these tests has, and looking up his throne then fails.
        h->setThroneID(throne ? throne->getId() : 0xFFF0);
        // Added to the village and not to the battle's attackers, which is what makes him a
        // defender.
        v.addHero(h);
        return h;
    }

    Game::Village defender;
    SceneQuestions scene;
    RecordingRules rules;
};

}  // namespace villagetest
