// Heroes in a battle: a guard's patrol goals and pause, reach by kind, strikes on the fire frame of
// the hero's own animation cursor, KoTaMir's cool-down and bolts, DoRuVen's patients and its two
// heal rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Base/Random.h"
#include "Projectile/HeroShot.h"
#include "Village/AnimationTiming.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleClock.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Hero/HeroKinds.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "hero_fixture.h"
#include "troop_fixture.h"

namespace villagetest {
namespace {

using Game::Hero;

// What the heroes' strikes asked of the battle's rules.
class HeroRules final : public Game::BattleRules {
public:
    // The damage amount is dropped in each recorder, so a check on strikes proves who was hit, by
    // which hero or shot and in what order, but not how hard.
    void attackBuildingByHero(Game::Building* b, Game::HeroType type, int, float) override {
        strikes.push_back("building " + std::to_string(b->getId()) + " by " + std::to_string(type));
    }
    void attackUnitByHero(Game::Unit* u, Game::HeroType type, int) override {
        strikes.push_back("unit " + std::to_string(u->getType()) + " by " + std::to_string(type));
    }
    void attackHeroByHero(Game::Hero* h, Game::HeroType type, int) override {
        strikes.push_back("hero " + std::to_string(h->getType()) + " by " + std::to_string(type));
    }
    // An area hit carries no target, so only the shot's type is kept. This and the next recorder
    // differ by their first word, which is how a test tells an attacker's heal from a defender's.
    void attackObjectByBuilding(engine::Vec2, Game::ProjectileType type, int, bool) override {
        strikes.push_back("area " + std::to_string(type));
    }
    void attackObjectByHealerTarget(engine::Vec2, Game::ProjectileType type, int, bool) override {
        strikes.push_back("patient " + std::to_string(type));
    }
    std::vector<std::string> strikes;
};

// Hears nothing until a test passes it to setVillagePlatform. It is a member of the fixture, so
// TearDown has to take the pointer back before the fixture dies.
class RecordingSounds final : public Game::VillagePlatformPort {
public:
    void playEffect(int effect) override { sounds.push_back(effect); }
    std::vector<int> sounds;
};

// A hero's shot made in the projectile pool, as the battle makes them.
template <class Shot>
Shot* pooled(Game::ProjectileType type, float height) {
    // The cast is unchecked: Shot must be the class that create builds for this type. The tests
    // that call this also give the shot back with Projectile::destroy.
    return static_cast<Shot*>(Game::Projectile::create(type, 1, engine::Vec2(0, 0), height));
}

// The heroes' shots in flight, on the battle's list of side 0.
const std::vector<Game::Projectile*>& shotsOf(Game::ProjectileType type) {
    // A reference to the battle's own list, not a copy, so a loop that asks again after each
    // update sees the list shrink as shots end.
    return Game::Battle::current().defences().projectiles(Game::BATTLE_SIDE_ATTACKER, type);
}

// Puts a small level 1 hero table, recording rules and an empty battle world under each test.
// Heroes act on the current battle, and the tests read the outcome from the recorded strikes, the
// battle's shot lists and the hero's own state.
class HeroBattleTest : public TroopTest {
protected:
    void SetUp() override {
        TroopTest::SetUp();
        // Two header rows, two filler rows, then one row a hero. The Id is the number that ends up
        // in a recorded strike, as in "by 4". Distances are in map units of 50 to a cell, so
        // AttackRange 250 is 5 cells, and AttackSpeed is in milliseconds. The negative Damage of
        // hero 3 makes it a healer. Expected step counts below come straight from these numbers,
        // so a changed cell changes them too.
        writeRes("CSV/hero.csv",
                 "Id,Level,Maxhp,AttackRange,AttackSpeed,Damage,MoveSpeed,PatrolRadius,IsFlying,"
                 "AttackAirTargets,Animation\n"
                 "int,int,int,int,int,int,int,int,boolean,boolean,string\nfixture\nfixture\n"
                 "1,1,1000,50,1000,60,200,200,false,false,Pavo_01\n"
                 "2,1,1000,100,1000,50,200,200,false,true,Nebo_01\n"
                 "3,1,800,200,1000,-40,300,200,true,true,Doru_01\n"
                 "4,1,900,250,1200,80,200,200,false,true,Kota_01\n"
                 "5,1,1100,50,1000,60,200,0,false,false,Fen_01\n");
        ASSERT_TRUE(Game::loadHeroTable("CSV"));
        Game::Battle::current().setHitRules(&heroRules);
        Game::Battle::current().world().clear();
    }
    void TearDown() override {
        // Emptied before the base fixture is torn down, as it was before the test began, so that
        // no unit or hero of one test is ticked in another.
        Game::Battle::current().world().clear();
        // The timings are shared by the whole process. A sheet left behind would switch a later
        // test's hero from its attack interval to striking on frames.
        Game::AnimationTiming::instance().clear();
        Game::setVillagePlatform(nullptr);
        TroopTest::TearDown();
    }
    HeroRules heroRules;
    RecordingSounds platform;
};

// PatrolRadius 200 is 4 cells, and the limit holds on each axis by itself: a goal 4 cells off both
// ways is still allowed.
TEST_F(HeroBattleTest, PatrolGoalsStayWithinThePatrolRadiusOfTheThrone) {
    Game::Building* throne = build(defender, Game::kBuildingHeroThrone, 0, 0);
    Hero* h = guard(defender, Game::kHeroPavoLoSet, 4, 0, throne);
    const Base::IntPoint2D c = throne->getSmallTilePosOfCenter();
    // A fixed seed makes the 200 draws the same on every run, so a failure can be repeated.
    Game::setSeed(12345);
    bool moved = false;
    for (int i = 0; i < 200; ++i) {
        Base::IntPoint2D goal;
        ASSERT_TRUE(h->patrolGoal(&defender, goal));
        EXPECT_LE(std::abs(goal.x - c.x), 4);
        EXPECT_LE(std::abs(goal.y - c.y), 4);
        // A goal has to be a free cell, which also rules out the cells of the throne itself.
        EXPECT_EQ(defender.getBuilding(goal.x, goal.y), nullptr);
        moved = moved || goal.x != c.x || goal.y != c.y;
    }
    EXPECT_TRUE(moved);
    // The same seed draws the same goals.
    Game::setSeed(12345);
    Base::IntPoint2D first, again;
    h->patrolGoal(&defender, first);
    Game::setSeed(12345);
    // Called on the same guard right after the first draw: the goal depends on the seed and not on
    // what the guard was given before.
    h->patrolGoal(&defender, again);
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(first.y, again.y);
}

// Guards are ticked whether or not they have a view, and a view changes nothing of their walk.
TEST_F(HeroBattleTest, GuardsPatrolTheSameWithAndWithoutAView) {
    Game::Building* throne = build(defender, Game::kBuildingHeroThrone, 0, 0);
    auto run = [&](Game::IHeroObserver* view) {
        // The lambda owns this hero and deletes it before returning, so both runs start from the
        // same cell with a fresh hero, and the view outlives the hero that points to it.
        Hero* h = Hero::create(&defender, Game::kHeroPavoLoSet, 1, cellCentre(6, 0));
        h->setThroneID(throne->getId());
        h->setObserver(view);
        Game::setSeed(777);
        std::vector<std::pair<float, float>> track;
        // Ten seconds of battle, sampled every half second: 20 points, the first after update 0
        // and the last after update 570.
        for (int i = 0; i < 600; ++i) {
            h->updateStateForBattle(1.0f / 60);
            if (i % 30 == 0) track.emplace_back(h->getMapPos().x, h->getMapPos().y);
        }
        delete h;
        // The final seed is returned with the track, so a run that drew one random number more or
        // less is caught even if the walk looks the same.
        return std::make_pair(track, Game::getSeed());
    };
    RecordingHeroView view;
    const auto headless = run(nullptr);
    const auto shown = run(&view);
    // Positions are compared exactly, with no tolerance. A replay needs the same floats, not close
    // ones.
    EXPECT_EQ(headless, shown);
    EXPECT_NE(headless.first.front(), headless.first.back());  // it did walk
    EXPECT_NE(headless.second, 777u);                          // and drew its goals

    // The battle's tick reaches a guard without a view.
    Hero* g = guard(defender, Game::kHeroPavoLoSet, 6, 0, throne);
    // One second of the battle's own tick instead of direct updates, to show that the world does
    // not pass over a guard that was given no observer.
    const engine::Vec2 start = g->getMapPos();
    for (int i = 0; i < 60; ++i)
        Game::Battle::current().world().updateDefensiveHeroState(defender, 1.0f / 60);
    EXPECT_NE(g->getMapPos().distance(start), 0.0f);
}

TEST_F(HeroBattleTest, AThroneBoxedInSendsThePatrolToItsCentre) {
    // PatrolRadius 0: every try lands on the throne itself.
    Game::Building* throne = build(defender, Game::kBuildingHeroThrone, 0, 0);
    // This hero's row has PatrolRadius 0, which leaves the throne's centre as the one possible
    // goal, and that cell is taken.
    Hero* h = guard(defender, Game::kHeroFenTor, 4, 0, throne);
    Base::IntPoint2D goal;
    // The call still succeeds and falls back to the centre. It answers false only in the case
    // below, where there is no throne to patrol around, so a caller has to check the result before
    // using the goal.
    ASSERT_TRUE(h->patrolGoal(&defender, goal));
    EXPECT_EQ(goal.x, throne->getSmallTilePosOfCenter().x);
    EXPECT_EQ(goal.y, throne->getSmallTilePosOfCenter().y);
    Hero* lost = guard(defender, Game::kHeroNeBoDar, 4, 4);  // its throne does not exist
    EXPECT_FALSE(lost->patrolGoal(&defender, goal));
}

TEST_F(HeroBattleTest, AGuardPausesOneAndAHalfSecondsBetweenPatrols) {
    Game::Building* throne = build(defender, Game::kBuildingHeroThrone, 0, 0);
    Hero* h = guard(defender, Game::kHeroPavoLoSet, 6, 0, throne);
    // The pause is the STAND state. It is set by hand here, so the count starts at the pause and
    // not at the end of a walk.
    h->setActionState(Game::ACTION_STATE_STAND);
    int steps = 0;
    // The cap of 200 ends the loop if the guard never leaves STAND; the upper bound below then
    // fails.
    while (h->getActionState() == Game::ACTION_STATE_STAND && steps < 200) {
        h->updateStateForBattle(1.0f / 60);
        ++steps;
    }
    // 1.5 s at 60 updates a second is 90. The few steps above that leave room for the rounding of
    // 1/60 and for the update that notices the end.
    EXPECT_GE(steps, 90);
    EXPECT_LE(steps, 93);
    EXPECT_EQ(h->getActionState(), Game::ACTION_STATE_IDLE);
    // The next update starts the patrol.
    h->updateStateForBattle(1.0f / 60);
    EXPECT_NE(h->getActionState(), Game::ACTION_STATE_IDLE);
}

TEST_F(HeroBattleTest, HeroesOneAndTwoReachThreeTimesAsFarAgainstLightTroops) {
    Hero* h = attackingHero(Game::kHeroNeBoDar, 0, 0);  // AttackRange 100: 2 cells
    // Reach in cells: 100 units are 2 cells, and three times that is 6.
    const struct {
        Game::UnitType type;
        int reach;
    } cases[] = {{Game::kUnitWizard, 6},
                 {Game::kUnitGoblin, 6},
                 {Game::kUnitWallBreaker, 6},
                 {Game::kUnitBarbarian, 2},
                 {Game::kUnitArcher, 2}};
    for (const auto& c : cases) {
        Game::Unit* u = Game::Unit::create(&defender, c.type, 1, cellCentre(0, 0));
        h->setTarget(u);
        // The near point lies on the diagonal on purpose. Cell (6, 6) is about 8.5 cells away in a
        // straight line yet counts as in reach, so reach is measured on each axis and covers a
        // square. One cell further on a single axis is out.
        EXPECT_TRUE(h->checkAttackRange(cellCentre(c.reach, c.reach))) << c.type;
        EXPECT_FALSE(h->checkAttackRange(cellCentre(c.reach + 1, 0))) << c.type;
        // The target is let go before the unit is destroyed, so the hero never holds a pointer to
        // a dead unit.
        h->setTarget(nullptr);
        Game::Unit::destroy(u);
    }
    // Tripled, the reach would be 15 cells, so the refusal at 6 shows that the wizard brings this
    // hero no bonus.
    Hero* kota = attackingHero(Game::kHeroKoTaMir, 0, 0);  // 250: 5 cells, never tripled
    Game::Unit* wizard = Game::Unit::create(&defender, Game::kUnitWizard, 1, cellCentre(0, 0));
    kota->setTarget(wizard);
    EXPECT_TRUE(kota->checkAttackRange(cellCentre(5, 0)));
    EXPECT_FALSE(kota->checkAttackRange(cellCentre(6, 0)));
    kota->setTarget(nullptr);
    Game::Unit::destroy(wizard);
}

// The blow is timed by the hero's own animation cursor on the animation tick, never by its view:
// once as the fire frame shows however long it shows, again after the re-arm frame, a pass
// later; the wind-up sound on every update that shows the wind-up frame.
TEST_F(HeroBattleTest, AMeleeHeroOnAHeldFireFrameStrikesOnce) {
    // Attack animations of 8 frames; the fire frame (5) shows 6 time units, the others 2.
    std::vector<std::vector<uint8_t>> times(9, std::vector<uint8_t>(4, 2));
    // One pass of an attack animation lasts 7 × 2 + 6 = 20 time units. The fire frame starts after
    // five frames of 2, at unit 10, and fills 6 of the 20.
    for (size_t anim = 0; anim < 3; ++anim) times[anim] = {2, 2, 2, 2, 2, 6, 2, 2};
    Game::AnimationTiming::instance().setSheet("Pavo_01.bin", Game::SheetTiming(times));
    Game::setVillagePlatform(&platform);
    Game::Building* cannon = build(defender, Game::kBuildingCannon, 2, 0);
    Hero* h = attackingHero(Game::kHeroPavoLoSet, 0, 0);
    ASSERT_TRUE(h->strikesOnFrames());
    // The fire frame comes first; the other two are the re-arm frame and the wind-up frame.
    EXPECT_EQ(h->getStrikeFrames(), (Game::AttackFrames{5, 6, 2}));
    RecordingHeroView view;
    view.fire = true;  // a view held on its fire frame is not asked
    h->setObserver(&view);
    h->setTarget(cannon);
    h->setActionState(Game::ACTION_STATE_ATTACK);
    // Entering the attack state moves the hero's own cursor to the attack animation for the way it
    // faces. No view takes part in this.
    EXPECT_EQ(h->getAnimation().anim, Hero::animationFor(Game::ACTION_STATE_ATTACK, h->getDirectionY()));

    std::vector<int> strikeTicks;
    int updatesOnFire = 0, updatesOnWindUp = 0;
    // Long enough for two blows and too short for a third: the blows fall in two successive
    // passes, at about unit 10 and unit 30 of the animation.
    for (int t = 1; t <= 205; ++t) {
        if (t % Game::BattleClock::kUnitTicks == 0) {
            const size_t before = heroRules.strikes.size();
            // Sampled before the update, so that the counters hold the frame this update is about
            // to read. A bool adds 0 or 1.
            updatesOnFire += h->isPlayingFireProjectileAnimFrame();
            updatesOnWindUp += h->isPlayingReadyProjectleAnimFrame();
            h->updateStateForBattle(1.0f / 60);
            if (heroRules.strikes.size() > before) strikeTicks.push_back(t);
        }
        // The animation moves after the update of the same tick, so on a tick that has both the
        // hero still acts on the old frame.
        if (t % Game::BattleClock::kAnimationTicks == 0) h->updateAnimation();
    }
    ASSERT_EQ(strikeTicks.size(), 2u);
    // One pass gives 15, so more than 20 proves that the fire frame was seen in both passes, and
    // still only two blows were struck.
    EXPECT_GT(updatesOnFire, 20);  // 15 updates a pass on the fire frame, one blow each
    EXPECT_EQ(strikeTicks[1] - strikeTicks[0], 20 * Game::BattleClock::kAnimationTicks);  // one pass
    EXPECT_EQ(heroRules.strikes[0], "building " + std::to_string(cannon->getId()) + " by 1");
    // The view is told of each blow, though it has no say in when the blow falls.
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "effect"), 2);
    // Sound 119 goes with the wind-up frame and repeats while it is held; sound 120 goes with the
    // blow.
    EXPECT_EQ(std::count(platform.sounds.begin(), platform.sounds.end(), 119), updatesOnWindUp);
    EXPECT_EQ(std::count(platform.sounds.begin(), platform.sounds.end(), 120), 2);
}

