// The application delegate: native init, launch, device tests, design resolution, background
// and foreground.
#include <gtest/gtest.h>

#include "AppDelegate/JFunction.h"
#include "AppDelegate/UILoadingLayer.h"
#include "Base/Random.h"
#include "Base/TimeUtil.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/notifications.h"
#include "engine/user_settings.h"
#include "fixture.h"
#include "platform/java.h"

namespace apptest {
namespace {

using Game::AppDelegate;
using Game::MainScene;

// Adds nothing to AppTest but the suite's name. The parameterised return tests below take AppTest
// as their base directly, so a change here does not reach them.
class DelegateTest : public AppTest {};

TEST_F(DelegateTest, LaunchShowsTheLogoForFourSecondsThenTheLoadingLayer) {
    // No size is passed, so the surface gets the default frame of 1136x640. The log lines and
    // director settings checked next must be in place when this call returns, before a frame has
    // run.
    nativeInit();
    ASSERT_NE(AppDelegate::sharedDelegate(), nullptr);
    EXPECT_TRUE(host.log().contains("availableMemory:0.000000 on launch"));
    EXPECT_TRUE(host.log().contains("play video!"));
    auto& d = host.director();
    EXPECT_DOUBLE_EQ(d.animationInterval(), 1.0 / 60);
    EXPECT_FALSE(d.depthTest());
    EXPECT_FALSE(d.displayStats());
    EXPECT_EQ(d.projection(), engine::Projection::TwoD);
    ASSERT_EQ(engine::files().searchResolutionsOrder(), std::vector<std::string>{"resources-ipad"});
    ASSERT_EQ(d.runningScene(), scene());
    EXPECT_TRUE(gm()->getisLogoPlay());

    // The number 65535 is both the tag and the z-order of the logo's cover. At that order it lies
    // over the scene's lower children, and its single child is counted to show the cover is not
    // empty.
    engine::Node* black = scene()->childByTag(65535);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->zOrder(), 65535);
    ASSERT_EQ(black->childCount(), 1u);
    EXPECT_EQ(scene()->childByTag(MainScene::kLoadingTag), nullptr);

