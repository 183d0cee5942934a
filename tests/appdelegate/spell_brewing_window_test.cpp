// The spell forge's brewing window over the started game: opened from its bar by touch, the
// spell panels by the forge's level, cost and capacity, the queue strip and its bar, the
// requests its presses send, the held spells' row, the information window and both close paths.
#include <gtest/gtest.h>

#include <string>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "Protocol/MessageIds.h"
#include "UI/Training/UISpellFuncLayer.h"
#include "UI/Training/UISpellInfoLayer.h"
#include "Village/Building/Building.h"
#include "engine/fx/draw_context.h"
#include "engine/label.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::UISpellFuncLayer;
using Bytes = villagetest::Bytes;

class SpellBrewingWindowTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A failed assertion in the base set-up only leaves that function. Without this check the
        // code below would go on to use a village that may not exist.
        if (HasFatalFailure()) return;
        // The loop does not stop at a hit, so with several finished forges the last one is used.
        // One still under construction is left out, and the assertion below stops a test whose
        // village has none.
        for (const auto& [id, b] : home()->buildings())
            if (b->getType() == Game::kBuildingSpellForge && !b->isConstructBuilding()) forge = b;
        ASSERT_NE(forge, nullptr);
        home()->changeElixirCurrent(10000000);
        home()->addGem(100000);
        requests->sent.clear();
    }
    void TearDown() override {
        // The rows belong to the shared spell table and outlive the test, so the levels are
        // written back even when a test has failed. Otherwise the next test would find haste
        // locked.
        for (auto& [row, level] : savedLevels) row->LaboratoryLevel = level;
        HudTest::TearDown();
    }
    // A spell's level-1 row asking for a laboratory level (restored at the end).
    void needLaboratory(uint8_t type, uint8_t level) {
        Game::SpellEntry* row = Game::findSpell(type, 1);
        ASSERT_NE(row, nullptr);
        savedLevels.emplace_back(row, row->LaboratoryLevel);
        row->LaboratoryLevel = level;
    }
    // Opens the window the way a player does and then forgets the frames and sounds this caused,
    // so that a test sees only what its own presses send and play. The result is null when no
    // owner node came up or its first child is another kind of layer.
    UISpellFuncLayer* open() {
        pressOnBar(forge, 6);
        requests->sent.clear();
        clearSounds();
        engine::Node* o = owner();
        return o && !o->children().empty() ? dynamic_cast<UISpellFuncLayer*>(o->children()[0]) : nullptr;
    }
    uint32_t capacity() const { return forge->getEntry()->UnitProduction; }
    // The icon and the cost are children of the button's background for its normal state, not of
    // the button. Lookups by tag have to start from this panel.
    static engine::ui::NineSlice* panelOf(engine::ui::Button* b) {
        return b->backgroundForState(engine::ui::ControlState::Normal);
    }
    static engine::Node* cost(engine::ui::Button* b) {
        return panelOf(b)->childByTag(UISpellFuncLayer::kCostTag);
    }
    // The frame of a brew or a cancel request: length 5, the message id low byte first, then the
    // spell's type in one byte. No building id is sent, unlike the barrack's requests.
    static Bytes spellFrame(uint16_t id, uint8_t type) {
        return {5, 0, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8), type};
    }

    Game::Building* forge = nullptr;
    std::vector<std::pair<Game::SpellEntry*, uint8_t>> savedLevels;
};

