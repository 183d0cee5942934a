// Quests and rewards of the home village: the condition table, claims and their refusals, the
// grants of the replies, login rewards, the prayer board and reward codes.
#include <gtest/gtest.h>

#include <string>

#include "Village/Unit/Unit.h"
#include "commerce_fixture.h"
#include "engine/log.h"

namespace {

using villagetest::CommerceTest;
using villagetest::FrameBytes;

protocol::quest_record_entry quest(uint32_t id, uint32_t step, int32_t progress = 0, uint8_t claimed = 0,
                                   uint8_t type = 3) {
    // The empty braces zero the whole record first, so a field that is not set below reaches the
    // village as 0 instead of stack garbage.
    protocol::quest_record_entry q{};
    q.id = id;
    q.step = step;
    q.type = type;
    q.progress = progress;
    q.claimed = claimed;
    return q;
}

class Quests : public CommerceTest {
protected:
    void give(std::vector<protocol::quest_record_entry> list) {
        // The village gets a bare pointer and a count, and the list lives only until this call
        // returns.
        home.unserializeQuest(list.data(), static_cast<uint32_t>(list.size()));
    }
};

// The conditions: each case sets the village up, then asks about one quest.
struct ConditionCase {
    // Becomes part of the test's name, so two cases must still differ after everything but letters
    // and digits has been turned into an underscore.
    const char* name;
    uint32_t quest;
    int32_t progress;
    // A plain function pointer, so the lambdas in the table can capture nothing and get the
    // fixture and the village as arguments. It takes Quests because QuestConditions needs this
    // struct for its parameter type and can only be declared after it. The lambdas cast down,
    // which holds because the one caller is a QuestConditions test.
    void (*arrange)(Quests&, Game::Village&);
    bool done;
};

class QuestConditions : public Quests, public ::testing::WithParamInterface<ConditionCase> {
public:
    // Public, like plantTree, because the table's lambdas are not members of the fixture. The y is
    // fixed at 10, so a case that adds two buildings must keep them apart in x, as the cannons at
    // -20 and -15 are.
    Game::Building* add(Game::BuildingType type, int x, unsigned char level = 1) {
        return build(home, type, x, 10, 0, level);
    }
    void plantTree() { plant(home, 20, 20); }
};

// Limits are tested from both sides: progress 2 and 3 for quest 6, 49 and 50 trophies for quest 8.
// Quests 5 and 8 can be met in two ways, by the state of the village or by the progress in the
// record, so each also has a case where progress alone is enough.
const ConditionCase kConditions[] = {
    {"no cannon", 1, 0, [](Quests&, Game::Village&) {}, false},
    {"two cannons", 1, 0,
     [](Quests& t, Game::Village&) {
         static_cast<QuestConditions&>(t).add(Game::kBuildingCannon, -20);
         static_cast<QuestConditions&>(t).add(Game::kBuildingCannon, -15);
     },
     true},
    {"a cannon at level 2", 3, 0,
     [](Quests& t, Game::Village&) { static_cast<QuestConditions&>(t).add(Game::kBuildingCannon, -20, 2); },
     true},
    {"a cannon at level 1", 3, 0,
     [](Quests& t, Game::Village&) { static_cast<QuestConditions&>(t).add(Game::kBuildingCannon, -20); },
     false},
    {"no clan", 4, 0, [](Quests&, Game::Village&) {}, false},
    {"a clan", 4, 0, [](Quests&, Game::Village& v) { v.clanRecord().id = 7; }, true},
    {"no obstacle left", 5, 0, [](Quests&, Game::Village&) {}, true},
    {"an obstacle left", 5, 0,
     [](Quests& t, Game::Village&) { static_cast<QuestConditions&>(t).plantTree(); }, false},
    {"an obstacle, progress enough", 5, 3,
     [](Quests& t, Game::Village&) { static_cast<QuestConditions&>(t).plantTree(); }, true},
    {"progress below", 6, 2, [](Quests&, Game::Village&) {}, false},
    {"progress reached", 6, 3, [](Quests&, Game::Village&) {}, true},
    {"no army template", 7, 0, [](Quests&, Game::Village&) {}, false},
    {"trophies below", 8, 0, [](Quests&, Game::Village& v) { v.record().point = 49; }, false},
    {"trophies reached", 8, 0, [](Quests&, Game::Village& v) { v.record().point = 50; }, true},
    {"trophies by progress", 8, 50, [](Quests&, Game::Village&) {}, true},
};

TEST_P(QuestConditions, Accomplished) {
    const ConditionCase& c = GetParam();
    c.arrange(*this, home);
    give({quest(c.quest, 1, c.progress)});
    // The step asked for must be the one in the record, and both are 1 throughout the table.
    EXPECT_EQ(home.checkQuestAccomplish(c.quest, 1), c.done);
}

// Test names may hold only letters, digits and underscores, so "an obstacle, progress enough"
// becomes "an_obstacle__progress_enough".
INSTANTIATE_TEST_SUITE_P(Table, QuestConditions, ::testing::ValuesIn(kConditions), [](const auto& info) {
    std::string n = info.param.name;
    // The cast is needed because std::isalnum is undefined for a negative char.
    for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

TEST_F(Quests, ClaimsAreRefusedBeforeSending) {
    // Quest 9 is open, quest 2 is already claimed and quest 1 is left out, which gives one record
    // for each kind of refusal below.
    give({quest(9, 1), quest(2, 1, 0, 1)});
    engine::LogCapture log;
    home.receiveQuestReward(1, 1);
    EXPECT_TRUE(log.contains("not exist quest:1, qnode:1"));
    home.receiveQuestReward(2, 1);
    build(home, Game::kBuildingArmyCamp, 10, 10);  // 15 places for 20 housing of giants
    home.receiveQuestReward(9, 1);
    EXPECT_TRUE(sink.sent.empty());
    // Three refusals but two texts: the unknown quest is reported in the log alone, and the player
    // sees nothing of it.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"warning: WARNNING_RECEIVED_REWARD",
                                                      "warning: HINT_NOT_ENOUGH_HOUSEING_SPACE"}));

