// The troop kinds' own strikes on the battle clock: every kind strikes in a fixture battle, the
// same with and without views; blows follow the attack animations' frames (whose passes last
// AttackSpeed) or the attack timer; each kind's shot, sound and special rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "Base/Coordinates.h"
#include "Base/Random.h"
#include "Village/AnimationTiming.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleClock.h"
#include "Village/Battle/ProjectileLaunch.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/SpriteDelegates.h"
#include "Village/Unit/UnitKinds.h"
#include "engine/log.h"
#include "troop_fixture.h"

namespace villagetest {
namespace {

using Game::ProjectileShot;
using Game::Unit;

// AttackSpeed (ms) in whole 1/24 s time units, as the sheets are made.
int attackUnits(int milliseconds) { return (milliseconds * 24 + 500) / 1000; }

// A troop sheet of eleven animations; each attack has eight frames that last `units` in all.
Game::SheetTiming troopSheet(int units) {
    // Eleven animations of four frames at 2 units each; the loop below then replaces the first
    // three, the attack animations, with eight-frame ones.
    std::vector<std::vector<uint8_t>> times(11, std::vector<uint8_t>(4, 2));
    for (int anim = 0; anim < 3; ++anim) {
        std::vector<uint8_t> frames(8, static_cast<uint8_t>(units / 8));
        // The last frame takes the remainder, so the eight frames sum exactly to `units`. For 700
        // ms that is 17 units: seven frames of 2 and a last one of 3. For 1000 ms it is 24, eight
        // frames of 3.
        frames.back() = static_cast<uint8_t>(frames.back() + units % 8);
        times[static_cast<size_t>(anim)] = frames;
    }
    return Game::SheetTiming(times);
}

// Stands in for the battle's projectiles: it notes the shot and makes nothing fly, so a shot has
// no effect on its target here.
class RecordingLauncher final : public Game::ProjectileLauncher {
public:
    bool launch(const ProjectileShot& shot) override {
        // Noted before the answer is given, so a refused shot still counts as a strike in
        // struck().
        shots.push_back(shot);
        return made;
    }
    std::vector<ProjectileShot> shots;
    bool made = true;
};

class RecordingSounds final : public Game::VillagePlatformPort {
public:
    void playEffect(int effect) override { sounds.push_back(effect); }
    std::vector<int> sounds;
};

class RecordingScene final : public Game::VillageScenePort {
public:
    void playEffectWithCCB(engine::Vec2 p, const std::string& file) override {
        // The casts drop the fraction. A test that builds an expected position must cast the same
        // way, as the wall breaker's does.
        effects.push_back(file + " " + std::to_string(static_cast<int>(p.x)) + "," +
                          std::to_string(static_cast<int>(p.y)));
    }
    std::vector<std::string> effects;
};

// Gives every troop a recording view; the views answer no frame and never finish a rise.
class RecordingViews final : public Game::IUnitSpriteDelegate {
public:
    Game::IUnitObserver* loadUnitSprite(Game::UnitType, int, const engine::Vec2&, float, bool) override {
        // The list owns the views and hands out plain pointers. Each view is its own allocation,
        // so the pointers stay good while the list grows, but they die with this object: troops
        // must be gone before it is.
        views.push_back(std::make_unique<RecordingUnitView>());
        return views.back().get();
    }
    void loadUnitTombStoneSprite(const engine::Vec2&) override {}
    std::vector<std::unique_ptr<RecordingUnitView>> views;
};

// The clock drives the troops and the animation tick, nothing else.
struct TroopSteps final : Game::BattleSteps {
    bool getBattleBegan() const override { return true; }
    void updateOffenceUnitState(float dt) override {
        Game::Battle::current().world().updateOffenceUnitState(dt);
    }
    void updateAnimationState() override { Game::Battle::current().world().updateAnimationState(); }
};

// Turns a shot into one line of text, so that whole shots can be compared at once and logged
// beside the blows. The attack point and `vz` are not in it; tests that care about those read the
// shot itself.
std::string describe(const ProjectileShot& s) {
    std::string target = "none";
    // The checks run from building to hero and a later match overwrites an earlier one. A building
    // target reads "building" when the shot is marked asBuilding and "building object" when it is
    // not.
    if (s.target && s.target->asBuilding()) target = s.asBuilding ? "building" : "building object";
    if (s.target && s.target->asUnit()) target = "unit";
    if (s.target && s.target->asHero()) target = "hero";
    // Rounds to whole numbers, so a wrong fraction does not show in the text.
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "shot " + n(static_cast<float>(s.type)) + " side " + n(static_cast<float>(s.side)) + " h " +
           n(s.height) + " " + s.name + (s.hitEffect.empty() ? "" : "/" + s.hitEffect) + " " + target +
           (s.attacker ? " by shooter" : "") + " fly " + n(static_cast<float>(s.flyingType)) + " setup " +
           n(static_cast<float>(s.setup)) + " speed " + n(s.speed) + " z " + n(s.fromZ) + ">" + n(s.toZ);
}

// A battle with fixed troop data, made-up sheet timing and recorders in place of projectiles,
// sounds and scene effects. Tests place buildings and troops, tick `battleClock` by hand and read
// what the recorders and `rules.strikes` gathered; no real time passes.
class KindsTest : public TroopTest {
protected:
    void SetUp() override {
        TroopTest::SetUp();
        // Purged before loading so that the rows written below are the ones in force.
        Game::purgeCharacterTable();
        // A header, a row of types and two filler rows, then one level 1 row per kind.
        // Expectations further down rest on these numbers: damage 10 and 25 in the blows of the
        // barbarian and Tolvak, speed 200 in the flight test. The healer's damage is negative
        // because it heals.
        writeRes("CSV/characters.csv",
                 "TID,Level,Hitpoints,Speed,AttackRange,AttackSpeed,Damage,IsFlying,AirTargets,Animation,"
                 "Projectile,HitEffect\n"
                 "string,int,int,int,int,int,int,boolean,boolean,string,string,string\nfixture\nfixture\n"
                 "TID_BARBARIAN,1,400,200,40,1000,10,false,false,Barbarian_01,,\n"
                 "TID_ARCHER,1,200,200,160,1000,8,false,false,Archer_01,Arrow,\n"
                 "TID_GOBLIN,1,100,400,40,1000,12,false,false,Goblin_01,,\n"
                 "TID_GIANT,1,800,150,40,2000,30,false,false,Giant_01,,\n"
                 "TID_WALL_BREAKER,1,100,300,40,1000,12,false,false,WallBreaker_01,,\n"
                 "TID_GOBLIN_BALLOON,1,300,100,40,3000,50,true,false,Balloon_01,Bomb,\n"
                 "TID_WIZARD,1,150,200,150,1500,40,false,true,Wizard_01,WizardShot,WizardHit\n"
                 "TID_HEALER,1,500,200,250,700,-30,true,false,Healer_01,,HealerHit\n"
                 "TID_TOLVAK,1,600,200,40,1000,25,false,false,Tolvak_01,,\n"
                 "TID_DRAGON,1,1500,200,150,1500,140,true,true,Dragon_01,,DragonHit\n");
        ASSERT_TRUE(Game::loadCharacterTable("CSV"));
        // The goblin, the wall breaker and the balloon get no sheet. The period test relies on
        // this for the goblin and the balloon, which it expects to strike on their attack timer.
        for (const auto& [name, ms] : std::map<std::string, int>{{"Barbarian_01", 1000},
                                                                 {"Archer_01", 1000},
                                                                 {"Giant_01", 2000},
                                                                 {"Wizard_01", 1500},
                                                                 {"Healer_01", 700},
                                                                 {"Tolvak_01", 1000},
                                                                 {"Dragon_01", 1500}})
            Game::AnimationTiming::instance().setSheet(name + ".bin", troopSheet(attackUnits(ms)));
        // The battle and the ports are given addresses of this fixture's members, so TearDown has
        // to take them back before the members are destroyed.
        Game::Battle::current().setLauncher(&launcher);
        Game::setVillagePlatform(&platform);
        Game::setVillageScene(&sceneEffects);
        battleClock.start(&steps);
    }
    void TearDown() override {
        // The clock stops first, so that no step can reach a world that is being taken apart.
        battleClock.stop();
        // The troops' cursors point into the timing service.
        Game::Battle::current().world().clear();
        Game::AnimationTiming::instance().clear();
        // From here the recorders are unhooked, so nothing keeps a pointer into the fixture for
        // the next test to follow.
        Game::setVillageScene(nullptr);
        Game::setVillagePlatform(nullptr);
        Game::Battle::current().setLauncher(nullptr);
        TroopTest::TearDown();
    }

