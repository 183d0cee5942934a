// The animation player: time units per frame, passes and loops, the time reduction with a
// duration of 0 counted as 1, no restart of a running animation, pause, and painting only
// when the shown frame changes. It steps on the model's timing of its sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Asprite/GameEnginePlayer.h"
#include "Village/AnimationTiming.h"
#include "asprite/player_fixture.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

using testsupport::loadTestSheet;
using testsupport::timedSheetBytes;

// Drives a GameEnginePlayer one time unit at a time over small generated sheets and checks the
// frame, elapsed time, end state, log lines and painted modules after each stretch of ticks. The
// fixture's play() writes a sheet, loads it and builds a player on a sprite batch; a test then
// starts an animation with SetAnim, advances it with Update and, where painting matters, calls
// Render and reads the batch back through painted(). Frame k of a generated sheet holds just
// module k, so the tag of a visible sprite tells which frame was painted. The player takes its
// frame times from the shared AnimationTiming store, which is emptied after each test.
const char* const kZeroLines[] = {"GameEnginePlayer::Update::animation :", "BuildingType ",
                                  "********************duration == 0***************************"};

class Player : public ::testing::Test {
protected:
    void SetUp() override {
        batch = engine::SpriteBatch::createWithTexture(testsupport::testTexture(), 100);
        scene = engine::Scene::create();
        scene->addChild(batch);
    }
    // The store is a singleton and every sheet here is named player.bin, so a timing left behind
    // could be found by the next test.
    void TearDown() override { Game::AnimationTiming::instance().clear(); }

    // Replaces both the sheet and the player, so a reference returned by an earlier call is dead
    // after the next one. The batch stays the same across calls.
    GameEnginePlayer& play(const std::vector<std::vector<int>>& anims) {
        sheet = loadTestSheet(host, "player.bin", timedSheetBytes(anims));
        player = std::make_unique<GameEnginePlayer>(sheet.get(), batch, nullptr, 0, 0);
        return *player;
    }
    // Tags of the visible module sprites (module k is painted for frame k).
    std::vector<int> painted() const {
        std::vector<int> out;
        for (engine::Node* c : batch->children())
            if (c->isVisible()) out.push_back(c->tag());
        return out;
    }

    // Members are destroyed in reverse order: the player goes before the sheet it was built on by
    // raw pointer, and the host goes last.
    engine::test::TestHost host;
    engine::SpriteBatch* batch = nullptr;
    engine::Scene* scene = nullptr;
    std::unique_ptr<ASprite> sheet;
    std::unique_ptr<GameEnginePlayer> player;
};

