// What the model tells a hero's view beyond its own moves: a deployed hero gets its view from the
// battle's factory (a flyer's rises), a heal flashes it, a tesla bolt sparks on it, a hero sent
// to battle or a mode change lets go of it.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Projectile/ProjectileKinds.h"
#include "Village/Battle/Battle.h"
#include "Village/SpriteDelegates.h"
#include "troop_fixture.h"

namespace {

class HeroViewRecord final : public Game::IHeroObserver {
public:
    explicit HeroViewRecord(std::vector<std::string>& calls) : calls_(calls) {}
    void onRemove() override { calls_.push_back("remove"); }
    void onChangGameMode() override { calls_.push_back("mode"); }
    void onHealed() override { calls_.push_back("healed"); }
    void onShowSparkAnimation() override { calls_.push_back("spark"); }
    void onElevate(const engine::Vec2& p, float height) override {
        calls_.push_back("elevate " + std::to_string(static_cast<int>(p.x)) + " " +
                         std::to_string(static_cast<int>(height)));
    }

private:
    std::vector<std::string>& calls_;
};

class HeroViewFactory final : public Game::IHeroSpriteDelegate {
public:
    Game::IHeroObserver* loadHeroSprite(Game::HeroType type, int level, const engine::Vec2& p, float z,
                                        bool flying) override {
        calls.push_back("load " + std::to_string(type) + " " + std::to_string(level) + " " +
                        std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(z)) +
                        (flying ? " flying" : ""));
        views.emplace_back(calls);
        return &views.back();
    }
    std::vector<std::string> calls;
    std::deque<HeroViewRecord> views;
};

class HeroViewHooks : public villagetest::TroopTest {
protected:
    void TearDown() override {
        Game::Battle::current().world().setArmy(nullptr, nullptr);
        TroopTest::TearDown();
    }
    std::vector<std::string> calls;
    HeroViewRecord view{calls};
};

TEST_F(HeroViewHooks, ADeployedHeroGetsItsViewAndAFlyerRises) {
    HeroViewFactory factory;
    Game::Battle::current().world().setArmy(&home, nullptr, &factory);
    Game::Hero* walker =
        Game::Battle::current().world().expendHero(Game::kHeroPavoLoSet, 1, cellCentre(2, 2), {});
    Game::Hero* flyer =
        Game::Battle::current().world().expendHero(Game::kHeroDoRuVen, 1, cellCentre(4, 4), {});
    ASSERT_TRUE(walker && flyer);
    const int walkerX = static_cast<int>(cellCentre(2, 2).x), flyerX = static_cast<int>(cellCentre(4, 4).x);
    const int flyerZ = static_cast<int>(flyer->getZ());
    EXPECT_GT(flyerZ, 0);
    EXPECT_EQ(factory.calls,
              (std::vector<std::string>{
                  "load 1 1 " + std::to_string(walkerX) + " 0",
                  "load 3 1 " + std::to_string(flyerX) + " " + std::to_string(flyerZ) + " flying",
                  "elevate " + std::to_string(flyerX) + " " + std::to_string(flyerZ),
              }));
    EXPECT_EQ(walker->getObserver(), &factory.views[0]);
    EXPECT_EQ(flyer->getObserver(), &factory.views[1]);
    // Without a factory a hero is deployed without a view.
    Game::Battle::current().world().setArmy(&home, nullptr);
    Game::Hero* bare = Game::Battle::current().world().expendHero(Game::kHeroFenTor, 1, cellCentre(6, 6), {});
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getObserver(), nullptr);
}

TEST_F(HeroViewHooks, AHealFlashesTheHeroAndADamageDoesNot) {
    Game::Hero* hero = attackingHero(Game::kHeroFenTor, 3, 3);
    ASSERT_NE(hero, nullptr);
    hero->setObserver(&view);
    hero->setCurrentHP(500);
    battle()->damageHero(hero, 40);
    EXPECT_TRUE(calls.empty());
    battle()->damageHero(hero, -40);
    EXPECT_EQ(calls, std::vector<std::string>{"healed"});
    EXPECT_EQ(hero->getCurrentHP(), 500u);
}

TEST_F(HeroViewHooks, ATeslaBoltSparksOnAHero) {
    Game::Hero* hero = attackingHero(Game::kHeroPavoLoSet, 3, 3);
    ASSERT_NE(hero, nullptr);
    hero->setObserver(&view);
    Game::TeslaProjectile bolt;
    ASSERT_TRUE(bolt.init(1, cellCentre(0, 0), 0));
    bolt.setTargetObject(hero);
    bolt.setSourceAndDestination(cellCentre(0, 0), 0, hero->getMapPos(), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"spark"});
}

TEST_F(HeroViewHooks, AHeroSentToBattleOrAModeChangeLetsGoOfItsView) {
    Game::Hero* sent = Game::Hero::create(&home, Game::kHeroNeBoDar, 1, cellCentre(0, 0));
    Game::Hero* kept = Game::Hero::create(&home, Game::kHeroKoTaMir, 1, cellCentre(1, 1));
    ASSERT_TRUE(sent && kept);
    ASSERT_TRUE(home.addHero(sent));
    ASSERT_TRUE(home.addHero(kept));
    std::vector<std::string> keptCalls;
    HeroViewRecord keptView(keptCalls);
    sent->setObserver(&view);
    kept->setObserver(&keptView);
    home.destroyHero(Game::kHeroNeBoDar);
    EXPECT_EQ(calls, std::vector<std::string>{"remove"});
    EXPECT_EQ(sent->getObserver(), nullptr);
    EXPECT_TRUE(sent->getIsDeployed());
    home.removeAllHeroObservers();
    EXPECT_EQ(calls, std::vector<std::string>{"remove"});
    EXPECT_EQ(keptCalls, std::vector<std::string>{"mode"});
    EXPECT_EQ(kept->getObserver(), nullptr);
}

}  // namespace
