// The home HUD's buttons over the started game: the attack with its shield confirm, the shop and
// its guide tabs, the shield and builder shops, the quest button and the quest-UI event by the
// newbie quest's state, the login-reward event, the second guide arrow of a full storage, idle
// mode and the restore after a newbie quest's go-to step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameManager/BuildManager.h"
#include "Protocol/MessageIds.h"
#include "Protocol/Quests.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Hero/UIPrayLayer.h"
#include "UI/HudServices.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/Quest/UINewbieQuestLayer.h"
#include "UI/Quest/UIQuestLayer.h"
#include "UI/Resource/AddButton.h"
#include "UI/Resource/UserResourceLayer.h"
#include "UI/Shop/ShopLayer.h"
#include "UI/VIP/VIPLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Ports/VillageScenePort.h"
#include "engine/label.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::BuildUILayer;

// A narrator that is still moving or not, recording what the HUD tells it.
struct Narrator : Game::IGuideObserver {
    // The answer onCheckIsMovingEnd gives. While it is false the HUD's attack and shop callbacks
    // are expected to return early, so neither counter below may grow.
    bool movingEnded = true;
    // One is added for each report from the HUD, so a test can tell an accepted press from one
    // that was dropped.
    int attackSelected = 0, shopSelected = 0;
    void showGuideWithStep(uint32_t) override {}
    bool onCheckIsMovingEnd() override { return movingEnded; }
    void onAttackButtonSelected() override { ++attackSelected; }
    void onShopButtonSelected() override { ++shopSelected; }
};

