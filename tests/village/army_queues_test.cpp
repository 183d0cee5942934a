// The queues of barracks, the spell forge and the laboratory: their time arithmetic, the camps'
// hold on a finished troop, six troops a frame after a gem finish, and restored research.
#include <gtest/gtest.h>

#include "Village/Unit/Unit.h"
#include "army_fixture.h"

namespace villagetest {
namespace {

using Game::kUnitArcher;
using Game::kUnitBarbarian;
using Game::kUnitGiant;

// Runs the queues by hand: a test adds items, passes seconds to an update call, and checks what is
// left, what reached the village, the events and the frames sent. A finished troop or spell leaves
// its queue only when there is room for it. Troops finished with gems take a second path, through
// a finished list that TroopTrainQueue empties in portions. Each test starts with a level 2
// barrack, b, which archers need, and one camp, c, whose 20 housing bounds what can arrive.
class QueueTest : public ArmyTest {
protected:
    void SetUp() override {
        ArmyTest::SetUp();
        levels({{1, 1}, {2, 1}, {4, 1}});
        b = barrack(4, 4, 20, 2);
        c = camp(-10, 4, 30);
        events.calls.clear();
    }
    Game::Building* b = nullptr;
    Game::Building* c = nullptr;
};

// Each row: what is queued, the seconds that pass, what the queue holds after, the head's and
// the queue's seconds left, and how many troops reached the camps.
struct QueueCase {
    const char* name;
    std::vector<uint32_t> queued;
    unsigned seconds;
    std::vector<std::string> left;
    unsigned current;
    unsigned total;
    uint32_t archersTrained;
};

// In the fourth row 315 seconds are queued and 100 pass: three archers take 75 and the first giant
// has used 25 of its 120, so 95 and 215 are left. The last row needs only 145 of its 1000 seconds
// and the rest is dropped; its giant is not part of the archer count.
TEST_F(QueueTest, TrainingCountsDownOverTheQueue) {
    // Archers train in 25 s, giants in 120 s.
    const QueueCase cases[] = {
        {"nothing passes", {2, 2, 2, 4, 4}, 0, {"2x3", "4x2"}, 25, 315, 0},
        {"part of the head", {2, 2, 2, 4, 4}, 10, {"2x3", "4x2"}, 15, 305, 0},
        {"several troops in one update", {2, 2, 2}, 60, {"2x1"}, 15, 15, 2},
        {"past the archers into the giants", {2, 2, 2, 4, 4}, 100, {"4x2"}, 95, 215, 3},
        {"the whole queue", {2, 4}, 1000, {}, 0, 0, 1},
    };
    unsigned short id = 100;
    for (const QueueCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Each row must find an empty camp, or archers of earlier rows would be counted again and
        // take up room.
        home.troops().clear();
        Game::Building* queue = barrack(-20 + 4 * (id - 100), -16, id);
        ++id;
        for (uint32_t type : k.queued) queue->addTroopTrain(type);
        queue->troopTrainUpdate(k.seconds);
        EXPECT_EQ(groups(queue->troopTrainQueue()), k.left);
        EXPECT_EQ(queue->getTrainCurrentSeconds(), k.current);
        EXPECT_EQ(queue->getTrainTotalSeconds(), k.total);
        EXPECT_EQ(count(kUnitArcher, 1), k.archersTrained);
    }
}

TEST_F(QueueTest, AddingAndRemovingKeepTheHead) {
    for (uint32_t type : {2u, 2u, 2u, 4u, 4u}) b->addTroopTrain(type);
    EXPECT_EQ(b->getTrainCurrentSeconds(), 25u);
    EXPECT_EQ(b->getTrainTotalSeconds(), 3u * 25 + 2 * 120);
    EXPECT_EQ(b->getTroopTrainHouseingSpace(), 3u + 2 * 5);
    // The giants stand behind the archers, so removing them leaves the head its 25 seconds, and
    // the total falls by 2 x 120, from 315 to 75.
    b->removeTroopTrain(kUnitGiant);
    b->removeTroopTrain(kUnitGiant);
    EXPECT_EQ(groups(b->troopTrainQueue()), (std::vector<std::string>{"2x3"}));
    EXPECT_EQ(b->getTrainCurrentSeconds(), 25u);
    EXPECT_EQ(b->getTrainTotalSeconds(), 75u);
    b->removeTroopTrain(kUnitGiant);  // none left: logged, nothing changes
    EXPECT_EQ(b->getTrainTotalSeconds(), 75u);
    EXPECT_FALSE(b->checkTroopTrainTypeNumberOnce());
}

TEST_F(QueueTest, FullCampsHoldTheFinishedHead) {
    home.troops()[Game::Village::troopKey(kUnitBarbarian, 1)] = 20;  // the camp is full
    b->addTroopTrain(kUnitArcher);
    // This is five seconds more than the archer needs: it stays in the queue at 0 seconds, since a
    // camp full of barbarians cannot take it.
    b->troopTrainUpdate(30);
    EXPECT_EQ(b->getTrainCurrentSeconds(), 0u);
    EXPECT_EQ(b->getTroopTrainNumber(kUnitArcher), 1u);
    EXPECT_TRUE(b->troopCampFull());
    events.calls.clear();
    b->troopTrainUpdate(1);
    b->troopTrainUpdate(1);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"camp full 20", "camp full 20"}));
    home.troops()[Game::Village::troopKey(kUnitBarbarian, 1)] = 19;
    // One free place is enough, and the held archer leaves on this update. Only then is its frame
    // sent: length 7, id 0x0112, barrack 20 in two bytes, type 2.
    b->troopTrainUpdate(1);
    EXPECT_TRUE(b->troopTrainEmpty());
    EXPECT_EQ(count(kUnitArcher, 1), 1u);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"decrease 20 2", "complete 20 2", "countdown 20 0 0"}));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], frame({7, 0, 0x12, 0x01, 20, 0, 2}));
}

