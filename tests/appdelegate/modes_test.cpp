// The switches between build, battle, replay and visit behind the cloud transition.
#include <gtest/gtest.h>

#include "Asprite/AnimSprite.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Base/Random.h"
#include "DataManager/Localization.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/VisitManager.h"
#include "SceneManager/PromptsLayer.h"
#include "SceneManager/VillageLayer.h"
#include "UI/Guide/IntroduceLayer.h"
#include "UI/Transition/UITransitionLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "asprite/player_fixture.h"
#include "fixture.h"
#include "support/scoped_port.h"

namespace apptest {
namespace {

using Game::MainScene;

// Drives the switches between the player's own village and the battle, replay and visit modes. A
// search, replay or visit has three stages: the begin call closes the clouds and starts a timer on
// the game manager, two seconds later the other villages exist and the request goes to the test
// shard, and the test then makes the response call itself, which puts the mode on screen and
// reopens the clouds. The end calls wait two seconds as well before home returns. Relogin can
// interrupt at any stage, so the helpers look up the scene's objects again on each call instead of
// keeping pointers.
class ModesTest : public AppTest {
protected:
    // The label table is loaded in the constructor and dropped in the destructor because
    // googletest runs these outside SetUp and TearDown. The labels are therefore there before the
    // game starts and stay until teardown is over.
    ModesTest() { Game::uiLabelInit("UI"); }
    ~ModesTest() override { Game::uiLabelDestroy(); }

    void SetUp() override { startConnectedGame(); }

