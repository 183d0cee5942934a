// The battle HUD over a live battle on the development server's fixture villages: the controls
// that visitInit builds, the count-downs, the stars and the percentage, the end label through
// real deployments, the ways the battle ends; the troop board's cards, the opponent panel's loot
// rules and its observer registration; the shop menu's drag rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Base/Coordinates.h"
#include "DataManager/BuildingTable.h"
#include "GameManager/BattleManager.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "UI/Battle/CountDownAnimation.h"
#include "UI/Battle/OpponentResourceLayer.h"
#include "UI/Battle/PVPUILayer.h"
#include "UI/Battle/ShopMenu.h"
#include "UI/Battle/TroopBoardLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/Resource/UserResourceLayer.h"
#include "Village/Battle/Battle.h"
#include "Village/Hero/Hero.h"
#include "Village/VillageBattle.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/ShakeNode.h"
#include "Widgets/UiResolutionSetup.h"
#include "engine/fx/draw_context.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/test/tree.h"
#include "engine/ui/menu.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::PVPUILayer;
using Game::TroopBoardLayer;

// Expected texts come from the same label table that the HUD's captions are compared with, so the
// tests don't hard-code wording. Two missing texts could compare equal, which is why the
// refused-tap test also checks that its two labels are not empty.
std::string text(const char* key) { return Game::uiLabelFind(key); }

// Each test of this fixture starts inside a battle that is still in its waiting stage, with the
// battle HUD already built. Tests then drive it in two ways: by touches through the fingers, or by
// calling the HUD's onBattleChange methods directly. After a touch, at least one frame has to pass
// before the result is checked.
class BattleHudTest : public HudTest {
protected:
    // The size is a constructor argument so that a derived fixture can choose another screen. The
    // fixed screen coordinates in openPoint and in the refused-tap test are worked out for the
    // default 1136 by 640.
    explicit BattleHudTest(float width = 1136, float height = 640) : HudTest(width, height) {}

