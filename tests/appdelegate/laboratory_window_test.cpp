// The laboratory's research window over the started game: opened from its bar by touch, the
// research list's tips and places, starting a research with the slots it fills, the count-down
// and the gem finish, the second slot's purchase, the gem path for missing elixir, and closing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "Protocol/MessageIds.h"
#include "UI/Training/UILaboratoryFuncLayer.h"
#include "Village/Building/Building.h"
#include "engine/label.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "hud_fixture.h"
#include "support/message_box.h"

namespace apptest {
namespace {

using Game::UILaboratoryFuncLayer;
using Bytes = villagetest::Bytes;

class LaboratoryWindowTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) return;
        for (const auto& [id, b] : home()->buildings()) {
            if (b->getType() == Game::kBuildingLaboratory && !b->isConstructBuilding()) lab = b;
            if (b->getType() == Game::kBuildingBarrack) barracks.push_back(b);
        }
        ASSERT_NE(lab, nullptr);
        for (uint8_t t = 1; t <= 9; ++t)
            if (lab->checkContainResearchItem(t, 0)) lab->removeTroopResearch(t);
        setLevel(lab, 8);
        for (Game::Building* b : barracks) setLevel(b, 10);
        // Level 2: the research of a level-1 troop takes the level-1 row's time, none.
        for (uint8_t t = 1; t <= 9; ++t) setTroopLevel(t, 2);
        home()->changeElixirCurrent(10000000);
        home()->addGem(100000);
        requests->sent.clear();
    }
    static void setLevel(Game::Building* b, int level) {
        while (b->getLevel() < level && b->incLevel()) {
        }
        while (b->getLevel() > level && b->decLevel()) {
        }
    }
    // The village's stream only adds levels; the tests set them where they need.
    void setTroopLevel(uint8_t type, uint8_t level) {
        const_cast<std::map<uint8_t, uint8_t>&>(home()->troopLevels())[type] = level;
    }
    UILaboratoryFuncLayer* open() {
        pressOnBar(lab, 6);
        requests->sent.clear();
        clearSounds();
        return dynamic_cast<UILaboratoryFuncLayer*>(owner());
    }
    size_t sentOf(uint16_t id) const {
        size_t n = 0;
        for (const Bytes& f : requests->sent)
            if (f.size() >= 4 && f[2] == (id & 0xFF) && f[3] == (id >> 8)) ++n;
        return n;
    }
    Bytes researchFrame(uint8_t type) const {
        return {7,
                0,
                0x0D,
                0x01,
                static_cast<uint8_t>(lab->getId() & 0xFF),
                static_cast<uint8_t>(lab->getId() >> 8),
                type};
    }
    // The visible texts of a list item or slot, each followed by "|".
    static std::string texts(engine::Node* node) {
        std::string out;
        for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(node))
            if (engine::test::isShown(l) || l->isVisible()) out += l->string() + "|";
        return out;
    }
    static engine::ui::NineSlice* panelOf(engine::Node* item) {
        if (auto* b = dynamic_cast<engine::ui::Button*>(item))
            return b->backgroundForState(engine::ui::ControlState::Normal);
        return dynamic_cast<engine::ui::NineSlice*>(item);
    }
    std::string promptTexts() {
        std::string out;
        for (const ShownPrompt& p : shownPrompts(scene())) out += p.text + "|";
        return out;
    }

    Game::Building* lab = nullptr;
    std::vector<Game::Building*> barracks;
};

