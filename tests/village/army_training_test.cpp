// The home army: housing space, training and cancelling with their messages, finishing for gems,
// a troop leaving a queue, the template and quick training, and the army's stream records.
#include <gtest/gtest.h>

#include "Village/Unit/Unit.h"
#include "army_fixture.h"

namespace villagetest {
namespace {

using Game::kUnitArcher;
using Game::kUnitBarbarian;
using Game::kUnitGiant;
using Game::kUnitGoblin;
using Game::kUnitWallBreaker;
using Game::Village;

// Gives each test a level-2 barrack (id 20) and one built camp (id 30) with 20 housing spaces.
// Many expected numbers below are measured against that 20.
class TrainingTest : public ArmyTest {
protected:
    void SetUp() override {
        ArmyTest::SetUp();
        // A troop type missing from this list has no level and cannot be trained, which is how the
        // dragon gets refused below.
        levels({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}});
        b = barrack(4, 4, 20, 2);
        c = camp(-10, 4, 30);
        events.calls.clear();
    }
    Game::Building* b = nullptr;
    Game::Building* c = nullptr;
};

TEST_F(TrainingTest, HousingSpaceCountsBuiltCampsAndTheVipPopulation) {
    EXPECT_EQ(home.getTotalHouseingSpace(), 20u);
    camp(-16, -16, 31, 0);  // under construction
    EXPECT_EQ(home.getTotalHouseingSpace(), 20u);
    protocol::vip_record_entry vip{};
    vip.level = 1;
    home.unserializeVipData(vip);  // the level comes with the VIP record
    // VIP level 1 lifts the total from the camp's 20 to 200. Level 2 has no row, so the total
    // falls back to 20 and not to the last known bonus.
    EXPECT_EQ(home.getTotalHouseingSpace(), 200u);
    home.setVipLevel(2);  // no row
    EXPECT_EQ(home.getTotalHouseingSpace(), 20u);
    army({{kUnitGiant, 1, 2}, {kUnitArcher, 1, 3}});
    // Two giants at 5 and three archers at 1 make 13, which leaves 7 of the 20.
    EXPECT_EQ(home.getCurrentHouseingSpace(), 13u);
    EXPECT_EQ(home.getFreeHouseingSpace(), 7u);
    EXPECT_EQ(home.getTroopNumber(kUnitGiant), 2u);
}

TEST_F(TrainingTest, TrainingAskedForIsPaidQueuedAndSent) {
    const uint32_t elixir = home.getElixirCurrent();
    ASSERT_TRUE(home.increaseTroopTrain(b, kUnitArcher));
    EXPECT_EQ(home.getElixirCurrent(), elixir - 50);
    // The body is the barrack's id in two bytes, 20, followed by troop type 2.
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({7, 0, 0x09, 0x01, 20, 0, 2})}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"increase 20 2", "countdown 20 25 25"}));
    EXPECT_FALSE(home.increaseTroopTrain(hall, kUnitArcher));     // not a barrack
    EXPECT_FALSE(home.increaseTroopTrain(b, Game::kUnitDragon));  // no level
    // Still the one message from the first request: neither refusal sent anything.
    EXPECT_EQ(sent().size(), 1u);
}

// Barbarians take 1 space each, so 18 are used. A goblin would make 21 and is refused; a wall
// breaker makes exactly 20, which is allowed.
TEST_F(TrainingTest, ABarrackHolding18Of20TakesTwoMoreButNotThree) {
    for (int i = 0; i < 18; ++i) ASSERT_TRUE(home.increaseTroopTrain(b, kUnitBarbarian));
    EXPECT_FALSE(home.increaseTroopTrain(b, kUnitGoblin));      // housing 3
    EXPECT_TRUE(home.increaseTroopTrain(b, kUnitWallBreaker));  // housing 2
    EXPECT_TRUE(b->troopTrainFull());
    EXPECT_EQ(b->getTroopLeftHouseingSpace(), 0);
}

// The archer has a level here, and the level-2 barrack takes it in other tests, so the refusal
// comes from the barrack's level alone.
TEST_F(TrainingTest, ALowBarrackRefusesATroopItDoesNotUnlock) {
    Game::Building* low = barrack(-16, 10, 21, 1);
    EXPECT_FALSE(home.increaseTroopTrain(low, kUnitArcher));  // archers need level 2
    EXPECT_TRUE(sent().empty());
}

