// The training window over the started game: opened from a barrack's bar by touch, its barrack
// list and paging, the troop picker's buttons (press and hold), the queue board, the finish
// button with the camp-space rule, every way of closing it, and the end of guide step 4.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/Localization.h"
#include "DataManager/VIPTable.h"
#include "GameManager/BuildManager.h"
#include "Protocol/Army.h"
#include "Protocol/MessageIds.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildingInfo/BarButtonNodes.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/Training/TrainFrameLayer.h"
#include "UI/Training/TrainSettingLayer.h"
#include "UI/Training/TrainingLayer.h"
#include "UI/Training/UITroopInfoLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Widgets/StrokeLabel.h"
#include "engine/fx/draw_context.h"
#include "engine/label.h"
#include "engine/progress_node.h"
#include "engine/test/tree.h"
#include "engine/ui/scroll_view.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::TrainFrameLayer;

class TrainingWindowTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // An assertion that fails in the base set-up leaves only that function, and home() below
        // may then be unusable.
        if (HasFatalFailure()) return;
        // Every barrack idle and finished, the elixir plentiful, the camps empty.
        for (const auto& [id, b] : home()->buildings()) {
            if (b->getType() != Game::kBuildingBarrack) continue;
            emptyQueue(b);
            b->setUpgradeTag(false);
        }
        home()->troops().clear();
        // Every troop a barrack trains unlocked (levels the village already has stay).
        std::vector<protocol::troops_level_record_entry> levels;
        // Troop types 1 to 9, each at level 1. The village takes them through the same call as a
        // list of levels in wire form, so no field of it has to be set by hand.
        for (uint8_t t = 1; t <= 9; ++t) levels.push_back({t, 1});
        home()->unserializeTroopsLevel(levels.data(), static_cast<uint32_t>(levels.size()));
        home()->changeElixirCurrent(1000000);
        requests->sent.clear();
    }
    void TearDown() override {
        // The guide manager is a singleton that outlives the test. Ending the guide here keeps a
        // failed guide test from holding the windows of later tests in guide mode.
        Game::GameGuideManager::getInstance()->setInGuideState(false);
        HudTest::TearDown();
    }
    // Works on the building's own queue, always taking out the type at the head until nothing is
    // left. It bypasses the village's cancel path, so tests use it to prepare a barrack, not to
    // check a removal.
    static void emptyQueue(Game::Building* b) {
        while (!b->troopTrainQueue().empty()) b->removeTroopTrain(b->troopTrainQueue().front().type);
    }
    // Barracks under construction are left out, but one that is being upgraded is still returned.
    // The order is that of the village's building map, which the window's own list is compared
    // with.
    std::vector<Game::Building*> barracks() {
        std::vector<Game::Building*> out;
        for (const auto& [id, b] : home()->buildings())
            if (b->getType() == Game::kBuildingBarrack && !b->isConstructBuilding()) out.push_back(b);
        return out;
    }
    Game::BuildingInfoLayer* bar() { return hud()->getCurUILayer()->getBuildingInfoLayer(); }
    // Finds the window by its tag on the current HUD layer. Null means that it is closed, and the
    // tests of the closing paths rely on that.
    TrainFrameLayer* window() {
        return dynamic_cast<TrainFrameLayer*>(
            hud()->getCurUILayer()->childByTag(Game::BuildingInfoLayer::kBuildWindowTag));
    }
    // The window of a barrack, opened by a touch on its bar's training button.
    TrainFrameLayer* open(Game::Building* barrack) {
        Game::BuildManager::getInstance()->selectBuilding(barrack);
        // Half a second lets the bar of the selected building come up before its button is
        // touched.
        host.advance(0.5);
        // The training button is the one with tag 6. If the bar has none, nothing is tapped and
        // the helper ends with null, which the tests check before they go on.
        for (engine::Node* n : bar()->buttons())
            if (auto* node = dynamic_cast<Game::BarButtonNode*>(n); node && node->button()->tag() == 6)
                fingers.tapNode(node->button());
        host.step();
        requests->sent.clear();
        clearSounds();
        return window();
    }
    size_t observers() { return home()->observers().size(); }
    // The wire frame of a troop request.
    static villagetest::Bytes troopFrame(uint16_t id, Game::Building* b, uint8_t type) {
        // Seven bytes in all: the length, the message id and the building's id in two bytes each,
        // low byte first, then the troop's type. Building id 0x0203 would be sent as 3, 2.
        return {7,
                0,
                static_cast<uint8_t>(id & 0xFF),
                static_cast<uint8_t>(id >> 8),
                static_cast<uint8_t>(b->getId() & 0xFF),
                static_cast<uint8_t>(b->getId() >> 8),
                type};
    }
    // The finish request of a barrack: length 10, the id 0x0110, two bytes of building id and the
    // price in four bytes, low byte first. A price of 0 stands for a free finish.
    static villagetest::Bytes gemFrame(Game::Building* b, uint32_t gems) {
        villagetest::Bytes out = {10,
                                  0,
                                  0x10,
                                  0x01,
                                  static_cast<uint8_t>(b->getId() & 0xFF),
                                  static_cast<uint8_t>(b->getId() >> 8)};
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(gems >> (8 * i)));
        return out;
    }
    // Counts frames by the id in their bytes 2 and 3. The size is tested first, so a frame shorter
    // than a header is passed over and not read beyond its end.
    size_t sentOf(uint16_t id) {
        size_t n = 0;
        for (const auto& f : requests->sent)
            if (f.size() >= 4 && f[2] == (id & 0xFF) && f[3] == (id >> 8)) ++n;
        return n;
    }
    // The first frame sent with that id (empty when none).
    villagetest::Bytes firstOf(uint16_t id) {
        for (const auto& f : requests->sent)
            if (f.size() >= 4 && f[2] == (id & 0xFF) && f[3] == (id >> 8)) return f;
        return {};
    }
    void vip(uint32_t level, uint32_t freeFinishes) {
        protocol::vip_record_entry record{};
        record.level = level;
        // The count of free finishes lies four bytes into the unnamed rest of the record. It is
        // copied byte by byte, as nothing guarantees the alignment of a 32-bit number there.
        std::memcpy(record.rest + 4, &freeFinishes, sizeof freeFinishes);
        home()->unserializeVipData(record);
    }
    // A missing label becomes a text that no check expects, so the test reports a difference and
    // does not crash.
    static std::string text(engine::TextLabel* l) { return l ? l->string() : std::string("<none>"); }
};

