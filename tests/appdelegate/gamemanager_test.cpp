// The game manager: start of the game, the frame (idle mode, the no-touch kick, the lost
// connection, the clocks), relogin and the enter-game message.
#include <gtest/gtest.h>

#include "AppDelegate/AnalyticsEvents.h"
#include "AppDelegate/UILoadingLayer.h"
#include "Asprite/AspriteManager.h"
#include "Audio/AudioManager.h"
#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/Localization.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/VisitManager.h"
#include "GameObject/Building/BuildingView.h"
#include "Protocol/Login.h"
#include "SceneManager/PromptsLayer.h"
#include "SceneManager/VillageLayer.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Widgets/PopYesOrNoLayer.h"
#include "engine/audio.h"
#include "engine/test/touch_injector.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"
#include "engine/user_settings.h"
#include "fixture.h"
#include "platform/analytics.h"
#include "platform/java.h"

namespace apptest {
namespace {

using Game::MainScene;

// The line a message box writes to the log when it opens. Labels are looked up at the time of the
// call, so they must be loaded, which the fixture below does. Counting these lines tells how often
// a dialog was shown, even after it was closed.
std::string dialogLine(const char* key) { return std::string("message box: ") + Game::uiLabelFind(key); }

// Adds the label texts and the way into a running game. Its helpers work on the live scene and on
// nowtime(), so they can be used again after a relogin has replaced the scene.
class GameManagerTest : public AppTest {
protected:
    // The base class is constructed first, so the host and its resource root exist when the labels
    // are read. They are released before the base is torn down.
    GameManagerTest() { Game::uiLabelInit("UI"); }
    ~GameManagerTest() override { Game::uiLabelDestroy(); }

    // Loading done, the home village streamed, the game started (no intro video unless asked).
    void toGame(bool video = false) {
        // The order matters: the film's tag must be stored before the start, and beginLogin has to
        // come before startGame so that there is a home village to enter. No connection is opened,
        // so tests that need one call connect() themselves.
        launchToLoading();
        if (!video) engine::userSettings().setBool("playCGTag", true);
        gm()->beginLogin();
        startGame();
        ASSERT_NE(gm()->getVillageLayer(), nullptr);
    }
    // Null before beginLogin and again after a relogin, so the pointer should be fetched anew and
    // not kept across one.
    Game::Village* home() { return villages()->getHomeVillage(); }
    // Time passes in the background of frames until nowtime() reaches `t`, then one frame.
    void frameAt(uint32_t t) {
        while (Game::nowtime() < t) host.jumpWallClock(1);
        // The jumps run no frames, so this one frame sees the whole gap at once. If the time has
        // already been reached, the frame still runs.
        host.step();
    }
    // Presses cancel on the latest box: it closes, and the fatal dialogs re-arm the reminder.
    void cancelDialog() {
        // The last box among the scene's children is taken as the latest. The count at the end
        // proves that exactly one box closed, and it would also fail if no cancel button was
        // found.
        std::vector<Game::MessageBoxLayer*> boxes = openBoxes();
        ASSERT_FALSE(boxes.empty());
        for (engine::ui::Button* b : engine::test::findAllOf<engine::ui::Button>(boxes.back())) {
            if (b->tag() != Game::kMessageBoxCancelTag) continue;
            engine::test::TouchInjector().tapNode(b);
            // The tap closes the box, so the remaining button pointers in the list may no longer
            // be valid and the loop has to stop.
            break;
        }
        ASSERT_EQ(openBoxes().size(), boxes.size() - 1);
    }
    // Looks at the scene's direct children and does not search deeper, in the order the scene
    // keeps them.
    std::vector<Game::MessageBoxLayer*> openBoxes() {
        std::vector<Game::MessageBoxLayer*> out;
        for (engine::Node* c : scene()->children())
            if (auto* b = dynamic_cast<Game::MessageBoxLayer*>(c)) out.push_back(b);
        return out;
    }
};

TEST_F(GameManagerTest, StartGameBuildsTheSceneInOrder) {
    launchToLoading();
    gm()->beginLogin();
    ASSERT_NE(home(), nullptr);
    gm()->endLoading();
    // Loading alone is finished, and three frames must not start the game: it waits for the login
    // as well.
    host.step(3);
    EXPECT_EQ(gm()->getVillageLayer(), nullptr) << "login not done yet";
    gm()->endLogin(0);
    // A half-speed scheduler is set up on purpose, so that the value of 1 below proves the start
    // restores normal speed.
    host.director().scheduler().setTimeScale(0.5f);
    host.log().clear();
    host.step();

    EXPECT_FLOAT_EQ(host.director().scheduler().timeScale(), 1.0f);
    EXPECT_EQ(scene()->childByTag(MainScene::kLoadingTag), nullptr);
    Game::VillageLayer* layer = gm()->getVillageLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer, scene()->getVillageLayer());
    EXPECT_EQ(layer->zOrder(), 0);
    EXPECT_EQ(layer->getGameMode(), 0);
    EXPECT_EQ(scene()->getGameMode(), 0);
    // All three mode managers get the scene and the layer at the start, not just the build manager
    // that is active in mode 0. Switching modes later can therefore rely on them.
    for (Game::GameModeSpecificManager* m : std::initializer_list<Game::GameModeSpecificManager*>{
             Game::BattleManager::getInstance(), Game::BuildManager::getInstance(),
             Game::VisitManager::getInstance()}) {
        EXPECT_EQ(m->getMainScene(), scene());
        EXPECT_EQ(m->getVillageLayer(), layer);
    }
    EXPECT_EQ(gm()->getGameModeSpecificManager(), Game::BuildManager::getInstance());
    EXPECT_EQ(gm()->getVillageInScene(), home());
    EXPECT_EQ(Game::BuildManager::getInstance()->getVillageInScene(), home());
    EXPECT_TRUE(home()->loginEnded());

