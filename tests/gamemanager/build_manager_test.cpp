// The build mode manager with the real village layer: rows of walls (selection, rotation, a row
// dragged as one, a turn that does not fit), buying (with and without an idle builder, the kinds
// that need none, one sprite at a time, the next wall of a line), the wall tables and the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameObject/Building/BuildingView.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/Hero/Hero.h"
#include "Village/VillageTimeWork.h"
#include "engine/label.h"
#include "scenemanager/build_mode_fixture.h"

namespace {

using buildmode_test::BuildModeTest;
using engine::Vec2;
using Game::VillageLayer;

// A wall's view that keeps what the row asked of it.
class RecordingWallView final : public Game::IBuildingObserver, public Game::IBuildingView {
public:
    void onSetWallZOrder(float z) override { this->z = static_cast<int>(z); }
    void onChangeShape(int s) override { shape = s; }
    // Kept in the order tiles along x, tiles along y, direction, number of turns: {5, 1, 0, 0} is
    // five walls along x, not turned.
    void onWallsSelectIndicatorFadeIn(int a, int b, Game::WallSelectDirection d, int c) override {
        indicator = {a, b, static_cast<int>(d), c};
    }
    void onWallsSelectIndicatorFadeOut() override { indicatorOut = true; }
    void onChangeBuildingColorToTint(const Game::ShaderColor&) override { tinted = true; }
    void onChangeBuildingColorToNormal() override { tinted = false; }
    void onLiftChangeMapPosition(const Vec2& p, bool f) override {
        lifted = p;
        fits = f;
    }

    int z = 0;
    // Start values that a call would change: shape -1 and an empty indicator mean that nothing was
    // asked yet, and fits starts true so that a false must come from the row.
    int shape = -1;
    std::vector<int> indicator;
    bool indicatorOut = false;
    bool tinted = false;
    Vec2 lifted;
    bool fits = true;
};

class BuildManagerTest : public BuildModeTest {
protected:
    // Walls at tiles (x0 .. x0 + n - 1, y) with recording views.
    std::vector<Game::Building*> wallRow(int x0, int y, int n) {
        std::vector<Game::Building*> walls;
        // The walls are made with x rising, so walls[i] stands at tile (x0 + i, y); the tests rely
        // on this when they compare indices with tiles.
        for (int i = 0; i < n; ++i) walls.push_back(wallAt(x0 + i, y));
        return walls;
    }
    Game::Building* wallAt(int x, int y) {
        Game::Building* w = Game::Building::create(home, Game::allocateBuildingId(home), Game::kBuildingWall,
                                                   1, static_cast<short>(x), static_cast<short>(y));
        home->addBuilding(w);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(Game::addBuildingToTile(home, w));
        // The fixture owns the view; the building and BuildingViews get the plain pointer. Each
        // view is allocated on its own, so that pointer stays good when the vector grows.
        views.emplace_back(new RecordingWallView());
        w->setBuildingObserver(views.back().get());
        Game::BuildingViews::add(w->getId(), views.back().get());
        return w;
    }
    static RecordingWallView& rec(Game::Building* w) {
        // The cast is unchecked and holds for walls made by wallAt(), whose observer is a
        // RecordingWallView. Do not use it on buildings from add().
        return *static_cast<RecordingWallView*>(w->getBuildingObserver());
    }
    // The tile where the sprite is drawn. During a turn it can differ from getTilePos(), the tile
    // where the wall stands in the village.
    static Base::IntPoint2D spriteTile(Game::Building* w) {
        return Game::transformMapPosToTilePos(static_cast<Game::WallBuilding*>(w)->getSpriteMapPos());
    }
    void selectRowAt(Game::Building* wall) {
        // The wall is selected first, because the row is then gathered around the selected
        // building.
        build()->selectBuilding(wall);
        build()->selectWallsInARow();
    }
    // A level-1 hall holding gold, builders and gems for buying.
    void readyToBuy(int idleBuilders, unsigned char hallLevel = 2) {
        Game::Building* hall = add(Game::kBuildingTownHall, -16, -16, nullptr, hallLevel);
        hall->setCurrentValue(1000);
        home->recalcResourceCapacity();
        home->record().totalBuilder = 1;
        home->record().idleBuilder = idleBuilders;
        home->record().gem = 5000;
        home->makeBuildingExhibit();
    }
    size_t spritesToBuy() const {
        size_t n = 0;
        // Counts the sprites by tag instead of asking the manager, so one that the manager has
        // forgotten would still be counted.
        for (engine::Node* c : layer->getOverGroundNode()->children())
            n += c->tag() == VillageLayer::kTagBuildingToBuy;
        return n;
    }
    Game::MessageBoxLayer* dialog() const {
        // Looks at the scene's direct children and gives the first message box, or null when none
        // is open.
        for (engine::Node* c : scene->children())
            if (auto* box = dynamic_cast<Game::MessageBoxLayer*>(c)) return box;
        return nullptr;
    }

