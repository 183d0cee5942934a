// A fixture battle with views, run by the battle mode on its clock as the main scene runs it:
// on every step every live troop's view shows the animation and frame its model counts and
// answers the strike questions as the model does, and the battle ends as the same battle
// without views.
#include <deque>
#include <map>
#include <memory>

#include "AppDelegate/GameManager.h"
#include "Asprite/AnimSprite.h"
#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Base/Random.h"
#include "GameManager/BattleManager.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Hero/HeroShadowSprite.h"
#include "GameObject/Hero/HeroSprite.h"
#include "GameObject/Misc/UnitRemains.h"
#include "GameObject/Unit/UnitSprite.h"
#include "Misc/Singleton.h"
#include "SceneManager/VillageLayer.h"
#include "Village/Battle/BattleModePort.h"
#include "Village/Battle/BattleStart.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/Ports/RequestSink.h"
#include "Village/SpriteDelegates.h"
#include "Village/Unit/Unit.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"
#include "battle_fixture.h"
#include "engine/scene.h"
#include "engine/sprite_frame.h"
#include "engine/test/host.h"

namespace {

using namespace Game;
using battletest::edgePoint;

// The views a mode manager gives, made by the view factory and put on the village layer with
// their shadows.
class LayerViews final : public IUnitSpriteDelegate, public IHeroSpriteDelegate {
public:
    explicit LayerViews(VillageLayer* layer) : layer_(layer) {}
    IUnitObserver* loadUnitSprite(UnitType type, int level, const engine::Vec2& p, float z,
                                  bool flying) override {
        UnitSprite* view = GameObjectManager::getInstance()->createUnit(type, level);
        if (!view) return nullptr;
        layer_->AddUnitSprite(view, p, z, flying);
        OnMapSprite* shadow = GameObjectManager::getInstance()->createUnitShadow();
        layer_->AddUnitShadowSprite(shadow, flying, p);
        view->setShadow(shadow);
        ++units;
        return view;
    }
    void loadUnitTombStoneSprite(const engine::Vec2&) override {}
    IHeroObserver* loadHeroSprite(HeroType type, int level, const engine::Vec2& p, float z,
                                  bool flying) override {
        HeroSprite* view = GameObjectManager::getInstance()->createHero(type, level);
        if (!view) return nullptr;
        layer_->AddHeroSprite(view, p, z, flying);
        OnMapSprite* shadow = GameObjectManager::getInstance()->createHeroShadow();
        layer_->AddUnitShadowSprite(shadow, flying, p);
        view->setShadow(shadow);
        ++heroes;
        return view;
    }
    int units = 0, heroes = 0;

private:
    VillageLayer* layer_;
};

// The battle mode's steps with the player's touches of a script before each frame step, and a
// look at every view after every tick.
class ScriptedSteps final : public BattleSteps, public BattleModePort, public GameManagerQuestions {
public:
    ScriptedSteps(Village& defender, std::vector<ScriptedDeployment> script)
        : defender_(defender), script_(std::move(script)) {}

    Village* villageInScene() const override { return &defender_; }
    int gameMode() const override { return GAME_MODE_BATTLE; }

    bool getBattleBegan() const override { return mode()->getBattleBegan(); }
    void updateBattleFrame() override {
        while (next_ < script_.size() && script_[next_].frame <= steps_) {
            const ScriptedDeployment& d = script_[next_++];
            TapeNode node{};
            node.kind = d.kind;
            node.type = d.type;
            node.level = d.level;
            node.x = d.point.x;
            node.y = d.point.y;
            battleWorld().queueDeployment(node);
        }
        ++steps_;
        mode()->updateBattleFrame();
    }
    void updateDefensiveHeroState(float dt) override { mode()->updateDefensiveHeroState(dt); }
    void updateOffenceUnitState(float dt) override { mode()->updateOffenceUnitState(dt); }
    void updateOffenceHeroState(float dt) override { mode()->updateOffenceHeroState(dt); }
    void updateDefenceBuildingState(float dt) override { mode()->updateDefenceBuildingState(dt); }
    void updateProjectileState(float dt) override { mode()->updateProjectileState(dt); }
    void updateAnimationState() override {
        mode()->updateAnimationState();
        ++animationTicks;
    }

