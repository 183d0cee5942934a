// The battle logs, tape lists, clan mails and a replay's tape through the dispatcher: counts that
// run past the frame drop it whole, whole frames reach the village they are meant for.
#include <string>
#include <vector>

#include "Village/Village.h"
#include "fixture.h"

using devserver::Payload;

namespace {

// Each test starts with an empty home village in its slot. The static helpers append one
// fixed-size record to a payload, so a test can write a count that matches the records or one that
// exceeds them.
class LogRows : public loadingtest::GameTest {
protected:
    void SetUp() override {
        ASSERT_NE(makeScene(), nullptr);
        home = new Game::Village();
        villages()->setHomeVillage(home);
    }
    void TearDown() override {
        villages()->setHomeVillage(nullptr);
        delete home;
        delete villages()->getChallengerVillage();
        villages()->setChallengerVillage(nullptr);
    }
    // A log record takes 4 + 171 + 4 + 149 = 328 bytes, with the time at offset 175.
    static Payload log(Payload p, uint32_t id, uint32_t time) {
        return p.u32(id).zeros(171).u32(time).zeros(149);
    }
    // A mail takes 25 + 96 + 960 + 4 = 1085 bytes, with the time last.
    static Payload mail(Payload p, const std::string& name, uint32_t time) {
        return p.text(name, 25).text("title", 96).text("body", 960).u32(time);
    }
    // A tape node takes 44 bytes: the frame comes first and the type at offset 16.
    static Payload node(Payload p, uint32_t frame, uint32_t type) {
        return p.u32(frame).zeros(8).u32(1).u32(type).u32(1).zeros(20);
    }

    // Null until SetUp has made its scene; TearDown also runs after a failed assertion there, and
    // deleting null does nothing.
    Game::Village* home = nullptr;
};

// The log and mail frames announce two records and hold one, 0x0040 announces three ids and holds
// two, and 0x0041 has two bytes of a four-byte id. 0x021E carries a single mail without a count,
// here one byte short of 1085.
TEST_F(LogRows, ACountPastTheFrameDropsIt) {
    const struct {
        uint16_t id;
        Payload payload;
    } cases[] = {
        {0x003E, log(Payload().u16(2), 1, 5)},      {0x003F, log(Payload().u16(2), 1, 5)},
        {0x0040, Payload().u16(3).u32(1).u32(2)},   {0x0041, Payload().u16(1).u16(0)},
        {0x0043, mail(Payload().u16(2), "Ode", 5)}, {0x021E, Payload().zeros(1084)},
    };
    for (const auto& c : cases) {
        dispatch(c.id, c.payload);
        EXPECT_TRUE(logged("short msg:" + std::to_string(c.id))) << c.id;
    }
    // Some of these frames held a complete first record, so the empty lists show that nothing
    // ahead of the shortfall was kept.
    EXPECT_TRUE(home->attackBattleLogs().empty());
    EXPECT_TRUE(home->defenseBattleLogs().empty());
    EXPECT_EQ(home->getLastAttackBattleLogId(), 0u);
    EXPECT_TRUE(home->clanMails().empty());
}

TEST_F(LogRows, WholeFramesReachTheHomeVillage) {
    dispatch(0x003E, log(log(Payload().u16(2), 4, 10), 6, 20));
    dispatch(0x003F, log(Payload().u16(1), 9, 30));
    dispatch(0x0040, Payload().u16(2).u32(4).u32(6));
    dispatch(0x0041, Payload().u16(1).u32(9));
    // Twenty-five letters fill the name field to its last byte, leaving no room for a terminating
    // zero.
    dispatch(0x0043, mail(Payload().u16(1), std::string(25, 'M'), 40));
    dispatch(0x021E, mail(Payload(), "Ode", 50));
    ASSERT_EQ(home->attackBattleLogs().size(), 2u);
    EXPECT_EQ(uint32_t{home->getAttackBattleLog(6)->time}, 20u);
    EXPECT_EQ(uint32_t{home->getDefenseBattleLog(9)->time}, 30u);
    EXPECT_EQ(home->getLastAttackBattleLogId(), 6u);
    EXPECT_TRUE(home->hasDefenseBattleTape(9));
    ASSERT_EQ(home->clanMails().size(), 2u);
    // The single mail of 0x021E joins the same list, behind the one that came with a count.
    EXPECT_EQ(uint32_t{home->clanMails()[1].time}, 50u);
}

TEST_F(LogRows, ATapeGoesIntoTheChallengerSortedByFrame) {
    // The nodes arrive with frames 40, 0, 40 and types 1, 2, 3. Sorting by frame must give types
    // 2, 1, 3: the two nodes of frame 40 keep their order of arrival.
    const Payload tape = node(node(node(Payload().u32(75).u16(3), 40, 1), 0, 2), 40, 3);
    dispatch(0x0309, tape);
    EXPECT_TRUE(logged("no challenger village for the replay's tape"));
    villages()->setChallengerVillage(new Game::Village());
    // Skips the six bytes of time and count, so the same three nodes follow a count of four.
    dispatch(0x0309, Payload().u32(75).u16(4).raw(tape.bytes().data() + 6, 3 * 44));
    EXPECT_TRUE(logged("short msg:777"));
    dispatch(0x0309, tape);
    const Game::Village* challenger = villages()->getChallengerVillage();
    EXPECT_EQ(challenger->getPlaybackBattleTime(), 75u);
    std::vector<uint32_t> types;
    for (const auto& n : challenger->battleTape()) types.push_back(uint32_t{n.type});
    EXPECT_EQ(types, (std::vector<uint32_t>{2, 1, 3}));
}

}  // namespace
