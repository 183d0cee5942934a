// The target choosers on a defending village with filled battle lists, and the home village's
// choices for builders, farmers, camp troops and heroes.
#include <gtest/gtest.h>

#include <functional>

#include "Base/Random.h"
#include "Village/Battle/Battle.h"
#include "Village/CosmeticRandom.h"
#include "engine/log.h"
#include "troop_fixture.h"

namespace villagetest {
namespace {

using Game::ITargetObject;

TEST_F(TroopTest, TheChoosersByCase) {
    // Each case builds its scene and gives (chosen, expected).
    using Scene = std::function<std::pair<ITargetObject*, ITargetObject*>()>;
    // A cannon whose centre cell is (13, 3): 10 cells from a troop at (3, 3).
    auto cannonAt10 = [&] { return build(defender, Game::kBuildingCannon, 5, 0); };
    // The scenes run one after another in the same defending village, so each one may count only
    // on what it builds itself and on the battle being in stage 2 when it starts.
    const std::vector<std::pair<const char*, Scene>> cases = {
        {"stage 1 gives null",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             cannonAt10();
             // The loop has just put the battle in stage 2, and this call takes it back to stage
             // 1. The cannon would be a valid target otherwise, so the null comes from the stage.
             battle()->matchEnd(&home, &defender, false, 0);
             Game::Unit* u = deploy(Game::kUnitBarbarian, 3, 3);
             // The stage is asked about in both choosers, so the one for defenders is checked here
             // too.
             EXPECT_EQ(defender.findTargetForDefenseUnit(u), nullptr);
             return {defender.findTargetForAttackUnit(u), nullptr};
         }},
        {"a goblin goes for resources",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             cannonAt10();
             // The mine's centre is at cell (23, 23), 20 cells away on each axis and twice as far
             // as the cannon. Being nearest does not help the cannon against a resource building.
             Game::Building* mine = build(defender, Game::kBuildingGoldCollector, 10, 10);
             return {defender.findTargetForAttackUnit(deploy(Game::kUnitGoblin, 3, 3)), mine};
         }},
        {"a goblin falls back once resources are gone",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             Game::Building* cannon = cannonAt10();
             // This collector lies right under the goblin, with its centre at cell (3, 3), but has
             // no hit points left. It is still in the village's list, so the chooser has to skip
             // it by its hit points.
             build(defender, Game::kBuildingGoldCollector, 0, 0)->setCurrentHP(0, Game::kUnitBarbarian);
             return {defender.findTargetForAttackUnit(deploy(Game::kUnitGoblin, 3, 3)), cannon};
         }},
        {"a goblin keeps its gold mine though a guard stands nearer",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             Game::Building* mine = build(defender, Game::kBuildingGoldCollector, 5, 0);
             // The guard is 2 cells from the goblin and the mine 10, so distance alone would pick
             // the guard.
             guard(defender, Game::kHeroPavoLoSet, 3, 5);
             return {defender.findTargetForAttackUnit(deploy(Game::kUnitGoblin, 3, 3)), mine};
         }},
        {"a barbarian goes for a guard 6 cells away",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             cannonAt10();
             // From (3, 3) to (3, 9) is 6 cells, nearer than the cannon at 10.
             Game::Hero* h = guard(defender, Game::kHeroPavoLoSet, 3, 9);
             return {defender.findTargetForAttackUnit(deploy(Game::kUnitBarbarian, 3, 3)), h};
         }},
        {"a barbarian keeps its building against a guard 10 cells away",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             Game::Building* cannon = cannonAt10();
             // Now the guard is exactly as far away as the cannon, 10 cells, and the building is
             // kept. Together with the case before, this places the change somewhere above 6 cells
             // and at 10 at the latest.
             guard(defender, Game::kHeroPavoLoSet, 3, 13);
             return {defender.findTargetForAttackUnit(deploy(Game::kUnitBarbarian, 3, 3)), cannon};
         }},
        {"an archer goes for a flying guard though it cannot hit air",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             cannonAt10();
             // The fixture's table gives the archer no air targets, yet the flying guard is
             // chosen. The barbarian in the next case has the same entry and passes the guard by,
             // so the choice does not follow from that column.
             Game::Hero* h = guard(defender, Game::kHeroDoRuVen, 3, 9);
             return {defender.findTargetForAttackUnit(deploy(Game::kUnitArcher, 3, 3)), h};
         }},
        {"a barbarian ignores a flying guard",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             Game::Building* cannon = cannonAt10();
             guard(defender, Game::kHeroDoRuVen, 3, 9);
             return {defender.findTargetForAttackUnit(deploy(Game::kUnitBarbarian, 3, 3)), cannon};
         }},
        {"a healer with nobody hurt gets nothing",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             cannonAt10();
             // The barbarian has all its hit points, and the cannon is no substitute: a healer
             // without a patient gets null and does not fall back to a building.
             deploy(Game::kUnitBarbarian, 0, 0);
             return {defender.findTargetForAttackUnit(deploy(Game::kUnitHealer, 3, 3)), nullptr};
         }},
        {"a healer goes for the nearest hurt ground troop",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             cannonAt10();
             // Hurt as well, but 17 cells away on each axis, so it loses to the giant one cell
             // away.
             deploy(Game::kUnitBarbarian, 20, 20)->setCurrentHP(10);
             Game::Unit* hurt = deploy(Game::kUnitGiant, 4, 4);
             hurt->setCurrentHP(10);
             // It shares the healer's cell and would be the nearest patient of all if flyers
             // counted.
             deploy(Game::kUnitDragon, 3, 3)->setCurrentHP(10);  // flies: never healed
             return {defender.findTargetForAttackUnit(deploy(Game::kUnitHealer, 3, 3)), hurt};
         }},
        {"a wall breaker goes for the nearest standing wall",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             cannonAt10();
             // Tile (1, 1) covers cells 2 and 3 on both axes, so this fallen wall is under the
             // wall breaker's feet and would win by distance.
             build(defender, Game::kBuildingWall, 1, 1)->setCurrentHP(0, Game::kUnitBarbarian);
             Game::Building* wall = build(defender, Game::kBuildingWall, 3, 1);
             // A second standing wall farther off makes the case one about the nearest wall and
             // not just about the only one.
             build(defender, Game::kBuildingWall, 9, 9);
             return {defender.findTargetForAttackUnit(deploy(Game::kUnitWallBreaker, 3, 3)), wall};
         }},
        {"a wall breaker without walls goes for the nearest building",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             Game::Building* cannon = cannonAt10();
             // The town hall is farther off than the cannon and gets no preference for what it is.
             build(defender, Game::kBuildingTownHall, 15, 15);
             return {defender.findTargetForAttackUnit(deploy(Game::kUnitWallBreaker, 3, 3)), cannon};
         }},
        {"a guard takes an attacker inside its throne's range",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             // The throne's range in the fixture's table is 400 map units and a cell is 50 wide.
             // The attacker at cell (9, 3) stands at (475, 175), about 326 from the throne, and is
             // in range. The one at (21, 3) stands at (1075, 175), 925 away, and is not.
             Game::Building* throne = build(defender, Game::kBuildingHeroThrone, 0, 0);  // centre (150, 150)
             Game::Hero* h = guard(defender, Game::kHeroPavoLoSet, 20, 3, throne);
             deploy(Game::kUnitBarbarian, 21, 3);  // next to the hero, far from the throne
             Game::Unit* near = deploy(Game::kUnitBarbarian, 9, 3);
             return {defender.findTargetForDefenseUnit(h), near};
         }},
        {"a guard ignores attackers outside its throne's range",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             Game::Building* throne = build(defender, Game::kBuildingHeroThrone, 0, 0);
             Game::Hero* h = guard(defender, Game::kHeroPavoLoSet, 20, 3, throne);
             // One cell from the hero but outside the throne's range, and there is nobody else, so
             // the result must be null.
             deploy(Game::kUnitBarbarian, 21, 3);
             return {defender.findTargetForDefenseUnit(h), nullptr};
         }},
        {"a guard whose throne is gone guards nothing",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             // No throne is passed, so the hero carries a throne id that no building here has. The
             // search by id fails, is logged and ends in null, although an attacker stands right
             // beside him.
             Game::Hero* h = guard(defender, Game::kHeroPavoLoSet, 20, 3);
             deploy(Game::kUnitBarbarian, 21, 3);
             engine::LogCapture log;
             ITargetObject* t = defender.findTargetForDefenseUnit(h);
             EXPECT_TRUE(log.contains("has no throne"));
             return {t, nullptr};
         }},
        {"a defending troop takes the nearest attacker, a ground one unless it hits air",
         [&]() -> std::pair<ITargetObject*, ITargetObject*> {
             // Made by hand, because deploy would create it for the home village and put it among
             // the attackers.
             Game::Unit* own = Game::Unit::create(&defender, Game::kUnitBarbarian, 1, cellCentre(0, 0));
             defender.addUnit(own);
             // The dragon is the nearer of the two, at one cell against five. The barbarian has no
             // air targets in the table, so the giant is taken.
             deploy(Game::kUnitDragon, 1, 1);
             Game::Unit* ground = deploy(Game::kUnitGiant, 5, 5);
             return {defender.findTargetForDefenseUnit(own), ground};
         }},
    };
    for (const auto& [what, scene] : cases) {
        SCOPED_TRACE(what);
        // Needed before each scene, not just once: the first case leaves the battle in stage 1,
        // where the choosers give null.
        battle()->matchEnd(&home, &defender, true, 180);
        const auto [chosen, expected] = scene();
        // Compared before the clearing below, while both pointers still refer to living objects.
        EXPECT_EQ(chosen, expected);
        // The battle's lists are emptied before the village, so that one scene's attackers and
        // guards cannot be chosen in the next.
        Game::Battle::current().world().clear();
        defender.clean();
    }
}