    void onBattleStageBegin() override { mode()->onBattleStageBegin(); }
    void onEndBattle(bool victory) override {
        // Read before the rules forget the battle.
        const VillageBattle& rules = *Misc::Singleton<VillageBattle>::Instance();
        result.stars = rules.getAttackerStar();
        result.progress = rules.getAttackerProgress();
        result.lootGold = rules.getAttackerLootGold();
        result.lootElixir = rules.getAttackerLootElixir();
        result.endFrame = battleWorld().getBattleFrameCount();
        result.ended = true;
        mode()->onEndBattle(victory);
    }

    static BattleManager* mode() { return BattleManager::getInstance(); }
    int animationTicks = 0;
    HeadlessResult result;

private:
    Village& defender_;
    std::vector<ScriptedDeployment> script_;
    size_t next_ = 0;
    uint32_t steps_ = 0;
};

// What differs between a troop's view and its model now; empty when they agree.
std::string troopMismatch(const Unit& unit, UnitSprite& view) {
    const AnimationCursor& model = unit.getAnimation();
    const GameEnginePlayer* p = view.getAnimSprite() ? view.getAnimSprite()->getPlayer() : nullptr;
    if (!p) return "no player";
    std::string out;
    if (model.anim >= 0 && (p->GetAnim() != model.anim || p->GetFrame() != model.frame))
        out += "shows " + std::to_string(p->GetAnim()) + "/" + std::to_string(p->GetFrame()) + ", counts " +
               std::to_string(model.anim) + "/" + std::to_string(model.frame) + "; ";
    if (view.isPlayingFireProjectileAnimFrame() != unit.isPlayingFireProjectileAnimFrame()) out += "fire; ";
    if (view.isPlayingFireProjectielNextAnimFrame() != unit.isPlayingFireProjectielNextAnimFrame())
        out += "re-arm; ";
    return out;
}

class BattleViewsTest : public battletest::FixtureBattleTest {
protected:
    static engine::test::TestHost::Options options() {
        engine::test::TestHost::Options o;
        o.resourceRoot = VILLAGE_RESOURCES_DIR;
        return o;
    }
    void SetUp() override {
        AspriteManager::getInstance()->loadAllAapriteImageToCache();
        for (const char* sheet : {"UI/UI.plist", "UI/BattleUI.plist", "EffectPicture/EffectPicture.plist"})
            ASSERT_TRUE(engine::spriteFrames().addSheet(sheet)) << sheet;
        scene = engine::Scene::create();
        host.runScene(scene);
        layer = VillageLayer::create();
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        GameManager::getInstance()->setVillageLayer(layer);
    }
    void TearDown() override {
        GameManager::getInstance()->setVillageLayer(nullptr);
        scene->removeAllChildren();
        host.drain();
        GameEnginePlayerManager::getInstance()->followOwnTimer();
        GameEnginePlayerManager::getInstance()->removeAll();
    }