TEST(TroopLockState, FollowsTheBarrackLevelTheQueueSpaceAndTheCost) {
    struct Case {
        unsigned rowBarrack, barrack;
        int freeQueue;
        bool cost;
        Game::TroopLock lock;
    };
    // The barrack's level is judged first: level 2 for a row that asks for 3 is too low even when
    // the queue is full and the elixir short. An equal level is enough. After that the free queue
    // space and the cost combine into the other four states, where 0 and negative space both count
    // as full.
    for (Case c :
         {Case{3, 2, 10, true, Game::kTroopBarrackTooLow}, Case{3, 2, 0, false, Game::kTroopBarrackTooLow},
          Case{2, 2, 1, true, Game::kTroopTrainable}, Case{1, 5, 10, false, Game::kTroopTooExpensive},
          Case{1, 5, 0, true, Game::kTroopQueueFull}, Case{1, 5, -3, true, Game::kTroopQueueFull},
          Case{1, 5, 0, false, Game::kTroopQueueFullTooExpensive},
          Case{1, 5, -1, false, Game::kTroopQueueFullTooExpensive}})
        EXPECT_EQ(Game::troopLockState(c.rowBarrack, c.barrack, c.freeQueue, c.cost), c.lock)
            << c.rowBarrack << " " << c.barrack << " " << c.freeQueue << " " << c.cost;
}

TEST_F(TrainingWindowTest, OpensFromTheBarWithTheBarrackListAndPagesRound) {
    std::vector<Game::Building*> all = barracks();
    ASSERT_GE(all.size(), 2u) << "the fixture village needs two barracks";
    // The last barrack upgrading: listed only when it is the one opened.
    Game::Building* upgrading = all.back();
    upgrading->setUpgradeTag(true);
    // The window watches the village only while it is open: one observer more after opening, and
    // back to this number after closing.
    const size_t before = observers();
    TrainFrameLayer* w = open(all.front());
    ASSERT_NE(w, nullptr);
    std::vector<Game::Building*> expected(all.begin(), all.end() - 1);
    EXPECT_EQ(w->barracks(), expected);
    EXPECT_EQ(observers(), before + 1);
    EXPECT_EQ(w->getBuilding(), all.front());
    EXPECT_STREQ(w->titleLabel()->string().c_str(), Game::uiLabelFind("BARRACK_TITLE"));
    EXPECT_FALSE(w->finishNode()->isVisible());

    // The arrows exist only for a list of two or more. With two barracks in the village the
    // upgrading one drops out, one is left and the block below is skipped; with three, two are
    // left and the paging is tried.
    const bool paging = expected.size() >= 2;
    ASSERT_EQ(w->forwardArrow() != nullptr, paging);
    if (paging) {
        // Back from the first shows the last; forward from the last shows the first.
        fingers.tapNode(w->backArrow());
        host.advance(0.3f);
        EXPECT_EQ(w->currentIndex(), expected.size() - 1);
        // The frame and its two parts each keep a building of their own. All have to change
        // together, or the picker would queue troops in one barrack while the board showed
        // another.
        EXPECT_EQ(w->getTrainSettingLayer()->getBuilding(), expected.back());
        EXPECT_EQ(w->getTrainingLayer()->getBuilding(), expected.back());
        // More time passes before the next press, so that it does not fall into the paging started
        // by the first.
        host.advance(0.5f);
        fingers.tapNode(w->forwardArrow());
        host.advance(0.3f);
        EXPECT_EQ(w->currentIndex(), 0u);
        EXPECT_EQ(w->getBuilding(), expected.front());
        // open() has cleared the sounds, so this covers both arrow presses: paging is silent.
        EXPECT_TRUE(played(Game::kAudioEffectButtonClick) == false);
    }
    w->onClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
    host.step();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(observers(), before);

    // Opened on the upgrading barrack it heads the list; with the others upgrading, no arrows.
    for (Game::Building* b : all) b->setUpgradeTag(b != upgrading);
    w = open(upgrading);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->barracks(), std::vector<Game::Building*>{upgrading});
    EXPECT_EQ(w->forwardArrow(), nullptr);
    EXPECT_EQ(w->backArrow(), nullptr);
}

