// The rows of quests, rewards, purchases and the account through the dispatcher: bounded texts,
// array counts checked against the frame, the replies that go through the home village.
#include <string>
#include <vector>

#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "Village/Village.h"
#include "fixture.h"

using devserver::Payload;

namespace {

class Notes final : public Game::IVillageObserver {
public:
    void onChangeNotice(const char* text, float seconds) override {
        heard.push_back(std::string("notice ") + text + " " + std::to_string(static_cast<int>(seconds)));
    }
    void onRefreshVIPState() override { heard.push_back("vip"); }
    void onLotteryRewardList(uint32_t prayers, uint32_t, uint32_t, protocol::lottery_reward_entry* r,
                             uint32_t n) override {
        heard.push_back("lottery " + std::to_string(prayers) + " " + std::to_string(r[4].id) + " " +
                        std::to_string(n));
    }
    void onLotteryResponse(uint32_t result) override { heard.push_back("prayed " + std::to_string(result)); }
    std::vector<std::string> heard;
};

class CommerceRows : public loadingtest::GameTest {
protected:
    void SetUp() override {
        ASSERT_NE(makeScene(), nullptr);
        ASSERT_TRUE(Game::loadCardTable("CSV"));
        ASSERT_TRUE(Game::loadLotteryTable("CSV"));
        home = new Game::Village();
        villages()->setHomeVillage(home);
        home->registerVillageObserver(&notes);
    }
    void TearDown() override {
        villages()->setHomeVillage(nullptr);
        delete home;
        Game::purgeCardTable();
        Game::purgeLotteryTable();
    }
    Game::Village* home = nullptr;
    Notes notes;
};

TEST_F(CommerceRows, TheNoticeIsReadWithinItsField) {
    dispatch(0x0012, Payload().raw(std::string(96, 'x').data(), 96).u32(12));
    ASSERT_EQ(notes.heard.size(), 1u);
    EXPECT_EQ(notes.heard[0], "notice " + std::string(96, 'x') + " 12");
    host.log().clear();
    dispatch(0x0012, Payload().text("short", 50));
    EXPECT_TRUE(logged("short msg:18"));
    EXPECT_EQ(notes.heard.size(), 1u);
}

TEST_F(CommerceRows, ArraysOfCardsQuestsAndPresentsMustFitTheirFrame) {
    dispatch(0x0045, Payload().u16(2).u32(1).u32(1).u32(0).u32(2).u32(1).u32(0));
    EXPECT_NE(home->getCard(2), nullptr);
    host.log().clear();
    dispatch(0x0045, Payload().u16(3).u32(5).u32(1).u32(0));
    EXPECT_TRUE(logged("short msg:69"));
    EXPECT_NE(home->getCard(2), nullptr);  // the old cards stay
    host.log().clear();
    dispatch(0x0128, Payload().u32(2).u32(101).u32(1).u32(0).u32(0).u32(50));
    EXPECT_TRUE(logged("short msg:296"));
    EXPECT_FALSE(home->getUseRewardCode());
    dispatch(0x0046, Payload().u16(1).u32(1).u32(1).u8(2).u32(0).u8(0).zeros(3));
    EXPECT_TRUE(logged("short msg:70"));
}

TEST_F(CommerceRows, VipGemsRewriteTheDailyGemsOfTheRecord) {
    Payload vip;
    vip.u32(2).u32(0).u32(3600).u32(10).zeros(136);
    dispatch(0x004A, vip);
    dispatch(0x0553, Payload().u32(0).u32(10).u32(0));
    EXPECT_EQ(home->getVipData().level, 2u);
    EXPECT_EQ(home->getVipData().dailyGems, 0u);
    EXPECT_EQ(notes.heard, (std::vector<std::string>{"vip", "vip"}));
    host.log().clear();
    dispatch(0x0551, Payload().u32(77).u32(0));  // a level the tables do not know
    EXPECT_TRUE(logged("unknown vip level:77"));
}

TEST_F(CommerceRows, ThePrayerBoardKeepsTheCountOfPrayers) {
    Payload list;
    list.u32(4).u32(60).u32(1);
    for (uint32_t slot = 1; slot <= 4; ++slot) list.u32(slot).u32(0).u32(0);
    list.u32(9999).u32(0).u32(0);  // a row the table does not know: an empty slot
    dispatch(0x0A01, list);
    dispatch(0x0A04, Payload().u32(0));
    EXPECT_EQ(home->getPrayerCount(), 4u);
    EXPECT_EQ(notes.heard, (std::vector<std::string>{"lottery 4 0 5", "prayed 0"}));
    EXPECT_TRUE(logged("not exist lottery reward id:9999"));
}

TEST_F(CommerceRows, FirstPurchaseAndPassportGoThroughTheVillage) {
    dispatch(0x0A12, {});
    EXPECT_TRUE(home->getFirstCharge());
    dispatch(0x0018, Payload().u32(101).text(std::string(120, 'p'), 96));
    EXPECT_EQ(std::string(home->getPassport()), std::string(95, 'p'));
}

}  // namespace