    // Everything struck so far: blows through the rules and shots.
    size_t struck() const { return rules.strikes.size() + launcher.shots.size(); }
    // Runs master ticks until `count` more strikes have come, or `seconds` have passed; gives
    // the tick of each.
    std::vector<uint64_t> runUntilStrikes(size_t count, int seconds = 30) {
        // Holds one entry per tick that brought a strike, not one per strike: two in the same tick
        // give one entry. When time runs out it is shorter than `count`, which is why callers
        // assert its size before indexing.
        std::vector<uint64_t> at;
        // Counting from here lets a test call this again without clearing the logs.
        const size_t start = struck();
        for (int t = 0; t < seconds * Game::BattleClock::kTicksPerSecond && struck() < start + count; ++t) {
            const size_t before = struck();
            battleClock.tick();
            if (struck() > before) at.push_back(battleClock.ticks());
        }
        return at;
    }
    // The tests usually put their cannon at (5, 0), so a troop set down here has a short way to go
    // before its first strike.
    Unit* deployNextTo(Game::UnitType type) { return deploy(type, 2, 2); }
    // A barbarian that stands hurt, for the healer to heal.
    Unit* hurtBarbarian(int x, int y) {
        Unit* b = deploy(Game::kUnitBarbarian, x, y);
        // 100 of the 400 hit points in the table, so there is something to heal. Recorded shots
        // heal nothing, so the patient does not fill up between strikes.
        b->setCurrentHP(100);
        // The patient has to keep out of the fight: struck() counts blows from anyone, and its own
        // would be mixed with the healer's.
        b->setActionState(Game::ACTION_STATE_STAND);
        return b;
    }
    // One run of the fixture battle: every kind deployed, 30 s on the clock; each event with its
    // master tick, in order.
    std::vector<std::string> fixtureBattle(bool withViews);