TEST_F(TrainingWindowTest, APressQueuesATroopAndHoldingRepeatsOnTheClock) {
    Game::Building* b = barracks().front();
    TrainFrameLayer* w = open(b);
    ASSERT_NE(w, nullptr);
    Game::TrainSettingLayer* picker = w->getTrainSettingLayer();
    ASSERT_NE(picker, nullptr);
    // troopButton() finds the button by the troop's type, so the test does not depend on where the
    // picker places it.
    engine::ui::Button* barbarian = picker->troopButton(Game::kUnitBarbarian);
    ASSERT_NE(barbarian, nullptr);
    fingers.tapNode(barbarian);
    host.step();
    ASSERT_EQ(sentOf(protocol::MSG_TRAIN_TROOP), 1u);
    EXPECT_EQ(firstOf(protocol::MSG_TRAIN_TROOP),
              troopFrame(protocol::MSG_TRAIN_TROOP, b, Game::kUnitBarbarian));
    EXPECT_EQ(b->getTroopTrainNumber(Game::kUnitBarbarian), 1u);

    // Held: a repeat every 0.1 s in the first second, then the release's own press.
    requests->sent.clear();
    const engine::Vec2 at = engine::test::TouchInjector::worldCentre(barbarian);
    fingers.begin(0, at);
    // 0.35 s of holding gives three repeats, at about 0.1, 0.2 and 0.3 s. The release adds a
    // fourth press, and with the tap from before the queue holds 1 + 4 = 5.
    host.advance(0.35f);
    EXPECT_EQ(sentOf(protocol::MSG_TRAIN_TROOP), 3u);
    fingers.end(0);
    host.step();
    EXPECT_EQ(sentOf(protocol::MSG_TRAIN_TROOP), 4u);
    EXPECT_EQ(b->getTroopTrainNumber(Game::kUnitBarbarian), 5u);
    // The title counts the queue against the barrack's production.
    EXPECT_EQ(text(w->titleLabel()),
              Game::formatLabel("TRAIN_TITLE", 5, static_cast<int>(b->getEntry()->UnitProduction)));
}

TEST_F(TrainingWindowTest, ATroopTheBarrackIsTooLowForShowsTheLevelItNeeds) {
    // The lowest barrack gives the best chance of a troop that is out of reach. The assertion on
    // the table's row below makes sure of it, so that the test cannot pass on a troop that is in
    // fact trainable.
    Game::Building* low = nullptr;
    for (Game::Building* b : barracks())
        if (!low || b->getLevel() < low->getLevel()) low = b;
    const Game::CharacterEntry* tolvak = Game::findCharacter(Game::kUnitTolvak, 1);
    ASSERT_GT(tolvak->BarrackLevel, low->getLevel());
    TrainFrameLayer* w = open(low);
    ASSERT_NE(w, nullptr);
    Game::TrainSettingLayer* picker = w->getTrainSettingLayer();
    engine::ui::Button* locked = picker->troopButton(Game::kUnitTolvak);
    ASSERT_NE(locked, nullptr);
    // A locked button can still be found by its type but is missing from buttons(), the list of
    // those that can train. Code that walks that list does not have to skip locked troops.
    EXPECT_EQ(std::count(picker->buttons().begin(), picker->buttons().end(), locked), 0);
    EXPECT_EQ(picker->lockStateOf(*tolvak), Game::kTroopBarrackTooLow);
    const std::string tip =
        Game::formatLabel("LAB_UPGRADEBARRACK_TIPS", static_cast<int>(tolvak->BarrackLevel));
    // Stays false both when no label carries the tip and when the label does but is not grey, so
    // the one check below covers the text and the look.
    bool shown = false;
    for (engine::Node* n : locked->backgroundForState(engine::ui::ControlState::Normal)->children())
        if (auto* l = dynamic_cast<engine::TextLabel*>(n); l && l->string() == tip)
            shown = engine::fx::isGreyed(*l);
    EXPECT_TRUE(shown);
    fingers.tapNode(locked);
    host.step();
    EXPECT_EQ(sentOf(protocol::MSG_TRAIN_TROOP), 0u);
}

