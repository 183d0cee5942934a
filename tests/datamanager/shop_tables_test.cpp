/*
 * Feeds small hand-written tables to the shop, reward, card, league and VIP loaders and checks
 * which rows they keep, how they convert cells and what they log. Each fixture test writes its
 * text with table(), giving file name, column names, column types and rows, then runs the loader
 * and reads the result through the find functions. A log capture has to be created before the load
 * whose messages it checks. The loaded rows live outside the fixture, so they are purged after
 * each test. The array parsers are tested directly, without a table.
 */
#include <gtest/gtest.h>

#include "DataManager/NameTables.h"
#include "DataManager/ShopTable.h"
#include "fixture.h"

namespace {

using tabletest::TableTest;

// Purges the tables these tests may load, so that no row leaks into the next test; a test using a
// further loader needs its purge added here. The base class cleans up last.
class ShopTables : public TableTest {
protected:
    void TearDown() override {
        Game::purgeCardTable();
        Game::purgeShieldTable();
        Game::purgeTreasureTable();
        Game::purgeAndroidPayTable();
        Game::purgeLotteryTable();
        Game::purgeLoginRewardTable();
        Game::purgeChargeRewardTable();
        Game::purgeAnnoucementTable();
        Game::purgeLeagueTable();
        Game::purgeVipLevelTable();
        TableTest::TearDown();
    }
};

TEST_F(ShopTables, ShieldsAreFoundBySeconds) {
    table("shields.csv", "EnglishName,Name,TimeH,Diamonds,IconSWF", "string,string,int,int,string",
          {"Day,Day,24,100,s1", "Week,Week,168,250,s2"});
    ASSERT_TRUE(Game::loadShieldTable("CSV"));
    // The TimeH column is in hours but the key is in seconds: 24 becomes 86400, and asking for 24
    // itself finds nothing.
    ASSERT_NE(Game::findShield(86400), nullptr);
    EXPECT_EQ(Game::findShield(86400)->Diamonds, 100u);
    EXPECT_EQ(Game::findShield(24), nullptr);
    EXPECT_EQ(Game::getShield().size(), 2u);
}

TEST_F(ShopTables, TreasureFindsTheFirstMatch) {
    table("treasure.csv", "EnglishName,Name,SellResource,SellPercentage,CostResource",
          "string,string,string,int,string", {"a,a,Gold,50,Gem", "b,b,Gold,50,Gem", "c,c,Elixir,50,Gem"});
    ASSERT_TRUE(Game::loadTreasureTable("CSV"));
    ASSERT_NE(Game::findTreasure(100, 50), nullptr);
    // Rows a and b both match Gold at 50 percent and the earlier one is returned. The text Gold is
    // stored as 100 and Elixir as 101, so 101 finds row c.
    EXPECT_STREQ(Game::findTreasure(100, 50)->EnglishName, "a");
    EXPECT_STREQ(Game::findTreasure(101, 50)->EnglishName, "c");
    EXPECT_EQ(Game::findTreasure(100, 10), nullptr);
}

TEST_F(ShopTables, LoginRewardDayTexts) {
    // Semicolons separate days and commas the prizes within a day; the quotes keep those commas
    // inside one cell. The rows cover an empty day, exactly ten prizes, eleven prizes, eight days
    // and the invalid hall level 0.
    table("login_reward.csv", "HallLevel,RewardDay", "int,string",
          {"1,\"1,2;3;;4\"", "2,\"1,2,3,4,5,6,7,8,9,10;5\"", "3,\"1,2,3,4,5,6,7,8,9,10,11;5\"",
           "4,\"1;2;3;4;5;6;7;8\"", "0,\"1\""});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadLoginRewardTable("CSV"));
    EXPECT_TRUE(log.contains("found invalid login reward entry\n"));

    Game::LoginRewardEntry* r = Game::findLoginReward(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Days[0].count, 2u);
    EXPECT_EQ(r->Days[0].reward[0], 1u);
    EXPECT_EQ(r->Days[0].reward[1], 2u);
    EXPECT_EQ(r->Days[1].count, 1u);
    EXPECT_EQ(r->Days[1].reward[0], 3u);
    // The empty text between two semicolons still uses up a day, so prize 4 lands on day index 3.
    EXPECT_EQ(r->Days[2].count, 0u);
    EXPECT_EQ(r->Days[3].count, 1u);
    EXPECT_EQ(r->Days[3].reward[0], 4u);
    for (int d = 4; d < 7; ++d) EXPECT_EQ(r->Days[d].count, 0u);