    Game::VillageModeLayer* hud = scene()->getVillageModeLayer();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->zOrder(), 2);
    EXPECT_EQ(hud->getCurrMode(), 0);
    // The home HUD and its chat panel observe the village themselves from their making; the HUD
    // root joins at the start.
    ASSERT_EQ(home()->observers().size(), 3u);
    auto* homeHud = dynamic_cast<Game::BuildUILayer*>(hud->getModeUI(0));
    ASSERT_NE(homeHud, nullptr);
    EXPECT_EQ(home()->observers()[0], homeHud);
    EXPECT_EQ(home()->observers()[1], static_cast<Game::IVillageObserver*>(homeHud->leftPanel()));
    EXPECT_EQ(home()->observers()[2], hud);
    auto* pop = scene()->childByTag(MainScene::kBuildPopTag);
    ASSERT_NE(dynamic_cast<Game::PopYesOrNoLayer*>(pop), nullptr);
    EXPECT_EQ(pop->zOrder(), 1);
    ASSERT_NE(scene()->getPromptsLayer(), nullptr);
    EXPECT_EQ(scene()->getPromptsLayer()->zOrder(), 65535);
    int masks = 0;
    // The pop layer sits at z-order 1 too, so the order alone cannot single out the mask and the
    // tag of -1 is tested with it. The condition adds 0 or 1 for each child.
    for (engine::Node* c : scene()->children()) masks += c->zOrder() == 1 && c->tag() == -1;
    EXPECT_EQ(masks, 1) << "the mask from MaskLayer.ccbi";
    auto* watcher = scene()->childByTag(MainScene::kTouchMaskTag);
    ASSERT_NE(dynamic_cast<Game::TouchMaskLayer*>(watcher), nullptr);
    EXPECT_EQ(watcher->zOrder(), 99999);