TEST_F(TrainingWindowTest, CostLabelsTurnRedAfterTheLastAffordableTroopAndBackAfterARemoval) {
    Game::Building* b = barracks().front();
    // The price is that of the level the village has now, which need not be 1, since the set-up
    // keeps levels that are already there.
    const Game::CharacterEntry* barbarian =
        Game::findCharacter(Game::kUnitBarbarian, home()->getTroopLevel(1));
    ASSERT_NE(barbarian, nullptr);
    TrainFrameLayer* w = open(b);
    ASSERT_NE(w, nullptr);
    Game::TrainSettingLayer* picker = w->getTrainSettingLayer();
    // Enough elixir for one barbarian and no other troop costs less.
    home()->changeElixirCurrent(barbarian->TrainingCost);
    // Reads the colour from the cost label on the button's background. Without such a label the
    // result is a default colour, which the callers' comparisons then judge.
    auto costColour = [&](uint32_t type) {
        engine::ui::Button* button = picker->troopButton(type);
        auto* cost =
            dynamic_cast<engine::TextLabel*>(button->backgroundForState(engine::ui::ControlState::Normal)
                                                 ->childByTag(Game::TrainSettingLayer::kCostTag));
        return cost ? cost->color() : engine::Color3B{};
    };
    fingers.tapNode(picker->troopButton(Game::kUnitBarbarian));
    host.step();
    ASSERT_EQ(b->getTroopTrainNumber(Game::kUnitBarbarian), 1u);
    // Only unlocked troops are in this list. One press has spent all the elixir, so every one of
    // their costs must be red, not just that of the troop that was bought.
    for (engine::ui::Button* button : picker->buttons())
        EXPECT_EQ(costColour(static_cast<uint32_t>(button->tag())), (engine::Color3B{255, 0, 0}))
            << button->tag();
    // The queue board's button takes it out again: the refund makes it affordable.
    Game::TrainingLayer* board = w->getTrainingLayer();
    ASSERT_EQ(board->queueButtons().size(), 1u);
    fingers.tapNode(board->queueButtons()[0]);
    host.step();
    EXPECT_EQ(firstOf(protocol::MSG_CANCEL_TRAIN_TROOP),
              troopFrame(protocol::MSG_CANCEL_TRAIN_TROOP, b, Game::kUnitBarbarian));
    EXPECT_EQ(costColour(Game::kUnitBarbarian), engine::Color3B::WHITE);
    // The last removal empties the board and hides the finish node.
    EXPECT_TRUE(board->queueButtons().empty());
    EXPECT_FALSE(w->finishNode()->isVisible());
}

TEST_F(TrainingWindowTest, TheHousingSummaryCountsEveryBarrackAndTheVipExtra) {
    std::vector<Game::Building*> all = barracks();
    ASSERT_GE(all.size(), 2u);
    const Game::VIPEntry* row = nullptr;
    uint32_t level = 1;
    // Looks for the first VIP level below 20 that has a row, so the test does not depend on where
    // the table begins. The assignment inside the condition leaves row null if there is none, and
    // the assertion catches that.
    for (; level < 20 && !(row = Game::findVIP(level)); ++level) {
    }
    ASSERT_NE(row, nullptr);
    vip(level, 0);
    // The three barbarians wait in another barrack than the one opened, and the two archers are
    // already in the camps. A summary of the opened barrack alone would show 0.
    all[1]->addTroopTrain(Game::kUnitBarbarian, 3);
    home()->troops()[Game::Village::troopKey(Game::kUnitArcher, 1)] = 2;
    TrainFrameLayer* w = open(all[0]);
    ASSERT_NE(w, nullptr);
    Game::TrainSettingLayer* picker = w->getTrainSettingLayer();
    const uint32_t used = home()->getTotalTrainingHouseingSpace() + home()->getCurrentHouseingSpace();
    // Three barbarians take one space each, and two archers take the space of their row. The
    // number is checked against this sum first, so that the label is not just compared with the
    // same village calls it may use itself.
    EXPECT_EQ(used, 3u + 2u * Game::findCharacter(Game::kUnitArcher, 1)->HouseingSpace);
    EXPECT_EQ(text(picker->housingLabel()), std::string(Game::uiLabelFind("READY_TROOP_INFO")) +
                                                std::to_string(used) + "/" +
                                                std::to_string(home()->getTotalHouseingSpace()));
    EXPECT_EQ(text(picker->vipLabel()), " (+" + std::to_string(row->Population) + ")");
    // The extra is a label of its own that starts exactly where the housing text ends, so it has
    // to move whenever that text changes its width.
    EXPECT_FLOAT_EQ(picker->vipLabel()->position().x,
                    picker->housingLabel()->position().x + picker->housingLabel()->contentSize().width);
}

