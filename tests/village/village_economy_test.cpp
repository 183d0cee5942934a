// Resources, shop exhibits, construction and upgrades of the home village: the gem prices, how
// gold is spread and spent, the shop's quotas, every request frame and every refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "Village/Building/Building.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Unit/WorkerUnits.h"
#include "engine/log.h"
#include "village_fixture.h"

namespace {

using villagetest::Bytes;
using villagetest::RecordingBuildingView;
using villagetest::VillageTest;

// The frames sent with one id.
std::vector<Bytes> sentWith(const villagetest::RecordingRequestSink& sink, uint16_t id) {
    std::vector<Bytes> out;
    for (const Bytes& b : sink.sent) {
        if (b.size() >= 4 && (b[2] | b[3] << 8) == id) out.push_back(b);
    }
    return out;
}

// The sent frames other than the stored-amount reports (0x0111) that accompany every payment.
std::vector<Bytes> requests(const villagetest::RecordingRequestSink& sink) {
    std::vector<Bytes> out;
    for (const Bytes& b : sink.sent) {
        if (b.size() >= 4 && (b[2] | b[3] << 8) != 0x0111) out.push_back(b);
    }
    return out;
}

// Low byte first, as in the frames: 0x1234 becomes {0x34, 0x12}.
Bytes le16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }

// Starts each test with a level 1 town hall, two idle builders and 1000 gems. The builder and gem
// figures are written straight into the village record, so no payment or request stands behind
// them.
class Economy : public VillageTest {
protected:
    void SetUp() override {
        VillageTest::SetUp();
        hall = add(Game::kBuildingTownHall, -4, -4);
        ASSERT_NE(hall, nullptr);
        home.record().totalBuilder = 2;
        home.record().idleBuilder = 2;
        home.record().gem = 1000;
    }
    // Gold in the town hall and the listed storages (made at the given tiles), then the totals.
    std::vector<Game::Building*> goldIn(unsigned hallGold, std::vector<unsigned> storages) {
        std::vector<Game::Building*> made;
        int x = 4;
        for (unsigned v : storages) {
            Game::Building* s = add(Game::kBuildingGoldStorage, x, 8);
            s->setCurrentValue(v);
            made.push_back(s);
            x += 3;
        }
        hall->setCurrentValue(hallGold);
        home.recalcResourceCapacity();
        return made;
    }
    Game::Building* hall = nullptr;
};

// The figures fit a fixed step inside each band, with the remainder dropped. 246 s is 186 past the
// first minute and costs one gem more; 87100 s is 700 past a day and does the same. For
// UINT32_MAX, (4294967295 - 86400) / 700 = 6135544, plus 260 gives 6135804, so the sum must not
// overflow 32 bits. No time costs nothing, while an amount of 0 still costs one gem.
TEST(GemPrices, TimeAndResourcesAtTheirBoundaries) {
    const std::vector<std::pair<uint32_t, uint32_t>> time = {
        {0, 0},     {60, 1},      {61, 1},      {246, 2},     {3600, 20},
        {3601, 20}, {86400, 260}, {86401, 260}, {87100, 261}, {UINT32_MAX, 6135804}};
    for (const auto& [s, gems] : time) EXPECT_EQ(Game::Village::convertTimeToGem(s), gems) << s;
    const std::vector<std::pair<uint32_t, uint32_t>> res = {
        {0, 1},    {100, 1},    {101, 1},      {325, 2},       {1000, 5},
        {1001, 5}, {10000, 25}, {100000, 125}, {1000000, 600}, {1003750, 601}};
    for (const auto& [a, gems] : res) EXPECT_EQ(Game::Village::convertResToGem(a), gems) << a;
}

// ---- resources ----

TEST_F(Economy, ReceivedGoldFillsTheTownHallThenTheStorages) {
    // The hall has room for 1000 - 400 = 600, so 3000 - 600 = 2400 go on to the storage. The
    // return value is the part that found no room.
    auto s = goldIn(400, {0});
    EXPECT_EQ(home.receiveGold(3000), 0u);
    // The mask keeps the gold half of the hall's value and drops the elixir half.
    EXPECT_EQ(hall->getCurrentValue() & 0xFFFF, 1000u);
    EXPECT_EQ(s[0]->getCurrentValue(), 2400u);
    EXPECT_EQ(home.getGoldCurrent(), 3400u);
}