    // Both clocks start at the moment the game does. Otherwise the time spent on logo and loading
    // would count as idle time or be replayed on the village.
    EXPECT_EQ(gm()->getLastTouchTime(), Game::nowtime());
    EXPECT_EQ(gm()->getLastHomeUpdate(), Game::nowtime());
    EXPECT_EQ(gm()->getMusicMode(), 0);
    EXPECT_EQ(engine::audio().musicPath(), Game::audioMusicFiles[Game::AudioManager::getMusicOfGameMode(0)]);
    EXPECT_TRUE(engine::audio().musicLoops());
    // The waiting callback has to be gone once it succeeded, or it would try to start the game
    // again on a later frame.
    EXPECT_FALSE(host.director().scheduler().isScheduled(gm(), "waitForStartGame"));
    EXPECT_TRUE(host.log().contains("village:0, end login"));

    // The intro video, the first time.
    EXPECT_TRUE(home()->getFinishPlayCG());
    EXPECT_TRUE(gm()->getisVideoPlayeing());
    EXPECT_EQ(platform::java::simulatedJava().callsOf("playVideoCG").size(), 1u);
    // Dropping the values in memory forces a read from disk, so the tag is known to be saved and
    // the film will not play at the next launch.
    engine::userSettings().reset();
    EXPECT_TRUE(engine::userSettings().getBool("playCGTag", false));
    // The black cover over the start of the video (the lost-server box and the prompts layer are
    // colour layers too).
    auto blackCovers = [this] {
        int n = 0;
        for (engine::Node* c : scene()->children())
            n += dynamic_cast<engine::ColorLayer*>(c) && !dynamic_cast<Game::MessageBoxLayer*>(c) &&
                 !dynamic_cast<Game::PromptsLayer*>(c) && c->zOrder() == 65535;
        return n;
    };
    EXPECT_EQ(blackCovers(), 1);
    // The cover lasts about two seconds; the extra 0.05 keeps the check clear of the frame on
    // which it goes.
    host.advance(2.05);
    EXPECT_EQ(blackCovers(), 0);
    // The stand-in's video ends on the next frame.
    EXPECT_FALSE(gm()->getisVideoPlayeing());
}

TEST_F(GameManagerTest, StoredCGTagPlaysNoVideoButMarksTheVillage) {
    toGame(false);
    // The village is marked in either case, so code that waits for the film does not hang when it
    // was skipped.
    EXPECT_TRUE(home()->getFinishPlayCG());
    EXPECT_FALSE(gm()->getisVideoPlayeing());
    EXPECT_TRUE(platform::java::simulatedJava().callsOf("playVideoCG").empty());
}

TEST_F(GameManagerTest, StartGameWithoutASceneStartsNothing) {
    // Without a main scene nothing can start (the village layer has nowhere to go).
    launchToLoading();
    // The scene is taken away after the launch and startGame is called directly, without the
    // scheduled wait for loading and login in between.
    gm()->setMainScene(nullptr);
    gm()->startGame();
    EXPECT_EQ(gm()->getVillageLayer(), nullptr);
}

TEST_F(GameManagerTest, EnterGameMessageBytes) {
    launchToLoading();
    ASSERT_TRUE(connect());
    gm()->beginLogin();
    // beginLogin alone does not put the bytes on the wire that the peer reads; the client's update
    // has to run first.
    net()->update();
    auto frame = shard.readRequest(3000);
    ASSERT_TRUE(frame.has_value());
    // The sizes add up as 4 bytes of length and id, 4 of user id, 64 of device id and two fields
    // of 4, which makes 80. A change to one field moves the offsets used below.
    ASSERT_EQ(frame->size(), 80u);
    devserver::FrameView v{&*frame};
    EXPECT_EQ(v.length(), 80);
    EXPECT_EQ(v.id(), 0x0020);
    EXPECT_EQ(v.u32(4), 4242u);
    std::vector<uint8_t> uuid(frame->begin() + 8, frame->begin() + 72);
    // The device id has a fixed width of 64 bytes. "device-under-test" fills 17 of them and the
    // other 47 must be zero, so leftover memory in the field would fail the comparison.
    std::vector<uint8_t> expected(64, 0);
    const std::string id = "device-under-test";
    std::copy(id.begin(), id.end(), expected.begin());
    EXPECT_EQ(uuid, expected);
    EXPECT_EQ(v.u32(72), 0u);
    EXPECT_EQ(v.u32(76), 5u);
    auto alias = platform::java::simulatedJava().callsOf("setJPushAlias");
    ASSERT_EQ(alias.size(), 1u);
    // The user id goes to Java as a 64-bit value although the message carries it in 32 bits, so
    // std::get has to name int64_t.
    EXPECT_EQ(std::get<int64_t>(alias[0].args.at(0)), 4242);
    EXPECT_TRUE(host.log().contains("login uid:4242"));
}

