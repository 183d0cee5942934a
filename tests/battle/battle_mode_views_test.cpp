// A fixture battle played with every view on the village layer (buildings with their defences,
// troops, projectiles) through the battle mode, as the main scene steps it, ends as the same
// battle without views does; its replay with views does too. The cannons' views show their
// shots without firing, and ended projectiles leave the layer in the step they end.
#include <cstring>
#include <functional>

#include "AppDelegate/GameManager.h"
#include "Asprite/AnimSprite.h"
#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayer.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Base/Random.h"
#include "GameManager/BattleManager.h"
#include "GameObject/Building/DefenceBuildingSprites.h"
#include "GameObject/Unit/UnitSprite.h"
#include "Misc/Singleton.h"
#include "Projectile/IProjectileObserver.h"
#include "Projectile/Projectile.h"
#include "Protocol/Battle.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Battle/BattleStart.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/Building.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Unit/Unit.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"
#include "battle_fixture.h"
#include "engine/scene.h"
#include "engine/sprite_frame.h"
#include "engine/test/host.h"

namespace {

using Game::BattleManager;

// The battle as the main scene runs it, with the battle mode's views: the clock steps the battle
// mode, the player's touches arrive as queued deployments, and what the battle asks of the scene
// goes to the battle mode, counted on the way.
class ViewedRun final : public Game::BattleSteps,
                        public Game::BattleModePort,
                        public Game::BattleProjectilePort,
                        public Game::GameManagerQuestions,
                        public Game::RequestSink {
public:
    // The defender is held by reference and must outlive the run. The script is walked front to
    // back and its first entry not yet due stops the walk, so it must be sorted by frame.
    ViewedRun(Game::Village& defender, bool playback, std::vector<Game::ScriptedDeployment> script)
        : defender_(defender), playback_(playback), script_(std::move(script)) {}

    // ---- the clock's steps, to the battle mode ----
    bool getBattleBegan() const override { return mode().getBattleBegan(); }
    // Queues what is due before the battle mode takes its step, so a deployment can act in the
    // step it was scripted for. The first call sees steps_ at 0, so an entry with frame 60 is
    // queued in the 61st call. Several entries with the same frame go out together, in script
    // order.
    void updateBattleFrame() override {
        while (next_ < script_.size() && script_[next_].frame <= steps_) {
            const Game::ScriptedDeployment& d = script_[next_++];
            if (d.kind == Game::kTapeTroop)
                mode().deployUnit(static_cast<Game::UnitType>(d.type), static_cast<int>(d.level), d.point);
            else
                mode().deployHero(static_cast<Game::HeroType>(d.type), d.point);
        }
        ++steps_;
        mode().updateBattleFrame();
    }
    void updateDefensiveHeroState(float dt) override { mode().updateDefensiveHeroState(dt); }
    void updateOffenceUnitState(float dt) override { mode().updateOffenceUnitState(dt); }
    void updateOffenceHeroState(float dt) override { mode().updateOffenceHeroState(dt); }
    void updateDefenceBuildingState(float dt) override { mode().updateDefenceBuildingState(dt); }
    // The battle mode moves the projectiles first and the views are looked at afterwards. In the
    // other order a view whose projectile ends in this step would still be on the layer and would
    // escape the check until the next step.
    void updateProjectileState(float dt) override {
        mode().updateProjectileState(dt);
        for (const auto& [id, b] : defender_.buildings())
            if (auto* cannon = dynamic_cast<Game::CannonSprite*>(b->getBuildingObserver()))
                shotFrames +=
                    cannon->getAnimSprite()->getPlayer()->GetAnim() >= Game::CannonSprite::kDirections;
        // What is left on the layer is in flight.
        for (const auto& view : shown_)
            if (view->parent()) {
                // A view counts as flying if a projectile on either side, in one of the type
                // lists, has it as observer. Both pointers are compared as engine::Node, because
                // the observer interface and the node are different bases and their addresses need
                // not be equal.
                bool flying = false;
                for (int side = 0; side < Game::BattleDefences::kSides; ++side)
                    for (int type = 0; type < Game::BattleDefences::kLists; ++type)
                        for (Game::Projectile* p : mode().battle().defences().projectiles(side, type))
                            flying |= dynamic_cast<engine::Node*>(p->getProjectileObserver()) == view.get();
                // Adds one for each step a view stays behind, so one view left for five steps
                // counts five. The tests expect exactly zero.
                staleViews += !flying;
            }
    }
    void updateAnimationState() override { mode().updateAnimationState(); }

    // ---- the battle's calls ----
    void onBattleStageBegin() override { mode().onBattleStageBegin(); }
    void onDeployment() override { mode().onDeployment(); }
    // The figures are copied before the call is passed on, so that nothing the battle mode does at
    // the end can change them. The list of destroyed buildings and the seed are added later by
    // play().
    void onEndBattle(bool victory) override {
        const Game::VillageBattle& rules = Game::BattleManager::getInstance()->battle().rules();
        result.stars = rules.getAttackerStar();
        result.progress = rules.getAttackerProgress();
        result.lootGold = rules.getAttackerLootGold();
        result.lootElixir = rules.getAttackerLootElixir();
        result.endFrame = mode().battle().world().getBattleFrameCount();
        // Rounds up to whole seconds: exactly 90 s of ticks gives 90, one tick more gives 91. The
        // replay is given this length, and rounding down would cut off the last part of a second.
        result.seconds =
            static_cast<uint32_t>((mode().clock().ticks() + Game::BattleClock::kTicksPerSecond - 1) /
                                  Game::BattleClock::kTicksPerSecond);
        // The frame loop in play() stops on this flag.
        result.ended = true;
        mode().onEndBattle(victory);
    }
    Game::IProjectileObserver* loadProjectileSprite(Game::ProjectileType type, int level,
                                                    const std::string& name, engine::Vec2 position,
                                                    float height) override {
        // Counted from the request and not from the view, so a ball counts even when no view comes
        // back. That keeps the number comparable with BallCounter, which gives none.
        balls += type == Game::kProjectileCannonBall;
        Game::IProjectileObserver* view = mode().loadProjectileSprite(type, level, name, position, height);
        // The list holds a counted reference, so a view taken off the layer stays alive and its
        // parent() can still be asked in later steps. An observer that is no node is passed on
        // without being followed.
        if (auto* node = dynamic_cast<engine::Node*>(view)) shown_.emplace_back(node);
        return view;
    }
    Game::IProjectileObserver* loadSpellProjectileSprite(Game::ProjectileType type, int level,
                                                         engine::Vec2 position) override {
        // Spell projectiles are neither counted nor added to shown_, so the stale view count says
        // nothing about them.
        return mode().loadSpellProjectileSprite(type, level, position);
    }
    void removeProjectileSprite(Game::IProjectileObserver* view) override {
        mode().removeProjectileSprite(view);
    }

    // ---- the scene ----
    Game::Village* villageInScene() const override { return &defender_; }
    int gameMode() const override { return playback_ ? Game::GAME_MODE_PLAYBACK : Game::GAME_MODE_BATTLE; }

    // ---- the deployments the server hears ----
    void sendRequest(const void* record, size_t size) override {
        // The size is checked before the copy, so a shorter record is not read past its end.
        // Copying into a local also avoids reading the untyped bytes through a struct pointer. The
        // id is checked last, because another request could have the same size.
        protocol::battle_deploy_request r{};
        if (size != sizeof r) return;
        std::memcpy(&r, record, sizeof r);
        if (r.head.id == protocol::MSG_BATTLE_DEPLOY) result.tape.push_back(r.node);
    }

    // Both the live run and the replay go through this one shared manager, which is why play()
    // clears it before and after a battle.
    static BattleManager& mode() { return *BattleManager::getInstance(); }

    // Filled in three places: the tape as deployments are sent, the score and times in
    // onEndBattle, the rest in play() after the loop.
    Game::HeadlessResult result;
    int balls = 0;
    int staleViews = 0;
    int shotFrames = 0;  // projectile steps a cannon's view spent showing a shot
    // Set by play() once the battle is over, from the attacker's units still listed in the world.
    size_t troops = 0, standingWithoutView = 0;

private:
    Game::Village& defender_;
    bool playback_;
    std::vector<Game::ScriptedDeployment> script_;
    // Index of the first script entry not yet queued; it equals the script's size when nothing is
    // left.
    size_t next_ = 0;
    uint32_t steps_ = 0;
    std::vector<engine::RefPtr<engine::Node>> shown_;
};

// Counts the cannon balls of a battle without views.
class BallCounter final : public Game::BattleProjectilePort {
public:
    // Returning null leaves the projectile to fly without a view, so counting has no part in how
    // the battle goes.
    Game::IProjectileObserver* loadProjectileSprite(Game::ProjectileType type, int, const std::string&,
                                                    engine::Vec2, float) override {
        balls += type == Game::kProjectileCannonBall;
        return nullptr;
    }
    int balls = 0;
};

class BattleModeViewsTest : public battletest::FixtureBattleTest {
protected:
    static engine::test::TestHost::Options options() {
        engine::test::TestHost::Options o;
        o.resourceRoot = VILLAGE_RESOURCES_DIR;
        o.frameWidth = 1136;
        o.frameHeight = 640;
        return o;
    }
    BattleModeViewsTest() : host(options()) {}

