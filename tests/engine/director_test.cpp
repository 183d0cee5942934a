/*
 * Tests the frame loop and the services around it: how a surface maps pixels to design units, when
 * the director applies scene changes, posted work and drawing, how notifications are delivered,
 * and what a recreated surface reloads. The tests advance frames by hand on the host's clock, so
 * frame counts and times are exact and no test waits for real time. Services are shared by the
 * process and renewed with each host, which is why a test creates its host first.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <filesystem>
#include <limits>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/notifications.h"
#include "engine/scene.h"
#include "engine/surface.h"
#include "engine/test/host.h"

namespace {

using namespace engine;
using engine::test::TestHost;

// One case: the frame in pixels, then the expected visible size and origin in design units.
struct Resolution {
    float frameW, frameH;
    float visibleW, visibleH;
    float originX, originY;
};

class NoBorderResolution : public ::testing::TestWithParam<Resolution> {};

// NoBorder takes the larger of the two scales and cuts off what sticks out. For 800 x 480 these
// are 0.704 and 0.75, so 800 / 0.75 = 1066.667 units are visible in width, and half of the missing
// 69.333 gives the origin 34.667.
TEST_P(NoBorderResolution, VisibleSizeAndOrigin) {
    TestHost host;
    const Resolution& r = GetParam();
    host.setFrameSize(r.frameW, r.frameH);
    host.director().surface().setDesignResolution(1136, 640, ResolutionPolicy::NoBorder);
    Size v = host.director().visibleSize();
    Vec2 o = host.director().visibleOrigin();
    EXPECT_NEAR(v.width, r.visibleW, 0.01);
    EXPECT_NEAR(v.height, r.visibleH, 0.01);
    EXPECT_NEAR(o.x, r.originX, 0.01);
    EXPECT_NEAR(o.y, r.originY, 0.01);
    EXPECT_EQ(host.director().winSize(), (Size{1136, 640}));
    // The top-left pixel is the top-left of the visible area.
    Vec2 topLeft = host.director().convertToGL({0, 0});
    EXPECT_NEAR(topLeft.x, r.originX, 0.01);
    EXPECT_NEAR(topLeft.y, r.originY + r.visibleH, 0.01);
    Vec2 bottomRight = host.director().convertToGL({r.frameW, r.frameH});
    EXPECT_NEAR(bottomRight.x, r.originX + r.visibleW, 0.01);
    EXPECT_NEAR(bottomRight.y, r.originY, 0.01);
}

// Most frames are narrower than the design and lose their sides. In 2272 x 640 the width sets the
// scale of 2, so 640 / 2 = 320 units are visible in height and the origin moves up by 160.
INSTANTIATE_TEST_SUITE_P(Frames, NoBorderResolution,
                         ::testing::Values(Resolution{800, 480, 1066.667f, 640, 34.667f, 0},
                                           Resolution{1024, 768, 853.333f, 640, 141.333f, 0},
                                           Resolution{1136, 640, 1136, 640, 0, 0},
                                           Resolution{2048, 1536, 853.333f, 640, 141.333f, 0},
                                           Resolution{960, 640, 960, 640, 88, 0},
                                           Resolution{2272, 640, 1136, 320, 0, 160}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are turned into whole numbers, as in 800x480.
                             return std::to_string(static_cast<int>(info.param.frameW)) + "x" +
                                    std::to_string(static_cast<int>(info.param.frameH));
                         });

// The same surface goes through each policy in turn, so a new call must replace the results of the
// one before.
TEST(Surface, OtherPolicies) {
    Surface s;
    s.setFrameSize(1024, 768);
    s.setDesignResolution(1136, 640, ResolutionPolicy::ShowAll);
    EXPECT_NEAR(s.scaleX(), 1024.f / 1136, 1e-5);
    EXPECT_EQ(s.visibleSize(), (Size{1136, 640}));
    // ShowAll takes the smaller scale, 1024 / 1136 = 0.901. The picture is then 576.9 pixels high,
    // and the rest is split into two bars of about 95.5.
    EXPECT_NEAR(s.viewport().origin.y, (768 - 640 * 1024.f / 1136) / 2, 1e-3);
    s.setDesignResolution(1136, 640, ResolutionPolicy::ExactFit);
    EXPECT_NEAR(s.scaleY(), 1.2f, 1e-5);
    EXPECT_EQ(s.visibleOrigin(), (Vec2{0, 0}));
    s.setDesignResolution(1136, 640, ResolutionPolicy::FixedHeight);
    // The fixed side sets the scale and the other side of the design follows the frame: 1024 /
    // (768 / 640) = 853.333 here, and 768 / (1024 / 1136) = 852 for the fixed width below.
    EXPECT_NEAR(s.designSize().width, 853.333f, 1e-2);
    s.setDesignResolution(1136, 640, ResolutionPolicy::FixedWidth);
    EXPECT_NEAR(s.designSize().height, 852, 1e-2);
    // Frame size as design size (small devices).
    s.setDesignResolution(1024, 768, ResolutionPolicy::NoBorder);
    EXPECT_EQ(s.visibleSize(), (Size{1024, 768}));
    EXPECT_EQ(s.visibleOrigin(), (Vec2{0, 0}));
}

TEST(Director, DefaultsAndRecordedSettings) {
    TestHost host;
    Director& d = host.director();
    EXPECT_DOUBLE_EQ(d.animationInterval(), 1.0 / 60);
    d.setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(d.animationInterval(), 1.0 / 30);
    d.setDisplayStats(false);
    d.setDepthTest(false);
    d.setProjection(Projection::TwoD);
    EXPECT_FALSE(d.displayStats());
    EXPECT_FALSE(d.depthTest());
    EXPECT_EQ(d.projection(), Projection::TwoD);
    uint64_t before = host.clock().monotonicMillis();
    d.step();
    EXPECT_NEAR(d.deltaTime(), 1.0 / 30, 1e-6);
    // A thirtieth of a second is 33.33 ms, and the clock reports whole milliseconds.
    EXPECT_EQ(host.clock().monotonicMillis() - before, 33u);
    EXPECT_EQ(d.frameIndex(), 1u);
}

// The timer belongs to the scene being replaced. If the change took effect at once, the scene
// could be destroyed while its own callback is running, so it has to wait until the tick is over.
TEST(Director, ReplaceSceneIsAppliedAfterTheTick) {
    TestHost host;
    // This reference keeps the first scene alive after the director lets it go, so its state and
    // count can still be read.
    RefPtr<Scene> first(Scene::create());
    host.runScene(first.get());
    EXPECT_TRUE(first->isRunning());
    EXPECT_EQ(host.director().runningScene(), first.get());
    auto* second = Scene::create();
    std::vector<std::string> seen;
    first->schedule(
        "t",
        [&](float) {
            host.director().replaceScene(second);
            seen.push_back(host.director().runningScene() == first.get() ? "first" : "other");
        },
        0, 0);
    host.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    EXPECT_EQ(host.director().runningScene(), second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(first->refCount(), 1);  // only our reference is left
}

// Frames go on being counted while the scheduler stands still. After resuming there are 5 calls
// and not 10, so the paused frames are not made up for.
TEST(Director, PauseStopsTheSchedulerNotTheFrames) {
    TestHost host;
    auto* scene = Scene::create();
    host.runScene(scene);
    int calls = 0;
    scene->schedule(
        "t", [&](float) { ++calls; }, 0);
    host.director().pause();
    host.step(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(host.frameIndex(), 5u);
    host.director().resume();
    host.step(5);
    EXPECT_EQ(calls, 5);
}

// A NaN added to a timer's elapsed time would make each later comparison false, and the timer
// would never fire again. After both bad steps, 0.25 s must still give two calls, at 0.1 and 0.2.
TEST(Director, AStepOfNoTimeLeavesClockAndTimersWorking) {
    TestHost host;
    auto* scene = Scene::create();
    host.runScene(scene);
    int calls = 0;
    scene->schedule(
        "t", [&](float) { ++calls; }, 0.1f);
    uint64_t before = engine::clock().monotonicMillis();
    host.director().step(std::numeric_limits<float>::quiet_NaN());
    host.director().step(-1);
    EXPECT_EQ(engine::clock().monotonicMillis(), before);
    host.advance(0.25);
    EXPECT_EQ(calls, 2);
}

TEST(Director, EngineThreadWorkRunsAtTheStartOfTheNextStep) {
    TestHost host;
    auto* scene = Scene::create();
    host.runScene(scene);
    std::vector<std::string> order;
    scene->schedule(
        "timer", [&](float) { order.push_back("timer"); }, 0, 0);
    std::thread outside([&] { host.director().runOnEngineThread([&] { order.push_back("posted"); }); });
    // Joining first means that the work is queued for certain and that no other thread touches
    // order while it is read.
    outside.join();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(host.director().pendingEngineThreadWork(), 1u);
    host.step();
    // Posted work runs before the timers of the same step, so a timer can already rely on its
    // results.
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer"}));
}

// The draw pass is called once a frame and is handed the running scene itself, as the address
// comparison shows.
TEST(Director, DrawPassSeesTheRunningScene) {
    TestHost host;
    auto* scene = Scene::create();
    host.runScene(scene);
    int draws = 0;
    host.director().setDrawPass([&](Scene& s) {
        EXPECT_EQ(&s, scene);
        ++draws;
    });
    host.step(3);
    EXPECT_EQ(draws, 3);
}

// Two seconds are 120 frames. The condition is tested before each frame, so it holds on its 11th
// call after 10 frames; the second one never holds and uses up 0.5 s, or 30 frames.
TEST(TestHost, AdvanceRunUntilAndWallClock) {
    TestHost host;
    host.advance(2.0);
    EXPECT_EQ(host.frameIndex(), 120u);
    int n = 0;
    EXPECT_TRUE(host.runUntil([&] { return ++n > 10; }, 1.0));
    EXPECT_FALSE(host.runUntil([] { return false; }, 0.5));
    EXPECT_EQ(host.frameIndex(), 120u + 10 + 30);
    int64_t wall = host.clock().wallSeconds();
    uint64_t frame = host.frameIndex();
    // Only the wall clock jumps; no frame is run for it.
    host.jumpWallClock(61);
    EXPECT_EQ(host.clock().wallSeconds(), wall + 61);
    EXPECT_EQ(host.frameIndex(), frame);
}

TEST(TestHost, WritableDirectoryIsFreshAndRemoved) {
    std::string dir;
    {
        TestHost host;
        dir = host.writableDir();
        ASSERT_FALSE(dir.empty());
        // Callers append a file name directly, so the path has to end in a slash.
        EXPECT_EQ(dir.back(), '/');
        EXPECT_EQ(engine::files().writablePath(), dir);
        EXPECT_TRUE(std::filesystem::exists(dir));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

// Counts its launches and starts a scene, which is the least an application needs for the director
// to have something to run.
struct Game : Application {
    bool didFinishLaunching() override {
        ++launches;
        Director& d = Director::instance();
        d.setAnimationInterval(1.0 / 60);
        d.setDisplayStats(false);
        d.runWithScene(Scene::create());
        return true;
    }
    void didEnterBackground() override { events.push_back("background"); }
    void willEnterForeground() override { events.push_back("foreground"); }
    int launches = 0;
    std::vector<std::string> events;
};

// A second run() must not launch again, and neither must a new surface: that reloads shaders,
// textures and cached state once each while the game carries on.
TEST(Application, RunLaunchesOnceAndSurfaceRecreationReloadsGraphics) {
    TestHost host;
    Game game;
    EXPECT_EQ(Application::instance(), &game);
    EXPECT_EQ(game.targetPlatform(), Platform::Android);
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(game.launches, 1);
    EXPECT_NE(host.director().runningScene(), nullptr);
    game.enterBackground();
    game.enterForeground();
    EXPECT_EQ(game.events, (std::vector<std::string>{"background", "foreground"}));

    int textureHook = 0;
    Application::addReloadHook(Application::ReloadStep::Textures, [&] { ++textureHook; });
    // The renderer-start entry of the game decides what a recreated surface means.
    host.director().surface().setRecreateHandler([] {
        Application::reloadGraphicsState();
        notifications().post("event_come_to_foreground");
    });
    host.recreateSurface();
    EXPECT_EQ(host.director().surface().recreateCount(), 1);
    EXPECT_EQ(Application::reloadCounts().shaderReloads, 1);
    EXPECT_EQ(Application::reloadCounts().textureReloads, 1);
    EXPECT_EQ(Application::reloadCounts().stateCacheInvalidations, 1);
    EXPECT_EQ(textureHook, 1);
    EXPECT_EQ(notifications().postCount("event_come_to_foreground"), 1u);
    EXPECT_EQ(game.launches, 1);
    // Hooks are kept by the class, not by game, and the one above refers to a local variable. Left
    // in place, it would be called after that variable is gone.
    Application::clearReloadHooks();
}

// The addresses of a, b and c serve only as observer keys. The first callback removes b while the
// post is still walking the list, so b must be skipped and c still reached.
TEST(Notifications, ObserversHearPostsAndRemovalDuringAWalkIsSafe) {
    TestHost host;
    Notifications& n = notifications();
    std::vector<std::string> heard;
    int a = 0, b = 0, c = 0;
    EXPECT_TRUE(n.addObserver(&a, "evt", [&](RefCounted*) {
        heard.push_back("a");
        n.removeObserver(&b, "evt");
    }));
    // An observer may listen to a name only once: the second callback is refused and the first
    // stays in place.
    EXPECT_FALSE(n.addObserver(&a, "evt", [&](RefCounted*) { heard.push_back("a2"); }));
    n.addObserver(&b, "evt", [&](RefCounted*) { heard.push_back("b"); });
    n.addObserver(&c, "evt", [&](RefCounted*) { heard.push_back("c"); });
    n.addObserver(&c, "other", [&](RefCounted*) { heard.push_back("other"); });
    n.post("evt");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
    n.removeAllObservers(&c);
    n.post("other");
    EXPECT_EQ(heard.size(), 2u);
    // Posts are recorded even when nobody listens, as with the last one.
    ASSERT_EQ(n.posts().size(), 2u);
    EXPECT_EQ(n.posts()[0].name, "evt");
    EXPECT_EQ(n.postCount("other"), 1u);
}

// The first host leaves a post, a scene and a frame count behind. The live count covers the whole
// process, so 0 under the second host means that the first one released each of its objects.
TEST(Services, EveryHostStartsFresh) {
    {
        TestHost host;
        notifications().post("x");
        host.runScene(Scene::create());
        host.step(3);
        EXPECT_EQ(RefCounted::liveCount() > 0, true);
    }
    TestHost host;
    EXPECT_EQ(notifications().posts().size(), 0u);
    EXPECT_EQ(host.director().runningScene(), nullptr);
    EXPECT_EQ(host.frameIndex(), 0u);
    EXPECT_EQ(RefCounted::liveCount(), 0u);
}

}  // namespace
