// The hero as an object: creation by kind, hit points and the view, trained extras, levels and the
// regeneration at home.
#include <gtest/gtest.h>

#include "Village/Hero/HeroKinds.h"
#include "hero_fixture.h"

namespace villagetest {
namespace {

using Game::Hero;

using HeroModelTest = HeroTest;

TEST_F(HeroModelTest, CreateMakesEachKindFromItsRowAndRefusesTheRest) {
    for (int type = 1; type <= 5; ++type) {
        Hero* h = Hero::create(&home, static_cast<Game::HeroType>(type), 1, cellCentre(1, 2));
        ASSERT_NE(h, nullptr) << type;
        EXPECT_EQ(h->getId(), type);
        EXPECT_EQ(h->getCurrentHP(), h->getMaxHP());
        EXPECT_EQ(h->getBeforePlayBackHp(), h->getMaxHP());
        EXPECT_EQ(h->getZ(), type == Game::kHeroDoRuVen ? 180.0f : 0.0f);
        EXPECT_EQ(h->getActionState(), Game::ACTION_STATE_IDLE);
        EXPECT_FALSE(h->getIsBattle());
        EXPECT_FALSE(h->getIsDeployed());
        EXPECT_FLOAT_EQ(static_cast<Game::HeroKind*>(h)->getAttackInterval(), h->getHeroAiCDTime());
        delete h;
    }
    EXPECT_EQ(Hero::create(&home, static_cast<Game::HeroType>(6), 1, cellCentre(0, 0)), nullptr);
    EXPECT_EQ(Hero::create(&home, Game::kHeroNeBoDar, 9, cellCentre(0, 0)), nullptr);
}

TEST_F(HeroModelTest, DeathReachesTheViewOnlyInABattleOrAReplay) {
    for (int mode : {0, 1, 2, 3}) {
        Hero* h = makeHero(Game::kHeroPavoLoSet);
        RecordingHeroView view;
        h->setObserver(&view);
        questions.mode = mode;
        h->setCurrentHP(5000);
        EXPECT_EQ(h->getCurrentHP(), 1200u);
        h->setCurrentHP(0);
        const bool shown = mode == 1 || mode == 2;
        std::vector<std::string> told{"hp 1200/1200"};
        if (shown) told.push_back("sacrifice 1");
        EXPECT_EQ(view.calls, told) << mode;
        EXPECT_EQ(h->getObserver(), shown ? nullptr : &view) << mode;
        EXPECT_TRUE(h->isDestroyed());
        home.clean();
    }
}

TEST_F(HeroModelTest, ExtraHitPointsKeepAFullHeroFullAndOnlyRaiseTheMaximumOfAHurtOne) {
    Hero* full = makeHero(Game::kHeroPavoLoSet);
    full->setExtraHitpoint(300);
    EXPECT_EQ(full->getCurrentHP(), 1500u);
    EXPECT_EQ(full->getMaxHP(), 1500u);
    EXPECT_TRUE(full->getIsFullHP());

    Hero* hurt = makeHero(Game::kHeroNeBoDar);
    hurt->setCurrentHP(400);
    hurt->setExtraHitpoint(300);
    EXPECT_EQ(hurt->getCurrentHP(), 400u);
    EXPECT_EQ(hurt->getMaxHP(), 1300u);
}

TEST_F(HeroModelTest, ExtraDamageGoesByTheTargetsClass) {
    Hero* h = makeHero(Game::kHeroPavoLoSet);
    h->setExtraDamageResource(3);
    h->setExtraDamageDefense(4);
    h->setExtraDamageHero(5);
    Hero* other = makeHero(Game::kHeroNeBoDar);
    EXPECT_EQ(h->getExtraDamage(build(home, Game::kBuildingGoldCollector, 0, 0)), 3u);
    EXPECT_EQ(h->getExtraDamage(build(home, Game::kBuildingCannon, 6, 0)), 4u);
    EXPECT_EQ(h->getExtraDamage(build(home, Game::kBuildingTownHall, 12, 0)), 0u);
    EXPECT_EQ(h->getExtraDamage(other), 5u);
    EXPECT_EQ(h->getExtraDamage(nullptr), 0u);
}

TEST_F(HeroModelTest, LevelUpReadsTheNextRowAndTellsTheView) {
    Hero* h = makeHero(Game::kHeroPavoLoSet, 2);
    RecordingHeroView view;
    h->setObserver(&view);
    h->addLevel();
    EXPECT_EQ(h->getLevel(), 3);
    EXPECT_EQ(h->getMaxHP(), 1400u);
    EXPECT_EQ(view.calls, std::vector<std::string>{"level 3 2"});
}

TEST_F(HeroModelTest, ThroneIdSetsTheBattleFlag) {
    Hero* h = makeHero(Game::kHeroPavoLoSet);
    h->setThroneID(7);
    EXPECT_TRUE(h->getIsBattle());
    h->setThroneID(0);
    EXPECT_FALSE(h->getIsBattle());
}

// 1200 hit points over 20 minutes: 1 a second. A strictly greater test on the remainder makes
// the first second heal nothing and the second heal both.
TEST_F(HeroModelTest, RegenerationHealsOnWholeHitPointsOfTheRemainder) {
    Game::Building* throne = build(home, Game::kBuildingHeroThrone, 0, 0);
    RecordingBuildingView throneView;
    throne->setBuildingObserver(&throneView);
    Hero* h = makeHero(Game::kHeroPavoLoSet);
    h->setThroneID(throne->getId());
    h->setCurrentHP(1000);
    h->resetLastUpdateTime();

    clock.advance(1);
    h->updateForResume();
    EXPECT_EQ(h->getCurrentHP(), 1000u);
    EXPECT_EQ(h->getResumeRemainder(), 1.0f);
    EXPECT_TRUE(sink.sent.empty());

    clock.advance(1);
    h->updateForResume();
    EXPECT_EQ(h->getCurrentHP(), 1002u);
    EXPECT_EQ(h->getResumeRemainder(), 0.0f);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], (Bytes{12, 0, 0x11, 0x09, 1, 0, 0, 0, 0xEA, 0x03, 0, 0}));
    EXPECT_EQ(h->getLastUpdateTime(), Game::nowtime());
}

