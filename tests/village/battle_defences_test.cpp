// Projectiles and the defences of a battle: flight steps, homing, spell pulses, the tesla's bolt,
// the x-bow's spread and bullets, the mortar's dead zone, the cannon's reload, the towers'
// choice of target, a tower being upgraded, and a battle where every defence fires.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataManager/MapObjectTable.h"
#include "Projectile/IProjectileObserver.h"
#include "Projectile/ProjectileKinds.h"
#include "Projectile/ProjectileRules.h"
#include "Village/AnimationTiming.h"
#include "Village/Battle/BattleClock.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Building/DefenceBuildings.h"
#include "Village/CosmeticRandom.h"
#include "troop_fixture.h"

namespace {

using Game::battleDefences;

// What impacts asked of the battle, with the projectile step they came on.
class RecordingImpacts final : public Game::ProjectileRules {
public:
    // Both overloads only record the type and step. No hit points are lost through this recorder,
    // so troops under fire stay alive until a test sets their hit points to 0.
    void attackObjectByBuilding(engine::Vec2, Game::ITargetObject* target, Game::ProjectileType type,
                                int) override {
        hits.push_back({type, step});
        (void)target;
    }
    void attackObjectByBuilding(engine::Vec2, Game::ProjectileType type, int, bool) override {
        hits.push_back({type, step});
    }
    void attackBuildingByUnit(Game::Building* b, Game::UnitType type, int level, float) override {
        burnt.push_back({b, type, level, step});
    }
    void spellUnit(engine::Vec2, Game::ProjectileType, int) override { pulses.push_back(step); }
    void stopUnitSpellState(Game::ProjectileType) override { stopped = step; }
    void playEffect(int effect) override { sounds.push_back(effect); }

    struct Hit {
        int type;
        int step;
    };
    struct Burn {
        Game::Building* building;
        int unitType;
        int level;
        int step;
    };
    std::vector<Hit> hits;
    std::vector<Burn> burnt;  // troops' shots on buildings
    std::vector<int> pulses;
    std::vector<int> sounds;
    int stopped = -1;
    // The tests raise this just before they step the projectiles, so the first step is recorded as
    // 1.
    int step = 0;
};

// A projectile view: what it was told.
class ProjectileView final : public Game::IProjectileObserver {
public:
    void onHit() override { calls.push_back("hit"); }
    void onEnd() override { calls.push_back("end"); }
    void onChangeRotation(float degrees) override { rotations.push_back(degrees); }
    std::vector<std::string> calls;
    std::vector<float> rotations;
};

// Counts the projectiles whose views the battle asked for, by type; gives views when asked to.
class RecordingViews final : public Game::BattleProjectilePort {
public:
    Game::IProjectileObserver* loadProjectileSprite(Game::ProjectileType type, int, const std::string&,
                                                    engine::Vec2, float) override {
        // The type is noted before the view is refused, so shots are counted even in tests that
        // run without views.
        types.insert(type);
        if (!giveViews) return nullptr;
        made.push_back(std::make_unique<ProjectileView>());
        return made.back().get();
    }
    // Only the pointer is noted. The view stays owned by `made`, so a test can still read its
    // calls after the battle has let go of it.
    void removeProjectileSprite(Game::IProjectileObserver* view) override { removed.push_back(view); }
    std::multiset<int> types;
    bool giveViews = false;
    std::vector<std::unique_ptr<ProjectileView>> made;
    std::vector<Game::IProjectileObserver*> removed;
};

class BuildingView final : public Game::IBuildingObserver {
public:
    void showXbowIceParticle(bool show) override { ice.push_back(show); }
    void changeMortarAnimationWithEndIndex(int index, bool aiming) override {
        // Only turns that aren't for aiming are kept, which is what the mortar does at home.
        if (!aiming) turns.push_back(index);
    }
    std::vector<bool> ice;
    std::vector<int> turns;
};

class DefenceTest : public villagetest::TroopTest {
protected:
    void SetUp() override {
        TroopTest::SetUp();
        // The Projectile names here must match the Name column of the projectile table below,
        // which gives the shots their speed. AmmoCount 3 and AmmoCost 400 of the x-bow are the
        // numbers behind its refill costs.
        writeRes(
            "CSV/buildings.csv",
            "TID,Level,BuildingClass,HitPoints,Width,Height,BuildingW,BuildingH,AttackRange,AltAttackRange,"
            "MinAttackRange,AttackSpeed,Damage,DamageRadius,AmmoCount,AmmoCost,Projectile,HitEffect\n"
            "string,int,string,int,int,int,int,int,int,int,int,int,int,int,int,int,string,string\n"
            "fixture\nfixture\n"
            "TID_BUILDING_TOWN_HALL,1,Town Hall,1000,4,4,2,2,0,0,0,0,0,0,0,0,,\n"
            "TID_BUILDING_CANNON,1,Defense,420,3,3,2,2,450,0,0,800,10,0,0,0,CannonBall,\n"
            "TID_BUILDING_ARCHER_TOWER,1,Defense,400,3,3,2,2,500,0,0,1000,10,0,0,0,TowerArrow,\n"
            "TID_BUILDING_WIZARD_TOWER,1,Defense,400,3,3,2,2,350,0,0,1300,10,100,0,0,WizardTowerShot,\n"
            "TID_BUILDING_AIR_DEFENSE,1,Defense,400,3,3,2,2,500,0,0,1000,80,0,0,0,AirRocket,\n"
            "TID_BUILDING_MORTAR,1,Defense,400,3,3,2,2,800,0,300,5000,4,100,0,0,MortarShell,\n"
            "TID_BUILDING_BOW,1,Defense,900,3,3,2,2,700,800,0,130,10,0,3,400,XBowBolt,\n"
            "TID_BUILDING_TESLA_TOWER,1,Defense,600,2,2,1,1,350,0,0,600,25,0,0,0,TeslaBolt,\n");
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
        writeRes(
            "CSV/projectiles.csv",
            "Type,Name,Speed\nstring,string,int\nfixture\nfixture\n"
            "kProjectileTypeArcher,TowerArrow,900\nkProjectileTypeCannon,CannonBall,700\n"
            "kProjectileTypeMortar,MortarShell,400\nkProjectileTypeWizardLightning,WizardTowerShot,1000\n"
            "kProjectileTypeXBow,XBowBolt,1200\nkProjectileTypeRocket,AirRocket,900\n"
            "kProjectileTypeTesla,TeslaBolt,2000\n");
        ASSERT_TRUE(Game::loadProjectileTable("CSV"));
        // Four hits 500 ms apart: at 0.025 s a step that is a pulse every 20 steps and an end
        // after 80.
        writeRes("CSV/spells.csv",
                 "English Name,Level,HitTimeMS,NumberOfHits\nstring,int,int,int\nfixture\nfixture\n"
                 "HealingWave,1,500,4\n");
        ASSERT_TRUE(Game::loadSpellTable("CSV"));
        // The rules and the port are set as plain pointers to members of this fixture, so TearDown
        // has to unset them before the fixture is destroyed.
        Game::setProjectileRules(&impacts);
        Game::setBattleProjectilePort(&views);
    }
    void TearDown() override {
        // The projectiles go first, while the port, the rules and the tables they were made with
        // are still in place.
        battleDefences().clear();
        Game::setBattleProjectilePort(nullptr);
        Game::setProjectileRules(nullptr);
        Game::purgeSpellTable();
        Game::purgeProjetileTable();
        TroopTest::TearDown();
    }