    std::vector<std::unique_ptr<RecordingWallView>> views;
};

TEST_F(BuildManagerTest, FiveWallsSelectedAtTheMiddleRiseToTheRightWithTheIndicatorInTheMiddle) {
    std::vector<Game::Building*> walls = wallRow(0, 0, 5);
    selectRowAt(walls[2]);
    // The row is listed with x rising whichever wall was picked; the pick is kept apart as an
    // index, here 2.
    ASSERT_EQ(build()->wallsInARow(), walls);
    EXPECT_EQ(build()->wallIdsInARow().size(), 5u);
    EXPECT_EQ(build()->selectedWallIndex(), 2);
    EXPECT_EQ(build()->rotationCount(), 0);
    // The z values start just above 10000 and do not fall as x rises; the two leftmost walls share
    // the lowest value.
    const int z[] = {10001, 10001, 10002, 10003, 10004};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rec(walls[i]).z, z[i]) << i;
        EXPECT_TRUE(rec(walls[i]).tinted) << i;
        EXPECT_TRUE(static_cast<Game::WallBuilding*>(walls[i])->getIsWallInARowSelected());
    }
    EXPECT_EQ(rec(walls[2]).indicator, (std::vector<int>{5, 1, 0, 0}));
    EXPECT_TRUE(layer->getWallInRowSelected());
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragNone);
}

TEST_F(BuildManagerTest, TheFirstTurnLaysTheRowAlongY) {
    std::vector<Game::Building*> walls = wallRow(0, 0, 5);
    selectRowAt(walls[2]);
    build()->rotateWallsInARow();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spriteTile(walls[i]).x, 2);
        // The selected wall at (2, 0) is the pivot and stays. Wall i moves to y = 2 - i, so wall 0
        // ends at (2, 2) and wall 4 at (2, -2).
        EXPECT_EQ(spriteTile(walls[i]).y, 2 - i);
        // One wall of the row gets shape 0: after one turn it is wall 0, the end with the highest
        // y. The others take the shape for an odd turn, 1.
        EXPECT_EQ(rec(walls[i]).shape, i == 0 ? 0 : 1);
        // The lower a wall stands along y, the further in front it is drawn, so z rises with the
        // index.
        EXPECT_EQ(rec(walls[i]).z, 10000 + i);
        EXPECT_TRUE(rec(walls[i]).fits);
        auto* w = static_cast<Game::WallBuilding*>(walls[i]);
        EXPECT_TRUE(w->getIsWallInARowRotated());
        EXPECT_EQ(static_cast<int>(w->getWallRowDirection()), 1);
    }
    EXPECT_EQ(rec(walls[2]).indicator, (std::vector<int>{1, 5, 1, 1}));
    EXPECT_EQ(build()->rotationCount(), 1);
    // The turned tiles are free, so the row is not left dangling as it is in the blocked turn
    // further down.
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragNone);
}

