// The deploy-area outline on small grids: which tiles get a fill and which sides an edge, the
// modes without pieces, and the fades and the blinking on the virtual clock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AppDelegate/GameManager.h"
#include "Base/Coordinates.h"
#include "SceneManager/OutlineNode.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"
#include "village_layer_fixture.h"

namespace {

using Game::OutlineNode;
using Tiles = std::set<std::pair<int, int>>;

// The tile set is captured by copy, so the returned predicate stays usable after a temporary such
// as the one in `gridOf({{0, 0}})` is gone. An empty set answers false for every tile.
OutlineNode::HasBuilding gridOf(const Tiles& buildings) {
    return [buildings](const Base::IntPoint2D& t) { return buildings.count({t.x, t.y}) != 0; };
}

// Tallies of one outline's pieces: `fills` counts the tiles of the band, `edges` the sides drawn
// on them, so a corner tile adds one fill and two edges.
struct Counts {
    int fills = 0, edges = 0;
};

// Sorts the children by picture name: the prefix plus "base.png" is a fill, anything else counts
// as an edge. The prefix is "r" for the battle outline and "w" for the build one. The expectations
// are not fatal, so a wrong piece is reported and the count goes on.
Counts countPieces(OutlineNode* node, const char* prefix) {
    Counts c;
    for (engine::Node* child : node->children()) {
        auto* piece = dynamic_cast<engine::Sprite*>(child);
        EXPECT_NE(piece, nullptr);
        if (!piece) continue;
        const std::string name = piece->displayName();
        // `rfind` with position 0 can match only at the start of the name, which makes it a
        // starts-with check.
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        if (name == std::string(prefix) + "base.png") {
            EXPECT_EQ(piece->zOrder(), OutlineNode::kZFill);
            ++c.fills;
        } else {
            EXPECT_EQ(piece->zOrder(), OutlineNode::kZEdge);
            ++c.edges;
        }
    }
    return c;
}

// Goes from tile to map position to node position, with a footprint of 1 x 1, to give the point
// where the pieces of that tile are expected.
engine::Vec2 centreOf(int x, int y) {
    return Game::transformMapPosToCCNodePos(Game::getMapPosOfRectCenter(Base::IntPoint2D(x, y), 1, 1));
}

// The names of the pieces lying at a tile's centre.
std::multiset<std::string> piecesAt(OutlineNode* node, int x, int y) {
    // A multiset keeps duplicates, so a piece laid twice on one tile makes the comparison fail
    // instead of vanishing.
    std::multiset<std::string> out;
    const engine::Vec2 c = centreOf(x, y);
    for (engine::Node* child : node->children())
        if (child->position().distance(c) < 1e-3)
            out.insert(static_cast<engine::Sprite*>(child)->displayName());
    return out;
}

// Reaches the outline through the layer that the base fixture sets up, so these tests drive the
// node directly and pass their own grids instead of a village.
class OutlineTest : public scenemanager_test::VillageLayerTest {
protected:
    OutlineNode* outline() { return layer->getOutline(); }
};

TEST_F(OutlineTest, BandsAndEdgesOnSmallGrids) {
    struct Case {
        const char* what;
        Tiles buildings;
        int fills, edges;
    };
    // The band is the ring of free tiles around the buildings, with one edge per outer side.
    // Alone: 3 x 3 - 1 = 8 fills and 4 corners x 2 + 4 sides = 12 edges. Two apart: 5 x 3 - 2 = 13
    // fills, perimeter 16. At x = 21 only 2 x 3 - 1 = 5 fills remain, and the perimeter of 10
    // loses the building's own side, giving 9. In the corner: 2 x 2 - 1 = 3 fills, and 8 - 2 = 6
    // edges.
    const Case cases[] = {
        {"a lone building", {{0, 0}}, 8, 12},
        {"two buildings two tiles apart", {{0, 0}, {2, 0}}, 13, 16},
        {"a building at the grid's edge", {{21, 0}}, 5, 9},
        {"a building in the grid's corner", {{-22, -22}}, 3, 6},
        {"no building", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same node is reused for each case, so the counts hold only if setting the mode
        // replaces the pieces of the case before.
        outline()->setGameMode(gridOf(c.buildings), 1);
        const Counts counts = countPieces(outline(), "r");
        EXPECT_EQ(counts.fills, c.fills);
        EXPECT_EQ(counts.edges, c.edges);
        // Every piece lies on a tile of the grid without a building.
        for (engine::Node* piece : outline()->children()) {
            bool onFreeTile = false;
            for (int y = OutlineNode::kTileMin; y <= OutlineNode::kTileMax && !onFreeTile; ++y)
                for (int x = OutlineNode::kTileMin; x <= OutlineNode::kTileMax && !onFreeTile; ++x)
                    onFreeTile =
                        !c.buildings.count({x, y}) && piece->position().distance(centreOf(x, y)) < 1e-3;
            EXPECT_TRUE(onFreeTile) << piece->position().x << "," << piece->position().y;
        }
    }
}

TEST_F(OutlineTest, EdgesCloseTheBandOnItsOuterSideOnly) {
    // A lone building: a corner tile gets its two outer sides, a side tile its one.
    outline()->setGameMode(gridOf({{0, 0}}), 1);
    // Growing x faces down-right and growing y faces up-right, so tile (1, 1) is closed on both of
    // those sides and (-1, -1) on the two opposite ones.
    EXPECT_EQ(piecesAt(outline(), 1, 1),
              (std::multiset<std::string>{"rbase.png", "rupright.png", "rdownright.png"}));
    EXPECT_EQ(piecesAt(outline(), -1, -1),
              (std::multiset<std::string>{"rbase.png", "rdownleft.png", "rupleft.png"}));
    EXPECT_EQ(piecesAt(outline(), 0, 1), (std::multiset<std::string>{"rbase.png", "rupright.png"}));
    EXPECT_EQ(piecesAt(outline(), -1, 0), (std::multiset<std::string>{"rbase.png", "rupleft.png"}));
    EXPECT_TRUE(piecesAt(outline(), 0, 0).empty());

    // The tile shared by two buildings two tiles apart has no edge at all.
    outline()->setGameMode(gridOf({{0, 0}, {2, 0}}), 1);
    EXPECT_EQ(piecesAt(outline(), 1, 0), (std::multiset<std::string>{"rbase.png"}));

    // At the grid's edge the band is closed toward the outside of the grid.
    outline()->setGameMode(gridOf({{21, 0}}), 1);
    EXPECT_EQ(piecesAt(outline(), 21, 1),
              (std::multiset<std::string>{"rbase.png", "rupright.png", "rdownright.png"}));
    EXPECT_TRUE(piecesAt(outline(), 22, 0).empty());
}

TEST_F(OutlineTest, IsBorderNeverReadsOffTheGrid) {
    Tiles asked;
    // The predicate records each tile it is asked about. Its one building sits in the corner (21,
    // 21), where a scan of the neighbours would easily step to 22.
    OutlineNode::HasBuilding grid = [&asked](const Base::IntPoint2D& t) {
        asked.insert({t.x, t.y});
        return t.x == 21 && t.y == 21;
    };
    EXPECT_FALSE(OutlineNode::isBorder(grid, 21, 21, 1, 0));
    EXPECT_FALSE(OutlineNode::isBorder(grid, 22, 0, -1, 0));
    // With no offset, tile (20, 20) is border because the building at (21, 21) touches it
    // diagonally.
    EXPECT_TRUE(OutlineNode::isBorder(grid, 20, 20, 0, 0));
    outline()->setGameMode(grid, 1);
    for (const auto& t : asked)
        EXPECT_TRUE(OutlineNode::onGrid(t.first, t.second)) << t.first << "," << t.second;
}

TEST_F(OutlineTest, ReplayAndVisitModesHaveNoPieces) {
    for (int mode : {2, 3}) {
        // Mode 1 first puts pieces in place, so the emptiness checked next shows that the switch
        // removed them.
        outline()->setGameMode(gridOf({{0, 0}}), 1);
        ASSERT_FALSE(outline()->children().empty());
        outline()->setGameMode(gridOf({{0, 0}}), mode);
        EXPECT_TRUE(outline()->children().empty()) << mode;
        outline()->display(gridOf({{0, 0}}));
        outline()->displayBattleBegin(nullptr);
        EXPECT_TRUE(outline()->children().empty()) << mode;
    }
}

TEST_F(OutlineTest, BuildModeFlashesWhiteAndFadesOutInASecond) {
    // Setting the mode builds the pieces hidden; it takes `display` to show them and start the
    // fade.
    outline()->setGameMode(gridOf({{0, 0}}), 0);
    const Counts counts = countPieces(outline(), "w");
    EXPECT_EQ(counts.fills, 8);
    for (engine::Node* piece : outline()->children()) EXPECT_FALSE(piece->isVisible());

    outline()->display(gridOf({{0, 0}}));
    // 8 fills and 12 edges around the lone building.
    ASSERT_EQ(outline()->children().size(), 20u);
    for (engine::Node* piece : outline()->children()) {
        EXPECT_TRUE(piece->isVisible());
        EXPECT_EQ(static_cast<engine::Sprite*>(piece)->opacity(), 255);
    }
    host.advance(0.5);
    // Halfway through the one-second fade the opacity is about 255 / 2 = 127.5; the tolerance
    // leaves room for frame steps and rounding.
    EXPECT_NEAR(static_cast<engine::Sprite*>(outline()->children().front())->opacity(), 128, 3);
    host.advance(0.5);
    for (engine::Node* piece : outline()->children())
        EXPECT_EQ(static_cast<engine::Sprite*>(piece)->opacity(), 0);
}

TEST_F(OutlineTest, BattlePiecesBlinkThenFadeHideAndComeBackSolid) {
    outline()->setGameMode(gridOf({{0, 0}}), 1);
    outline()->displayBattleBegin(nullptr);
    // Looks up the first piece anew on each call and lets it stand for the rest, which share the
    // same timing.
    auto opacity = [this] { return static_cast<engine::Sprite*>(outline()->children().front())->opacity(); };
    for (engine::Node* piece : outline()->children()) {
        EXPECT_TRUE(piece->isVisible());
        EXPECT_NE(piece->actionByTag(OutlineNode::kTagBlink), nullptr);
    }
    // A blink takes 1.5 s down and 1.5 s up: half opacity at 0.75 s, none at 1.5 s, full again at
    // 3 s.
    host.advance(0.75);
    EXPECT_NEAR(opacity(), 128, 3);
    host.advance(0.75);
    EXPECT_NEAR(opacity(), 0, 3);
    host.advance(1.5);
    EXPECT_NEAR(opacity(), 255, 3);

    // Blinking again restarts rather than stacks.
    outline()->displayBattleBegin(nullptr);
    size_t blinking = 0;
    for (engine::Node* piece : outline()->children())
        blinking += piece->actionByTag(OutlineNode::kTagBlink) != nullptr;
    EXPECT_EQ(blinking, outline()->children().size());

    outline()->disappearBattleBegin();
    // The blink has to be gone at once, or it would keep writing the opacity against the fade-out.
    EXPECT_EQ(outline()->children().front()->actionByTag(OutlineNode::kTagBlink), nullptr);
    host.advance(1.5);
    EXPECT_EQ(opacity(), 0);

    outline()->disappear();
    for (engine::Node* piece : outline()->children()) EXPECT_FALSE(piece->isVisible());
    // The fade left the opacity at 0, so showing the pieces has to restore 255 as well as their
    // visibility.
    outline()->display(gridOf({{0, 0}}));
    for (engine::Node* piece : outline()->children()) {
        EXPECT_TRUE(piece->isVisible());
        EXPECT_EQ(static_cast<engine::Sprite*>(piece)->opacity(), 255);
    }
}

}  // namespace

namespace {

// The layer's wrappers on the village in the scene: a wall on tile (0, 0).
class OutlineWrappers : public scenemanager_test::VillageLayerTest {
protected:
    // The base goes first because it makes the layer. The wall is then added to the village and
    // stamped on its tile, since the outline asks about tiles, and the village is put in the scene
    // last, when it is complete.
    void SetUp() override {
        VillageLayerTest::SetUp();
        Game::Building* wall = Game::Building::create(&village, Game::allocateBuildingId(&village),
                                                      Game::kBuildingWall, 1, 0, 0);
        ASSERT_NE(wall, nullptr);
        village.addBuilding(wall);
        ASSERT_TRUE(Game::addBuildingToTile(&village, wall));
        ASSERT_TRUE(village.hasBuilding(Base::IntPoint2D(0, 0)));
        Game::GameManager::getInstance()->setVillageInScene(&village);
    }
    void TearDown() override {
        // The manager outlives the test while `village` dies with the fixture, so the pointer is
        // cleared before it can dangle.
        Game::GameManager::getInstance()->setVillageInScene(nullptr);
        VillageLayerTest::TearDown();
    }
    Game::Village village;
};

TEST_F(OutlineWrappers, TheBattleOutlineBlinksThenFadesOnceOnTheFirstValidTap) {
    // The layer's call takes just the mode; the wall on (0, 0) yields the same 8 fills and 12
    // edges as the lone building above.
    layer->setGameMode(1);
    layer->showOutlineBattleBegin();
    OutlineNode* outline = layer->getOutline();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->getGameMode(), 1);
    const Counts counts = countPieces(outline, "r");
    EXPECT_EQ(counts.fills, 8);
    EXPECT_EQ(counts.edges, 12);
    for (engine::Node* piece : outline->children())
        EXPECT_NE(piece->actionByTag(OutlineNode::kTagBlink), nullptr);

