// The model's animation timing: frame times by sheet name, and the cursor that steps through
// them the way the views' players do (a duration of 0 counted as 1, haste's reduction).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Village/AnimationTiming.h"

namespace {

using Game::AnimationCursor;
using Game::AnimationTiming;
using Game::SheetTiming;
using Times = std::vector<std::vector<uint8_t>>;

TEST(AnimationTiming, SheetsByNameKeepTheirAddress) {
    AnimationTiming& timing = AnimationTiming::instance();
    timing.setSheet("Barbarian_01.bin", SheetTiming(Times{{3, 1, 2}, {6}}));
    const SheetTiming* sheet = timing.sheet("Barbarian_01.bin");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->animationCount(), 2);
    EXPECT_EQ(sheet->frameCount(0), 3);
    EXPECT_EQ(sheet->frameTime(0, 2), 2);
    EXPECT_EQ(sheet->frameTime(1, 0), 6);
    EXPECT_EQ(sheet->frameTime(1, 1), 0);
    EXPECT_EQ(sheet->frameCount(-1), 0);
    // A second loading replaces the times under the same entry.
    timing.setSheet("Barbarian_01.bin", SheetTiming(Times{{4}}));
    EXPECT_EQ(timing.sheet("Barbarian_01.bin"), sheet);
    EXPECT_EQ(sheet->frameTime(0, 0), 4);
    EXPECT_EQ(timing.sheet("Archer_01.bin"), nullptr);
    timing.clear();
}

TEST(AnimationTiming, CursorCountsHasteAndZeroDurations) {
    const SheetTiming sheet(Times{{2, 2, 1, 2}});
    AnimationCursor c;
    c.timing = &sheet;
    c.reduction = 1;
    ASSERT_TRUE(c.start(0, 1));
    EXPECT_FALSE(c.start(0, 1));  // running: unchanged
    std::vector<std::pair<int, int>> zeros;
    std::string frames;
    for (int tick = 0; tick < 6; ++tick) {
        c.advance(1, [&](int a, int f) { zeros.emplace_back(a, f); });
        frames += static_cast<char>('0' + c.frame);
    }
    EXPECT_EQ(frames, "123333");
    EXPECT_EQ(zeros, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_TRUE(c.isOver());
    // Without a reduction the same frames last their times.
    c.reduction = 0;
    ASSERT_TRUE(c.start(0, 0));
    frames.clear();
    for (int tick = 0; tick < 9; ++tick) {
        c.advance(1, [](int, int) {});
        frames += static_cast<char>('0' + c.frame);
    }
    EXPECT_EQ(frames, "011233001");
    EXPECT_FALSE(c.isOver());
}

TEST(AnimationTiming, FrameTimesCountAsTheCursorSteps) {
    // Frame 1 lasts 0: it shows for a tick once reached, yet the next frame keeps its time.
    const SheetTiming sheet(Times{{3, 0, 4, 2}, {}});
    struct Case {
        int frame, reduction, ticks;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 3}, Case{2, 0, 4}, Case{3, 0, 7}, Case{3, 2, 3},
                          Case{4, 0, -1}, Case{-1, 0, -1}}) {
        EXPECT_EQ(AnimationTiming::ticksUntilFrame(sheet, 0, c.frame, c.reduction), c.ticks)
            << c.frame << " less " << c.reduction;
    }
    EXPECT_EQ(AnimationTiming::ticksUntilFrame(sheet, 1, 0), -1);
    EXPECT_EQ(AnimationTiming::passTicks(sheet, 0), 9);
    EXPECT_EQ(AnimationTiming::passTicks(sheet, 0, 2), 3);
    EXPECT_EQ(AnimationTiming::passTicks(SheetTiming(Times{{5}}), 0), 5);
    EXPECT_EQ(AnimationTiming::passTicks(SheetTiming(Times{{0}}), 0), 0);  // ends, no hang
    EXPECT_EQ(AnimationTiming::passTicks(sheet, 1), 0);
    // A looping cursor comes back to the first frame after one pass.
    AnimationCursor c;
    c.timing = &sheet;
    c.loop = true;
    ASSERT_TRUE(c.start(0, 0));
    int ticks = 0;
    for (int last = 0; c.frame >= last; ++ticks) {
        last = c.frame;
        c.advance(1, [](int, int) {});
    }
    EXPECT_EQ(ticks, AnimationTiming::passTicks(sheet, 0));
}

// A sheet too short for the attack's frames (a corrupt file) gives no timing, and the attack
// interval takes over: the frames after the first it cannot reach are not looked at.
TEST(AnimationTiming, AShortSheetGivesNoStrikeTiming) {
    AnimationTiming& timing = AnimationTiming::instance();
    timing.setSheet("Archer_04.bin", SheetTiming(Times{{1}}));
    Game::AttackFrames frames;
    frames.fire = 3;
    frames.rearm = 5;
    frames.windUp = 2;
    EXPECT_EQ(AnimationTiming::strikeTiming("Archer_04.bin", frames, {0, 0, 0}, 2, "troop", 2), nullptr);
    timing.setSheet("Archer_04.bin", SheetTiming(Times{{3, 3, 3, 3, 3, 3}}));
    EXPECT_NE(AnimationTiming::strikeTiming("Archer_04.bin", frames, {0, 0, 0}, 0, "troop", 2), nullptr);
    timing.clear();
}

}  // namespace
