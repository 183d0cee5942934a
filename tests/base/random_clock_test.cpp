// The seeded generator, the clocks and the calendar types.
#include <climits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <engine/test/host.h>

#include "Base/Random.h"
#include "Base/TimeUtil.h"

namespace {

// Reseeds on each call, so the result depends on the arguments alone. The generator is left in its
// state after n draws, which callers read with getSeed.
std::vector<int> draws(unsigned seed, int a, int b, int n) {
    Game::setSeed(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(Game::randomBetween(a, b));
    return out;
}

}  // namespace

TEST(Random, KnownAnswers) {
    Game::setSeed(0);
    EXPECT_EQ(Game::randomBetween(0, 99), 58);
    // One draw moves the state to state * 214013 + 2531011 in unsigned arithmetic, so seed 0
    // leaves the bare constant.
    EXPECT_EQ(Game::getSeed(), 2531011u);

    EXPECT_EQ(draws(12345, 0, 99, 8), (std::vector<int>{0, 67, 40, 71, 76, 4, 72, 83}));
    // Reads the state that the eight draws above left behind, so it must directly follow them.
    EXPECT_EQ(Game::getSeed(), 354763681u);
    EXPECT_EQ(draws(12345, 1, 6, 8), (std::vector<int>{5, 2, 5, 2, 5, 5, 5, 6}));
    EXPECT_EQ(draws(0xDEADBEEF, -1000, 1000, 5), (std::vector<int>{168, -560, 719, -817, -121}));
    EXPECT_EQ(Game::getSeed(), 1059273626u);
}

TEST(Random, BoundsInEitherOrderAndEqualBounds) {
    EXPECT_EQ(draws(77, 3, 7, 20), draws(77, 7, 3, 20));
    Game::setSeed(5);
    EXPECT_EQ(Game::randomBetween(5, 5), 5);
    // Equal bounds still use up a draw: 5 * 214013 + 2531011 = 3601076. Skipping it would shift
    // all later numbers of a replay.
    EXPECT_EQ(Game::getSeed(), 5u * 214013u + 2531011u);  // still advanced once

    std::set<int> seen;
    for (int v : draws(1, -3, 2, 200)) {
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 2);
        seen.insert(v);
    }
    // From -3 to 2 there are six values, so a set of six shows that both bounds can be drawn.
    EXPECT_EQ(seen.size(), 6u);

    // The full range has no span to take a modulo by: any value, state advanced once.
    Game::setSeed(9);
    Game::randomBetween(INT_MIN, INT_MAX);
    EXPECT_EQ(Game::getSeed(), 9u * 214013u + 2531011u);
}

TEST(Random, AReplayFromTheReportedStateDrawsTheSameNumbers) {
    Game::setSeed(424242);
    Game::randomBetween(0, 10);  // earlier draws leave some state
    // Taken before the live draws; read after them, it would replay the numbers that follow.
    unsigned reported = Game::getSeed();
    std::vector<int> live;
    // The bounds change with i, and the first round has equal bounds 0 and 0, so the replay also
    // depends on that case drawing once.
    for (int i = 0; i < 50; ++i) live.push_back(Game::randomBetween(-i, i * 3));
    // The battle seed is kept apart from the running state, so the draws below do not disturb it.
    // It passes through int and is cast back to unsigned before seeding.
    Game::setBattleSeed(static_cast<int>(reported));
    Game::setSeed(987);  // something else drew meanwhile
    Game::randomBetween(1, 2);
    Game::setSeed(static_cast<unsigned>(Game::getBattleSeed()));
    std::vector<int> replay;
    for (int i = 0; i < 50; ++i) replay.push_back(Game::randomBetween(-i, i * 3));
    EXPECT_EQ(live, replay);
}

TEST(Random, RandomStrings) {
    Game::setSeed(3);
    std::string letters = Game::randomString(2000, 1, 0);
    // Asking for 2000 characters gives 958 here, so the requested count cannot be taken as the
    // length of the result.
    EXPECT_EQ(letters.size(), 958u);
    for (char c : letters) EXPECT_TRUE(c >= 'a' && c <= 'z');
    std::string digits = Game::randomString(10, 0, 1);
    EXPECT_EQ(digits.size(), 10u);
    for (char c : digits) EXPECT_TRUE(c >= '0' && c <= '9');
    unsigned before = Game::getSeed();
    EXPECT_STREQ(Game::randomString(5, 0, 0), "");
    // With letters and digits both switched off there is nothing to draw from, and the state stays
    // untouched.
    EXPECT_EQ(Game::getSeed(), before);
}

TEST(Random, StartUpSeedIsNowtime) {
    engine::test::TestHost host;
    Game::initRandomSeed();
    // Both values come from the host clock in whole seconds, so they agree only while that clock
    // stays within one second.
    EXPECT_EQ(Game::getSeed(), Game::nowtime());
}

TEST(Clock, NowtimeFollowsTheServerOffset) {
    engine::test::TestHost host;
    unsigned local = static_cast<unsigned>(host.clock().wallSeconds());
    EXPECT_EQ(Game::nowtime(), local);
    Game::syncServerTime(local + 100);
    EXPECT_TRUE(host.log().contains("sync server time, adjust value:100"));
    EXPECT_EQ(Game::nowtime(), local + 100);
    host.clock().advance(2.5);
    // nowtime counts whole seconds: 2.5 s after the sync it shows 102 more, not 102.5.
    EXPECT_EQ(Game::nowtime(), local + 102);
    // Two seconds have passed locally, so this sets the server 50 s behind. The new offset
    // replaces the earlier 100 instead of adding to it.
    Game::syncServerTime(local - 50 + 2);
    EXPECT_EQ(Game::nowtime(), local - 50 + 2);
    // Syncing to the host's own time brings the offset back to 0, the state the first check of
    // this test starts from.
    Game::syncServerTime(static_cast<unsigned>(host.clock().wallSeconds()));
    EXPECT_EQ(Game::nowtime(), static_cast<unsigned>(host.clock().wallSeconds()));
}