    // Places a troop at an exact map point rather than in a cell, so that distances to a tower can
    // be set to the unit. The order of calls is the order of deployment, which matters where ties
    // are broken.
    Game::Unit* troopAt(Game::UnitType type, engine::Vec2 p) {
        Game::Unit* u = Game::Unit::create(&home, type, 1, p);
        Game::battleWorld().addOffensiveUnit(u);
        return u;
    }
    Game::Hero* heroAt(Game::HeroType type, engine::Vec2 p) {
        Game::Hero* h = Game::Hero::create(&home, type, 1, p);
        Game::battleWorld().addOffensiveHero(h);
        return h;
    }
    template <class T>
    T* defence(Game::BuildingType type, int x, int y) {
        // The cast is unchecked: the caller has to pair the building type with its own class.
        return static_cast<T*>(build(defender, type, x, y));
    }
    void defenceTick() {
        battleDefences().updateDefenceBuildingState(&defender, Game::BattleClock::kDefenceDt);
    }
    void projectileStep() {
        // Raised before the update, so that an impact during this step is recorded under this
        // step's number.
        ++impacts.step;
        battleDefences().updateProjectileState(&defender, Game::BattleClock::kProjectileDt);
    }
    // Master ticks of the battle clock's order: defences every 5, projectiles every 3.
    void run(int ticks) {
        // A second is 120 ticks: 24 defence ticks and 40 projectile steps. On a tick that has
        // both, such as 15, the defences go first. The count starts at 1 in each call, so two
        // calls in a row start the phase again.
        for (int t = 1; t <= ticks; ++t) {
            if (t % Game::BattleClock::kDefenceTicks == 0) defenceTick();
            if (t % Game::BattleClock::kProjectileTicks == 0) projectileStep();
        }
    }
    // A projectile stepped alone until it ends; the number of steps it took.
    int flyOut(Game::Projectile* p, int limit = 2000) {
        int n = 0;
        // The projectile is stepped directly, not through the battle's lists, so nothing removes
        // it when it ends and the caller must destroy it. The limit keeps one that doesn't end
        // from hanging the test.
        while (!p->isEnded() && n < limit) {
            ++impacts.step;
            p->updateState(Game::BattleClock::kProjectileDt);
            ++n;
        }
        return n;
    }

