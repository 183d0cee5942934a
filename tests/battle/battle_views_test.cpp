// A fixture battle with views, run by the battle mode on its clock as the main scene runs it:
// on every step every live troop's and hero's view (the guard's too) shows the animation and
// frame its model counts and answers the strike questions as the model does, and the battle ends
// as the same battle without views.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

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
#include "Village/Battle/Battle.h"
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
#include "support/scoped_port.h"

namespace {

using namespace Game;
using battletest::edgePoint;

// The views a mode manager gives, made by the view factory and put on the village layer with
// their shadows.
class LayerViews final : public IUnitSpriteDelegate, public IHeroSpriteDelegate {
public:
    // The layer is borrowed and must outlive this object.
    explicit LayerViews(VillageLayer* layer) : layer_(layer) {}
    // A type the factory has no sprite for gives null, and the troop then fights without a view.
    // Otherwise the sprite goes on the layer first, then its shadow, and last the two are joined,
    // so that the sprite can take the shadow along.
    IUnitObserver* loadUnitSprite(UnitType type, int level, const engine::Vec2& p, float z,
                                  bool flying) override {
        UnitSprite* view = GameObjectManager::getInstance()->createUnit(type, level);
        if (!view) return nullptr;
        layer_->AddUnitSprite(view, p, z, flying);
        OnMapSprite* shadow = GameObjectManager::getInstance()->createUnitShadow();
        layer_->AddUnitShadowSprite(shadow, flying, p);
        view->setShadow(shadow);
        // Counts views really made, since the null case has returned before this line.
        ++units;
        return view;
    }
    void loadUnitTombStoneSprite(const engine::Vec2&) override {}
    // The same path as for troops, used for the attacker's heroes and for the defender's guard
    // alike. The count therefore covers both.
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
    // The defender is kept by reference, and the script is copied so that the headless battle and
    // this one can use the same list.
    ScriptedSteps(Village& defender, std::vector<ScriptedDeployment> script)
        : defender_(defender), script_(std::move(script)) {}

    Village* villageInScene() const override { return &defender_; }
    int gameMode() const override { return GAME_MODE_BATTLE; }

    bool getBattleBegan() const override { return mode()->getBattleBegan(); }
    // The old value of steps_ is passed, so the first call asks for frame 0. next_ is kept between
    // calls and marks how far the script has been queued. Queueing comes before the step, as the
    // headless battle must see a deployment in the same frame for the outcomes to agree.
    void updateBattleFrame() override {
        queueScriptedDeployments(mode()->battle(), script_, next_, steps_++);
        mode()->updateBattleFrame();
    }
    void updateDefensiveHeroState(float dt) override { mode()->updateDefensiveHeroState(dt); }
    void updateOffenceUnitState(float dt) override { mode()->updateOffenceUnitState(dt); }
    void updateOffenceHeroState(float dt) override { mode()->updateOffenceHeroState(dt); }
    void updateDefenceBuildingState(float dt) override { mode()->updateDefenceBuildingState(dt); }
    void updateProjectileState(float dt) override { mode()->updateProjectileState(dt); }
    // The count shows the test that the animation step really ran, without which views and models
    // could agree by both standing still.
    void updateAnimationState() override {
        mode()->updateAnimationState();
        ++animationTicks;
    }