TEST_F(HeroModelTest, RegenerationToFullEndsTheRemainderAndAFullHeroHidesTheThronesBar) {
    Game::Building* throne = build(home, Game::kBuildingHeroThrone, 0, 0);
    Hero* h = makeHero(Game::kHeroPavoLoSet);
    h->setThroneID(throne->getId());
    h->setCurrentHP(1190);
    h->resetLastUpdateTime();
    clock.advance(30);
    h->updateForResume();
    EXPECT_TRUE(h->getIsFullHP());
    EXPECT_EQ(h->getResumeRemainder(), 0.0f);
    const uint32_t stamp = h->getLastUpdateTime();
    clock.advance(5);
    h->updateForResume();  // full: the time stays
    EXPECT_EQ(h->getLastUpdateTime(), stamp);
    EXPECT_EQ(sink.sent.size(), 1u);
}

TEST_F(HeroModelTest, ARowWithoutRegenerationTimeNeverHealsNorDivides) {
    Hero* h = makeHero(Game::kHeroNeBoDar);  // 0 minutes
    h->setCurrentHP(10);
    h->resetLastUpdateTime();
    clock.advance(3600);
    h->updateForResume();
    EXPECT_EQ(h->getCurrentHP(), 10u);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(h->getResumeNeedGem(), 1u);
}

TEST_F(HeroModelTest, ResumeGemsAreZeroWhenFullAndNeverZeroWhileHurt) {
    Hero* h = makeHero(Game::kHeroPavoLoSet);
    EXPECT_EQ(h->getResumeNeedGem(), 0u);
    h->setCurrentHP(1199);  // one second short
    EXPECT_EQ(h->getResumeNeedGem(), 1u);
    h->setCurrentHP(0);  // 20 minutes
    EXPECT_EQ(h->getResumeNeedGem(), Game::Village::convertTimeToGem(1200));
}

}  // namespace
}  // namespace villagetest