    RecordingImpacts impacts;
    RecordingViews views;
};

TEST_F(DefenceTest, AFixedArrowLandsOnItsDestinationAfterItsSteps) {
    struct Case {
        float length, speed;
    };
    for (const Case& c : {Case{900, 900}, Case{100, 900}, Case{1234, 700}, Case{0, 900}}) {
        Game::Unit* u = troopAt(Game::kUnitBarbarian, cellCentre(0, 0));
        const engine::Vec2 from(-100, 40);
        auto* p = static_cast<Game::ArcherTowerProjectile*>(
            Game::Projectile::create(Game::kProjectileArcherTowerArrow, 1, from, 350));
        p->setTargetObject(u);
        p->setFlyingType(Game::PROJECTILE_FLYING_FIXED);
        // The factors 0.6 and 0.8 make a slanted line whose length is still c.length, as 0.36 +
        // 0.64 = 1, so both axes are tested.
        const engine::Vec2 to = from + engine::Vec2(c.length * 0.6f, c.length * 0.8f);
        p->setSourceAndDestination(c.speed, from, 350, to, 0);
        // Whole steps of flight plus one for the impact: 900 at 900 gives 40 + 1 = 41, 100 at 900
        // gives 4.4, so 4 + 1 = 5, and a length of 0 still takes 1.
        const int expected = static_cast<int>(c.length / c.speed * 40) + 1;
        EXPECT_EQ(flyOut(p), expected) << c.length << " at " << c.speed;
        EXPECT_EQ(p->getMapPos(), to);
        // The height comes out as 20 although 0 was passed as the destination's.
        EXPECT_FLOAT_EQ(p->getDestinationHeight(), 20);
        Game::Projectile::destroy(p);
    }
}

TEST_F(DefenceTest, SourceAndDestinationCloserThanTheThresholdGiveTheXAxis) {
    // A line this short has no usable direction, and for 0 normalising it would divide by zero.
    // The fixed axis keeps the direction a unit vector, and no flight steps are planned.
    for (float d : {0.0f, 0.01f, 0.019f}) {
        auto* p = static_cast<Game::ArcherTowerProjectile*>(
            Game::Projectile::create(Game::kProjectileArcherTowerArrow, 1, {}, 0));
        p->setSourceAndDestination(900, {10, 10}, 0, {10 + d, 10}, 0);
        EXPECT_EQ(p->getDirectionXY(), engine::Vec2(1, 0)) << d;
        EXPECT_EQ(p->getStepCount(), 0);
        Game::Projectile::destroy(p);
    }
    // No speed (a row without it): no NaN, the shot ends without a hit.
    auto* p = static_cast<Game::ArcherTowerProjectile*>(
        Game::Projectile::create(Game::kProjectileArcherTowerArrow, 1, {}, 0));
    p->setSourceAndDestination(0, {0, 0}, 0, {500, 0}, 0);
    EXPECT_TRUE(p->isEnded());
    EXPECT_TRUE(impacts.hits.empty());
    Game::Projectile::destroy(p);
}

TEST_F(DefenceTest, AHomingArrowHitsAWalkingTroop) {
    Game::Unit* u = troopAt(Game::kUnitBarbarian, {600, 0});
    auto* p = static_cast<Game::ArcherTowerProjectile*>(
        Game::Projectile::create(Game::kProjectileArcherTowerArrow, 1, {0, 0}, 350));
    p->setTargetObject(u);
    p->setFlyingType(Game::PROJECTILE_FLYING_HOMING);
    p->setInitalProjectile(900, {0, 0}, 1000, 350);
    int n = 0;
    while (!p->isEnded() && n < 400) {
        // 600 at speed 900 takes about 27 steps, in which the troop moves some 80 sideways. A shot
        // that didn't follow would therefore miss the 60 allowed below.
        u->setMapPos(u->getMapPos() + engine::Vec2(0, 3));  // it walks away sideways
        ++impacts.step;
        p->updateState(0.025f);
        ++n;
    }
    ASSERT_TRUE(p->isEnded());
    ASSERT_EQ(impacts.hits.size(), 1u);
    EXPECT_EQ(impacts.hits[0].type, Game::kProjectileArcherTowerArrow);
    EXPECT_LT(p->getMapPos().distance(u->getMapPos()), 60.0f);
    Game::Projectile::destroy(p);
    // A homing arrow whose target is gone ends at once, without a hit.
    auto* lost = static_cast<Game::ArcherTowerProjectile*>(
        Game::Projectile::create(Game::kProjectileArcherTowerArrow, 1, {0, 0}, 350));
    lost->setFlyingType(Game::PROJECTILE_FLYING_HOMING);
    lost->setInitalProjectile(900, {0, 0}, 1000, 350);
    // No target was set, so the first step ends it. The one hit counted after this is still that
    // of the first arrow.
    EXPECT_EQ(flyOut(lost), 1);
    EXPECT_EQ(impacts.hits.size(), 1u);
    Game::Projectile::destroy(lost);
}

TEST_F(DefenceTest, AHealSpellPulsesEveryHalfSecondAndEndsAtTwo) {
    battleDefences().expendSpell(Game::BATTLE_SIDE_ATTACKER, Game::kProjectileHeal, 1, {0, 0}, 1);
    // 100 steps run past the end at step 80, so a late pulse or a second stop would show up in the
    // records.
    for (int i = 0; i < 100; ++i) projectileStep();
    // Steps of 0.025 s: the first tick, then 0.5, 1.0 and 1.5 s; the end at 2 s.
    EXPECT_EQ(impacts.pulses, (std::vector<int>{1, 20, 40, 60}));
    EXPECT_EQ(impacts.stopped, 80);
    EXPECT_EQ(battleDefences().projectileCount(), 0u);
}

TEST_F(DefenceTest, TheTeslaStrikesWhenItsBoltHasPlayed) {
    auto* tesla = defence<Game::TeslaTowerBuilding>(Game::kBuildingTeslaTower, 0, 0);
    troopAt(Game::kUnitBarbarian, tesla->getMapPos() + engine::Vec2(200, 0));
    // One tick both finds the troop and fires, so the bolt is already in the defender's list.
    defenceTick();
    ASSERT_EQ(battleDefences().projectiles(1, Game::kProjectileTeslaBolt).size(), 1u);
    // Rounded up to whole steps. The small subtraction absorbs float error: a quotient of 20.00001
    // has to give 20 steps, not 21.
    const int boltSteps = static_cast<int>(std::ceil(Game::TeslaProjectile::boltSeconds() / 0.025f - 1e-4f));
    for (int i = 1; i < boltSteps; ++i) projectileStep();
    EXPECT_TRUE(impacts.hits.empty());
    projectileStep();
    ASSERT_EQ(impacts.hits.size(), 1u);
    EXPECT_EQ(impacts.hits[0].type, Game::kProjectileTeslaBolt);
    EXPECT_TRUE(battleDefences().projectiles(1, Game::kProjectileTeslaBolt).empty());
}

TEST_F(DefenceTest, TheXBowSpreadsFiresItsBulletsAndCostsItsRefill) {
    auto* xbow = defence<Game::XBowBuilding>(Game::kBuildingXBow, 0, 0);
    BuildingView view;
    xbow->setBuildingObserver(&view);
    // The bullets loaded. With 3 the x-bow runs dry within the five ticks below, which shows both
    // the last shot and what it does when empty.
    xbow->setCurrentValue(3);
    Game::Unit* u = troopAt(Game::kUnitGiant, xbow->getMapPos() + engine::Vec2(300, 0));
    // The seed fixes the random spread of the bolts, so the second part of the test can repeat it.
    battleDefences().begin(12345);
    defenceTick();  // takes the target
    EXPECT_EQ(xbow->getEnemyObject(), u);
    for (int i = 0; i < 5; ++i) defenceTick();
    const auto& bolts = battleDefences().projectiles(1, Game::kProjectileXBowBolt);
    ASSERT_EQ(bolts.size(), 3u);
    EXPECT_EQ(xbow->getXbowCurrentBulletNumber(), 0u);
    EXPECT_EQ(xbow->getEnemyObject(), u);  // kept, though it fires no more
    ASSERT_FALSE(view.ice.empty());
    EXPECT_FALSE(view.ice.back());
    // The launch points are copied out, because the bolts are gone once the battle is cleared
    // below.
    std::set<std::pair<float, float>> starts;
    for (Game::Projectile* b : bolts) {
        // The bolt has taken no step yet: its position is its launch point.
        const engine::Vec2 d = b->getMapPos() - xbow->getMapPos();
        // The spread is bounded on each axis by itself, so a bolt may start anywhere in a square
        // of 100 around the tower's middle.
        EXPECT_LE(std::fabs(d.x), 50.0f);
        EXPECT_LE(std::fabs(d.y), 50.0f);
        starts.insert({b->getMapPos().x, b->getMapPos().y});
    }
    EXPECT_EQ(starts.size(), 3u);
    // The same battle seed spreads the same way.
    battleDefences().clear();
    battleDefences().begin(12345);
    // One bullet gives one bolt. The x-bow still holds its enemy from before, so a single tick is
    // enough to fire it.
    xbow->setCurrentValue(1);
    defenceTick();
    ASSERT_EQ(battleDefences().projectiles(1, Game::kProjectileXBowBolt).size(), 1u);
    const engine::Vec2 again = battleDefences().projectiles(1, Game::kProjectileXBowBolt)[0]->getMapPos();
    // Compared exactly: the same seed has to give the very same launch point as one of the first
    // three bolts.
    EXPECT_EQ(starts.count({again.x, again.y}), 1u);
    // Refill: the bullets missing, in proportion of the cost.
    for (auto [bullets, cost] : {std::pair{0u, 400u}, {1u, 266u}, {2u, 133u}, {3u, 0u}}) {
        // The cost is 400 x missing / 3 with the fraction dropped: with 1 bullet left 800 / 3 =
        // 266.7 gives 266, with 2 left 133.3 gives 133.
        xbow->setCurrentValue(bullets);
        EXPECT_EQ(xbow->getUploadResourceNumber(), cost) << bullets;
    }
    // The view is a local of this test and the building outlives it, so the pointer has to be
    // taken back.
    xbow->setBuildingObserver(nullptr);
}

TEST_F(DefenceTest, TheMortarHasADeadZone) {
    auto* mortar = defence<Game::MortarBuilding>(Game::kBuildingMortar, 0, 0);
    struct Case {
        float distance;
        bool inRange;
    };
    // The range check includes both ends, 300 and 800, unlike the search tested further down. An
    // enemy already taken may thus stand at exactly 300, but a new one isn't taken there.
    for (const Case& c :
         {Case{299, false}, Case{300, true}, Case{500, true}, Case{800, true}, Case{801, false}}) {
        Game::Unit* u = troopAt(Game::kUnitBarbarian, mortar->getMapPos() + engine::Vec2(c.distance, 0));
        mortar->setEnemyObject(u);
        EXPECT_EQ(mortar->ifTargetWithinRange(), c.inRange) << c.distance;
        mortar->setEnemyObject(nullptr);
        // Dead troops are no targets, so the ones from earlier cases can't disturb the next.
        u->setCurrentHP(0);
    }
    // The search is strict: a troop at exactly MinAttackRange is not taken.
    Game::battleWorld().clear();
    troopAt(Game::kUnitBarbarian, mortar->getMapPos() + engine::Vec2(300, 0));
    defenceTick();
    EXPECT_EQ(mortar->getEnemyObject(), nullptr);
    EXPECT_TRUE(mortar->getIsLoaded());
    // An enemy that walks into the dead zone is dropped and the mortar reloads at once.
    Game::Unit* u = troopAt(Game::kUnitBarbarian, mortar->getMapPos() + engine::Vec2(400, 0));
    defenceTick();
    EXPECT_EQ(mortar->getEnemyObject(), u);
    // The mortar takes its enemy and starts its reload in the same tick.
    EXPECT_FALSE(mortar->getIsLoaded());
    u->setMapPos(mortar->getMapPos() + engine::Vec2(100, 0));
    defenceTick();
    EXPECT_TRUE(mortar->getIsLoaded());
}

TEST_F(DefenceTest, ACannonFinishesItsReloadWhenItsEnemyDies) {
    auto* cannon = defence<Game::CannonBuilding>(Game::kBuildingCannon, 0, 0);
    Game::Unit* first = troopAt(Game::kUnitBarbarian, cannon->getMapPos() + engine::Vec2(200, 0));
    // The second troop stands further off, 300 against 200, so the cannon takes the first one, and
    // the second is there to be taken after its death.
    Game::Unit* second = troopAt(Game::kUnitBarbarian, cannon->getMapPos() + engine::Vec2(0, 300));
    defenceTick();  // acquires
    EXPECT_EQ(cannon->getEnemyObject(), first);
    defenceTick();  // aims: the reload starts
    EXPECT_FALSE(cannon->getIsLoaded());
    first->setCurrentHP(0);
    // 0.8 s of reload at 1/24 s a tick: loaded on the 20th tick (the aiming one counts).
    for (int i = 1; i < 19; ++i) defenceTick();
    EXPECT_FALSE(cannon->getIsLoaded());
    defenceTick();
    EXPECT_TRUE(cannon->getIsLoaded());
    // Dropping the dead enemy uses up a tick of its own, which is why the next target is taken one
    // tick later.
    defenceTick();  // drops the dead enemy
    EXPECT_EQ(cannon->getEnemyObject(), nullptr);
    defenceTick();  // and takes the next
    EXPECT_EQ(cannon->getEnemyObject(), second);
}

TEST_F(DefenceTest, TheTowersBreakTiesAsTheScanGoes) {
    auto* tower = defence<Game::ArcherTowerBuilding>(Game::kBuildingArcherTower, 0, 0);
    const engine::Vec2 c = tower->getMapPos();
    // Same distance: the lower troop type, then the one deployed first.
    Game::Unit* archer = troopAt(Game::kUnitArcher, c + engine::Vec2(300, 0));
    troopAt(Game::kUnitBarbarian, c + engine::Vec2(0, 300));
    // Read from the back of the list now, before a second barbarian at the same distance joins it.
    Game::Unit* barbarian = Game::battleWorld().fetchOffensiveUnit(Game::kUnitBarbarian).back();
    troopAt(Game::kUnitBarbarian, c + engine::Vec2(-300, 0));
    defenceTick();
    EXPECT_EQ(tower->getEnemyObject(), barbarian);
    (void)archer;
    // A hero as near as the troop does not take over; a nearer one does.
    tower->setEnemyObject(nullptr);
    // Without an enemy and loaded, the tower searches again on the next tick. Both calls are
    // needed to bring it back to that state.
    tower->doneLoading();
    heroAt(Game::kHeroPavoLoSet, c + engine::Vec2(0, -300));
    defenceTick();
    EXPECT_EQ(tower->getEnemyObject(), barbarian);
    tower->setEnemyObject(nullptr);
    tower->doneLoading();
    // One unit nearer than the others, 299 against 300, is enough for a hero to be preferred to a
    // troop.
    Game::Hero* near = heroAt(Game::kHeroFenTor, c + engine::Vec2(0, -299));
    defenceTick();
    EXPECT_EQ(tower->getEnemyObject(), near);

    // Air defense: the dragon over the balloon; a flying hero over both.
    auto* air = defence<Game::AirDefenseBuilding>(Game::kBuildingAirDefense, 20, 20);
    const engine::Vec2 a = air->getMapPos();
    troopAt(Game::kUnitBalloonGoblin, a + engine::Vec2(100, 0));
    // It stands further away than the balloon, 200 against 100, and is still chosen. The hero at
    // 300 then beats both, so the air defense goes by kind before distance.
    Game::Unit* dragon = troopAt(Game::kUnitDragon, a + engine::Vec2(200, 0));
    defenceTick();
    EXPECT_EQ(air->getEnemyObject(), dragon);
    air->setEnemyObject(nullptr);
    air->doneLoading();
    Game::Hero* flyer = heroAt(Game::kHeroDoRuVen, a + engine::Vec2(300, 0));
    defenceTick();
    EXPECT_EQ(air->getEnemyObject(), flyer);
}

TEST_F(DefenceTest, TheTeslaAndTheXBowChooseTheirTargets) {
    // The tesla takes a troop before heroes and fires one bolt at once.
    auto* tesla = defence<Game::TeslaTowerBuilding>(Game::kBuildingTeslaTower, 0, 0);
    const engine::Vec2 t = tesla->getMapPos();
    heroAt(Game::kHeroPavoLoSet, t + engine::Vec2(50, 0));
    heroAt(Game::kHeroFenTor, t + engine::Vec2(60, 0));
    // At 300 it's much further off than the heroes at 50 and 60, so only the preference for troops
    // can explain the choice.
    Game::Unit* troop = troopAt(Game::kUnitGiant, t + engine::Vec2(300, 0));
    defenceTick();
    EXPECT_EQ(tesla->getEnemyObject(), troop);
    const auto& bolts = battleDefences().projectiles(1, Game::kProjectileTeslaBolt);
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(static_cast<Game::TeslaProjectile*>(bolts[0])->getTargetObject(), troop);
    Game::battleWorld().clear();
    battleDefences().clear();
    // The tesla would otherwise keep pointing at a troop of the world just cleared.
    tesla->setEnemyObject(nullptr);

    // In mode 0 the x-bow passes a flying troop by, yet takes a flying hero.
    auto* xbow = defence<Game::XBowBuilding>(Game::kBuildingXBow, 20, 20);
    // It needs bullets to act as a loaded tower.
    xbow->setCurrentValue(3);
    const engine::Vec2 x = xbow->getMapPos();
    troopAt(Game::kUnitDragon, x + engine::Vec2(100, 0));
    defenceTick();
    EXPECT_EQ(xbow->getEnemyObject(), nullptr);
    Game::Hero* flyer = heroAt(Game::kHeroDoRuVen, x + engine::Vec2(200, 0));
    defenceTick();
    EXPECT_EQ(xbow->getEnemyObject(), flyer);
    // In mode 1 it takes the flying troop first.
    xbow->setEnemyObject(nullptr);
    // Switches from mode 0 to mode 1. The enemy was reset just before, because an x-bow that has
    // one keeps it and wouldn't choose anew.
    xbow->changeXBowAttackMode();
    defenceTick();
    EXPECT_EQ(xbow->getEnemyObject(), Game::battleWorld().fetchOffensiveUnit(Game::kUnitDragon).front());
}

TEST_F(DefenceTest, ACannonKeepsItsTargetAndItsBallFollows) {
    auto* cannon = defence<Game::CannonBuilding>(Game::kBuildingCannon, 0, 0);
    const engine::Vec2 c = cannon->getMapPos();
    Game::Unit* first = troopAt(Game::kUnitBarbarian, c + engine::Vec2(400, 0));
    // The cannon takes the far troop while it's alone. Only then is the nearer one added, so a
    // change of target would mean the cannon had searched again.
    defenceTick();
    Game::Unit* nearer = troopAt(Game::kUnitBarbarian, c + engine::Vec2(100, 0));
    // Two seconds: 48 defence ticks and 80 projectile steps, enough for several shots at a reload
    // of 0.8 s. The recorded hits take no hit points, so the first troop can't die and force a
    // change.
    run(120 * 2);
    EXPECT_EQ(cannon->getEnemyObject(), first);
    (void)nearer;
    ASSERT_FALSE(impacts.hits.empty());
    EXPECT_EQ(impacts.hits[0].type, Game::kProjectileCannonBall);
    // Every ball ended and left its list.
    run(120);
    // Balls still in flight may be in the list; one that has ended may not.
    for (Game::Projectile* p : battleDefences().projectiles(1, Game::kProjectileCannonBall))
        EXPECT_FALSE(p->isEnded());
}

TEST_F(DefenceTest, ProjectilesEndingTogetherLeaveTogether) {
    views.giveViews = true;
    Game::Unit* u = troopAt(Game::kUnitBarbarian, {300, 0});
    // Two identical arrows end on the same step. If the clean-up skipped an entry after removing
    // one, the second would be left in the list.
    for (int i = 0; i < 2; ++i) {
        auto* p = static_cast<Game::ArcherTowerProjectile*>(battleDefences().expendProjectile(
            Game::BATTLE_SIDE_DEFENDER, Game::kProjectileArcherTowerArrow, 1, {0, 0}, 350, "TowerArrow"));
        ASSERT_NE(p, nullptr);
        p->setTargetObject(u);
        p->setFlyingType(Game::PROJECTILE_FLYING_FIXED);
        p->setSourceAndDestination(900, {0, 0}, 350, u->getMapPos(), 0);
    }
    // 300 at 900: 13 steps, the impact on the 14th.
    for (int i = 0; i < 13; ++i) projectileStep();
    EXPECT_EQ(battleDefences().projectiles(1, Game::kProjectileArcherTowerArrow).size(), 2u);
    projectileStep();
    EXPECT_TRUE(battleDefences().projectiles(1, Game::kProjectileArcherTowerArrow).empty());
    ASSERT_EQ(views.removed.size(), 2u);
    // Each view hears of the hit before the end, and of each just once.
    for (const auto& v : views.made) EXPECT_EQ(v->calls, (std::vector<std::string>{"hit", "end"}));
    EXPECT_EQ(impacts.hits.size(), 2u);
}

TEST_F(DefenceTest, ARecycledProjectileStaysUntilTheCleanUp) {
    Game::ProjectilePool& pool = *Game::ProjectilePool::getInstance();
    // The pool is shared by the whole program, so the test compares with the count it finds
    // instead of expecting zero.
    const size_t live = pool.liveCount();
    Game::Projectile* p = battleDefences().expendProjectile(
        Game::BATTLE_SIDE_DEFENDER, Game::kProjectileArcherTowerArrow, 1, {}, 0, "TowerArrow");
    ASSERT_NE(p, nullptr);
    // Recycling neither takes it off the list nor gives it back to the pool. A caller may
    // therefore recycle during a pass over the list; the clean-up gives it back.
    battleDefences().recycleProjectile(p);
    EXPECT_EQ(battleDefences().projectiles(1, Game::kProjectileArcherTowerArrow).size(), 1u);
    EXPECT_EQ(pool.liveCount(), live + 1);
    battleDefences().clear();
    EXPECT_EQ(pool.liveCount(), live);
}

TEST_F(DefenceTest, TheDormantPumpkinTrapWithoutARowNeverTriggers) {
    // No table row names the trap's type, so it has no trigger range: troops and heroes leave it
    // as it is, whatever its state.
    Game::PumpkinBombGroupBuilding trap;
    EXPECT_EQ(trap.getTriggerRange(), 0);
    troopAt(Game::kUnitGiant, {0, 0});
    heroAt(Game::kHeroFenTor, {0, 0});
    for (Game::BombTrapState state :
         {Game::PumpkinBombGroupBuilding::kIdle, Game::PumpkinBombGroupBuilding::kDamage,
          Game::PumpkinBombGroupBuilding::kExplosionFlick}) {
        trap.setBombTrapState(state);
        // The trap is handed to the update directly and isn't part of the defender's village. Each
        // state gets one update and must come out unchanged.
        battleDefences().updatePumpkinBombGroupDefence(trap);
        EXPECT_EQ(trap.getBombTrapState(), state);
    }
}

TEST_F(DefenceTest, ATowerBeingUpgradedIsSilent) {
    auto* tesla = defence<Game::TeslaTowerBuilding>(Game::kBuildingTeslaTower, 0, 0);
    // The countdown only has to be still running during the two seconds below. The troop is at
    // 100, well within the tesla's range of 350, so nothing but the upgrade keeps it quiet.
    tesla->setUpgradeCountdown(600);
    troopAt(Game::kUnitBarbarian, tesla->getMapPos() + engine::Vec2(100, 0));
    run(240);
    EXPECT_EQ(tesla->getEnemyObject(), nullptr);
    // The types are recorded whenever a view is asked for, so an empty set means no shot was even
    // launched.
    EXPECT_TRUE(views.types.empty());
}

TEST_F(DefenceTest, AnUnknownProjectileTypeDoesNothing) {
    EXPECT_EQ(
        battleDefences().expendProjectile(1, static_cast<Game::ProjectileType>(16), 1, {}, 0, "TowerArrow"),
        nullptr);
    // The sides are 0 for the attacker and 1 for the defender, so 2 has no list to go into and
    // nothing is created.
    EXPECT_EQ(battleDefences().expendProjectile(2, Game::kProjectileArcherTowerArrow, 1, {}, 0, "TowerArrow"),
              nullptr);
    // A name the projectile table lacks: the shot ends at once and is cleaned up.
    Game::Projectile* p =
        battleDefences().expendProjectile(1, Game::kProjectileArcherTowerArrow, 1, {}, 0, "NoSuchArrow");
    // Unlike an unknown type or side, an unknown name gives a projectile, but one that has already
    // ended. The next step removes it.
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isEnded());
    projectileStep();
    EXPECT_EQ(battleDefences().projectileCount(), 0u);
}