TEST_F(BuildManagerTest, AsManyWallsAcrossAsAlongMakeARowAlongY) {
    Game::Building* centre = wallAt(0, 0);
    Game::Building* left = wallAt(-1, 0);
    wallAt(1, 0);
    Game::Building* down = wallAt(0, -1);
    Game::Building* up = wallAt(0, 1);
    (void)left;
    selectRowAt(centre);
    // The centre belongs to three walls across and to three along; the tie goes to y, and the
    // walls to its left and right stay out. The row is listed with y rising.
    EXPECT_EQ(build()->wallsInARow(), (std::vector<Game::Building*>{down, centre, up}));
    EXPECT_EQ(build()->selectedWallIndex(), 1);
    // A row found along y starts at turn 3 and not at turn 1, because its list has y rising: in
    // calculateRotateTilePos() turn 3 gives a later index a higher y, while turn 1 gives it a
    // lower one.
    EXPECT_EQ(build()->rotationCount(), 3);
    EXPECT_EQ(rec(centre).indicator, (std::vector<int>{1, 3, 1, 3}));
    // Along y: the wall below the selected one sorts in front, the one above behind.
    EXPECT_EQ(rec(down).z, 10002);
    EXPECT_EQ(rec(centre).z, 10001);
    EXPECT_EQ(rec(up).z, 10000);
}

TEST_F(BuildManagerTest, ARowDraggedAsOneIgnoresItsOwnWalls) {
    std::vector<Game::Building*> walls = wallRow(0, 0, 5);
    selectRowAt(walls[2]);
    const Vec2 from = at(walls[2]->getMapPos());
    // This shift of the finger, in map units, comes out as one tile along x.
    drag(from, at(walls[2]->getMapPos() + Vec2(130, 20)));
    // Walls 0 to 3 move onto tiles held by their right-hand neighbours. If the row's own walls
    // counted as obstacles, this move would be refused.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(walls[i]->getTilePos().x, i + 1) << i;
    EXPECT_EQ(home->getBuilding(Base::IntPoint2D(0, 0)), nullptr);
    EXPECT_EQ(home->getBuilding(Base::IntPoint2D(5, 0)), walls[4]);
    // Dropping the row ends the row selection: the wall that was picked stays selected alone, and
    // the tint and the indicator go.
    EXPECT_TRUE(build()->wallsInARow().empty());
    EXPECT_FALSE(layer->getWallInRowSelected());
    EXPECT_EQ(build()->getSelectedBuilding(), walls[2]);
    EXPECT_TRUE(rec(walls[2]).indicatorOut);
    for (Game::Building* w : walls) EXPECT_FALSE(rec(w).tinted);
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragNone);
}

TEST_F(BuildManagerTest, ATurnThatDoesNotFitLeavesTheRowDangling) {
    std::vector<Game::Building*> walls = wallRow(0, 0, 5);
    add(Game::kBuildingCannon, 1, 1);  // over (2, 1) and (2, 2)
    selectRowAt(walls[2]);
    build()->rotateWallsInARow();
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragDangling);
    // The cannon blocks the turned tiles of walls 0 and 1 only, yet the five views are told that
    // it does not fit: the row is accepted or refused as a whole.
    for (Game::Building* w : walls) EXPECT_FALSE(rec(w).fits);
    EXPECT_EQ(spriteTile(walls[0]).y, 2);    // shown at the turned tiles
    EXPECT_EQ(walls[0]->getTilePos().y, 0);  // but still standing in the row

    // Put back: the selection resets the row where it stands.
    build()->resetSelectedBuilding();
    EXPECT_TRUE(build()->wallsInARow().empty());
    EXPECT_FALSE(layer->getWallInRowSelected());
    EXPECT_EQ(build()->getSelectedBuilding(), walls[2]);
    // The sprites return to the tiles the walls never left, and the picked wall stays selected
    // alone.
    EXPECT_EQ(spriteTile(walls[0]).y, 0);
}