TEST_F(LaboratoryWindowTest, TheListShowsEachTroopsTipAndPlace) {
    struct Case {
        uint8_t type, level;
        int barrack, laboratory;
        std::string tip;  // empty: a button that starts the research
    };
    const std::string top = Game::uiLabelFind("LAB_TOPLEVEL_TIPS");
    const Case cases[] = {
        {1, 6, 10, 8, top},
        {8, 4, 10, 8, top},
        {9, 4, 10, 8, top},
        {2, 2, 10, 1, Game::formatLabel("LAB_UPGRADELAB_TIPS", 2)},
        {7, 2, 6, 8, Game::formatLabel("LAB_UPGRADEBARRACK_TIPS", 7)},
        {3, 2, 10, 8, ""},
        {8, 3, 10, 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.level));
        setTroopLevel(c.type, c.level);
        for (Game::Building* b : barracks) setLevel(b, c.barrack);
        setLevel(lab, c.laboratory);
        UILaboratoryFuncLayer* w = open();
        ASSERT_NE(w, nullptr);
        engine::Node* item = w->listItem(c.type * 16);
        ASSERT_NE(item, nullptr);
        const bool button = dynamic_cast<engine::ui::Button*>(item) != nullptr;
        EXPECT_EQ(button, c.tip.empty());
        if (!c.tip.empty()) {
            EXPECT_NE(texts(item).find(c.tip + "|"), std::string::npos) << texts(item);
        }
        w->closeLabLayer(nullptr, engine::ui::ControlEvent::TouchUpInside);
        host.step();
        setTroopLevel(c.type, 2);
    }

    // A troop not unlocked: the grey panel, one star and the barracks tip.
    setTroopLevel(8, 0);
    for (Game::Building* b : barracks) setLevel(b, 7);
    UILaboratoryFuncLayer* w = open();
    ASSERT_NE(w, nullptr);
    engine::ui::NineSlice* panel = panelOf(w->listItem(8 * 16));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->frameName(), "lab_iconback_no.png");
    engine::SpriteFrame* star = engine::spriteFrames().frameByName("star_bs.png");
    ASSERT_NE(star, nullptr);
    int stars = 0;
    for (engine::Node* n : panel->children())
        if (dynamic_cast<engine::Sprite*>(n) && n->contentSize() == star->originalSize()) ++stars;
    EXPECT_EQ(stars, 1);
    EXPECT_NE(texts(w->listItem(8 * 16)).find(Game::formatLabel("LAB_UPGRADEBARRACK_TIPS", 8)),
              std::string::npos);

    // Nine troops in five columns of two rows.
    ASSERT_EQ(w->listNode()->children().size(), 9u);
    std::set<float> columns, rows;
    for (engine::Node* n : w->listNode()->children()) {
        columns.insert(n->position().x);
        rows.insert(n->position().y);
    }
    EXPECT_EQ(columns.size(), 5u);
    EXPECT_EQ(rows, (std::set<float>{UILaboratoryFuncLayer::kLowerRowY, UILaboratoryFuncLayer::kUpperRowY}));
}

TEST_F(LaboratoryWindowTest, AResearchFillsASlotCountsDownAndFinishesForGems) {
    const size_t observers = home()->observers().size();
    UILaboratoryFuncLayer* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(home()->observers().size(), observers + 1);
    EXPECT_EQ(w->titleLabel()->string(), Game::uiLabelFind("LAB_TITLE"));
    EXPECT_TRUE(w->chooseTipsBoard()->isVisible());
    fingers.tapNode(w->listItem(16));
    host.step();
    EXPECT_EQ(sentRequests(), (std::vector<Bytes>{researchFrame(1)}));
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    engine::Node* slot = w->slot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->tag(), 16);
    EXPECT_EQ(w->slot(1), nullptr);
    EXPECT_FALSE(w->chooseTipsBoard()->isVisible());
    EXPECT_TRUE(w->researchBoard()->isVisible());
    EXPECT_EQ(w->titleLabel()->string(), Game::formatLabel("LAB_TITLE_INFO", 1));
    const Game::CharacterEntry* next = Game::findCharacter(1, 3);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(texts(slot).find(std::string(next->getName()) + "(LV3)|"), std::string::npos) << texts(slot);
    // The list was rebuilt with the researched troop's icon blinking.
    engine::Node* icon = panelOf(w->listItem(16))->childByTag(UILaboratoryFuncLayer::kIconTag);
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(engine::Director::instance().actions().runningCount(icon), 0u);

    // Count-down events move the slot's time and price.
    home()->notifyResearchCountdown(lab->getId(), 1, 3600, 0);
    char expected[32] = {};
    Game::setCDTimeStr(3600, expected, sizeof expected);
    auto* countDown =
        dynamic_cast<engine::TextLabel*>(slot->childByTag(UILaboratoryFuncLayer::kCountDownTag));
    ASSERT_NE(countDown, nullptr);
    EXPECT_EQ(countDown->string(), expected);
    engine::Node* gem = slot->childByTag(1);
    ASSERT_NE(gem, nullptr);
    auto* price = dynamic_cast<engine::TextLabel*>(gem->childByTag(UILaboratoryFuncLayer::kPriceTag));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->string(), "20");

    // The gem finish: its request, then the completion empties the slot and rebuilds the list.
    requests->sent.clear();
    engine::Node* before = w->listItem(16);
    fingers.tapNode(gem);
    host.step();
    ASSERT_EQ(sentOf(protocol::MSG_GEM_RESEARCH), 1u);
    EXPECT_EQ(sentRequests()[0].size(), 11u);
    EXPECT_EQ(sentRequests()[0][6], 1);
    EXPECT_EQ(w->slot(0), nullptr);
    EXPECT_EQ(w->researchBoard()->childByTag(16), nullptr);
    EXPECT_EQ(w->titleLabel()->string(), Game::uiLabelFind("LAB_TITLE"));
    EXPECT_NE(w->listItem(16), before);
    EXPECT_EQ(home()->getTroopLevel(1), 3);
}