TEST_F(TrainingWindowTest, TheArmyStripScrollsFromTheNinthEntry) {
    // Two types at four levels make eight entries, as each pair of type and level has its own
    // spot. Eight still fit, and the strip does not take touches yet.
    for (uint32_t level = 1; level <= 4; ++level)
        for (uint32_t type : {1u, 2u}) home()->troops()[Game::Village::troopKey(type, level)] = 1;
    TrainFrameLayer* w = open(barracks().front());
    ASSERT_NE(w, nullptr);
    Game::TrainSettingLayer* picker = w->getTrainSettingLayer();
    EXPECT_EQ(picker->armyEntries(), 8u);
    EXPECT_FALSE(picker->armyStripView()->isTouchEnabled());
    // A goblin finishes: a ninth spot, and the strip scrolls.
    home()->troops()[Game::Village::troopKey(Game::kUnitGoblin, 1)] = 1;
    picker->updateReadyTroopItem(Game::kUnitGoblin, 1);
    EXPECT_EQ(picker->armyEntries(), 9u);
    EXPECT_TRUE(picker->armyStripView()->isTouchEnabled());
    // The new spot carries the troop's type as its tag. The same node is kept for the second
    // update, which shows that the count is rewritten in place and no new spot is made.
    engine::Node* spot = picker->armyStrip()->childByTag(Game::kUnitGoblin);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(text(dynamic_cast<engine::TextLabel*>(spot->childByTag(Game::TrainSettingLayer::kCountTag))),
              "X 1");
    // A later count of a type the strip shows is written without the blank.
    home()->troops()[Game::Village::troopKey(Game::kUnitGoblin, 1)] = 2;
    picker->updateReadyTroopItem(Game::kUnitGoblin, 1);
    EXPECT_EQ(text(dynamic_cast<engine::TextLabel*>(spot->childByTag(Game::TrainSettingLayer::kCountTag))),
              "X2");
    // A completion the army does not hold builds nothing.
    picker->updateReadyTroopItem(Game::kUnitGiant, 1);
    EXPECT_EQ(picker->armyEntries(), 9u);
}

TEST_F(TrainingWindowTest, TheQueueBoardShowsFourAndTheHeadsProgress) {
    Game::Building* b = barracks().front();
    // Five types queued (the barrack's level allowing), head first.
    std::vector<uint32_t> types;
    // Takes the first five types the barrack is high enough for. The assertion after the loop
    // stops the test if the fixture's barrack cannot train that many.
    for (uint32_t t = 1; t <= 9 && types.size() < 5; ++t)
        if (const Game::CharacterEntry* r = Game::findCharacter(t, 1);
            r && r->BarrackLevel <= b->getLevel()) {
            b->addTroopTrain(t, 1);
            types.push_back(t);
        }
    ASSERT_EQ(types.size(), 5u);
    TrainFrameLayer* w = open(b);
    ASSERT_NE(w, nullptr);
    Game::TrainingLayer* board = w->getTrainingLayer();
    std::vector<engine::ui::Button*> buttons = board->queueButtons();
    ASSERT_EQ(buttons.size(), 5u);
    const float aw = board->arrow()->contentSize().width;
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->tag(), static_cast<int>(types[i]));
        // The fifth button is built and keeps its place in the list, but stays hidden until one
        // before it goes.
        EXPECT_EQ(buttons[i]->isVisible(), i < 4);
        const float iw = buttons[i]->contentSize().width;
        // The queue runs from right to left: the head stands at 63 % of the arrow's width and each
        // next one a button's width plus 10 further left. With an arrow of 100 and buttons of 50
        // that gives 63, 3 and -57.
        EXPECT_FLOAT_EQ(buttons[i]->position().x, 0.63f * aw - (iw + 10) * static_cast<float>(i));
        auto* count =
            dynamic_cast<engine::TextLabel*>(buttons[i]->childByTag(Game::TrainingLayer::kCountTag));
        EXPECT_EQ(text(count), "1X");
    }
    // The bar follows the barrack bar's rule with the head's level-1 training time.
    const uint32_t T = Game::findCharacter(types[0], 1)->TrainingTime;
    // The first number is the time left for the head and the second the total for the queue. With
    // a quarter of T left the bar stands at about 75 %.
    board->onTrain(T / 4, 100);
    EXPECT_FLOAT_EQ(board->progressBar()->percentage(), Game::trainingProgressPercent(T, T / 4));
    // More time left than the level-1 training time must not give a negative bar, so it is held at
    // 0.
    board->onTrain(T + 50, 100);
    EXPECT_FLOAT_EQ(board->progressBar()->percentage(), 0);
    struct Case {
        uint32_t time, left;
        float percent;
    };
    // The share is the elapsed part: 5 of 20 seconds left gives 15 / 20 = 75 % and 1 left gives 95
    // %. A training time of 0 counts as finished, which also avoids a division by zero, and time
    // left equal to or above the whole gives 0.
    for (Case c : {Case{20, 5, 75}, Case{0, 5, 100}, Case{20, 25, 0}, Case{20, 20, 0}, Case{20, 1, 95}})
        EXPECT_FLOAT_EQ(Game::trainingProgressPercent(c.time, c.left), c.percent) << c.time << " " << c.left;

    // Touching one sends its removal; the village's event takes it off the board.
    fingers.tapNode(buttons[3]);
    host.step();
    ASSERT_FALSE(requests->sent.empty());
    EXPECT_EQ(firstOf(protocol::MSG_CANCEL_TRAIN_TROOP),
              troopFrame(protocol::MSG_CANCEL_TRAIN_TROOP, b, static_cast<uint8_t>(types[3])));
    // The board has been redrawn after the removal, so the buttons are fetched again and the old
    // pointers are no longer used.
    buttons = board->queueButtons();
    ASSERT_EQ(buttons.size(), 4u);
    // The fifth moved up into the fourth place and shows.
    EXPECT_EQ(buttons[3]->tag(), static_cast<int>(types[4]));
    EXPECT_TRUE(buttons[3]->isVisible());
}