TEST(WallTables, ByRotationModuloFour) {
    struct Row {
        int rotation, shape, direction;
    };
    // Even turns give shape 2 and direction 0, odd turns shape 1 and direction 1. 4 and 7 wrap to
    // 0 and 3. A turn of -1 does not wrap: it gives shape -1 and direction 2.
    const Row rows[] = {{0, 2, 0}, {1, 1, 1}, {2, 2, 0}, {3, 1, 1}, {4, 2, 0}, {7, 1, 1}, {-1, -1, 2}};
    for (const Row& r : rows) {
        EXPECT_EQ(Game::BuildManager::wallShapeID(r.rotation), r.shape) << r.rotation;
        EXPECT_EQ(Game::BuildManager::directionAfterRotation(r.rotation), r.direction) << r.rotation;
    }
}

TEST_F(BuildManagerTest, TheWallIndexTablesAndTheTurnedTiles) {
    std::vector<Game::Building*> walls = wallRow(0, 0, 5);
    selectRowAt(walls[1]);  // s = 1
    // Turns 0 and 1 name the first wall of the row. Turns 2 and 3 reverse the row, so there it is
    // the last, 5 - 1 = 4.
    const int zeroIndex[] = {0, 0, 4, 4};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(build()->shapeIDZeroWallIndex(r), zeroIndex[r]);
        EXPECT_EQ(build()->wallZOrder(r), zeroIndex[r]);
    }
    EXPECT_EQ(build()->shapeIDZeroWallIndex(-2), -1);
    const Base::IntPoint2D t(3, -2);
    struct Case {
        int r, i, x, y;
    };
    // Wall 3 is two places from the selected wall 1, so it lands two tiles from t = (3, -2): x +
    // 2, y - 2, x - 2 and y + 2 for turns 0 to 3. A turn of -1 gives (0, 0).
    const Case cases[] = {{0, 3, 5, -2}, {1, 3, 3, -4}, {2, 3, 1, -2}, {3, 3, 3, 0}, {-1, 3, 0, 0}};
    for (const Case& c : cases) {
        const Base::IntPoint2D p = build()->calculateRotateTilePos(c.r, c.i, t);
        EXPECT_EQ(p.x, c.x) << c.r;
        EXPECT_EQ(p.y, c.y) << c.r;
    }
}

TEST_F(BuildManagerTest, BuyingWithAnIdleBuilderBuildsWhereTheSpriteStands) {
    readyToBuy(1);
    build()->beginBuyBuilding(Game::kBuildingCannon);
    EXPECT_TRUE(build()->checkGameInBuildAddState());
    EXPECT_EQ(spritesToBuy(), 1u);
    EXPECT_EQ(layer->getDragState(), VillageLayer::kDragDangling);
    const Base::IntPoint2D tile = layer->getDropTile();
    // The manager picks the tile itself and must propose one where a cannon can stand.
    EXPECT_TRUE(Game::checkBuildingOfTilePos(home, Game::kBuildingCannon, tile));
    build()->endBuyBuilding(true);
    // One tile in from the drop tile is still under the cannon, so the lookup goes through the
    // tiles that the building covers.
    Game::Building* made = home->getBuilding(Base::IntPoint2D(tile.x + 1, tile.y + 1));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getType(), Game::kBuildingCannon);
    // This test attaches no view, so the one found here was made by the purchase.
    EXPECT_NE(made->getBuildingObserver(), nullptr);
    EXPECT_EQ(spritesToBuy(), 0u);
    EXPECT_EQ(build()->getBuildSubMode(), Game::BuildManager::kSubModeNormal);
    EXPECT_EQ(build()->getSelectedBuilding(), made);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(BuildManagerTest, WithoutAnIdleBuilderTheDialogAsksToFreeTheCheapest) {
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        readyToBuy(0);
        Game::Building* busy = add(Game::kBuildingGoldCollector, 10, 10);
        // A running countdown is what keeps the builder busy. It is the one such building here, so
        // it is also the cheapest to free.
        busy->setUpgradeCountdown(120);
        build()->beginBuyBuilding(Game::kBuildingCannon);
        build()->endBuyBuilding(true);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(spritesToBuy(), 1u);  // the sprite waits for the answer
        EXPECT_TRUE(build()->checkGameInBuildAddState());
        engine::Node* button = engine::Node::create();
        // The callback reads the answer from the sender's tag: 1 goes ahead, 2 declines. The
        // button is a bare node, so no press on the real dialog is needed.
        button->setTag(confirm ? 1 : 2);
        Game::BuildManager::confirmReleaseBuilderCallback(build(), button, nullptr);
        EXPECT_EQ(spritesToBuy(), 0u);
        EXPECT_FALSE(build()->checkGameInBuildAddState());
        // On yes, the busy building's upgrade is finished at once and the cannon is built. On no,
        // the countdown stays and nothing is built. In both cases the sprite goes and the add
        // state ends.
        EXPECT_EQ(busy->getUpgradeCountdown() == 0, confirm);
        EXPECT_EQ(home->getBuildingCount(Game::kBuildingCannon), confirm ? 1 : 0);
        // The callback was called directly and not through the dialog, so the dialog is taken down
        // by hand.
        dialog()->removeFromParent();
        // A fresh village for the next answer.
        testsupport::resetGameState();
        // The fixture is torn down and set up again by hand inside the test; the framework's own
        // TearDown then works on the last village made here.
        TearDown();
        SetUp();
    }
}