// Without its sheet's timing a hero strikes at once and then once an attack interval (1 s).
TEST_F(HeroBattleTest, AHeroWithoutItsSheetsTimingStrikesOnItsAttackInterval) {
    Game::Building* cannon = build(defender, Game::kBuildingCannon, 2, 0);
    // No sheet is set for Fen_01, so the attack interval of 1000 ms takes the place of the frames.
    Hero* h = attackingHero(Game::kHeroFenTor, 0, 0);
    ASSERT_FALSE(h->strikesOnFrames());
    h->setTarget(cannon);
    h->setActionState(Game::ACTION_STATE_ATTACK);
    h->updateStateForBattle(1.0f / 60);
    EXPECT_EQ(heroRules.strikes.size(), 1u);
    // Update 1 strikes, updates 2 to 60 wait, and update 61 strikes again: 60 updates from blow to
    // blow.
    for (int i = 0; i < 59; ++i) h->updateStateForBattle(1.0f / 60);
    EXPECT_EQ(heroRules.strikes.size(), 1u);
    h->updateStateForBattle(1.0f / 60);
    EXPECT_EQ(heroRules.strikes.size(), 2u);
}

TEST_F(HeroBattleTest, KoTaMirAttacksOnlyOnceItsCoolDownReachesItsAttackSpeed) {
    Game::Building* cannon = build(defender, Game::kBuildingCannon, 2, 0);
    Hero* h = attackingHero(Game::kHeroKoTaMir, 0, 0);
    h->setTarget(cannon);
    // The hero waits in standby with its cool-down at zero. AttackSpeed 1200 is 1.2 s, or 72
    // updates, so after 71 it must still be waiting.
    h->setActionState(Game::ACTION_STATE_ATTACK_STANDBY);
    for (int i = 0; i < 71; ++i) h->updateStateForBattle(1.0f / 60);
    EXPECT_EQ(h->getActionState(), Game::ACTION_STATE_ATTACK_STANDBY);
    h->updateStateForBattle(1.0f / 60);  // 72 steps: 1.2 s
    EXPECT_EQ(h->getActionState(), Game::ACTION_STATE_ATTACK);
}