    // The images and sprite sheets are loaded before a layer or view is made from them. A failed
    // assertion leaves SetUp at once, and the scene and layer then keep their null values.
    void SetUp() override {
        AspriteManager::getInstance()->loadAllAapriteImageToCache();
        for (const char* sheet :
             {"UI/UI.plist", "UI/BattleUI.plist", "UI/GroundNode.plist", "EffectPicture/EffectPicture.plist"})
            ASSERT_TRUE(engine::spriteFrames().addSheet(sheet)) << sheet;
        scene = engine::Scene::create();
        host.runScene(scene);
        layer = Game::VillageLayer::create();
        ASSERT_NE(layer, nullptr);
        layer->setScale(Game::MainScene::kTargetScale);
        // Half of the 1136 by 640 frame, which puts the layer's origin in the middle of the
        // screen.
        layer->setPosition(engine::Vec2(568, 320));
        scene->addChild(layer);
        // Two managers keep a pointer to the layer, so TearDown has to reset both.
        Game::GameManager::getInstance()->setVillageLayer(layer);
        BattleManager::getInstance()->setVillageLayer(layer);
    }
    // The managers outlive the test, so their pointers to the layer and the villages are dropped
    // before the scene lets its children go. The players are removed last, when the sprites that
    // used them have gone from the scene.
    void TearDown() override {
        BattleManager::getInstance()->setVillageLayer(nullptr);
        Game::GameManager::getInstance()->setVillageLayer(nullptr);
        Game::GameManager::getInstance()->setVillageInScene(nullptr);
        villages()->setOpponentVillage(nullptr);
        scene->removeAllChildren();
        host.drain();
        Game::GameEnginePlayerManager::getInstance()->removeAll();
    }
    static Game::VillageManager* villages() { return Misc::Singleton<Game::VillageManager>::Instance(); }

