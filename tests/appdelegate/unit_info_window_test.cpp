// The troop and spell information windows over the started game, read from their shipped
// layouts: the rows against the type's top level, the descriptions, going back to the window
// underneath and closing both.
#include <gtest/gtest.h>

#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/Training/TrainFrameLayer.h"
#include "UI/Training/UISpellInfoLayer.h"
#include "UI/Training/UITroopInfoLayer.h"
#include "Village/Building/Building.h"
#include "engine/label.h"
#include "engine/test/tree.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

// Fixture for the troop and spell information windows: it finds a barrack in the running village,
// opens a window over a stand-alone parent on the HUD and returns a plain pointer that the tests
// read labels from and call handlers on. Calls to showBuildingInfo land in bars, so a test can
// tell going back, which makes no such call, from closing, which does. The open helpers can return
// null after a failed expectation, so a test asserts the pointer before using it.
class UnitInfoWindowTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // loop below would use a village that may not have started.
        if (HasFatalFailure()) return;
        // Barracks still under construction are skipped, and if several are finished the last one
        // visited is kept.
        for (const auto& [id, b] : home()->buildings())
            if (b->getType() == Game::kBuildingBarrack && !b->isConstructBuilding()) barrack = b;
        ASSERT_NE(barrack, nullptr);
        // The callback captures the fixture and is stored outside it, which is why TearDown has to
        // clear it.
        Game::popupServices().showBuildingInfo = [this](int mode, Game::Building* b) {
            bars.push_back({mode, b});
        };
    }
    void TearDown() override {
        // Both callbacks outlive a single test unless reset here. hudMode is set by the battle
        // mode test alone, but clearing it for all keeps its last mode from reaching the next
        // test.
        Game::popupServices().showBuildingInfo = nullptr;
        Game::popupServices().hudMode = nullptr;
        HudTest::TearDown();
    }
    // The troop window of a row over a training window on the HUD.
    Game::UITroopInfoLayer* troopWindow(uint32_t type, uint8_t level) {
        // The checks in this helper are EXPECT with an early return because gtest's ASSERT macros
        // need a function returning void.
        frame = Game::TrainFrameLayer::create(barrack);
        EXPECT_NE(frame.get(), nullptr);
        if (!frame) return nullptr;
        hud()->getCurUILayer()->addChild(frame.get(), 2, 4028);
        Game::CharacterEntry* row = Game::findCharacter(type, level);
        EXPECT_NE(row, nullptr);
        Game::UITroopInfoLayerNode* owner =
            Game::UITroopInfoLayer::initUITroopInfoLayer(barrack, row, frame.get());
        EXPECT_NE(owner, nullptr);
        if (!owner) return nullptr;
        frame->addChild(owner, 3);
        // Hiding the arrows here gives the back test something to see restored.
        frame->setNextLastButtonVisible(false);
        host.step();
        auto windows = engine::test::findAllOf<Game::UITroopInfoLayer>(owner);
        return windows.empty() ? nullptr : windows[0];
    }
    // The spell window as the brewing window opens it: beside it in one owner, which it hides.
    Game::UISpellInfoLayer* spellWindow(uint32_t type) {
        holder = Game::PopupOwner::create();
        brewing = engine::Node::create();
        // The spell window is created without a pointer to this node, so the tag is what marks it
        // as the brewing window under the shared owner.
        holder->addChild(brewing.get(), 1, Game::UISpellInfoLayer::kBrewingWindowTag);
        hud()->getCurUILayer()->addChild(holder.get(), 2, 4028);
        brewing->setVisible(false);
        // Moved far off as well as hidden, so the back test can check that visibility and position
        // are both restored.
        brewing->setPosition(engine::Vec2(5000, 0));
        Game::UISpellInfoLayerNode* owner =
            Game::UISpellInfoLayer::initUISpellInfoLayer(barrack, Game::findSpell(type, 1));
        EXPECT_NE(owner, nullptr);
        if (!owner) return nullptr;
        holder->addChild(owner, 2);
        host.step();
        auto windows = engine::test::findAllOf<Game::UISpellInfoLayer>(owner);
        return windows.empty() ? nullptr : windows[0];
    }
    // A missing label becomes a text that fails the comparison instead of a null dereference that
    // ends the run.
    static std::string text(const engine::TextLabel* l) { return l ? l->string() : std::string("<none>"); }

    Game::Building* barrack = nullptr;
    // Held by reference so that parent() can still be read after a close has taken the window out
    // of the tree.
    engine::RefPtr<Game::TrainFrameLayer> frame;
    engine::RefPtr<Game::PopupOwner> holder;
    engine::RefPtr<engine::Node> brewing;
    std::vector<std::pair<int, Game::Building*>> bars;
};