// Drives the real home HUD of a started game. Some tests press buttons with the fixture's finger,
// others call the button callbacks directly, which reaches them even when the button is hidden or
// covered. The helpers put the village in a known state, and the tests then read windows, sounds,
// sent requests and village values.
class HomeHudActionsTest : public HudTest {
protected:
    // The guide manager is shared between tests, and a Narrator lives on the stack of a test body
    // that has already returned here. The observer has to be cleared before the base teardown
    // runs, or the manager would keep a dangling pointer and the guide state would leak into the
    // next test.
    void TearDown() override {
        Game::GameGuideManager::getInstance()->setGuideObserver(nullptr);
        Game::GameGuideManager::getInstance()->setInGuideState(false);
        HudTest::TearDown();
    }
    // Mode 0 is the home HUD. The cast gives null if another layer stands there, and most callers
    // use the result unchecked.
    BuildUILayer* homeHud() { return dynamic_cast<BuildUILayer*>(hud()->getModeUI(0)); }
    void tap(engine::Node* node) {
        // A failed ASSERT leaves only this helper; the calling test goes on, so the failure is
        // recorded but what follows still runs.
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        // One step lets the game handle the touch before the caller looks at the result.
        host.step();
    }
    // The last box found in the tree, or null when none is open.
    Game::MessageBoxLayer* box() {
        auto boxes = engine::test::findAllOf<Game::MessageBoxLayer>(scene());
        return boxes.empty() ? nullptr : boxes.back();
    }
    // Presses the box's confirm button, or its other one.
    void answerBox(bool confirm) {
        Game::MessageBoxLayer* b = box();
        ASSERT_NE(b, nullptr);
        // The comparison serves both answers: with confirm true it takes the button that carries
        // the confirm tag, with false the first button that does not. Returning right after the
        // tap matters, because the tap may close the box and end the life of the buttons in the
        // list.
        for (engine::ui::Button* button : engine::test::findAllOf<engine::ui::Button>(b))
            if ((button->tag() == Game::kMessageBoxConfirmTag) == confirm) return tap(button);
        ADD_FAILURE() << "no such button";
    }
    // Troops and gold enough for a search.
    void armForSearch() {
        // The key is 65537, a 1 in the upper and a 1 in the lower 16 bits; five of that troop are
        // put in the village.
        home()->troops()[(1 << 16) | 1] = 5;
        home()->changeGoldCurrent(home()->getGoldCapacity());
    }
    // The exact bytes expected for a search request. Numbers go low byte first: 8, 0 is the length
    // of the whole message, 0x00, 0x04 reads as 0x0400, and a uid of 0x01020304 would end it with
    // 04 03 02 01.
    std::vector<uint8_t> matchRequest() {
        const uint32_t uid = home()->getUID();
        return {8,
                0,
                0x00,
                0x04,
                static_cast<uint8_t>(uid),
                static_cast<uint8_t>(uid >> 8),
                static_cast<uint8_t>(uid >> 16),
                static_cast<uint8_t>(uid >> 24)};
    }
    // Counts only messages equal in every byte, so a request with another uid or length does not
    // count.
    int sentCount(const std::vector<uint8_t>& bytes) const {
        int n = 0;
        for (const auto& s : requests->sent) n += s == bytes;
        return n;
    }
    // The newbie quest 1 at a step with a progress (none: no newbie quest), its windows closed.
    void setNewbie(uint32_t step, int32_t progress) {
        // Zeroed first, so fields not set below do not carry stack garbage into the village.
        protocol::quest_record_entry q{};
        q.id = 1;
        q.step = step;
        q.type = protocol::kNewbieQuest;
        q.progress = progress;
        // With step 0 the count is 0, so the village is handed an empty quest list and the
        // progress has no effect. Loading comes before the clean-up below, so that a window or
        // glow it may start is cleared as well.
        home()->unserializeQuest(&q, step ? 1 : 0);
        while (engine::Node* w = homeHud()->childByTag(BuildUILayer::kNewbieQuestTag)) w->removeFromParent();
        // Argument 1 selects the quest button's glow. Without this a glow from an earlier case
        // would spoil the check that no quest means no glow.
        homeHud()->stopActionForQuestandPray(1);
        host.step();
    }
    // Null when no newbie window is open, which the tests use to check that nothing was opened.
    Game::UINewbieQuestLayer* newbieWindow() {
        return dynamic_cast<Game::UINewbieQuestLayer*>(homeHud()->childByTag(BuildUILayer::kNewbieQuestTag));
    }
    // Searches below the home HUD only, so it also proves that the shop was added there and not
    // elsewhere in the scene.
    std::vector<Game::ShopLayer*> shops() { return engine::test::findAllOf<Game::ShopLayer>(homeHud()); }
};

TEST_F(HomeHudActionsTest, AttackingUnderAShieldAsksAndOnlyTheConfirmStartsTheSearch) {
    BuildUILayer* h = homeHud();
    ASSERT_NE(h, nullptr);
    ASSERT_FALSE(Game::GameGuideManager::getInstance()->checkIsInGuideState());
    armForSearch();
    // A running shield is what makes the attack button ask first.
    home()->changeShieldTime(3600);
    const uint32_t gold = home()->getGoldCurrent();

    tap(h->attackButton());
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    ASSERT_NE(box(), nullptr);
    std::string text;
    // The text of all labels is joined, so the check does not depend on which label carries the
    // warning.
    for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(box())) text += l->string();
    EXPECT_NE(text.find(Game::uiLabelFind("WARNNING_UNDER_SHIELD")), std::string::npos) << text;
    answerBox(false);
    // Three seconds is longer than the 2.5 in which a confirmed search sends its request below, so
    // a search started by mistake would show up. The shield falls from 3600 to about 3597
    // meanwhile, hence the bound of 3590.
    host.advance(3);
    EXPECT_GT(home()->getShieldTime(), 3590u);  // only its count-down
    EXPECT_EQ(home()->getGoldCurrent(), gold);
    EXPECT_EQ(sentCount(matchRequest()), 0);
    EXPECT_FALSE(gm()->getMatchInProgress());

    tap(h->attackButton());
    // The confirm acts at once: the shield is dropped, the search is paid for and the match is
    // marked as in progress, all before the request leaves.
    answerBox(true);
    EXPECT_EQ(home()->getShieldTime(), 0u);
    EXPECT_EQ(h->shieldLabel()->string(), "0");  // the change was notified
    EXPECT_LT(home()->getGoldCurrent(), gold);
    EXPECT_TRUE(gm()->getMatchInProgress());
    host.advance(2.5);  // the clouds close, the search runs, the request goes
    // Exactly one request, counted over the whole test, so the refused attempt added none.
    EXPECT_EQ(sentCount(matchRequest()), 1);
}