    // The battle with views from the start sequence to its end (or `limitSeconds` of frames).
    Game::HeadlessResult play(ViewedRun& run, Game::Village& army, Game::Village& defender, uint32_t seed,
                              bool playback, uint32_t seconds, uint32_t limitSeconds) {
        // The battle depends on shared state: the home village, the ports, the request sink, the
        // opponent and the manager's own world. All of this is set before startBattle and taken
        // back at the end, so that a second call in the same test starts from the same point.
        BattleManager& mode = ViewedRun::mode();
        Game::Village* home = Game::homeVillage;
        Game::homeVillage = &army;
        mode.battle().setModePort(&run);
        mode.battle().setProjectilePort(&run);
        Game::setGameManagerQuestions(&run);
        // A replay's deployments come from the tape, so what it sends goes to the silent sink and
        // its own result.tape stays empty.
        Game::setRequestSink(playback ? static_cast<Game::RequestSink*>(&silent) : &run);
        villages()->setOpponentVillage(&defender);
        Game::GameManager::getInstance()->setVillageInScene(&defender);
        mode.setVillageInScene(&defender);
        mode.clear();
        Game::BattleManager::getInstance()->battle().rules().matchBegin();
        // A live battle draws from the generator seeded here. A replay gets the recorded seed
        // through startBattle instead.
        if (!playback) Game::setSeed(seed);
        // Takes the animation players off their own timer, so that frames advance with the
        // battle's steps and not with the time the host spends drawing.
        Game::GameEnginePlayerManager::getInstance()->followExternalStep();
        mode.clock().start(&run);
        layer->setGameMode(playback ? Game::GAME_MODE_PLAYBACK : Game::GAME_MODE_BATTLE);
        // The callback makes the defender's building views at the point the start sequence
        // chooses. The returned seed is the one the replay must be given, so it is kept for the
        // result.
        const uint32_t started =
            Game::startBattle({&army, &defender, &army, &mode, playback, seed, seconds, &mode},
                              [&] { defender.loadBuildingSprites(&mode); });
        // The clock is fed from the scene's scheduler, so each host.step() below is what moves the
        // battle on.
        scene->schedule(
            "battleClock", [&mode](float dt) { mode.clock().feed(dt); }, 0);
        // A ceiling of 60 frames a second, waiting time included, so a battle that does not end
        // fails the test instead of hanging it. The 180 s limit alone gives 10800 frames.
        const int frames = static_cast<int>((limitSeconds + Game::VillageBattle::kWaitingSeconds) * 60);
        for (int f = 0; f < frames && !run.result.ended; ++f) host.step();
        scene->unschedule("battleClock");
        mode.clock().stop();
        Game::HeadlessResult result = run.result;
        // Has to be read before mode.clear() empties the world.
        result.destroyed = mode.battle().world().destroyedBuildings();
        result.seed = started;
        for (uint8_t type = 1; type <= Game::BattleWorld::kUnitLists; ++type)
            for (Game::Unit* u : mode.battle().world().fetchOffensiveUnit(type)) {
                // Fallen troops are counted as well, since the test compares this with the number
                // of deployments on the tape.
                ++run.troops;
                // A fallen troop's view has gone with it.
                run.standingWithoutView += !u->isDestroyed() && !u->getObserver();
            }
        // The buildings belong to the caller's village and outlive the views, so they let go of
        // them before the layer clears its objects.
        for (const auto& [id, b] : defender.buildings()) b->setBuildingObserver(nullptr);
        mode.clear();
        layer->clearGameObjects();
        Game::BattleManager::getInstance()->battle().rules().matchBegin();
        // The ports and the sink point at the caller's run, a local of the test, and must not stay
        // set after it is gone.
        Game::setRequestSink(nullptr);
        Game::setGameManagerQuestions(nullptr);
        mode.battle().setProjectilePort(nullptr);
        mode.battle().setModePort(nullptr);
        Game::homeVillage = home;
        return result;
    }