// The refund is worked out when cancelling, not remembered from the payment. The barbarian cost
// 25, reached level 2 while queued, and gives back 40.
TEST_F(TrainingTest, CancellingRefundsTheCurrentLevelsCost) {
    Game::Building* lab = build(home, Game::kBuildingLaboratory, 10, 10, 50);
    ASSERT_TRUE(home.increaseTroopTrain(b, kUnitBarbarian));  // 25 at level 1
    home.finishTroopResearch(lab, kUnitBarbarian, false);     // now level 2: 40
    sink.sent.clear();
    events.calls.clear();
    const uint32_t elixir = home.getElixirCurrent();
    ASSERT_TRUE(home.decreaseTroopTrain(b, kUnitBarbarian));
    EXPECT_EQ(home.getElixirCurrent(), elixir + 40);
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({7, 0, 0x0A, 0x01, 20, 0, 1})}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"decrease 20 1", "countdown 20 0 0"}));
    EXPECT_FALSE(home.decreaseTroopTrain(b, kUnitBarbarian));  // none left
}

TEST_F(TrainingTest, CancellingWhileTheCampsAreFullSaysTheQueueWaits) {
    // Writes the count directly, without units. Housing space is reckoned from these counts, so
    // twenty barbarians fill the camp.
    home.troops()[Village::troopKey(kUnitBarbarian, 1)] = 20;
    ASSERT_TRUE(home.increaseTroopTrain(b, kUnitArcher));
    ASSERT_TRUE(home.increaseTroopTrain(b, kUnitArcher));
    events.calls.clear();
    ASSERT_TRUE(home.decreaseTroopTrain(b, kUnitArcher));
    // One archer stays queued but has no room to go to, so the second event is "camp full" in
    // place of a countdown. The 20 in both events is the barrack's id.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"decrease 20 2", "camp full 20"}));
}

TEST_F(TrainingTest, GemAndFreeFinishesSendTheirPrice) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(home.increaseTroopTrain(b, kUnitArcher));  // 100 s: 1 gem
    home.record().gem = 10;
    sink.sent.clear();
    ASSERT_TRUE(home.gemTroopTrain(b));
    EXPECT_EQ(home.getGem(), 9);
    // Ten bytes: the header, the barrack's id in two and the price in four. The free finish below
    // uses the same message with a price of 0.
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({10, 0, 0x10, 0x01, 20, 0, 1, 0, 0, 0})}));
    // A group reads as type and number, so "2x4" is four archers. They wait in the barrack's
    // finished queue.
    EXPECT_EQ(groups(b->finishedTroopQueue()), (std::vector<std::string>{"2x4"}));

    ASSERT_TRUE(home.increaseTroopTrain(b, kUnitGiant));
    sink.sent.clear();
    ASSERT_TRUE(home.freeTroopTrain(b));
    EXPECT_EQ(home.getGem(), 9);
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({10, 0, 0x10, 0x01, 20, 0, 0, 0, 0, 0})}));

    home.record().gem = 0;
    ASSERT_TRUE(home.increaseTroopTrain(b, kUnitGiant));
    // With no gems the finish is refused and the player gets a prompt.
    EXPECT_FALSE(home.gemTroopTrain(b));
    EXPECT_EQ(ui.shown.back(), (Shown{"prompt", "WARNNING_GEM_NOT_ENOUGH"}));
}

TEST_F(TrainingTest, ATroopFinishingJoinsTheArmyInACamp) {
    // Called without a queue, so only the arrival is tested: count, unit, camp, message and event.
    home.finishTrainTroop(b, kUnitGiant, false);
    EXPECT_EQ(count(kUnitGiant, 1), 1u);
    ASSERT_EQ(home.units().size(), 1u);
    EXPECT_EQ(home.units().begin()->second->getArmyCampId(), 30);
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({7, 0, 0x12, 0x01, 20, 0, 4})}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"complete 20 4"}));
    home.finishTrainTroop(b, kUnitGiant, true);  // the server has it already
    EXPECT_EQ(sent().size(), 1u);
}