TEST_F(TrainingWindowTest, FullCampsShowTheStopLabel) {
    Game::Building* b = barracks().front();
    b->addTroopTrain(Game::kUnitBarbarian, 2);
    // A barbarian takes one space, so as many of them as there is housing fill the camps exactly.
    // The assertion that follows makes sure the barrack sees it that way before the window is
    // opened.
    home()->troops()[Game::Village::troopKey(Game::kUnitBarbarian, 1)] = home()->getTotalHouseingSpace();
    ASSERT_TRUE(b->troopCampFull());
    TrainFrameLayer* w = open(b);
    ASSERT_NE(w, nullptr);
    Game::TrainingLayer* board = w->getTrainingLayer();
    ASSERT_NE(board->stopLabel(), nullptr);
    EXPECT_TRUE(board->stopLabel()->isVisible());
    EXPECT_FALSE(board->progressBack()->isVisible());
    EXPECT_EQ(text(board->stopLabel()), Game::uiLabelFind("TRAIN_STOP"));
    EXPECT_EQ(text(w->getTrainSettingLayer()->promptLabel()), Game::uiLabelFind("CAMP_FULL"));
    // With no room in the camps the finish is not offered, although two troops are queued.
    EXPECT_FALSE(w->finishNode()->isVisible());
}

TEST_F(TrainingWindowTest, TheCampsFillingStopsTheTrainingAndTheCountDownRestoresThePrompt) {
    Game::Building* b = barracks().front();
    b->addTroopTrain(Game::kUnitBarbarian, 2);
    TrainFrameLayer* w = open(b);
    ASSERT_NE(w, nullptr);
    Game::TrainSettingLayer* picker = w->getTrainSettingLayer();
    Game::TrainingLayer* board = w->getTrainingLayer();
    // 12 seconds are left for the head and 30 for the whole queue; the label in the frame shows
    // the second number.
    home()->notifyTrainCountdown(b->getId(), 12, 30);
    EXPECT_TRUE(w->finishNode()->isVisible());
    char total[64] = {};
    Game::setCDTimeStr(30, total, sizeof total);
    EXPECT_STREQ(w->countDownLabel()->getString(), total);
    // The price comes from the barrack's own queue and not from the 30 seconds just announced,
    // which are only shown as time.
    EXPECT_STREQ(w->costLabel()->getString(),
                 std::to_string(Game::Village::convertTimeToGem(b->getTrainTotalSeconds())).c_str());
    // Another barrack's count-down changes nothing here.
    home()->notifyTrainCountdown(b->getId() + 1000, 5, 5);
    EXPECT_STREQ(w->countDownLabel()->getString(), total);

    const uint32_t room = home()->getTotalHouseingSpace();
    // The camps are filled before the stop is announced, as the event itself names only the
    // barrack.
    home()->troops()[Game::Village::troopKey(Game::kUnitBarbarian, 1)] = room;
    home()->notifyCampFullTrainStop(b->getId());
    EXPECT_TRUE(board->stopLabel()->isVisible());
    EXPECT_FALSE(board->progressBack()->isVisible());
    EXPECT_FALSE(w->finishNode()->isVisible());
    EXPECT_TRUE(picker->getCampFullTag());
    EXPECT_EQ(text(picker->promptLabel()), Game::uiLabelFind("CAMP_FULL"));
    // Room again: the next count-down puts the prompt back.
    home()->troops().clear();
    // No event says that there is room again. The sign is a count-down for this barrack, which can
    // only run when training goes on, and the picker clears its full mark then.
    home()->notifyTrainCountdown(b->getId(), 11, 29);
    EXPECT_FALSE(picker->getCampFullTag());
    EXPECT_EQ(text(picker->promptLabel()), Game::uiLabelFind("TRAIN_PROMPT"));
}