TEST_F(TroopTest, HomeChoicesForBuildersCampTroopsAndHeroes) {
    // The fixture starts with the defending village on the screen, so a test of the home village
    // has to change that first.
    scene.shown = &home;
    Game::Building* hut = build(home, Game::kBuildingBuilderHut, 0, 0);
    Game::Building* hall = build(home, Game::kBuildingTownHall, 5, 5);
    Game::Building* camp = build(home, Game::kBuildingArmyCamp, -10, -10);
    Game::Building* throne = build(home, Game::kBuildingHeroThrone, 10, -10);
    Game::Unit* builder = Game::Unit::create(&home, Game::kUnitBuilder, 1, cellCentre(1, 1));
    home.addBuilderUnit(builder);
    // The link is kept on the building's side: the hut stores the builder's id, and the chooser
    // finds the building from there.
    hut->setAssignedBuilder(builder->getId());
    EXPECT_EQ(home.findTargetForBuild(builder), hut);
    // The hut still names the same builder, so two buildings now claim him. The hall he works on
    // must win over the hut he lives in.
    hall->setAssignedBuilder(builder->getId());
    EXPECT_EQ(home.findTargetForBuild(builder), hall);
    // The same link read the other way round, from the building to its builder.
    EXPECT_EQ(home.getBuilderUnit(hall), builder);

    Game::Unit* troop = Game::Unit::create(&home, Game::kUnitArcher, 1, cellCentre(1, 1));
    troop->setArmyCampId(camp->getId());
    home.addUnit(troop);
    EXPECT_EQ(home.findTargetForBuild(troop), camp);
    Game::Hero* hero = guard(home, Game::kHeroNeBoDar, 0, 0, throne);
    EXPECT_EQ(home.findTargetForBuild(hero), throne);
    // A building is neither a unit nor a hero, so nothing is chosen for it.
    EXPECT_EQ(home.findTargetForBuild(hall), nullptr);
}