// VIP level 1 gives 200 spaces and 199 are taken. A wall breaker needs 2, which would make 201, so
// it must leave no trace: no count, unit, message or event.
TEST_F(TrainingTest, NoRoomFor2In199Of200) {
    home.setVipLevel(1);
    home.troops()[Village::troopKey(kUnitBarbarian, 1)] = 199;
    home.finishTrainTroop(b, kUnitWallBreaker, false);
    EXPECT_EQ(count(kUnitWallBreaker, 1), 0u);
    EXPECT_TRUE(home.units().empty());
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(events.calls.empty());
}

TEST_F(TrainingTest, TheTemplateIsSavedFromTheArmy) {
    army({{kUnitArcher, 1, 3}, {kUnitGiant, 1, 2}});
    sink.sent.clear();
    ASSERT_TRUE(home.saveTroopTrainTemplate());
    // Length 14 is 4 bytes of header, 2 for the number of entries and 4 for each of the two
    // entries: type, level and a 16-bit count.
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({14, 0, 0x14, 0x01, 2, 0, 2, 1, 3, 0, 4, 1, 2, 0})}));
    // The level is sent but not kept: the stored template maps only a troop type to its number.
    EXPECT_EQ(home.troopTrainTemplate(), (std::map<uint32_t, uint32_t>{{2, 3}, {4, 2}}));
}

// The template wants 10 archers; 6 are in the army and 1 is queued, so 3 are missing. Each goes to
// the barrack whose queue takes the least time at that moment.
TEST_F(TrainingTest, QuickTrainingFillsTheShortestQueues) {
    Game::Building* second = barrack(-16, 10, 21, 2);
    Game::Building* third = barrack(-16, -10, 22, 2);
    const protocol::troops_record_entry plan[] = {{kUnitArcher, 0, 10}};
    home.unserializeTroopsTrainTemplate(plan, 1);
    home.troops()[Village::troopKey(kUnitArcher, 1)] = 6;
    // Queued on the buildings themselves, which gives the three barracks different waiting times:
    // 25, 120 and 0 seconds.
    b->addTroopTrain(kUnitArcher);      // 25 s
    second->addTroopTrain(kUnitGiant);  // 120 s
    EXPECT_EQ(home.getTroopTrainTemplateCost(100), 0u);
    EXPECT_EQ(home.getTroopTrainTemplateCost(101), 3u * 50);
    sink.sent.clear();
    ASSERT_TRUE(home.buildTroopTrainTemplate());
    // After the quest event, the first archer goes to the empty barrack 22. Now 20 and 22 both
    // stand at 25 seconds and 20 gets the next; the last goes to 22, at 25 against 50.
    EXPECT_EQ(sent(), (std::vector<Bytes>{
                          frame({16, 0, 0x02, 0x07, 17, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}),
                          frame({7, 0, 0x09, 0x01, 22, 0, 2}),
                          frame({7, 0, 0x09, 0x01, 20, 0, 2}),
                          frame({7, 0, 0x09, 0x01, 22, 0, 2}),
                      }));
    EXPECT_EQ(third->getTroopTrainNumber(kUnitArcher), 2u);
    EXPECT_EQ(b->getTroopTrainNumber(kUnitArcher), 2u);
    EXPECT_EQ(ui.shown, (std::vector<Shown>{{"prompt", "HINT_QUICK_TRAINING"}}));
    sink.sent.clear();
    ASSERT_TRUE(home.buildTroopTrainTemplate());  // nothing missing now: only the quest event
    EXPECT_EQ(sent().size(), 1u);
}

// Training from a template is all or nothing: short of elixir, not even the affordable part is
// queued. The quest event goes out all the same.
TEST_F(TrainingTest, QuickTrainingShortOfElixirTrainsNothing) {
    const protocol::troops_record_entry plan[] = {{kUnitWallBreaker, 0, 60}};
    home.unserializeTroopsTrainTemplate(plan, 1);
    sink.sent.clear();
    EXPECT_FALSE(home.buildTroopTrainTemplate());
    EXPECT_EQ(ui.shown.back(), (Shown{"prompt", "WARNNING_ELIXIR_NOT_ENOUGH"}));
    for (const Shown& s : ui.shown) EXPECT_NE(s.text, "WARNNING_GOLD_NOT_ENOUGH");
    EXPECT_EQ(sent().size(), 1u);  // the quest event only
    EXPECT_TRUE(b->troopTrainEmpty());
}