    engine::test::TestHost host;
    engine::Scene* scene = nullptr;
    Game::VillageLayer* layer = nullptr;
    Game::NullRequestSink silent;
};

// Three fights of the same two fixtures: headless, live with views, and the live tape replayed
// with views. The headless one gives the expected outcome and ball count, and the other two are
// measured against it.
TEST_F(BattleModeViewsTest, WithViewsTheBattleAndItsReplayEndAsWithout) {
    const devserver::FixtureVillage attackerFixture = fixture(2, "Chief");
    const devserver::FixtureVillage defenderFixture = fixture(3, "Neighbour");
    std::map<uint32_t, uint32_t> army;
    // The key holds the type in the upper 16 bits and the level, here 1, in the lower. Type 4
    // becomes 0x40001. Five kinds of 8 and one of 3 make 43 troops.
    for (uint32_t type : {1u, 2u, 4u, 6u, 7u, 10u}) army[type << 16 | 1] = type == 10 ? 3 : 8;
    // Round the map's four sides, so that every defence gets its turn.
    std::vector<Game::ScriptedDeployment> script;
    // With 6 frames between them the 43 troops go out from frame 60 to frame 312.
    uint32_t frame = 60;
    // The frame runs on across the kinds, which keeps the script sorted. Within a kind, i chooses
    // the side and i / 4 the offset along it: troops 0 to 3 stand at -0.6, troops 4 to 7 at -0.2.
    for (const auto& [key, count] : army)
        for (uint32_t i = 0; i < count; ++i, frame += 6)
            script.push_back(
                {frame, Game::kTapeTroop, key >> 16, key & 0xFFFF,
                 battletest::edgePoint(static_cast<int>(i), -0.6f + 0.4f * static_cast<float>(i / 4 % 4))});

    // A battle changes both of its villages, so each of the three gets a fresh pair built from the
    // same fixtures.
    auto attacker = village(attackerFixture, 1, &army), defender = village(defenderFixture, 2);
    auto viewedAttacker = village(attackerFixture, 1, &army), viewedDefender = village(defenderFixture, 2);
    auto replayArmy = village(attackerFixture, 1, &army), replayDefender = village(defenderFixture, 2);

    BallCounter counter;
    Game::HeadlessBattle counted = Game::HeadlessBattle::live(*attacker, *defender, 0x5EED0031, script, 180);
    // The counter has to be in place before run(), or the first balls would be missed.
    counted.battle().setProjectilePort(&counter);
    const Game::HeadlessResult headless = counted.run();
    ASSERT_TRUE(headless.ended) << battletest::describe(headless);
    EXPECT_GT(counter.balls, 0) << "no cannon fired";

    ViewedRun live(*viewedDefender, false, script);
    const Game::HeadlessResult viewed =
        play(live, *viewedAttacker, *viewedDefender, 0x5EED0031, false, 0, 180);
    EXPECT_TRUE(battletest::sameOutcome(headless, viewed)) << battletest::describe(headless) << "\n"
                                                           << battletest::describe(viewed);
    EXPECT_EQ(viewed.seed, headless.seed);
    EXPECT_EQ(viewed.tape.size(), headless.tape.size());
    // The cannons' views show their shots; every ball is the model's.
    EXPECT_EQ(live.balls, counter.balls);
    // Without this the equal ball counts would also pass if the cannon views had shown nothing at
    // all.
    EXPECT_GT(live.shotFrames, 0);
    EXPECT_EQ(live.staleViews, 0);
    EXPECT_EQ(live.troops, viewed.tape.size());
    EXPECT_EQ(live.standingWithoutView, 0u);

    // The army carries the tape into the replay. The replay's own script is empty, so each troop
    // that appears in it comes from this tape.
    replayArmy->unserializeBattleTapeNode(viewed.tape.data(), static_cast<uint32_t>(viewed.tape.size()),
                                          viewed.seconds);
    ViewedRun replay(*replayDefender, true, {});
    const Game::HeadlessResult replayed =
        play(replay, *replayArmy, *replayDefender, viewed.seed, true, viewed.seconds, viewed.seconds);
    EXPECT_TRUE(battletest::sameOutcome(viewed, replayed)) << battletest::describe(viewed) << "\n"
                                                           << battletest::describe(replayed);
    EXPECT_EQ(replay.balls, counter.balls);
    EXPECT_EQ(replay.staleViews, 0);
}

}  // namespace