    // An ASSERT in a called function leaves that function alone, so the failure flag is read here.
    // Without the check, enterBattle would run on a half-built scene.
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) return;
        enterBattle();
    }
    // The manager is a singleton and outlives the test, so its battle is cleared here before the
    // next test enters one.
    void TearDown() override { Game::BattleManager::getInstance()->clear(); }

    // Hides the base method of the same name and adds two preconditions: the battle HUD exists,
    // and no deployment has begun the battle. SetUp runs it for each test, and the fresh-start
    // test calls it again for a second battle.
    void enterBattle() {
        HudTest::enterBattle();
        if (HasFatalFailure()) return;
        ASSERT_NE(pvp(), nullptr);
        ASSERT_EQ(rules().getBattleStage(), Game::VillageBattle::kStageWaiting);
    }

    // Mode 1 is the battle and mode 0 is home. The layer is looked up on each call, so a test that
    // goes home and fights again gets the new battle's HUD and not an old pointer. The cast gives
    // null when the layer is missing or of another type.
    PVPUILayer* pvp() { return dynamic_cast<PVPUILayer*>(hud()->getModeUI(1)); }
    Game::Village* opponent() { return villages()->getOpponentVillage(); }
    Game::VillageBattle& rules() { return Game::BattleManager::getInstance()->battle().rules(); }
    // The placeholder text lets a missing label show up as a readable mismatch instead of a null
    // dereference.
    std::string endText() { return pvp()->endLabel() ? pvp()->endLabel()->string() : "<none>"; }
    std::vector<Game::MessageBoxLayer*> boxes() {
        return engine::test::findAllOf<Game::MessageBoxLayer>(scene());
    }
    // Exactly one box must be open, which also makes open[0] valid. If no button carries the tag,
    // nothing is tapped and the caller's next check has to show it.
    void pressBox(int tag) {
        std::vector<Game::MessageBoxLayer*> open = boxes();
        ASSERT_EQ(open.size(), 1u);
        for (engine::ui::Button* b : engine::test::findAllOf<engine::ui::Button>(open[0]))
            if (b->tag() == tag) {
                // The loop must stop after this tap: once the box closes, the remaining button
                // pointers in the list may no longer be valid.
                fingers.tapNode(b);  // the box closes
                break;
            }
        host.step();
    }

    // The world point of a map position the opponent accepts, nearest the screen's middle.
    engine::Vec2 openPoint() {
        Game::VillageLayer* layer = gm()->getVillageLayer();
        // 568 is half of the default width of 1136; 340 lies 20 above half of the height of 640.
        const engine::Vec2 middle(568, 340);
        std::optional<engine::Vec2> best;
        for (int x = -44; x <= 43; ++x)
            for (int y = -44; y <= 43; ++y) {
                // Adding a half turns the cell's corner into its centre, so cell (-44, -44) is
                // tested at (-43.5, -43.5). The two loops cover 88 by 88 cells.
                const engine::Vec2 p = Game::transformSmallTilePosToMapPos(engine::Vec2(x + 0.5f, y + 0.5f));
                if (!opponent()->canDeployUnit(p)) continue;
                // Touches are given in world coordinates, so the map position goes through the
                // layer's node space. This takes in the layer's current scroll and zoom, and a
                // point found earlier is stale once the layer moves.
                const engine::Vec2 w = layer->convertToWorldSpace(Game::transformMapPosToCCNodePos(p));
                if (!best || w.distance(middle) < best->distance(middle)) best = w;
            }
        // ASSERT can't be used in a function that returns a value. A failed search is recorded
        // here and the middle of the screen is returned, so the caller still runs on.
        EXPECT_TRUE(best.has_value());
        return best.value_or(middle);
    }
    // The village's heroes of types 1 and 2 at level 1, at full health, neither able to fight yet.
    std::pair<Game::Hero*, Game::Hero*> twoHeroes() {
        Game::Hero* h[2] = {};
        // The type doubles as the index: type 1 goes to h[0] and type 2 to h[1]. A hero that the
        // home village already has is reused, and a missing one is created and added. If creation
        // fails the slot stays null, so callers should assert before they use it.
        for (int type : {1, 2}) {
            Game::Hero* hero = home()->getHero(static_cast<uint16_t>(type));
            if (!hero) {
                hero = Game::Hero::create(home(), static_cast<Game::HeroType>(type), 1, engine::Vec2());
                EXPECT_TRUE(home()->addHero(hero));
            }
            if (hero) {
                // The board tests switch this flag on for the heroes they want on a card. Health
                // is filled as well, because a hero below its maximum gets no card.
                hero->setIsBattle(false);
                hero->setCurrentHP(hero->getMaxHP());
            }
            h[type - 1] = hero;
        }
        return {h[0], h[1]};
    }
    // The tap merely queues the deployment; the frame that follows lets the battle carry it out.
    void deployByTouch() {
        fingers.tap(openPoint());
        host.step();
    }
};

TEST_F(BattleHudTest, VisitInitBuildsTheControlsWithTheMatchCost) {
    PVPUILayer* b = pvp();
    // The price on the Next button depends on the attacker's own town hall level, not on the
    // opponent's.
    const Game::HallLevelEntry* row = Game::findHallLevel(static_cast<uint32_t>(home()->getTownHallLevel()));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(b->nextButton(), nullptr);
    EXPECT_TRUE(b->nextButton()->isVisible());
    EXPECT_EQ(b->nextLabel()->string(), std::to_string(row->MatchCost));
    EXPECT_EQ(b->stageLabel()->string(), text("BATTLE_START"));
    EXPECT_EQ(endText(), text("END_BATTLE"));
    EXPECT_FALSE(b->endPlaceholder()->isVisible());
    EXPECT_FALSE(b->endPlaceholder()->isEnabled());
    EXPECT_EQ(b->endButton()->tag(), PVPUILayer::kEndBattleTag);
    // The controls must be reachable by tag as well as by accessor. The tests of the battle's end
    // rely on the tags to tell that a control has left the tree.
    EXPECT_EQ(b->childByTag(PVPUILayer::kTroopBoardTag), b->troopBoard());
    EXPECT_EQ(b->childByTag(PVPUILayer::kStarFrameTag), b->starFrame());
    EXPECT_EQ(b->percentageLabel()->string(), "0 %");
    ASSERT_NE(b->opponentPanel(), nullptr);
    EXPECT_EQ(b->opponentPanel()->village(), opponent());
    // Passes both when the bar has no gem row and when it has one that is hidden.
    EXPECT_FALSE(b->resourceBar()->gemRow() && b->resourceBar()->gemRow()->isVisible());
    EXPECT_FALSE(b->began());
}

