// Purchases of the home village: shields, resource packs, cards, VIP, the gem receipt and the
// store channels' product requests, each frame byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "commerce_fixture.h"
#include "engine/log.h"

namespace {

using villagetest::Bytes;
using villagetest::CommerceTest;
using villagetest::FrameBytes;

using Purchases = CommerceTest;

TEST_F(Purchases, AShieldShorterThanTheOneRunningIsNotBought) {
    home.changeShieldTime(90000);
    EXPECT_EQ(home.calcShield(86400), 0u);
    home.buyShield(86400);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(home.getGem(), 1000);
    EXPECT_EQ(home.getShieldTime(), 90000u);

    home.changeShieldTime(3600);
    EXPECT_EQ(home.calcShield(86400), 100u);
    home.buyShield(86400);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], FrameBytes(12, 0x011C).u32(86400).u32(100).bytes);
    EXPECT_EQ(home.getGem(), 900);
    EXPECT_EQ(home.getShieldTime(), 86400u);

    engine::LogCapture log;
    EXPECT_EQ(home.calcShield(7200), 0u);
    EXPECT_TRUE(log.contains("not exist shield entry, shield time:7200\n"));
}

TEST_F(Purchases, APackGivesItsShareUpToTheFreeSpace) {
    resources(1000, 800, 1000);
    uint32_t amount = 0, price = 0;
    home.calcTreasure(100, 50, amount, price);
    EXPECT_EQ(amount, 200u);
    EXPECT_EQ(price, Game::Village::convertResToGem(200));
    home.calcTreasure(100, 10, amount, price);
    EXPECT_EQ(amount, 100u);

    home.calcTreasure(101, 50, amount, price);  // full elixir storage
    EXPECT_EQ(amount, 0u);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"prompt: HINT_ELIXIR_STORAGE_FULL"}));

    price = Game::Village::convertResToGem(200);
    home.buyTreasure(100, 50);
    // The town hall's stored amount goes out first (0x0111), then the purchase.
    ASSERT_EQ(sentIds(), "273 277 ");
    EXPECT_EQ(sink.sent[1], FrameBytes(13, 0x0115).u8(100).u32(50).u32(price).bytes);
    EXPECT_EQ(home.getGoldCurrent(), 1000u);
    EXPECT_EQ(home.getGem(), 1000 - static_cast<int>(price));
}

TEST_F(Purchases, AnExactAmountIsAddedWithoutACapacityCheck) {
    resources(1000, 0, 900);
    ASSERT_TRUE(home.buyTreasureNumbers(101, 500));
    EXPECT_EQ(home.getElixirCurrent(), 1400u);
    const uint32_t price = Game::Village::convertResToGem(500);
    ASSERT_EQ(sentIds(), "273 277 ");
    EXPECT_EQ(sink.sent[1], FrameBytes(13, 0x0115).u8(101).u32(0).u32(price).bytes);
    EXPECT_EQ(ui.shown.back().text, "HINT_GET_ELIXIR 500");

    engine::LogCapture log;
    EXPECT_FALSE(home.buyTreasureNumbers(102, 10));
    EXPECT_TRUE(log.contains("can't buy res type:102\n"));
}

TEST_F(Purchases, TreasureExhibitsFollowTheStorages) {
    resources(1000, 600, 0);
    home.makeTreasureExhibit();
    std::vector<Game::TreasureExhibit>& list = home.getTreasureExhibit();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].amount, 100u);  // 10 % of 1000
    EXPECT_EQ(list[1].amount, 400u);  // 50 %, cut to the free space
    EXPECT_EQ(list[2].amount, 500u);
    ASSERT_NE(home.findTreasureExhibit((101u << 24) + 50), nullptr);
    EXPECT_EQ(home.findTreasureExhibit((101u << 24) + 50)->price, Game::Village::convertResToGem(500));
    EXPECT_EQ(home.findTreasureExhibit((101u << 24) + 10), nullptr);
}

TEST_F(Purchases, CardsAreBoughtKeptAndListedByKind) {
    ASSERT_TRUE(home.buyCard(3));
    EXPECT_EQ(sink.sent.at(0), FrameBytes(8, 0x012B).u32(3).bytes);
    EXPECT_EQ(home.getGem(), 960);
    engine::LogCapture log;
    EXPECT_FALSE(home.buyCard(9));
    EXPECT_TRUE(log.contains("not exist card:9"));

    const protocol::card_record_entry cards[] = {{3, 1, 0}, {1, 2, 0}, {3, 9, 9}, {2, 1, 1}, {9, 1, 1}};
    home.unserializeCard(cards, 5);
    EXPECT_TRUE(log.contains("exist duplicate card:3"));
    EXPECT_EQ(home.getCard(9), nullptr);  // no row: kept out of the card screens
    ASSERT_NE(home.getCard(3), nullptr);
    EXPECT_EQ(home.getCard(3)->value1, 1u);
    ASSERT_NE(home.getCardForType(1), nullptr);
    EXPECT_EQ(home.getCardForType(1)->id, 1u);
    std::vector<const protocol::card_record_entry*> pro;
    home.enumCardForType(pro, 1);
    ASSERT_EQ(pro.size(), 2u);
    EXPECT_EQ(pro[1]->id, 3u);

    home.buyCardResponse(3, 1);
    EXPECT_EQ(ui.shown.back().text, "WARNNING_BUY_CARD_FAILURE");
}