TEST_F(GameManagerTest, NoTouchKickAfterMoreThan599Seconds) {
    toGame();
    ASSERT_TRUE(connect());
    host.step();
    // Times are taken relative to the recorded touch and not to the start of the test, since
    // frames have passed since.
    const uint32_t t0 = gm()->getLastTouchTime();
    frameAt(t0 + 599);
    EXPECT_EQ(logCount(dialogLine("WARNNING_ANYONE_HERE")), 0u);
    EXPECT_TRUE(net()->active());
    // At 599 seconds nothing happens and at 600 the player is kicked: a dialog appears and the
    // connection is closed.
    frameAt(t0 + 600);
    EXPECT_EQ(logCount(dialogLine("WARNNING_ANYONE_HERE")), 1u);
    EXPECT_FALSE(net()->active());
    EXPECT_TRUE(gm()->getLostNotified());
    // The kick closed the connection, which would normally raise the lost-server dialog. The
    // notified flag holds it back, and neither dialog appears in the 120 frames and 30 seconds
    // that follow.
    host.step(120);
    frameAt(Game::nowtime() + 30);
    EXPECT_EQ(logCount(dialogLine("WARNNING_LOST_SERVER")), 0u);
    EXPECT_EQ(logCount(dialogLine("WARNNING_ANYONE_HERE")), 1u);
}

// The server's time sync may set the clock back a little past the last touch: that is no idle
// time, and the kick waits its full 600 s from the touch.
TEST_F(GameManagerTest, AClockSetBackPastTheLastTouchKicksNobody) {
    toGame();
    ASSERT_TRUE(connect());
    host.step();
    const uint32_t touched = gm()->getLastTouchTime();
    // The clock now stands five seconds before the touch. In unsigned 32-bit arithmetic the
    // difference of -5 would be 4294967291, far above 599, so a plain subtraction would kick the
    // player on the next frame.
    Game::syncServerTime(touched - 5);
    host.step();
    EXPECT_EQ(logCount(dialogLine("WARNNING_ANYONE_HERE")), 0u);
    EXPECT_TRUE(net()->active());
    frameAt(touched + 600);
    EXPECT_EQ(logCount(dialogLine("WARNNING_ANYONE_HERE")), 1u);
}

TEST_F(GameManagerTest, NoKickBeforeTheHomeVillageIsStreamed) {
    launchToLoading();
    ASSERT_TRUE(connect());
    // 900 seconds are well past the limit, but beginLogin was not called, so there is no home
    // village and the check must not run.
    host.jumpWallClock(900);
    host.step();
    EXPECT_EQ(logCount(dialogLine("WARNNING_ANYONE_HERE")), 0u);
    EXPECT_TRUE(net()->active());
}

TEST_F(GameManagerTest, LostServerDialogOnceThenAgainAfterCancel) {
    toGame();
    ASSERT_TRUE(connect());
    host.step();
    dropConnection();
    // The client finds out about the closed end when it polls, so a few frames are allowed for it.
    host.step(3);
    EXPECT_FALSE(net()->active());
    EXPECT_EQ(logCount(dialogLine("WARNNING_LOST_SERVER")), 1u);
    // The connection stays down for another 60 frames, and still the dialog is not repeated on
    // each of them.
    host.step(60);
    EXPECT_EQ(logCount(dialogLine("WARNNING_LOST_SERVER")), 1u);

    cancelDialog();
    // Cancelling starts a wait of its own. With the time noted here as 0, the dialog stays away at
    // 15 and returns at 16.
    const uint32_t armed = gm()->getLostRearmTime();
    EXPECT_TRUE(gm()->getLostRearmEnabled());
    frameAt(armed + 15);
    EXPECT_EQ(logCount(dialogLine("WARNNING_LOST_SERVER")), 1u);
    frameAt(armed + 16);
    EXPECT_EQ(logCount(dialogLine("WARNNING_LOST_SERVER")), 2u);
    // The second dialog uses up the reminder. It takes another cancel to arm it again, so the
    // count is still two at 60 seconds.
    EXPECT_FALSE(gm()->getLostRearmEnabled());
    frameAt(armed + 60);
    EXPECT_EQ(logCount(dialogLine("WARNNING_LOST_SERVER")), 2u);
}