TEST_F(Economy, ReceivedGoldIsSharedEvenlyAndFullStoragesLeaveTheList) {
    auto s = goldIn(1000, {4900, 4000});  // rooms of 100 and 1000
    // An even split is 250 for each storage. The first takes its last 100, and the 150 it cannot
    // hold pass to the second: 4000 + 250 + 150 = 4400.
    EXPECT_EQ(home.receiveGold(500), 0u);
    EXPECT_EQ(s[0]->getCurrentValue(), 5000u);
    EXPECT_EQ(s[1]->getCurrentValue(), 4400u);
    EXPECT_EQ(home.receiveGold(1000), 400u);  // only 600 fits
    EXPECT_EQ(s[1]->getCurrentValue(), 5000u);
    EXPECT_EQ(home.getGoldCurrent(), 11000u);
}

TEST_F(Economy, SpendingSpreadsWhatIsLeftAgain) {
    auto s = goldIn(1000, {300, 300});
    // Of 1600 gold, 1300 remain. The hall is filled first with 1000, and the last 300 are halved
    // between the two storages. The payment is thus not taken from one building but shows as a new
    // spread of the whole remainder.
    EXPECT_TRUE(home.spendResource(Game::kResourceGold, 300, true));
    EXPECT_EQ(home.getGoldCurrent(), 1300u);
    EXPECT_EQ(hall->getCurrentValue() & 0xFFFF, 1000u);
    EXPECT_EQ(s[0]->getCurrentValue(), 150u);
    EXPECT_EQ(s[1]->getCurrentValue(), 150u);

    struct Case {
        uint8_t type;
        uint32_t amount;
        bool prompt;
        std::vector<std::string> shown;
    };
    // The gem case asks for one more than the 1000 held. With the flag off the refusal is silent,
    // and type 103, which is neither gold, elixir nor gem, is refused without a text even with the
    // flag on.
    const std::vector<Case> refused = {
        {Game::kResourceGold, 5000, true, {"WARNNING_GOLD_NOT_ENOUGH"}},
        {Game::kResourceElixir, 1, true, {"WARNNING_ELIXIR_NOT_ENOUGH"}},
        {Game::kResourceGem, 1001, true, {"WARNNING_GEM_NOT_ENOUGH"}},
        {Game::kResourceGold, 5000, false, {}},
        {103, 1, true, {}},
    };
    for (const Case& c : refused) {
        ui.shown.clear();
        EXPECT_FALSE(home.spendResource(c.type, c.amount, c.prompt));
        EXPECT_EQ(prompts(), c.shown) << int(c.type);
    }
    EXPECT_EQ(home.getGoldCurrent(), 1300u);
    EXPECT_TRUE(home.spendResource(Game::kResourceGem, 400, false));
    EXPECT_EQ(home.getGem(), 600);
}

TEST_F(Economy, GoldHeldWithoutRoomIsNotLostBySpending) {
    // Sets the total itself instead of adding to it, and so lifts it to 5000 where the hall can
    // hold 1000. Spending must subtract from this total, not rebuild it from what fits in the
    // buildings, or 4000 gold would vanish.
    home.changeGoldCurrent(5000);  // more than the town hall holds, no storage
    engine::LogCapture log;
    EXPECT_TRUE(home.spendResource(Game::kResourceGold, 100, false));
    EXPECT_EQ(home.getGoldCurrent(), 4900u);
}