TEST_F(SpellBrewingWindowTest, PanelsFollowTheForgeLevelTheCostAndTheCapacity) {
    // Haste costs more than the elixir held, lightning and heal less.
    const Game::SpellEntry* haste = Game::findSpell(3, 1);
    ASSERT_NE(haste, nullptr);
    ASSERT_LT(Game::findSpell(1, 1)->TrainingCost, haste->TrainingCost);
    ASSERT_LT(Game::findSpell(2, 1)->TrainingCost, haste->TrainingCost);
    // One elixir short of haste. The two assertions above make sure the cheaper spells are still
    // affordable, so exactly one of the three panels has to turn red and disabled, even if the
    // table's costs change.
    home()->changeElixirCurrent(haste->TrainingCost - 1);
    UISpellFuncLayer* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->panels().size(), 3u);
    EXPECT_TRUE(w->panels()[0]->isEnabled());
    EXPECT_TRUE(w->panels()[1]->isEnabled());
    engine::ui::Button* red = w->panels()[2];
    EXPECT_EQ(red->tag(), 3);
    EXPECT_FALSE(red->isEnabled());
    EXPECT_EQ(dynamic_cast<engine::TextLabel*>(cost(red))->color(), (engine::Color3B{255, 0, 0}));
    // The window is closed and opened again around the change of the table, so that its panels are
    // built from the changed row.
    w->onClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
    host.step();

    // Haste needing a laboratory above the forge's level: its panel locked with the level it needs.
    needLaboratory(3, static_cast<uint8_t>(forge->getLevel() + 1));
    // Elixir is still one short for haste here, yet the cost label has to show the laboratory tip:
    // the missing level goes before the missing elixir.
    w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->panels().size(), 3u);
    engine::ui::Button* locked = w->panels()[2];
    EXPECT_EQ(locked->tag(), 3);
    EXPECT_FALSE(locked->isEnabled());
    EXPECT_EQ(panelOf(locked)->frameName(), "icon_train_noinfo.png");
    EXPECT_EQ(dynamic_cast<engine::TextLabel*>(cost(locked))->string(),
              Game::formatLabel("SPELL_UPGRADELAB_TIPS", forge->getLevel() + 1));

    // Held and brewing spells at the capacity: every unlocked panel grey and disabled but its cost.
    home()->changeElixirCurrent(10000000);
    // Fills the forge through the village, as presses would, until held and brewing spells reach
    // the capacity. The assertion also ends the loop: if a spell were refused, the count would
    // stop growing and the loop would never finish.
    while (Game::UISpellFuncLayer::getConstructingSpellNumber(forge) < capacity())
        ASSERT_TRUE(home()->increaseSpellTrain(forge, 2));
    host.step();
    ASSERT_EQ(w->panels().size(), 3u);
    // Only the first two panels are looked at, as haste is still locked by its laboratory level
    // and keeps that look. The cost stays in colour although its panel and icon go grey.
    for (engine::ui::Button* b : {w->panels()[0], w->panels()[1]}) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_TRUE(engine::fx::isGreyed(*panelOf(b)->childByTag(UISpellFuncLayer::kIconTag)));
        EXPECT_FALSE(engine::fx::isGreyed(*cost(b)));
    }
    EXPECT_EQ(w->titleLabel()->string(), Game::formatLabel("TRAINGING_SPELL", static_cast<int>(capacity()),
                                                           static_cast<int>(capacity())));
}

TEST_F(SpellBrewingWindowTest, TheQueueStripItsBarAndItsRequests) {
    UISpellFuncLayer* w = open();
    ASSERT_NE(w, nullptr);
    // Nothing brewing: the strip and its four companions are hidden.
    for (engine::Node* n : w->queueNodes()) EXPECT_FALSE(n->isVisible());

    // A press on a panel brews; the window redraws from the village's event.
    ASSERT_FALSE(w->panels().empty());
    // The button is searched by its tag, the spell's type 2, and not by its place in the row.
    engine::ui::Button* heal = nullptr;
    for (engine::ui::Button* b : w->panels())
        if (b->tag() == 2) heal = b;
    ASSERT_NE(heal, nullptr);
    fingers.tapNode(heal);
    host.step();
    EXPECT_EQ(sentRequests(), (std::vector<Bytes>{spellFrame(protocol::MSG_TRAIN_SPELL, 2)}));
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    for (engine::Node* n : w->queueNodes()) EXPECT_TRUE(n->isVisible());
    ASSERT_EQ(w->queueButtons().size(), 1u);
    const uint32_t T = Game::findSpell(2, 1)->TrainingTime;
    EXPECT_EQ(w->headTrainTime(), T);

    // The head's bar: 0 at its first tick, 2 / T a second later; a barrack's count-down is not
    // this window's.
    home()->notifyTrainCountdown(forge->getId(), static_cast<float>(T), static_cast<float>(T));
    ASSERT_NE(w->progressBar(), nullptr);
    EXPECT_FLOAT_EQ(w->progressBar()->scaleX(), 0);
    // With T seconds left the bar stands at 0, but with T - 1 left it is already at 2 / T and not
    // at 1 / T. A change to a plain elapsed share would break this.
    home()->notifyTrainCountdown(forge->getId(), static_cast<float>(T - 1), static_cast<float>(T - 1));
    EXPECT_FLOAT_EQ(w->progressBar()->scaleX(), 2.0f / static_cast<float>(T));
    const std::string total = w->needTime()->string();
    const std::string price = w->priceLabel()->string();
    EXPECT_EQ(price, std::to_string(Game::Village::convertTimeToGem(T - 1)));
    // The window hears the count-downs of all buildings through the village and has to pick out
    // its own by the id. The values 5 and 7 would visibly change the bar, the total time and the
    // price if they got through.
    for (const auto& [id, b] : home()->buildings())
        if (b->getType() == Game::kBuildingBarrack) home()->notifyTrainCountdown(b->getId(), 5, 7);
    EXPECT_FLOAT_EQ(w->progressBar()->scaleX(), 2.0f / static_cast<float>(T));
    EXPECT_EQ(w->needTime()->string(), total);
    EXPECT_EQ(w->priceLabel()->string(), price);

    // A queued spell pressed comes back out.
    requests->sent.clear();
    fingers.tapNode(w->queueButtons()[0]);
    host.step();
    EXPECT_EQ(sentRequests(), (std::vector<Bytes>{spellFrame(protocol::MSG_CANCEL_TRAIN_SPELL, 2)}));
    EXPECT_TRUE(w->queueButtons().empty());
    EXPECT_FALSE(w->arrow()->isVisible());

    // The gem finish sends its request with no dialog and leaves the spells held.
    ASSERT_TRUE(home()->increaseSpellTrain(forge, 1));
    ASSERT_TRUE(home()->increaseSpellTrain(forge, 1));
    host.step();
    requests->sent.clear();
    // The price is worked out before the press, because the finish empties the queue and with it
    // the time the price depends on.
    const uint32_t gems = Game::Village::convertTimeToGem(forge->getTrainTotalSeconds());
    fingers.tapNode(w->trainGemBtn());
    host.step();
    ASSERT_FALSE(sentRequests().empty());
    // Length 8, the id 0x0118 and the price in four bytes, low byte first. The press may send
    // other frames too, so the test searches all of them and requires this one exactly once.
    Bytes expected = {8, 0, 0x18, 0x01};
    for (int i = 0; i < 4; ++i) expected.push_back(static_cast<uint8_t>(gems >> (8 * i)));
    size_t found = 0;
    for (const Bytes& f : sentRequests()) found += f == expected;
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(home()->getSpellNumber(1), 2);
    EXPECT_TRUE(w->queueButtons().empty());
    EXPECT_EQ(w->readySpellLabel()->string(),
              Game::formatLabel("READY_SPELL", static_cast<int>(home()->getSpellHouseingSpace()),
                                static_cast<int>(capacity())));
}