// Three waits follow in the order of the count-down: the animation appears, the animation goes,
// the waiting stage runs out. Each is bounded and asserted, so a step that doesn't come ends the
// test there.
TEST_F(BattleHudTest, TheWaitingCountDownPlaysTheAnimationAndRemovesNext) {
    // The battle's own waiting count-down reaches 3: the animation is added to the HUD.
    ASSERT_TRUE(
        host.runUntil([&] { return !engine::test::findAllOf<Game::CountDownAnimation>(pvp()).empty(); }, 40));
    EXPECT_EQ(rules().getBattleStage(), Game::VillageBattle::kStageWaiting);
    EXPECT_NE(pvp()->nextButton(), nullptr);
    EXPECT_FALSE(pvp()->countDownLabel()->string().empty());
    // It takes itself off when its timeline has played.
    ASSERT_TRUE(
        host.runUntil([&] { return engine::test::findAllOf<Game::CountDownAnimation>(pvp()).empty(); }, 4));
    // At 0 the battle stage begins: Next is gone.
    ASSERT_TRUE(host.runUntil([&] { return pvp()->nextButton() == nullptr; }, 3));
    EXPECT_EQ(rules().getBattleStage(), Game::VillageBattle::kStageBattle);
    EXPECT_EQ(endText(), text("END_BATTLE"));
}

// The label climbs towards the last accepted figure by one a frame. Two reports in a row just move
// the goal: after 20 and then 35 it reads 34 % at frame 34 and 35 % at frame 35, with no stop at
// 20.
TEST_F(BattleHudTest, ThePercentageStepsOnePerFrameAndIgnoresLowerOrOverAHundred) {
    hud()->onBattleChangeProgress(20);
    hud()->onBattleChangeProgress(35);
    host.step(34);
    EXPECT_EQ(pvp()->percentageLabel()->string(), "34 %");
    host.step();
    EXPECT_EQ(pvp()->percentageLabel()->string(), "35 %");
    // 30 is below the figure already reached and 101 is above a hundred. Three frames are enough
    // to expose a wrong acceptance: had 101 been taken, the label would read 38 %.
    for (int late : {30, 101}) {
        hud()->onBattleChangeProgress(late);
        host.step(3);
        EXPECT_EQ(pvp()->percentageLabel()->string(), "35 %") << late;
    }
}

TEST_F(BattleHudTest, TheThirdStarFliesIntoItsSlot) {
    engine::Sprite* frame = pvp()->starFrame();
    // The star is recognised as the one added child, so the test doesn't depend on how many
    // children the frame starts with.
    const size_t before = frame->children().size();
    hud()->onBattleChangeStar(3);
    ASSERT_EQ(frame->children().size(), before + 1);
    engine::Node* star = frame->children().back();
    // The extra 0.05 is about three frames, so the flight has surely ended before the position is
    // read.
    host.advance(PVPUILayer::kStarSeconds + 0.05f);
    const engine::Size f = frame->contentSize();
    // The slot is a fraction of the frame's own size because the star is a child of the frame and
    // its position is local to it.
    EXPECT_NEAR(star->position().x, f.width * 0.73243f, 0.01f);
    EXPECT_NEAR(star->position().y, f.height * 0.60194f, 0.01f);
    EXPECT_NEAR(star->scale(), 0.2f, 0.001f);
}

TEST_F(BattleHudTest, TheEndLabelFollowsTheDeploymentsAndTheStars) {
    deployByTouch();  // the first one begins the battle, which sets the label back
    ASSERT_EQ(rules().getBattleStage(), Game::VillageBattle::kStageBattle);
    EXPECT_EQ(endText(), text("END_BATTLE"));
    EXPECT_EQ(pvp()->nextButton(), nullptr);
    EXPECT_EQ(pvp()->stageLabel()->string(), text("BATTLE_END"));
    EXPECT_TRUE(pvp()->began());
    // No stage change follows this second deployment, so nothing sets the label back and the
    // surrender text stays.
    deployByTouch();
    EXPECT_EQ(endText(), text("SURRENDER"));
    // One star is enough to turn the surrender text into the plain end text again.
    hud()->onBattleChangeStar(1);
    EXPECT_EQ(endText(), text("END_BATTLE"));
}

