// Touch scripts on the village layer through the engine's dispatcher and the pan/zoom layer, with
// the real build and visit managers: drags that fit or dangle, an aborted drag, the long touch,
// collecting with a tap, a visit's tap after a pan, and the hit tests by box and by tile offset.
#include <gtest/gtest.h>

#include "SceneManager/BuildingSelect.h"
#include "SceneManager/OutlineNode.h"
#include "build_mode_fixture.h"
#include "engine/log.h"

namespace {

using buildmode_test::BuildModeTest;
using engine::Vec2;
using Game::VillageLayer;

class VillageLayerTouch : public BuildModeTest {
protected:
    // A cannon (3 x 3 tiles) at tile (0, 0), selected.
    Game::Building* selectedCannon() {
        // Selecting makes sounds of its own; clearing them afterwards lets played() answer for the
        // drag alone.
        Game::Building* cannon = add(Game::kBuildingCannon, 0, 0);
        build()->selectBuilding(cannon);
        clearSounds();
        return cannon;
    }
    static Game::AudioEffectIndex dropSound(Game::Building* b) {
        return Game::AudioManager::getBuildingDropAudio(b->getType());
    }
};

// Map units are 100 to a tile and offsets are cut toward zero, so a drag of (420, 30) moves the
// building 4 tiles in x and none in y.
TEST_F(VillageLayerTouch, ADragThatFitsMovesTheBuildingAndNotTheMap) {
    Game::Building* cannon = selectedCannon();
    const Vec2 mapBefore = layer->position();
    drag(at(cannon->getMapPos()), at(cannon->getMapPos() + Vec2(420, 30)));
    EXPECT_EQ(cannon->getTilePos().x, 4);
    EXPECT_EQ(cannon->getTilePos().y, 0);
    // At (4, 0) the 3 x 3 cannon covers tiles 4 to 6 by 0 to 2. Its far corner must find it and
    // its old tile must be free, so the village's tile lookup moved along with the building.
    EXPECT_EQ(home->getBuilding(Base::IntPoint2D(6, 2)), cannon);
    EXPECT_EQ(home->getBuilding(Base::IntPoint2D(0, 0)), nullptr);
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragNone);
    EXPECT_TRUE(played(92));
    EXPECT_TRUE(played(dropSound(cannon)));
    // Sound 19 belongs to the blocked drop of the next test and must stay silent when the building
    // fits.
    EXPECT_FALSE(played(19));
    EXPECT_EQ(layer->position(), mapBefore);  // the layer took every event: no pan
    EXPECT_FALSE(layer->isInertiaScheduled());
    EXPECT_FALSE(layer->getOutline()->children().empty());  // the outline flashed
    EXPECT_EQ(build()->getSelectedBuilding(), cannon);
    EXPECT_TRUE(host.log().contains("drag dropped"));
}

TEST_F(VillageLayerTouch, ABlockedDropDanglesResumesAndATapOnEmptyGroundPutsItBack) {
    Game::Building* cannon = selectedCannon();
    add(Game::kBuildingTownHall, 6, 0);
    const Vec2 home0 = cannon->getMapPos();
    // 720 is 7 tiles, which puts the cannon on the town hall standing at tile 6.
    drag(at(home0), at(home0 + Vec2(720, 0)));
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragDangling);
    EXPECT_TRUE(played(19));
    // While the building dangles only its view has moved; its tile position stays at the old place
    // until a drop fits.
    EXPECT_EQ(cannon->getTilePos().x, 0);
    EXPECT_TRUE(host.log().contains("drag dangled"));

    // Touched where it dangles, the drag goes on.
    const Vec2 dangling = cannon->getMapPos(Base::IntPoint2D(7, 0));
    fingers.begin(0, at(dangling));
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragMoved);
    EXPECT_TRUE(host.log().contains("drag resumed"));
    // The finger did not move, so the spot is still blocked and the building dangles again instead
    // of dropping.
    fingers.end(0);
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragDangling);

    tap(atTile(-12, -12));
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragNone);
    EXPECT_EQ(cannon->getTilePos().x, 0);
    // The view must return as well, to the node position of the map point saved before the drag.
    EXPECT_EQ(viewOf(cannon)->position(), Game::transformMapPosToCCNodePos(home0));
}

TEST_F(VillageLayerTouch, LessThanATileIsAnAbortedDragThatUnselects) {
    Game::Building* cannon = selectedCannon();
    // 60 units come to 0 whole tiles, so there is nothing to drop, and the drag ends by clearing
    // the selection.
    drag(at(cannon->getMapPos()), at(cannon->getMapPos() + Vec2(60, 0)), 3);
    EXPECT_TRUE(host.log().contains("drag aborted"));
    EXPECT_EQ(build()->getSelectedBuilding(), nullptr);
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragNone);
    EXPECT_EQ(cannon->getTilePos().x, 0);
}

TEST_F(VillageLayerTouch, AHeldFingerSelectsAfterOnePointTwoSecondsAndDragsOn) {
    Game::Building* cannon = add(Game::kBuildingCannon, 0, 0);
    fingers.begin(0, at(cannon->getMapPos()));
    EXPECT_TRUE(layer->isHoldTimerOn());
    // The checks at 1.1 s and 1.3 s lie on either side of the 1.2 s limit.
    host.advance(1.1);
    EXPECT_EQ(build()->getSelectedBuilding(), nullptr);
    host.advance(0.2);
    EXPECT_EQ(build()->getSelectedBuilding(), cannon);
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragBegan);
    EXPECT_FALSE(layer->isHoldTimerOn());
    // The pending tap must be cancelled when the hold takes effect, or lifting the finger could
    // count as a tap after the drag.
    EXPECT_FALSE(layer->isTapPending());
    fingers.move(0, at(cannon->getMapPos() + Vec2(-320, 10)));
    host.step();
    fingers.end(0);
    // -320 is cut toward zero to -3 tiles; rounding down would give -4.
    EXPECT_EQ(cannon->getTilePos().x, -3);
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragNone);
}