    // Gives null when the scene has no child under the transition tag, or when that child is of
    // another type, so tests assert on it before use. Each successful lookup also checks that the
    // clouds lie at z-order 65535.
    Game::UITransitionLayer* clouds() {
        engine::Node* n = scene()->childByTag(MainScene::kTransitionTag);
        if (n) {
            EXPECT_EQ(n->zOrder(), 65535);
        }
        return dynamic_cast<Game::UITransitionLayer*>(n);
    }
    Game::VillageLayer* layer() { return gm()->getVillageLayer(); }
    Game::Village* home() { return villages()->getHomeVillage(); }
    Game::VillageBattle* battle() { return &Game::BattleManager::getInstance()->battle().rules(); }
    // Runs one network update before reading, so that a request the game has just queued can reach
    // the shard. The result is empty when no frame arrives in time, which is why callers assert
    // has_value before they dereference it.
    std::optional<devserver::Bytes> request() {
        net()->update();
        return shard.readRequest(3000);
    }
    // Counts the game manager's pending timers under one key. A result of 1 after two presses
    // shows that the second press added no timer of its own.
    size_t timerCount(const char* key) {
        size_t n = 0;
        for (const auto& t : host.director().scheduler().timersOf(gm())) n += t.key == key;
        return n;
    }
};

// The timing is checked on both sides of each edge, at 60 frames to the second. Frame 59 still
// shows plain closed clouds and frame 60 the searching state; frame 119 has no opponent village
// yet and frame 120 has one. An unfinished building purchase is opened first to show that starting
// a search cancels it.
TEST_F(ModesTest, SearchClosesCloudsSearchesThenClearsAndSends) {
    Game::BuildManager::getInstance()->beginBuyBuilding(Game::kBuildingCannon);
    gm()->matchOpponentBegin();
    EXPECT_FALSE(Game::BuildManager::getInstance()->checkGameInBuildAddState());
    EXPECT_TRUE(gm()->getMatchInProgress());
    ASSERT_NE(clouds(), nullptr);
    EXPECT_TRUE(clouds()->isClosed());
    EXPECT_FALSE(clouds()->isSearching());

    host.step(59);
    EXPECT_FALSE(clouds()->isSearching());
    host.step(1);
    EXPECT_TRUE(clouds()->isSearching());
    EXPECT_EQ(villages()->getOpponentVillage(), nullptr);

    host.step(59);
    EXPECT_EQ(villages()->getOpponentVillage(), nullptr);
    EXPECT_FALSE(layer()->isChangingMode());
    host.step(1);
    EXPECT_NE(villages()->getOpponentVillage(), nullptr);
    // The layer enters its changing state only together with the new village, once the clouds have
    // been closed for two seconds, so the player doesn't see the jump to the start scale.
    EXPECT_TRUE(layer()->isChangingMode());
    EXPECT_FLOAT_EQ(layer()->scale(), MainScene::kStartScale);
    auto frame = request();
    ASSERT_TRUE(frame.has_value());
    devserver::FrameView v{&*frame};
    EXPECT_EQ(v.id(), 0x0400);
    // The length covers the whole frame: 4 bytes ahead of the payload plus one 4-byte user id make
    // 8, and the id is read at offset 4.
    EXPECT_EQ(v.length(), 8);
    EXPECT_EQ(v.u32(4), home()->getUID());
}

// The second press comes at frame 10. It still cancels the building purchase, but leaves the
// running timer alone: 10 + 50 frames reach the searching state at frame 60, where a restarted
// timer would need until frame 70. The last read shows that just one request went out.
TEST_F(ModesTest, DoublePressStartsOneSearch) {
    gm()->matchOpponentBegin();
    Game::BuildManager::getInstance()->beginBuyBuilding(Game::kBuildingCannon);
    host.step(10);
    gm()->matchOpponentBegin();
    EXPECT_FALSE(Game::BuildManager::getInstance()->checkGameInBuildAddState());
    EXPECT_EQ(timerCount("matchOpponentBeginWaiting"), 1u);
    host.step(50);
    EXPECT_TRUE(clouds()->isSearching()) << "the first press's timing holds";
    host.step(60);
    auto frame = request();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(devserver::FrameView{&*frame}.id(), 0x0400);
    EXPECT_FALSE(shard.readRequest(200).has_value());
}

TEST_F(ModesTest, BattleBeginsOnTheOpponentStreamAndEndsAtHome) {
    gm()->matchOpponentBegin();
    host.advance(2.0);
    Game::Village* opponent = villages()->getOpponentVillage();
    ASSERT_NE(opponent, nullptr);
    // Stands in for the end of the server's reply. The opponent village has to exist by now, since
    // this call makes it the battle's defender and the village in the scene.
    gm()->matchResponseEnd();
    EXPECT_FALSE(gm()->getMatchInProgress());
    EXPECT_EQ(gm()->getGameModeSpecificManager(), Game::BattleManager::getInstance());
    EXPECT_EQ(gm()->getVillageInScene(), opponent);
    EXPECT_EQ(Game::BattleManager::getInstance()->getVillageInScene(), opponent);
    // The scene, the HUD's mode layer and the music share one numbering: 0 is home, 1 battle, 2
    // replay and 3 visit. All three are checked because each is stored separately and could fall
    // out of step.
    EXPECT_EQ(scene()->getGameMode(), 1);
    EXPECT_EQ(scene()->getVillageModeLayer()->getCurrMode(), 1);
    EXPECT_TRUE(battle()->isMatched());
    EXPECT_EQ(battle()->getAttacker(), home());
    EXPECT_EQ(battle()->getDefender(), opponent);
    EXPECT_FALSE(battle()->isPlayback());
    EXPECT_FALSE(layer()->getOutlindDisappear());
    EXPECT_TRUE(layer()->isOutlineShown());
    EXPECT_FALSE(layer()->isChangingMode());
    EXPECT_EQ(gm()->getMusicMode(), 1);
    ASSERT_NE(clouds(), nullptr);
    EXPECT_FALSE(clouds()->isClosed());

    // One schedule feeds the battle clock: a second of frames is 120 master ticks (60 troop and
    // hero steps, 40 projectile steps, 24 defence and animation steps).
    const Game::BattleClock& clock = Game::BattleManager::getInstance()->clock();
    EXPECT_TRUE(clock.isRunning());
    EXPECT_TRUE(Game::GameEnginePlayerManager::getInstance()->followsExternalStep());
    host.step(60);
    EXPECT_EQ(clock.ticks(), 120u);
    EXPECT_EQ(clock.frames(), 60u);
    // Timers are collected by key with their call counts. One battle clock timer with 60 calls,
    // and no separate projectile or defence timers, shows that the steps are not also driven by
    // schedules of their own.
    std::map<std::string, unsigned> calls;
    for (const auto& t : host.director().scheduler().timersOf(scene())) calls[t.key] = t.calls;
    EXPECT_EQ(calls[MainScene::kBattleClockKey], 60u);
    EXPECT_EQ(calls.count("updateProjectileState"), 0u);
    EXPECT_EQ(calls.count("updateDefenceBuildingState"), 0u);

    // The battle counts its seconds on its clock and the home clock waits: a wall-clock jump
    // moves neither.
    const unsigned homeSeconds = home()->secondsUpdated();
    // One second of battle has been played, so the countdown stands at 29. If it followed the wall
    // clock, the jump of 5 below would take it to about 24.
    EXPECT_EQ(battle()->getCountDown(), 29u);
    host.jumpWallClock(5);
    host.step();
    EXPECT_EQ(battle()->getCountDown(), 29u);
    EXPECT_EQ(home()->secondsUpdated(), homeSeconds);

    // Leaving a battle takes the same 120 frames as entering one. The battle stays in the scene
    // through frame 119, and the opponent village is gone once home is back.
    gm()->onEndBattle();
    host.step(119);
    EXPECT_EQ(scene()->getGameMode(), 1);
    host.step(1);
    EXPECT_EQ(scene()->getGameMode(), 0);
    EXPECT_EQ(villages()->getOpponentVillage(), nullptr);
    EXPECT_EQ(gm()->getGameModeSpecificManager(), Game::BuildManager::getInstance());
    EXPECT_EQ(gm()->getVillageInScene(), home());
    EXPECT_EQ(scene()->getVillageModeLayer()->getCurrMode(), 0);
    EXPECT_EQ(gm()->getMusicMode(), 0);
    // The clock's timer has to leave the scene with the battle, and the animation players have to
    // return to their own timer, or they would stand still at home.
    for (const auto& t : host.director().scheduler().timersOf(scene())) {
        EXPECT_NE(t.key, MainScene::kBattleClockKey);
    }
    EXPECT_FALSE(Game::BattleManager::getInstance()->clock().isRunning());
    EXPECT_FALSE(Game::GameEnginePlayerManager::getInstance()->followsExternalStep());
}

// The battle clock through the main scene at another frame rate: the same battle time, the same
// ticks; the animation players step on its animation tick, and nothing of it runs after finish.
TEST_F(ModesTest, BattleClockDrivesThePlayersAtAnyFrameRate) {
    // At 30 frames a second each frame has to carry twice the battle time it does at 60, so a
    // clock that counted frames instead of time would fail here.
    host.director().setAnimationInterval(1.0 / 30);
    auto sheet = testsupport::loadTestSheet(host, "ticks.bin",
                                            testsupport::timedSheetBytes({std::vector<int>(200, 1)}));
    gm()->matchOpponentBegin();
    host.advance(2.0);
    gm()->matchResponseEnd();  // clears the players' list on the way
    Game::GameEnginePlayerManager* players = Game::GameEnginePlayerManager::getInstance();
    // The sprite is added after the battle has begun, because an earlier one would be lost when
    // the list is cleared. Its 200 entries leave room for the 48 steps counted below.
    Game::AnimSprite* s = Game::AnimSprite::create(sheet.get(), 0, 0, false);
    s->SetAnim(0, 0, false);
    players->addAsprite(s);
    const int before = s->getPlayer()->GetFrame();
    Game::BattleManager* manager = Game::BattleManager::getInstance();
    host.step(60);  // 2 s
    // Two seconds at 120 master ticks each give 240. The animation step runs 24 times a second, so
    // the sprite moves on by 2 * 24 = 48 frames.
    EXPECT_EQ(manager->clock().ticks(), 240u);
    EXPECT_EQ(manager->clock().seconds(), 2u);
    EXPECT_EQ(s->getPlayer()->GetFrame() - before, 48);

    // Stops the clock without leaving the battle. The tick count must then hold at 240 while the
    // sprite goes on moving, which shows that the players have been handed back to their own
    // timer.
    scene()->finishBattleSchedule();
    const int stopped = s->getPlayer()->GetFrame();
    host.step(3);
    EXPECT_EQ(manager->clock().ticks(), 240u);
    EXPECT_FALSE(players->followsExternalStep());
    EXPECT_GT(s->getPlayer()->GetFrame(), stopped) << "the players' own timer drives again";
    players->removeAsprite(s, true);
    // The frame counts in the other tests take 60 frames as one second, so the interval is put
    // back.
    host.director().setAnimationInterval(1.0 / 60);
}

TEST_F(ModesTest, CloudsOpenWithTheZoomIn) {
    gm()->matchOpponentBegin();
    host.advance(2.0);
    gm()->matchResponseEnd();
    EXPECT_FLOAT_EQ(layer()->scale(), MainScene::kStartScale);
    EXPECT_FLOAT_EQ(layer()->getTargetScale(), MainScene::kTargetScale);
    host.advance(1.3);
    EXPECT_NEAR(layer()->scale(), MainScene::kTargetScale, 1e-4);
    EXPECT_FLOAT_EQ(layer()->storedTargetScale(), 0.0f);
    EXPECT_FLOAT_EQ(layer()->getTargetScale(), layer()->scale());
}

// The battle seed is kept apart from the running generator. It is set before the replay starts and
// must come back when the response ends, whatever was drawn in between, or the replayed battle
// would roll different numbers.
TEST_F(ModesTest, ReplayRestoresTheSeedAndReturnsHome) {
    Game::setBattleSeed(123456789);
    gm()->playbackBegin(11, 22, 33);
    EXPECT_TRUE(gm()->getMatchInProgress());
    host.step(119);
    EXPECT_EQ(villages()->getOpponentVillage(), nullptr);
    host.step(1);
    ASSERT_NE(villages()->getOpponentVillage(), nullptr);
    ASSERT_NE(villages()->getChallengerVillage(), nullptr);
    auto frame = request();
    ASSERT_TRUE(frame.has_value());
    devserver::FrameView v{&*frame};
    EXPECT_EQ(v.id(), 0x0300);
    // Three 4-byte arguments after the first 4 bytes give 4 + 3 * 4 = 16. They are sent in the
    // order they were passed, at offsets 4, 8 and 12.
    EXPECT_EQ(v.length(), 16);
    EXPECT_EQ(v.u32(4), 11u);
    EXPECT_EQ(v.u32(8), 22u);
    EXPECT_EQ(v.u32(12), 33u);

    Game::Village* defender = villages()->getOpponentVillage();
    Game::Village* attacker = villages()->getChallengerVillage();
    // The battle takes its playback time from the attacker's village, so the value has to be set
    // there before the response ends.
    attacker->setPlaybackBattleTime(95);
    // Moves the generator away from the battle seed, so that the check below can pass only if the
    // replay really restores it.
    Game::setSeed(1);
    Game::randomBetween(0, 100);
    gm()->playbackResponseEnd();
    EXPECT_EQ(Game::getSeed(), 123456789u);
    EXPECT_FALSE(gm()->getMatchInProgress());
    EXPECT_EQ(scene()->getGameMode(), 2);
    EXPECT_EQ(scene()->getVillageModeLayer()->getCurrMode(), 2);
    EXPECT_EQ(gm()->getVillageInScene(), defender);
    EXPECT_TRUE(Game::BattleManager::getInstance()->getIsPlayback());
    EXPECT_TRUE(Game::BattleManager::getInstance()->getBattleBegan());
    EXPECT_TRUE(battle()->isPlayback());
    EXPECT_EQ(battle()->getAttacker(), attacker);
    EXPECT_EQ(battle()->getDefender(), defender);
    EXPECT_EQ(battle()->getPlaybackTime(), 95u);
    EXPECT_EQ(gm()->getMusicMode(), 2);

    gm()->onEndPlayback();
    host.advance(2.0);
    EXPECT_EQ(scene()->getGameMode(), 0);
    EXPECT_EQ(villages()->getOpponentVillage(), nullptr);
    EXPECT_EQ(villages()->getChallengerVillage(), nullptr);
    EXPECT_EQ(gm()->getVillageInScene(), home());
    EXPECT_FALSE(Game::BattleManager::getInstance()->getIsPlayback());
}

// The error path does not wait two seconds as the normal end does. The clouds are already closed,
// so both villages are dropped and home is back within the call itself, and the clouds then open
// on it.
TEST_F(ModesTest, ReplayErrorReturnsHomeWithAPrompt) {
    gm()->playbackBegin(1, 2, 3);
    host.advance(2.0);
    ASSERT_NE(villages()->getOpponentVillage(), nullptr);
    gm()->playbackResponseError();
    EXPECT_FALSE(gm()->getMatchInProgress());
    EXPECT_EQ(villages()->getOpponentVillage(), nullptr);
    EXPECT_EQ(villages()->getChallengerVillage(), nullptr);
    EXPECT_EQ(scene()->getGameMode(), 0);
    EXPECT_EQ(gm()->getGameModeSpecificManager(), Game::BuildManager::getInstance());
    EXPECT_EQ(gm()->getVillageInScene(), home());
    const auto lines = apptest::shownPrompts(scene());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, Game::uiLabelFind("HINT_PLAYBACK_NOT_FOUND"));
    EXPECT_EQ(lines.back().type, Game::PromptType::GoldStack);
    ASSERT_NE(clouds(), nullptr);
    EXPECT_FALSE(clouds()->isClosed());
}

// A search or a replay request the server never answers ends at the login's deadline with the
// replay's error prompt, the player's village back in the scene.
TEST_F(ModesTest, AnUnansweredSearchOrReplayReturnsHomeAtTheDeadline) {
    struct Case {
        const char* log;
        void (*begin)(Game::GameManager*);
    };
    const Case cases[] = {
        {"battle search timeout", +[](Game::GameManager* g) { g->matchOpponentBegin(); }},
        {"replay request timeout", +[](Game::GameManager* g) { g->playbackBegin(1, 2, 3); }}};
    // The deadline of 2000 ms runs from the request, which leaves two seconds after the press. At
    // 2.5 seconds only half a second has been waited and the switch is still in progress; at 4.5
    // seconds the wait is 2.5 and the deadline has passed.
    net()->setLoginDeadlineMillis(2000);
    for (const Case& c : cases) {
        c.begin(gm());
        host.advance(2.5);
        EXPECT_TRUE(gm()->getMatchInProgress()) << c.log;
        EXPECT_FALSE(host.log().contains(c.log));
        host.advance(2.0);
        EXPECT_TRUE(host.log().contains(c.log)) << c.log;
        EXPECT_FALSE(gm()->getMatchInProgress());
        EXPECT_EQ(villages()->getOpponentVillage(), nullptr);
        EXPECT_EQ(gm()->getVillageInScene(), home());
        EXPECT_EQ(gm()->getGameModeSpecificManager(), Game::BuildManager::getInstance());
        const auto lines = apptest::shownPrompts(scene());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().text, Game::uiLabelFind("HINT_PLAYBACK_NOT_FOUND"));
        host.advance(3.0);  // the clouds open
    }
    net()->setLoginDeadlineMillis(30000);
}