TEST_F(BattleHudTest, AnEndAfterADeploymentShowsTheResultScreen) {
    // The deployment matters: an end with nothing deployed shows no result screen, as the Next
    // test below checks.
    deployByTouch();
    rules().endBattle();
    host.step(2);
    EXPECT_NE(pvp()->childByTag(PVPUILayer::kResultTag), nullptr);
    // The controls of the battle must leave when the result appears, and the accessors must then
    // give null and not a pointer to a removed node.
    EXPECT_EQ(pvp()->troopBoard(), nullptr);
    EXPECT_EQ(pvp()->opponentPanel(), nullptr);
    EXPECT_EQ(pvp()->starFrame(), nullptr);
    EXPECT_EQ(pvp()->childByTag(PVPUILayer::kEndBattleTag), nullptr);
}

TEST_F(BattleHudTest, NextWithoutTroopsEndsTheBattleAndTheCloudsTakeThePlayerHome) {
    // With no troops at home, Next can't lead to another battle, so pressing it ends this one.
    home()->troops().clear();
    fingers.tapNode(pvp()->nextButton());
    host.step(2);
    // Nothing was deployed, so there is no result to show and the way home starts directly.
    EXPECT_EQ(pvp()->childByTag(PVPUILayer::kResultTag), nullptr);
    host.advance(3);
    EXPECT_EQ(hud()->getCurrMode(), 0);
}

TEST_F(BattleHudTest, TheSurrenderBoxEndsTheBattleOnlyWhenConfirmed) {
    deployByTouch();
    fingers.tapNode(pvp()->endButton());
    host.step();
    ASSERT_EQ(boxes().size(), 1u);
    // After a single deployment the button's label still reads END_BATTLE, yet the box already
    // asks about surrender. The box text therefore does not follow the label.
    EXPECT_EQ(boxes()[0]->text(), PVPUILayer::kSurrenderText);
    pressBox(Game::kMessageBoxCancelTag);
    EXPECT_EQ(rules().getBattleStage(), Game::VillageBattle::kStageBattle);
    // A cancelled box must leave the button usable, so the same button is pressed a second time
    // for the confirmed case.
    fingers.tapNode(pvp()->endButton());
    host.step();
    pressBox(Game::kMessageBoxConfirmTag);
    host.step();
    EXPECT_NE(rules().getBattleStage(), Game::VillageBattle::kStageBattle);
    EXPECT_NE(pvp()->childByTag(PVPUILayer::kResultTag), nullptr);
}

TEST_F(BattleHudTest, TheNextBattleStartsFresh) {
    deployByTouch();
    rules().endBattle();
    host.step(2);
    // The result screen is taken off and the return home is started by hand, in place of the
    // player's touch on the result.
    pvp()->childByTag(PVPUILayer::kResultTag)->removeFromParent();
    gm()->onEndBattle();
    host.advance(3);
    ASSERT_EQ(hud()->getCurrMode(), 0);
    enterBattle();
    // These values must come from the new battle: the first one had begun, lost its Next button
    // and dropped its board.
    EXPECT_FALSE(pvp()->began());
    EXPECT_NE(pvp()->nextButton(), nullptr);
    EXPECT_NE(pvp()->troopBoard(), nullptr);
    EXPECT_EQ(pvp()->percentageLabel()->string(), "0 %");
}