TEST_F(TrainingTest, AnEmptyTemplateIsRefused) {
    // No template was loaded or saved, so the call fails. A template that is already satisfied
    // makes the same call return true.
    EXPECT_FALSE(home.buildTroopTrainTemplate());
    EXPECT_EQ(ui.shown, (std::vector<Shown>{{"prompt", "WARNNING_UNAVAILABLE_TROOP_TRAIN_TEMPLATE"}}));
}

TEST_F(TrainingTest, ASecondTroopRecordReplacesTheArmy) {
    const size_t live = Game::UnitPool::getInstance()->liveCount();
    army({{kUnitArcher, 1, 3}, {kUnitGiant, 1, 2}});
    army({{kUnitArcher, 1, 3}, {kUnitGiant, 1, 2}});
    EXPECT_EQ(count(kUnitArcher, 1), 3u);
    EXPECT_EQ(count(kUnitGiant, 1), 2u);
    EXPECT_EQ(home.units().size(), 5u);
    // Five more units than before and not ten: the first record's units have gone back to the
    // pool.
    EXPECT_EQ(Game::UnitPool::getInstance()->liveCount(), live + 5);
}

TEST_F(TrainingTest, BadArmyRecordsAreSkipped) {
    // Type 77 is unknown and level 9 does not fit the archer, so both are dropped. The valid
    // record after them still counts, giving exactly one archer.
    army({{77, 1, 3}, {kUnitArcher, 9, 2}, {kUnitArcher, 1, 1}});
    EXPECT_EQ(home.troops(), (std::map<uint32_t, uint32_t>{{Village::troopKey(kUnitArcher, 1), 1}}));
    const protocol::troops_level_record_entry lv[] = {{0, 1}, {Game::kUnitDragon, 1}, {kUnitArcher, 5}};
    home.unserializeTroopsLevel(lv, 3);
    EXPECT_EQ(home.getTroopLevel(kUnitArcher), 1);  // a level already there stays
    const protocol::troops_record_entry queue[] = {{kUnitArcher, 1, 2}, {99, 1, 4}};
    home.unserializeTroopsTrain(30, 5, queue, 2);  // a camp, not a barrack
    EXPECT_TRUE(c->troopTrainEmpty());
    home.unserializeTroopsTrain(20, 5, queue, 2);
    // The unknown type 99 is left out without losing the archers read before it.
    EXPECT_EQ(groups(b->troopTrainQueue()), (std::vector<std::string>{"2x2"}));
    EXPECT_EQ(b->getTroopTrainStartTime(), 5u);
}

// Views by building id, each recording what it is told.
class Views final : public Game::IBuildingSpriteDelegate {
public:
    Game::IBuildingObserver* loadBuildingSprite(int id, Game::BuildingType, int, int,
                                                const engine::Vec2&) override {
        // Asking for an id makes its view on first use. A std::map does not move its elements, so
        // the pointers handed out stay good while more are added.
        return &views[id];
    }
    std::map<int, RecordingBuildingView> views;
};

TEST_F(TrainingTest, FullCampsShowTheirSignWhenDrawn) {
    Views drawn;
    home.loadBuildingSprites(&drawn);
    EXPECT_TRUE(drawn.views[30].calls.empty() || drawn.views[30].calls.back() != "camp full");
    // Changing the count directly tells no view anything, so the buildings are drawn again below
    // for the sign to appear.
    home.troops()[Village::troopKey(kUnitBarbarian, 1)] = 20;
    Views full;
    home.loadBuildingSprites(&full);
    EXPECT_EQ(full.views[30].calls.back(), "camp full");
    for (const std::string& call : full.views[20].calls) EXPECT_NE(call, "camp full");  // the barrack
}

// Three archers at 25 seconds start at 1000. By 1060 two are done after 50 seconds and the third
// is 10 seconds in, with 15 left. The queue must be read before the elapsed time is applied.
TEST_F(TrainingTest, AQueueFromTheStreamCatchesUpAtTheEndOfIt) {
    const protocol::troops_record_entry queue[] = {{kUnitArcher, 1, 3}};
    home.unserializeTroopsTrain(20, 1000, queue, 1);
    home.convertElapseTime(1060);
    EXPECT_EQ(count(kUnitArcher, 1), 2u);
    EXPECT_EQ(b->getTrainCurrentSeconds(), 15u);
}

}  // namespace
}  // namespace villagetest
