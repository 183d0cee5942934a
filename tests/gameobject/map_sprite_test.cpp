// Map sprite bases: depth from the scene y of the ground point, the building animation's
// changes (a new sprite and batch when the scaffold goes, the sheet swapped in place on other
// levels), a restart of the running animation, and the particle helpers.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "Asprite/AnimSprite.h"
#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Base/Coordinates.h"
#include "DataManager/GameTables.h"
#include "GameObject/OnMapSprite.h"
#include "GameObject/ParticleUtil.h"
#include "asprite/player_fixture.h"
#include "engine/fx/particle_system.h"
#include "engine/scene.h"
#include "gameobject/shipped_scene.h"

namespace {

using Game::GameEnginePlayerManager;
using Game::OnMapSprite;
using Game::OnMapSprite2;

// Fixture for map nodes on the shipped data. SetUp loads that data before every test body, and
// building() hands out a node that already hangs in the scene, so a test can step it through the
// host and later detach it.
class MapSprites : public testsupport::ShippedScene {
protected:
    void SetUp() override { loadShipped(); }
    // Returns a node without an animation; each test picks the create or change call it wants to
    // exercise. The node is owned through the scene's child list, so the raw pointer is good until
    // the test removes it.
    OnMapSprite2* building() {
        OnMapSprite2* node = OnMapSprite2::create();
        scene->addChild(node);
        return node;
    }
};

TEST_F(MapSprites, DepthIsTheNegatedSceneYOfTheGround) {
    // The fraction is cut toward zero before the sign flips: 10.7 gives -10 and -10.7 gives 10.
    // Rounding down instead would turn -10.7 into 11, so the two lines together pin the kind of
    // rounding.
    EXPECT_EQ(Game::mapZOrderForSceneY(10.7f), -10);
    EXPECT_EQ(Game::mapZOrderForSceneY(-10.7f), 10);
    OnMapSprite* s = OnMapSprite::create();
    // Map (0, y) lies at scene y = 0.39 y.
    s->setMapPosition(engine::Vec2(0, 10.7f / 0.39f));
    // 10.7 / 0.39 is about 27.44 on the map and comes back as scene y 10.7, hence the same -10 as
    // the direct call above.
    EXPECT_EQ(s->zOrder(), -10);
    s->setMapPosition(engine::Vec2(0, -10.7f / 0.39f));
    EXPECT_EQ(s->zOrder(), 10);

    const engine::Vec2 point(300, 900);
    const engine::Vec2 ground = Game::transformMapPosToCCNodePos(point);
    // The second argument is a height. It shifts the drawn position but must not touch the depth,
    // which stays that of the ground point; otherwise an object would change its sorting just by
    // rising.
    s->setMapPosition(point, 120);
    EXPECT_EQ(s->zOrder(), Game::mapZOrderForSceneY(ground.y));
    EXPECT_FLOAT_EQ(s->position().y, ground.y + Game::transformMapZToCCNodeY(120));
    EXPECT_EQ(s->getMapPosition(), point);
    // resetZOrder() takes the depth from the node's own position, height included, so its result
    // can differ from the one setMapPosition() left.
    s->resetZOrder();  // from the raised position now
    EXPECT_EQ(s->zOrder(), Game::mapZOrderForSceneY(s->position().y));
    const int z = s->zOrder();
    // Moves the node but keeps the depth it had, for callers that manage the depth themselves; z
    // is saved first because the position changes under it.
    s->setMapPositionWithoutZOrder(engine::Vec2(0, 0));
    EXPECT_EQ(s->zOrder(), z);
    EXPECT_EQ(s->position(), engine::Vec2(0, 0));

    // The second base class has to follow the same ground rule, although it is a separate type
    // with its own setter.
    OnMapSprite2* b = building();
    b->setMapPosition(point, 120);
    EXPECT_EQ(b->zOrder(), Game::mapZOrderForSceneY(ground.y));
}

TEST_F(MapSprites, LeavingTheScaffoldReplacesSpriteAndBatch) {
    GameEnginePlayerManager* players = GameEnginePlayerManager::getInstance();
    OnMapSprite2* b = building();
    // Level 0 selects the scaffold sheet instead of one of the cannon's own, yet the player still
    // records the building type it stands for.
    b->createBuildingAnimation(Game::kBuildingCannon, 0);
    ASSERT_NE(b->getAnimSprite(), nullptr);
    EXPECT_EQ(b->getAnimSprite()->getPlayer()->GetSprite(),
              AspriteManager::getInstance()->getAsprite("Falsework.bin"));
    EXPECT_EQ(b->getAnimSprite()->getPlayer()->getBuildingType(), Game::kBuildingCannon);
    EXPECT_EQ(players->countOf(b->getAnimSprite()), 1u);
    // Read through only until the change below. After that the pointer serves for comparison
    // alone, since the old batch may be destroyed.
    const GrayBatchNode* scaffold = b->getBatchNode();
    EXPECT_EQ(scaffold->parent(), b);
    EXPECT_EQ(scaffold->zOrder(), 1);

    // Going from level 0 to 1 drops the scaffold and builds a new pair. One child on the node and
    // one entry in the manager show that the old pair left both places and was not just covered by
    // the new one.
    b->changeBuildingAnimation(Game::kBuildingCannon, 1, false);
    ASSERT_NE(b->getBatchNode(), nullptr);
    EXPECT_NE(b->getBatchNode(), scaffold);
    EXPECT_EQ(b->children().size(), 1u);
    EXPECT_EQ(b->getAnimSprite()->getPlayer()->GetSprite(),
              AspriteManager::getInstance()->getAsprite("Cannon_01.bin"));
    EXPECT_EQ(players->count(), 1u);

    // Between finished levels only the sheet inside the player changes: level 3 to 4 keeps the
    // same batch and sprite, so pointers taken before the upgrade stay usable.
    b->changeBuildingAnimation(Game::kBuildingCannon, 3, false);
    const GrayBatchNode* batch = b->getBatchNode();
    const Game::AnimSprite* anim = b->getAnimSprite();
    b->changeBuildingAnimation(Game::kBuildingCannon, 4, false);
    EXPECT_EQ(b->getBatchNode(), batch);
    EXPECT_EQ(b->getAnimSprite(), anim);
    EXPECT_EQ(anim->getPlayer()->GetSprite(), AspriteManager::getInstance()->getAsprite("Cannon_04.bin"));
    // The view steps on the model's timing of the new sheet.
    EXPECT_EQ(anim->getPlayer()->timing(), Game::AnimationTiming::instance().sheet("Cannon_04.bin"));
    EXPECT_FALSE(batch->children().empty());  // painted at once

    // The scene held the node, so removing it and draining the host destroys it; b must not be
    // used after this.
    scene->removeChild(b);
    host.drain();
    EXPECT_EQ(players->count(), 0u);  // the destructor removed it
}

TEST_F(MapSprites, ARepeatedIndexRestartsTheRunningAnimation) {
    // Animation 2 of four one-unit frames, on a sheet the cache is given by name.
    auto sheet = testsupport::loadTestSheet(host, "Restart.bin",
                                            testsupport::timedSheetBytes({{1}, {1}, {1, 1, 1, 1}}));
    // The cache takes the sheet over by move; createAnimation() then finds it by the same name.
    AspriteManager::getInstance()->addAsprite("Restart.bin", std::move(sheet));
    OnMapSprite2* b = building();
    b->createAnimation("Restart.bin");
    GameEnginePlayer* player = b->getAnimSprite()->getPlayer();
    // Indexes count from zero, so 2 is the third list, the one with four frames.
    b->changeBuildingAnimationWithIndex(2, true);
    // Two ticks of 1/24 s over one-unit frames lead from frame 0 to frame 2. That is short of the
    // end of the four, so a later 0 can only come from the restart and not from looping.
    host.advance(2.0 / 24);
    ASSERT_EQ(player->GetAnim(), 2);
    ASSERT_EQ(player->GetFrame(), 2);
    // Asking for the index that already plays is not ignored: both the frame and the time spent in
    // it go back to zero.
    b->changeBuildingAnimationWithIndex(2, true);
    EXPECT_EQ(player->GetFrame(), 0);
    EXPECT_EQ(player->GetElapsed(), 0);
}

TEST_F(MapSprites, FailedChecksLeaveTheNodeWithoutAnimation) {
    OnMapSprite2* b = building();
    // An unknown sheet name is logged and leaves the sprite null, so callers have to expect null
    // from getAnimSprite().
    b->createAnimation("NoSuchSheet.bin");
    EXPECT_EQ(b->getAnimSprite(), nullptr);
    EXPECT_TRUE(host.log().contains("Assert failed: Fail to find animation"));
    EXPECT_TRUE(host.log().contains("asprite invalid!"));
    b->setBatchNodeScale(2);
    EXPECT_TRUE(host.log().contains("Assert failed: Fail to get batch node"));
    // With no animation on the node both change calls have to return without effect, and the frame
    // rectangle has zero width.
    b->changeBuildingAnimationWithIndex(1, true);
    b->changeBuildingAnimation(Game::kBuildingCannon, 4, false);
    EXPECT_EQ(b->getFrameRect().size.width, 0);

    // The earlier failure does not spoil the node: a valid create call still gives it a batch that
    // can be scaled and measured.
    b->createObstacleAnimation(static_cast<Game::ObstacleTypes>(3));
    ASSERT_NE(b->getAnimSprite(), nullptr);
    b->setBatchNodeScale(0.5f);
    EXPECT_FLOAT_EQ(b->getBatchNode()->scaleX(), 0.5f);
    EXPECT_GT(b->getFrameRect().size.width, 0);

    // A create call adds its batch beside the obstacle's, which makes two children. Unlike
    // changeBuildingAnimation(), it does not clear what was there.
    b->createDecorationAnimation(7);
    EXPECT_EQ(b->children().size(), 2u);
}

TEST_F(MapSprites, ParticleHelpers) {
    const std::string file = host.writableDir() + "spark.plist";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the helper reads it.
    std::ofstream(file) << "<plist version=\"1.0\"><dict><key>capacity</key><integer>8</integer>"
                           "<key>duration</key><real>0.2</real></dict></plist>";
    engine::fx::ParticleBatch* batch = Game::createParticleBatchNode(file);
    ASSERT_NE(batch, nullptr);
    // The 500 is the helper's own batch size; the 8 in the file belongs to the single system
    // inside.
    EXPECT_EQ(batch->capacity(), 500);
    ASSERT_EQ(batch->children().size(), 1u);
    auto* system = dynamic_cast<engine::fx::ParticleSystem*>(batch->children()[0]);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->positionType(), engine::fx::ParticlePositionType::Grouped);
    engine::fx::ParticleSystem* relative = Game::createRelativeParticleEmitter(file);
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->positionType(), engine::fx::ParticlePositionType::Relative);
    // Both helpers answer a missing file with null, so their callers must check before attaching
    // the result.
    EXPECT_EQ(Game::createParticleBatchNode("particle/missing.plist"), nullptr);
    EXPECT_EQ(Game::createRelativeParticleEmitter("particle/missing.plist"), nullptr);
}

}  // namespace