TEST_F(Economy, LootSharesAreTakenInSinglePrecision) {
    Game::Building* vault = add(Game::kBuildingGoldStorage, 4, 8, 3);
    vault->setCurrentValue(1000000);
    Game::Building* mine = add(Game::kBuildingGoldCollector, 8, 8);
    mine->setCurrentValue(401);
    hall->setCurrentValue(300 | (200u << 16));
    // The result is a pair of gold and elixir, and the call also writes the share back into the
    // building, as the next check shows. Asking twice therefore shrinks the figure twice, so the
    // order of these calls matters.
    EXPECT_EQ(home.getAvailableLootResource(vault, 0.5f), std::make_pair(101376u, 0u));
    EXPECT_EQ(vault->getCurrentValue(), 101376u);
    // 401 * 0.3 is about 120.3, and half of that, cut to a whole number, is 60.
    EXPECT_EQ(home.getAvailableLootResource(mine, 0.3f), std::make_pair(60u, 0u));
    EXPECT_EQ(home.getAvailableLootResource(hall, 2.0f), std::make_pair(300u, 200u));
    // The whole village: the vault's and the mine's figures shrink again.
    EXPECT_EQ(home.getAvailableLootResource(1.0f), std::make_pair(300u + 25344u + 30u, 200u));
}

TEST_F(Economy, CollectingMovesTheAmountIntoTheStorages) {
    auto s = goldIn(0, {0});
    Game::Building* mine = add(Game::kBuildingGoldCollector, 8, 12);
    mine->setCurrentValue(300);
    sink.sent.clear();
    mine->collect();  // the player's tap
    EXPECT_EQ(mine->getCurrentValue(), 0u);
    EXPECT_EQ(home.getGoldCurrent(), 300u);
    Bytes collect = {10, 0, 0x07, 0x01};
    for (uint8_t b : le16(mine->getId())) collect.push_back(b);
    // The collected amount follows the id as four bytes, low byte first: 300 = 1 * 256 + 44.
    collect.insert(collect.end(), {44, 1, 0, 0});
    EXPECT_EQ(sentWith(sink, 0x0107), std::vector<Bytes>{collect});

    // Full: nothing moves, the storage with the highest id points, and the prompt.
    home.changeGoldCurrent(home.getGoldCapacity());
    RecordingBuildingView view;
    s[0]->setBuildingObserver(&view);
    mine->setCurrentValue(100);
    sink.sent.clear();
    // True here does not mean that something moved: a full village still answers true for a mine,
    // and false is the answer for a building that is no collector.
    EXPECT_TRUE(home.collectResource(mine));
    EXPECT_EQ(mine->getCurrentValue(), 100u);
    // The list was not cleared after the first collection, so this also proves that the successful
    // tap showed no text.
    EXPECT_EQ(prompts(), std::vector<std::string>{"HINT_GOLD_CAPACITY_NOT_ENOUGH"});
    EXPECT_TRUE(sentWith(sink, 0x0107).empty());
    EXPECT_FALSE(home.collectResource(s[0]));  // a storage collects nothing
    // The view is a local variable while the storage belongs to the village and outlives it, so
    // the pointer must be taken back before the view goes out of scope.
    s[0]->setBuildingObserver(nullptr);
}

// ---- shop ----

TEST_F(Economy, ExhibitsCountWhatTheHallLevelAllows) {
    add(Game::kBuildingCannon, 4, 4);
    add(Game::kBuildingBuilderHut, 10, 10);
    // The lists are built from the buildings standing at this moment, so both buildings have to be
    // added first. The cannon count of 1 comes from here, the quota of 2 from the level 1 row of
    // the hall table.
    home.makeBuildingExhibit();
    Game::BuildingExhibit* cannon =
        Game::Village::findBuildingExhibit(Game::kBuildingCannon, home.getBuildingExhibit(4));
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->count, 1u);
    EXPECT_EQ(cannon->quota, 2u);
    ASSERT_NE(Game::Village::findBuildingExhibit(Game::kBuildingWall, home.getBuildingExhibit(4)), nullptr);
    ASSERT_NE(Game::Village::findBuildingExhibit(Game::kBuildingBuilderHut, home.getBuildingExhibit(3)),
              nullptr);
    // Group 1: camp 1, barrack 1, castle none (no exhibit), throne 1; group 3: mine 1, vault 2,
    // tank 1, huts never; group 4: cannon 1, walls 2.
    EXPECT_EQ(home.openBuildingNumber(), 3u + 4u + 3u);
    EXPECT_EQ(home.openBuildingNumber(1), 3u);
    EXPECT_EQ(home.openBuildingNumber(3), 4u);
    EXPECT_EQ(home.openBuildingNumber(4), 3u);
    EXPECT_EQ(home.openBuildingNumber(2), 0u);
    home.clean();
    EXPECT_TRUE(home.getBuildingExhibit(4).empty());
    EXPECT_EQ(home.openBuildingNumber(4), 0u);
}

