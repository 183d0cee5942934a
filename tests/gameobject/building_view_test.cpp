// The registry of building views: a view answers for the building it shows, by id, until it is
// taken off the map or goes; a building of another village with the same id gets no view.
#include <gtest/gtest.h>

#include "GameObject/Building/BuildingView.h"
#include "gameobject/home_views_fixture.h"

namespace {

using Game::BuildingViews;

class BuildingViewRegistry : public testsupport::HomeViewsScene {};

TEST_F(BuildingViewRegistry, AViewAnswersOnlyForTheBuildingItShowsWhileOnTheMap) {
    Game::Building* hall = nullptr;
    Game::BuildingSprite* view = place(Game::kBuildingTownHall, 10, 10, 1, &hall);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(BuildingViews::of(hall), view);
    EXPECT_EQ(BuildingViews::of(nullptr), nullptr);

    // Another village's building under the same id shows no view of its own.
    Game::Village other;
    Game::Building* twin = Game::Building::create(&other, hall->getId(), Game::kBuildingTownHall, 1, 10, 10);
    ASSERT_NE(twin, nullptr);
    other.addBuilding(twin);
    EXPECT_EQ(BuildingViews::of(twin), nullptr);

    view->removeObserverFromParent();
    hall->setBuildingObserver(nullptr);
    EXPECT_EQ(BuildingViews::find(hall->getId()), nullptr);
    other.clean();
}

TEST_F(BuildingViewRegistry, AViewThatGoesLeavesTheRegistryAndANewOneTakesItsId) {
    Game::Building* mine = nullptr;
    Game::BuildingSprite* first = place(Game::kBuildingGoldCollector, 20, 20, 1, &mine);
    ASSERT_NE(first, nullptr);
    const int id = mine->getId();
    {
        struct TestView : Game::IBuildingView {
        } passing;
        BuildingViews::add(id, &passing);
        EXPECT_EQ(BuildingViews::find(id), &passing);
        // The building still shows the first view, so the passing one does not answer for it.
        EXPECT_EQ(BuildingViews::of(mine), nullptr);
    }
    EXPECT_EQ(BuildingViews::find(id), nullptr);
    first->setBuildingId(id);
    EXPECT_EQ(BuildingViews::of(mine), first);
    first->onRemove();
    mine->setBuildingObserver(nullptr);
    EXPECT_EQ(BuildingViews::find(id), nullptr);
}

}  // namespace