TEST_F(HeroBattleTest, KoTaMirsBoltsFlyFixedAtStandingTargetsAndStrikeOnce) {
    Game::Building* cannon = build(defender, Game::kBuildingCannon, 2, 0);
    Hero* h = attackingHero(Game::kHeroKoTaMir, 0, 0);
    h->setTarget(cannon);
    // Called directly, past the state machine and the cool-down, so exactly one bolt is fired.
    h->attackTarget();
    ASSERT_EQ(shotsOf(Game::kProjectileHeroKotamir).size(), 1u);
    // The bolt is examined before the loop below, because that loop flies it to its end and takes
    // it off the list.
    const auto& bolt = *static_cast<Game::HeroShot*>(shotsOf(Game::kProjectileHeroKotamir)[0]);
    EXPECT_EQ(bolt.getType(), Game::kProjectileHeroKotamir);
    EXPECT_EQ(bolt.getFlight(), Game::HeroShot::kFixed);
    EXPECT_EQ(bolt.getHeight(), 100.0f);
    EXPECT_FALSE(bolt.isEnded());  // no row of the projectile table is needed
    for (int i = 0; i < 200 && !shotsOf(Game::kProjectileHeroKotamir).empty(); ++i)
        Game::Battle::current().defences().updateProjectileState(nullptr, Game::HeroShot::kStep);
    EXPECT_TRUE(shotsOf(Game::kProjectileHeroKotamir).empty());
    // One entry for the whole flight: the bolt harms its target on arrival, not on the way.
    EXPECT_EQ(heroRules.strikes,
              std::vector<std::string>{"building " + std::to_string(cannon->getId()) + " by 4"});
}

