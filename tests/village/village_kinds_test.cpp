// What the building kinds add to the base, and obstacles and decorations without their views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Village/Building/BuildingKinds.h"
#include "Village/Obstacle/Decoration.h"
#include "Village/Obstacle/IDecorationObserver.h"
#include "Village/Obstacle/IObstacleObserver.h"
#include "Village/Ports/VillageScenePort.h"
#include "engine/log.h"
#include "model_fixture.h"

namespace {

using villagetest::ModelTest;
using villagetest::RecordingBuildingView;

// Registers itself as the global scene for as long as it lives and leaves none behind. Only one
// may be alive at a time, since the end of either would unset the other.
class RecordingScene final : public Game::VillageScenePort {
public:
    RecordingScene() { Game::setVillageScene(this); }
    ~RecordingScene() override { Game::setVillageScene(nullptr); }
    void showCampUnitAnimation(unsigned short id) override { calls.push_back("show " + std::to_string(id)); }
    void resetCampUnitState(unsigned short id) override { calls.push_back("reset " + std::to_string(id)); }
    std::vector<std::string> calls;
};

TEST_F(ModelTest, AWallIsStandAloneWithoutAWallBesideIt) {
    auto* wall = static_cast<Game::WallBuilding*>(build(home, Game::kBuildingWall, -1, -1));
    EXPECT_TRUE(wall->isWallStandAlone());
    // The cannon takes tiles 0 to 2 on x and -3 to -1 on y, so it touches the wall's right side
    // without counting as a neighbour.
    build(home, Game::kBuildingCannon, 0, -3);  // covers tile (0, -1) beside it
    EXPECT_TRUE(wall->isWallStandAlone());
    build(home, Game::kBuildingWall, -2, -1);
    EXPECT_FALSE(wall->isWallStandAlone());
    EXPECT_EQ(wall->getSpriteMapPos(), wall->getMapPos());
}

TEST_F(ModelTest, AnArmyCampTellsTheBuildModeWhenSelectedAndDropped) {
    RecordingScene scene;
    Game::Building* camp = build(home, Game::kBuildingArmyCamp, 0, 0, 321);
    Game::Building* mine = build(home, Game::kBuildingGoldCollector, 8, 8);
    // The bubble marks the mine as having an icon to hide while another building is carried.
    mine->setExistBubble(true);
    RecordingBuildingView campView, mineView;
    camp->setBuildingObserver(&campView);
    mine->setBuildingObserver(&mineView);
    camp->select();
    camp->lift();
    camp->drop();
    // Selecting, lifting and dropping make only two calls to the scene, each with the camp's id.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"show 321", "reset 321"}));
    EXPECT_EQ(campView.calls, (std::vector<std::string>{"lift 5", "drop"}));
    // The collectors' icons hide while the camp is carried and come back when it is dropped.
    EXPECT_EQ(mineView.calls, (std::vector<std::string>{"fade out", "fade in"}));
    // Dropping also clears the village's mark that a building is being carried.
    EXPECT_FALSE(home.getThereIsBuildingLifted());
}

TEST_F(ModelTest, ASpellForgeShowsItsWorkingState) {
    Game::Building* forge = build(home, Game::kBuildingSpellForge, 0, 0);
    RecordingBuildingView view;
    forge->setBuildingObserver(&view);
    forge->setBuildingState(Game::BUILDING_STATE_WORKING);
    EXPECT_EQ(forge->getBuildingState(), Game::BUILDING_STATE_WORKING);
    forge->setBuildingState(Game::BUILDING_STATE_IDLE);
    // The view gets each state as a number, 1 for working and 0 for idle, and it is told on the
    // way back to idle as well.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"state 1", "state 0"}));
}

TEST_F(ModelTest, ObstaclesAndDecorationsWithoutARowAreNotMadeAndWithoutAViewDoNothing) {
    engine::LogCapture log;
    // No obstacle row has type 0xEE, which the log prints in decimal as 238. Creation then gives
    // null instead of an object without a row.
    EXPECT_EQ(Game::Obstacle::create(1500, 0xEE, 0, 0), nullptr);
    EXPECT_TRUE(log.contains("obstacle without a table row: type 238"));
    EXPECT_EQ(Game::Decoration::create(&home, 77, 0, 0), nullptr);
    EXPECT_TRUE(log.contains("decoration without a table row: id 77"));

    Game::Obstacle* tree = plant(home, 2, 2);
    EXPECT_EQ(tree->getSelfTargetObjectType(), 3);
    EXPECT_EQ(tree->asObstacle(), tree);
    EXPECT_EQ(tree->asBuilding(), nullptr);
    EXPECT_FALSE(tree->isDestroyed());
    // Without a view both calls do nothing, and the same tree can still take a view afterwards.
    tree->unselect();
    tree->notifyRemove();

    struct View final : Game::IObstacleObserver {
        void onUnselect() override { calls.push_back("unselect"); }
        void onRemove() override { calls.push_back("remove"); }
        std::vector<std::string> calls;
    } view;
    tree->setObstacleObserver(&view);
    tree->unselect();
    // Being removed tells the view and then lets go of it. The second unselect therefore reaches
    // nobody, and the observer reads as null.
    tree->notifyRemove();
    tree->unselect();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"unselect", "remove"}));
    EXPECT_EQ(tree->getObstacleObserver(), nullptr);
}

TEST_F(ModelTest, ADecorationDrivesItsViewOnlyWhileSet) {
    // The first row names the columns, the second gives their types, and two filler rows come
    // before the data: decoration 3 with a size of 2 x 2 tiles.
    writeRes("CSV/decoration.csv", "Id,Width,Height\nint,int,int\nfixture\nfixture\n3,2,2\n");
    ASSERT_TRUE(Game::loadDecorationTable("CSV"));
    Game::Decoration* flag = Game::Decoration::create(&home, 3, -3, 5);
    ASSERT_NE(flag, nullptr);
    // The centre is worked out as for an obstacle of two tiles: 2 * -3 + 2 = -4 and 2 * 5 + 2 =
    // 12.
    EXPECT_EQ(flag->getSmallTilePosOfCenter().x, -4);
    EXPECT_EQ(flag->getSmallTilePosOfCenter().y, 12);
    flag->lift();  // no view: nothing
    // The move takes effect without a view but is not kept for one: the view attached later hears
    // only of the next move.
    flag->setTilePos(Base::IntPoint2D(1, 1));

    struct View final : Game::IDecorationObserver {
        void onChangeMapPosition(const engine::Vec2& p) override {
            calls.push_back("move " + std::to_string(static_cast<int>(p.x)));
        }
        void onLift(int width) override { calls.push_back("lift " + std::to_string(width)); }
        void onDrop() override { calls.push_back("drop"); }
        void onUnselect() override { calls.push_back("unselect"); }
        std::vector<std::string> calls;
    } view;
    flag->setDecorationObserver(&view);
    flag->lift();
    // Tile 2 starts at cell 4, two more cells give the centre, and each cell is 50 map units wide.
    flag->setTilePos(Base::IntPoint2D(2, 0));  // centre cell 6: map x 300
    flag->drop();
    flag->unselect();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"lift 2", "move 300", "drop", "unselect"}));
    // Returns the current id and then moves it on by one, so the object itself now has id 4.
    EXPECT_EQ(flag->nextDecorationId(), 3);
    EXPECT_EQ(flag->getId(), 4);
    // The test owns the decoration and frees it while its view still exists.
    delete flag;
    Game::purgeDecorationTable();
}

}  // namespace