TEST_F(GameManagerTest, NoReminderOnceTheConnectionIsBack) {
    toGame();
    ASSERT_TRUE(connect());
    host.step();
    dropConnection();
    host.step(3);
    EXPECT_EQ(logCount(dialogLine("WARNNING_LOST_SERVER")), 1u);
    cancelDialog();
    // The connection returns while the reminder is armed. At 20 seconds, past the 16 at which it
    // would be due, nothing is shown because there is no loss to report.
    ASSERT_TRUE(connect());
    const uint32_t armed = gm()->getLostRearmTime();
    frameAt(armed + 20);
    EXPECT_EQ(logCount(dialogLine("WARNNING_LOST_SERVER")), 1u);
}

TEST_F(GameManagerTest, ConfirmOfTheFatalDialogRelogsIn) {
    toGame();
    // The handler tells the buttons apart by the sender's tag, so a bare node with tag 1 is enough
    // to stand for confirm.
    engine::Node confirm;
    confirm.setTag(1);
    scene()->onApplicationTerminate(&confirm, nullptr);
    EXPECT_TRUE(host.log().contains("RELOGIN"));
    host.log().clear();
    // A null sender counts as not confirmed: no relogin, but the reminder is armed, just as after
    // cancel. The log was cleared so that the first call's line does not interfere.
    scene()->onApplicationTerminate(nullptr, nullptr);
    EXPECT_FALSE(host.log().contains("RELOGIN"));
    EXPECT_TRUE(gm()->getLostRearmEnabled());
}

TEST_F(GameManagerTest, IdleModeJustAbove100SecondsInBuildModeOnly) {
    toGame();
    auto* build = dynamic_cast<Game::BuildUILayer*>(scene()->getVillageModeLayer()->getCurUILayer());
    ASSERT_NE(build, nullptr);
    // The building table is shared by the process and may already be loaded, so it is read just
    // when the cannon's row is missing.
    const bool tables = Game::findBuilding(Game::kBuildingCannon, 1) != nullptr;
    ASSERT_TRUE(tables || Game::loadBuildingTable("CSV"));
    Game::Building* cannon =
        Game::Building::create(home(), Game::allocateBuildingId(home()), Game::kBuildingCannon, 1, 0, 0);
    ASSERT_TRUE(home()->addBuilding(cannon));
    // Something has to be selected, or the null selection checked after entering idle mode would
    // prove nothing.
    Game::BuildManager::getInstance()->selectBuilding(cannon);

    gm()->setLeisureTime(100.0f);
    // A step of zero leaves the idle time at exactly 100, which is not enough. The next step
    // brings it to 100.001 and idle mode begins, so the comparison is a strict one.
    host.director().step(0.0f);
    EXPECT_FALSE(gm()->getisLeisure());
    host.director().step(0.001f);
    EXPECT_TRUE(gm()->getisLeisure());
    EXPECT_TRUE(build->isInLeisureMode());
    // Set while the HUD slides out and cleared when the slide has finished. Idle time does not
    // count in between, as the next test shows.
    EXPECT_TRUE(gm()->getisintoLeisure());
    EXPECT_EQ(Game::BuildManager::getInstance()->getSelectedBuilding(), nullptr);
    host.advance(0.6);  // past the 0.5 s slide-out
    EXPECT_FALSE(gm()->getisintoLeisure());
}