TEST_F(BattleHudTest, ARefusedTapShowsTheTextOfItsPrompt) {
    // Searches the whole scene and compares texts, so an older prompt still on show does no harm:
    // the two keys are looked for separately.
    auto prompted = [&](const char* key) {
        for (Game::Prompt* p : engine::test::findAllOf<Game::Prompt>(scene()))
            if (p->string() == text(key)) return true;
        return false;
    };
    // Outside the deploy area: the middle of a building of the opponent.
    Game::VillageLayer* layer = gm()->getVillageLayer();
    std::optional<engine::Vec2> refused;
    // The condition on refused in both loops stops the search at the first hit.
    for (int x = -30; x <= 30 && !refused; ++x)
        for (int y = -30; y <= 30 && !refused; ++y) {
            const engine::Vec2 p = Game::transformSmallTilePosToMapPos(engine::Vec2(x + 0.5f, y + 0.5f));
            const engine::Vec2 w = layer->convertToWorldSpace(Game::transformMapPosToCCNodePos(p));
            // The point must be refused by the village and also lie at least 200 in from the left
            // and right edges (1136 - 200 = 936) and between 200 and 500 in height, so that the
            // tap lands well inside the screen.
            if (!opponent()->canDeployUnit(p) && w.x > 200 && w.x < 936 && w.y > 200 && w.y < 500)
                refused = w;
        }
    ASSERT_TRUE(refused.has_value());
    fingers.tap(*refused);
    host.step();
    // Without this, a missing text would match any prompt that shows an empty string.
    EXPECT_FALSE(text("WARNNING_INVALID_LOCATION").empty());
    EXPECT_TRUE(prompted("WARNNING_INVALID_LOCATION"));
    // The selected troop used up.
    const Game::BattleManager* m = Game::BattleManager::getInstance();
    // The stack is removed while the selection stays as it was. The next tap is at an accepted
    // point, so the place can't be the reason for its refusal.
    home()->troops().erase(Game::Village::troopKey(m->getSelectedUnitType(), m->getSelectedUnitLevel()));
    fingers.tap(openPoint());
    host.step();
    EXPECT_FALSE(text("WARNNING_SELECT_DIFFERENT_UNIT").empty());
    EXPECT_TRUE(prompted("WARNNING_SELECT_DIFFERENT_UNIT"));
}

// ---- the troop board ----

TEST_F(BattleHudTest, TheBoardHasACardPerArmyEntryAndSelectsTheFirst) {
    TroopBoardLayer* board = pvp()->troopBoard();
    ASSERT_NE(board, nullptr);
    std::vector<int> tags;
    for (engine::Node* c : board->troopMenu()->children()) tags.push_back(c->tag());
    std::sort(tags.begin(), tags.end());  // children in drawing order: the first card is on top
    // A card's tag is the key of its army entry, so the sorted tags must equal the keys in map
    // order. Two entries are needed because the test goes on to touch the second card.
    std::vector<int> expected;
    for (const auto& [key, count] : home()->troops()) expected.push_back(static_cast<int>(key));
    ASSERT_GE(expected.size(), 2u);
    EXPECT_EQ(tags, expected);
    // The first in key order is selected and told to the battle mode.
    ASSERT_NE(board->selectedCard(), nullptr);
    EXPECT_EQ(board->selectedCard()->tag(), expected[0]);
    const Game::BattleManager* m = Game::BattleManager::getInstance();
    // A key holds the type in its upper bits and the level in the lower 16. Key 65537, for
    // example, is 1 * 65536 + 1: type 1, level 1.
    EXPECT_EQ(static_cast<int>(m->getSelectedUnitType()), expected[0] >> 16);
    EXPECT_EQ(m->getSelectedUnitLevel(), expected[0] & 0xFFFF);
    // A touch on the second card selects it.
    auto* second = dynamic_cast<engine::ui::MenuItemSprite*>(board->troopMenu()->childByTag(expected[1]));
    ASSERT_NE(second, nullptr);
    fingers.tapNode(second);
    host.step();
    EXPECT_EQ(board->selectedCard(), second);
    EXPECT_EQ(static_cast<int>(m->getSelectedUnitType()), expected[1] >> 16);
    // The highlight has to move with the selection: exactly one of the two cards may be lit after
    // the touch.
    EXPECT_TRUE(second->isSelected());
    auto* first = dynamic_cast<engine::ui::MenuItemSprite*>(board->troopMenu()->childByTag(expected[0]));
    EXPECT_FALSE(first->isSelected());
}

TEST_F(BattleHudTest, AUsedUpCardIsGreyedAndKeepsTheSelection) {
    TroopBoardLayer* board = pvp()->troopBoard();
    auto* card = board->selectedCard();
    ASSERT_NE(card, nullptr);
    const int tag = card->tag();
    // The tag is taken apart into type and level, and the last argument is the number left. 4
    // gives the text X4; 0 hides the number and turns the card off.
    hud()->onBattleChangeTroopCamp(tag >> 16, tag & 0xFFFF, 4);
    auto* count = dynamic_cast<engine::TextLabel*>(card->childByTag(TroopBoardLayer::kCountLabelTag));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->string(), "X4");
    hud()->onBattleChangeTroopCamp(tag >> 16, tag & 0xFFFF, 0);
    EXPECT_FALSE(count->isVisible());
    EXPECT_FALSE(card->isEnabled());
    EXPECT_FALSE(card->isSelected());
    EXPECT_TRUE(engine::fx::isGreyed(*card->normalImage()));
    // The card loses its highlight but stays the board's selected card. The highlight and the
    // selection are separate things, so isSelected can't stand in for selectedCard.
    EXPECT_EQ(board->selectedCard(), card);
}