    EXPECT_EQ(Game::findLoginReward(2)->Days[0].count, 10u);  // ten prizes fit
    EXPECT_EQ(Game::findLoginReward(2)->Days[1].count, 1u);
    Game::LoginRewardEntry* eleven = Game::findLoginReward(3);
    ASSERT_NE(eleven, nullptr);  // stored either way
    // The number logged is the zero-based index that did not fit: 10 for the eleventh prize, 7 for
    // the eighth day.
    EXPECT_TRUE(log.contains("reward overflow:10, max:10\n"));
    EXPECT_EQ(eleven->Days[0].count, 10u);
    EXPECT_EQ(eleven->Days[1].count, 0u);  // the split stopped
    EXPECT_TRUE(log.contains("day overflow:7, max:7\n"));
    EXPECT_EQ(Game::findLoginReward(4)->Days[6].reward[0], 7u);
    // Four of the five rows are stored, as overflowing rows are kept with what fitted and just
    // hall level 0 is refused.
    EXPECT_EQ(Game::findLoginRewardTable().size(), 4u);
}

TEST_F(ShopTables, AnnouncementEndTimeGetsALeadingBlank) {
    table("announcement.csv", "Id,Type,AnouncementName,StartTime,EndTime", "int,string,string,string,string",
          {"1,activity,Gift,2014-01-01,2014-01-07", "2,notice,News,2014-01-01,", "3,weekly,Bad,x,y"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadAnnouncementTable("CSV"));
    EXPECT_TRUE(log.contains("found invalid Annoucement entry\n"));
    ASSERT_NE(Game::findAnnouncement(1), nullptr);
    EXPECT_STREQ(Game::findAnnouncement(1)->EndTime, " 2014-01-07");
    EXPECT_STREQ(Game::findAnnouncement(1)->getName(), "Gift");
    EXPECT_EQ(Game::findAnnouncement(1)->Type, 2);
    // An empty end time stays empty: it gets no blank and does not take over the value of the row
    // above.
    EXPECT_STREQ(Game::findAnnouncement(2)->EndTime, "");
    EXPECT_EQ(Game::findAnnouncement(3), nullptr);
}

TEST_F(ShopTables, CardTypesAndChargeReward) {
    table("card.csv", "Id,Type,EnglishName,Exp", "int,string,string,int",
          {"1,pro,Book,0", "2,exp,Card,100", "3,gold,Bad,1", "2,pro,Again,5"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadCardTable("CSV"));
    EXPECT_TRUE(log.contains("found invalid card entry\n"));
    // The first row with an id wins. The message shows type 1, from the refused pro row, while the
    // stored card keeps type 2 and 100 Exp.
    EXPECT_TRUE(log.contains("duplicate card id:2, type:1\n"));
    EXPECT_EQ(Game::findCard(3), nullptr);
    EXPECT_EQ(Game::findCard(2)->Exp, 100u);
    EXPECT_EQ(Game::findCard(2)->Type, 2);

    // No charge_reward table has been written yet, so the load reports failure and there is no
    // entry.
    EXPECT_FALSE(Game::loadChargeRewardTable("CSV"));
    EXPECT_EQ(Game::getChargeRewardEntry(), nullptr);
    table("charge_reward.csv", "RewardExpCardId,RewardGem", "int,int", {"7,100", "8,200"});
    ASSERT_TRUE(Game::loadChargeRewardTable("CSV"));
    ASSERT_NE(Game::getChargeRewardEntry(), nullptr);
    // Of two rows the first is kept, unlike the league table, where the last one wins.
    EXPECT_EQ(Game::getChargeRewardEntry()->RewardGem, 100u);
}

TEST_F(ShopTables, ALongChineseNameIsCutToWholeCharactersAndConverts) {
    // 20 two-byte characters do not fit 31 bytes: the read cuts them inside the 16th.
    std::string gb;
    for (int i = 0; i < 20; ++i) gb += "\xD6\xD0";  // 中
    table("card.csv", "Id,Type,ChineseName", "int,string,string", {"1,pro," + gb});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadCardTable("CSV"));
    EXPECT_FALSE(log.contains("not a gb2312")) << log.joined();
    std::string expected;
    // The 15 whole characters left after the read would need 45 bytes in UTF-8, so converting them
    // shortens the name a second time.
    for (int i = 0; i < 10; ++i) expected += "\xE4\xB8\xAD";  // 10 of them fill 30 bytes of UTF-8
    EXPECT_EQ(std::string(Game::findCard(1)->ChineseName), expected);
}

TEST_F(ShopTables, AndroidPayAndLottery) {
    // The second row leaves CostMoney and Identifier empty and takes both from the row above, 600
    // and gems.1. The third repeats BuyId 1 and is refused.
    table("android_pay.csv", "CostMoney,BuyId,BuyGemNumber,Identifier", "int,int,int,string",
          {"600,1,60,gems.1", ",2,330,", "100,1,1,dup"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadAndroidPay("CSV"));
    EXPECT_TRUE(log.contains("duplicate android pay entry:1\n"));
    EXPECT_TRUE(log.contains("buy id:2, cost money:600, gem:330"));
    EXPECT_STREQ(Game::findAndroidPay(2)->Identifier, "gems.1");
    // The lookup hands out the stored row itself, so the new price is seen by the next lookup.
    Game::findAndroidPay(2)->set_cost_money(700);
    EXPECT_EQ(Game::findAndroidPay(2)->get_cost_money(), 700u);

    table("lottery.csv", "Id,RewardType,RewardNumber,WeightHall_1,WeightHall_10", "int,string,int,int,int",
          {"1,gold,500,3,9", ",,,,", "2,hero,1,1,2", "0,gem,1,1,1"});
    ASSERT_TRUE(Game::loadLotteryTable("CSV"));
    EXPECT_TRUE(log.contains("found invalid lottery entry\n"));
    EXPECT_TRUE(log.contains("duplicate lottery id:1\n"));  // the Id is kept by an empty cell
    ASSERT_NE(Game::findLottery(2), nullptr);
    EXPECT_EQ(Game::findLottery(2)->RewardType, 7u);
    // The array counts from 0, so column WeightHall_10 is found at index 9.
    EXPECT_EQ(Game::findLottery(1)->WeightHall[9], 9u);
    EXPECT_EQ(Game::findLottery(1, 1), nullptr);
}

TEST(ShopArrays, SectionAndPercentageArrays) {
    engine::LogCapture log;
    std::vector<uint32_t> list;
    // Five values are too few and leave the list untouched; of seven, the first six are taken and
    // the rest dropped.
    EXPECT_FALSE(Game::parseSectionArray(list, "1,2,3,4,5"));
    EXPECT_TRUE(log.contains("format error:1,2,3,4,5"));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Game::parseSectionArray(list, "1,2,3,4,5,6,7"));
    EXPECT_EQ(list, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    list.clear();
    EXPECT_TRUE(Game::parsePercentageArray(list, "30,20,15,10,8,6,4,3,2,2"));
    EXPECT_EQ(list.size(), 10u);
    EXPECT_EQ(list[9], 2u);
}

TEST_F(ShopTables, LeagueLastRowWinsAndVipLevels) {
    table("league.csv", "SignupCostGold,RewardGemPool,SignupBeginTime,FightEndTime",
          "int,string,string,string",
          {"100,\"1,2,3,4,5,6\",0 0 0 * * 1,0 30 4", "200,,0 30 4 * * 1,nonsense"});
    engine::LogCapture leagueLog;
    ASSERT_TRUE(Game::loadLeagueTable("CSV"));
    // Without arguments findQuest returns the league row, not a quest.
    ASSERT_NE(Game::findQuest(), nullptr);
    EXPECT_EQ(Game::findQuest()->SignupCostGold, 200u);
    // The empty pool cell clears the value instead of keeping the six numbers of the first row.
    EXPECT_TRUE(Game::findQuest()->RewardGemPool.empty());
    // Schedule times are read with the schedule parser; a bad text is logged and leaves the field.
    const Game::Timestamp& begin = Game::findQuest()->SignupBeginTime;
    // The text 0 30 4 * * 1 is read as second, minute, hour, day, month and weekday, with a star
    // stored as kEvery. The three-part text 0 30 4 is refused.
    EXPECT_EQ(begin.second, 0);
    EXPECT_EQ(begin.minute, 30);
    EXPECT_EQ(begin.hour, 4);
    EXPECT_EQ(begin.day, Game::Timestamp::kEvery);
    EXPECT_EQ(begin.month, Game::Timestamp::kEvery);
    EXPECT_EQ(begin.weekday, 1);
    EXPECT_TRUE(leagueLog.contains("Illegal time format:0 30 4\n"));
    EXPECT_TRUE(leagueLog.contains("Illegal time format:nonsense\n"));
    EXPECT_EQ(Game::findQuest()->FightEndTime.minute, Game::Timestamp::kEvery);
    EXPECT_TRUE(Game::checkSignupOpen(0));
    EXPECT_TRUE(Game::checkFightOpen(0));

    table("vip.csv", "level,exp", "int,int", {"1,100", "2,300", "0,5", "2,9"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadVipLevelTable("CSV"));
    // The first row for level 2 counts, so the result is 300 and not 9. A level without a row
    // gives 0.
    EXPECT_EQ(Game::findNextVipLevelExp(2), 300u);
    EXPECT_EQ(Game::findNextVipLevelExp(3), 0u);
    EXPECT_TRUE(log.contains("found invalid viplevel entry\n"));
    EXPECT_TRUE(log.contains("duplicate viplevel:2,9\n"));
}

}  // namespace