// While a visit is pending, the other begin calls return without effect. The replay's argument
// stays 0 and no replay timer appears, so a refused call leaves nothing behind that could run
// later.
TEST_F(ModesTest, VisitRequestBlocksOtherSwitches) {
    gm()->visitBegin(77);
    EXPECT_TRUE(gm()->getVisitInProgress());
    gm()->playbackBegin(1, 2, 3);
    EXPECT_FALSE(gm()->getMatchInProgress());
    EXPECT_EQ(gm()->getPlaybackArg(1), 0u);
    gm()->matchOpponentBegin();
    EXPECT_FALSE(gm()->getMatchInProgress());
    gm()->revengeBegin();
    EXPECT_FALSE(gm()->getMatchInProgress());
    EXPECT_EQ(timerCount("playbackBeginCallback"), 0u);
}

TEST_F(ModesTest, VisitShowsThePlayerVillageAndReturnsHome) {
    gm()->visitBegin(77);
    host.advance(2.0);
    ASSERT_NE(villages()->getPlayerVillage(), nullptr);
    auto frame = request();
    ASSERT_TRUE(frame.has_value());
    devserver::FrameView v{&*frame};
    EXPECT_EQ(v.id(), 0x0600);
    EXPECT_EQ(v.u32(4), 77u);
    Game::Village* visited = villages()->getPlayerVillage();
    gm()->visitResponseEnd();
    EXPECT_FALSE(gm()->getVisitInProgress());
    EXPECT_EQ(gm()->getGameModeSpecificManager(), Game::VisitManager::getInstance());
    EXPECT_EQ(gm()->getVillageInScene(), visited);
    EXPECT_EQ(scene()->getGameMode(), 3);
    EXPECT_EQ(scene()->getVillageModeLayer()->getCurrMode(), 3);
    EXPECT_EQ(gm()->getMusicMode(), 3);

    gm()->onEndVisit();
    host.advance(2.0);
    EXPECT_EQ(villages()->getPlayerVillage(), nullptr);
    EXPECT_EQ(scene()->getGameMode(), 0);
    EXPECT_EQ(gm()->getVillageInScene(), home());
}