TEST_F(GameManagerTest, IdleTimeCountsOnlyInBuildModeOutsideTheGuide) {
    toGame();
    // Starting from mode 0 with neither guide nor animation, which is the single row that counts,
    // the others change one condition each, so a failure names the condition that was ignored.
    struct Case {
        int mode;
        bool guide;
        bool animating;
        bool counts;
    } cases[] = {{0, false, false, true},  {1, false, false, false}, {2, false, false, false},
                 {3, false, false, false}, {0, true, false, false},  {0, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " guide " << c.guide << " anim " << c.animating);
        gm()->getVillageLayer()->setGameMode(c.mode);
        Game::GameGuideManager::getInstance()->setInGuideState(c.guide);
        gm()->setisintoLeisure(c.animating);
        // Reset for each row, since time counted by an earlier one would make a later row look as
        // if it counted.
        gm()->setLeisureTime(0);
        host.director().step(0.5f);
        EXPECT_EQ(gm()->getLeisureTime() > 0, c.counts);
    }
}

TEST_F(GameManagerTest, PausedAppOnlyCountsIdleTime) {
    toGame();
    appPause = true;
    const uint32_t homeBefore = gm()->getLastHomeUpdate();
    gm()->setLeisureTime(0);
    // Five seconds pass during the pause. The idle time grows, but the home village's clock and
    // its updated seconds stay where they were.
    host.jumpWallClock(5);
    host.step();
    EXPECT_GT(gm()->getLeisureTime(), 0.0f);
    EXPECT_EQ(gm()->getLastHomeUpdate(), homeBefore);
    EXPECT_EQ(home()->secondsUpdated(), 0u);
    appPause = false;
    host.step();
    // The first frame after the pause makes up for all five seconds at once, so time in the pause
    // is delayed and not lost.
    EXPECT_EQ(home()->secondsUpdated(), 5u);
}

TEST_F(GameManagerTest, VisitModeHoldsTheHomeClockAndBuildModeCatchesUp) {
    toGame();
    gm()->getVillageLayer()->setGameMode(3);
    // The village may have been updated already, so the checks below use the difference from this
    // value.
    const unsigned before = home()->secondsUpdated();
    host.jumpWallClock(600);
    // Ten frames in visit mode leave the home village untouched, although ten minutes have gone
    // by.
    host.step(10);
    EXPECT_EQ(home()->secondsUpdated(), before);
    gm()->getVillageLayer()->setGameMode(0);
    host.step();
    EXPECT_GE(home()->secondsUpdated() - before, 600u);
    // The lower bound is the jump itself; the extra second allows for the frames, which may carry
    // the clock over one more full second.
    EXPECT_LE(home()->secondsUpdated() - before, 601u);
    EXPECT_EQ(gm()->getLastHomeUpdate(), Game::nowtime());
    EXPECT_EQ(gm()->getLastBattleUpdate(), Game::nowtime());
}

TEST_F(GameManagerTest, ReloginIsIgnoredWhileAVideoPlays) {
    toGame(true);
    ASSERT_TRUE(gm()->getisVideoPlayeing());
    // The request is dropped and not kept for later: after the film ends, relogin has to be called
    // again.
    gm()->relogin();
    EXPECT_FALSE(host.log().contains("RELOGIN"));
    host.step();  // the video's end arrives
    ASSERT_FALSE(gm()->getisVideoPlayeing());
    gm()->relogin();
    EXPECT_TRUE(host.log().contains("RELOGIN"));
}