TEST_F(BattleHudTest, HeroCardsAndLockedSlotsFollowTheThronesAndTheHeroesAbleToFight) {
    auto [guard, spare] = twoHeroes();
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(spare, nullptr);
    // The board has three hero places, so further thrones don't count.
    const int thrones = std::min(home()->getThroneBuildingNumber(), 3);
    ASSERT_GE(thrones, 1);
    struct Case {
        bool guardFights, spareFights;
        int heroCards;
    };
    for (const Case& c : {Case{true, false, 1}, Case{true, true, 2}, Case{false, false, 0}}) {
        SCOPED_TRACE(c.heroCards);
        // The flags must be set before create, because the board decides on its hero cards while
        // it is being built. Each case therefore makes its own board.
        guard->setIsBattle(c.guardFights);
        spare->setIsBattle(c.spareFights);
        spare->setCurrentHP(spare->getMaxHP());
        auto* board = TroopBoardLayer::create();
        ASSERT_NE(board, nullptr);
        int heroCards = 0;
        // The menu can hold children that are not hero cards; the tag range tells them apart.
        for (engine::Node* n : board->heroMenu()->children())
            if (n->tag() >= TroopBoardLayer::kHeroTagBase) ++heroCards;
        EXPECT_EQ(heroCards, c.heroCards);
        ASSERT_EQ(board->lockedSlots().size(), static_cast<size_t>(3 - c.heroCards));
        // A throne whose hero cannot fight first, then the thrones not built.
        const int unbattle = std::max(0, thrones - c.heroCards);
        // With two thrones and one hero card there are two locked slots: slot 0 reads
        // THRON_UNBATTLE and slot 1 THRON_UNBUILD. With one throne and two hero cards the
        // difference would be -1; max makes it 0, and the one slot left reads THRON_UNBUILD.
        for (size_t j = 0; j < board->lockedSlots().size(); ++j) {
            auto* state = dynamic_cast<engine::TextLabel*>(
                board->lockedSlots()[j]->childByTag(TroopBoardLayer::kCountLabelTag));
            ASSERT_NE(state, nullptr);
            EXPECT_EQ(state->string(),
                      text(static_cast<int>(j) < unbattle ? "THRON_UNBATTLE" : "THRON_UNBUILD"))
                << j;
        }
    }
    // A hurt hero cannot fight.
    guard->setIsBattle(true);
    // One point below the maximum is enough to lose the card, although the hero's flag allows it
    // to fight.
    guard->setCurrentHP(guard->getMaxHP() - 1);
    spare->setIsBattle(false);
    auto* board = TroopBoardLayer::create();
    EXPECT_EQ(board->heroMenu()->childByTag(TroopBoardLayer::heroTag(1)), nullptr);
}

TEST_F(BattleHudTest, AfterAHeroIsDeployedTheNextCardIsChosen) {
    auto [guard, spare] = twoHeroes();
    ASSERT_NE(spare, nullptr);
    // Both flags are needed before create, or the board would have no card for the second hero to
    // move on to.
    guard->setIsBattle(true);
    spare->setIsBattle(true);
    auto* board = TroopBoardLayer::create();
    ASSERT_NE(board, nullptr);
    engine::Node* spareCard = board->heroMenu()->childByTag(TroopBoardLayer::heroTag(2));
    ASSERT_NE(spareCard, nullptr);
    // The first hero is out: the other hero's card comes next.
    guard->setIsDeployed(true);
    // The argument is the hero's type. The deployed flag is set first because this call reads it
    // to find the next hero still available.
    board->updateHeroNumber(1);
    EXPECT_EQ(board->selectedCard(), spareCard);
    // The battle manager must hear of the automatic choice too, since it decides what the next tap
    // deploys.
    EXPECT_EQ(static_cast<int>(Game::BattleManager::getInstance()->getSelectedHeroType()), 2);
    auto* guardCard =
        dynamic_cast<engine::ui::MenuItemSprite*>(board->heroMenu()->childByTag(TroopBoardLayer::heroTag(1)));
    EXPECT_FALSE(guardCard->isEnabled());
    // Both out: the first troop card with troops left.
    spare->setIsDeployed(true);
    board->updateHeroNumber(2);
    ASSERT_NE(board->selectedCard(), nullptr);
    // No troop has been deployed here, so the first entry of the army still has troops and is the
    // one chosen.
    EXPECT_EQ(board->selectedCard()->tag(), static_cast<int>(home()->troops().begin()->first));
}