TEST_F(HeroBattleTest, AFixedBoltOfThreeHundredAtSixHundredTakesTwentySteps) {
    Game::HeroKotamirProjectile& bolt =
        *pooled<Game::HeroKotamirProjectile>(Game::kProjectileHeroKotamir, 100);
    Game::Unit* target = Game::Unit::create(&defender, Game::kUnitGiant, 1, engine::Vec2(300, 0));
    bolt.setTargetObject(target);
    // The bolt flies 300 units at 600 a second, which takes 0.5 s. At 0.025 s a step that is 20
    // steps of 15 units. The height falls from 100 to 0 in the same time, hence -200 a second.
    bolt.setSourceAndDestination(600, engine::Vec2(0, 0), 100, engine::Vec2(300, 0), 0);
    EXPECT_FLOAT_EQ(bolt.getDuration(), 0.5f);
    EXPECT_EQ(bolt.getStepCount(), 20);
    EXPECT_FLOAT_EQ(bolt.getVerticalSpeed(), -200.0f);
    int steps = 0;
    while (!bolt.isTheLastStep()) {
        bolt.updateState(Game::HeroShot::kStep);
        ++steps;
    }
    EXPECT_EQ(steps, 20);
    // Compared exactly: twenty steps have to end on the destination itself, with no drift left
    // over.
    EXPECT_EQ(bolt.getMapPos().x, 300.0f);
    EXPECT_EQ(bolt.getMapPos().y, 0.0f);
    // The last step only brings the bolt to its destination. The strike and the end come with the
    // next update, the 21st.
    bolt.updateState(Game::HeroShot::kStep);
    EXPECT_TRUE(bolt.isEnded());
    // Both numbers are types: the giant is unit type 4, and the bolt strikes in the name of hero
    // 4.
    EXPECT_EQ(heroRules.strikes, std::vector<std::string>{"unit 4 by 4"});
    Game::Unit::destroy(target);
    Game::Projectile::destroy(&bolt);
}