TEST_F(Player, StepsThroughFramesByTheirTimes) {
    struct Case {
        const char* what;
        std::vector<int> times;
        int count;
        bool loop;
        int reduction;
        const char* frames;  // the frame after each tick
        // First tick after which the animation reports over; 0: never. A frame of duration 0
        // ends in the tick after it was reached, and the unit spent there counts for the next.
        int overFrom;
        // How often each of the three zero-duration lines is expected in the log for the whole
        // run.
        size_t zeroDurations;
    };
    // In the first case the frames change after 3 and 3 + 1 = 4 units and the pass ends after 6.
    // Ticks 1 and 2 therefore show frame 0, tick 3 shows 1, tick 4 shows 2 and tick 6 reports
    // over; the digits beyond it show that the last frame stays.
    const Case cases[] = {
        {"times 3 1 2 once", {3, 1, 2}, 1, false, 0, "00122222", 6, 0},
        {"count 2: two passes", {3, 1, 2}, 2, false, 0, "0012200012222", 12, 0},
        {"count 0: for ever", {1, 1}, 0, false, 0, "10101010", 0, 0},
        {"the loop flag: for ever", {1, 1}, 1, true, 0, "10101010", 0, 0},
        {"reduction 1: time 2 lasts 1 tick, time 1 lasts 1 and logs",
         {3, 2, 1, 3},
         1,
         false,
         1,
         "0123333",
         5,
         1},
        {"reduction 1: a first frame of time 1 is left in the first tick", {1, 3}, 1, false, 1, "111", 2, 0},
        {"a duration of 0 from the file counts as 1", {2, 0, 2}, 1, false, 0, "01222", 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case because the line counts below are exact.
        host.log().clear();
        GameEnginePlayer& p = play({c.times});
        // The reduction is taken off every frame time. Times 3 2 1 3 less 1 become 2 1 0 2, so the
        // frames change at ticks 2, 3 and 4 and the animation is over at tick 5.
        p.setDecreaseTimeNumber(c.reduction);
        p.SetAnim(0, c.count, c.loop);
        EXPECT_FALSE(p.IsAnimOver());
        std::string frames;
        int overFrom = 0;
        // The length of the expected string sets the number of ticks, so a longer string also
        // checks what happens after the end.
        for (int tick = 1; tick <= static_cast<int>(std::string(c.frames).size()); ++tick) {
            p.Update();
            frames += static_cast<char>('0' + p.GetFrame());
            // Keeps just the first tick that reports over; later ticks report it too.
            if (p.IsAnimOver() && overFrom == 0) overFrom = tick;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(overFrom, c.overFrom);
        for (const char* line : kZeroLines) EXPECT_EQ(host.log().count(line), c.zeroDurations) << line;
    }
}

TEST_F(Player, ZeroDurationLogsItsThreeLines) {
    GameEnginePlayer& p = play({{2, 0, 2}});
    p.setBuildingType(Game::kBuildingCannon);
    p.SetAnim(0, 1, false);
    // Two units use up frame 0 exactly and land on frame 1, whose time is 0, so the log names
    // frame 1.
    p.Update(2);
    EXPECT_TRUE(host.log().contains("GameEnginePlayer::Update::animation :0 frame is 1\n", false))
        << host.log().joined();
    EXPECT_TRUE(host.log().contains("BuildingType 9UnitType 0\n", false));
    EXPECT_TRUE(host.log().contains("********************duration == 0***************************\n", false));
}

TEST_F(Player, ARunningAnimationIsNotRestarted) {
    GameEnginePlayer& p = play({{3, 1, 2}});
    p.SetAnim(0, 1, false);
    // Four units cover frames 0 and 1 (3 + 1), which leaves the player at the start of frame 2.
    for (int i = 0; i < 4; ++i) p.Update();
    p.Update(1);  // frame 2, one unit spent
    p.SetAnim(0, 1, false);
    EXPECT_EQ(p.GetFrame(), 2);
    EXPECT_EQ(p.GetElapsed(), 1);
    p.Update();
    ASSERT_TRUE(p.IsAnimOver());
    // The same call that changed nothing while the animation ran starts it again from frame 0 once
    // it is over.
    p.SetAnim(0, 1, false);
    EXPECT_FALSE(p.IsAnimOver());
    EXPECT_EQ(p.GetFrame(), 0);
    EXPECT_EQ(p.GetElapsed(), 0);
}

TEST_F(Player, PauseKeepsFrameAndTime) {
    GameEnginePlayer& p = play({{3, 3}});
    p.SetAnim(0, 0);
    p.Update();
    p.Render();
    p.pause();
    for (int i = 0; i < 5; ++i) {
        p.Update();
        p.Render();
    }
    EXPECT_EQ(p.GetFrame(), 0);
    EXPECT_EQ(p.GetElapsed(), 1);
    p.resume();
    // One unit was spent before the pause, so two more complete the 3 units of frame 0. Had paused
    // ticks counted, the frame would have changed earlier.
    p.Update();
    p.Update();
    EXPECT_EQ(p.GetFrame(), 1);
    p.pause();
    p.SetAnim(0, 0);  // running: unchanged, still paused
    EXPECT_TRUE(p.isPaused());
}

TEST_F(Player, PaintsOnlyAChangedFrameAndAnotherAnimationsSameFrame) {
    // Animation 0 uses modules 0-3, animation 1 modules 4-7.
    GameEnginePlayer& p = play({{1, 1, 1, 1}, {1, 1, 1, 1}});
    p.SetAnim(0, 0);
    for (int i = 0; i < 3; ++i) p.Update();
    p.Render();
    EXPECT_EQ(painted(), std::vector<int>{3});
    // A sprite hidden behind the player's back shows that an unchanged frame is not painted.
    batch->childByTag(3)->setVisible(false);
    p.Render();
    EXPECT_TRUE(painted().empty());
    // Frame 0 of animation 1 is module 4, and painting it must also hide what animation 0 showed.
    // Three ticks later frame 3 is module 4 + 3 = 7.
    p.SetAnim(1, 0);
    p.Render();
    EXPECT_EQ(painted(), std::vector<int>{4});
    for (int i = 0; i < 3; ++i) p.Update();
    ASSERT_EQ(p.GetFrame(), 3);
    p.Render();
    EXPECT_EQ(painted(), std::vector<int>{7});
}

TEST_F(Player, FailedChecksOfFrameAndTransform) {
    GameEnginePlayer& p = play({{1, 1, 1}});
    p.SetAnim(0, 0);
    p.Update();
    // A negative frame is logged and replaced by 0, while one past the end wraps without a check
    // of its own: 4 in a three-frame animation gives 4 - 3 = 1.
    p.SetFrame(-2);
    EXPECT_EQ(p.GetFrame(), 0);
    EXPECT_TRUE(host.log().contains("Assert failed: GameEnginePlayer::SetFrame()::frame is negative"));
    p.SetFrame(4);
    EXPECT_EQ(p.GetFrame(), 1);
    // The failed check just logs; the value is stored all the same.
    p.SetTransform(9);
    EXPECT_EQ(p.GetTransform(), 9);
    EXPECT_TRUE(host.log().contains("Assert failed: transform invalid"));
}

TEST_F(Player, WithoutAnimation) {
    // The sheet has an animation but none is set, so the queries give their "none" values and
    // Update and Render must do nothing.
    GameEnginePlayer& p = play({{1, 1}});
    EXPECT_EQ(p.GetAnim(), -1);
    EXPECT_TRUE(p.IsAnimOver());
    EXPECT_EQ(p.GetNbFrame(), -1);
    EXPECT_EQ(p.GetDuration(), 0);
    p.Update();
    p.Render();
    EXPECT_TRUE(batch->children().empty());
    p.SetAnim(0, 1);
    p.ResetAnim();
    EXPECT_EQ(p.GetAnim(), -1);
    EXPECT_TRUE(p.IsAnimOver());
}

TEST_F(Player, CallbacksFireOnce) {
    GameEnginePlayer& p = play({{1, 1}});
    int ends = 0, times = 0;
    int data = 7;
    p.setActionWithTarget(
        [&](engine::Node* node, void* d) {
            EXPECT_EQ(node, nullptr);
            EXPECT_EQ(d, &data);
            ++ends;
        },
        &data);
    p.setTimeWithTarget([&] { ++times; });
    p.SetAnim(0, 1, false);
    // The animation is over after two ticks. The other three show that neither callback fires
    // again.
    for (int i = 0; i < 5; ++i) p.Update();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(times, 1);
    // A callback that registers another keeps the new one.
    int second = 0;
    p.setActionWithTarget(
        [&](engine::Node*, void*) {
            p.setActionWithTarget([&](engine::Node*, void*) { ++second; }, nullptr);
        },
        nullptr);
    // The animation is already over, so a newly registered action fires on an Update without
    // another SetAnim. The first action replaces itself while it is being called, and the
    // replacement must survive that.
    p.Update();
    p.Update();
    EXPECT_EQ(second, 1);
}

TEST_F(Player, StepsOnTheModelsTimingOfALoadedSheet) {
    // Registered before play() loads the file of the same name. The file says 1 unit per frame and
    // the store says 5, so a duration of 5 proves which one the player steps on.
    Game::AnimationTiming::instance().setSheet("player.bin",
                                               Game::SheetTiming(std::vector<std::vector<uint8_t>>{{5, 5}}));
    GameEnginePlayer& p = play({{1, 1}});
    EXPECT_EQ(p.timing(), Game::AnimationTiming::instance().sheet("player.bin"));
    p.SetAnim(0, 0);
    EXPECT_EQ(p.GetDuration(), 5);
    for (int i = 0; i < 4; ++i) p.Update();
    EXPECT_EQ(p.GetFrame(), 0);
    p.Update();
    EXPECT_EQ(p.GetFrame(), 1);
}

}  // namespace
