// A visit end to end: the client asks for a village, the development server's stream of a new
// player's village comes back over the wire, a tap selects its town hall for reading, and the way
// home leaves no selection and no view of the visited village.
#include <gtest/gtest.h>

#include "Base/Coordinates.h"
#include "Base/TimeUtil.h"
#include "DataManager/GameTables.h"
#include "DataManager/Localization.h"
#include "GameManager/VisitManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "SceneManager/VillageLayer.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "VillageFixture.h"
#include "engine/test/touch_injector.h"
#include "engine/user_settings.h"
#include "fixture.h"

namespace apptest {
namespace {

class VisitModeTest : public AppTest {
protected:
    VisitModeTest() { Game::uiLabelInit("UI"); }
    ~VisitModeTest() override {
        Game::uiLabelDestroy();
        Game::purgeGameTables();
    }
    void SetUp() override {
        launchToLoading();
        ASSERT_GT(Game::loadGameTables("CSV"), 0);  // the visited village's rows
        engine::userSettings().setBool("playCGTag", true);
        gm()->beginLogin();
        startGame();
        closeDailyActivityCentre();
        ASSERT_NE(gm()->getVillageLayer(), nullptr);
        ASSERT_TRUE(connect());
    }
    Game::Village* home() { return villages()->getHomeVillage(); }
    // Frames until `pred` holds, the client reading the wire each frame; false after `frames`.
    bool stepUntil(const std::function<bool()>& pred, int frames = 600) {
        for (int i = 0; i < frames && !pred(); ++i) {
            net()->update();
            host.step();
        }
        return pred();
    }
};

TEST_F(VisitModeTest, AVisitedTownHallIsSelectedForReadingAndNothingOfTheVisitStaysAfterIt) {
    gm()->visitBegin(77);
    host.advance(2.0);
    net()->update();
    auto asked = shard.readRequest(3000);
    ASSERT_TRUE(asked.has_value());
    ASSERT_EQ(devserver::FrameView{&*asked}.id(), 0x0600);
    const devserver::FixtureVillage village = devserver::newPlayerVillage("Visited");
    for (const devserver::StreamFrame& f :
         devserver::villageStream(village, devserver::StreamRole::Visit, {"", 77}, Game::nowtime()))
        ASSERT_TRUE(shard.send(f.id, f.payload));
    ASSERT_TRUE(stepUntil([&] { return scene()->getGameMode() == 3 && !gm()->getVisitInProgress(); }));
    host.advance(2.5);  // the clouds open

    Game::Village* visited = villages()->getPlayerVillage();
    ASSERT_NE(visited, nullptr);
    Game::Building* hall = visited->getBuilding(Game::kBuildingTownHall);
    ASSERT_NE(hall, nullptr);
    Game::VillageLayer* layer = gm()->getVillageLayer();
    engine::test::TouchInjector fingers;
    fingers.tap(layer->convertToWorldSpace(Game::transformMapPosToCCNodePos(hall->getMapPos())));
    Game::VisitManager* visit = Game::VisitManager::getInstance();
    EXPECT_EQ(visit->getSelectedBuilding(), hall);
    Game::BuildingInfoLayer* bar = scene()->getVillageModeLayer()->getModeInfoBar(3);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->getIsShow());
    EXPECT_EQ(bar->getBuilding(), hall);

    gm()->onEndVisit();
    host.advance(2.0);
    ASSERT_EQ(scene()->getGameMode(), 0);
    EXPECT_EQ(villages()->getPlayerVillage(), nullptr);
    EXPECT_EQ(visit->getSelectedBuilding(), nullptr);
    EXPECT_EQ(scene()->getVillageModeLayer()->getModeInfoBar(3), nullptr);
    for (engine::Node* child : layer->getOverGroundNode()->children()) {
        if (auto* view = dynamic_cast<Game::BuildingSprite*>(child)) {
            Game::Building* b = home()->getBuilding(static_cast<uint16_t>(view->getBuildingId()));
            EXPECT_TRUE(b && b->getBuildingObserver() == view) << view->getBuildingId();
        }
    }
}

}  // namespace
}  // namespace apptest