TEST_F(TrainingWindowTest, FinishingSendsTheFreeOrGemRequestAndCloses) {
    Game::Building* b = barracks().front();
    const Game::VIPEntry* row = nullptr;
    uint32_t level = 1;
    // Looks for the first VIP level that grants free finishes at all. The parentheses keep the
    // null test ahead of the read, since some levels may have no row.
    for (; level < 20 && !((row = Game::findVIP(level)) && row->SoldierTimes > 0); ++level) {
    }
    ASSERT_NE(row, nullptr);
    struct Case {
        uint32_t vipLevel, freeLeft;
        bool free;
    };
    home()->addGem(100000);
    // A VIP with two free finishes left, the same VIP with none, and a player without VIP. Only
    // the first finishes for nothing; the second shows that the level alone is not enough.
    for (Case c : {Case{level, 2, true}, Case{level, 0, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.freeLeft);
        vip(c.vipLevel, c.freeLeft);
        emptyQueue(b);
        // The round before has finished the training, so each round starts from a new queue of
        // three.
        b->addTroopTrain(Game::kUnitBarbarian, 3);
        const size_t before = observers();
        TrainFrameLayer* w = open(b);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(observers(), before + 1);
        // Taken before the press, while the queue still has the time that the price depends on.
        const uint32_t price = Game::Village::convertTimeToGem(b->getTrainTotalSeconds());
        const std::string expected = c.free
                                         ? Game::formatLabel("VIP_FINISH_TRAIN", static_cast<int>(c.freeLeft),
                                                             static_cast<int>(row->SoldierTimes))
                                         : std::to_string(price);
        EXPECT_STREQ(w->costLabel()->getString(), expected.c_str());
        fingers.tapNode(w->finishButton());
        host.step();
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(observers(), before);
        // The same message serves both ways: the free finish sends it with a price of 0.
        EXPECT_EQ(firstOf(protocol::MSG_GEM_TRAIN_TROOP), gemFrame(b, c.free ? 0 : price));
        EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    }
}

TEST_F(TrainingWindowTest, QueuingPastTheFreeCampSpaceGreysTheFinishButton) {
    Game::Building* b = barracks().front();
    // Room for two barbarians left in the camps.
    const uint32_t total = home()->getTotalHouseingSpace();
    home()->troops()[Game::Village::troopKey(Game::kUnitBarbarian, 1)] = total - 2;
    TrainFrameLayer* w = open(b);
    ASSERT_NE(w, nullptr);
    Game::TrainSettingLayer* picker = w->getTrainSettingLayer();
    for (int i = 0; i < 2; ++i) fingers.tapNode(picker->troopButton(Game::kUnitBarbarian));
    host.step();
    EXPECT_TRUE(w->finishEnabled());
    EXPECT_FALSE(engine::fx::isGreyed(*w->finishButton()));
    fingers.tapNode(picker->troopButton(Game::kUnitBarbarian));
    host.step();
    // The camps had room for two. Two queued barbarians bring the free space to 0, which still
    // allows the finish, and the third brings it to -1, which does not.
    EXPECT_EQ(w->freeCampSpace(), -1);
    EXPECT_FALSE(w->finishEnabled());
    EXPECT_TRUE(engine::fx::isGreyed(*w->finishButton()));
    // Grey: the button finishes nothing.
    requests->sent.clear();
    // The handler is called directly, past the touch handling, to show that it checks the camp
    // space itself and does not depend on the button being disabled.
    w->onTrainFinish(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(requests->sent.empty());
    EXPECT_EQ(window(), w);
    // Taking one barbarian out brings the space back to 0, and the button has to recover without
    // the window being opened again.
    fingers.tapNode(w->getTrainingLayer()->queueButtons()[0]);
    host.step();
    EXPECT_TRUE(w->finishEnabled());
    EXPECT_FALSE(engine::fx::isGreyed(*w->finishButton()));
}

TEST_F(TrainingWindowTest, EveryClosePathLeavesTheObserversAsBefore) {
    Game::Building* b = barracks().front();
    const size_t before = observers();
    enum class How { Button, Outside, Finish, InfoOutside, InfoClose, Removed, HomeReset };
    for (How how : {How::Button, How::Outside, How::Finish, How::InfoOutside, How::InfoClose, How::Removed,
                    How::HomeReset}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Every round needs the same start: one barbarian queued, and enough gems because the
        // finish round spends some.
        emptyQueue(b);
        b->addTroopTrain(Game::kUnitBarbarian, 1);
        home()->addGem(1000);
        TrainFrameLayer* w = open(b);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(observers(), before + 1);
        switch (how) {
            case How::Button:
                fingers.tapNode(w->closeButton());
                break;
            case How::Outside:
                fingers.tap(engine::Vec2(3, 3));
                break;
            case How::Finish:
                fingers.tapNode(w->finishButton());
                break;
            case How::InfoOutside:
            case How::InfoClose: {
                // Here the information button sits on the button's background, beside the icon and
                // the cost, so the search starts from the panel and not from the button.
                engine::Node* panel = w->getTrainSettingLayer()
                                          ->troopButton(Game::kUnitBarbarian)
                                          ->backgroundForState(engine::ui::ControlState::Normal);
                engine::ui::Button* info = nullptr;
                for (engine::Node* n : panel->children())
                    if (auto* button = dynamic_cast<engine::ui::Button*>(n)) info = button;
                ASSERT_NE(info, nullptr);
                fingers.tapNode(info);
                host.step();
                // The information layer is a child of the training window. Both ways of leaving it
                // close the training window as well, as the checks after the switch expect no
                // window.
                auto infos = engine::test::findAllOf<Game::UITroopInfoLayer>(w);
                ASSERT_EQ(infos.size(), 1u);
                if (how == How::InfoOutside)
                    fingers.tap(engine::Vec2(3, 3));
                else
                    fingers.tapNode(infos[0]->closeButton());
                break;
            }
            case How::Removed:
                // Taken off the HUD by someone else (the HUD's own reset).
                w->removeFromParentAndCleanup(true);
                break;
            case How::HomeReset:
                // The home HUD's reset on returning to the village.
                ASSERT_NE(dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)), nullptr);
                dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0))->restoreBuildUI();
                break;
        }
        host.step();
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(observers(), before);
        // A later training event reaches no window.
        home()->increaseTroopTrain(b, Game::kUnitBarbarian);
        host.step();
    }
}