TEST_F(VillageLayerTouch, ATapOnACollectorsBubbleCollectsWithoutSelecting) {
    Game::Building* mine = add(Game::kBuildingGoldCollector, 0, 0);
    mine->setExistBubble(true);
    // The bubble takes the first tap, which must not select. The same tap afterwards finds no
    // bubble and selects.
    tap(at(mine->getMapPos()));
    EXPECT_FALSE(mine->existResourceBubble());
    EXPECT_EQ(build()->getSelectedBuilding(), nullptr);
    tap(at(mine->getMapPos()));  // without a bubble the tap selects
    EXPECT_EQ(build()->getSelectedBuilding(), mine);
    EXPECT_TRUE(bar(0)->getIsShow());
}

TEST_F(VillageLayerTouch, InAVisitLiftingTheFingerAfterAPanSelectsWhatLiesUnderIt) {
    auto* visited = new Game::Village();
    villages()->setPlayerVillage(visited);
    Game::Building* hall = add(Game::kBuildingTownHall, 2, 2, visited);
    gm()->setVillageInScene(visited);
    // Both managers are given the visited village, and the layer and the UI are both put in mode
    // 3, before the touch.
    visit()->setVillageInScene(visited);
    layer->setGameMode(3);
    scene->changeUI(3);
    const Vec2 before = layer->position();
    // The offset is added outside at(), so it is a distance on the screen, not in map units. The
    // map follows the finger, which leaves the hall under it when it lifts.
    drag(at(hall->getMapPos()), at(hall->getMapPos()) + Vec2(120, 60));
    EXPECT_NE(layer->position(), before);  // the map followed the finger
    EXPECT_EQ(visit()->getSelectedBuilding(), hall);
    ASSERT_NE(bar(3), nullptr);
    EXPECT_TRUE(bar(3)->getIsShow());
    EXPECT_EQ(bar(3)->getBuilding(), hall);
    EXPECT_EQ(build()->getSelectedBuilding(), nullptr);
}

TEST_F(VillageLayerTouch, AReplayOnlyPansAndZooms) {
    Game::Building* cannon = selectedCannon();
    layer->setGameMode(2);
    const Vec2 before = layer->position();
    // The cannon is selected, and in build mode this drag would move it 4 tiles; in mode 2 the
    // layer must let the pan have it.
    drag(at(cannon->getMapPos()), at(cannon->getMapPos() + Vec2(420, 0)));
    EXPECT_NE(layer->position(), before);
    EXPECT_EQ(cannon->getTilePos().x, 0);
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragNone);
}

TEST_F(VillageLayerTouch, TheBoxHitTestDoublesWalls) {
    Game::Building* cannon = add(Game::kBuildingCannon, 0, 0);  // centre (150, 150), 3 x 3
    Game::Building* wall = add(Game::kBuildingWall, -10, -10);  // centre (-950, -950), 1 x 1
    struct Case {
        Game::Building* building;
        Vec2 offset;
        bool inside;
    };
    // The cases fit a diamond in map units, |dx| + |dy| up to 300 for the cannon and 200 for the
    // wall: (150, 150) is inside and (151, -151) is not. The cannon reaches 100 per tile of its
    // size, the wall twice that.
    const Case cases[] = {
        {cannon, {300, 0}, true},  {cannon, {301, 0}, false},    {cannon, {150, 150}, true},
        {cannon, {0, -300}, true}, {cannon, {151, -151}, false}, {wall, {200, 0}, true},
        {wall, {0, -200}, true},   {wall, {201, 0}, false},      {wall, {100, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        EXPECT_EQ(Game::BuildingSelect::buildingBBoxContainsMapPostion(c.building,
                                                                       c.building->getMapPos() + c.offset),
                  c.inside);
    }
    EXPECT_EQ(Game::BuildingSelect::getBuildingByBBoxAtMapPosition(home, cannon->getMapPos() + Vec2(290, 0)),
              cannon);
    EXPECT_EQ(Game::BuildingSelect::getBuildingByBBoxAtMapPosition(home, Vec2(1500, -1500)), nullptr);
}

TEST(VillageLayerOffsets, TileOffsetsTruncateTowardZero) {
    struct Case {
        Vec2 a, b;
        int x, y;
    };
    // (-150, -99) gives -1 and 0, where rounding down would give -2 and -1. From (-50, -50) to
    // (-249, 49) the differences are -199 and 99, so again -1 and 0.
    const Case cases[] = {
        {{0, 0}, {99, -99}, 0, 0},       {{0, 0}, {-150, -99}, -1, 0},       {{0, 0}, {250, -250}, 2, -2},
        {{-50, -50}, {-249, 49}, -1, 0}, {{100, 100}, {-100, -100}, -2, -2},
    };
    for (const Case& c : cases) {
        const Base::IntPoint2D d = VillageLayer::getMapPosOffsetInTilePos(c.a, c.b);
        EXPECT_EQ(d.x, c.x) << c.b.x;
        EXPECT_EQ(d.y, c.y) << c.b.y;
    }
}

}  // namespace