// The function is static, so no battle is needed. The files run against the symbols: 5 gives 41 -
// 5 = 36, and 1 gives 40, which is also the answer for 0 and 41, the values just outside the
// range.
TEST(TroopBoardClanBadge, SymbolsOutsideOneToFortyUseBadgeOne) {
    EXPECT_EQ(TroopBoardLayer::getClanLogoFile(0), "40.png");
    EXPECT_EQ(TroopBoardLayer::getClanLogoFile(41), "40.png");
    EXPECT_EQ(TroopBoardLayer::getClanLogoFile(5), "36.png");
}

TEST_F(BattleHudTest, TheClanCardComesWithClanTroopsAndGreysWhenTheyAreGone) {
    EXPECT_EQ(pvp()->troopBoard()->troopMenu()->childByTag(TroopBoardLayer::kClanTag), nullptr);
    // The clan troops must be there before the board is made, because the HUD's existing board was
    // built without a clan card.
    home()->clanTroops()[Game::Village::troopKey(Game::kUnitBarbarian, 1)] = 3;
    auto* board = TroopBoardLayer::create();
    auto* clan =
        dynamic_cast<engine::ui::MenuItemSprite*>(board->troopMenu()->childByTag(TroopBoardLayer::kClanTag));
    ASSERT_NE(clan, nullptr);
    // This board is not part of the scene, so a finger can't reach it and the selection is called
    // directly.
    board->onTroopSelect(clan);
    // The clan card stands for a mixed group, so its tag is stored where a unit type would be.
    EXPECT_EQ(static_cast<int>(Game::BattleManager::getInstance()->getSelectedUnitType()),
              TroopBoardLayer::kClanTag);
    home()->clanTroops().clear();
    // The update takes no count: it looks at the village's clan troops, which is why they are
    // cleared before the call.
    board->updateCleanUnitNumber();
    EXPECT_FALSE(clan->isEnabled());
    EXPECT_TRUE(engine::fx::isGreyed(*clan->normalImage()));
}

// ---- the opponent panel ----

TEST_F(BattleHudTest, TheOpponentPanelFollowsTheLootRules) {
    Game::OpponentResourceLayer* panel = pvp()->opponentPanel();
    ASSERT_NE(panel, nullptr);
    const uint32_t gold = rules().getDefenserAvailableLootGold();
    // Leaves room for the cases below, which take 50 and 10 off the amount.
    ASSERT_GT(gold, 100u);
    EXPECT_EQ(panel->nameLabel()->string(), "Neighbour");
    EXPECT_EQ(panel->lootHint()->string(), text("HINT_AVAILABLE_LOOT"));
    EXPECT_EQ(panel->defeatHint()->string(), text("DEFEAT"));
    EXPECT_EQ(panel->winLabel()->string(), std::to_string(rules().getAttackerConquerPoint()));
    EXPECT_EQ(panel->loseLabel()->string(), std::to_string(rules().getAttackerDefeatPoint()));
    struct Case {
        int now, before;
        bool shakes;
        std::string label;
    };
    const int g = static_cast<int>(gold);
    // With 1000 gold available: a negative figure on either side is ignored, and so is a new
    // amount of 1005. From 990 to 990 the label is written without a shake. From 990 to 950 it is
    // written and the holder shakes. An empty label in a case means that the text must not change.
    for (const Case& c : {Case{-1, g, false, ""}, Case{g - 10, -1, false, ""}, Case{g + 5, g, false, ""},
                          Case{g - 10, g - 10, false, std::to_string(g - 10)},
                          Case{g - 50, g - 10, true, std::to_string(g - 50)}}) {
        SCOPED_TRACE(std::to_string(c.now) + " from " + std::to_string(c.before));
        const std::string before = panel->goldLabel()->string();
        // Stops a shake left from an earlier step, so that the check below speaks for this call
        // alone.
        panel->goldHolder()->safeStopShake();
        panel->onBattleChangeAvailableLootGold(c.now, c.before);
        EXPECT_EQ(panel->goldHolder()->getIsShaking(), c.shakes);
        EXPECT_EQ(panel->goldLabel()->string(), c.label.empty() ? before : c.label);
    }
    // The lock is kept per resource: gold calls must not set the one for elixir.
    EXPECT_TRUE(panel->getIsGoldLock());
    EXPECT_FALSE(panel->getIsElixirLock());
}