TEST_F(HeroBattleTest, AHomingBoltSinksFasterEachStepUntilItReachesItsTarget) {
    // Far out of the way: at 15 units a step the target is more than 300 steps off.
    Game::Unit* target = Game::Unit::create(&defender, Game::kUnitGiant, 1, engine::Vec2(5000, 0));
    Game::HeroKotamirProjectile& bolt = *pooled<Game::HeroKotamirProjectile>(Game::kProjectileHeroKotamir, 0);
    bolt.setTargetObject(target);
    bolt.setFlight(Game::HeroShot::kHoming);
    // The bolt was made at height 0. The starting height of 100 comes from this call.
    bolt.setInitalProjectile(600, engine::Vec2(0, 0), 0, 100);
    bolt.takeStep();
    // The sinking speed is 25 a second in the first step and 75 in the second, so the height goes
    // from 100 to 99.375 and then to 97.5. Along the ground the speed stays 600, or 15 units a
    // step.
    EXPECT_FLOAT_EQ(bolt.getHeight(), 100 - 25 * 0.025f);
    EXPECT_FLOAT_EQ(bolt.getMapPos().x, 15);
    bolt.takeStep();
    EXPECT_FLOAT_EQ(bolt.getHeight(), 100 - 25 * 0.025f - 75 * 0.025f);
    int steps = 2;
    // The loop has no cap and relies on the bolt reporting its last step, by which time it has
    // sunk to 20 or lower.
    while (!bolt.isTheLastStep()) {
        bolt.takeStep();
        ++steps;
    }
    EXPECT_LE(bolt.getHeight(), 20.0f);
    EXPECT_GT(steps, 3);
    Game::Unit::destroy(target);
    Game::Projectile::destroy(&bolt);
}