TEST_F(Economy, TheNextHallLevelListsWhatItAdds) {
    const Game::BuildingExhibitList& next = home.getNextLevelBuildingExhibit();
    // Types 2 to 4 have rows; the table has no type 5, where the list ends.
    ASSERT_EQ(next.size(), 3u);
    // Here a quota is the gain over the present hall level, not the new limit: walls go from 2 to
    // 4, which gives 2.
    EXPECT_EQ(next[0].entry->TID, Game::kBuildingWall);
    EXPECT_EQ(next[0].quota, 2u);
    EXPECT_EQ(next[2].quota, 1u);  // gold storages: 2 -> 3
    // At level 2 the next level would be 3, which has no row in the hall table. The result is then
    // an empty list and a log line, not a failure.
    ASSERT_TRUE(hall->incLevel());
    engine::LogCapture log;
    EXPECT_TRUE(home.getNextLevelBuildingExhibit().empty());
    EXPECT_TRUE(log.contains("not exist hall next level:3"));
}

TEST_F(Economy, ItemCanBuyChecksHallLevelQuotaAndPrice) {
    // Two walls use up the level 1 quota. A wall costs 50 and 100 gold are held, so the refusal in
    // the first case can come from the quota alone.
    add(Game::kBuildingWall, 0, 10);
    add(Game::kBuildingWall, 1, 10);
    home.makeBuildingExhibit();
    home.changeGoldCurrent(100);
    struct Case {
        uint8_t type;
        bool can;
        std::vector<std::string> shown;
    };
    // The barrack also lacks its 200 elixir, yet the one text shown is about the hall, so the
    // level is checked before the price. The throne costs 1500 gems against 1000 held. The mine
    // lacks elixir and, like the cannon, is refused without a text.
    const std::vector<Case> cases = {
        {Game::kBuildingWall, false, {"WARNNING_QUOTA_NOT_ENOUGH wall"}},
        {Game::kBuildingBarrack, false, {"WARNNING_HALL_LEVEL_REQUIRE 2"}},
        {Game::kBuildingCannon, false, {}},  // short of gold: no gem prompt for gold
        {Game::kBuildingHeroThrone, false, {"WARNNING_GEM_NOT_ENOUGH"}},
        {Game::kBuildingGoldCollector, false, {}},
    };
    for (const Case& c : cases) {
        ui.shown.clear();
        EXPECT_EQ(home.itemCanBuy(c.type), c.can) << int(c.type);
        EXPECT_EQ(prompts(), c.shown) << int(c.type);
    }
    // Exactly the cannon's price, which is enough: the comparison must not demand more than the
    // cost.
    home.changeGoldCurrent(250);
    EXPECT_TRUE(home.itemCanBuy(Game::kBuildingCannon));
}

// ---- construction ----