TEST_F(GameManagerTest, ReloginStartsOverWithFreshManagers) {
    toGame();
    ASSERT_TRUE(connect());
    Game::BuildManager* oldBuild = Game::BuildManager::getInstance();
    Game::BattleManager* oldBattle = Game::BattleManager::getInstance();
    MainScene* oldScene = scene();
    // Creates the instance in case there is none yet, so that its absence afterwards means the
    // relogin released it.
    AspriteManager::getInstance();
    // A state that differs from a fresh one is needed to see that the guide was reset.
    Game::GameGuideManager::getInstance()->setInGuideState(true);
    gm()->relogin();
    EXPECT_FALSE(net()->active());
    EXPECT_NE(Game::BuildManager::getInstance(), oldBuild);
    EXPECT_NE(Game::BattleManager::getInstance(), oldBattle);
    EXPECT_FALSE(Game::GameGuideManager::getInstance()->checkIsInGuideState());
    EXPECT_FALSE(AspriteManager::hasInstance());
    // Login data, both progress flags and the mode manager are back to their state before a login,
    // and the waiting callback is scheduled again, so the normal start can run a second time.
    EXPECT_EQ(home(), nullptr);
    EXPECT_FALSE(gm()->getLoginDone());
    EXPECT_FALSE(gm()->getLoadingDone());
    EXPECT_EQ(gm()->getGameModeSpecificManager(), nullptr);
    EXPECT_TRUE(host.director().scheduler().isScheduled(gm(), "waitForStartGame"));
    ASSERT_NE(scene(), oldScene);
    // No logo the second time: the loading layer at once.
    EXPECT_NE(scene()->childByTag(MainScene::kLoadingTag), nullptr);
    // The new scene is handed to the director during the relogin but becomes the running one with
    // the next frame.
    host.step();
    EXPECT_EQ(host.director().runningScene(), scene());
}

TEST_F(GameManagerTest, SdkmovaTokenResumesTheLoadingLayerOrRelogsIn) {
    launchToLoading();
    auto* loading = dynamic_cast<Game::UILoadingLayer*>(scene()->childByTag(MainScene::kLoadingTag));
    ASSERT_NE(loading, nullptr);
    // Pausing by hand gives the token something to resume; an unpaused layer would pass the check
    // below without any effect of the call.
    loading->setPaused(true);
    Game::NativeEntries::sendTokenSdkmova(9, "secret-token");
    EXPECT_TRUE(gm()->getisLogin());
    EXPECT_FALSE(loading->isPaused());
    EXPECT_FALSE(host.log().contains("RELOGIN"));
    // With the loading layer gone there is nothing to resume, so the same token now leads to a
    // relogin.
    scene()->removeChildByTag(MainScene::kLoadingTag);
    Game::NativeEntries::sendTokenSdkmova(9, "secret-token");
    EXPECT_TRUE(host.log().contains("RELOGIN"));
    // The log has not been cleared since the launch, so this covers both calls: the token must not
    // be written to it.
    EXPECT_FALSE(host.log().contains("secret-token"));
}

TEST_F(GameManagerTest, MatchCostNeedsTroops) {
    toGame();
    EXPECT_FALSE(gm()->matchCost(false));
    ASSERT_FALSE(apptest::shownPrompts(scene()).empty());
    EXPECT_EQ(apptest::shownPrompts(scene()).back().text, Game::uiLabelFind("HINT_NEED_TROOP"));
    // The key packs two numbers, here 1 in the upper half and 1 in the lower, giving 65537. Five
    // troops under it are enough to get past the first check.
    home()->troops()[(1 << 16) | 1] = 5;
    home()->setTownHallLevel(1);
    home()->changeGoldCurrent(100);
    // No town-hall table: no search and nothing spent.
    Game::purgeHallLevelTable();
    EXPECT_FALSE(gm()->matchCost(false));
    EXPECT_EQ(home()->getGoldCurrent(), 100u);

    ASSERT_TRUE(Game::loadHallLevelTable("CSV"));
    // The price is read from the table and not written here, so the test holds when the table
    // changes, as long as the price lies above 0 and within the 100 gold given.
    const uint32_t cost = Game::findHallLevel(1)->MatchCost;
    ASSERT_GT(cost, 0u);
    EXPECT_TRUE(gm()->matchCost(false));
    EXPECT_EQ(home()->getGoldCurrent(), 100u - cost);
    // One coin short of the price. The search is refused and the gold must be left as it was, with
    // no partial payment.
    home()->changeGoldCurrent(cost - 1);
    EXPECT_FALSE(gm()->matchCost(false));
    EXPECT_EQ(home()->getGoldCurrent(), cost - 1);
    // The table is shared by the process and would otherwise stay loaded for the tests that
    // follow.
    Game::purgeHallLevelTable();
}