TEST_F(BuildManagerTest, AThroneOrAHutNeverAsksForABuilder) {
    for (Game::BuildingType type : {Game::kBuildingHeroThrone, Game::kBuildingBuilderHut}) {
        SCOPED_TRACE(type);
        // No builder is idle, the same start that opens the dialog for a cannon. Here the building
        // stands as soon as the purchase is confirmed.
        readyToBuy(0);
        build()->beginBuyBuilding(type);
        build()->endBuyBuilding(true);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(home->getBuildingCount(type), 1);
        EXPECT_FALSE(build()->checkGameInBuildAddState());
        testsupport::resetGameState();
        TearDown();
        SetUp();
    }
}

TEST_F(BuildManagerTest, TwoPurchasesInARowLeaveOnlyTheSecondSprite) {
    readyToBuy(1);
    build()->beginBuyBuilding(Game::kBuildingCannon);
    build()->beginBuyBuilding(Game::kBuildingGoldCollector);
    // A frame runs before the count, so that a sprite whose removal waits for the frame is not
    // counted.
    host.step();
    EXPECT_EQ(spritesToBuy(), 1u);
    EXPECT_EQ(build()->getBuildingSpriteToBuy()->getBuildingType(), Game::kBuildingGoldCollector);
    // The sprite found by tag must be the one the manager holds; a leftover from the first
    // purchase would be found in its place.
    EXPECT_EQ(layer->getOverGroundNode()->childByTag(VillageLayer::kTagBuildingToBuy),
              build()->getBuildingSpriteToBuy());
    // False gives the purchase up: the sprite goes and nothing is built.
    build()->endBuyBuilding(false);
    EXPECT_EQ(spritesToBuy(), 0u);
}

TEST_F(BuildManagerTest, AWallBesideAWallToItsLeftProposesTheNextToItsRight) {
    readyToBuy(1);
    wallAt(0, 0);
    // The tile is set before the purchase begins, and the first sprite of the line is then placed
    // on it.
    build()->setContinuousBuyNewTilePos(Base::IntPoint2D(1, 0));
    build()->beginBuyBuilding(Game::kBuildingWall, true);
    ASSERT_EQ(layer->getDropTile().x, 1);
    build()->endBuyBuilding(true);
    ASSERT_NE(home->getBuilding(Base::IntPoint2D(1, 0)), nullptr);
    EXPECT_TRUE(build()->getIsContinuousBuy());
    // Confirming one wall builds it and opens the next purchase by itself, so the manager is still
    // in the add state.
    EXPECT_TRUE(build()->checkGameInBuildAddState());
    EXPECT_EQ(build()->getContinuousBuyNewTilePos().x, 2);
    EXPECT_EQ(build()->getContinuousBuyNewTilePos().y, 0);
    // The direction points from the new wall to its neighbour at (0, 0), and the next wall goes
    // the opposite way: 1 - (-1) = 2.
    EXPECT_EQ(build()->getContinuousBuyDirection().x, -1);
    EXPECT_EQ(layer->getDropTile().x, 2);
    EXPECT_EQ(build()->getSelectedBuilding(), nullptr);  // a new wall is not selected
    // Moving the sprite by hand breaks the line, so the purchase after it no longer counts as
    // continued.
    build()->onBuyBuildingMoved();
    EXPECT_FALSE(build()->getIsContinuousBuy());
    build()->endBuyBuilding(false);
}