TEST_F(TrainingWindowTest, TouchesPassThroughOutsideTheHomeMode) {
    TrainFrameLayer* w = open(barracks().front());
    ASSERT_NE(w, nullptr);
    // The reference keeps the touch alive through all three calls, as it is made by hand and does
    // not come from the dispatcher.
    engine::RefPtr<engine::ui::Touch> touch(engine::ui::Touch::create(0, engine::Vec2(3, 3)));
    for (int mode : {1, 2, 3}) {
        // In the home mode a touch at (3, 3) would close the window. In the other modes it must be
        // refused, so that it goes on to whatever lies below, and the window must stay.
        Game::popupServices().hudMode = [mode] { return mode; };
        EXPECT_FALSE(w->onTouchBegan(touch.get(), nullptr)) << mode;
    }
    // The services are shared by the whole program, so the replaced function is taken out again
    // before the test ends.
    Game::popupServices().hudMode = nullptr;
    EXPECT_EQ(window(), w);
}

TEST_F(TrainingWindowTest, GuideStepFourEndsAtTheFinishOrWithTenBarbarians) {
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    Game::Building* b = barracks().front();
    vip(1, 3);  // a VIP still finishes the guide's troops with gems
    home()->addGem(100000);
    // The step can end in two ways, by pressing finish after ten barbarians are queued or by ten
    // barbarians being trained. Both must close the window and move the guide on by exactly one
    // step.
    for (bool byCompletion : {false, true}) {
        SCOPED_TRACE(byCompletion);
        guide->setInGuideState(true);
        guide->setNowGuideStep(TrainFrameLayer::kGuideStep);
        // The second round must not inherit troops from the first, since ten barbarians in the
        // army would already fulfil the step.
        emptyQueue(b);
        home()->troops().clear();
        const size_t before = observers();
        // The guide's own bar opens it at the bar's place.
        TrainFrameLayer* w = TrainFrameLayer::create(b);
        ASSERT_NE(w, nullptr);
        hud()->getCurUILayer()->addChild(w, Game::BuildingInfoLayer::kBuildWindowZ,
                                         Game::BuildingInfoLayer::kBuildWindowTag);
        host.step();
        Game::TrainSettingLayer* picker = w->getTrainSettingLayer();
        ASSERT_NE(picker->guideArrow(), nullptr);
        // The finish button is half transparent until the queue is full. It becomes opaque at the
        // moment the guide's arrow moves on to it.
        EXPECT_EQ(w->finishOpacity(), 128);
        // Before the arrow the finish button does nothing; the close button neither.
        w->onTrainFinish(nullptr, engine::ui::ControlEvent::TouchUpInside);
        // Closing is refused during the guide, as the player would otherwise leave the step
        // without a way to finish it.
        w->onClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(window(), w);
        if (byCompletion) {
            home()->troops()[Game::Village::troopKey(Game::kUnitBarbarian, 1)] = 10;
            // The army already holds the ten when the completion arrives; the event only makes the
            // window look. No troop is passed, so the count has to come from the village.
            w->onTrainTroopComplete(b->getId(), nullptr);
        } else {
            engine::ui::Button* barbarian = picker->troopButton(Game::kUnitBarbarian);
            for (int i = 0; i < 12; ++i) fingers.tapNode(barbarian);
            host.step();
            EXPECT_EQ(b->getTroopTrainNumber(Game::kUnitBarbarian), 10u);  // presses stop at 10/10
            EXPECT_TRUE(picker->guideDone());
            ASSERT_NE(w->finishNode()->childByTag(TrainFrameLayer::kGuideArrowTag), nullptr);
            EXPECT_EQ(w->finishOpacity(), 255);
            requests->sent.clear();
            clearSounds();
            fingers.tapNode(w->finishButton());
            host.step();
            const villagetest::Bytes gem = firstOf(protocol::MSG_GEM_TRAIN_TROOP);
            // firstOf() returns an empty frame when nothing was sent. Checking the size first
            // keeps the next line from reading beyond its end.
            ASSERT_EQ(gem.size(), 10u);
            EXPECT_NE(gem[6], 0);  // the gem price, not the free finish
            // In the guide the finish is silent, whereas outside it the same button clicks.
            EXPECT_FALSE(played(Game::kAudioEffectButtonClick));
        }
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(observers(), before);
        EXPECT_EQ(guide->getNowGuideStep(), TrainFrameLayer::kGuideStep + 1);
        // The guide also lets go of the barrack it was pointing at, so that the next step does not
        // start with an old building.
        EXPECT_EQ(guide->getBuildingId(), 0);
    }
}

}  // namespace
}  // namespace apptest