    // The whole capacity counts, not the free space: full camps of 200 still accept.
    home.clean();
    // The clean took the old town hall away, so the fixture's pointer has to be set to a new one
    // before anything uses it again.
    hall = build(home, Game::kBuildingTownHall, 0, 0);
    build(home, Game::kBuildingArmyCamp, 10, 10, 0, 2);
    // The key holds the troop's type in the upper 16 bits and its level in the lower ones: type 2
    // at level 1 is 131072 + 1 = 131073.
    home.troops()[(2u << 16) + 1] = 200;
    give({quest(9, 1)});
    home.receiveQuestReward(9, 1);
    ASSERT_EQ(sink.sent.size(), 1u);
    // The first number is the length of the whole frame: two fields of 4 bytes and the 4 bytes in
    // front of them make 12.
    EXPECT_EQ(sink.sent[0], FrameBytes(12, 0x0700).u32(9).u32(1).bytes);
}

TEST_F(Quests, ARewardOfTroopsJoinsTheArmyBesideTheTownHall) {
    build(home, Game::kBuildingArmyCamp, 10, 10, 0, 2);
    // These ten exist only as a count in the troop table. No unit is made for them, so the units
    // found later all come from the reward.
    home.troops()[(2u << 16) + 2] = 10;
    give({quest(10, 1, 4)});
    home.receiveQuestRewardResponse(10, 1, 50, 0, 0, 0, 0);
    // The reward adds to the count that is there: 10 + 3 = 13. An overwritten entry would read 3.
    EXPECT_EQ(home.troops()[(2u << 16) + 2], 13u);
    EXPECT_EQ(home.units().size(), 3u);
    EXPECT_EQ(platform.unitViews.size(), 3u);
    for (const auto& [id, u] : home.units()) {
        EXPECT_EQ(u->getType(), Game::kUnitArcher);
        EXPECT_EQ(u->getLevel(), 2);
    }
    // The name is looked up in the same table the village uses, so the test does not depend on how
    // the troop is called.
    EXPECT_EQ(shownTexts().back(),
              "prompt: HINT_RECEIVE_REWARD_TROOP 3 " + std::string(Game::findCharacter(2, 2)->getName()));
}