    // At the 1/60 s interval checked above, four seconds are 240 frames. After 239 the loading
    // layer must still be absent, and the one further frame brings it in and takes the cover away,
    // so a delay that is one frame off fails on one side or the other.
    host.step(239);
    EXPECT_EQ(scene()->childByTag(MainScene::kLoadingTag), nullptr);
    host.step(1);
    engine::Node* loading = scene()->childByTag(MainScene::kLoadingTag);
    ASSERT_NE(loading, nullptr);
    // The tag alone would accept any node, so the cast also pins the type of the layer that was
    // put there.
    EXPECT_NE(dynamic_cast<Game::UILoadingLayer*>(loading), nullptr);
    EXPECT_EQ(loading->zOrder(), 1);
    EXPECT_EQ(scene()->childByTag(65535), nullptr);
}

TEST_F(DelegateTest, SecondNativeInitOnlyReloadsGraphicsAndPostsForeground) {
    launchToLoading();
    AppDelegate* first = AppDelegate::sharedDelegate();
    MainScene* sceneBefore = scene();
    // The first launch may have counted reloads and posted notifications too. Clearing both here
    // lets the checks below expect exactly one of each from the second call.
    engine::Application::resetReloadState();
    engine::notifications().clearPosts();
    // The size differs from the first call on purpose: the frame width checked below stays 1136,
    // which shows that a later init does not resize the surface.
    nativeInit(640, 480);
    EXPECT_EQ(AppDelegate::sharedDelegate(), first);
    EXPECT_EQ(scene(), sceneBefore);
    EXPECT_EQ(engine::notifications().postCount("event_come_to_foreground"), 1u);
    const auto& counts = engine::Application::reloadCounts();
    EXPECT_EQ(counts.stateCacheInvalidations, 1);
    EXPECT_EQ(counts.shaderReloads, 1);
    EXPECT_EQ(counts.primitiveReinits, 1);
    EXPECT_EQ(counts.textureReloads, 1);
    EXPECT_EQ(counts.glDefaults, 1);
    EXPECT_EQ(host.director().surface().frameSize().width, 1136);
    // The log is not cleared in this test, so a count of one covers both inits and means the
    // second did not go through the launch again.
    EXPECT_EQ(host.log().count("play video!"), 1u);
    // Half a second of further frames shows that the loading layer survives and that no second
    // logo phase begins.
    host.step(30);
    EXPECT_NE(scene()->childByTag(MainScene::kLoadingTag), nullptr);
}

// One frame size with the four answers expected for it. The flags are separate because they
// overlap: 1136x640 is both a phone and a retina phone, while 1280x768 is none of the four.
struct DeviceCase {
    float w, h;
    bool phone, ipad, retinaPhone, retinaPad;
};

TEST_F(DelegateTest, DeviceTestsFollowTheFrameSize) {
    // The rows hold near neighbours that answer differently. 960x640 is a plain phone, and one
    // more pixel of height, 960x641, makes it a retina phone as well. 1024x768 is an iPad, but
    // 1024x600 counts as a phone and a retina phone. 2048x1536 is a retina pad without being an
    // iPad.
    const DeviceCase cases[] = {
        {1024, 768, false, true, false, false},  {960, 640, true, false, false, false},
        {1136, 640, true, false, true, false},   {800, 480, true, false, false, false},
        {2048, 1536, false, false, false, true}, {1024, 600, true, false, true, false},
        {1280, 768, false, false, false, false}, {960, 641, true, false, true, false},
    };
    for (const auto& c : cases) {
        // No native init runs here. The device tests are static and have to read the surface at
        // the moment of the call, so changing the frame size is enough.
        host.director().surface().setFrameSize(c.w, c.h);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(AppDelegate::isPhoneDevice(), c.phone);
        EXPECT_EQ(AppDelegate::isIpadDevice(), c.ipad);
        EXPECT_EQ(AppDelegate::isRetinaPhoneDevice(), c.retinaPhone);
        EXPECT_EQ(AppDelegate::isRetinaPadDevice(), c.retinaPad);
    }
}

// The size handed in is 1024x768 for every row, yet the result follows the frame. 1025x768 is
// already wider than that size and still keeps its own dimensions, whereas 1280x800 and 2048x1536
// both fall back to 1136x640.
TEST_F(DelegateTest, DesignResolutionIsTheFrameUnlessTheFrameIsLarger) {
    struct Case {
        float w, h;
        float dw, dh;
    } cases[] = {{1024, 768, 1024, 768},
                 {2048, 1536, 1136, 640},
                 {1136, 640, 1136, 640},
                 {1025, 768, 1025, 768},
                 {1280, 800, 1136, 640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        host.director().surface().setFrameSize(c.w, c.h);
        AppDelegate::setApplicationResolution(engine::Size(1024, 768));
        auto& s = host.director().surface();
        // The policy is the same whichever way the size was chosen, so it is checked for each row.
        EXPECT_EQ(s.resolutionPolicy(), engine::ResolutionPolicy::NoBorder);
        EXPECT_FLOAT_EQ(s.designSize().width, c.dw);
        EXPECT_FLOAT_EQ(s.designSize().height, c.dh);
    }
}

TEST_F(DelegateTest, DisplayQualityIsWrittenOnNarrowFrames) {
    host.director().surface().setFrameSize(800, 480);
    // The key must be absent at first, otherwise the check after the call could pass on a value
    // that was there before.
    EXPECT_FALSE(engine::userSettings().has("Display_Quality"));
    AppDelegate::setApplicationResolution(engine::Size(1024, 768));
    ASSERT_TRUE(engine::userSettings().has("Display_Quality"));
    // The default given is the opposite of the expected value, so a missing key would read as true
    // and fail. The same trick is used with false at the end of the test.
    EXPECT_FALSE(engine::userSettings().getBool("Display_Quality", true));
    // On disk, too.
    engine::userSettings().reset();
    EXPECT_TRUE(engine::userSettings().has("Display_Quality"));

    // Second half: a value that is already stored wins. True is saved, the same narrow frame is
    // applied again, and after a reload the setting is still true and not the false written the
    // first time.
    engine::userSettings().setBool("Display_Quality", true);
    engine::userSettings().flush();
    AppDelegate::setApplicationResolution(engine::Size(1024, 768));
    engine::userSettings().reset();
    EXPECT_TRUE(engine::userSettings().getBool("Display_Quality", false));
}

TEST_F(DelegateTest, WideFramesLeaveDisplayQualityAlone) {
    // At 1136 wide no key may appear at all, not even one with a default value, which is why the
    // test asks has() and not getBool().
    host.director().surface().setFrameSize(1136, 640);
    AppDelegate::setApplicationResolution(engine::Size(1024, 768));
    EXPECT_FALSE(engine::userSettings().has("Display_Quality"));
}

TEST_F(DelegateTest, BackgroundPausesAndRecordsTheTime) {
    launchToLoading();
    // Launching may use the audio engine as well, so its record is emptied to make the pauses the
    // first two entries.
    engine::audio().clearOperations();
    AppDelegate::sharedDelegate()->enterBackground();
    EXPECT_TRUE(appPause);
    EXPECT_TRUE(AppDelegate::getApplicationPause());
    // No frame runs and the clock is not moved between the pause and this line, so the two times
    // can be compared for equality.
    EXPECT_EQ(AppDelegate::getApplicationPauseTime(), Game::nowtime());
    auto ops = engine::audio().operationNames();
    // The size is asserted before indexing. Further operations may follow the two pauses, but the
    // music has to come first and the effects second.
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[0], "pauseMusic");
    EXPECT_EQ(ops[1], "pauseAllEffects");
}

TEST_F(DelegateTest, VideoPlayingLeavesTheGameUnpaused) {
    launchToLoading();
    // The flag is set by hand and no video is started. It has to be set before the application
    // goes to the background, because that is when the pause is decided.
    gm()->setisVideoPlayeing(true);
    AppDelegate::sharedDelegate()->enterBackground();
    EXPECT_FALSE(appPause);
    // Five minutes is far beyond the 60 seconds a live connection is allowed in the return tests,
    // and no connection is open here either. Both would lead to a relogin if the video did not
    // prevent it.
    host.jumpWallClock(300);
    host.log().clear();
    engine::audio().clearOperations();
    AppDelegate::sharedDelegate()->enterForeground();
    EXPECT_FALSE(host.log().contains("RELOGIN"));
    // The whole list is compared, so an extra or missing operation fails, as does resuming the
    // effects before the music.
    EXPECT_EQ(engine::audio().operationNames(),
              (std::vector<std::string>{"resumeMusic", "resumeAllEffects"}));
}

TEST_F(DelegateTest, ReturnWithTheConnectionClosedRelogsIn) {
    launchToLoading();
    MainScene* before = scene();
    AppDelegate::sharedDelegate()->enterBackground();
    // Launching opens no connection, so five seconds away are enough to log in again; with a live
    // connection the same five seconds change nothing, as the cases of ReturnTest show.
    host.jumpWallClock(5);
    AppDelegate::sharedDelegate()->enterForeground();
    EXPECT_FALSE(appPause);
    EXPECT_EQ(appResumeTime - appPauseTime, 5u);
    EXPECT_TRUE(host.log().contains("time "));
    EXPECT_TRUE(host.log().contains("RELOGIN"));
    // A relogin builds a new main scene, so pointers to the old scene or its children must not be
    // used after it.
    EXPECT_NE(scene(), before);
}

// Seconds spent in the background with a live connection, and whether coming back must log in
// again.
struct ReturnCase {
    int seconds;
    bool relogin;
};

class ReturnTest : public AppTest, public testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, ReturnWithALiveConnection) {
    launchToLoading();
    ASSERT_TRUE(connect());
    AppDelegate::sharedDelegate()->enterBackground();
    host.jumpWallClock(GetParam().seconds);
    // Clearing after the jump leaves only what the return itself logs.
    host.log().clear();
    AppDelegate::sharedDelegate()->enterForeground();
    EXPECT_EQ(host.log().contains("RELOGIN"), GetParam().relogin);
    // The connection and the relogin are opposites here: staying keeps it active, and logging in
    // again closes it. The touch time is reset in both outcomes.
    EXPECT_EQ(net()->active(), !GetParam().relogin);
    EXPECT_TRUE(host.log().contains("RESET TOUCH TIME"));
}