TEST_F(UnitInfoWindowTest, TheHealerShowsItsHealingAsAPositiveNumber) {
    Game::UITroopInfoLayer* w = troopWindow(Game::kUnitHealer, 1);
    ASSERT_NE(w, nullptr);
    const Game::CharacterEntry* row = Game::findCharacter(Game::kUnitHealer, 1);
    // Healing is stored as negative damage, so a stored -35 has to show as 35. If the table ever
    // held a positive value, the next check would prove nothing, hence the assertion.
    ASSERT_LT(static_cast<int32_t>(row->Damage), 0);
    EXPECT_EQ(text(w->row(0).value), std::to_string(-static_cast<int32_t>(row->Damage)));
    EXPECT_EQ(text(w->row(0).tag), Game::uiLabelFind("TOWER_INFO_HIT_FIRST_TAG_SHEEP"));
    EXPECT_EQ(text(w->describeValue(2)), Game::uiLabelFind("DAMAGE_TOWER_GROUP_SHEEP"));
    EXPECT_EQ(text(w->titleLabel()), Game::formatLabel("BUILDING_INFO_TITLE", row->getName(), 1));
    EXPECT_EQ(text(w->describeValue(4)), std::to_string(row->HouseingSpace));
    EXPECT_EQ(w->opacity(), 0);  // the training window stays in view
    // The value sits above its bar.
    EXPECT_EQ(w->row(0).value->zOrder(), 1);
}

TEST_F(UnitInfoWindowTest, BarsAgainstTheTopLevel) {
    // A barbarian of level 1 against its top row; a troop with only a level 1 fills every bar.
    Game::UITroopInfoLayer* w = troopWindow(Game::kUnitBarbarian, 1);
    ASSERT_NE(w, nullptr);
    const Game::CharacterEntry* row = Game::findCharacter(Game::kUnitBarbarian, 1);
    const Game::CharacterEntry* top =
        Game::findCharacter(Game::kUnitBarbarian, Game::getCharacterTopLevel(Game::kUnitBarbarian));
    // Were level 1 also the top level, the expected ratio would be 1 and the bar could not be told
    // from one that is just full.
    ASSERT_NE(top, row);
    // The bar is scaled by this level's hitpoints over the top level's: 50 against 200 would give
    // 0.25.
    EXPECT_FLOAT_EQ(w->row(1).bar->scaleX(),
                    static_cast<float>(row->Hitpoints) / static_cast<float>(top->Hitpoints));
    EXPECT_EQ(text(w->describe(1)), Game::uiLabelFind("ATTACK_PERFECT"));
    EXPECT_EQ(text(w->describeValue(3)), Game::uiLabelFind("TARGET_TOWER_GROUND"));
    // The helper only replaces the fixture's reference, so the first window must be taken off the
    // HUD layer before a second goes on under the same tag.
    frame->removeFromParentAndCleanup(true);
    host.step();

    ASSERT_EQ(Game::getCharacterTopLevel(Game::kUnitBuilder), 1);
    w = troopWindow(Game::kUnitBuilder, 1);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(w->row(i).bar->scaleX(), 1) << i;
}

TEST_F(UnitInfoWindowTest, BackShowsThePagingArrowsAndCloseShutsTheTrainingWindow) {
    Game::UITroopInfoLayer* w = troopWindow(Game::kUnitBarbarian, 1);
    ASSERT_NE(w, nullptr);
    // Drops sounds from opening the windows, so the click found below comes from the back button.
    clearSounds();
    w->onBack(nullptr, engine::ui::ControlEvent::TouchUpInside);
    host.step();
    EXPECT_TRUE(engine::test::findAllOf<Game::UITroopInfoLayer>(frame.get()).empty());
    EXPECT_NE(frame->parent(), nullptr);
    EXPECT_TRUE(frame->observesVillage());
    if (frame->forwardArrow()) {
        EXPECT_TRUE(frame->forwardArrow()->isVisible());
    }
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    EXPECT_TRUE(bars.empty());

    frame->removeFromParentAndCleanup(true);
    host.step();
    // Counted after the first training window is gone, so the next opening accounts for exactly
    // one more observer.
    const size_t before = home()->observers().size();
    w = troopWindow(Game::kUnitBarbarian, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(home()->observers().size(), before + 1);
    w->onClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
    host.step();
    EXPECT_EQ(frame->parent(), nullptr);
    // The fixture still holds the frame here, so the observer must go when the window leaves the
    // tree, not when it is destroyed.
    EXPECT_EQ(home()->observers().size(), before);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars.front(), (std::pair<int, Game::Building*>{0, barrack}));
}