// A spell's research, started by the village, takes a slot whose gem button finishes it.
TEST_F(LaboratoryWindowTest, ASpellResearchTakesASlotAndItsGemButtonFinishesIt) {
    for (const auto& [id, b] : home()->buildings())
        if (b->getType() == Game::kBuildingSpellForge) home()->getSpellLevelArray(b);
    // From level 2: a research from level 1 takes the level-1 row's time, none.
    home()->finishSpellResearch(nullptr, 1, false);
    ASSERT_EQ(home()->getSpellLevel(1), 2);
    UILaboratoryFuncLayer* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(home()->researchSpellLevel(lab, 1));
    engine::Node* slot = w->slot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->tag(), 1);
    const Game::SpellEntry* next = Game::findSpell(1, 3);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(texts(slot).find(std::string(next->getName()) + "(LV3)|"), std::string::npos) << texts(slot);
    // The list shows troops only: nothing in it blinks for a spell.
    for (engine::Node* item : w->listNode()->children())
        EXPECT_EQ(engine::Director::instance().actions().runningCount(
                      panelOf(item)->childByTag(UILaboratoryFuncLayer::kIconTag)),
                  0u);
    requests->sent.clear();
    fingers.tapNode(slot->childByTag(1));
    host.step();
    ASSERT_EQ(sentOf(protocol::MSG_GEM_RESEARCH), 1u);
    EXPECT_EQ(sentRequests()[0][6], 1);
    EXPECT_EQ(w->slot(0), nullptr);
    EXPECT_EQ(home()->getSpellLevel(1), 3);
}

TEST_F(LaboratoryWindowTest, TheSecondSlotIsBoughtOnceAndThenOnePressRunsOneAction) {
    home()->record().flags &= ~1u;  // the second slot locked
    UILaboratoryFuncLayer* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->unlockButton(), nullptr);
    ASSERT_NE(w->lockSprite(), nullptr);
    fingers.tapNode(w->listItem(16));
    host.step();
    ASSERT_EQ(sentOf(protocol::MSG_RESEARCH_TROOP), 1u);
    // Locked: a second start prompts.
    fingers.tapNode(w->listItem(32));
    host.step();
    EXPECT_EQ(sentOf(protocol::MSG_RESEARCH_TROOP), 1u);
    EXPECT_NE(promptTexts().find(Game::uiLabelFind("LAB_ADDITEM_WARNING")), std::string::npos)
        << promptTexts();

    requests->sent.clear();
    const int gems = home()->getGem();
    fingers.tapNode(w->unlockButton());
    host.step();
    EXPECT_EQ(home()->getGem(), gems - 650);
    EXPECT_TRUE(home()->getUnlockLaboratory());
    EXPECT_EQ(sentRequests(), (std::vector<Bytes>{{4, 0, 0x1A, 0x01}}));
    EXPECT_EQ(w->unlockButton(), nullptr);
    EXPECT_EQ(w->lockSprite(), nullptr);
    EXPECT_TRUE(w->queueUnlocked());

    // An unaffordable item opens only its gem dialog; an affordable one starts once.
    requests->sent.clear();
    home()->changeElixirCurrent(0);
    w->onUpdateSrollLayerSelected();
    const size_t shortage = shownPrompts(scene()).size();
    fingers.tapNode(w->listItem(48));
    host.step();
    EXPECT_NE(testsupport::messageBox(scene()), nullptr);
    EXPECT_TRUE(sentRequests().empty());
    EXPECT_EQ(shownPrompts(scene()).size(), shortage);  // no start refused for its elixir
    testsupport::answerMessageBox(fingers, scene(), "other");
    host.step();
    home()->changeElixirCurrent(10000000);
    w->onUpdateSrollLayerSelected();
    fingers.tapNode(w->listItem(32));
    host.step();
    EXPECT_EQ(sentRequests(), (std::vector<Bytes>{researchFrame(2)}));
    EXPECT_NE(w->slot(1), nullptr);
    EXPECT_EQ(w->researchCount(), 2);
    // Both slots taken: nothing, not even a prompt.
    const size_t prompts = shownPrompts(scene()).size();
    fingers.tapNode(w->listItem(48));
    host.step();
    EXPECT_EQ(sentRequests().size(), 1u);
    EXPECT_EQ(shownPrompts(scene()).size(), prompts);
}