TEST_F(DefenceTest, TheDragonsBreathBurnsABuildingAfterASecondAndNothingElse) {
    views.giveViews = true;
    auto* cannon = defence<Game::CannonBuilding>(Game::kBuildingCannon, 6, 6);
    Game::Unit* troop = troopAt(Game::kUnitBarbarian, cellCentre(-6, -6));
    struct Case {
        Game::ITargetObject* target;
        bool burns;
    };
    // The same breath at a building, at a troop and at no target: only the building burns, but the
    // sound and the view's calls are the same in the three cases.
    for (const Case& c : {Case{cannon, true}, Case{troop, false}, Case{nullptr, false}}) {
        impacts.burnt.clear();
        impacts.sounds.clear();
        // The dragon's row names its sheets, which the projectile table lacks: the breath needs no row.
        auto* breath = static_cast<Game::DragonProjectile*>(battleDefences().expendProjectile(
            Game::BATTLE_SIDE_ATTACKER, Game::kProjectileDragonBreath, 2, {40, 50}, 0, "BalloonGoblin_01"));
        ASSERT_NE(breath, nullptr);
        EXPECT_FALSE(breath->isEnded());
        // The latest view made belongs to the breath just created, as each case creates one.
        auto* view = views.made.back().get();
        const engine::Vec2 to = c.target ? c.target->getMapPos() : engine::Vec2(300, 400);
        const float toZ = c.target ? c.target->getZ() : 0;
        breath->setTargetObject(c.target);
        breath->setFlyingType(Game::PROJECTILE_FLYING_FIXED);
        // A speed of 0 ends an arrow at once, but not the breath, which runs on time and doesn't
        // travel.
        breath->setSourceAndDestination(0, {-100, 200}, 0, to, toZ);
        EXPECT_EQ(breath->getMapPos(), engine::Vec2(-100, 200)) << "it does not move";
        // The height is folded into the map position: a target at (300, 400) and height 20 would
        // give the end point (280, 420).
        EXPECT_EQ(breath->getEndPoint(), to + engine::Vec2(-toZ, toZ));
        ASSERT_EQ(view->rotations.size(), 1u);
        EXPECT_FLOAT_EQ(view->rotations[0], Game::barrelAngleDegrees({-100, 200}, breath->getEndPoint()));
        // The step count runs on through the cases, so the burn is checked relative to where this
        // case began.
        const int start = impacts.step;
        for (int i = 1; i < 40; ++i) projectileStep();
        EXPECT_FALSE(breath->isEnded());
        EXPECT_TRUE(impacts.burnt.empty());
        projectileStep();  // 40 steps of 0.025 s: one second
        ASSERT_EQ(impacts.burnt.size(), c.burns ? 1u : 0u);
        if (c.burns) {
            EXPECT_EQ(impacts.burnt[0].building, cannon);
            EXPECT_EQ(impacts.burnt[0].unitType, Game::kUnitDragon);
            EXPECT_EQ(impacts.burnt[0].level, 2);
            EXPECT_EQ(impacts.burnt[0].step, start + 40);
        }
        // The burn reaches the battle as a troop's attack on a building, not as a building's shot,
        // so the list of hits stays empty.
        EXPECT_TRUE(impacts.hits.empty());
        EXPECT_EQ(impacts.sounds, std::vector<int>{126});
        EXPECT_EQ(view->calls, (std::vector<std::string>{"hit", "end"}));
        EXPECT_TRUE(battleDefences().projectiles(0, Game::kProjectileDragonBreath).empty());
    }
}