// Starts at guide step 5 with the guide active. The hands are there once the battle is entered and
// go when it ends, and the end also moves the guide on to step 6.
TEST_F(ModesTest, FirstBattleOfTheGuideShowsAndRemovesTheHands) {
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    guide->setInGuideState(true);
    guide->setNowGuideStep(5);
    // Declared before the port that points to it: locals are destroyed in reverse order, so the
    // port goes first and the narrator outlives it.
    Game::IntroduceLayer narrator;
    test_support::ScopedPort<Game::IGuideObserver> observer(guide, &Game::GameGuideManager::setGuideObserver,
                                                            &narrator);
    gm()->matchOpponentBegin();
    host.advance(2.0);
    gm()->matchResponseEnd();
    EXPECT_TRUE(layer()->hasGuideHands());
    gm()->onEndBattle();
    host.advance(2.0);
    EXPECT_FALSE(layer()->hasGuideHands());
    EXPECT_EQ(narrator.shownStep(), 6u);  // the battle's step is done: the next one shows
}

// The middle is the visible origin plus half the visible size, since the visible area need not
// start at zero. It is checked straight after the response, before a frame of the zoom has run.
TEST_F(ModesTest, TheZoomInCentresOnTheVisibleMiddle) {
    gm()->visitBegin(5);
    host.advance(2.0);
    gm()->visitResponseEnd();
    auto& d = host.director();
    const engine::Vec2 centre(d.visibleOrigin().x + d.visibleSize().width / 2,
                              d.visibleOrigin().y + d.visibleSize().height / 2);
    EXPECT_FLOAT_EQ(layer()->getPositionInCenter().x, centre.x);
    EXPECT_FLOAT_EQ(layer()->getPositionInCenter().y, centre.y);
}