TEST_F(LaboratoryWindowTest, MissingElixirIsPaidWithGemsOnlyForAResearchTheVillageTakes) {
    // The barbarian at level 3 needs a level-2 laboratory for its next level; the list shows it
    // at laboratory 3.
    setTroopLevel(1, 3);
    setLevel(lab, 3);
    home()->changeElixirCurrent(1000);
    UILaboratoryFuncLayer* w = open();
    ASSERT_NE(w, nullptr);
    auto confirmWith = [&] {
        fingers.tapNode(w->listItem(16));
        host.step();
        ASSERT_NE(testsupport::messageBox(scene()), nullptr);
        ASSERT_TRUE(Game::Village::getGemDialogShowed());
        // Neither close path works while the dialog is up.
        w->closeLabLayer(nullptr, engine::ui::ControlEvent::TouchUpInside);
        host.step();
        EXPECT_EQ(owner(), w);
        testsupport::answerMessageBox(fingers, scene(), "confirm");
        host.step();
    };
    // Refused once the dialog is up (the laboratory went down a level): nothing is spent.
    const int gems = home()->getGem();
    fingers.tapNode(w->listItem(16));
    host.step();
    ASSERT_NE(testsupport::messageBox(scene()), nullptr);
    EXPECT_EQ(owner(), w);
    setLevel(lab, 1);
    testsupport::answerMessageBox(fingers, scene(), "confirm");
    host.step();
    EXPECT_EQ(home()->getGem(), gems);
    EXPECT_EQ(home()->getElixirCurrent(), 1000u);
    EXPECT_EQ(sentOf(protocol::MSG_RESEARCH_TROOP), 0u);

    // A valid one: the gems for the missing elixir and all the elixir go, the research starts.
    setLevel(lab, 3);
    const Game::CharacterEntry* next = Game::findCharacter(1, 4);
    ASSERT_NE(next, nullptr);
    const uint32_t price = Game::Village::convertResToGem(next->UpgradeCost - 1000);
    confirmWith();
    EXPECT_EQ(home()->getGem(), gems - static_cast<int>(price));
    EXPECT_EQ(home()->getElixirCurrent(), 0u);
    EXPECT_EQ(sentOf(protocol::MSG_RESEARCH_TROOP), 1u);
    EXPECT_NE(w->slot(0), nullptr);
}

TEST_F(LaboratoryWindowTest, ClosingLeavesTheBarDownAndTheObserverListAsBefore) {
    const size_t observers = home()->observers().size();
    for (const char* how : {"button", "outside"}) {
        SCOPED_TRACE(how);
        UILaboratoryFuncLayer* w = open();
        ASSERT_NE(w, nullptr);
        // A touch inside the panel keeps it.
        fingers.tap(engine::Director::instance().visibleOrigin() + w->panelTouchBox().origin +
                    engine::Vec2(20, 20));
        host.step();
        ASSERT_EQ(owner(), w);
        if (std::string(how) == "button")
            fingers.tapNode(w->closeButton());
        else
            fingers.tap(testsupport::offTheBox());
        host.step();
        EXPECT_EQ(owner(), nullptr);
        EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
        EXPECT_EQ(home()->observers().size(), observers);
        host.advance(0.5);
        EXPECT_FALSE(bar() && engine::test::isShown(bar()->getIconNode()));
    }
}

}  // namespace
}  // namespace apptest
