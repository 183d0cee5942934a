/*
 * These tests send made-up touches through the dispatcher and compare the calls the handlers
 * receive, written as strings to a shared log, with an expected list. Targeted handlers are asked
 * one by one, in order of priority, whether they claim a touch; set handlers then get the touches
 * that nobody swallowed, as a group. Most tests use TouchInjector, which works with world points,
 * while the last ones call the device entry points with pixels. A TestHost comes first in each
 * test, before the dispatcher is used. The recorders hold a plain pointer to the log, so the log
 * is declared before them and outlives them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/surface.h"
#include "engine/test/host.h"
#include "engine/test/touch_injector.h"
#include "engine/ui/touch_dispatcher.h"
#include "engine/ui/touch_layer.h"

namespace {

using namespace engine;
using namespace engine::ui;
using engine::test::TestHost;
using engine::test::TouchInjector;

using Log = std::vector<std::string>;

// Records every call as "<name>:<phase>".
struct Recorder : TargetedTouchHandler {
    // The claims flag is what onTouchBegan answers. A recorder that answers false logs the
    // beginning of a touch and nothing more of it.
    Recorder(std::string n, Log* l, bool c = true) : name(std::move(n)), log(l), claims(c) {}
    bool onTouchBegan(Touch*, TouchEvent*) override {
        log->push_back(name + ":began");
        // Runs in the middle of a dispatch, after the call is logged and before the answer is
        // given. Tests use it to add, remove or reorder handlers at that moment.
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch*, TouchEvent*) override { log->push_back(name + ":moved"); }
    void onTouchEnded(Touch*, TouchEvent*) override { log->push_back(name + ":ended"); }
    void onTouchCancelled(Touch*, TouchEvent*) override { log->push_back(name + ":cancelled"); }
    std::string name;
    Log* log;
    bool claims;
    std::function<void()> onBegan;
};

// Adds the number of touches to each entry, so "set:beganx2" means one call with two touches and
// not two calls.
struct SetRecorder : SetTouchHandler {
    SetRecorder(std::string n, Log* l) : name(std::move(n)), log(l) {}
    void onTouchesBegan(const TouchSet& t, TouchEvent*) override {
        log->push_back(name + ":began" + count(t));
    }
    void onTouchesMoved(const TouchSet& t, TouchEvent*) override {
        log->push_back(name + ":moved" + count(t));
    }
    void onTouchesEnded(const TouchSet& t, TouchEvent*) override {
        log->push_back(name + ":ended" + count(t));
    }
    void onTouchesCancelled(const TouchSet& t, TouchEvent*) override {
        log->push_back(name + ":cancelled" + count(t));
    }
    static std::string count(const TouchSet& t) { return "x" + std::to_string(t.size()); }
    std::string name;
    Log* log;
};

// One row of the table below: the order of the fields is the order of the values in the braces,
// with swallows before claims.
struct Registration {
    const char* name;
    int priority;
    bool swallows;
    bool claims;
};

struct DispatchCase {
    const char* title;
    // The order counts, because handlers of equal priority are called with the latest registration
    // first.
    std::vector<Registration> handlers;  // in registration order
    Log expected;                        // for one tap
};

class DispatchTable : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTable, OneTapReachesTheHandlersInOrder) {
    TestHost host;
    const DispatchCase& c = GetParam();
    Log log;
    // The dispatcher is given plain pointers, so the recorders are allocated one by one; stored in
    // the vector by value, they would move when it grows.
    std::vector<std::unique_ptr<Recorder>> handlers;
    for (const auto& r : c.handlers) {
        handlers.push_back(std::make_unique<Recorder>(r.name, &log, r.claims));
        touches().addTargeted(handlers.back().get(), r.priority, r.swallows);
    }
    SetRecorder all("set", &log);
    touches().addSet(&all, -1000);  // a set handler comes after every targeted one, whatever its number
    TouchInjector in;
    // A tap is a beginning and an end without a move, so the expected lists have no moved entries.
    in.tap(Vec2(10, 10));
    EXPECT_EQ(log, c.expected);
}

// Swallowing takes effect only together with a claim. The modal handler at -170 is asked before
// the one at 10: if it claims, neither that handler nor the set hears of the touch; if it
// declines, the touch goes on as usual. In the watcher case the watcher claims without swallowing,
// so the button is still asked; the button then swallows, which is why the set entries are missing
// there. Handlers that declined get no ended call.
INSTANTIATE_TEST_SUITE_P(
    Touch, DispatchTable,
    ::testing::Values(
        DispatchCase{"LowerNumberFirst",
                     {{"b", 5, false, true}, {"a", -5, false, true}},
                     {"a:began", "b:began", "set:beganx1", "a:ended", "b:ended", "set:endedx1"}},
        DispatchCase{
            "EqualPrioritiesLaterRegistrationFirst",
            {{"first", 0, false, true}, {"second", 0, false, true}},
            {"second:began", "first:began", "set:beganx1", "second:ended", "first:ended", "set:endedx1"}},
        DispatchCase{"SwallowerThatClaimsKeepsTheTouch",
                     {{"low", 10, false, true}, {"modal", -170, true, true}},
                     {"modal:began", "modal:ended"}},
        DispatchCase{"SwallowerThatDeclinesPassesItOn",
                     {{"low", 10, false, true}, {"modal", -170, true, false}},
                     {"modal:began", "low:began", "set:beganx1", "low:ended", "set:endedx1"}},
        DispatchCase{"ClaimWithoutSwallowLetsOthersSeeIt",
                     {{"watcher", -65535, false, true}, {"button", 0, true, true}},
                     {"watcher:began", "button:began", "watcher:ended", "button:ended"}},
        DispatchCase{"EndedOnlyToClaimers",
                     {{"decliner", 1, false, false}, {"claimer", 2, false, true}},
                     {"decliner:began", "claimer:began", "set:beganx1", "claimer:ended", "set:endedx1"}}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(Touch, HandlerAddedDuringADispatchWaitsForTheNextOne) {
    TestHost host;
    Log log;
    Recorder late("late", &log);
    Recorder first("first", &log);
    // At -100 the new handler would stand before the running one. It is still left out of this
    // tap, including its end, because it never claimed the touch.
    first.onBegan = [&] { touches().addTargeted(&late, -100, false); };
    touches().addTargeted(&first, 0, false);
    TouchInjector in;
    in.tap(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"first:began", "first:ended"}));
    log.clear();
    // Cleared because the handler is registered by now, and a second registration would be
    // refused.
    first.onBegan = nullptr;
    in.tap(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"late:began", "first:began", "late:ended", "first:ended"}));
}

TEST(Touch, HandlerRemovedDuringADispatchGetsNoFurtherCall) {
    TestHost host;
    Log log;
    Recorder victim("victim", &log);
    Recorder killer("killer", &log);
    // The killer at -1 runs before the victim at 1, so the victim is taken out before its turn.
    // The dispatcher must skip it although it was registered when the dispatch began.
    killer.onBegan = [&] { touches().remove(&victim); };
    touches().addTargeted(&killer, -1, false);
    touches().addTargeted(&victim, 1, false);
    TouchInjector in;
    in.tap(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"killer:began", "killer:ended"}));
    EXPECT_FALSE(touches().isRegistered(&victim));
}

TEST(Touch, HandlerDestroyedLeavesTheDispatcher) {
    TestHost host;
    Log log;
    {
        // The inner scope ends the handler's life without an explicit remove. Its destruction has
        // to take it out of the dispatcher, or the tap below would call a dead object.
        Recorder gone("gone", &log);
        touches().addTargeted(&gone, 0, false);
        EXPECT_EQ(touches().targetedCount(), 1u);
    }
    EXPECT_EQ(touches().targetedCount(), 0u);
    TouchInjector in;
    in.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
}

TEST(Touch, PriorityChangedAfterRegistration) {
    TestHost host;
    Log log;
    Recorder window("window", &log), button("button", &log);
    touches().addTargeted(&button, 0, false);
    touches().addTargeted(&window, -128, false);
    // The window lowers its member controls below its own number once they registered.
    EXPECT_TRUE(touches().setPriority(&button, -129));
    EXPECT_EQ(touches().priorityOf(&button), -129);
    TouchInjector in;
    in.tap(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"button:began", "window:began", "button:ended", "window:ended"}));
}

TEST(Touch, PriorityChangeDuringADispatchAppliesAfterIt) {
    TestHost host;
    Log log;
    Recorder a("a", &log), b("b", &log);
    touches().addTargeted(&a, 1, false);
    touches().addTargeted(&b, 2, false);
    // Moves b from 2 to 0, ahead of a at 1, while the beginning is being delivered. That round
    // keeps its old order, a then b; the end is a dispatch of its own and already follows the new
    // one.
    a.onBegan = [&] { touches().setPriority(&b, 0); };
    TouchInjector in;
    // Beginning and end are sent apart so that the log can be looked at between them.
    in.begin(0, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"a:began", "b:began"}));
    log.clear();
    in.end(0);
    EXPECT_EQ(log, (Log{"b:ended", "a:ended"}));
}

TEST(Touch, SecondTargetedRegistrationIsRefused) {
    TestHost host;
    Log log;
    Recorder a("a", &log);
    EXPECT_TRUE(touches().addTargeted(&a, 0, false));
    EXPECT_FALSE(touches().addTargeted(&a, 5, true));
    // The refused call must not alter the first registration, so the priority is still 0 and not
    // 5.
    EXPECT_EQ(touches().priorityOf(&a), 0);
    EXPECT_TRUE(host.log().contains("already registered"));
}

TEST(Touch, CancelAndStealTakesTheTouchFromEveryOtherHandler) {
    TestHost host;
    Log log;
    Recorder button("button", &log), scroller("scroller", &log);
    SetRecorder all("set", &log);
    touches().addTargeted(&button, -10, false);
    touches().addTargeted(&scroller, 0, false);
    touches().addSet(&all, 0);
    TouchInjector in;
    Touch* t = in.begin(0, Vec2(5, 5));
    // Both recorders claimed the touch when it began. Clearing the log leaves only what the steal
    // itself causes.
    log.clear();
    touches().cancelAndSteal(&scroller, t, nullptr);
    // The thief gets no cancelled call, since its own touch goes on. The set handler is cancelled
    // like the other claimer.
    EXPECT_EQ(log, (Log{"button:cancelled", "set:cancelledx1"}));
    EXPECT_TRUE(touches().findTargeted(&scroller)->hasClaimed(t));
    EXPECT_FALSE(touches().findTargeted(&button)->hasClaimed(t));
    log.clear();
    in.move(0, Vec2(6, 6));
    in.end(0);
    // After the steal the button hears nothing more, while the set handler still receives the
    // later moves and the end.
    EXPECT_EQ(log, (Log{"scroller:moved", "set:movedx1", "scroller:ended", "set:endedx1"}));
}

TEST(Touch, SetHandlersGetTheTouchesNobodySwallowed) {
    TestHost host;
    Log log;
    // Claims the touch with id 1 alone and, being registered as a swallower, keeps it from the set
    // handler.
    struct Picky : TargetedTouchHandler {
        bool onTouchBegan(Touch* t, TouchEvent*) override { return t->id() == 1; }
    } picky;
    SetRecorder all("set", &log);
    touches().addTargeted(&picky, 0, true);
    touches().addSet(&all, 0);
    TouchInjector in;
    // Three touches begin in one call. With id 1 swallowed, the set handler gets a single call
    // with the remaining two.
    in.beginMany({{0, Vec2(1, 1)}, {1, Vec2(2, 2)}, {2, Vec2(3, 3)}});
    EXPECT_EQ(log, (Log{"set:beganx2"}));
}

// A layer registering through its touch mode on entering the scene.
struct TapLayer : TouchLayerOf<Layer> {
    // The layer overrides handlers of both kinds, and the counters show through which of them a
    // touch arrived.
    ENGINE_CREATE_FUNC(TapLayer)
    bool onTouchBegan(Touch*, TouchEvent*) override {
        ++began;
        return true;
    }
    void onTouchesBegan(const TouchSet& t, TouchEvent*) override { setTouches += static_cast<int>(t.size()); }
    int began = 0;
    int setTouches = 0;
};

TEST(Touch, LayerRegistersOnEnterAndLeavesOnExit) {
    TestHost host;
    Scene* scene = Scene::create();
    host.runScene(scene);
    TapLayer* layer = TapLayer::create();
    // The layer is not in a scene yet, so this only notes the wish; the registration follows when
    // addChild makes it enter the running scene.
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    // The layer is a handler of both kinds through two base classes, so the cast picks the one
    // under which it is registered.
    EXPECT_TRUE(touches().isRegistered(static_cast<SetTouchHandler*>(layer)));  // all at once by default
    TouchInjector in;
    in.tap(Vec2(1, 1));
    EXPECT_EQ(layer->setTouches, 1);
    // Switching the mode while the layer is in the scene moves it to the targeted handlers at
    // once; no leaving and entering is needed.
    layer->setTouchMode(TouchMode::OneByOne);
    layer->setTouchPriority(-3);
    EXPECT_EQ(touches().priorityOf(static_cast<TargetedTouchHandler*>(layer)), -3);
    in.tap(Vec2(1, 1));
    EXPECT_EQ(layer->began, 1);
    layer->removeFromParent();
    // Both counts are added up so that a registration left over from either mode would be noticed.
    EXPECT_EQ(touches().targetedCount() + touches().setCount(), 0u);
}

TEST(Touch, HandlerMayReleaseItselfDuringItsCall) {
    TestHost host;
    Scene* scene = Scene::create();
    host.runScene(scene);
    struct Closer : TouchLayerOf<Layer> {
        ENGINE_CREATE_FUNC(Closer)
        bool onTouchBegan(Touch*, TouchEvent*) override { return true; }
        void onTouchEnded(Touch*, TouchEvent*) override {
            // Removal gives up the scene's reference in the middle of the call. The next line
            // still reads and writes members, so something must keep the layer alive until the
            // handler returns.
            removeFromParent();
            alive = refCount() > 0;
        }
        bool alive = false;
    };
    Closer* c = Closer::create();
    c->setTouchMode(TouchMode::OneByOne);
    c->setTouchEnabled(true);
    scene->addChild(c);
    // Drops the pool's reference so that the scene is the owner that remains. With the pool still
    // holding on, removal could not threaten the layer's life and the test would show nothing.
    host.drain();
    TouchInjector in;
    in.tap(Vec2(1, 1));
    EXPECT_EQ(touches().targetedCount(), 0u);
}

TEST(Touch, TouchKeepsItsLocations) {
    TestHost host;
    TouchInjector in;
    Touch* t = in.begin(3, Vec2(10, 20));
    in.move(3, Vec2(15, 22));
    EXPECT_EQ(t->id(), 3);
    EXPECT_EQ(t->location(), Vec2(15, 22));
    // The previous location is where the touch was before the latest move, so the delta is (15 -
    // 10, 22 - 20) = (5, 2). After a single move it equals the start; later moves would part the
    // two.
    EXPECT_EQ(t->previousLocation(), Vec2(10, 20));
    EXPECT_EQ(t->startLocation(), Vec2(10, 20));
    EXPECT_EQ(t->delta(), Vec2(5, 2));
    in.end(3);
}

}  // namespace

namespace {

TEST(TouchInjection, DragAndHoldStepFrames) {
    engine::test::TestHost host;
    Log log;
    Recorder r("r", &log);
    engine::ui::touches().addTargeted(&r, 0, false);
    engine::test::TouchInjector in;
    uint64_t before = host.frameIndex();
    // The drag takes five steps, each with one move and one frame, with the beginning and the end
    // around them.
    in.drag(0, engine::Vec2(0, 0), engine::Vec2(50, 0), 5);
    EXPECT_EQ(host.frameIndex() - before, 5u);
    EXPECT_EQ(log, (Log{"r:began", "r:moved", "r:moved", "r:moved", "r:moved", "r:moved", "r:ended"}));
    log.clear();
    before = host.frameIndex();
    in.hold(1, engine::Vec2(3, 3), 0.5f);
    // Half a second is 30 frames at 60 frames a second. A finger that stays still sends no moves.
    EXPECT_EQ(host.frameIndex() - before, 30u);
    EXPECT_EQ(log, (Log{"r:began", "r:ended"}));
}

}  // namespace

namespace {

TEST(TouchInput, DevicePixelsBecomeWorldPoints) {
    engine::test::TestHost host;
    // The frame is twice the design size in both directions, so two device pixels make one world
    // point.
    host.setFrameSize(2272, 1280);  // twice the design size
    host.director().surface().setDesignResolution(1136, 640, engine::ResolutionPolicy::NoBorder);
    struct Where : engine::ui::TargetedTouchHandler {
        bool onTouchBegan(engine::ui::Touch* t, engine::ui::TouchEvent*) override {
            at = t->location();
            view = t->locationInView();
            return true;
        }
        void onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) override { ended = true; }
        engine::Vec2 at, view;
        bool ended = false;
    } where;
    engine::ui::touches().addTargeted(&where, 0, false);
    int id = 4;
    // Device y runs down from the top and world y runs up from the bottom. So x = 200 becomes 100,
    // and y = 1280, the lower edge, becomes (1280 - 1280) / 2 = 0.
    float x = 200, y = 1280;  // bottom-left area of the device
    engine::ui::handleTouchesBegin(1, &id, &x, &y);
    EXPECT_TRUE(where.at.fuzzyEquals(engine::Vec2(100, 0)));
    // The view location stays in device pixels, unscaled and with y running down.
    EXPECT_EQ(where.view, engine::Vec2(200, 1280));
    EXPECT_TRUE(where.at.fuzzyEquals(engine::test::TouchInjector::fromFramePixels(200, 1280)));
    int other = 9;
    // An end for an id that never began must not reach a handler, and it must not end the touch
    // that is still down under id 4.
    engine::ui::handleTouchesEnd(1, &other, &x, &y);  // never began: ignored
    EXPECT_FALSE(where.ended);
    engine::ui::handleTouchesEnd(1, &id, &x, &y);
    EXPECT_TRUE(where.ended);
}

}  // namespace

namespace {

// A touch from the device starts where the finger went down: its first move is measured from
// there, not from the world origin.
TEST(TouchInput, DeviceTouchStartsWhereItBegan) {
    engine::test::TestHost host;
    host.setFrameSize(1136, 640);
    // Frame and design size are equal, so the scale is 1 and only the direction of y changes: 640
    // - 340 = 300.
    host.director().surface().setDesignResolution(1136, 640, engine::ResolutionPolicy::NoBorder);
    struct Where : engine::ui::TargetedTouchHandler {
        bool onTouchBegan(engine::ui::Touch* t, engine::ui::TouchEvent*) override {
            touch = t;
            // Copied during the call, because the touch updates its previous location with the
            // first move.
            beganPrevious = t->previousLocation();
            return true;
        }
        void onTouchMoved(engine::ui::Touch* t, engine::ui::TouchEvent*) override { delta = t->delta(); }
        engine::ui::Touch* touch = nullptr;
        engine::Vec2 beganPrevious, delta;
    } where;
    engine::ui::touches().addTargeted(&where, 0, false);
    int id = 2;
    float x = 300, y = 340;  // world (300, 300)
    engine::ui::handleTouchesBegin(1, &id, &x, &y);
    ASSERT_NE(where.touch, nullptr);
    EXPECT_TRUE(where.touch->startLocation().fuzzyEquals(engine::Vec2(300, 300)));
    EXPECT_TRUE(where.beganPrevious.fuzzyEquals(engine::Vec2(300, 300)));
    float x2 = 310;
    engine::ui::handleTouchesMove(1, &id, &x2, &y);
    // x goes from 300 to 310 and y stays. If the touch had started at the origin, the first delta
    // would be far larger than (10, 0), and a scrolling view would jump.
    EXPECT_TRUE(where.delta.fuzzyEquals(engine::Vec2(10, 0)));
    EXPECT_TRUE(where.touch->startLocation().fuzzyEquals(engine::Vec2(300, 300)));
    engine::ui::handleTouchesEnd(1, &id, &x2, &y);
}

}  // namespace