    engine::test::TestHost host{options()};
    engine::Scene* scene = nullptr;
    VillageLayer* layer = nullptr;
};

TEST_F(BattleViewsTest, EveryViewShowsWhatItsModelCountsOnEveryStep) {
    const devserver::FixtureVillage attackerFixture = fixture(2, "Chief");
    const devserver::FixtureVillage defenderFixture = fixture(3, "Neighbour");
    std::map<uint32_t, uint32_t> army;
    const uint32_t counts[battletest::kTroopKinds] = {6, 6, 4, 3, 3, 3, 4, 2, 2, 2};
    for (uint32_t type = 1; type <= battletest::kTroopKinds; ++type) army[type << 16 | 1] = counts[type - 1];
    std::vector<ScriptedDeployment> script;
    uint32_t frame = 60;
    for (const auto& [key, count] : army)
        for (uint32_t i = 0; i < count; ++i, frame += 9)
            script.push_back({frame, kTapeTroop, key >> 16, key & 0xFFFF,
                              edgePoint(static_cast<int>(i), -0.5f + 0.3f * static_cast<float>(i % 4))});
    constexpr uint32_t kSeed = 0x5EED0413;

    // The same battle without views first: what it must end with.
    auto plainAttacker = village(attackerFixture, 1, &army), plainDefender = village(defenderFixture, 2);
    const HeadlessResult plain = runHeadlessBattle(*plainAttacker, *plainDefender, kSeed, script, 180);
    ASSERT_TRUE(plain.ended) << battletest::describe(plain);

    auto attacker = village(attackerFixture, 1, &army), defender = village(defenderFixture, 2);
    LayerViews views(layer);
    ScriptedSteps steps(*defender, script);
    NullRequestSink silent;
    RequestSink* sink = &requestSink();
    Village* home = homeVillage;
    setBattleModePort(&steps);
    setGameManagerQuestions(&steps);
    setRequestSink(&silent);
    homeVillage = attacker.get();
    VillageManager* villages = Misc::Singleton<VillageManager>::Instance();
    villages->setOpponentVillage(defender.get());
    GameEnginePlayerManager::getInstance()->followExternalStep();

    battleWorld().clear();
    VillageBattle& rules = *Misc::Singleton<VillageBattle>::Instance();
    rules.matchBegin();
    setSeed(kSeed);
    BattleClock& clock = ScriptedSteps::mode()->clock();
    clock.start(&steps);
    startBattle({attacker.get(), defender.get(), attacker.get(), &views, false, 0, 0, &views}, nullptr);

    int fireSteps = 0;  // steps a troop attacking showed its fire frame
    std::map<std::string, int> mismatches;
    std::string first;
    const uint64_t limit = (180 + VillageBattle::kWaitingSeconds) * BattleClock::kTicksPerSecond;
    for (uint64_t t = 0; t < limit && !battleWorld().getBattleEnd(); ++t) {
        if (t % BattleClock::kUnitTicks == 0) host.step();  // the scene's frame: actions, timers
        clock.tick();
        for (uint8_t type = 1; type < BattleWorld::kUnitLists; ++type)
            for (Unit* u : battleWorld().fetchOffensiveUnit(type)) {
                auto* view = dynamic_cast<UnitSprite*>(u->getObserver());
                if (u->isDestroyed() || !view) continue;
                fireSteps +=
                    u->getActionState() == ACTION_STATE_ATTACK && u->isPlayingFireProjectileAnimFrame();
                const std::string m = troopMismatch(*u, *view);
                if (m.empty()) continue;
                ++mismatches[std::to_string(type)];
                if (first.empty())
                    first =
                        "tick " + std::to_string(clock.ticks()) + " troop " + std::to_string(type) + ": " + m;
            }
    }
    HeadlessResult viewed = steps.result;
    viewed.destroyed = battleWorld().destroyedBuildings();
    clock.stop();

    EXPECT_GT(views.units, 0);
    EXPECT_GT(steps.animationTicks, 24 * 10);
    EXPECT_GT(fireSteps, 100);
    EXPECT_TRUE(mismatches.empty()) << first;
    EXPECT_TRUE(battletest::sameOutcome(plain, viewed)) << battletest::describe(plain) << "\n"
                                                        << battletest::describe(viewed);

    battleWorld().clear();
    rules.matchBegin();
    villages->setOpponentVillage(nullptr);
    homeVillage = home;
    setRequestSink(sink);
    setGameManagerQuestions(nullptr);
    setBattleModePort(nullptr);
}

}  // namespace