TEST_F(HeroBattleTest, DoRuVenLooksForAnotherPatientWhenItsTargetIsFull) {
    Hero* h = attackingHero(Game::kHeroDoRuVen, 0, 0);
    // Freshly deployed, so at full hit points: a target with nothing to heal.
    Game::Unit* full = deploy(Game::kUnitBarbarian, 1, 0);
    h->setTarget(full);
    h->setActionState(Game::ACTION_STATE_ATTACK);
    h->updateStateForBattle(1.0f / 60);
    EXPECT_TRUE(shotsOf(Game::kProjectileHeroDoruven).empty());
    // No shot is wasted on it, and the hero gives up the attack state instead of waiting beside
    // it.
    EXPECT_NE(h->getActionState(), Game::ACTION_STATE_ATTACK);

    // Now hurt. Target and state are set again because the first update dropped the attack.
    full->setCurrentHP(100);
    h->setTarget(full);
    h->setActionState(Game::ACTION_STATE_ATTACK);
    h->updateStateForBattle(1.0f / 60);
    ASSERT_EQ(shotsOf(Game::kProjectileHeroDoruven).size(), 1u);
    // The heal shot leaves from height 380, where a bolt of KoTaMir leaves from 100.
    EXPECT_EQ(shotsOf(Game::kProjectileHeroDoruven)[0]->getHeight(), 380.0f);
}

