// A fixture battle without views replays from the seed and the deployments it sent, and a rerun
// of it gives the same; in it every defence kind fires and every troop kind strikes. Random
// battles (villages, armies, scripts and seeds) replay alike too; their count is the setting
// VILLAGE_BATTLE_CASES.
#include <map>
#include <random>

#include "Base/GameTypes.h"
#include "Base/Random.h"
#include "Projectile/ProjectileRules.h"
#include "Village/Battle/BattleRules.h"
#include "Village/VillageBattle.h"
#include "battle_fixture.h"

namespace {

using battletest::edgePoint;

// Counts the troops' strikes by kind and passes each on to the battle's rules.
class CountingRules final : public Game::BattleRules {
public:
    // The wrapped rules are kept by reference and not owned, so they must outlive this object.
    explicit CountingRules(Game::BattleRules& battle) : battle_(battle) {}

    // The strike is counted before it is passed on, under the kind of the troop that strikes. The
    // target does not matter: blows on buildings, units and heroes add to the same entry.
    void attackBuildingByUnit(Game::Building* b, Game::UnitType type, int level, float boost) override {
        ++strikes[type];
        battle_.attackBuildingByUnit(b, type, level, boost);
    }
    void attackUnitByUnit(Game::Unit* u, Game::UnitType type, int level) override {
        ++strikes[type];
        battle_.attackUnitByUnit(u, type, level);
    }
    void attackHeroByUnit(Game::Hero* h, Game::UnitType type, int level) override {
        ++strikes[type];
        battle_.attackHeroByUnit(h, type, level);
    }
    // Heroes' strikes go through uncounted. The map is keyed by plain numbers, so a hero type
    // counted there could be taken for the troop kind with the same number.
    void attackBuildingByHero(Game::Building* b, Game::HeroType type, int level, float boost) override {
        battle_.attackBuildingByHero(b, type, level, boost);
    }
    void attackUnitByHero(Game::Unit* u, Game::HeroType type, int level) override {
        battle_.attackUnitByHero(u, type, level);
    }
    void attackHeroByHero(Game::Hero* h, Game::HeroType type, int level) override {
        battle_.attackHeroByHero(h, type, level);
    }
    // Shots of buildings are only passed on here; their hits are counted by projectile in
    // CountingProjectileRules.
    void attackObjectByBuilding(engine::Vec2 p, Game::ITargetObject* t, Game::ProjectileType type,
                                int level) override {
        battle_.attackObjectByBuilding(p, t, type, level);
    }
    void attackObjectByBuilding(engine::Vec2 p, Game::ProjectileType type, int level, bool flying) override {
        battle_.attackObjectByBuilding(p, type, level, flying);
    }
    void attackObjectByHealerTarget(engine::Vec2 p, Game::ProjectileType type, int level,
                                    bool flag) override {
        battle_.attackObjectByHealerTarget(p, type, level, flag);
    }
    void spellUnit(engine::Vec2 p, Game::ProjectileType type, int level) override {
        battle_.spellUnit(p, type, level);
    }
    // Counts calls, not the damage they do. The call names no troop kind, so these blows cannot be
    // added to strikes.
    void damageBuilding(Game::Building* b, int damage, int attacker) override {
        ++blows;
        battle_.damageBuilding(b, damage, attacker);
    }
    void damageUnit(Game::Unit* u, int damage) override { battle_.damageUnit(u, damage); }
    void damageHero(Game::Hero* h, int damage) override { battle_.damageHero(h, damage); }

    // Reading a kind that never struck through [] adds it with 0, so a check on it fails as an
    // ordinary expectation and does not throw.
    std::map<int, uint32_t> strikes;  // troop kind -> strikes
    uint32_t blows = 0;               // melee damage on buildings

private:
    Game::BattleRules& battle_;
};

// Counts the impacts of the shots by projectile; the battle resolves them as before.
class CountingProjectileRules final : public Game::ProjectileRules {
public:
    // The base class is named in the call because an unqualified one would come back to this
    // override and never end.
    void attackObjectByBuilding(engine::Vec2 p, Game::ITargetObject* t, Game::ProjectileType type,
                                int level) override {
        ++impacts[type];
        ProjectileRules::attackObjectByBuilding(p, t, type, level);
    }
    // Both overloads add to the same entry, so a projectile's count covers hits on a target object
    // and hits on a point.
    void attackObjectByBuilding(engine::Vec2 p, Game::ProjectileType type, int level, bool flying) override {
        ++impacts[type];
        ProjectileRules::attackObjectByBuilding(p, type, level, flying);
    }

