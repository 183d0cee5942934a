// A hit's loot: its share of what the building stores, all of it when the building falls.
#include <gtest/gtest.h>

#include <vector>

#include "Village/Battle/BattleLoot.h"
#include "Village/Building/Building.h"
#include "model_fixture.h"

namespace {

using Game::lootShare;

TEST(BattleLoot, SharesByDamage) {
    struct Case {
        int damage;
        uint32_t stored, hitPoints;
        bool destroyed;
        uint32_t share;
    };
    // The share is stored x damage / hit points, rounded down: 1000 x 100 / 400 = 250, while 3 x 1
    // / 400 gives 0. Negative damage takes nothing, damage above the hit points is capped at the
    // stored amount, and zero hit points give everything instead of dividing by zero.
    const std::vector<Case> cases = {
        {100, 1000, 400, false, 250},
        {100, 750, 400, true, 750},
        {1, 3, 400, false, 0},
        // 70000 x 1000000 needs more than 32 bits.
        {70000, 1000000, 100000000, false, 700},
        {-50, 1000, 400, false, 0},
        {0, 1000, 400, true, 1000},
        {900, 1000, 400, false, 1000},
        {100, 1000, 0, false, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lootShare(c.damage, c.stored, c.hitPoints, c.destroyed), c.share)
            << c.damage << " on " << c.stored << "/" << c.hitPoints << (c.destroyed ? " destroyed" : "");
}

class BattleLootTest : public villagetest::ModelTest {};

TEST_F(BattleLootTest, AHitTakesFromWhatTheBuildingStores) {
    Game::Building* storage = build(home, Game::kBuildingGoldStorage, 0, 0);
    ASSERT_NE(storage, nullptr);
    storage->setCurrentValue(1000);
    Game::LootTaken taken = Game::takeLoot(*storage, 100, false);
    EXPECT_EQ(taken.gold, 250u);
    EXPECT_EQ(taken.elixir, 0u);
    EXPECT_EQ(storage->getCurrentValue(), 750u);
    // The final hit takes the 750 left by the first, not the original 1000, because each hit
    // lowers the stored value.
    taken = Game::takeLoot(*storage, 100, true);
    EXPECT_EQ(taken.gold, 750u);
    EXPECT_EQ(storage->getCurrentValue(), 0u);

    // The town hall holds gold low and elixir high.
    Game::Building* hall = build(home, Game::kBuildingTownHall, 10, 10);
    // The low 16 bits hold 6 gold and the next 16 hold 4 elixir. The hit takes half of each
    // half-word separately, so 3 and 2 remain, packed the same way.
    hall->setCurrentValue(6 + 4 * 65536);
    taken = Game::takeLoot(*hall, 500, false);
    EXPECT_EQ(taken.gold, 3u);
    EXPECT_EQ(taken.elixir, 2u);
    EXPECT_EQ(hall->getCurrentValue(), 3u + 2u * 65536);

    // A defence stores nothing to take.
    Game::Building* cannon = build(home, Game::kBuildingCannon, 20, 20);
    // Even a destroying hit, which takes all that is stored, yields nothing here.
    taken = Game::takeLoot(*cannon, 100, true);
    EXPECT_EQ(taken.gold + taken.elixir, 0u);
}

}  // namespace
