// The per-frame count-downs.
#include <vector>

#include <gtest/gtest.h>

#include <engine/test/host.h>

#include "Widgets/CountDown.h"

namespace {

// Runs count-downs on the test host's frames and records what they report. Recorder keeps the
// reported seconds in order, counts the finishes and checks that each call carries the tag given
// at creation. A count-down gets it as a plain pointer, so the tests release their count-downs
// before the Recorder goes out of scope.
struct Recorder : CountDownDelegate {
    std::vector<float> changes;
    int finishes = 0;
    void onCountDownTimeChange(float s, unsigned short tag) override {
        EXPECT_EQ(tag, 7);
        changes.push_back(s);
    }
    void onCountDownFinish(unsigned short tag) override {
        EXPECT_EQ(tag, 7);
        ++finishes;
    }
};

}  // namespace

TEST(CountDown, ThreeSecondsReportTwoOneZeroThenFinishOnce) {
    engine::test::TestHost host;
    Recorder r;
    auto* cd = new CountDownInstance(3.0f, &r, 7);
    cd->start();
    EXPECT_TRUE(cd->isActive());
    host.advance(0.99);
    EXPECT_TRUE(r.changes.empty());
    // Goes on to 4.99 s, well past the end at 3 s, so a second finish or a report below zero would
    // show.
    host.advance(4.0);
    EXPECT_EQ(r.changes, (std::vector<float>{2, 1, 0}));
    EXPECT_EQ(r.finishes, 1);
    EXPECT_FALSE(cd->isActive());
    EXPECT_FALSE(cd->registered());
    cd->release();
}

TEST(CountDown, PauseResumeResetAndDurations) {
    engine::test::TestHost host;
    Recorder r;
    // This constructor takes minutes and seconds: 1 x 60 + 30 = 90 s.
    auto* cd = new CountDownInstance(static_cast<unsigned short>(1), 30.0f, &r, 7);
    EXPECT_FLOAT_EQ(cd->duration(), 90.0f);
    cd->start();
    host.advance(1.1);
    cd->pause();
    host.advance(5.0);
    EXPECT_EQ(r.changes.size(), 1u);  // paused: no reports, registration kept
    EXPECT_TRUE(cd->registered());
    cd->resume();
    // After 1.1 s, 88.9 s remain, so 89 s more overshoots the end. The report is held at 0 and the
    // finish arrives within this call, without waiting for a frame.
    cd->addCountDown(89.0f);  // reports the unrounded remaining time and finishes
    EXPECT_EQ(r.changes.back(), 0.0f);
    EXPECT_EQ(r.finishes, 1);
    cd->resetTime(2);
    EXPECT_TRUE(cd->isActive());
    host.advance(2.5);
    EXPECT_EQ(r.finishes, 2);
    // Hours, minutes and seconds: 3600 + 2 x 60 + 3 = 3723.
    EXPECT_FLOAT_EQ(CountDownInstance(1, 2, 3.0f, nullptr, 0).duration(), 3723.0f);

    // Destroyed while paused: the per-frame registration goes with it.
    auto* paused = new CountDownInstance(10.0f, &r, 7);
    paused->start();
    paused->pause();
    paused->release();
    host.advance(1.0);
    cd->release();
}
