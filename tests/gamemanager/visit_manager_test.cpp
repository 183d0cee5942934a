// The visit mode manager: the visit HUD's bar for a visited building, when unselecting hides it,
// the guide's rule, and the build manager's town hall waiting for the guide's narrator.
#include <gtest/gtest.h>

#include "DataManager/MapObjectTable.h"
#include "Village/Guide/GameGuideManager.h"
#include "scenemanager/build_mode_fixture.h"
#include "support/scoped_port.h"

namespace {

using buildmode_test::BuildModeTest;

// Puts a second village on the build mode fixture and makes it the visited one. The tests below
// drive the visit manager against it, with one building, one obstacle and the bar of mode 3.
class VisitManagerTest : public BuildModeTest {
public:
    // The layer, the scene and the add helper come from the base fixture, so its set-up runs
    // first. The same village goes to the village, game and visit managers before the layer and
    // the UI both switch to mode 3.
    void SetUp() override {
        BuildModeTest::SetUp();
        visited = new Game::Village();
        villages()->setPlayerVillage(visited);
        gm()->setVillageInScene(visited);
        visit()->setVillageInScene(visited);
        layer->setGameMode(3);
        scene->changeUI(3);
        hall = add(Game::kBuildingTownHall, 0, 0, visited);
        tree = Game::Obstacle::create(Game::allocateObstacleId(visited),
                                      Game::findObstacleTable().front()->ObstacleType, 10, 10);
        visited->addObstacle(tree);
    }
    Game::Village* visited = nullptr;
    Game::Building* hall = nullptr;
    Game::Obstacle* tree = nullptr;
};

// Each case after the plain one breaks a single condition, so a bar that stays up points to that
// condition alone.
TEST_F(VisitManagerTest, TheBarHidesOnlyWhenShownOpenedByTheManagerAndNoObstacleIsSelected) {
    struct Case {
        const char* name;
        void (*before)(VisitManagerTest&);
        bool hidden;
    };
    const Case cases[] = {
        {"plain", [](VisitManagerTest&) {}, true},
        {"not marked shown", [](VisitManagerTest& t) { t.bar(3)->setIsShow(false); }, false},
        {"not opened by the manager", [](VisitManagerTest&) { visit()->setShowBuildingInfoNode(false); },
         false},
        {"an obstacle selected", [](VisitManagerTest& t) { visit()->setSelectedObstale(t.tree); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts from a reset, so that a flag cleared or an obstacle selected in one
        // case does not decide the next.
        visit()->reset();
        visit()->selectBuilding(hall);
        Game::BuildingInfoLayer* info = bar(3);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(barUp(3));
        EXPECT_EQ(info->getBuilding(), hall);
        EXPECT_TRUE(visit()->getShowBuildingInfoNode());
        c.before(*this);
        visit()->unselectBuilding();
        // The selection is dropped in all four cases, even where the bar stays up.
        EXPECT_EQ(visit()->getSelectedBuilding(), nullptr);
        EXPECT_EQ(!barUp(3), c.hidden);
        // Brings the bar back for the next round, since the plain case has just hidden it.
        info->showBuildInfoUI();
    }
    EXPECT_EQ(bar(0), nullptr);  // the home bar is not on screen in a visit
}

// Selecting and opening are separate: the hall becomes the selected building although its bar
// stays shut, and only the building whose id the guide holds gets a bar.
TEST_F(VisitManagerTest, InTheGuideOnlyTheGuidesBuildingOpens) {
    Game::Building* other = add(Game::kBuildingCannon, 8, 0, visited);
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    guide->setInGuideState(true);
    guide->setBuildingId(other->getId());
    visit()->selectBuilding(hall);  // the town hall has no special case here
    EXPECT_FALSE(barUp(3));
    EXPECT_EQ(visit()->getSelectedBuilding(), hall);
    visit()->selectBuilding(other);
    EXPECT_TRUE(barUp(3));
    EXPECT_EQ(bar(3)->getBuilding(), other);
    visit()->selectObstale(tree);  // nothing of an obstacle opens during the guide
    EXPECT_EQ(bar(3)->getObstacle(), nullptr);
    // The guide manager is a shared singleton, so the flag is lowered before the test leaves.
    guide->setInGuideState(false);
}

// A narrator still moving keeps the home town hall's bar shut during the guide.
class MovingNarrator final : public Game::IGuideObserver {
public:
    void showGuideWithStep(uint32_t) override {}
    // False means the narrator is still on its way; the test raises the flag by hand.
    bool onCheckIsMovingEnd() override { return stopped; }
    void onShopButtonSelected() override { ++shopSelected; }
    bool stopped = false;
    int shopSelected = 0;
};

TEST_F(BuildModeTest, InTheGuideTheHomeTownHallWaitsForTheNarrator) {
    Game::Building* homeHall = add(Game::kBuildingTownHall, 0, 0);
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    MovingNarrator narrator;
    // The narrator is declared before this port and so is destroyed after it, which keeps the
    // pointer given to the guide valid for the port's whole life.
    test_support::ScopedPort<Game::IGuideObserver> observer(guide, &Game::GameGuideManager::setGuideObserver,
                                                            &narrator);
    guide->setInGuideState(true);
    guide->setBuildingId(homeHall->getId());
    build()->selectBuilding(homeHall);
    EXPECT_FALSE(barUp(0));
    EXPECT_EQ(narrator.shopSelected, 0);
    narrator.stopped = true;
    // The same building is tried again through the direct call. The observer hears of the button
    // just once, because the refused attempt did not report it.
    build()->showBuildingInfo(homeHall);
    EXPECT_TRUE(barUp(0));
    EXPECT_EQ(narrator.shopSelected, 1);
    guide->setInGuideState(false);
}

// The lines are searched one by one in the log, so their order is not checked.
TEST_F(VisitManagerTest, ModeChangesAreLogged) {
    visit()->onEnterMode();
    visit()->onExitMode();
    build()->onEnterMode();
    build()->onExitMode();
    for (const char* line :
         {"Visit: enter mode", "Visit: exit mode", "Build: enter mode", "Build: exit mode"})
        EXPECT_TRUE(host.log().contains(line)) << line;
}

}  // namespace