TEST_F(Quests, LoginRewards) {
    engine::LogCapture log;
    // The table has seven days, so day 8 is the first one past its end and must give null, not a
    // read beyond the array.
    EXPECT_EQ(home.getLoginReward(8), nullptr);
    EXPECT_TRUE(log.contains("error day:8\n", false));
    protocol::login_reward_entry table[7] = {};
    for (auto& day : table) day.hallLevel = 1;
    home.unserializeLoginReward(9, table);
    // Day 9 lies outside the week and is replaced by day 1. The table that came with it is still
    // taken over, since day 2 can be claimed from it below.
    EXPECT_EQ(home.getLoginRewardDay(), 1u);
    EXPECT_TRUE(log.contains("error unserialize login day:9\n", false));

    // Day 1: four giants (20 housing) and gold; one camp of 15 places.
    build(home, Game::kBuildingArmyCamp, 10, 10);
    resources(1000, 0, 0);
    home.receiveLoginReward(1);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"warning: HINT_NOT_ENOUGH_HOUSEING_SPACE"}));

    home.receiveLoginReward(2);  // 300 gold
    EXPECT_EQ(sink.sent.at(0), FrameBytes(8, 0x0121).u32(2).bytes);
    // No server answers in a test, so the reply to the claim is fed in by hand.
    home.receiveLoginRewardResponse(0, 2);
    EXPECT_EQ(home.getLoginReward(2)->claimed, 1u);
    EXPECT_EQ(shownTexts().back(), "prompt: HINT_GET_GOLD 300");
    home.receiveLoginReward(2);
    // The claimed mark set by the reply is what stops this second claim, and the refusal goes to
    // the log.
    EXPECT_TRUE(log.contains("login day:2 reward already received\n", false));
}

TEST_F(Quests, PrayerBoardAndRewardCodes) {
    // Slot 5 is the first one refused and slot 4 the last one accepted. The refusal shows in the
    // frame list staying empty.
    home.removeRewardSlot(5);
    EXPECT_TRUE(sink.sent.empty());
    home.removeRewardSlot(4);
    EXPECT_EQ(sink.sent.at(0), FrameBytes(8, 0x0A02).u32(4).bytes);

    // Result 100 is a failure and 101, further down, a success. A failed reply may carry a null
    // list with count 0.
    home.applyRewardCodeResponse(100, nullptr, 0);
    EXPECT_EQ(shownTexts().back(), "warning: WARNNING_USE_REWARD_CODE_ERROR");
    EXPECT_FALSE(home.getUseRewardCode());

    home.applyRewardCode("");
    EXPECT_EQ(shownTexts().back(), "warning: WARNNING_NEED_INPUT_REWARD_CODE");
    home.applyRewardCode("CODE-1234");
    // Index 1 also proves that the empty code sent nothing, as index 0 is the frame of the prayer
    // board. The code's field is always 16 bytes wide, so the 9 characters leave 7 to fill, and 4
    // + 16 gives the length 20.
    EXPECT_EQ(sink.sent.at(1), FrameBytes(20, 0x0127).text("CODE-1234", 16).bytes);

    resources(1000, 0, 0);
    protocol::present_reward_entry gifts[2] = {};
    gifts[0].kind = 1;
    gifts[0].amount = 120;
    // Kind 9 is unknown, and the id stays 0 from the braces, which is the rewardId the log line
    // below names.
    gifts[1].kind = 9;
    engine::LogCapture log;
    home.applyRewardCodeResponse(101, gifts, 2);
    EXPECT_TRUE(home.getUseRewardCode());
    // The gold prompt is still the last text, so the unknown gift shows nothing and does not keep
    // the good one from being granted.
    EXPECT_EQ(shownTexts().back(), "prompt: HINT_GET_GOLD 120");
    EXPECT_TRUE(log.contains("invalid present rewardType:9, present rewardId:0"));

    home.receiveLotteryRewardResponse(77);
    EXPECT_TRUE(log.contains("invalid lottery rewardid:77"));
}

}  // namespace