// Unlike a search, a revenge puts the layer into its changing state within the call, with no
// frames stepped. A second press while it is in progress adds no second timer.
TEST_F(ModesTest, RevengeClearsAndClosesTheClouds) {
    gm()->revengeBegin();
    EXPECT_TRUE(gm()->getMatchInProgress());
    EXPECT_TRUE(layer()->isChangingMode());
    ASSERT_NE(clouds(), nullptr);
    EXPECT_TRUE(clouds()->isClosed());
    gm()->revengeBegin();
    EXPECT_EQ(timerCount("revengeBeginCallback"), 1u);
}

// A relogin in the middle of a switch (the fatal dialog's confirm) starts over: the pending cloud
// steps of the old session must not run on the new one.
TEST_F(ModesTest, ReloginDropsThePendingCloudSteps) {
    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and the braced list needs one common type.
    for (auto begin :
         {+[](Game::GameManager* g) { g->matchOpponentBegin(); },
          +[](Game::GameManager* g) { g->onEndBattle(); }, +[](Game::GameManager* g) { g->visitBegin(7); }}) {
        // Leaves out waitForStartGame, which belongs to starting the game and not to a cloud step,
        // and may be pending after a relogin.
        auto steps = [this] {
            size_t n = 0;
            for (const auto& t : host.director().scheduler().timersOf(gm()))
                n += !(t.key == "waitForStartGame");
            return n;
        };
        begin(gm());
        ASSERT_EQ(steps(), 1u);
        gm()->relogin();
        ASSERT_NE(scene(), nullptr);
        EXPECT_EQ(steps(), 0u);
        // Three seconds is longer than the two a cloud step needs, so a timer that survived the
        // relogin would have fired and shown itself by now.
        host.step(180);
        EXPECT_EQ(scene()->childByTag(MainScene::kTransitionTag), nullptr);
        EXPECT_FALSE(gm()->getMatchInProgress());
        EXPECT_FALSE(gm()->getVisitInProgress());
    }
}