TEST_F(HeroBattleTest, AnAttackingDoRuVenFliesStraightToItsPatientUntilInReach) {
    Hero* h = attackingHero(Game::kHeroDoRuVen, 0, 0);
    Game::Unit* patient = deploy(Game::kUnitBarbarian, 10, 0);
    patient->setCurrentHP(100);
    h->setTarget(patient);
    h->setActionState(Game::ACTION_STATE_WALK);
    // Ten cells of 50 units.
    const float from = h->getMapPos().distance(patient->getMapPos());  // 500
    h->updateStateForBattle(1.0f / 60);
    EXPECT_FLOAT_EQ(h->getMapPos().distance(patient->getMapPos()), from - 10);  // MoveSpeed 300 / 30
    int steps = 1;
    // The hero has to be nearer than 190. After 31 steps of 10 it stands at exactly 190, which is
    // not enough; the 32nd step brings it to 180, and the update after that changes the state.
    while (h->getActionState() == Game::ACTION_STATE_WALK && steps < 100) {
        h->updateStateForBattle(1.0f / 60);
        ++steps;
    }
    EXPECT_EQ(h->getActionState(), Game::ACTION_STATE_ATTACK);
    EXPECT_LT(h->getMapPos().distance(patient->getMapPos()), 190.0f);  // AttackRange 200 - 10
    EXPECT_EQ(steps, 33);  // 32 steps to 180, the 33rd update finds it in reach
    // Without its patient it stops.
    patient->setCurrentHP(0);
    // Put back to walking by hand, since the hero had already arrived. With its patient dead it
    // must go idle and keep no path that a later update could follow.
    h->setActionState(Game::ACTION_STATE_WALK);
    h->updateStateForBattle(1.0f / 60);
    EXPECT_EQ(h->getActionState(), Game::ACTION_STATE_IDLE);
    EXPECT_TRUE(h->getPath().empty());
}

TEST_F(HeroBattleTest, HealShotsOfAttackersHealAnAreaAndOfDefendersTheirPatient) {
    Game::Unit* patient = deploy(Game::kUnitBarbarian, 4, 0);
    for (bool offence : {true, false}) {
        Game::HeroDoruvenProjectile& shot =
            *pooled<Game::HeroDoruvenProjectile>(Game::kProjectileHeroDoruven, 380);
        // A new shot counts as an attacker's, so a defender's shot has to be told otherwise before
        // it lands.
        EXPECT_TRUE(shot.getIsOffence());
        shot.setIsOffence(offence);
        shot.setTargetObject(patient);
        shot.setSourceAndDestination(1000, engine::Vec2(0, 0), 380, patient->getMapPos(), 0);
        // The flight ends within a few steps; the cap only keeps a shot that never ends from
        // hanging the test.
        for (int i = 0; i < 100 && !shot.isEnded(); ++i) shot.updateState(Game::HeroShot::kStep);
        EXPECT_TRUE(shot.isEnded());
        Game::Projectile::destroy(&shot);
    }
    Game::HeroDoruvenProjectile& aimless =
        *pooled<Game::HeroDoruvenProjectile>(Game::kProjectileHeroDoruven, 380);
    // With no target the shot ends on its first update. The list below, read after it, still has
    // two entries, so it healed nobody.
    aimless.updateState(Game::HeroShot::kStep);
    EXPECT_TRUE(aimless.isEnded());
    Game::Projectile::destroy(&aimless);
    // The order follows the loop: the attacker's shot first, then the defender's. 19 is the number
    // of the shot's type.
    EXPECT_EQ(heroRules.strikes, (std::vector<std::string>{"area 19", "patient 19"}));
}

}  // namespace
}  // namespace villagetest