TEST_F(SpellBrewingWindowTest, RedrawsKeepOneRowOfSpots) {
    UISpellFuncLayer* w = open();
    ASSERT_NE(w, nullptr);
    const size_t spots = w->readySpots().size();
    ASSERT_GT(spots, 0u);
    // Counting the children of the background as well as the spots catches a redraw that forgets
    // its old nodes in the list but leaves them on the window.
    const size_t children = w->backgroundSprite()->children().size();
    for (int i = 0; i < 10; ++i) w->displayReadySpell();
    EXPECT_EQ(w->readySpots().size(), spots);
    EXPECT_EQ(w->backgroundSprite()->children().size(), children);
}

TEST_F(SpellBrewingWindowTest, TheInformationWindowHidesThisOneAndItsBackShowsIt) {
    UISpellFuncLayer* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->panels().empty());
    engine::ui::Button* info = nullptr;
    // The information button is a child of the panel's button itself, next to its background, and
    // is the only child that is a button in its own right.
    for (engine::Node* n : w->panels()[0]->children())
        if (auto* b = dynamic_cast<engine::ui::Button*>(n)) info = b;
    ASSERT_NE(info, nullptr);
    fingers.tapNode(info);
    host.step();
    auto infos = engine::test::findAllOf<Game::UISpellInfoLayer>(owner());
    ASSERT_EQ(infos.size(), 1u);
    // The brewing window is not closed while the information is shown: it gets another tag and
    // becomes invisible. That is why the same pointer may still be used after the back button,
    // which shows it again at its old place.
    EXPECT_EQ(w->tag(), UISpellFuncLayer::kHiddenTag);
    EXPECT_FALSE(w->isVisible());
    engine::ui::Button* back = infos[0]->backButton();
    ASSERT_NE(back, nullptr);
    fingers.tapNode(back);
    host.step();
    EXPECT_TRUE(engine::test::findAllOf<Game::UISpellInfoLayer>(owner()).empty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->position(), engine::Vec2(0, 0));
}

TEST_F(SpellBrewingWindowTest, BothClosePathsReturnToTheForgesBar) {
    // Counted once before both rounds. An observer left behind by the first way of closing would
    // also spoil the count of the second.
    const size_t observers = home()->observers().size();
    for (const char* how : {"button", "outside"}) {
        SCOPED_TRACE(how);
        UISpellFuncLayer* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(home()->observers().size(), observers + 1);
        if (std::string(how) == "button")
            fingers.tapNode(w->closeButton());
        else
            fingers.tap(engine::Director::instance().visibleOrigin() + engine::Vec2(3, 3));
        host.step();
        EXPECT_EQ(owner(), nullptr);
        // Only the button clicks; a tap outside closes the window silently.
        EXPECT_EQ(played(Game::kAudioEffectButtonClick), std::string(how) == "button");
        EXPECT_EQ(home()->observers().size(), observers);
        // The forge's bar comes back with some delay, so the clock runs on before it is looked
        // for.
        host.advance(0.5);
        ASSERT_NE(bar(), nullptr);
        EXPECT_TRUE(engine::test::isShown(bar()->getIconNode()));
        EXPECT_EQ(bar()->getBuilding(), forge);
    }
}

}  // namespace
}  // namespace apptest