TEST_F(Economy, ConstructionRefusalsPromptAndSendNothing) {
    add(Game::kBuildingWall, 0, 10);
    add(Game::kBuildingWall, 1, 10);
    home.makeBuildingExhibit();
    home.changeGoldCurrent(100);
    struct Case {
        const char* what;
        Game::BuildingType type;
        Base::IntPoint2D tile;
        int idleBuilders;
        std::string shown;
    };
    // Several cases break more than one rule, and the single text expected shows which check comes
    // first. With 100 gold the cannon at 250 is too dear in each of its rows, but a bad tile or a
    // missing builder is reported before the price. The wall at 50 is affordable and so isolates
    // the quota.
    const std::vector<Case> cases = {
        {"place taken", Game::kBuildingCannon, {-4, -4}, 2, "WARNNING_TILE_CANNOT_CONSTRUCT"},
        {"outside the area", Game::kBuildingCannon, {19, 0}, 2, "WARNNING_TILE_CANNOT_CONSTRUCT"},
        {"hall level", Game::kBuildingBarrack, {5, 5}, 2, "WARNNING_HALL_LEVEL_REQUIRE 2"},
        {"no idle builder", Game::kBuildingCannon, {5, 5}, 0, "WARNNING_IDLE_BUILDER_NOT_ENOUGH"},
        {"quota", Game::kBuildingWall, {5, 5}, 2, "WARNNING_QUOTA_NOT_ENOUGH wall"},
        {"price", Game::kBuildingCannon, {5, 5}, 2, "WARNNING_GOLD_NOT_ENOUGH"},
    };
    const size_t before = home.buildings().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.shown.clear();
        sink.sent.clear();
        // Set anew for every case, since one row needs no idle builder and the next needs two
        // again.
        home.record().idleBuilder = static_cast<uint8_t>(c.idleBuilders);
        EXPECT_EQ(home.constructBuilding(c.type, c.tile, true), nullptr);
        EXPECT_EQ(prompts(), std::vector<std::string>{c.shown});
        EXPECT_TRUE(sink.sent.empty());
        EXPECT_EQ(home.buildings().size(), before);
    }
    // The wall over its quota is no shortfall to buy with gems.
    ui.shown.clear();
    EXPECT_FALSE(home.isNotEnoughResNumberWhenConstructing(Game::kBuildingWall, {5, 5}, true));
    EXPECT_EQ(prompts(), std::vector<std::string>{"WARNNING_QUOTA_NOT_ENOUGH wall"});
    // Gems can make up a shortfall only if the price of 250 fits the gold capacity, so the
    // expected answer is tied to that capacity instead of being a fixed true.
    EXPECT_TRUE(home.isNotEnoughResNumberWhenConstructing(Game::kBuildingCannon, {5, 5}, true) ==
                (home.getGoldCapacity() >= 250));
}

TEST_F(Economy, AConstructionPaysStampsAndStartsItsCountDown) {
    goldIn(1000, {0});
    home.makeBuildingExhibit();
    sink.sent.clear();
    // The price of 250 leaves 750 gold, the row's build time of one minute gives the 60 s, and one
    // of the two builders is now busy.
    Game::Building* cannon = home.constructBuilding(Game::kBuildingCannon, {5, 5}, true);
    ASSERT_NE(cannon, nullptr);
    EXPECT_TRUE(cannon->isConstructBuilding());
    EXPECT_EQ(cannon->getUpgradeCountdown(), 60u);
    EXPECT_EQ(home.getGoldCurrent(), 750u);
    EXPECT_EQ(home.getIdleBuilder(), 1);
    // Cells are twice as fine as tiles, and this building's body starts one cell inside its
    // footprint: 5 * 2 + 1 = 11. After the move to tile -10 the same sum gives -19.
    EXPECT_EQ(home.getBuilding(11, 11), cannon);
    EXPECT_EQ(home.defenseBuildingArray().count(cannon->getId()), 1u);
    Bytes construct = {9, 0, 0x04, 0x01};
    for (uint8_t b : le16(cannon->getId())) construct.push_back(b);
    // After the id come the building type, 9, and the tile as one byte per axis.
    construct.insert(construct.end(), {9, 5, 5});
    EXPECT_EQ(requests(sink), std::vector<Bytes>{construct});
    // The shop count rose with the construction itself; the lists were not rebuilt in between.
    EXPECT_EQ(Game::Village::findBuildingExhibit(Game::kBuildingCannon, home.getBuildingExhibit(4))->count,
              1u);

    // Moved: its cells follow, 0x0103 tells the server; a place that does not fit changes nothing.
    sink.sent.clear();
    home.moveBuilding(cannon, {-10, -10}, true);
    EXPECT_EQ(home.getBuilding(-19, -19), cannon);
    EXPECT_EQ(home.getBuilding(11, 11), nullptr);
    Bytes move = {8, 0, 0x03, 0x01};
    for (uint8_t b : le16(cannon->getId())) move.push_back(b);
    // Tiles travel as signed bytes, so -10 is sent as 256 - 10 = 0xF6.
    move.insert(move.end(), {0xF6, 0xF6});
    // The town hall stands on this tile, so the move is refused. The list below still holds just
    // the first move, which shows that the refusal sent nothing.
    home.moveBuilding(cannon, {-4, -4}, true);
    EXPECT_EQ(requests(sink), std::vector<Bytes>{move});
}