TEST_F(Purchases, VipLevelsAreBoughtOnlyWithAGemPrice) {
    engine::LogCapture log;
    EXPECT_FALSE(home.buyVip(1));  // its store row has no gem price
    EXPECT_TRUE(log.contains("not experience vip:1"));
    EXPECT_FALSE(home.buyVip(3));
    EXPECT_TRUE(log.contains("not found buyid:999"));
    EXPECT_FALSE(home.buyVip(7));
    EXPECT_TRUE(log.contains("not exist vip:7"));
    EXPECT_TRUE(sink.sent.empty());

    home.record().gem = 299;
    EXPECT_FALSE(home.buyVip(2));
    EXPECT_EQ(ui.shown.back().text, "WARNNING_GEM_NOT_ENOUGH");
    home.record().gem = 300;
    ASSERT_TRUE(home.buyVip(2));
    EXPECT_EQ(sink.sent.at(0), FrameBytes(8, 0x0550).u32(2).bytes);
    EXPECT_EQ(home.getGem(), 300);  // the server takes the gems
}

TEST_F(Purchases, DailyVipGemsNeedALevelWithTimeLeft) {
    EXPECT_FALSE(home.receiveVipRewardGem());
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_TRUE(ui.shown.empty());

    protocol::vip_record_entry vip{};
    vip.level = 2;
    vip.seconds = 3600;
    home.unserializeVipData(vip);
    EXPECT_FALSE(home.receiveVipRewardGem());
    EXPECT_EQ(ui.shown.back().text, "WARNNING_VIP_RECEIVE_GEM_EXPIRE");
    vip.dailyGems = 10;
    home.unserializeVipData(vip);
    EXPECT_TRUE(home.receiveVipRewardGem());
    EXPECT_EQ(sink.sent.at(0), FrameBytes(4, 0x0552).bytes);
    home.receiveVipRewardGemResponse(10, 0);
    EXPECT_EQ(ui.shown.back().text, "WARNNING_VIP_RECEIVE_GEM_SUCCESS 10");
}

TEST_F(Purchases, TheGemReceiptKeepsTheFrameWithinItsLengthWord) {
    home.syncPurchaseGemRequest(102, 0, "receipt");
    ASSERT_EQ(sink.sent.size(), 1u);
    FrameBytes expected(22, 0x0B00);
    expected.u32(102).u32(0).u16(8).text("receipt", 8);
    EXPECT_EQ(sink.sent[0], expected.bytes);

    home.syncPurchaseGemRequest(102, 0, std::string(70000, 'r'));
    const Bytes& big = sink.sent.at(1);
    ASSERT_EQ(big.size(), 65535u);
    EXPECT_EQ(big[0] | big[1] << 8, 65535);
    EXPECT_EQ(big[12] | big[13] << 8, 65535 - 14);
    EXPECT_EQ(big.back(), 0);
}

TEST_F(Purchases, EachStoreChannelHasItsProductRequest) {
    struct Case {
        void (Game::Village::*request)(uint32_t);
        Bytes frame;
    };
    FrameBytes trevix(136, 0x0B12);
    trevix.u32(7).text("", 128);
    const Case cases[] = {
        {&Game::Village::buyProductForAndroidTrevix, trevix.bytes},
        {&Game::Village::buyProductForAndroidPellorin, FrameBytes(8, 0x0B22).u32(7).bytes},
        {&Game::Village::buyProductForAndroidTebbin, FrameBytes(8, 0x0B32).u32(7).bytes},
        {&Game::Village::buyProductForAndroidOrlak, FrameBytes(8, 0x0B42).u32(7).bytes},
        {&Game::Village::buyProductForAndroidQuorbel, FrameBytes(8, 0x0B52).u32(7).bytes},
        {&Game::Village::buyProductForAndroidHanvelot, FrameBytes(12, 0x0B70).u32(7).u32(5).bytes},
        {&Game::Village::buyProductForAndroidMova, FrameBytes(8, 0x0B82).u32(7).bytes},
    };
    for (const Case& c : cases) {
        sink.sent.clear();
        (home.*c.request)(7);
        ASSERT_EQ(sink.sent.size(), 1u);
        EXPECT_EQ(sink.sent[0], c.frame);
    }
}

TEST_F(Purchases, TheFirstPurchaseRewardIsCollectedOnce) {
    EXPECT_FALSE(home.checkChargeRewardAvailable());
    home.setFirstCharge();
    EXPECT_TRUE(home.checkChargeRewardAvailable());
    home.receiveChargeReward();
    EXPECT_FALSE(home.checkChargeRewardAvailable());
    EXPECT_EQ(sink.sent.at(0), FrameBytes(4, 0x0A10).bytes);
}

}  // namespace
