// The clan's records through the dispatcher: counts that run past the frame drop it whole,
// members come out sorted, names that fill their field are read within it, the player's clan
// arrives and goes.
#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "Village/IVillageObserver.h"
#include "Village/Village.h"
#include "fixture.h"

using devserver::Payload;

namespace {

struct ClanObserver final : Game::IVillageObserver {
    void onClanUpdate(protocol::clan_record_entry* clan) override { clans.push_back(uint32_t{clan->id}); }
    void onClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* c, uint32_t n) override {
        for (uint32_t i = 0; i < n; ++i) found.push_back(uint32_t{c[i].id});
        (void)code;
    }
    void onClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* m, uint32_t n) override {
        for (uint32_t i = 0; i < n; ++i) members.push_back(uint32_t{m[i].uid});
        memberCode = code;
    }
    void onRankClanResponse(protocol::clan_rank_record_entry* r, uint32_t n) override {
        for (uint32_t i = 0; i < n; ++i) ranks.push_back(uint32_t{r[i].id});
    }
    std::vector<uint32_t> clans, found, members, ranks;
    uint32_t memberCode = 0;
};

class ClanRows : public loadingtest::GameTest {
protected:
    void SetUp() override {
        ASSERT_NE(makeScene(), nullptr);
        ASSERT_TRUE(Game::loadCharacterTable("CSV"));
        home = new Game::Village();
        villages()->setHomeVillage(home);
        home->registerVillageObserver(&observer);
    }
    void TearDown() override {
        home->unregisterVillageObserver(&observer);
        villages()->setHomeVillage(nullptr);
        delete home;
        Game::purgeCharacterTable();
    }
    static Payload summary(uint32_t id) { return Payload().u32(id).zeros(110); }
    static Payload member(Payload p, uint32_t uid, int16_t order) {
        return p.u32(uid).text("M", 25).u8(1).u8(0).u16(static_cast<uint16_t>(order)).u8(1).zeros(22);
    }

    Game::Village* home = nullptr;
    ClanObserver observer;
};

TEST_F(ClanRows, ACountPastTheFrameDropsIt) {
    dispatch(0x0201, Payload().u32(1).u8(2).raw(summary(7).bytes().data(), 114));
    EXPECT_TRUE(logged("short msg:513"));
    dispatch(0x020F, member(Payload().zeros(4).u32(1).u16(2), 3, 0));
    EXPECT_TRUE(logged("short msg:527"));
    dispatch(0x0503, Payload().u16(1).zeros(46));
    EXPECT_TRUE(logged("short msg:1283"));
    EXPECT_TRUE(observer.found.empty());
    EXPECT_TRUE(observer.members.empty());
    EXPECT_TRUE(observer.ranks.empty());
    // Whole: the same records go through.
    Payload two = Payload().u32(1).u8(2);
    two.raw(summary(7).bytes().data(), 114).raw(summary(8).bytes().data(), 114);
    dispatch(0x0201, two);
    dispatch(0x0203, Payload().u32(1).raw(summary(9).bytes().data(), 114));
    EXPECT_EQ(observer.found, (std::vector<uint32_t>{7, 8, 9}));
    dispatch(0x0503, Payload().u16(1).u32(12).zeros(43));
    EXPECT_EQ(observer.ranks, std::vector<uint32_t>{12});
}

TEST_F(ClanRows, MembersArriveInAnyOrderAndComeOutSorted) {
    Payload p = Payload().zeros(4).u32(44).u16(4);
    p = member(p, 1, 5);
    p = member(p, 2, -2);
    p = member(p, 3, 5);
    p = member(p, 4, 0);
    dispatch(0x020F, p);
    EXPECT_EQ(observer.memberCode, 44u);
    EXPECT_EQ(observer.members, (std::vector<uint32_t>{2, 4, 1, 3}));
}

TEST_F(ClanRows, ANameThatFillsItsFieldIsReadWithinIt) {
    const std::string full(25, 'N');
    // The title byte that follows the name is 1: it must not join the name.
    Payload p = Payload().u16(1).u32(90).u32(5).text(full, 25).u8('Z').u8(0).u32(0).u32(0).u8(3).zeros(360);
    dispatch(0x0218, p);
    EXPECT_TRUE(host.log().contains("\tmember name:" + full, false)) << logText();
}

TEST_F(ClanRows, TheClanArrivesWithItsTitleAndTroopsAndGoes) {
    dispatch(0x003B, Payload().u32(31).text("Oak", 32).zeros(111));
    dispatch(0x003C, Payload().u8(3));
    dispatch(0x003D, Payload().u16(2).u8(1).u8(1).u16(4).u8(200).u8(1).u16(1));
    EXPECT_EQ(home->getClanId(), 31u);
    EXPECT_EQ(home->getClanTitle(), 3);
    EXPECT_TRUE(logged("unknown clan troop:200,1"));
    EXPECT_EQ(home->clanTroops().size(), 1u);
    EXPECT_EQ(home->clanTroops().at(65536 + 1), 4u);
    dispatch(0x0215, Payload().u8(1).u8(1));  // the army holds none
    EXPECT_TRUE(logged("receive donate confirm, not exist troop:1,1"));
    dispatch(0x021A, {});
    EXPECT_EQ(home->getClanId(), 0u);
    EXPECT_EQ(home->getClanTitle(), 0);
    EXPECT_EQ(observer.clans, (std::vector<uint32_t>{31, 0}));
}

}  // namespace