TEST_F(Economy, AHutOfZeroDurationFinishesAtOnceWithoutReporting) {
    home.makeBuildingExhibit();
    const int exp = home.getExp();
    sink.sent.clear();
    Game::Building* hut = home.constructBuilding(Game::kBuildingBuilderHut, {10, 10}, false);
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(home.getGem(), 500);  // the third builder's price, not the row's cost
    EXPECT_FALSE(hut->isConstructBuilding());
    // The new hut adds a builder, and the one who built it is free again at once, so both figures
    // reach 3. The 4 experience points come from the hut's row.
    EXPECT_EQ(home.getTotalBuilder(), 3);
    EXPECT_EQ(home.getIdleBuilder(), 3);
    EXPECT_EQ(home.getExp(), exp + 4);
    // A duration of 0 starts no count-down, so the finish happens inside the construct call and
    // 0x0104 is the one request the server gets for it.
    EXPECT_TRUE(sentWith(sink, 0x010C).empty());
    EXPECT_EQ(sentWith(sink, 0x0104).size(), 1u);
}

TEST_F(Economy, UpgradesFinishesForGemsAndTheirRefusals) {
    goldIn(1000, {2000});
    Game::Building* cannon = add(Game::kBuildingCannon, 5, 5);
    sink.sent.clear();
    // Level 2 costs 1000 of the 3000 gold and takes 15 minutes, hence the 900 s.
    ASSERT_TRUE(home.upgradeBuilding(cannon));
    EXPECT_TRUE(cannon->getUpgradeTag());
    EXPECT_EQ(cannon->getUpgradeCountdown(), 900u);
    EXPECT_EQ(home.getGoldCurrent(), 2000u);
    Bytes upgrade = {6, 0, 0x05, 0x01};
    for (uint8_t b : le16(cannon->getId())) upgrade.push_back(b);
    EXPECT_EQ(requests(sink), std::vector<Bytes>{upgrade});
    // Running already: refused silently.
    ui.shown.clear();
    EXPECT_FALSE(home.upgradeBuilding(cannon));
    EXPECT_TRUE(ui.shown.empty());

    // Finished for gems: 900 s cost 5 gems.
    sink.sent.clear();
    // By the time prices, 900 s cost 1 + (900 - 60) / 186 = 5 gems, the division being cut to 4.
    // The finish raises the level, clears the count-down and returns the builder, and the frame
    // carries the gem price in four bytes after the id.
    ASSERT_TRUE(home.gemUpgradeBuilding(cannon));
    EXPECT_EQ(cannon->getLevel(), 2);
    EXPECT_EQ(cannon->getUpgradeCountdown(), 0u);
    EXPECT_EQ(home.getGem(), 995);
    EXPECT_EQ(home.getIdleBuilder(), 2);
    Bytes gem = {10, 0, 0x0E, 0x01};
    for (uint8_t b : le16(cannon->getId())) gem.push_back(b);
    gem.insert(gem.end(), {5, 0, 0, 0});
    EXPECT_EQ(requests(sink), std::vector<Bytes>{gem});
    EXPECT_FALSE(home.gemUpgradeBuilding(cannon));  // nothing runs

    // Top level, hall level, no builder, too few gems: nothing sent.
    sink.sent.clear();
    ui.shown.clear();
    // Level 2 is the cannon's last row, so there is no next one to pay for.
    EXPECT_FALSE(home.upgradeBuilding(cannon));
    EXPECT_EQ(prompts(), std::vector<std::string>{"WANRNING_BUILDING_HIGHEST_LEVEL cannon"});
    Game::Building* wall = add(Game::kBuildingWall, 0, 12);
    ui.shown.clear();
    EXPECT_FALSE(home.upgradeBuilding(wall));
    EXPECT_EQ(prompts(), std::vector<std::string>{"WARNNING_HALL_LEVEL_REQUIRE 2"});
    home.record().idleBuilder = 0;
    ui.shown.clear();
    // Enough gold is held, 2000 against 1001, so the missing builder is the sole obstacle. This
    // call refuses without a text; the prompt comes from getUpdateNeedResNumber, which returns 0
    // in that case.
    EXPECT_FALSE(home.upgradeBuilding(hall));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(home.getUpdateNeedResNumber(hall), 0);
    EXPECT_EQ(prompts(), std::vector<std::string>{"WARNNING_IDLE_BUILDER_NOT_ENOUGH"});
    EXPECT_TRUE(requests(sink).empty());
}