TEST(Clock, MillisecondsWrapAndSpansSurviveTheWrap) {
    engine::test::TestHost host;
    // 5 ms before the count wraps: seconds AND 0xFFFFF at its largest, 995 ms into the second.
    int64_t seconds = (int64_t{1767225600} | 0xFFFFF);
    host.clock().setWallEpochMillis(seconds * 1000 + 995);
    int before = Base::GetMilliCount();
    // The low 20 bits of the seconds are 1048575, and 1048575 * 1000 + 995 = 1048575995.
    EXPECT_EQ(before, 1048575995);
    host.clock().advance(0.010);
    int after = Base::GetMilliCount();
    EXPECT_EQ(after, 5);
    // The plain difference would be negative; adding the period of 1048576000 gives 5 - 1048575995
    // + 1048576000 = 10.
    EXPECT_EQ(Base::MilliSpan(after, before), 10);
    EXPECT_EQ(Base::GetMilliSpan(before), 10);
    EXPECT_EQ(Base::MilliSpan(300, 100), 200);

    // Despite its name, getTimeBySecond counts milliseconds. It wraps at 32 bits rather than at
    // the 20-bit second count, and 995 + 10 ms has carried into the next second.
    uint32_t expect = static_cast<uint32_t>(seconds + 1) * 1000u + 5u;
    EXPECT_EQ(Game::getTimeBySecond(), expect);
}

TEST(Time, ValuesAndCalendar) {
    // The second argument is milliseconds, and so is the difference: 1000 + 250 - 900 = 350.
    EXPECT_EQ(Game::Time(100, 250) - Game::Time(99, 900), 350);
    EXPECT_TRUE(Game::Time(100, 1) > Game::Time(100, 0));
    EXPECT_TRUE(Game::Time(99, 999) < Game::Time(100, 0));
    Game::Time zero;
    EXPECT_EQ(zero.sec(), 0u);
    EXPECT_EQ(zero.nsec(), 0u);
    EXPECT_EQ(Game::Time(5, 250).msec(), 250u);

    // The calendar fields follow the local time zone, so it is pinned to UTC, and tzset makes the
    // C library read the new setting.
    setenv("TZ", "UTC", 1);
    tzset();
    Game::Time t(1767225600 + 86400 * 31 + 3600 * 5 + 60 * 6 + 7, 0);  // 2026-02-01 05:06:07, a Sunday
    EXPECT_EQ(t.year(), 2026);
    // Months count from 1, while weekdays count from 0 for Sunday.
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 1);
    EXPECT_EQ(t.week(), 0);
    EXPECT_EQ(t.hour(), 5);
    EXPECT_EQ(t.minute(), 6);
    EXPECT_EQ(t.second(), 7);
    EXPECT_STREQ(t.timestamp("%Y-%m-%d %H:%M:%S"), "2026-02-01 05:06:07");
    // The formatted text would take 33 characters; one that does not fit comes back empty, not
    // cut.
    EXPECT_STREQ(t.timestamp("%Y-%m-%d %H:%M:%S and more text"), "");  // does not fit in 23
    Game::Timer timer(30);
    EXPECT_EQ(timer.getInterval(), 30u);
    timer.setInterval(5);
    EXPECT_EQ(timer.getInterval(), 5u);
}

TEST(Timestamp, ParseAndPrint) {
    engine::LogCapture log;
    Game::Timestamp ts;
    ASSERT_TRUE(ts.parse("0 30 4 * * 1"));
    EXPECT_EQ(ts.second, 0);
    EXPECT_EQ(ts.minute, 30);
    EXPECT_EQ(ts.hour, 4);
    // A star is stored as 42, which stands for every day or month.
    EXPECT_EQ(ts.day, 42);
    EXPECT_EQ(ts.month, 42);
    EXPECT_EQ(ts.weekday, 1);
    ts.print();
    EXPECT_TRUE(log.contains("timestamp:Every Month (Every Monday) 4h:30m:0s\n", false)) << log.joined();

    log.clear();
    // The constructor takes the month first and the second last, the reverse of the text that
    // parse reads.
    Game::Timestamp five(1, 2, 3, 4, 5, 6);
    EXPECT_FALSE(five.parse("1 2 3 4 5"));
    EXPECT_TRUE(log.contains("Illegal time format:1 2 3 4 5\n", false));
    // A text with five fields is refused before it changes the values already held.
    EXPECT_EQ(five.month, 1);
    EXPECT_EQ(five.second, 6);

    log.clear();
    Game::Timestamp both;
    // A written 42 acts like a star, so the minute prints as Every Minute. With a day of the month
    // given, the weekday is left out of the printed time.
    ASSERT_TRUE(both.parse("5 42 23 15 12 3"));
    both.print();
    EXPECT_TRUE(log.contains("Ignore day of week:\x03\n", false)) << log.joined();
    EXPECT_TRUE(log.contains("timestamp:12M-15d 23h:Every Minute:5s\n", false)) << log.joined();
}