    std::map<int, uint32_t> impacts;  // projectile -> impacts
};

// Every troop kind, several of each; the flyers come after the ground troops they follow.
std::map<uint32_t, uint32_t> everyKind() {
    std::map<uint32_t, uint32_t> army;
    // 61 troops in all. Entry 0 belongs to kind 1, hence the type - 1 below.
    const uint32_t counts[battletest::kTroopKinds] = {10, 10, 8, 6, 6, 6, 6, 3, 3, 3};
    // The kind is in the upper 16 bits of the key and 1 in the lower, so kind 3 gets key 0x30001
    // and 8 troops. The map sorts by key, which makes the kinds go out in ascending order.
    for (uint32_t type = 1; type <= battletest::kTroopKinds; ++type) army[type << 16 | 1] = counts[type - 1];
    return army;
}

// The army by kind, a kind's troops spread over the four sides, one every 6 steps from 1 s on.
std::vector<Game::ScriptedDeployment> edgeScript(const std::map<uint32_t, uint32_t>& army) {
    std::vector<Game::ScriptedDeployment> out;
    // The frame runs on from one kind to the next and is not reset. With the army of everyKind,
    // kind 1 takes frames 60 to 114, kind 2 starts at 120 and the last of the 61 troops goes out
    // at frame 420.
    uint32_t frame = 60;
    // The side changes with each troop, and the offset along it after every four, through the
    // integer division i / 4: troops 0 to 3 get -0.6, 4 to 7 get -0.2, then 0.2 and 0.6, and troop
    // 16 is back at -0.6.
    for (const auto& [key, count] : army)
        for (uint32_t i = 0; i < count; ++i, frame += 6)
            out.push_back({frame, Game::kTapeTroop, key >> 16, key & 0xFFFF,
                           edgePoint(static_cast<int>(i), -0.6f + 0.4f * static_cast<float>(i / 4 % 4))});
    return out;
}

// A random battle of troops: the villages' and the battle's seeds, an army and its script.
struct RandomBattle {
    // The attacker's village is built from villageSeed and the defender's from villageSeed + 1;
    // seed is for the battle itself.
    uint32_t villageSeed = 0, seed = 0;
    std::map<uint32_t, uint32_t> army;
    std::vector<Game::ScriptedDeployment> script;
};

class ReplayTest : public battletest::FixtureBattleTest {
protected:
    // The number and order of the draws are part of the contract. One more or one fewer shifts
    // every later battle of the sequence, and the test that picks battles 635 and 813 would then
    // get others.
    static RandomBattle draw(std::mt19937& random) {
        RandomBattle b;
        b.villageSeed = random();
        b.seed = random();
        // This is the number of picks, from 1 to kTroopKinds, not of different kinds, since a kind
        // can be picked again.
        const int kinds = 1 + static_cast<int>(random() % battletest::kTroopKinds);
        // A repeated kind adds to its entry: picks of 3 and 5 troops of one kind give 8. The right
        // side of += is evaluated first, so the first number drawn sets the count (1 to 8) and the
        // second the kind.
        for (int k = 0; k < kinds; ++k)
            b.army[(1 + random() % battletest::kTroopKinds) << 16 | 1] += 1 + random() % 8;
        // The script is drawn once the army is complete, in key order, so it holds one deployment
        // for each troop, including those of repeated picks. These draws use the same generator,
        // so a bigger army moves it further on.
        for (const auto& [key, count] : b.army)
            for (uint32_t i = 0; i < count; ++i)
                b.script.push_back(randomDeployment(random, Game::kTapeTroop, key >> 16, key & 0xFFFF));
        return b;
    }
};

TEST_F(ReplayTest, AFixtureBattleReplaysFromWhatItSentAndRerunsAlike) {
    const devserver::FixtureVillage attackerFixture = fixture(2, "Chief");
    const devserver::FixtureVillage defenderFixture = fixture(3, "Neighbour");
    // A defence missing from the fixture stops the test here by its type, and does not show up
    // later as a projectile that never landed.
    for (int type :
         {Game::kBuildingCannon, Game::kBuildingArcherTower, Game::kBuildingWizardTower,
          Game::kBuildingAirDefense, Game::kBuildingMortar, Game::kBuildingXBow, Game::kBuildingTeslaTower,
          Game::kBuildingWall, Game::kBuildingGoldStorage, Game::kBuildingElixirStorage})
        ASSERT_GT(defenderFixture.count(static_cast<uint8_t>(type)), 0u) << "building type " << type;
    const std::map<uint32_t, uint32_t> army = everyKind();
    const std::vector<Game::ScriptedDeployment> script = edgeScript(army);

    // Every village is read at once: the collectors' stored values follow the clock.
    auto attacker = village(attackerFixture, 1, &army), defender = village(defenderFixture, 2);
    auto rerunAttacker = village(attackerFixture, 1, &army), rerunDefender = village(defenderFixture, 2);
    // Each of the three runs has its own pair of villages, so none starts from one that an earlier
    // battle has been fought on.
    auto replayArmy = village(attackerFixture, 1, &army), replayDefender = village(defenderFixture, 2);

    // The rules to wrap are fetched before the counter is installed. Fetched afterwards, they
    // could be the counter itself, which would then forward to itself.
    CountingRules rules(Game::battleRules());
    CountingProjectileRules shots;
    Game::setBattleRules(&rules);
    Game::setProjectileRules(&shots);
    Game::BattleDigests liveDigests, rerunDigests, replayDigests;
    const Game::HeadlessResult live =
        Game::runHeadlessBattle(*attacker, *defender, 0x5EED0412, script, 180, &liveDigests);
    // Both counters are locals installed through global setters, so they are taken out right after
    // the run, before the ASSERT below can leave the test with the pointers still set.
    Game::setProjectileRules(nullptr);
    Game::setBattleRules(nullptr);
    ASSERT_TRUE(live.ended) << battletest::describe(live);
    // The script has 61 deployments, so the tape must have 61 entries.
    EXPECT_EQ(live.tape.size(), script.size()) << "every troop went out";
    EXPECT_FALSE(live.destroyed.empty());

    // Barbarians' and Tolvaks' blows are plain damage, which names no kind.
    for (int type : {Game::kUnitArcher, Game::kUnitGoblin, Game::kUnitGiant, Game::kUnitWallBreaker,
                     Game::kUnitBalloonGoblin, Game::kUnitWizard, Game::kUnitDragon})
        EXPECT_GT(rules.strikes[type], 0u) << "troop kind " << type << " never struck";
    // A total without kinds: it shows that melee blows fell on buildings, not which troops dealt
    // them.
    EXPECT_GT(rules.blows, 0u);
    for (int projectile :
         {Game::kProjectileCannonBall, Game::kProjectileArcherTowerArrow, Game::kProjectileWizardTowerShot,
          Game::kProjectileRocket, Game::kProjectileMortarShell, Game::kProjectileXBowBolt,
          Game::kProjectileTeslaBolt})
        EXPECT_GT(shots.impacts[projectile], 0u) << "projectile " << projectile << " never landed";

    // The rerun has the same seed, script and limit but no counters installed, so its match also
    // shows that counting did not change the live battle.
    const Game::HeadlessResult rerun =
        Game::runHeadlessBattle(*rerunAttacker, *rerunDefender, 0x5EED0412, script, 180, &rerunDigests);
    EXPECT_TRUE(battletest::sameOutcome(live, rerun)) << battletest::describe(live) << "\n"
                                                      << battletest::describe(rerun);
    EXPECT_EQ(rerun.tape.size(), live.tape.size());
    // A result of -1 means that no digest differs. This follows the course of the battle, where
    // sameOutcome compares how it came out.
    EXPECT_EQ(battletest::firstDifference(liveDigests, rerunDigests), -1);

    // The replay is not given the script, only the tape, seed and length that the live battle
    // reported.
    const Game::HeadlessResult replay = Game::replayHeadlessBattle(*replayArmy, *replayDefender, live.tape,
                                                                   live.seed, live.seconds, &replayDigests);
    EXPECT_TRUE(battletest::sameOutcome(live, replay)) << battletest::describe(live) << "\n"
                                                       << battletest::describe(replay);
    EXPECT_EQ(battletest::firstDifference(liveDigests, replayDigests), -1);
}

TEST_F(ReplayTest, ABattleCutAtItsLimitReportsWhereItStoppedAndReplaysToThere) {
    const devserver::FixtureVillage attackerFixture = fixture(2, "Chief");
    const devserver::FixtureVillage defenderFixture = fixture(3, "Neighbour");
    const std::map<uint32_t, uint32_t> army = everyKind();
    const std::vector<Game::ScriptedDeployment> script = edgeScript(army);
    for (uint32_t limit : {1u, 25u, 61u}) {
        // Fresh villages for each limit, so that every cut battle starts from the same state.
        auto attacker = village(attackerFixture, 1, &army), defender = village(defenderFixture, 2);
        auto replayArmy = village(attackerFixture, 1, &army), replayDefender = village(defenderFixture, 2);
        Game::BattleDigests liveDigests, replayDigests;
        const Game::HeadlessResult cut =
            Game::runHeadlessBattle(*attacker, *defender, 0x5EED0412, script, limit, &liveDigests);
        EXPECT_FALSE(cut.ended) << limit << " s";
        EXPECT_EQ(cut.seconds, limit);
        // Frames count from the battle stage's first step: one short of the limit's whole second.
        EXPECT_EQ(cut.endFrame, limit * 60 - 1);
        // Even the battle cut after 1 s must have sent something, or its replay would prove
        // little.
        EXPECT_FALSE(cut.tape.empty());

        const Game::HeadlessResult replay = Game::replayHeadlessBattle(*replayArmy, *replayDefender, cut.tape,
                                                                       cut.seed, cut.seconds, &replayDigests);
        EXPECT_TRUE(replay.ended);
        // A replay that reaches its given length counts as ended, while the cut battle does not.
        // That one difference is expected, so it is evened out in a copy before the comparison,
        // and the message still prints the replay as it was.
        Game::HeadlessResult asCut = replay;
        asCut.ended = false;
        EXPECT_TRUE(battletest::sameOutcome(cut, asCut)) << limit << " s\n"
                                                         << battletest::describe(cut) << "\n"
                                                         << battletest::describe(replay);
        EXPECT_EQ(battletest::firstDifference(liveDigests, replayDigests), -1) << limit << " s";
    }
}

TEST_F(ReplayTest, BattlesBetweenHallsApartKeepTheirOutcomeAndReplayAlike) {
    // Rows are filled by position. The first reads: hall 7 against hall 9, 1 star, progress 80,
    // 178742 gold, 158762 elixir, 11 trophies, end at frame 10799. That frame is 180 * 60 - 1, so
    // this battle uses its whole time, while the other two end at 4977 with progress 100.
    struct Golden {
        uint32_t hall, defenderHall;  // attacker minus defender: -2, 0, +3
        uint32_t stars, progress, gold, elixir;
        int trophies;
        uint32_t endFrame;
    };
    const Golden cases[] = {
        {7, 9, 1, 80, 178742, 158762, 11, 10799},
        // One battle on one village: the higher hall loots and wins less of it.
        {6, 6, 3, 100, 31544, 28296, 31, 4977},
        {9, 6, 3, 100, 25938, 17663, 26, 4977},
    };
    const std::map<uint32_t, uint32_t> army = everyKind();
    const std::vector<Game::ScriptedDeployment> script = edgeScript(army);
    for (const Golden& g : cases) {
        const std::string label = "halls " + std::to_string(g.hall) + "/" + std::to_string(g.defenderHall);
        SCOPED_TRACE(label);
        const devserver::FixtureVillage attackerFixture = fixture(2, "Chief", g.hall);
        const devserver::FixtureVillage defenderFixture = fixture(3, "Neighbour", g.defenderHall);
        auto attacker = village(attackerFixture, 1, &army), defender = village(defenderFixture, 2);
        auto replayArmy = village(attackerFixture, 1, &army), replayDefender = village(defenderFixture, 2);
        // The expected numbers hold only for these halls, so a village that loads with another
        // level stops the test before they are compared.
        ASSERT_EQ(static_cast<uint32_t>(attacker->getTownHallLevel()), g.hall);
        ASSERT_EQ(static_cast<uint32_t>(defender->getTownHallLevel()), g.defenderHall);
        Game::BattleDigests liveDigests, replayDigests;
        const Game::HeadlessResult live =
            Game::runHeadlessBattle(*attacker, *defender, 0x5EED0413, script, 180, &liveDigests);
        const Game::HeadlessResult replay = Game::replayHeadlessBattle(
            *replayArmy, *replayDefender, live.tape, live.seed, live.seconds, &replayDigests);
        EXPECT_TRUE(live.ended);
        // Comparing the six values as one vector prints them all when any differs. The outer
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ((std::vector<long>{live.stars, live.progress, live.lootGold, live.lootElixir, live.trophies,
                                     live.endFrame}),
                  (std::vector<long>{g.stars, g.progress, g.gold, g.elixir, g.trophies, g.endFrame}));
        EXPECT_TRUE(battletest::sameOutcome(live, replay)) << battletest::describe(live) << "\n"
                                                           << battletest::describe(replay);
        EXPECT_EQ(replay.trophies, live.trophies);
        EXPECT_EQ(battletest::firstDifference(liveDigests, replayDigests), -1);
        // A server that heads every tape with the whole battle stage: the last building still
        // falls on the frame it fell on.
        auto serverArmy = village(attackerFixture, 1, &army), serverDefender = village(defenderFixture, 2);
        // Only the length differs from the replay above: the full stage in place of live.seconds.
        // No digests are taken, as the outcome alone is compared.
        const Game::HeadlessResult served = Game::replayHeadlessBattle(
            *serverArmy, *serverDefender, live.tape, live.seed, Game::VillageBattle::kBattleSeconds);
        // A battle won outright has nothing left to change in the added time. One that ended with
        // buildings standing is not held to this, so the first row is skipped here.
        if (live.progress == 100) {
            EXPECT_TRUE(battletest::sameOutcome(live, served)) << battletest::describe(served);
        }
    }
}

TEST_F(ReplayTest, RandomBattlesReplayAlike) {
    // The fixed seed makes case c the same battle in every run, and a higher count adds cases
    // after the earlier ones without changing them.
    std::mt19937 random(0x0412);
    const int cases = battletest::randomCases();
    for (int c = 0; c < cases; ++c) {
        const RandomBattle b = draw(random);
        // The halls are drawn from the same generator after each battle. From the second battle
        // on, this sequence therefore differs from the one in the test below, which draws no
        // halls.
        const uint32_t hall = randomHall(random), defenderHall = randomHall(random);
        // The label carries both seeds and both halls, which is what is needed to build a failing
        // case again.
        expectReplayAlike(fixture(b.villageSeed, "Chief", hall),
                          fixture(b.villageSeed + 1, "Neighbour", defenderHall), b.army, b.script, b.seed,
                          "village seed " + std::to_string(b.villageSeed) + ", seed " +
                              std::to_string(b.seed) + ", halls " + std::to_string(hall) + "/" +
                              std::to_string(defenderHall));
    }
}

TEST_F(ReplayTest, ABattleWonOnAWholeSecondReplaysToItsLastFrame) {
    // Two battles of the random sequence drawn without hall levels, whose last building falls on
    // a whole second of the battle stage.
    std::mt19937 random(0x0412);
    std::vector<RandomBattle> picked;
    // Every battle up to the last one picked has to be drawn, even if it is thrown away, because
    // the generator's state depends on all the draws before.
    for (int c = 0; c <= 813; ++c) {
        RandomBattle b = draw(random);
        if (c == 635 || c == 813) picked.push_back(std::move(b));
    }
    for (const RandomBattle& b : picked) {
        SCOPED_TRACE(b.villageSeed);
        const devserver::FixtureVillage attackerFixture = fixture(b.villageSeed, "Chief");
        const devserver::FixtureVillage defenderFixture = fixture(b.villageSeed + 1, "Neighbour");
        auto attacker = village(attackerFixture, 1, &b.army), defender = village(defenderFixture, 2);
        auto replayArmy = village(attackerFixture, 1, &b.army), replayDefender = village(defenderFixture, 2);
        const Game::HeadlessResult live = Game::runHeadlessBattle(*attacker, *defender, b.seed, b.script);
        // This and the next check confirm that the picked battles are still of the wanted sort:
        // won outright, on a frame that is a multiple of 60. If the draws change, they are the
        // first to fail.
        ASSERT_EQ(live.progress, 100u);
        EXPECT_EQ(live.endFrame % 60, 0u);
        // The length covers the end frame: the stage's seconds up to it, and the one it ends in.
        EXPECT_EQ(live.seconds, live.endFrame / 60 + 1);
        const Game::HeadlessResult replay =
            Game::replayHeadlessBattle(*replayArmy, *replayDefender, live.tape, live.seed, live.seconds);
        EXPECT_TRUE(battletest::sameOutcome(live, replay)) << battletest::describe(live) << "\n"
                                                           << battletest::describe(replay);
    }
}

}  // namespace