TEST_F(DefenceTest, TheArcherOnTopShootsOnItsFireFrame) {
    writeRes("CSV/characters.csv",
             "TID,Level,Hitpoints,Speed,AttackRange,AttackSpeed,Damage,IsFlying,Animation\n"
             "string,int,int,int,int,int,int,boolean,string\nfixture\nfixture\n"
             "TID_BARBARIAN,1,400,200,40,1000,10,false,Barbarian_01\n"
             "TID_ARCHER,1,200,200,160,1000,8,false,OnTopArcher\n");
    ASSERT_TRUE(Game::loadCharacterTable("CSV"));
    // Six frames of 2 time units in each attack animation: the fire frame 3 shows after 6
    // ticks, the animation is over after 12.
    const std::vector<uint8_t> frames(6, 2);
    // The sheet's name is the archer's Animation entry with .bin added. Without matching names the
    // tower would not find these frame times.
    Game::AnimationTiming::instance().setSheet("OnTopArcher.bin",
                                               Game::SheetTiming({frames, frames, frames}));
    auto* tower = defence<Game::ArcherTowerBuilding>(Game::kBuildingArcherTower, 0, 0);
    troopAt(Game::kUnitBarbarian, tower->getMapPos() + engine::Vec2(300, 0));
    std::vector<int> shots;
    for (int tick = 1; tick <= 30; ++tick) {
        // Only defence ticks run here, so no arrow flies or leaves the list, and a longer list
        // means a shot in this tick.
        const size_t before = battleDefences().projectiles(1, Game::kProjectileArcherTowerArrow).size();
        defenceTick();
        if (battleDefences().projectiles(1, Game::kProjectileArcherTowerArrow).size() > before)
            shots.push_back(tick);
    }
    // Acquired on tick 1, turned on tick 2: shots 6 ticks after each turn, turns 13 apart.
    EXPECT_EQ(shots, (std::vector<int>{8, 21}));
    EXPECT_EQ(tower->getFireTicks(), 6);
    EXPECT_EQ(tower->getCycleTicks(), 12);
    // The timings are shared by the whole program, so the sheet is emptied again for the tests
    // that follow.
    Game::AnimationTiming::instance().setSheet("OnTopArcher.bin", Game::SheetTiming());
}

