// Obstacle and decoration views: the selection bounce and tint with the caption made once and
// left empty, the removal of the whole view on a mode change, and the decoration's cushion while
// it is lifted.
#include <gtest/gtest.h>

#include "GameObject/GameObjectManager.h"
#include "GameObject/Obstacle/DecorationSprite.h"
#include "GameObject/Obstacle/ObstacleSprite.h"
#include "Widgets/GrayBatchNode.h"
#include "gameobject/village_layer_scene.h"

namespace {

using namespace Game;

// Adds nothing to the layer fixture but a name for the test group. The tests use its layer as the
// parent of the views and as the argument of onSelect(), and its host to run the actions.
class ObstacleViews : public testsupport::VillageLayerScene {};

// Runs select and unselect twice on one obstacle, because the second round is what shows that the
// bounce starts afresh and that no second caption is made.
TEST_F(ObstacleViews, TwoSelectionsBounceTwiceAndReuseTheCaption) {
    ObstacleSprite* tree = GameObjectManager::getInstance()->createObstacle(ObstacleTypes(1));
    ASSERT_NE(tree, nullptr);
    layer->AddObstacleSprite(tree, engine::Vec2(300, 300));
    ASSERT_NE(tree->getBatchNode(), nullptr);
    engine::TextLabel* caption = nullptr;
    for (int round = 0; round < 2; ++round) {
        tree->onSelect(layer, 0);
        EXPECT_TRUE(tree->getIsSelected());
        // 0.06 s falls in the middle of the bounce, with the batch above 1.2. At 0.26 s in total
        // it must be back at exactly 1, or repeated selections would leave the picture larger each
        // time.
        host.advance(0.06);
        EXPECT_GT(tree->getBatchNode()->scale(), 1.2f) << round;
        host.advance(0.2);
        EXPECT_FLOAT_EQ(tree->getBatchNode()->scale(), 1.0f);
        ASSERT_NE(tree->getCaption(), nullptr);
        // Remembered in the first round only, so the comparison below has real force in the
        // second.
        if (round == 0) caption = tree->getCaption();
        EXPECT_EQ(tree->getCaption(), caption);
        EXPECT_EQ(caption->parent(), tree);
        EXPECT_EQ(caption->zOrder(), 1);
        EXPECT_EQ(caption->string(), "");
        EXPECT_FLOAT_EQ(caption->scale(), ObstacleSprite::kCaptionScale);
        tree->onUnselect();
        EXPECT_FALSE(tree->getIsSelected());
        EXPECT_EQ(caption->string(), "");
    }
}

TEST_F(ObstacleViews, AModeChangeRemovesTheViewAndEverythingUnderIt) {
    ObstacleSprite* rock = GameObjectManager::getInstance()->createObstacle(ObstacleTypes(12));
    ASSERT_NE(rock, nullptr);
    layer->AddObstacleSprite(rock, engine::Vec2(0, 0));
    rock->onSelect(layer, 0);
    // The mode change takes the rock off its parent, which could release the last reference. This
    // one keeps the object alive for the checks that follow.
    engine::RefPtr<ObstacleSprite> held(rock);
    // Makes sure there is something to remove; without children the final check would pass for the
    // wrong reason.
    ASSERT_FALSE(rock->children().empty());
    rock->onChangGameMode();
    EXPECT_EQ(rock->parent(), nullptr);
    EXPECT_TRUE(rock->children().empty());
}

TEST_F(ObstacleViews, AnObstacleWithoutAnimationIgnoresTheSelection) {
    // This type gets a view but no animation. The selection flag is still set, while the steps
    // that need a batch, the caption among them, are left out.
    ObstacleSprite* bare = ObstacleSprite::createObstacle(ObstacleTypes(250));
    ASSERT_NE(bare, nullptr);
    layer->AddObstacleSprite(bare, engine::Vec2(0, 0));
    bare->onSelect(layer, 0);
    EXPECT_TRUE(bare->getIsSelected());
    EXPECT_EQ(bare->getCaption(), nullptr);
}

TEST_F(ObstacleViews, ALiftedDecorationShowsItsCushionWhereItMayDrop) {
    DecorationSprite* flag = DecorationSprite::create(1);
    ASSERT_NE(flag, nullptr);
    layer->getOverGroundNode()->addChild(flag);
    engine::Sprite* grass = engine::Sprite::create();
    layer->getGroundNode()->addChild(grass);
    // The grass lies under the ground node and not under the flag, so it does not follow by
    // itself: the decoration has to move and hide it explicitly.
    flag->setGrass(grass);
    flag->onChangeMapPosition(engine::Vec2(200, 0));
    EXPECT_EQ(grass->position(), flag->position());

    // Lifting does three things at once: it raises the flag to its own depth, hides the grass and
    // creates the cushion.
    flag->onLift(2);
    EXPECT_EQ(flag->zOrder(), DecorationSprite::kZLifted);
    EXPECT_FALSE(grass->isVisible());
    ASSERT_NE(flag->getCushion(), nullptr);
    EXPECT_EQ(flag->getCushion()->zOrder(), DecorationSprite::kZCushion);
    // The last argument says whether the flag may drop here, and the cushion's visibility follows
    // it on each move; the cushion itself stays in place between moves.
    flag->onLiftChangeMapPosition(engine::Vec2(300, 0), false);
    EXPECT_FALSE(flag->getCushion()->isVisible());
    flag->onLiftChangeMapPosition(engine::Vec2(400, 0), true);
    EXPECT_TRUE(flag->getCushion()->isVisible());
    // The reset undoes the lift completely: the cushion is gone, not just hidden, the grass shows
    // again and the depth is no longer the lifted one.
    flag->onReset(engine::Vec2(200, 0));
    EXPECT_EQ(flag->getCushion(), nullptr);
    EXPECT_TRUE(grass->isVisible());
    EXPECT_NE(flag->zOrder(), DecorationSprite::kZLifted);
}

}  // namespace