TEST_F(QueueTest, AGemFinishLeavesSixTroopsAFrame) {
    home.troops()[Game::Village::troopKey(kUnitBarbarian, 1)] = 17;  // room for 3
    for (int i = 0; i < 8; ++i) b->addTroopTrain(kUnitArcher);
    // The gem finish empties the training queue at once, but the troops go to the finished list.
    // Of the six a call may move, only three fit, so five of the eight wait.
    b->gemFinishTroopTrain();
    EXPECT_TRUE(b->troopTrainEmpty());
    b->TroopTrainQueue();
    EXPECT_EQ(count(kUnitArcher, 1), 3u);
    EXPECT_EQ(groups(b->finishedTroopQueue()), (std::vector<std::string>{"2x5"}));
    b->TroopTrainQueue();
    EXPECT_EQ(count(kUnitArcher, 1), 3u);

    home.troops().clear();  // room again: the five left move on the next frame
    b->TroopTrainQueue();
    // Five and not eight, because clear() also took away the three archers that had arrived.
    EXPECT_EQ(count(kUnitArcher, 1), 5u);
    EXPECT_EQ(groups(b->finishedTroopQueue()), (std::vector<std::string>{}));
    EXPECT_TRUE(sent().empty());  // the server has them from the gem finish
}

TEST_F(QueueTest, SixAFrameFromEightWithRoom) {
    for (int i = 0; i < 8; ++i) b->addTroopTrain(kUnitArcher);
    b->gemFinishTroopTrain();
    b->TroopTrainQueue();
    EXPECT_EQ(count(kUnitArcher, 1), 6u);
    events.calls.clear();
    b->TroopTrainQueue();
    EXPECT_EQ(count(kUnitArcher, 1), 8u);
    EXPECT_EQ(events.calls.back(), "countdown 20 0 0");
    EXPECT_EQ(home.units().size(), 8u);
}

TEST_F(QueueTest, TroopsWaitingFromAnEarlierFinishAreKept) {
    home.troops()[Game::Village::troopKey(kUnitBarbarian, 1)] = 20;
    b->addTroopTrain(kUnitArcher);
    b->gemFinishTroopTrain();
    b->addTroopTrain(kUnitGiant);
    // The full camp keeps the archer waiting, and the second finish adds its giant behind it
    // instead of replacing it.
    b->gemFinishTroopTrain();
    EXPECT_EQ(groups(b->finishedTroopQueue()), (std::vector<std::string>{"2x1", "4x1"}));
}

TEST_F(QueueTest, ADrainedFinishedListLeavesARunningQueueAlone) {
    b->addTroopTrain(kUnitArcher);
    b->gemFinishTroopTrain();
    b->addTroopTrain(kUnitGiant);
    // Emptying the finished list must not reset the giant now in training: it still has its full
    // 120 seconds, and after one more second it is still queued.
    b->TroopTrainQueue();
    EXPECT_EQ(b->getTrainCurrentSeconds(), 120u);
    b->troopTrainUpdate(1);
    EXPECT_EQ(b->getTroopTrainNumber(kUnitGiant), 1u);
}