    RecordingLauncher launcher;
    RecordingSounds platform;
    RecordingScene sceneEffects;
    TroopSteps steps;
    Game::BattleClock battleClock;
};

// Drives both the deployment in the fixture battle and the check that each kind struck. A kind
// added here also needs a pattern in kindsThatStruck, or that check fails.
constexpr Game::UnitType kKinds[] = {
    Game::kUnitBarbarian,     Game::kUnitArcher, Game::kUnitGoblin, Game::kUnitGiant,  Game::kUnitWallBreaker,
    Game::kUnitBalloonGoblin, Game::kUnitWizard, Game::kUnitHealer, Game::kUnitTolvak, Game::kUnitDragon,
};

// Builds the same village and army from scratch on each call, so two calls can be compared event
// by event. The views are the one intended difference between them.
std::vector<std::string> KindsTest::fixtureBattle(bool withViews) {
    battle()->matchBegin();
    // Empties the village left by an earlier call; otherwise the second run would fight over a
    // doubled set of buildings.
    defender.clean();
    // The last argument fixes the building's id. The event texts carry these ids, and the
    // favourites and wall checks of the first test name them.
    build(defender, Game::kBuildingTownHall, 14, 0, 1);
    build(defender, Game::kBuildingCannon, 5, 0, 2);
    build(defender, Game::kBuildingGoldStorage, 5, 8, 3);
    build(defender, Game::kBuildingGoldCollector, 14, 10, 4);
    // Six walls in a row at x = -2, 0, 2, 4, 6 and 8, with ids 10 to 15.
    for (unsigned short i = 0; i < 6; ++i) build(defender, Game::kBuildingWall, 2 * i - 2, 18, 10 + i);
    battle()->matchEnd(&home, &defender, true, 180);
    Game::Battle::current().world().clear();
    RecordingViews views;
    // The ten kinds start in a column at x = -10, from y = -4 to y = 14 in steps of two, so they
    // do not share a cell.
    int y = -4;
    for (Game::UnitType type : kKinds) {
        Unit* u = deploy(type, -10, y);
        y += 2;
        if (withViews) u->setObserver(views.loadUnitSprite(type, 1, u->getMapPos(), u->getHeight(), false));
    }
    // Without someone hurt on its own side the healer would have no reason to fire, and the check
    // that each kind struck would fail.
    hurtBarbarian(-12, 8);
    // The battle's draws (the cells troops attack from) start from one seed.
    Game::setSeed(20261227);
    // A fresh clock rather than the fixture's, so the tick numbers written into the events start
    // from the same point in both runs.
    Game::BattleClock clock;
    clock.start(&steps);
    std::vector<std::string> events;
    // How far each log has been copied into `events`. They start at zero, so the four logs must be
    // emptied before the loop.
    size_t strikes = 0, shots = 0, sounds = 0, effects = 0;
    rules.strikes.clear();
    launcher.shots.clear();
    platform.sounds.clear();
    sceneEffects.effects.clear();
    for (int t = 0; t < 30 * Game::BattleClock::kTicksPerSecond; ++t) {
        clock.tick();
        const std::string at = std::to_string(clock.ticks()) + " ";
        // Within one tick the events are grouped by log: blows, shots, sounds, effects. The list
        // therefore shows the order between ticks, but not which of a blow and its sound came
        // first inside one.
        for (; strikes < rules.strikes.size(); ++strikes) events.push_back(at + rules.strikes[strikes]);
        for (; shots < launcher.shots.size(); ++shots) events.push_back(at + describe(launcher.shots[shots]));
        for (; sounds < platform.sounds.size(); ++sounds)
            events.push_back(at + "sound " + std::to_string(platform.sounds[sounds]));
        for (; effects < sceneEffects.effects.size(); ++effects)
            events.push_back(at + sceneEffects.effects[effects]);
    }
    clock.stop();
    if (withViews) {
        // Shows that the views really took part; if they were never called, equal logs would prove
        // nothing about them.
        for (const auto& v : views.views) EXPECT_FALSE(v->calls.empty());
    }
    // The troops hold pointers to the views, and `views` is destroyed on return, so the troops
    // have to go first.
    Game::Battle::current().world().clear();
    return events;
}

// Which kind made a blow or a shot, by what it left in the log.
std::set<int> kindsThatStruck(const std::vector<std::string>& events) {
    std::set<int> kinds;
    // The space after the number keeps "shot 5 " from matching a longer number such as 50. The
    // wizard has two entries because either shot counts as its strike.
    const std::map<std::string, int> byShot{
        {"shot 5 ", Game::kUnitArcher}, {"shot 10 ", Game::kUnitBalloonGoblin},
        {"shot 8 ", Game::kUnitWizard}, {"shot 7 ", Game::kUnitWizard},
        {"shot 9 ", Game::kUnitHealer}, {"shot 20 ", Game::kUnitDragon}};
    for (const std::string& e : events) {
        for (const auto& [text, kind] : byShot)
            if (e.find(text) != std::string::npos) kinds.insert(kind);
        const size_t by = e.find(" by ");
        // A wizard's shot also contains " by ", followed by "shooter", which std::stoi would throw
        // on. Asking for "attack building" first keeps such lines away from the conversion.
        if (e.find("attack building") != std::string::npos && by != std::string::npos)
            kinds.insert(std::stoi(e.substr(by + 4)));
        // These blows do not name the striker, so it is told by the damage at the end of the line:
        // "damage building 2 25" gives 25, Tolvak. This works because the barbarian's 10 and
        // Tolvak's 25 differ in the table; another amount gives 0.
        if (e.find("damage building") != std::string::npos) {
            const int damage = std::stoi(e.substr(e.rfind(' ') + 1));
            kinds.insert(damage == 10 ? Game::kUnitBarbarian : damage == 25 ? Game::kUnitTolvak : 0);
        }
    }
    return kinds;
}

TEST_F(KindsTest, InAFixtureBattleEveryKindStrikesTheSameWithAndWithoutViews) {
    const std::vector<std::string> headless = fixtureBattle(false);
    const std::vector<std::string> viewed = fixtureBattle(true);
    EXPECT_EQ(headless, viewed);
    // With the two logs equal, looking at one of them is enough for the rest of the test.
    const std::set<int> kinds = kindsThatStruck(headless);
    for (Game::UnitType type : kKinds) EXPECT_TRUE(kinds.count(type)) << "kind " << type << " never struck";
    // The wall breaker blew up on a wall (ids 10 to 15).
    EXPECT_EQ(std::count_if(headless.begin(), headless.end(),
                            [](const std::string& e) {
                                // Returns at the first wall that matches, so the count is of
                                // events. The one blow found here and the one explosion below
                                // belong to a troop that dies on its strike.
                                for (int wall = 10; wall <= 15; ++wall)
                                    if (e.find("attack building " + std::to_string(wall) + " by 5") !=
                                        std::string::npos)
                                        return true;
                                return false;
                            }),
              1);
    EXPECT_EQ(std::count_if(headless.begin(), headless.end(),
                            [](const std::string& e) {
                                return e.find("WallBreakerExplosionEffect") != std::string::npos;
                            }),
              1);
    // Favourites: goblins strike resource buildings (3, 4), giants the defence (the cannon, 2).
    const std::map<int, std::set<int>> favourites{{Game::kUnitGoblin, {3, 4}}, {Game::kUnitGiant, {2}}};
    for (const std::string& e : headless) {
        const size_t at = e.find("attack building ");
        const size_t by = e.find(" by ");
        if (at == std::string::npos || by == std::string::npos) continue;
        // 16 is the length of "attack building ". From "attack building 3 by 3" this reads
        // building 3, and the number after " by " is the kind.
        const int building = std::stoi(e.substr(at + 16));
        const auto f = favourites.find(std::stoi(e.substr(by + 4)));
        // Kinds without an entry may strike what they like.
        if (f != favourites.end()) {
            EXPECT_TRUE(f->second.count(building)) << e;
        }
    }
}

// The gaps between blows in master ticks (1/120 s): a pass of the attack animation, or the
// attack timer counted on the 1/60 s step.
TEST_F(KindsTest, StrikePeriodsFollowAttackSpeed) {
    build(defender, Game::kBuildingCannon, 5, 0);
    // Updates of 1/60 s until the attack timer reaches `ms`, summed as the troop sums them.
    auto timerTicks = [](int ms) {
        // Summed in floats rather than divided, because rounding can make the timer need one
        // update more than the exact quotient. For 1000 ms that is 60 updates, or 61 if the sum
        // falls just short of 1.
        float timer = 0;
        int updates = 0;
        while (timer < static_cast<float>(ms) / 1000.0f) {
            timer += Game::BattleClock::kUnitDt;
            ++updates;
        }
        return updates * Game::BattleClock::kUnitTicks;
    };
    struct Case {
        Game::UnitType type;
        int attackSpeed;
        bool onFrames;
    };
    const Case cases[] = {
        {Game::kUnitBarbarian, 1000, true},      {Game::kUnitArcher, 1000, true},
        {Game::kUnitGiant, 2000, true},          {Game::kUnitWizard, 1500, true},
        {Game::kUnitHealer, 700, true},          {Game::kUnitTolvak, 1000, true},
        {Game::kUnitDragon, 1500, true},         {Game::kUnitGoblin, 1000, false},
        {Game::kUnitBalloonGoblin, 3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The patient must be there before the healer looks for a target.
        if (c.type == Game::kUnitHealer) hurtBarbarian(4, -4);
        Unit* u = deployNextTo(c.type);
        EXPECT_EQ(u->strikesOnFrames(), c.onFrames);
        const std::vector<uint64_t> at = runUntilStrikes(5);
        ASSERT_EQ(at.size(), 5u);
        // A barbarian's 24 units at 5 ticks each make 120 ticks. The healer's 700 ms round to 17
        // units, so its period is 85 ticks, slightly more than 700 ms.
        const int period = c.onFrames ? attackUnits(c.attackSpeed) * Game::BattleClock::kAnimationTicks
                                      : timerTicks(c.attackSpeed);
        // A frame shows on the animation tick, the troop sees it on its next 1/60 s step.
        for (size_t i = 1; i < at.size(); ++i)
            EXPECT_NEAR(static_cast<double>(at[i] - at[i - 1]), period, 1.0) << i;
        // Three periods from the second strike to the fifth, still within one tick. The check on
        // single gaps would let an error of one tick add up to three; this one shows that the
        // rounding does not build up.
        EXPECT_NEAR(static_cast<double>(at.back() - at[1]), 3.0 * period, 1.0);
        // The next kind must strike alone, since runUntilStrikes cannot tell whose strike it
        // counts. The cannon stays for all the cases.
        Game::Battle::current().world().clear();
        rules.strikes.clear();
        launcher.shots.clear();
    }
}

TEST_F(KindsTest, HastedTheFramesAreShorterAndBlowsComeSooner) {
    build(defender, Game::kBuildingCannon, 5, 0);
    Unit* u = deployNextTo(Game::kUnitBarbarian);
    RecordingUnitView view;
    u->setObserver(&view);
    // One ordinary blow first, so that the haste lands on a troop already in its attack.
    ASSERT_EQ(runUntilStrikes(1).size(), 1u);
    Game::SpellEntry haste;
    haste.Level = 1;
    haste.SpeedBoost = 20;
    haste.DamageBoostPercent = 50;
    // The troop is given the address of a local entry, which has to stay alive while the spell
    // works on it.
    u->setAttachedSpell(&haste);
    u->setSpelledState(Game::SPELLED_HASTE);
    u->onSpellHasted();
    EXPECT_EQ(u->getAnimation().reduction, 1);
    const std::vector<uint64_t> at = runUntilStrikes(4);
    ASSERT_EQ(at.size(), 4u);
    const Game::SheetTiming* sheet = Game::AnimationTiming::instance().sheet("Barbarian_01.bin");
    // The length of a hasted pass is asked of the timing service, with the same reduction of 1 the
    // troop now shows, and is only required to be shorter than the usual 24 units.
    const int hasted = Game::AnimationTiming::passTicks(*sheet, u->getAnimation().anim, 1);
    EXPECT_LT(hasted, attackUnits(1000));
    // Two passes, from the second hasted blow to the fourth. The first is left out as a starting
    // point because the pass that led to it began before the haste.
    EXPECT_NEAR(static_cast<double>(at[3] - at[1]), 2.0 * hasted * Game::BattleClock::kAnimationTicks, 1.0);
    u->onSpelledEnded(Game::kProjectileHaste);
    EXPECT_EQ(u->getAnimation().reduction, 0);
}

// One blow per pass: however long the fire frame shows, it strikes once, and again only after
// the re-arm frame.
TEST_F(KindsTest, ABarbarianOnItsFireFrameStrikesOnceUntilTheNextFrame) {
    build(defender, Game::kBuildingCannon, 5, 0);
    Unit* u = deployNextTo(Game::kUnitBarbarian);
    ASSERT_EQ(runUntilStrikes(1).size(), 1u);
    const Game::AttackFrames frames = Game::AnimationTiming::troopFrames(Game::kUnitBarbarian);
    // runUntilStrikes stops on the tick of the blow, so the troop is still on the fire frame and
    // its fired flag is up.
    EXPECT_EQ(u->getAnimation().frame, frames.fire);
    EXPECT_TRUE(u->getFired());
    const size_t before = struck();
    int updatesOnFire = 0;
    while (u->getAnimation().frame == frames.fire) {
        battleClock.tick();
        // Adds one on ticks where the troops also take their 1/60 s step, so this counts the
        // chances the barbarian had to strike again.
        updatesOnFire += battleClock.ticks() % Game::BattleClock::kUnitTicks == 0;
    }
    // The fire frame lasts 3 units, 15 ticks, so several troop steps fall within it. Without this
    // check the one below could pass just because the troop was never updated.
    EXPECT_GT(updatesOnFire, 2);
    EXPECT_EQ(struck(), before);
    // The next frame re-arms it on the troop's next step.
    EXPECT_EQ(u->getAnimation().frame, frames.rearm);
    battleClock.tick(Game::BattleClock::kUnitTicks);
    EXPECT_FALSE(u->getFired());
}

// What one kind must show at its first strike. `firstStrike` is either a line of the rules' log or
// the text describe() gives for a shot; `diesOnIt` also stands for one explosion effect in the
// scene.
struct KindRule {
    Game::UnitType type;
    float height;
    float push;
    std::string firstStrike;  // %C: the cannon's id
    std::vector<int> sounds;
    bool diesOnIt;
};

TEST_F(KindsTest, EachKindsHeightPushShotAndSound) {
    Game::Building* cannon = build(defender, Game::kBuildingCannon, 5, 0);
    const std::string c = std::to_string(cannon->getId());
    // "damage building" lines end in the damage, "attack building" lines in the kind. The healer
    // and the dragon have no Projectile in the table, and their shots carry the Animation name
    // instead: Healer_01 and Dragon_01.
    const KindRule rules_[] = {
        {Game::kUnitBarbarian, 0, 140, "damage building %C 10", {29}, false},
        {Game::kUnitArcher,
         0,
         30,
         "shot 5 side 0 h 45 Arrow building fly 1 setup 1 speed 600 z 45>0",
         {17},
         false},
        {Game::kUnitGoblin, 0, 35, "attack building %C by 3", {59}, false},
        {Game::kUnitGiant, 0, 0, "attack building %C by 4", {57}, false},
        {Game::kUnitWallBreaker, 0, 40, "attack building %C by 5", {}, true},
        {Game::kUnitBalloonGoblin,
         320,
         0,
         "shot 10 side 0 h 290 Bomb building fly 1 setup 1 speed 0 z 320>0",
         {20},
         false},
        {Game::kUnitWizard,
         0,
         30,
         "shot 8 side 1 h 0 WizardShot/WizardHit building object by shooter fly 1 setup 1 speed 1500 z 0>0",
         {112},
         false},
        {Game::kUnitHealer,
         140,
         0,
         "shot 9 side 0 h 340 Healer_01/HealerHit unit fly 1 setup 1 speed 700 z 340>0",
         {70},
         false},
        {Game::kUnitTolvak, 0, 0, "damage building %C 25", {96}, false},
        {Game::kUnitDragon,
         155.65f,
         0,
         "shot 20 side 0 h 0 Dragon_01/DragonHit building object fly 1 setup 1 speed 0 z 0>0",
         {70},
         false},
    };
    for (const KindRule& r : rules_) {
        SCOPED_TRACE(r.type);
        if (r.type == Game::kUnitHealer) hurtBarbarian(4, -4);
        Unit* u = deployNextTo(r.type);
        EXPECT_FLOAT_EQ(u->getHeight(), r.height);
        EXPECT_FLOAT_EQ(u->getPushStrength(), r.push);
        // Emptied after deployment, so that the sounds compared below belong to the approach and
        // the strike.
        platform.sounds.clear();
        sceneEffects.effects.clear();
        ASSERT_EQ(runUntilStrikes(1).size(), 1u);
        std::string expected = r.firstStrike;
        if (const size_t at = expected.find("%C"); at != std::string::npos) expected.replace(at, 2, c);
        // A kind leaves its first strike in one of the two logs. If the rules saw no blow, the
        // strike that was waited for must be a shot, so `front()` has something to give.
        EXPECT_EQ(rules.strikes.empty() ? describe(launcher.shots.front()) : rules.strikes.front(), expected);
        EXPECT_EQ(platform.sounds, r.sounds);
        EXPECT_EQ(u->isDestroyed(), r.diesOnIt);
        EXPECT_EQ(sceneEffects.effects.size(), r.diesOnIt ? 1u : 0u);
        Game::Battle::current().world().clear();
        rules.strikes.clear();
        launcher.shots.clear();
    }
}

// Calls attackTarget directly without ticking the clock, so the target's state is exactly what the
// test set when the arrow is made.
TEST_F(KindsTest, AnArcherShootsHomingAtAWalkingTroopAndFixedAtAStandingOne) {
    Unit* archer = deployNextTo(Game::kUnitArcher);
    // Created for the defender and not through deploy, so the test itself destroys it at the end.
    Unit* target = Unit::create(&defender, Game::kUnitBarbarian, 1, cellCentre(6, 2));
    for (const auto& [state, expected] : std::vector<std::pair<Game::ActionState, std::string>>{
             {Game::ACTION_STATE_WALK, "shot 5 side 0 h 45 Arrow unit fly 0 setup 2 speed 600 z 45>0"},
             {Game::ACTION_STATE_IDLE, "shot 5 side 0 h 45 Arrow unit fly 1 setup 1 speed 600 z 45>0"}}) {
        target->setActionState(state);
        archer->setTarget(target);
        archer->attackTarget();
        ASSERT_FALSE(launcher.shots.empty());
        EXPECT_EQ(describe(launcher.shots.back()), expected);
        if (state == Game::ACTION_STATE_WALK) {
            // describe() leaves `vz` out, so the homing arrow's value is checked here.
            EXPECT_FLOAT_EQ(launcher.shots.back().vz, 1000);
        }
    }
    // The archer lets go of its target before the target is destroyed; the other way round it
    // would keep a pointer to a dead troop.
    archer->setTarget(nullptr);
    Unit::destroy(target);
}

TEST_F(KindsTest, TheDragonBreathesFromAboveItTowardItsFacing) {
    build(defender, Game::kBuildingCannon, 5, 0);
    // The cast holds because the kind deployed is the dragon; breathPoint is called through this
    // type.
    auto* dragon = static_cast<Game::DragonUnit*>(deployNextTo(Game::kUnitDragon));
    const engine::Vec2 at = dragon->getMapPos();
    const float h = 155.65f;
    struct Facing {
        Game::DirectionX x;
        Game::DirectionY y;
        engine::Vec2 offset;
    };
    // Left is not the mirror image of right, so each of the six facings has its own offset.
    const Facing facings[] = {
        {Game::DIRECTION_X_RIGHT, Game::DIRECTION_Y_UP, {0, 220}},
        {Game::DIRECTION_X_RIGHT, Game::DIRECTION_Y_DOWN, {250, -20}},
        {Game::DIRECTION_X_RIGHT, Game::DIRECTION_Y_MIDDLE, {150, 130}},
        {Game::DIRECTION_X_LEFT, Game::DIRECTION_Y_UP, {-230, 0}},
        {Game::DIRECTION_X_LEFT, Game::DIRECTION_Y_MIDDLE, {-170, -200}},
        {Game::DIRECTION_X_LEFT, Game::DIRECTION_Y_DOWN, {20, -230}},
    };
    for (const Facing& f : facings) {
        dragon->setDirection(f.x, f.y);
        const engine::Vec2 p = dragon->breathPoint();
        // The point is the map position moved by (-h, +h), plus the offset of the facing. Right
        // and down gives (-155.65 + 250, 155.65 - 20), which is (94.35, 135.65) from the dragon.
        EXPECT_FLOAT_EQ(p.x, at.x - h + f.offset.x);
        EXPECT_FLOAT_EQ(p.y, at.y + h + f.offset.y);
    }
    // Facing (1, 2): from its position + (-155.65, 375.65); the breath starts no attack timer.
    dragon->setDirection(Game::DIRECTION_X_RIGHT, Game::DIRECTION_Y_UP);
    ASSERT_EQ(runUntilStrikes(1).size(), 1u);
    EXPECT_GT(dragon->getAttackTimer(), 0);
    const ProjectileShot& breath = launcher.shots.front();
    // Compared with the point asked after the strike, so it follows the place and facing the
    // dragon ended up with, even if it turned since the call above.
    EXPECT_FLOAT_EQ(breath.point.x, dragon->breathPoint().x);
    EXPECT_FLOAT_EQ(breath.point.y, dragon->breathPoint().y);
}

TEST_F(KindsTest, AHealerWhoseTargetIsWholeGoesIdleWithoutFiring) {
    build(defender, Game::kBuildingCannon, 5, 0);
    Unit* patient = hurtBarbarian(4, -4);
    Unit* healer = deployNextTo(Game::kUnitHealer);
    // Stops on the first tick in the attack state, before the fire frame is reached; that leaves
    // room to make the patient whole before a shot. The limit is 1200 ticks, ten seconds.
    for (int t = 0; t < 1200 && healer->getActionState() != Game::ACTION_STATE_ATTACK; ++t)
        battleClock.tick();
    ASSERT_EQ(healer->getActionState(), Game::ACTION_STATE_ATTACK);
    EXPECT_EQ(healer->getTarget(), patient);
    // 400 is the barbarian's full hit points in the table.
    patient->setCurrentHP(400);
    // One troop step is enough: the healer has to notice on its very next update, not at the end
    // of the pass.
    battleClock.tick(Game::BattleClock::kUnitTicks);
    EXPECT_EQ(healer->getActionState(), Game::ACTION_STATE_IDLE);
    EXPECT_FALSE(healer->getFired());
    EXPECT_TRUE(launcher.shots.empty());
}

// Flying straight, on the fixed step: the per-update moves do not depend on the frame rate.
TEST_F(KindsTest, TheDragonAndTheHealerFlyStraightByTheirMovePerUpdate) {
    build(defender, Game::kBuildingCannon, 5, 20);
    Unit* dragon = deploy(Game::kUnitDragon, -20, -20);
    Unit* patient = hurtBarbarian(20, -20);
    Unit* healer = deploy(Game::kUnitHealer, -20, -20);
    // Both have to be under way before the positions are taken, or the measured stretch would
    // include steps standing still.
    for (int t = 0; t < 1200 && (dragon->getActionState() != Game::ACTION_STATE_WALK ||
                                 healer->getActionState() != Game::ACTION_STATE_WALK);
         ++t)
        battleClock.tick();
    ASSERT_EQ(dragon->getActionState(), Game::ACTION_STATE_WALK);
    ASSERT_EQ(healer->getActionState(), Game::ACTION_STATE_WALK);
    const engine::Vec2 d0 = dragon->getMapPos();
    const engine::Vec2 h0 = healer->getMapPos();
    battleClock.tick(10 * Game::BattleClock::kUnitTicks);
    // Each step is cut to a whole number before it is added up: 200 / 60 gives 3, so ten steps
    // make 30 and not 33.3. The healer's integer 200 / 30 gives 6, so 60.
    EXPECT_NEAR(dragon->getMapPos().distance(d0), 10 * std::floor(200.0f / 60), 1e-3);  // 3 a step
    EXPECT_NEAR(healer->getMapPos().distance(h0), 10 * (200 / 30), 1e-3);               // 6 a step
    // Straight at the target.
    const engine::Vec2 toward = patient->getMapPos() - h0;
    const engine::Vec2 moved = healer->getMapPos() - h0;
    // The cross product divided by the length of `toward` is the distance off the straight line.
    // Scaling the tolerance by that length allows 0.01 map units sideways, however far the patient
    // is.
    EXPECT_NEAR(toward.x * moved.y - toward.y * moved.x, 0, 1e-2 * toward.length());
}

TEST_F(KindsTest, AWallBreakerBlowsUpOnItsWallOnceAndDiesInTheSameUpdate) {
    // The wall stands near the breaker's cell and the cannon further off, so the wall is the one
    // to be hit.
    Game::Building* wall = build(defender, Game::kBuildingWall, 4, 2);
    build(defender, Game::kBuildingCannon, 12, 0);
    Unit* breaker = deployNextTo(Game::kUnitWallBreaker);
    RecordingUnitView view;
    breaker->setObserver(&view);
    int updates = 0;
    while (!breaker->isDestroyed() && updates < 60 * 10) {
        // Advances one whole troop step at a time, up to 600 of them, ten seconds.
        battleClock.tick(Game::BattleClock::kUnitTicks);
        ++updates;
    }
    ASSERT_TRUE(breaker->isDestroyed());
    EXPECT_EQ(rules.strikes,
              std::vector<std::string>{"attack building " + std::to_string(wall->getId()) + " by 5"});
    // Guards the index below, which would wrap around on a shorter list. The view must hear of the
    // sacrifice before it is removed.
    ASSERT_GE(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[view.calls.size() - 2], "sacrifice 5");
    EXPECT_EQ(view.calls.back(), "remove");
    // The effect is placed in scene coordinates, so the breaker's map position is converted before
    // the comparison.
    const engine::Vec2 scene = Game::transformMapPosToCCNodePos(breaker->getMapPos());
    EXPECT_EQ(sceneEffects.effects, std::vector<std::string>{"WallBreakerExplosionEffect " +
                                                             std::to_string(static_cast<int>(scene.x)) + "," +
                                                             std::to_string(static_cast<int>(scene.y))});
    // Another second of battle, to show that the dead breaker does not strike again.
    battleClock.tick(60 * Game::BattleClock::kUnitTicks);
    EXPECT_EQ(rules.strikes.size(), 1u);
}

TEST_F(KindsTest, AShotTheBattleCannotMakeIsLostWithAFailedCheck) {
    build(defender, Game::kBuildingCannon, 5, 0);
    // The recorder still notes a refused shot, so runUntilStrikes below can wait for it as for any
    // strike.
    launcher.made = false;
    deployNextTo(Game::kUnitArcher);
    // Starts after deployment, so the captured lines come from the ticks that lead to the shot.
    engine::LogCapture log;
    ASSERT_EQ(runUntilStrikes(1).size(), 1u);
    EXPECT_TRUE(log.contains("UnitKinds.cpp function:attackTarget")) << log.joined();
}

// Without the timing of its sheet a kind strikes on its attack interval, once per kind said.
TEST_F(KindsTest, AKindWithoutItsSheetTimingStrikesOnItsAttackInterval) {
    build(defender, Game::kBuildingCannon, 5, 0);
    // The world goes before the timing, as in TearDown, because troops point into it. The giant is
    // deployed after both, so it finds no sheet.
    Game::Battle::current().world().clear();
    Game::AnimationTiming::instance().clear();
    Unit* u = deployNextTo(Game::kUnitGiant);
    EXPECT_FALSE(u->strikesOnFrames());
    const std::vector<uint64_t> at = runUntilStrikes(3);
    ASSERT_EQ(at.size(), 3u);
    // 2000 ms are 120 updates of 1/60 s, 240 ticks. The slack of 2 is one update, which the float
    // sum of the timer may need on top.
    EXPECT_NEAR(static_cast<double>(at[2] - at[1]), 120 * Game::BattleClock::kUnitTicks, 2.0);
}

}  // namespace
}  // namespace villagetest