TEST_F(UnitInfoWindowTest, InBattleModeTheTroopWindowLetsTouchesThrough) {
    Game::UITroopInfoLayer* w = troopWindow(Game::kUnitBarbarian, 1);
    ASSERT_NE(w, nullptr);
    engine::RefPtr<engine::ui::Touch> touch(engine::ui::Touch::create(0, engine::Vec2(3, 3)));
    struct Case {
        int mode;
        bool troop, spell;
    };
    Game::UISpellInfoLayer* s = spellWindow(1);
    ASSERT_NE(s, nullptr);
    for (Case c : {Case{0, true, true}, Case{1, false, true}, Case{2, false, true}, Case{3, true, true}}) {
        // Captured by value because the callback stays installed after this pass's c is gone.
        Game::popupServices().hudMode = [c] { return c.mode; };
        EXPECT_EQ(w->onTouchBegan(touch.get(), nullptr), c.troop) << c.mode;
        EXPECT_EQ(s->onTouchBegan(touch.get(), nullptr), c.spell) << c.mode;
    }
    EXPECT_EQ(w->popupTouchPriority(), -131);
    EXPECT_EQ(w->closeButton()->touchPriority(), -132);
    EXPECT_EQ(w->backButton()->touchPriority(), -132);
}

TEST_F(UnitInfoWindowTest, HasteShowsThreeRowsLightningAndHealingTwo) {
    struct Case {
        uint32_t type;
        bool third;
        const char* first;
    };
    for (Case c : {Case{1, false, "TOTAL_DAMAGE"}, Case{2, false, "TOTAL_RECOVERY"},
                   Case{3, true, "ENHANCED_DAMAGE"}}) {
        SCOPED_TRACE(c.type);
        Game::UISpellInfoLayer* w = spellWindow(c.type);
        ASSERT_NE(w, nullptr);
        const Game::SpellEntry* row = Game::findSpell(c.type, 1);
        EXPECT_EQ(text(w->row(0).tag), Game::uiLabelFind(c.first));
        // All four parts of the third row, its background included, must show or hide together.
        for (engine::Node* n :
             {static_cast<engine::Node*>(w->row(2).icon), static_cast<engine::Node*>(w->row(2).bar),
              static_cast<engine::Node*>(w->row(2).value), static_cast<engine::Node*>(w->thirdSpriteBg())})
            EXPECT_EQ(n->isVisible(), c.third);
        // The training cost takes the last visible row: row 2 when there are three, row 1 when
        // there are two.
        if (c.third) {
            EXPECT_EQ(text(w->row(0).value), std::to_string(row->DamageBoostPercent) + "%");
            EXPECT_EQ(text(w->row(2).value), std::to_string(row->TrainingCost));
        } else {
            EXPECT_EQ(text(w->row(1).value), std::to_string(row->TrainingCost));
        }
        // Whole minutes by integer division, so 359 seconds would read as 5.
        EXPECT_EQ(text(w->describeValue(2)), Game::formatLabel("MINUTE", row->TrainingTime / 60));
        EXPECT_EQ(w->opacity(), 128);
        holder->removeFromParentAndCleanup(true);
        host.step();
    }
}

TEST_F(UnitInfoWindowTest, SpellBackBringsTheBrewingWindowBackAndCloseShutsBoth) {
    Game::UISpellInfoLayer* w = spellWindow(3);
    ASSERT_NE(w, nullptr);
    w->onBack(nullptr, engine::ui::ControlEvent::TouchUpInside);
    host.step();
    EXPECT_TRUE(brewing->isVisible());
    EXPECT_EQ(brewing->position(), engine::Vec2(0, 0));
    EXPECT_TRUE(engine::test::findAllOf<Game::UISpellInfoLayer>(holder.get()).empty());
    EXPECT_NE(holder->parent(), nullptr);

    // The first pass closes through the button's handler, the second by a tap near the screen
    // corner that has to reach the window through touch input.
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside);
        // Emptied on each pass so that the size check below counts one close only.
        bars.clear();
        holder->removeFromParentAndCleanup(true);
        w = spellWindow(3);
        ASSERT_NE(w, nullptr);
        if (outside)
            fingers.tap(engine::Vec2(2, 2));
        else
            w->onClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
        host.step();
        EXPECT_EQ(holder->parent(), nullptr);
        // Exactly one call: closing both windows must not ask for the building's information
        // twice.
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0].second, barrack);
    }
}

}  // namespace
}  // namespace apptest