// Without troops the guide points at the first barrack of the village on screen.
TEST_F(GameManagerTest, MatchCostWithoutTroopsPointsAtTheBarrack) {
    // Plays both the observer and the view of a building and notes the calls in one list, so their
    // order can be checked too.
    struct BarrackView : Game::IBuildingObserver, Game::IBuildingView {
        void addGameGuideArrow() override { calls.push_back("add"); }
        void changeGameGuideArrowPos(Game::GameGuideArrowPos pos) override {
            calls.push_back("pos " + std::to_string(pos));
        }
        std::vector<std::string> calls;
    } view;
    toGame();
    home()->troops().clear();
    // Remembers whether this test loads the table, because in that case it also has to remove the
    // table and the barrack at the end.
    const bool loaded = !Game::findBuilding(Game::kBuildingBarrack, 1);
    if (loaded) {
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
    }
    Game::Building* barrack = home()->getBuilding(Game::kBuildingBarrack);
    if (!barrack) {
        barrack = Game::Building::create(home(), Game::allocateBuildingId(home()), Game::kBuildingBarrack, 1,
                                         30, 30);
        ASSERT_NE(barrack, nullptr);
        ASSERT_TRUE(home()->addBuilding(barrack));
    }
    // The real observer is kept so that it can be put back. The recording view is a local object,
    // while the village goes on living after this test body ends.
    Game::IBuildingObserver* shown = barrack->getBuildingObserver();
    barrack->setBuildingObserver(&view);
    Game::BuildingViews::add(barrack->getId(), &view);
    EXPECT_FALSE(gm()->matchCost(false));
    barrack->setBuildingObserver(shown);
    // The cast gives null when the barrack had no observer or when its observer is not a view, so
    // the entry never keeps pointing at the local object.
    Game::BuildingViews::add(barrack->getId(), dynamic_cast<Game::IBuildingView*>(shown));
    // The arrow has to be added before it is positioned. Position 0 is the number of the enum
    // value passed.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"add", "pos 0"}));
    EXPECT_EQ(apptest::shownPrompts(scene()).back().text, Game::uiLabelFind("HINT_NEED_TROOP"));
    if (loaded) {
        // The barrack goes first, while the table it was created from is still loaded.
        home()->deleteBuilding(barrack);
        Game::purgeBuildingTable();
    }
}

TEST_F(GameManagerTest, EndFightWaitingRestartsLoadingWithoutCleanup) {
    toGame();
    Game::BuildManager* build = Game::BuildManager::getInstance();
    gm()->endFightWaiting();
    // The same pointer means the managers were kept, unlike after a relogin, which replaces them
    // although both paths bring back the loading layer.
    EXPECT_EQ(Game::BuildManager::getInstance(), build);
    EXPECT_NE(scene()->childByTag(MainScene::kLoadingTag), nullptr);
    EXPECT_FALSE(host.log().contains("RELOGIN"));
}

TEST_F(GameManagerTest, AnalyticsEventsAfterLoginCarryTheTownHallLevel) {
    namespace ta = platform::analytics;
    // The recorder is shared by the process, so events from earlier tests are dropped first.
    ta::recorder().clear();
    // Sent before the launch, when there is no home village to ask for a level. The event is still
    // reported, with level 0, and is the first of the three expected below.
    flurry_clan_chat();
    toGame();
    flurry_clan_chat();
    // The level is read when an event is sent, not stored at login: the call before this line
    // still reports 0 and the one after it reports 6.
    home()->setTownHallLevel(6);
    flurry_clan_chat();
    // The login itself reports too (capacities, the login); only the chat events are compared.
    std::vector<std::string> chats;
    for (const std::string& e : ta::recorder().described()) {
        if (e.find("公会说话次数") != std::string::npos) chats.push_back(e);
    }
    EXPECT_EQ(chats, (std::vector<std::string>{"onEvent 公会说话次数 {神殿等级=0}",
                                               "onEvent 公会说话次数 {神殿等级=0}",
                                               "onEvent 公会说话次数 {神殿等级=6}"}));
}

}  // namespace
}  // namespace apptest
