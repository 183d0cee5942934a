// Time sources. Game clocks read engine::clock(), so tests move time with a virtual clock.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual uint64_t monotonicMillis() const = 0;
    // Milliseconds since the Unix epoch.
    virtual int64_t wallMillis() const = 0;
    int64_t wallSeconds() const { return wallMillis() / 1000; }
};

class SystemClock final : public Clock {
public:
    uint64_t monotonicMillis() const override;
    int64_t wallMillis() const override;
};

// Deterministic clock for headless runs and tests: time moves only when told to.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int64_t wallEpochMillis = 1767225600000LL /* 2026-01-01 00:00 UTC */)
        : wallEpochMillis_(wallEpochMillis) {}

    uint64_t monotonicMillis() const override { return static_cast<uint64_t>(elapsedMicros_ / 1000); }
    int64_t wallMillis() const override { return wallEpochMillis_ + elapsedMicros_ / 1000; }

    // Time passes (a frame, or a stretch in the background without frames).
    void advance(double seconds);
    void setWallEpochMillis(int64_t millis) { wallEpochMillis_ = millis; }

private:
    int64_t wallEpochMillis_;
    int64_t elapsedMicros_ = 0;
};

// The process-wide clock. Defaults to the system clock; the test host installs a virtual one.
Clock& clock();
// Installs `c` (not owned; null restores the system clock).
void setClock(Clock* c);

}  // namespace engine
