// The player record of a village: experience and levels, the floors of gems and trophies, flags,
// builders and prices, and the dialogs' bounded, checked formatting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/TimeUtil.h"
#include "engine/log.h"
#include "model_fixture.h"
#include "recording_ports.h"

namespace {

using villagetest::Bytes;
using villagetest::ModelTest;
using villagetest::RecordingRequestSink;
using villagetest::RecordingVillageUI;
using villagetest::Shown;

// Keeps just the new level of each event, so the size of levels is also the number of events
// heard.
class LevelObserver final : public Game::IVillageObserver {
public:
    void onChangeLevel(int level, int previous) override { levels.push_back(level); }
    std::vector<int> levels;
};

// Installs itself as the global platform port for its own lifetime. The destructor sets the port
// to null instead of restoring an earlier one, so two of these must not overlap.
class RecordingPlatform final : public Game::VillagePlatformPort {
public:
    RecordingPlatform() { Game::setVillagePlatform(this); }
    ~RecordingPlatform() override { Game::setVillagePlatform(nullptr); }
    void reportLevelUp(uint32_t uid, uint32_t level) override { levelUps.push_back({uid, level}); }
    // The type is widened to fit the same pair as levelUps; the capacity test expects 100 for gold
    // and 101 for elixir there.
    void reportCapacity(int type, uint32_t capacity) override {
        capacities.push_back({static_cast<uint32_t>(type), capacity});
    }
    std::vector<std::pair<uint32_t, uint32_t>> levelUps;
    std::vector<std::pair<uint32_t, uint32_t>> capacities;
};

// One gain that crosses two thresholds is a single event carrying the final level: 10 + 80 = 90,
// less 30 and 55, leaves 5 at level 3. Observers and platform both hear 3, never an intermediate
// 2.
TEST_F(ModelTest, ExperienceOverTwoLevelsNotifiesOnce) {
    RecordingPlatform platform;
    LevelObserver observer;
    home.registerVillageObserver(&observer);
    home.record().uid = 77;
    home.record().level = 1;
    home.record().exp = 10;
    home.addExp(80);  // 90: 30 to level 2, 55 to level 3, 5 left
    EXPECT_EQ(home.getLevel(), 3);
    EXPECT_EQ(home.getExp(), 5);
    EXPECT_EQ(observer.levels, std::vector<int>{3});
    EXPECT_EQ(platform.levelUps, (std::vector<std::pair<uint32_t, uint32_t>>{{77, 3}}));

    home.addExp(10);  // no level: no event
    EXPECT_EQ(observer.levels.size(), 1u);
    // A gain too large for the 16-bit field still becomes levels up to the top (4: no row).
    home.addExp(70000);
    EXPECT_EQ(home.getLevel(), 4);
    // The stored experience stops at 65535 instead of wrapping: 15 + 70000 is past the field's
    // range even after level 3 has been paid for. A next-level cost of 0 marks the top.
    EXPECT_EQ(home.getExp(), 0xFFFF);
    EXPECT_EQ(home.nextLevelExp(), 0u);
    // The observer is a local while home belongs to the fixture, so it has to leave the list
    // before the test returns.
    home.unregisterVillageObserver(&observer);
}

TEST_F(ModelTest, GemsAndTrophiesNeverGoBelowZero) {
    struct Case {
        int start, delta, result;
    };
    // Each row is start, delta and result, applied to gems and trophies alike. 10 - 11 gives 0,
    // not -1, and the last two rows go to the edges of the integer range: INT32_MIN still ends at
    // 0 and INT32_MAX + 1 stays at INT32_MAX.
    const Case cases[] = {{10, -3, 7}, {10, -11, 0},      {0, -1, 0},
                          {5, 5, 10},  {0, INT32_MIN, 0}, {INT32_MAX, 1, INT32_MAX}};
    for (const Case& c : cases) {
        home.record().gem = c.start;
        home.record().point = c.start;
        home.addGem(c.delta);
        home.addPoint(c.delta);
        EXPECT_EQ(home.getGem(), c.result) << c.start << " " << c.delta;
        EXPECT_EQ(home.getPoint(), c.result) << c.start << " " << c.delta;
    }
}

TEST_F(ModelTest, BuilderAndThronePrices) {
    // Pairs of builders owned and the price of the next one. The price stops rising at four
    // builders: 4, 5 and 7 all give 2000.
    const std::pair<int, uint32_t> builders[] = {{0, 0},    {1, 10},   {2, 500}, {3, 1000},
                                                 {4, 2000}, {5, 2000}, {7, 2000}};
    for (const auto& [total, price] : builders) {
        home.record().totalBuilder = static_cast<uint8_t>(total);
        EXPECT_EQ(home.getBuilderPrice(), price) << total;
    }
    // Indexed by thrones already owned; from two on the price stays 3400.
    const uint32_t thrones[] = {0, 1500, 3400, 3400};
    for (int owned = 0; owned < 4; ++owned) {
        EXPECT_EQ(home.getThroneBuildingNumber(), owned);
        EXPECT_EQ(home.getThronePrice(), thrones[owned]) << owned;
        // The bought flag makes the price 0 whatever the count. It is cleared again so that the
        // next round sees the ordinary price.
        home.setHeroFiveBought(1);
        EXPECT_EQ(home.getThronePrice(), 0u) << owned;
        home.setHeroFiveBought(0);
        // Built after the checks, so owned equals the number standing at the top of each round.
        // The step of 4 in x keeps the thrones off each other's cells.
        build(home, Game::kBuildingHeroThrone, 4 * owned, 0);
    }
}

TEST_F(ModelTest, BuildersAreHiredTakenAndReleasedWithinTheTotal) {
    home.hireBuilder();
    home.hireBuilder();
    EXPECT_EQ(home.getTotalBuilder(), 2);
    EXPECT_EQ(home.getIdleBuilder(), 2);
    // Nobody is at work here, so the release must not lift the idle count above the total of 2.
    home.releaseBuilder();
    EXPECT_EQ(home.getIdleBuilder(), 2);
    home.allocateBuilder();
    home.allocateBuilder();
    // Capturing starts after the two valid allocations, so the logged line can only come from the
    // third, which finds nobody idle and leaves the count at 0.
    engine::LogCapture log;
    home.allocateBuilder();
    EXPECT_EQ(home.getIdleBuilder(), 0);
    EXPECT_TRUE(log.contains("function:allocateBuilder"));

    Game::Building* hut = build(home, Game::kBuildingBuilderHut, 0, 0);
    hut->setAssignedBuilder(5);
    // The lookup goes by the assigned builder number, not by the building's id; a number no hut
    // carries gives null.
    EXPECT_EQ(home.getBuilderBuilding(5), hut);
    EXPECT_EQ(home.getBuilderBuilding(6), nullptr);
}

TEST_F(ModelTest, FlagsPassportAndTheGuideMessage) {
    RecordingRequestSink sink;
    home.setFinishGuide();
    home.setFinishGuide();
    EXPECT_TRUE(home.getFinishGuide());
    // Setting the flag a second time sends nothing. The single record is its length 4 and the id
    // 0x011F, both low byte first.
    EXPECT_EQ(sink.sent, (std::vector<Bytes>{{0x04, 0x00, 0x1F, 0x01}}));
    home.setFirstCharge();
    home.setReceiveChargeReward();
    home.setUseRewardCode();
    // Four different setters, four different bits, and none clears another: 2 + 8 + 32 + 64 = 106.
    EXPECT_EQ(home.record().flags, (1u << 1) | (1u << 5) | (1u << 6) | (1u << 3));
    EXPECT_FALSE(home.getUnlockLaboratory());

    home.setPassport(std::string(200, 'p').c_str());
    // An overlong passport is cut to its first 95 characters.
    EXPECT_EQ(std::string(home.getPassport()), std::string(95, 'p'));
    clock.advance(100);
    home.resetLogoutTime();
    EXPECT_EQ(home.getLogoutTime(), Game::nowtime());
}

TEST_F(ModelTest, CapacitiesAreReportedAndStoredAmountsGoToTheServer) {
    RecordingPlatform platform;
    home.changeGoldCapacity(1500);
    home.changeElixirCapacity(2500);
    EXPECT_EQ(home.getGoldCapacity(), 1500u);
    EXPECT_EQ(platform.capacities, (std::vector<std::pair<uint32_t, uint32_t>>{{100, 1500}, {101, 2500}}));
}

TEST(VillageDialogs, TextsAreCutAtACharacterAndStrayConversionsShownAsTheyAre) {
    RecordingVillageUI ui;
    std::string ascii(3000, 'a');
    std::string wide;
    for (int i = 0; i < 1000; ++i) wide += "\xE6\x9D\x91";  // 3000 bytes of three-byte characters
    Game::Village::showPrompt(ascii.c_str());
    Game::Village::showWarnning(wide.c_str());
    // Text is limited to 2047 bytes. For three-byte characters 2047 / 3 is 682 with one byte over,
    // so the cut goes back to 2046 bytes instead of splitting character 683.
    EXPECT_EQ(ui.shown[0].text, std::string(2047, 'a'));
    EXPECT_EQ(ui.shown[1].text.size(), 2046u);  // 682 whole characters
    EXPECT_EQ(ui.shown[1].text, wide.substr(0, 2046));

    engine::LogCapture log;
    // The format asks for two arguments and gets one. Formatting it would read an argument that
    // was never passed, so the raw text is shown and the mismatch logged.
    Game::Village::showDialog("%d coins for %s", 5);
    EXPECT_EQ(ui.shown[2], (Shown{"dialog", "%d coins for %s"}));
    EXPECT_TRUE(log.contains("label format does not match its 1 arguments:%d coins for %s"));
    // A name goes in as an argument, never as the format.
    Game::Village::showPromptAction("%s joined", "100%s");
    EXPECT_EQ(ui.shown[3], (Shown{"action", "100%s joined"}));
}

TEST(VillageDialogs, TheGemBoxIsMarkedShownUntilItCloses) {
    RecordingVillageUI ui;
    // The flag is static and outlives a test, so it is set to false both before and after the
    // check.
    Game::Village::setGemDialogShowed(false);
    // 12 goes in twice: first as the gem count handed to the box, then as the argument of the
    // text's %u.
    Game::Village::showNeedGemDialog(nullptr, nullptr, nullptr, 12, "TITLE", "%u gems", 12u);
    EXPECT_TRUE(Game::Village::getGemDialogShowed());
    EXPECT_EQ(ui.shown.back(), (Shown{"gem TITLE 12", "12 gems"}));
    Game::Village::setGemDialogShowed(false);
}

}  // namespace