TEST_F(TroopTest, AFarmersChoiceFollowsTheCosmeticGeneratorNeverTheBattles) {
    scene.shown = &home;
    Game::Unit* farmer = Game::Unit::create(&home, Game::kUnitFarmer, 1, cellCentre(1, 1));
    home.addFarmerUnit(farmer);
    Game::Building* hall = build(home, Game::kBuildingTownHall, 5, 5);
    // Seeds whose first fraction is above and at most 0.2.
    uint64_t above = 0, below = 0;
    bool haveAbove = false, haveBelow = false;
    // The first fraction drawn decides the farmer's branch. Searching for fitting seeds keeps the
    // test free of seed numbers that would have to be worked out by hand. The loop ends once it
    // has one of each kind.
    for (uint64_t s = 1; !(haveAbove && haveBelow); ++s) {
        // A separate generator, so the search does not move the shared one that the farmers draw
        // from.
        Game::CosmeticRandom probe;
        probe.seed(s * 7919);
        const double r1 = probe.fraction();
        if (r1 > 0.2 && !haveAbove) above = s * 7919, haveAbove = true;
        if (r1 <= 0.2 && !haveBelow) below = s * 7919, haveBelow = true;
    }
    // Kept for the check further down. A farmer's walk is decoration, and if it drew from the
    // battle's generator, a battle replayed from the same seed could run differently.
    const unsigned battleSeed = Game::getSeed();

    // No obstacle: one of all the buildings.
    Game::cosmeticRandom().seed(below);
    // The hall is the only building, so whatever number is drawn must lead to it.
    EXPECT_EQ(home.findTargetForBuild(farmer), hall);
    // Obstacles, the 80 % branch: an obstacle.
    Game::Obstacle* tree = plant(home, -10, 10);
    // Each choice uses up numbers, so the generator is seeded again before every one to fix the
    // branch.
    Game::cosmeticRandom().seed(above);
    EXPECT_EQ(home.findTargetForBuild(farmer), tree);
    // The 20 % branch without resource buildings: the town hall, with a log line.
    Game::cosmeticRandom().seed(below);
    engine::LogCapture log;
    EXPECT_EQ(home.findTargetForBuild(farmer), hall);
    EXPECT_TRUE(log.contains("can't find farmer target "));
    // ... and with one: it.
    Game::Building* mine = build(home, Game::kBuildingGoldCollector, -5, -5);
    // The same seed as in the step before. The result changes only because a resource building now
    // exists.
    Game::cosmeticRandom().seed(below);
    EXPECT_EQ(home.findTargetForBuild(farmer), mine);
    EXPECT_EQ(Game::getSeed(), battleSeed);

    // The generator is lrand48's: its first number from the unseeded state.
    Game::CosmeticRandom fresh;
    // Pins the whole sequence: a change to the multiplier, the starting state or the number of
    // bits kept would show here.
    EXPECT_EQ(fresh.next(), 851401618u);
}

}  // namespace
}  // namespace villagetest
