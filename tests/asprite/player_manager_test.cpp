// The player manager: 24 ticks a virtual second on its own timer, the update pass before the
// render pass over sprites of two frames or more, the battle clock's step in place of its
// timer, removal with destroy, stale entries; and the animated sprite it ticks.
#include <gtest/gtest.h>

#include "Asprite/AnimSprite.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "asprite/player_fixture.h"

namespace {

using Game::AnimSprite;
using Game::GameEnginePlayerManager;
using testsupport::loadTestSheet;
using testsupport::timedSheetBytes;

class PlayerManager : public ::testing::Test {
protected:
    void SetUp() override {
        // Animation 0: 60 frames of one unit (the frame counts the ticks); 1: one frame.
        sheet = loadTestSheet(host, "ticks.bin", timedSheetBytes({std::vector<int>(60, 1), {1}}));
    }
    void TearDown() override {
        manager->followOwnTimer();
        manager->removeAll();
    }
    // A sprite playing `anim` for ever, registered `times` times.
    AnimSprite* sprite(int anim, int count = 0, int times = 1) {
        AnimSprite* s = AnimSprite::create(sheet.get(), 0, 0, false);
        s->SetAnim(anim, count, false);
        for (int i = 0; i < times; ++i) manager->addAsprite(s);
        owned.emplace_back(s);
        return s;
    }

    engine::test::TestHost host;
    std::unique_ptr<ASprite> sheet;
    GameEnginePlayerManager* manager = GameEnginePlayerManager::getInstance();
    struct Remove {
        void operator()(AnimSprite* s) const {
            GameEnginePlayerManager::getInstance()->removeAsprite(s, true);
        }
    };
    std::vector<std::unique_ptr<AnimSprite, Remove>> owned;
};

TEST_F(PlayerManager, TicksTwentyFourTimesAVirtualSecond) {
    AnimSprite* once = sprite(0);
    AnimSprite* twice = sprite(0, 0, 2);
    AnimSprite* still = sprite(1, 1);  // one frame: never ticked, never over
    int ends = 0;
    still->setEndActionWithTarget([&](engine::Node*, void*) { ++ends; }, nullptr);
    host.advance(1.0);
    EXPECT_EQ(once->getPlayer()->GetFrame(), 24);
    EXPECT_EQ(twice->getPlayer()->GetFrame(), 48);
    EXPECT_FALSE(still->isAnimationOver());
    EXPECT_EQ(ends, 0);
    // The render pass painted the frame the update pass reached.
    ASSERT_NE(once->getBatchNode()->childByTag(24), nullptr);
    EXPECT_TRUE(once->getBatchNode()->childByTag(24)->isVisible());
}

TEST_F(PlayerManager, BattleClockStepDrivesItInPlaceOfItsTimer) {
    AnimSprite* s = sprite(0);
    manager->followExternalStep();
    host.advance(1.0);
    EXPECT_EQ(s->getPlayer()->GetFrame(), 0);
    // A stand-in for the battle clock: its animation step every 5 master ticks of 1/120 s.
    for (int master = 1; master <= 120; ++master)
        if (master % 5 == 0) manager->step();
    EXPECT_EQ(s->getPlayer()->GetFrame(), 24);
    manager->followOwnTimer();
    manager->step();  // ignored: the own timer drives again
    host.advance(0.5);
    EXPECT_EQ(s->getPlayer()->GetFrame(), 36);
}

TEST_F(PlayerManager, RemoveStopAndStaleEntries) {
    AnimSprite* a = sprite(0, 0, 2);
    manager->removeAsprite(a, false);
    EXPECT_EQ(manager->countOf(a), 1u);
    manager->stopAll();
    host.advance(0.5);
    EXPECT_EQ(a->getPlayer()->GetFrame(), 0);
    manager->removeAll();
    EXPECT_EQ(manager->count(), 0u);

    // An owner that forgets to remove its sprite: reported, and no tick reaches it.
    AnimSprite* stale = AnimSprite::create(sheet.get(), 0, 0, false);
    manager->addAsprite(stale);
    delete stale;
    EXPECT_EQ(manager->count(), 0u);
#ifndef NDEBUG
    EXPECT_TRUE(host.log().contains("a destroyed animated sprite is still listed"));
#endif
    host.advance(0.5);
}

TEST(AnimSpriteTest, SetUpAndDirection) {
    engine::test::TestHost host;
    EXPECT_EQ(AnimSprite::create(nullptr, 0, 0, false), nullptr);
    EXPECT_TRUE(host.log().contains("asprite invalid!"));
    auto sheet = loadTestSheet(host, "dir.bin", timedSheetBytes({{1, 1, 1}}));
    std::unique_ptr<AnimSprite> s(AnimSprite::create(sheet.get(), 0, 0, false));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getBatchNode()->texture(), engine::textures().textureForKey("test.png"));
    EXPECT_EQ(s->getCurAnimationFrameCont(), 0);
    s->startAnim();
    EXPECT_EQ(s->getCurAnimationFrameCont(), 3);
    s->setTransformWithDirxForUnit(1, 0);
    s->setTransformWithDirxForUnit(0, 0);  // same x-direction: the first transform stays
    EXPECT_EQ(s->GetTransform(), 1);
    s->setTransformWithDirxForUnit(0, 1);
    EXPECT_EQ(s->GetTransform(), 0);
    s->setTag(5);
    EXPECT_TRUE(host.log().contains("AnimSprite::setTag: tag = 5"));
}

}  // namespace
