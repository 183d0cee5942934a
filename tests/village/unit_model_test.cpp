// Units: the factory and its pool, ids, hit points and death, the spell bits.
#include <gtest/gtest.h>

#include "Village/Unit/UnitKinds.h"
#include "Village/Unit/WorkerUnits.h"
#include "Village/UnitEntries.h"
#include "engine/log.h"
#include "troop_fixture.h"

namespace villagetest {
namespace {

using Game::Unit;

TEST_F(TroopTest, IdsCountFromTheCounterAndTheWrapSkipsZeroAndIdsInUse) {
    // In a fresh process the counter starts at 1 (ctest runs each test alone).
    const uint16_t first = Game::nextUnitId();
    // Creating a unit hands it to the caller and does not list it in the village. In a fresh
    // process a and b get ids 1 and 2 here, yet the loop below is given both ids again, since in
    // use means held by the village.
    Unit* a = Unit::create(&home, Game::kUnitBarbarian, 1, cellCentre(0, 0));
    Unit* b = Unit::create(&home, Game::kUnitArcher, 1, cellCentre(0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getId(), first);
    EXPECT_EQ(b->getId(), static_cast<uint16_t>(first + 1));
    // Ids 1 and 2 are held by the village when the counter comes round.
    Unit* one = nullptr;
    Unit* two = nullptr;
    // The counter has to run through its whole 16-bit range to reach 1 and 2: from 3 that is 65533
    // units made before the wrap. Those not wanted are destroyed at once, so the pool needs no
    // room for them.
    while (!one || !two) {
        Unit* u = Unit::create(&home, Game::kUnitBarbarian, 1, cellCentre(0, 0));
        ASSERT_NE(u, nullptr);
        if (u->getId() == 1 && !one) {
            one = u;
        } else if (u->getId() == 2 && !two) {
            two = u;
        } else {
            Unit::destroy(u);
        }
    }
    // From here the village lists ids 1 and 2, which is what makes the next wrap pass over them.
    home.addUnit(one);
    home.addUnit(two);
    while (Game::nextUnitId() != 0xFFFF)
        Unit::destroy(Unit::create(&home, Game::kUnitBarbarian, 1, cellCentre(0, 0)));
    Unit::destroy(Unit::create(&home, Game::kUnitBarbarian, 1, cellCentre(0, 0)));  // takes 65535
    // The capture starts just before the wrap, so the skip lines found below come from this one
    // create: 65535 is followed by 0, 1 and 2, all skipped, then 3.
    engine::LogCapture log;
    Unit* wrapped = Unit::create(&home, Game::kUnitBarbarian, 1, cellCentre(0, 0));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getId(), 3);
    EXPECT_TRUE(log.contains("Unit::create: skipped id 0"));
    EXPECT_TRUE(log.contains("Unit::create: skipped id 1, in use"));
    EXPECT_TRUE(log.contains("Unit::create: skipped id 2, in use"));
    // The units one and two are left out because the village holds them now; its clean returns
    // them to the pool.
    for (Unit* u : {a, b, wrapped}) Unit::destroy(u);
}

TEST_F(TroopTest, BadTypesAndMissingRowsMakeNothingAndLeaveThePoolAlone) {
    // Both counts are taken before the refusals. A refused create must take neither a slot nor an
    // id, or slots would leak and the ids would show gaps.
    const size_t live = Game::UnitPool::getInstance()->liveCount();
    const uint16_t next = Game::nextUnitId();
    EXPECT_EQ(Unit::create(&home, static_cast<Game::UnitType>(13), 1, {}), nullptr);
    EXPECT_EQ(Unit::create(&home, static_cast<Game::UnitType>(0), 1, {}), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(Unit::create(&home, Game::kUnitBarbarian, 7, {}), nullptr);  // no row for level 7
    EXPECT_TRUE(log.contains("no row for unit 1 level 7"));
    EXPECT_EQ(Game::UnitPool::getInstance()->liveCount(), live);
    EXPECT_EQ(Game::nextUnitId(), next);
}

TEST_F(TroopTest, EveryTypeMakesItsKindAtItsHeight) {
    struct Case {
        Game::UnitType type;
        float height;
        float push;
    };
    // The expected values belong to level 1. The four types with a height above 0 have a push
    // strength of 0, but so do some on the ground, such as the giant, so neither value can be
    // worked out from the other.
    const Case cases[] = {
        {Game::kUnitBarbarian, 0, 140},  {Game::kUnitArcher, 0, 30},      {Game::kUnitGoblin, 0, 35},
        {Game::kUnitGiant, 0, 0},        {Game::kUnitWallBreaker, 0, 40}, {Game::kUnitBalloonGoblin, 320, 0},
        {Game::kUnitWizard, 0, 30},      {Game::kUnitHealer, 140, 0},     {Game::kUnitTolvak, 0, 0},
        {Game::kUnitDragon, 155.65f, 0}, {Game::kUnitBuilder, 0, 0},      {Game::kUnitFarmer, 320, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Unit* u = Unit::create(&home, c.type, 1, cellCentre(1, 2));
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->getType(), c.type);
        EXPECT_FLOAT_EQ(u->getHeight(), c.height);
        EXPECT_FLOAT_EQ(u->getPushStrength(), c.push);
        EXPECT_EQ(u->getActionState(), Game::ACTION_STATE_IDLE);
        EXPECT_EQ(u->getDirectionX(), Game::DIRECTION_X_RIGHT);
        EXPECT_EQ(u->getMapPos(), cellCentre(1, 2));
        Unit::destroy(u);
    }
    // The pool hands out plain Unit pointers, so the casts prove that the factory built the right
    // branch of the class tree and not just a unit with the right type number.
    Unit* melee = Unit::create(&home, Game::kUnitTolvak, 1, {});
    Unit* ranged = Unit::create(&home, Game::kUnitDragon, 1, {});
    EXPECT_NE(dynamic_cast<Game::MeleeAttackUnit*>(melee), nullptr);
    EXPECT_NE(dynamic_cast<Game::RangedAttackUnit*>(ranged), nullptr);
    EXPECT_FLOAT_EQ(ranged->getAttackInterval(), 1.5f);
    EXPECT_EQ(ranged->getDamageOfOneHit(), 210);
    Unit::destroy(melee);
    Unit::destroy(ranged);
}

TEST_F(TroopTest, HitPointsAreCappedAndDeathIsToldOnceInOrder) {
    Unit* u = Unit::create(&home, Game::kUnitBarbarian, 1, cellCentre(0, 0));
    RecordingUnitView view;
    u->setObserver(&view);
    u->setCurrentHP(5000);
    EXPECT_EQ(u->getCurrentHP(), 400u);
    EXPECT_TRUE(u->getIsFullHP());
    // The first zero runs the whole death and the second finds the unit destroyed already. The
    // calls show no hp line for zero: sacrifice and remove take its place, in that order.
    u->setCurrentHP(0);
    u->setCurrentHP(0);
    // 5000 reaches the view as 400/400, so the cap is applied before the view is told.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"hp 400/400", "sacrifice 1", "remove"}));
    EXPECT_TRUE(u->isDestroyed());
    // Death also lets go of the view, while the slot stays taken until the caller destroys the
    // unit.
    EXPECT_EQ(u->getObserver(), nullptr);
    Unit::destroy(u);
}

TEST_F(TroopTest, SpellBitsAreCheckedAndEndedOnlyWhenSet) {
    Unit* u = Unit::create(&home, Game::kUnitBarbarian, 1, cellCentre(0, 0));
    RecordingUnitView view;
    u->setObserver(&view);
    u->onSpelledEnded(Game::kProjectileHaste);  // not hasted: nothing
    EXPECT_TRUE(view.calls.empty());
    // The states are bits, so a unit can be hasted and jumping at once, and ending one must leave
    // the other set.
    u->setSpelledState(Game::SPELLED_HASTE);
    u->setSpelledState(Game::SPELLED_JUMP);
    EXPECT_TRUE(u->onSpellChecked(Game::kProjectileHaste));
    EXPECT_TRUE(u->onSpellChecked(Game::kProjectileJump));
    EXPECT_FALSE(u->onSpellChecked(Game::kProjectileHeal));
    EXPECT_FALSE(u->onSpellChecked(Game::kProjectileThunder));
    u->onSpelledEnded(Game::kProjectileHaste);
    EXPECT_EQ(u->getSpelledState(), Game::SPELLED_JUMP);
    // Ending haste takes its speed boost away along with its bit.
    EXPECT_EQ(u->getHasteSpeedBoost(), 0);
    engine::LogCapture log;
    u->onSpelledEnded(Game::kProjectileThunder);
    EXPECT_TRUE(log.contains("This unit is not spelled"));
    // Three endings were asked for and one reached the view: the first haste had no bit set, and
    // thunder ends in a log line.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"spelled end"}));
    Unit::destroy(u);
}

TEST_F(TroopTest, AVillageReturnsItsUnitsToThePoolWhenCleaned) {
    const size_t live = Game::UnitPool::getInstance()->liveCount();
    // The three add calls fill separate lists, and clean has to empty each of them or the live
    // count would stay above its start.
    home.addUnit(Unit::create(&home, Game::kUnitBarbarian, 1, {}));
    home.addBuilderUnit(Unit::create(&home, Game::kUnitBuilder, 1, {}));
    home.addFarmerUnit(Unit::create(&home, Game::kUnitFarmer, 1, {}));
    EXPECT_EQ(Game::UnitPool::getInstance()->liveCount(), live + 3);
    home.clean();
    EXPECT_EQ(Game::UnitPool::getInstance()->liveCount(), live);
    EXPECT_TRUE(home.units().empty());
}

// Entries made ahead are taken by the unit lists; an id already held gives its entry back.
TEST_F(TroopTest, UnitListsTakeEntriesMadeAhead) {
    Game::reserveUnitEntries(Game::unitEntriesInStock() + 2);
    // The stock is read after the reserve, so the later counts are measured from what is really
    // there.
    const size_t stock = Game::unitEntriesInStock();
    Unit* a = Unit::create(&home, Game::kUnitBarbarian, 1, {});
    ASSERT_TRUE(home.addUnit(a));
    EXPECT_EQ(Game::unitEntriesInStock(), stock - 1);
    EXPECT_EQ(home.getUnit(a->getId()), a);
    EXPECT_FALSE(home.addBuilderUnit(nullptr));
    Unit* builder = Unit::create(&home, Game::kUnitBuilder, 1, {});
    ASSERT_TRUE(home.addBuilderUnit(builder));
    EXPECT_FALSE(home.addBuilderUnit(builder));  // held already
    // Two entries are gone and not three: the null unit and the repeated builder leave the stock
    // as it was.
    EXPECT_EQ(Game::unitEntriesInStock(), stock - 2);
    EXPECT_EQ(home.getBuilderUnit(nullptr), nullptr);
    EXPECT_EQ(home.builderUnits().size(), 1u);
    EXPECT_EQ(home.builderUnits().at(builder->getId()), builder);
    home.clean();
}

}  // namespace
}  // namespace villagetest