    void onBattleStageBegin() override { mode()->onBattleStageBegin(); }
    // The outcome is taken before the battle mode hears of the end, while the battle still holds
    // its final figures.
    void onEndBattle(bool victory) override {
        takeBattleOutcome(mode()->battle(), result);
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

// What differs between a view and its model now; empty when they agree.
template <class Model, class View>
std::string mismatch(const Model& model, View& view) {
    // The cursor is the model's own count of animation and frame, kept without a view. The view's
    // numbers come from its player, and the two are advanced separately, which is what makes the
    // comparison worth having.
    const AnimationCursor& counted = model.getAnimation();
    // A sprite without an animation, or one whose animation has no player, is reported as a
    // mismatch and not skipped.
    const GameEnginePlayer* p = view.getAnimSprite() ? view.getAnimSprite()->getPlayer() : nullptr;
    if (!p) return "no player";
    std::string out;
    // A negative animation means the model counts none at the moment, so there is nothing to
    // compare the frame with. A view one frame ahead gives a text such as "shows 3/2, counts 3/1;
    // ".
    if (counted.anim >= 0 && (p->GetAnim() != counted.anim || p->GetFrame() != counted.frame))
        out += "shows " + std::to_string(p->GetAnim()) + "/" + std::to_string(p->GetFrame()) + ", counts " +
               std::to_string(counted.anim) + "/" + std::to_string(counted.frame) + "; ";
    // Asked of both sides even when the frames agree, because the answers decide when a blow lands
    // and could differ on the same frame.
    if (view.isPlayingFireProjectileAnimFrame() != model.isPlayingFireProjectileAnimFrame()) out += "fire; ";
    if (view.isPlayingFireProjectielNextAnimFrame() != model.isPlayingFireProjectielNextAnimFrame())
        out += "re-arm; ";
    // Units have no such question, so the branch must be dropped at compile time. An ordinary if
    // would not compile for them.
    if constexpr (std::is_same_v<Model, Hero>) {
        if (view.isPlayingReadyProjectleAnimFrame() != model.isPlayingReadyProjectleAnimFrame())
            out += "wind-up; ";
    }
    return out;
}

class BattleViewsTest : public battletest::FixtureBattleTest {
protected:
    static engine::test::TestHost::Options options() {
        engine::test::TestHost::Options o;
        o.resourceRoot = VILLAGE_RESOURCES_DIR;
        return o;
    }
    // The layer has to be known to the game manager before a view is made. An assertion that fails
    // here returns early and leaves the layer null.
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
    // The manager's pointer is cleared before the layer loses its parent. The player manager is
    // shared by later tests, so it goes back to its own timer, which the test had switched off,
    // and gives up its players.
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

// Plays the battle headless for the expected end, then again with views while looking at each
// standing fighter after each clock tick. The clock is ticked by hand, since feeding it frame
// times could run several ticks before the test got to look.
TEST_F(BattleViewsTest, EveryViewShowsWhatItsModelCountsOnEveryStep) {
    const devserver::FixtureVillage attackerFixture = fixture(2, "Chief");
    const devserver::FixtureVillage defenderFixture = fixture(3, "Neighbour");
    std::map<uint32_t, uint32_t> army;
    // Entry n belongs to type n + 1. Together they make 35 troops, with each kind present so that
    // each kind of sheet is compared.
    const uint32_t counts[battletest::kTroopKinds] = {6, 6, 4, 3, 3, 3, 4, 2, 2, 2};
    for (uint32_t type = 1; type <= battletest::kTroopKinds; ++type) army[type << 16 | 1] = counts[type - 1];
    std::vector<ScriptedDeployment> script;
    // At 9 frames apart the 35 troops go out from frame 60 to frame 366, and the counter stands at
    // 375 after the loop.
    uint32_t frame = 60;
    for (const auto& [key, count] : army)
        for (uint32_t i = 0; i < count; ++i, frame += 9)
            script.push_back({frame, kTapeTroop, key >> 16, key & 0xFFFF,
                              edgePoint(static_cast<int>(i), -0.5f + 0.3f * static_cast<float>(i % 4))});
    // The heroes after the troops, the defender's guard beside its throne.
    ASSERT_GE(attackerFixture.heroes.size(), 2u);
    // Moves the counter from 375 to 405. The heroes add 60 before they are placed, so the first
    // goes out at frame 465 and the second at 525.
    frame += 30;
    int side = 0;
    for (const devserver::HeroRecord& h : attackerFixture.heroes)
        script.push_back({frame += 60, kTapeHero, h.type, h.level, edgePoint(side++, 0.2f)});
    constexpr uint32_t kSeed = 0x5EED0413;

    // The same battle without views first: what it must end with.
    auto plainAttacker = village(attackerFixture, 1, &army, true);
    auto plainDefender = village(defenderFixture, 2, nullptr, true);
    // Runs to its end before the ports and the home village are changed for the viewed battle, so
    // the two do not meet in shared state.
    const HeadlessResult plain = runHeadlessBattle(*plainAttacker, *plainDefender, kSeed, script, 180);
    ASSERT_TRUE(plain.ended) << battletest::describe(plain);

    // New villages, because the headless battle has already worn down the first pair.
    auto attacker = village(attackerFixture, 1, &army, true),
         defender = village(defenderFixture, 2, nullptr, true);
    LayerViews views(layer);
    ScriptedSteps steps(*defender, script);
    Battle& battle = ScriptedSteps::mode()->battle();
    NullRequestSink silent;
    // The sink and the home village are set by hand and not through a ScopedPort, so their old
    // values are kept here and put back in the last lines.
    RequestSink* sink = &requestSink();
    Village* home = homeVillage;
    test_support::ScopedPort<BattleModePort> modePort(&battle, &Battle::setModePort, &steps);
    test_support::ScopedPort<GameManagerQuestions> questions(setGameManagerQuestions, &steps);
    setRequestSink(&silent);
    homeVillage = attacker.get();
    test_support::ScopedPort<Village> opponent(Misc::Singleton<VillageManager>::Instance(),
                                               &VillageManager::setOpponentVillage, defender.get());
    GameEnginePlayerManager::getInstance()->followExternalStep();

    battle.world().clear();
    VillageBattle& rules = battle.rules();
    rules.matchBegin();
    // Seeded after the world is cleared and right before the start, so the random numbers begin
    // where those of the headless battle did. The seed and length handed to startBattle are
    // therefore left at 0.
    setSeed(kSeed);
    BattleClock& clock = ScriptedSteps::mode()->clock();
    clock.start(&steps);
    // Troop and hero views come from the same object. The callback loads the views of the
    // defender's heroes only, so buildings have none in this test.
    startBattle({attacker.get(), defender.get(), attacker.get(), &views, false, 0, 0, &views},
                [&] { defender->loadHeroSprites(&views); });

    int fireSteps = 0, heroFireSteps = 0;  // steps an attacking troop or hero showed its fire frame
    std::map<std::string, int> mismatches;
    std::string first;
    // The limit is counted in ticks and includes the waiting time, so a battle that does not end
    // leaves the loop and fails the comparison below.
    const uint64_t limit = (180 + VillageBattle::kWaitingSeconds) * BattleClock::kTicksPerSecond;
    for (uint64_t t = 0; t < limit && !battle.world().getBattleEnd(); ++t) {
        // One scene frame for each kUnitTicks ticks, starting with tick 0. The scene's actions and
        // timers thus run beside the battle and would show up as a mismatch if they moved an
        // animation on.
        if (t % BattleClock::kUnitTicks == 0) host.step();  // the scene's frame: actions, timers
        clock.tick();
        // Works for troops and heroes, whose types differ, and is given the view already cast. The
        // fallen are skipped since their views need not follow them any more, and so are fighters
        // without a view.
        auto look = [&](const auto& model, auto* view, const std::string& what) {
            if (model.isDestroyed() || !view) return;
            // The fire frame counts only in the attack state. Names that begin with "troop" go to
            // fireSteps; heroes and guards share the other counter.
            const bool fires =
                model.getActionState() == ACTION_STATE_ATTACK && model.isPlayingFireProjectileAnimFrame();
            (what.rfind("troop", 0) == 0 ? fireSteps : heroFireSteps) += fires;
            const std::string m = mismatch(model, *view);
            if (m.empty()) return;
            // The map gathers the number of mismatches for each kind, while only the earliest one
            // is kept as text. Later ones often follow from the first.
            ++mismatches[what];
            if (first.empty()) first = "tick " + std::to_string(clock.ticks()) + " " + what + ": " + m;
        };
        for (uint8_t type = 1; type < BattleWorld::kUnitLists; ++type)
            for (Unit* u : battle.world().fetchOffensiveUnit(type))
                look(*u, dynamic_cast<UnitSprite*>(u->getObserver()), "troop " + std::to_string(type));
        for (Hero* h : battle.world().fetchOffensiveHero())
            look(*h, dynamic_cast<HeroSprite*>(h->getObserver()), "hero " + std::to_string(h->getType()));
        // The guard is reached through the defender's village, as the list above holds the
        // attacker's heroes.
        for (const auto& [type, h] : defender->heroes())
            look(*h, dynamic_cast<HeroSprite*>(h->getObserver()), "guard " + std::to_string(type));
    }
    HeadlessResult viewed = steps.result;
    // Read before the world is cleared below; the rest of the result was taken when the battle
    // ended.
    viewed.destroyed = battle.world().destroyedBuildings();
    clock.stop();

    // These lower bounds keep the test from passing on an empty comparison, with no views made or
    // no blow struck.
    EXPECT_GT(views.units, 0);
    // More views than the attacker has heroes means that at least one was made for a guard.
    EXPECT_GT(views.heroes, static_cast<int>(attackerFixture.heroes.size()));
    EXPECT_GT(steps.animationTicks, 24 * 10);
    EXPECT_GT(fireSteps, 100);
    EXPECT_GT(heroFireSteps, 5);
    EXPECT_TRUE(mismatches.empty()) << first;
    EXPECT_TRUE(battletest::sameOutcome(plain, viewed)) << battletest::describe(plain) << "\n"
                                                        << battletest::describe(viewed);

    // The world is emptied while the villages, the views and the steps object are still alive,
    // since they are locals of this test and the battle is not.
    battle.world().clear();
    rules.matchBegin();
    homeVillage = home;
    setRequestSink(sink);
}

}  // namespace