// A relogin while a visit, a battle or a replay is on screen leaves no village of that mode behind:
// after the next login a visit and a replay go out and their clouds open as on a fresh login.
TEST_F(ModesTest, ReloginInAnyModeLetsTheNextVisitAndReplayGoOut) {
    struct Case {
        const char* name;
        void (*begin)(Game::GameManager*);
        void (*enter)(Game::GameManager*);
    };
    const Case cases[] = {
        {"visit", [](Game::GameManager* g) { g->visitBegin(5); },
         [](Game::GameManager* g) { g->visitResponseEnd(); }},
        {"battle", [](Game::GameManager* g) { g->matchOpponentBegin(); },
         [](Game::GameManager* g) { g->matchResponseEnd(); }},
        {"replay", [](Game::GameManager* g) { g->playbackBegin(1, 2, 3); },
         [](Game::GameManager* g) { g->playbackResponseEnd(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.begin(gm());
        host.advance(2.0);
        // Takes the mode's own request off the shard and proves that it was sent before the
        // response is played.
        ASSERT_TRUE(request().has_value());
        c.enter(gm());
        ASSERT_NE(scene()->getGameMode(), 0);

        gm()->relogin();
        EXPECT_FALSE(Game::GameEnginePlayerManager::getInstance()->followsExternalStep());
        for (const auto& t : host.director().scheduler().timersOf(scene())) {
            EXPECT_NE(t.key, MainScene::kBattleClockKey);
        }
        EXPECT_EQ(villages()->getOpponentVillage(), nullptr);
        EXPECT_EQ(villages()->getChallengerVillage(), nullptr);
        EXPECT_EQ(villages()->getPlayerVillage(), nullptr);
        EXPECT_EQ(battle()->getAttacker(), nullptr);
        EXPECT_EQ(battle()->getDefender(), nullptr);
        EXPECT_FALSE(battle()->isMatched());

        host.step();
        // Goes through a whole new login, because the visit and replay below need a started game
        // and a connection before they can send anything.
        gm()->beginLogin();
        startGame();
        ASSERT_NE(layer(), nullptr);
        ASSERT_TRUE(connect());

        gm()->visitBegin(77);
        host.advance(2.0);
        auto visit = request();
        ASSERT_TRUE(visit.has_value());
        EXPECT_EQ(devserver::FrameView{&*visit}.id(), 0x0600);
        gm()->visitResponseEnd();
        ASSERT_NE(clouds(), nullptr);
        EXPECT_FALSE(clouds()->isClosed());
        gm()->onEndVisit();
        host.advance(2.0);

        gm()->playbackBegin(11, 22, 33);
        host.advance(2.0);
        auto replay = request();
        ASSERT_TRUE(replay.has_value());
        EXPECT_EQ(devserver::FrameView{&*replay}.id(), 0x0300);
        gm()->playbackResponseEnd();
        ASSERT_NE(clouds(), nullptr);
        EXPECT_FALSE(clouds()->isClosed());
        EXPECT_EQ(scene()->getGameMode(), 2);
        gm()->onEndPlayback();
        host.advance(2.0);
        // The next case begins from home, so a mode left on screen here would spoil it.
        ASSERT_EQ(scene()->getGameMode(), 0);
    }
}

}  // namespace
}  // namespace apptest