TEST_F(BuildManagerTest, APurchaseWithoutAViewIsAbandoned) {
    // The purchase ends inside the call that begins it: no sprite is left behind, and the mode is
    // back to normal without endBuyBuilding().
    build()->beginBuyBuilding(static_cast<Game::BuildingType>(20));
    EXPECT_EQ(build()->getBuildSubMode(), Game::BuildManager::kSubModeNormal);
    EXPECT_EQ(spritesToBuy(), 0u);
    build()->resetSelectedBuilding();  // nothing selected: logged, nothing else
    EXPECT_EQ(build()->getSelectedBuilding(), nullptr);
}

// What the managers' frames asked of the village's work, one text per call.
class RecordingWork final : public Game::VillageTimeWork {
public:
    // The object installs itself for as long as it lives and takes itself out in the destructor,
    // so a test keeps it as a local and the next test does not see it.
    RecordingWork() { Game::setVillageTimeWork(this); }
    ~RecordingWork() override { Game::setVillageTimeWork(nullptr); }
    void troopTrainQueue(Game::Building& b) override {
        calls.push_back("queue " + std::to_string(b.getId()));
    }
    void cannonAtHome(Game::Building& b) override { calls.push_back("cannon " + std::to_string(b.getId())); }
    void mortarAtHome(Game::Building& b, float) override {
        calls.push_back("mortar " + std::to_string(b.getId()));
    }
    // Says yes for each hero, so the hero updates below do not depend on real hero views.
    bool heroHasView(const Game::Hero&) override { return true; }
    void heroUpdateStateForBuild(Game::Hero& h, float) override {
        calls.push_back("hero " + std::to_string(static_cast<int>(h.getType())));
    }
    std::vector<std::string> calls;
};

TEST_F(BuildManagerTest, EachManagersFrameInOrder) {
    RecordingWork work;
    Game::Village* visited = new Game::Village();
    villages()->setPlayerVillage(visited);
    // Both villages get the same set of buildings, so the ids in the recorded texts show which
    // village a frame worked on. The hero texts carry the type and are equal for both.
    for (Game::Village* v : {home, visited}) {
        add(Game::kBuildingBarrack, 0, -10, v);
        add(Game::kBuildingMortar, -10, 0, v);
        add(Game::kBuildingCannon, 10, 0, v);
        // The buildings are added as barrack, mortar, cannon, but the work is expected as mortar,
        // cannon, queue: the order of the calls is not the order of adding.
        v->reorderBuilding();
        v->addHero(Game::Hero::create(v, Game::kHeroPavoLoSet, 1, Vec2()));
    }
    auto ids = [](Game::Village* v, Game::BuildingType t) {
        // Looks a building up by its type, which is clear because each village holds one of each
        // kind.
        return std::to_string(v->getBuilding(t)->getId());
    };
    build()->updateState(1.0f / 60);
    EXPECT_EQ(work.calls, (std::vector<std::string>{"mortar " + ids(home, Game::kBuildingMortar),
                                                    "cannon " + ids(home, Game::kBuildingCannon),
                                                    "queue " + ids(home, Game::kBuildingBarrack), "hero 1"}));
    work.calls.clear();
    // Visiting works on the other village's mortar, cannon and hero but not on its training queue,
    // although a barrack stands there too.
    visit()->updateState(1.0f / 60);
    EXPECT_EQ(work.calls,
              (std::vector<std::string>{"mortar " + ids(visited, Game::kBuildingMortar),
                                        "cannon " + ids(visited, Game::kBuildingCannon), "hero 1"}));
}

}  // namespace