TEST_F(DefenceTest, AtHomeAMortarTurnsEveryFiveSeconds) {
    auto* mortar = defence<Game::MortarBuilding>(Game::kBuildingMortar, 0, 0);
    BuildingView view;
    mortar->setBuildingObserver(&view);
    // A fixed seed makes the random turns the same in each run.
    Game::cosmeticRandom().seed(7);
    // 16 seconds at 60 frames: turns at about 5, 10 and 15 s. The extra second leaves room for the
    // error of adding up 1/60, which could push the third turn a frame later.
    for (int frame = 0; frame < 60 * 16; ++frame) mortar->updateStateForBuild(1.0f / 60);
    EXPECT_EQ(view.turns.size(), 3u);
    for (int index : view.turns) {
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 6);
    }
    mortar->setBuildingObserver(nullptr);
}

TEST_F(DefenceTest, InAFixtureBattleEveryDefenceFires) {
    const std::vector<Game::Building*> towers = {
        build(defender, Game::kBuildingCannon, -16, -16),
        build(defender, Game::kBuildingArcherTower, -16, 0),
        build(defender, Game::kBuildingWizardTower, 0, -16),
        build(defender, Game::kBuildingAirDefense, 16, 0),
        build(defender, Game::kBuildingMortar, 0, 16),
        build(defender, Game::kBuildingXBow, 16, 16),
        build(defender, Game::kBuildingTeslaTower, -16, 16),
    };
    // Index 5 is the x-bow in the list above; without bullets it would not fire and its type would
    // be missing below.
    static_cast<Game::XBowBuilding*>(towers[5])->setCurrentValue(3);
    // A giant and a dragon by every tower (the mortar's out of its dead zone).
    for (Game::Building* b : towers) {
        // 320 lies beyond the mortar's dead zone of 300 and within the shortest range, the 350 of
        // the wizard tower and the tesla. The dragon at 200 is there for the air defense.
        troopAt(Game::kUnitGiant, b->getMapPos() + engine::Vec2(320, 0));
        troopAt(Game::kUnitDragon, b->getMapPos() + engine::Vec2(0, 200));
    }
    // Ten seconds cover the slowest tower: the mortar reloads for 5 s, and its shell needs about
    // 0.8 s for 320 at speed 400.
    run(120 * 10);
    for (int type : {6, 8, 11, 12, 13, 14, 15})
        EXPECT_GT(views.types.count(type), 0u) << "no shot of type " << type;
    std::set<int> landed;
    // A set, so each type counts once however often it landed. A type launched but missing here
    // would mean that its shots end without an impact.
    for (const auto& h : impacts.hits) landed.insert(h.type);
    for (int type : {6, 8, 11, 12, 13, 14, 15})
        EXPECT_EQ(landed.count(type), 1u) << "no hit of type " << type;
}

}  // namespace
