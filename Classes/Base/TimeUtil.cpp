/*
 * Supplies server-adjusted seconds, local calendar fields, schedule parsing and wrapping
 * millisecond counts. syncServerTime stores the offset between the server and the wall clock, and
 * nowtime adds it back; before the first sync the offset is 0. The millisecond functions read the
 * wall clock without that offset, so their values should not be mixed with nowtime.
 */
#include "Base/TimeUtil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <engine/clock.h>
#include <engine/log.h>

namespace Game {

namespace {
int32_t g_serverOffset = 0;

tm localBreakdown(uint32_t seconds) {
    time_t t = static_cast<time_t>(seconds);
    tm out{};
    localtime_r(&t, &out);
    return out;
}
}  // namespace

void syncServerTime(unsigned int serverNow) {
    // The unsigned difference wraps and the cast restores its sign: server 1000 against local 1010
    // stores -10, which nowtime adds modulo 2^32 to reach server time again.
    g_serverOffset = static_cast<int32_t>(serverNow - static_cast<uint32_t>(engine::clock().wallSeconds()));
    engine::log("sync server time, adjust value:%d", g_serverOffset);
}

unsigned int nowtime() {
    return static_cast<uint32_t>(engine::clock().wallSeconds()) + static_cast<uint32_t>(g_serverOffset);
}

unsigned int getTimeBySecond() {
    int64_t ms = engine::clock().wallMillis();
    uint32_t seconds = static_cast<uint32_t>(ms / 1000);
    // Wraps modulo 2^32, about every 49.7 days of milliseconds.
    return seconds * 1000u + static_cast<uint32_t>(ms % 1000);
}

int Time::operator-(const Time& other) const {
    // The sum is unsigned and the cast makes an earlier time negative. 5 s 100 ms minus 4 s 900 ms
    // is 1000 + 100 - 900 = 200.
    return static_cast<int>((seconds_ - other.seconds_) * 1000u + msec() - other.msec());
}

bool Time::operator>(const Time& other) const {
    return seconds_ != other.seconds_ ? seconds_ > other.seconds_ : nanoseconds_ > other.nanoseconds_;
}

bool Time::operator<(const Time& other) const {
    return seconds_ != other.seconds_ ? seconds_ < other.seconds_ : nanoseconds_ < other.nanoseconds_;
}

int Time::week() const { return localBreakdown(seconds_).tm_wday; }
int Time::year() const { return localBreakdown(seconds_).tm_year + 1900; }
int Time::month() const { return localBreakdown(seconds_).tm_mon + 1; }
int Time::day() const { return localBreakdown(seconds_).tm_mday; }
int Time::hour() const { return localBreakdown(seconds_).tm_hour; }
int Time::minute() const { return localBreakdown(seconds_).tm_min; }
int Time::second() const { return localBreakdown(seconds_).tm_sec; }

const char* Time::timestamp(const char* format) const {
    // Shared by all Time objects and overwritten by the next call; copy the text to keep it.
    static char buffer[24];
    tm t = localBreakdown(seconds_);
    // strftime returns 0 when the text and its NUL exceed 24 bytes, leaving the contents
    // unspecified, hence the reset to an empty string.
    if (std::strftime(buffer, sizeof buffer, format ? format : "", &t) == 0) buffer[0] = 0;
    return buffer;
}

bool Timestamp::parse(const char* text) {
    char buf[128];
    // Works on a copy because splitting writes NULs into the text; input beyond 127 characters is
    // cut.
    std::snprintf(buf, sizeof buf, "%s", text ? text : "");
    char* tokens[6];
    tokens[0] = buf;
    for (int i = 1; i < 6; ++i) {
        // Each single blank ends a field, so two in a row produce an empty field, which reads as
        // 0. The members are assigned only after six fields are found, so a failed parse leaves
        // them as they were.
        char* space = std::strchr(tokens[i - 1], ' ');
        if (space == nullptr) {
            engine::log("Illegal time format:%s\n", text ? text : "");
            return false;
        }
        *space = 0;
        tokens[i] = space + 1;
    }
    auto field = [](const char* t, bool isSigned) -> char {
        if (t[0] == '*') return kEvery;
        if (isSigned) return static_cast<char>(std::strtol(t, nullptr, 10));
        return static_cast<char>(std::strtoul(t, nullptr, 10));
    };
    // "0 30 4 * * 1" means 04:30:00 each Monday: day and month become kEvery and weekday 1.
    second = field(tokens[0], false);
    minute = field(tokens[1], false);
    hour = field(tokens[2], false);
    day = field(tokens[3], false);
    month = field(tokens[4], false);
    weekday = field(tokens[5], true);
    return true;
}

void Timestamp::print() const {
    char m[16], d[16], h[16], mi[16], s[16];
    auto show = [](char* out, char v, const char* every, const char* format) {
        if (v == kEvery)
            std::snprintf(out, 16, "%s", every);
        else
            std::snprintf(out, 16, format, static_cast<int>(v));
    };
    show(m, month, "Every Month", "%dM");
    show(d, day, "Every Day", "%dd");
    show(h, hour, "Every Hour", "%dh");
    show(mi, minute, "Every Minute", "%dm");
    show(s, second, "Every Second", "%ds");
    // The weekday is shown only when the day is open; a fixed day takes precedence below.
    if (day == kEvery && weekday != kEvery) {
        static const char* names[] = {"Every Sunday",   "Every Monday", "Every Tuesday", "Every Wednesday",
                                      "Every Thursday", "Every Friday", "Every Saturday"};
        const char* w = weekday >= 0 && weekday <= 6 ? names[static_cast<int>(weekday)] : "Unknown";
        engine::log("timestamp:%s (%s) %s:%s:%s\n", m, w, h, mi, s);
        return;
    }
    if (day != kEvery && weekday != kEvery) engine::log("Ignore day of week:%c\n", weekday);
    engine::log("timestamp:%s-%s %s:%s:%s\n", m, d, h, mi, s);
}

}  // namespace Game

namespace Base {

int GetMilliCount() {
    int64_t ms = engine::clock().wallMillis();
    int64_t seconds = ms / 1000;
    // Keeping 20 bits of the seconds holds the count below 1048576000, which fits an int; it
    // restarts at 0 about every 12 days.
    return static_cast<int>((seconds & 0xFFFFF) * 1000 + ms % 1000);
}

int MilliSpan(int later, int earlier) {
    int d = later - earlier;
    // A negative difference is taken as one restart of the count: later 500 and earlier 1048575500
    // give 1000. Spans longer than a full cycle cannot be told apart from shorter ones.
    return d < 0 ? d + 1048576000 : d;
}

int GetMilliSpan(int earlier) { return MilliSpan(GetMilliCount(), earlier); }

}  // namespace Base