TEST_F(Economy, NeedResNumbersAreSignedAndPointAtStorages) {
    goldIn(1000, {0});
    home.changeGoldCurrent(1200);
    const Game::BuildingEntry* cannon2 = Game::findBuilding(Game::kBuildingCannon, 2);
    // The result is cost minus gold held, 1000 - 1200, so a negative number means a surplus and
    // the type must stay signed.
    EXPECT_EQ(home.getNeedResNumber(cannon2), -200);  // enough held
    home.changeGoldCurrent(600);
    EXPECT_EQ(home.getNeedResNumber(cannon2), 400);
    // A price of 1000 can never be gathered under a capacity of 500. The shortfall is therefore
    // given as 0 and the player is told about space instead.
    home.changeGoldCapacity(500);
    EXPECT_EQ(home.getNeedResNumber(cannon2), 0);
    EXPECT_EQ(prompts(), std::vector<std::string>{"NO_ENOUGHT_APACE"});
    // Rebuilds both totals from the buildings, undoing the values forced above: gold is 1000
    // again, one short of the hall's next level.
    home.recalcResourceCapacity();
    EXPECT_EQ(home.getUpdateNeedResNumber(hall), 1001 - 1000);
}

TEST_F(Economy, CancelsAlwaysComplete) {
    // 1001 gold is exactly the price of the hall's level 2. The odd number makes the refund show
    // its rounding: half of 1001 is cut to 500.
    goldIn(1000, {1});
    home.makeBuildingExhibit();

    // An upgrade: half the next level's cost back (1001 -> 500).
    ASSERT_TRUE(home.upgradeBuilding(hall));
    EXPECT_EQ(home.getGoldCurrent(), 0u);
    sink.sent.clear();
    EXPECT_TRUE(home.cancelUpgradeBuilding(hall));
    EXPECT_EQ(hall->getUpgradeCountdown(), 0u);
    EXPECT_FALSE(hall->getUpgradeTag());
    EXPECT_EQ(home.getGoldCurrent(), 500u);
    EXPECT_EQ(home.getIdleBuilder(), 2);
    Bytes cancel = {6, 0, 0x0B, 0x01};
    for (uint8_t b : le16(hall->getId())) cancel.push_back(b);
    EXPECT_EQ(requests(sink), std::vector<Bytes>{cancel});

    // A construction: refunded and deleted, its cells free again.
    Game::Building* cannon = home.constructBuilding(Game::kBuildingCannon, {5, 5}, true);
    ASSERT_NE(cannon, nullptr);
    EXPECT_TRUE(home.cancelUpgradeBuilding(cannon));
    EXPECT_EQ(home.getBuilding(11, 11), nullptr);
    EXPECT_EQ(home.getBuildingCount(Game::kBuildingCannon), 0);
    // 500 were left, 250 were paid and half of that, 125, came back.
    EXPECT_EQ(home.getGoldCurrent(), 500u - 250u + 125u);

    // A gem-priced construction: logged, nothing paid back here, and still completed.
    Game::Building* throne = home.constructBuilding(Game::kBuildingHeroThrone, {5, 5}, true);
    ASSERT_NE(throne, nullptr);
    // Read after the construction, so the later comparison covers the cancel alone.
    const int gems = home.getGem();
    engine::LogCapture log;
    EXPECT_TRUE(home.cancelUpgradeBuilding(throne));
    EXPECT_TRUE(log.contains("unrecognized build_res_type:102"));
    EXPECT_EQ(home.getGem(), gems);
    EXPECT_EQ(home.getBuildingCount(Game::kBuildingHeroThrone), 0);
    EXPECT_EQ(home.getIdleBuilder(), 2);
    EXPECT_FALSE(home.cancelUpgradeBuilding(hall));  // nothing runs
}