// The limit lies between the first two values: 60 seconds away keeps the session and 61 ends it.
// Five stands for an ordinary short absence.
INSTANTIATE_TEST_SUITE_P(Absence, ReturnTest,
                         testing::Values(ReturnCase{60, false}, ReturnCase{61, true}, ReturnCase{5, false}));

TEST_F(DelegateTest, LocalNotificationsGoThroughTheJavaSide) {
    auto& java = platform::java::simulatedJava();
    registerLocalNotification(3600, "Your barracks are ready", 7);
    auto added = java.callsOf("newNotification");
    ASSERT_EQ(added.size(), 1u);
    // The order of arguments changes on the way: the native function takes the seconds first,
    // while the Java call gets the text first and the seconds second.
    EXPECT_EQ(std::get<std::string>(added[0].args.at(0)), "Your barracks are ready");
    EXPECT_EQ(std::get<int32_t>(added[0].args.at(1)), 3600);
    unregisterLocalNotification();
    EXPECT_EQ(java.callsOf("cancelAllNotification").size(), 1u);
}

TEST_F(DelegateTest, TerminateRelogsIn) {
    launchToLoading();
    // Despite its name the call does not end the application; it takes the path of a relogin.
    AppDelegate::terminate();
    EXPECT_TRUE(host.log().contains("RELOGIN"));
}

TEST_F(DelegateTest, DestroyingTheDelegateEndsTheAudioAndMarksTheFinish) {
    nativeInit();
    AppDelegate::destroy();
    // The fixture's constructor sets this flag to false, so finding it true can only come from the
    // destruction above.
    EXPECT_TRUE(appFinish);
    EXPECT_TRUE(engine::audio().isShutDown());
}

// Each launch seeds the battle generator from its clock, so two runs draw different numbers.
TEST_F(DelegateTest, LaunchesOnDifferentClocksDrawDifferentNumbers) {
    // A known seed of 0 before each launch shows that the launch replaces it, and keeps numbers
    // drawn earlier from mattering.
    Game::setSeed(0);
    nativeInit();
    EXPECT_EQ(Game::getSeed(), Game::nowtime());
    const int first = Game::randomBetween(0, 1 << 30);
    // Without this the second init would find a living delegate and merely reload the graphics,
    // leaving the generator unseeded.
    AppDelegate::destroy();
    // The seed is the time in seconds, so the clock has to move between the launches. The draw
    // covers 0 to 1 << 30, a range wide enough to make an equal number from another seed very
    // unlikely.
    host.jumpWallClock(3600);
    Game::setSeed(0);
    nativeInit();
    EXPECT_NE(Game::randomBetween(0, 1 << 30), first);
}

}  // namespace
}  // namespace apptest