TEST_F(BattleHudTest, ADefenderWithNothingToLootNeverChangesTheGoldLabel) {
    Game::VillageBattle& r = rules();
    const uint32_t kept = r.getDefenserAvailableLootGold();
    // The loot is zero just while the panel is created, then it is put back. The label's refusal
    // to change therefore comes from what the panel saw at creation, not from the rules at the
    // time of the call.
    r.setDefenserAvailableLootGold(0);
    auto* panel = Game::OpponentResourceLayer::create(opponent());
    r.setDefenserAvailableLootGold(kept);
    const std::string shown = panel->goldLabel()->string();
    panel->onBattleChangeAvailableLootGold(0, 10);
    EXPECT_EQ(panel->goldLabel()->string(), shown);
    EXPECT_FALSE(panel->getIsGoldLock());
}

TEST_F(BattleHudTest, ThePanelLeavesTheVillageItRegisteredWithOnly) {
    Game::Village* first = opponent();
    const size_t before = first->observers().size();
    engine::RefPtr<Game::OpponentResourceLayer> panel(Game::OpponentResourceLayer::create(first));
    EXPECT_EQ(first->observers().size(), before + 1);
    // The list holds interface pointers, and the interface part of a panel can have a different
    // address from the panel itself. The cast makes the two comparable.
    EXPECT_EQ(first->observers().back(), static_cast<Game::IVillageObserver*>(panel.get()));
    // Another village becomes the opponent, then the first one goes before the panel.
    auto* second = new Game::Village();
    // Changing the opponent first shows that the panel unregisters from the village it was created
    // with. If it asked for the current opponent instead, the first village would keep a dangling
    // observer.
    villages()->setOpponentVillage(second);
    const size_t secondBefore = second->observers().size();
    panel.reset();
    host.step();  // the engine's own reference goes at the frame's end
    EXPECT_EQ(first->observers().size(), before);
    EXPECT_EQ(second->observers().size(), secondBefore);
    // A panel whose village went first forgets it and goes quietly.
    panel = Game::OpponentResourceLayer::create(first);
    // The village tells its observers that it is going. Both this panel and the HUD's own one must
    // drop their pointers, or their later destruction would touch freed memory.
    delete first;
    EXPECT_EQ(panel->village(), nullptr);
    EXPECT_EQ(pvp()->opponentPanel()->village(), nullptr);
    panel.reset();
    host.step();
    // A panel that has lost its village must not turn to the current opponent when it goes.
    EXPECT_EQ(second->observers().size(), secondBefore);
}

class PhoneAndPadPanels : public BattleHudTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The screen size has to be known when the base is constructed, so the parameter is passed on
    // here and not in SetUp.
    PhoneAndPadPanels()
        : BattleHudTest(static_cast<float>(GetParam().first), static_cast<float>(GetParam().second)) {}
};

TEST_P(PhoneAndPadPanels, TextsAndNumbersSitCloserOnAPhone) {
    Game::OpponentResourceLayer* panel = pvp()->opponentPanel();
    // Either side being small makes it a phone. 1136 by 640 counts as one through its height,
    // although its width is above 1024; 2048 by 1536 passes both limits and is a pad.
    const bool phone = GetParam().first < 1024 || GetParam().second < 768;
    EXPECT_FLOAT_EQ(panel->lootHint()->position().x, phone ? 65 : 70);
    EXPECT_FLOAT_EQ(panel->defeatHint()->position().x, phone ? 65 : 70);
    EXPECT_FLOAT_EQ(panel->goldLabel()->position().x, phone ? 65 : 70);
    EXPECT_FLOAT_EQ(panel->winLabel()->position().x, phone ? 65 : 70);
}

INSTANTIATE_TEST_SUITE_P(Screens, PhoneAndPadPanels,
                         ::testing::Values(std::pair{1136, 640}, std::pair{2048, 1536}));

}  // namespace
}  // namespace apptest