TEST_F(HomeHudActionsTest, DuringTheGuideTheAttackWaitsForTheNarrator) {
    BuildUILayer* h = homeHud();
    armForSearch();
    // Without a shield no confirm box comes between the press and the search, so the narrator
    // alone decides.
    home()->changeShieldTime(0);
    Narrator narrator;
    auto* guide = Game::GameGuideManager::getInstance();
    guide->setInGuideState(true);
    guide->setGuideObserver(&narrator);
    narrator.movingEnded = false;
    // Sounds heard so far are dropped, so that the next check speaks only of this press.
    clearSounds();
    h->onAttackOpen(nullptr, engine::ui::ControlEvent::TouchUpInside);
    // A press during the narrator's move is dropped whole: no click sound, no report to the
    // narrator and no search.
    EXPECT_FALSE(played(Game::kAudioEffectButtonClick));
    EXPECT_EQ(narrator.attackSelected, 0);
    EXPECT_FALSE(gm()->getMatchInProgress());

    // The same call now passes, and the search starts although the guide is still on.
    narrator.movingEnded = true;
    h->onAttackOpen(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(narrator.attackSelected, 1);
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    EXPECT_TRUE(gm()->getMatchInProgress());
}

TEST_F(HomeHudActionsTest, TheShopOpensOverEverythingAfterTheBarIsHidden) {
    BuildUILayer* h = homeHud();
    // Any building will do; the first in the map is selected to bring up its info bar.
    Game::Building* building = home()->buildings().begin()->second;
    Game::BuildManager::getInstance()->selectBuilding(building);
    // Time for the info bar to come up, as the next line requires it to be shown before the shop
    // is pressed.
    host.advance(0.5);
    ASSERT_TRUE(h->getBuildingInfoLayer()->getIsShow());
    tap(h->shopButton());
    EXPECT_FALSE(h->getBuildingInfoLayer()->getIsShow());
    ASSERT_EQ(shops().size(), 1u);
    Game::ShopLayer* shop = shops()[0];
    EXPECT_EQ(shop->zOrder(), BuildUILayer::kShopZ);
    EXPECT_EQ(shop->getDelegate(), static_cast<Game::IShopDelegate*>(Game::BuildManager::getInstance()));
    EXPECT_EQ(shop->openCategory(), 0);  // on its category menu
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
}

TEST_F(HomeHudActionsTest, InTheGuideTheShopOpensAtTheStepsTab) {
    BuildUILayer* h = homeHud();
    auto* guide = Game::GameGuideManager::getInstance();
    // The guide is on but has no observer yet, a state in which the shop callback logs a message
    // and opens nothing.
    guide->setInGuideState(true);
    // Without a narrator the shop stays shut.
    h->onShopOPen(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(shops().empty());
    EXPECT_TRUE(host.log().contains("GuideLayer should not be null"));

    Narrator narrator;
    guide->setGuideObserver(&narrator);
    struct Case {
        uint32_t step;
        int category;  // 0: the category menu
    };
    // The guide step picks the tab: step 3 opens category 1, step 8 category 3 and step 7 category
    // 4. Step 5 stands for a step without a tab of its own and gets the category menu.
    for (const Case& c : {Case{3, 1}, Case{8, 3}, Case{7, 4}, Case{5, 0}}) {
        SCOPED_TRACE(c.step);
        guide->setNowGuideStep(c.step);
        h->onShopOPen(nullptr, engine::ui::ControlEvent::TouchUpInside);
        ASSERT_EQ(shops().size(), 1u);
        EXPECT_EQ(shops()[0]->openCategory(), c.category);
        // In the guide, opening the shop also hides the rest of the HUD.
        EXPECT_FALSE(h->attackButton()->isVisible());
        EXPECT_FALSE(h->userInfoNode()->isVisible());
        // Both undone before the next case: a shop left open would make the count 2, and a HUD
        // left hidden would let the visibility checks pass without the callback doing anything.
        shops()[0]->removeFromParent();
        h->showAllButtonAndRemoveGuideArrow();
    }
    // A narrator still moving: no shop.
    narrator.movingEnded = false;
    h->onShopOPen(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(shops().empty());
    // One report for each of the four cases; neither the press without a narrator nor the one
    // during the move was reported.
    EXPECT_EQ(narrator.shopSelected, 4);
}

TEST_F(HomeHudActionsTest, TheShieldAndBuilderButtonsOpenTheShopAtTheirGoods) {
    BuildUILayer* h = homeHud();
    tap(h->shieldAddButton()->item());
    ASSERT_EQ(shops().size(), 1u);
    EXPECT_EQ(shops()[0]->openCategory(), 6);
    // Opened straight at its goods, the shop shows the bottom bar and builds no category menu.
    EXPECT_TRUE(shops()[0]->bottomBar()->isVisible());
    EXPECT_EQ(shops()[0]->categoryMenu(), nullptr);
    EXPECT_EQ(shops()[0]->zOrder(), BuildUILayer::kShopZ);
    // Closed before the next press, so that the count below is of the builder button's shop alone.
    shops()[0]->removeFromParent();

    tap(h->builderButton());
    ASSERT_EQ(shops().size(), 1u);
    EXPECT_EQ(shops()[0]->openCategory(), 3);
    shops()[0]->removeFromParent();

    // In the guide the shield button only clicks.
    Game::GameGuideManager::getInstance()->setInGuideState(true);
    clearSounds();
    // Called directly, with the guide on and no narrator set; the click is heard but no shop
    // comes.
    h->onAddShield(nullptr);
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    EXPECT_TRUE(shops().empty());
}

TEST_F(HomeHudActionsTest, TheVipActivityQuestAndPrayButtonsOpenTheirWindows) {
    BuildUILayer* h = homeHud();
    // Without a newbie quest the quest button opens the quest list; with one it would open the
    // newbie window and the check under the list tag would fail.
    setNewbie(0, 0);
    tap(h->vipButton());
    auto vips = engine::test::findAllOf<Game::VIPLayer>(h);
    ASSERT_EQ(vips.size(), 1u);
    EXPECT_EQ(vips[0]->zOrder(), BuildUILayer::kWindowZ);
    vips[0]->removeFromParent();  // it holds every touch while open
    // A centre may already be open from the start of the game; it is removed so that exactly one
    // can be expected after the tap.
    for (Game::UIActivityCenter* c : engine::test::findAllOf<Game::UIActivityCenter>(h))
        c->removeFromParent();
    tap(h->activityButton());
    EXPECT_EQ(engine::test::findAllOf<Game::UIActivityCenter>(h).size(), 1u);
    for (Game::UIActivityCenter* c : engine::test::findAllOf<Game::UIActivityCenter>(h))
        c->removeFromParent();  // it holds every touch while open
    tap(h->questButton());
    EXPECT_NE(dynamic_cast<Game::UIQuestLayer*>(h->childByTag(BuildUILayer::kListWindowTag)), nullptr);
    h->childByTag(BuildUILayer::kListWindowTag)->removeFromParent();
    // The pray button is never on screen; its callback still opens the board.
    h->onOpenPray(nullptr, engine::ui::ControlEvent::TouchUpInside);
    auto* pray = dynamic_cast<Game::UIPrayLayer*>(h->childByTag(BuildUILayer::kListWindowTag));
    ASSERT_NE(pray, nullptr);
    EXPECT_EQ(pray->zOrder(), BuildUILayer::kWindowZ);
    pray->removeFromParent();

    // While a bought building is being placed the quest, pray and shield buttons only click.
    auto saved = Game::hudServices().checkGameInBuildAddState;
    // The HUD asks this replaceable service whether a building is being placed. The stub answers
    // yes for the three calls below only.
    Game::hudServices().checkGameInBuildAddState = [] { return true; };
    clearSounds();
    h->onOpenQuest(nullptr, engine::ui::ControlEvent::TouchUpInside);
    h->onOpenPray(nullptr, engine::ui::ControlEvent::TouchUpInside);
    h->onAddShield(nullptr);
    // Put back before the checks, since the services are shared and a stub left in place would
    // change later tests.
    Game::hudServices().checkGameInBuildAddState = saved;
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    EXPECT_EQ(h->childByTag(BuildUILayer::kListWindowTag), nullptr);
    EXPECT_TRUE(shops().empty());
}

TEST_F(HomeHudActionsTest, TheQuestButtonAndTheQuestEventOpenTheNewbieQuestByItsState) {
    BuildUILayer* h = homeHud();
    home()->setFinishGuide();
    // One row for each state of the quest, with what the button and the event should each do. They
    // agree except in the last row, where the button opens the window in mode 1 but the event only
    // starts the glow.
    struct Case {
        const char* state;
        uint32_t step;  // 0: no newbie quest
        int32_t progress;
        int buttonMode;  // -1: the quest list instead
        int eventMode;   // -1: nothing opened, the glow only
    };
    // Steps of newbie quest 1: 4 trains five barbarians (accept), 5 wins a battle (a story), 6
    // buys a hero the village lacks ("QContinue" 0).
    ASSERT_EQ(home()->getHero(1), nullptr);
    for (const Case& c :
         {Case{"none", 0, 0, -1, -1}, Case{"step done", 4, 5, 2, 2}, Case{"story", 5, 0, 0, 0},
          Case{"accept", 4, 0, 1, 1}, Case{"QContinue 0", 6, 0, 1, -1}}) {
        SCOPED_TRACE(c.state);
        // Clears windows and glow left by the previous row. For "step done", progress 5 meets the
        // five barbarians of step 4, while "accept" is the same step at 0; that alone moves the
        // mode from 2 to 1.
        setNewbie(c.step, c.progress);
        h->onOpenQuest(nullptr, engine::ui::ControlEvent::TouchUpInside);
        if (c.buttonMode < 0) {
            auto* list = dynamic_cast<Game::UIQuestLayer*>(h->childByTag(BuildUILayer::kListWindowTag));
            ASSERT_NE(list, nullptr);
            // The HUD keeps track of the open list, and has to forget it once the list is removed,
            // or it would hold a pointer to a dead window.
            EXPECT_EQ(h->openQuestList(), list);
            EXPECT_FALSE(h->questBadge()->isVisible());
            list->removeFromParent();
            EXPECT_EQ(h->openQuestList(), nullptr);
        } else {
            ASSERT_NE(newbieWindow(), nullptr);
            EXPECT_EQ(newbieWindow()->getInitMode(), c.buttonMode);
            EXPECT_EQ(newbieWindow()->getQNode(), c.step);
            EXPECT_EQ(newbieWindow()->zOrder(), BuildUILayer::kWindowZ);
            // Has to go first, because the event opens nothing while a newbie window is already
            // there.
            newbieWindow()->removeFromParent();
        }

        h->onShowQuestUI();
        if (c.eventMode >= 0) {
            ASSERT_NE(newbieWindow(), nullptr);
            EXPECT_EQ(newbieWindow()->getInitMode(), c.eventMode);
            // A second event while it is open opens nothing more.
            h->onShowQuestUI();
            EXPECT_EQ(engine::test::findAllOf<Game::UINewbieQuestLayer>(h).size(), 1u);
        } else {
            EXPECT_EQ(newbieWindow(), nullptr);
        }
        // The glow follows the quest alone: it runs whenever there is a newbie quest, whether or
        // not the event opened a window.
        EXPECT_EQ(h->questGlowing(), c.step != 0);
        EXPECT_EQ(h->questButton()->childByTag(BuildUILayer::kGlowTag) != nullptr, c.step != 0);
        if (c.step == 0) {
            EXPECT_EQ(h->questLabel()->string(), Game::uiLabelFind("QUEST"));
        }
    }
    // Stopping a glow that does not run changes nothing.
    h->stopActionForQuestandPray(1);
    h->stopActionForQuestandPray(1);
    EXPECT_FALSE(h->questGlowing());
}

TEST_F(HomeHudActionsTest, TheVillagesDialogEventsOpenTheirWindows) {
    BuildUILayer* h = homeHud();
    home()->setFinishGuide();
    // Step 5 at progress 0 is the story state, so the village's own dialog event should open the
    // window in story mode.
    setNewbie(5, 0);
    home()->showQuestDialog(false);
    ASSERT_NE(newbieWindow(), nullptr);
    EXPECT_EQ(newbieWindow()->getInitMode(), Game::kInitModeStory);

    // Done before the observers are counted, since removing a centre also removes its
    // registrations.
    for (Game::UIActivityCenter* c : engine::test::findAllOf<Game::UIActivityCenter>(h))
        c->removeFromParent();
    const size_t observers = home()->observers().size();
    home()->showLoginRewardDialog();
    auto centres = engine::test::findAllOf<Game::UIActivityCenter>(h);
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_EQ(centres[0]->zOrder(), BuildUILayer::kWindowZ);
    EXPECT_TRUE(centres[0]->observesVillage());
    // The opener's registration and one for each offer page built.
    EXPECT_GE(centres[0]->villageRegistrations(), 1u);
    // The centre may register more than once, and each registration is its own entry in the list.
    // With 10 observers before and 3 registrations, for example, 13 are expected.
    EXPECT_EQ(home()->observers().size(), observers + centres[0]->villageRegistrations());
    centres[0]->removeFromParent();
    // Closing has to take back every one of those entries; one left over would have the village
    // call a window that is gone.
    EXPECT_EQ(home()->observers().size(), observers);
}

TEST_F(HomeHudActionsTest, AFullStorageShowsTheSecondArrowAndTheShopTakesItAway) {
    BuildUILayer* h = homeHud();
    Game::Building* cannon = nullptr;
    std::vector<Game::Building*> storages;
    // Storages are gathered first and deleted after the loop, because deleting while walking the
    // village's buildings could invalidate the iteration. The cannon must be finished and below
    // its top level, so that it has an upgrade to ask the price of.
    for (const auto& [id, b] : home()->buildings()) {
        if (b->getType() == Game::kBuildingGoldStorage) storages.push_back(b);
        if (b->getType() == Game::kBuildingCannon && !b->isConstructBuilding() &&
            b->getLevel() < b->getTopLevel())
            cannon = b;
    }
    ASSERT_NE(cannon, nullptr);
    for (Game::Building* s : storages) home()->deleteBuilding(s);
    // With the storages gone and the capacity at 0, no upgrade price in gold can fit.
    home()->changeGoldCapacity(0);
    // The query does more than return 0: it also raises the prompt about building space and brings
    // up the second arrow.
    EXPECT_EQ(home()->getUpdateNeedResNumber(cannon), 0);
    ASSERT_FALSE(shownPrompts(scene()).empty());
    EXPECT_EQ(shownPrompts(scene()).back().text, Game::uiLabelFind("ADD_BUILDING_SPACE"));
    ASSERT_NE(h->collageArrow(), nullptr);
    EXPECT_TRUE(h->collageArrow()->isVisible());
    EXPECT_TRUE(h->attackButton()->isVisible());  // nothing hidden

    tap(h->shopButton());
    EXPECT_EQ(h->collageArrow(), nullptr);
    // Without a second arrow the shop's call does nothing.
    h->hideBuildUICollage();
}

TEST_F(HomeHudActionsTest, TheGuideArrowPointsAtAGroupAndGoesWithTheRest) {
    BuildUILayer* h = homeHud();
    // Pointing at one group hides the other buttons and panels along with it.
    h->showBuildUIButton(Game::kBuildUIAttackButton);
    ASSERT_NE(h->guideArrow(), nullptr);
    EXPECT_TRUE(h->guideArrow()->isVisible());
    EXPECT_TRUE(h->attackButton()->isVisible());
    EXPECT_FALSE(h->shopButton()->isVisible());
    EXPECT_FALSE(h->userInfoNode()->isVisible());
    EXPECT_FALSE(h->leftPanel()->isVisible());
    // The arrow sits at 0.6 of the button's width and 0.7 of its height from the group's origin;
    // for a button 150 high that is 105 up.
    const engine::Size a = h->attackButton()->contentSize();
    EXPECT_EQ(h->guideArrow()->position(),
              h->attackGroup()->position() + engine::Vec2(a.width * 0.6f, a.height * 0.7f));
    // Pointing at another group without a reset in between has to hide the first one and show the
    // second.
    h->showBuildUIButton(Game::kBuildUIShopButton);
    EXPECT_FALSE(h->attackButton()->isVisible());
    EXPECT_TRUE(h->shopButton()->isVisible());
    h->showAllButtonAndRemoveGuideArrow();
    EXPECT_EQ(h->guideArrow(), nullptr);
    for (engine::Node* n :
         {h->userInfoNode(), static_cast<engine::Node*>(h->attackButton()),
          static_cast<engine::Node*>(h->shopButton()), static_cast<engine::Node*>(h->leftPanel()),
          static_cast<engine::Node*>(h->rightPanel())})
        EXPECT_TRUE(n->isVisible());

    const float a2 = 150;  // the height of icon_attack.png
    // The group slides down by one and a half button heights, 1.5 * 150 = 225, so it ends at (0,
    // -225). The advance of 0.4 lets the slide finish before the exact comparison.
    h->hideAttackShopButton();
    host.advance(0.4);
    EXPECT_EQ(h->attackGroup()->position(), engine::Vec2(0, -1.5f * a2));
    h->showAttackShopButton();
    host.advance(0.4);
    EXPECT_EQ(h->attackGroup()->position(), engine::Vec2(0, 0));
    EXPECT_EQ(h->shopGroup()->position(), engine::Vec2(1136 - 10, 0));
}

TEST_F(HomeHudActionsTest, IdleModeMovesEverythingOutAndBackToItsPlace) {
    BuildUILayer* h = homeHud();
    struct Snapshot {
        engine::Node* node;
        engine::Vec2 position;
        bool visible;
    };
    // The order of this list matters: the checks below use 0 for the user info, 4 for the left
    // panel and 5 for the right one.
    std::vector<Snapshot> before;
    for (engine::Node* n :
         {h->userInfoNode(), static_cast<engine::Node*>(h->resourceBar()),
          static_cast<engine::Node*>(h->attackButton()), static_cast<engine::Node*>(h->shopButton()),
          static_cast<engine::Node*>(h->leftPanel()), static_cast<engine::Node*>(h->rightPanel())})
        before.push_back({n, n->position(), n->isVisible()});

    // Sets the idle clock far enough on that the very next step enters idle mode, with no need to
    // wait it out.
    gm()->setLeisureTime(100.5f);
    host.step();
    ASSERT_TRUE(gm()->getisLeisure());
    // True only while a slide runs, out or back; getisLeisure tells whether the HUD is in idle
    // mode.
    EXPECT_TRUE(gm()->getisintoLeisure());
    // Taps on the village's ground during the slide-out do not bring the HUD back.
    const std::vector<engine::Vec2> ground = {{560, 330}, {700, 200}, {400, 450}, {850, 420}, {300, 250}};
    for (engine::Vec2 at : ground) {
        fingers.tap(at);
        host.step();
    }
    EXPECT_TRUE(gm()->getisLeisure());
    // Once the slide-out is over the nodes are hidden as well as moved: the user info 400 to the
    // left, the side panels 50 outwards each.
    host.advance(0.6);
    EXPECT_FALSE(gm()->getisintoLeisure());
    EXPECT_FALSE(h->userInfoNode()->isVisible());
    EXPECT_FALSE(h->attackButton()->isVisible());
    EXPECT_EQ(h->userInfoNode()->position(), before[0].position + engine::Vec2(-400, 0));
    EXPECT_EQ(h->leftPanel()->position(), before[4].position + engine::Vec2(-50, 0));
    EXPECT_EQ(h->rightPanel()->position(), before[5].position + engine::Vec2(50, 0));

    for (engine::Vec2 at : ground) {
        // Stops at the first tap that ends idle mode, so that a further one does not act on the
        // village or on the returning HUD.
        if (!gm()->getisLeisure()) break;
        fingers.tap(at);
        host.step();
    }
    EXPECT_FALSE(gm()->getisLeisure());
    // Idle mode ends at once with the tap, while the slide back is still running.
    EXPECT_TRUE(gm()->getisintoLeisure());
    host.advance(0.3);
    EXPECT_FALSE(gm()->getisintoLeisure());
    for (const Snapshot& s : before) {
        // A small tolerance, since a slide out and back in floats need not land on exactly the
        // same value.
        EXPECT_NEAR(s.node->position().x, s.position.x, 1e-3);
        EXPECT_NEAR(s.node->position().y, s.position.y, 1e-3);
        EXPECT_EQ(s.node->isVisible(), s.visible);
    }
}

// A list window that hears the village's events.
class ListeningWindow : public engine::Layer, public Game::GiftCodeObH {
public:
    ENGINE_CREATE_FUNC(ListeningWindow)
    void onQuestUpdate(uint32_t) override { ++heard; }
    // Counts the quest updates received, so a call after the window was closed shows up as a
    // second one.
    int heard = 0;
};

TEST_F(HomeHudActionsTest, RestoreClosesTheListWindowAndItHearsNoMore) {
    BuildUILayer* h = homeHud();
    // The test holds its own reference, so the window outlives its removal from the tree and its
    // counter can still be read.
    engine::RefPtr<ListeningWindow> window(ListeningWindow::create());
    engine::Node* owner = engine::Node::create();
    owner->addChild(window.get());
    // The listener is a child of the tagged node and not the tagged node itself, so the restore
    // has to reach listeners further down as well.
    h->addChild(owner, BuildUILayer::kWindowZ, BuildUILayer::kListWindowTag);
    home()->registerVillageObserver(window.get());
    home()->notifyQuestUpdate(1);
    // Shows that the registration works; without it the unchanged count at the end would prove
    // nothing.
    EXPECT_EQ(window->heard, 1);
    // The left panel is opened so that the restore has something to close.
    h->leftPanel()->activate();
    host.advance(0.2);

    h->restoreBuildUI();
    EXPECT_EQ(h->childByTag(BuildUILayer::kListWindowTag), nullptr);
    home()->notifyQuestUpdate(1);
    // Still 1: the second update did not reach the closed window. A registration left behind would
    // have made it 2.
    EXPECT_EQ(window->heard, 1);
    EXPECT_FALSE(h->leftPanel()->isActive());
    EXPECT_EQ(Game::BuildManager::getInstance()->getSelectedBuilding(), nullptr);
}

}  // namespace
}  // namespace apptest