    layer->disappearOutlineBattleBegin();
    EXPECT_TRUE(layer->getOutlindDisappear());
    host.advance(1.5);
    for (engine::Node* piece : outline->children())
        EXPECT_EQ(static_cast<engine::Sprite*>(piece)->opacity(), 0);
    // A second tap changes nothing: the pieces are not rebuilt.
    engine::Node* first = outline->children().front();
    // Comparing the first child's address tells whether the pieces were kept, as a rebuild would
    // normally put a new node there.
    layer->disappearOutlineBattleBegin();
    EXPECT_EQ(outline->children().front(), first);

    layer->disableOutline();
    for (engine::Node* piece : outline->children()) EXPECT_FALSE(piece->isVisible());
    layer->showOutline();
    for (engine::Node* piece : outline->children()) EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(failedChecks(), 0u) << host.log().joined();
}

TEST_F(OutlineWrappers, BuildModeShowsTheWhiteOutlineFading) {
    // No grid or mode is passed here: the white pieces come from the layer's own mode and the
    // village in the scene, and `showOutline` starts their one-second fade.
    layer->switchOutlineMode();
    OutlineNode* outline = layer->getOutline();
    EXPECT_EQ(countPieces(outline, "w").fills, 8);
    layer->showOutline();
    host.advance(1.0);
    for (engine::Node* piece : outline->children())
        EXPECT_EQ(static_cast<engine::Sprite*>(piece)->opacity(), 0);
}

}  // namespace
