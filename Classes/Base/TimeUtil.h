// Clocks of the client. Everything reads engine::clock(), so tests move time with a virtual
// clock: the server-corrected seconds (nowtime), the wrapping millisecond count, and the calendar
// value, interval and schedule types.
#pragma once

#include <cstdint>

namespace Game {

// Offset = serverNow - local whole seconds (logged).
void syncServerTime(unsigned int serverNow);
// Local whole seconds plus the server offset: the clock of every count-down.
unsigned int nowtime();
// Milliseconds: seconds x 1000 (wrapping in 32 bits) plus the milliseconds of the second.
unsigned int getTimeBySecond();

class Time {
public:
    Time() = default;  // zero: `now` does not read the clock, so a default value is the epoch
    Time(unsigned seconds, unsigned milliseconds)
        : seconds_(seconds), nanoseconds_(milliseconds * 1000000u) {}

    // does nothing: a value is assigned, never read from the clock
    void now() {}
    unsigned sec() const { return seconds_; }
    unsigned nsec() const { return nanoseconds_; }
    unsigned msec() const { return nanoseconds_ / 1000000u; }

    int operator-(const Time& other) const;
    bool operator>(const Time& other) const;
    bool operator<(const Time& other) const;

    int week() const;
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    // Local time formatted with strftime into a static 24-byte buffer; "" when it does not fit.
    const char* timestamp(const char* format) const;

private:
    uint32_t seconds_ = 0;
    uint32_t nanoseconds_ = 0;
};

class Timer {
public:
    explicit Timer(unsigned interval) : interval_(interval) { nextInterval(); }
    unsigned getInterval() const { return interval_; }
    void setInterval(unsigned interval) {
        interval_ = interval;
        nextInterval();
    }
    void nextInterval() { time_.now(); }

private:
    Time time_;
    unsigned interval_;
};

// A schedule of six fields; 42 ('*') is the wildcard.
class Timestamp {
public:
    static constexpr char kEvery = 42;
    Timestamp() = default;
    Timestamp(char month, char day, char weekday, char hour, char minute, char second)
        : month(month), day(day), weekday(weekday), hour(hour), minute(minute), second(second) {}

    // "second minute hour day month weekday", single spaces.
    bool parse(const char* text);
    void print() const;

    char month = kEvery;
    char day = kEvery;
    char weekday = kEvery;
    char hour = kEvery;
    char minute = kEvery;
    char second = kEvery;
};

}  // namespace Game

namespace Base {

// Milliseconds, wrapping every 1,048,576 s: (seconds AND 0xFFFFF) x 1000 + milliseconds.
int GetMilliCount();
// Milliseconds from earlier to later across the wrap.
int MilliSpan(int later, int earlier);
int GetMilliSpan(int earlier);

}  // namespace Base