TEST_F(Economy, ClearingAnObstacle) {
    Game::Obstacle* tree = plant(home, 10, -10);
    ASSERT_NE(tree, nullptr);
    // The tree costs 100 elixir to clear and none is held yet. The refusal leaves it standing, so
    // the same pointer serves for the second try.
    EXPECT_FALSE(home.removeObstacle(tree));
    EXPECT_EQ(prompts(), std::vector<std::string>{"WARNNING_ELIXIR_NOT_ENOUGH"});
    home.changeElixirCurrent(100);
    sink.sent.clear();
    // Kept beforehand, because the removal takes the obstacle out of the village and the checks
    // below still need its id.
    const uint16_t id = tree->getId();
    EXPECT_TRUE(home.removeObstacle(tree));
    EXPECT_EQ(home.getObstacle(id), nullptr);
    EXPECT_EQ(home.getObstacle(20, -20), nullptr);
    EXPECT_EQ(home.getElixirCurrent(), 0u);
    Bytes remove = {6, 0, 0x06, 0x01};
    for (uint8_t b : le16(id)) remove.push_back(b);
    EXPECT_EQ(requests(sink), std::vector<Bytes>{remove});
}

TEST_F(Economy, NextHallLevelAndCheapestBuilder) {
    add(Game::kBuildingCannon, 5, 5);
    add(Game::kBuildingCannon, 9, 5);
    // The answer is the first hall level whose quota exceeds the number standing. No wall stands,
    // so level 1 will do; two cannons fill the 2 of level 1, so level 2 with its 3 is needed. 0
    // means that no level allows another.
    EXPECT_EQ(home.getNextHallLevelForBuilding(Game::kBuildingWall), 1u);
    EXPECT_EQ(home.getNextHallLevelForBuilding(Game::kBuildingCannon), 2u);
    EXPECT_EQ(home.getNextHallLevelForBuilding(Game::kBuildingTownHall), 0u);
    EXPECT_EQ(home.getMinCostBuilder(), 0u);
    // True means a builder is free, which needs no release here. With none idle and no job running
    // there is nothing to finish, and the answer turns false.
    EXPECT_TRUE(home.releaseMinCostBuilder());  // a builder is idle
    home.record().idleBuilder = 0;
    EXPECT_FALSE(home.releaseMinCostBuilder());  // nothing runs
}

TEST_F(Economy, AnIdleBuilderUnitTakesTheJobAndGoesHomeWhenItEnds) {
    // The character table has to be loaded before the unit is created, and its file follows the
    // layout of the others: names, types, two more lines, then the rows.
    writeRes("CSV/characters.csv",
             "TID,Level,Hitpoints,Speed\nstring,int,int,int\nfixture\nfixture\nTID_BUILDER,1,100,300\n");
    ASSERT_TRUE(Game::loadCharacterTable("CSV"));
    goldIn(1000, {2000});
    Game::Building* hut = add(Game::kBuildingBuilderHut, 12, -12);
    auto* builder = dynamic_cast<Game::BuilderUnit*>(Game::Unit::create(&home, Game::kUnitBuilder, 1, {}));
    ASSERT_NE(builder, nullptr);
    home.addBuilderUnit(builder);
    // Ties the unit to this hut by its id.
    hut->setAssignedBuilder(builder->getId());
    EXPECT_EQ(home.getBuilderUnit(), builder);

    Game::Building* cannon = add(Game::kBuildingCannon, 5, 5);
    ASSERT_TRUE(home.upgradeBuilding(cannon));
    EXPECT_TRUE(builder->isWorking());
    EXPECT_EQ(builder->getJob(), cannon);
    // With a building as argument the lookup finds the unit working on it; without one it looks
    // for an idle unit and gives null when there is none.
    EXPECT_EQ(home.getBuilderUnit(cannon), builder);
    EXPECT_EQ(home.getBuilderUnit(), nullptr);  // no idle one left
    EXPECT_TRUE(home.cancelUpgradeBuilding(cannon));
    EXPECT_FALSE(builder->isWorking());
    EXPECT_EQ(home.getBuilderUnit(), builder);
    Game::purgeCharacterTable();
}

}  // namespace