TEST_F(QueueTest, CampsReportTheirTroops) {
    army({{kUnitGiant, 1, 3}, {kUnitArcher, 1, 4}});
    Game::Building* second = camp(-10, -10, 31);
    EXPECT_EQ(c->getTroopHouseingSpace(), 19u);  // three giants and four archers fill the first
    EXPECT_EQ(second->getTroopHouseingSpace(), 0u);
    EXPECT_FALSE(c->troopFull());
}

TEST_F(QueueTest, TheForgeRestsWhenItsLastSpellIsBrewed) {
    Game::Building* forge = build(home, Game::kBuildingSpellForge, 10, -10, 40);
    RecordingBuildingView view;
    forge->setBuildingObserver(&view);
    home.getSpellLevelArray(forge);
    forge->addSpellTrain(1);
    forge->addSpellTrain(2);
    EXPECT_EQ(forge->getBuildingState(), Game::BUILDING_STATE_WORKING);
    forge->spellTrainUpdate(12.5f);
    EXPECT_EQ(forge->getTrainCurrentSeconds(), 12u);  // 15 - 2.5, whole seconds
    EXPECT_EQ(forge->getTrainTotalSeconds(), 12u);
    forge->spellTrainUpdate(20);
    EXPECT_TRUE(forge->spellTrainEmpty());
    EXPECT_EQ(forge->getBuildingState(), Game::BUILDING_STATE_IDLE);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"state 1", "state 1", "state 0"}));
    EXPECT_EQ(home.getSpellHouseingSpace(), 2u);
    // Unlike the troop frame, a spell's frame carries no building id: length 5, id 0x0119 and the
    // spell type.
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({5, 0, 0x19, 0x01, 1}), frame({5, 0, 0x19, 0x01, 2})}));
}

TEST_F(QueueTest, AFullSpellStoreHoldsTheForge) {
    Game::Building* forge = build(home, Game::kBuildingSpellForge, 10, -10, 40);
    home.getSpellLevelArray(forge);
    // Five spells of one space each fill the store of a level 1 forge. The next one is done after
    // 15 seconds and stays at the head, and no frame goes out for it.
    for (int i = 0; i < 5; ++i) home.finishSpellTrain(forge, 1);
    sink.sent.clear();
    forge->addSpellTrain(2);
    forge->spellTrainUpdate(100);
    forge->spellTrainUpdate(100);
    EXPECT_EQ(forge->getSpellTrainNumber(2), 1u);
    EXPECT_EQ(forge->getTrainCurrentSeconds(), 0u);
    EXPECT_TRUE(sent().empty());
}

TEST_F(QueueTest, ResearchRestoredPastItsDurationEndsOnTheNextTick) {
    Game::Building* lab = build(home, Game::kBuildingLaboratory, 10, 10, 50);
    const uint32_t now = 1000000;
    lab->addTroopResearch(kUnitBarbarian, now - 3600 - 500);  // level 1 research lasts 1 hour
    lab->addTroopResearch(kUnitArcher, now - 600);
    // Start times become seconds left: the barbarians began 4100 seconds ago on a research of 3600
    // and get 1, not 0 or less, so the ordinary update can end it; the archers get 3600 - 600.
    lab->setTroopResearchCountdown(now);
    EXPECT_EQ(lab->getTroopResearchCountdown(kUnitBarbarian), 1u);
    EXPECT_EQ(lab->getTroopResearchCountdown(kUnitArcher), 3000u);
    events.calls.clear();
    lab->troopResearchUpdate(1);
    EXPECT_EQ(home.getTroopLevel(kUnitBarbarian), 2);
    EXPECT_EQ(lab->getTroopResearchNumber(), 1u);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"researched 50 1 0"}));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], frame({7, 0, 0x13, 0x01, 50, 0, 1}));
    // The update that ended the barbarians' research reported nothing for the archers, so this one
    // gives their first countdown.
    lab->troopResearchUpdate(1);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"research 50 2 2999 0"}));
}

TEST_F(QueueTest, UpgradeDialogsListWhatTheNextLevelUnlocks) {
    Game::Building* first = barrack(-16, 10, 21, 1);
    std::vector<unsigned> units;
    // Level 2 unlocks archers alone: the other troops need level 1, except the balloon, which
    // needs 3.
    first->getNextLevelUnlockUnit(units);
    EXPECT_EQ(units, (std::vector<unsigned>{kUnitArcher}));
    units.clear();
    b->getNextLevelUnlockUnit(units);  // level 2 is the top
    EXPECT_TRUE(units.empty());
    Game::Building* forge = build(home, Game::kBuildingSpellForge, 10, -10, 40);
    std::vector<unsigned> spells;
    forge->getNextLevelUnlockSpell(spells);
    EXPECT_EQ(spells, (std::vector<unsigned>{3}));
}

}  // namespace
}  // namespace villagetest
