// The scheduler: per-frame updates by priority and timers with interval, repeat and delay.
//
// Order inside a tick: the action manager, then per-frame updates (negative, zero, positive
// priorities; registration order inside one priority), then timers in registration order.
// Timers keep the remainder: while elapsed >= interval (1e-6 s tolerance) the callback runs and
// the interval is subtracted. Work added during a tick starts on the next tick; removals take
// effect at once. Targets are not retained, except for the duration of a callback.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace engine {

class ActionManager;

// A timer's identity on its target. Scheduling the same key again changes nothing.
using ScheduleKey = std::string;
using TimerCallback = std::function<void(float dt)>;
// A key from an address (an object or a static tag), for callers that name a timer by pointer.
ScheduleKey scheduleKey(const void* id);

inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
// Comparisons of elapsed time against intervals and durations allow this much slack, so that
// 60 frames of 1/60 s reach one second on frame 60.
inline constexpr double kTimeEpsilon = 1e-6;

struct TimerInfo {
    ScheduleKey key;
    double interval = 0;
    unsigned repeat = kRepeatForever;  // further calls after the first; kRepeatForever for ever
    double delay = 0;
    double elapsed = 0;
    unsigned calls = 0;
    bool paused = false;  // its target is paused
};

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Timer on `target`: first call after `delay` (when > 0) else after `interval`, then every
    // `interval` (0 = every frame, called with the frame's dt); `repeat` further calls after the
    // first (kRepeatForever: until unscheduled). `paused` applies when the target is new to the
    // scheduler; a known target keeps its state. A key already scheduled on the target keeps
    // its timer unchanged (interval, elapsed, repeat and delay); false is returned then.
    bool schedule(RefCounted* target, const ScheduleKey& key, TimerCallback fn, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    // One call after `delay`.
    bool scheduleOnce(RefCounted* target, const ScheduleKey& key, TimerCallback fn, float delay,
                      bool paused = false);
    void unschedule(RefCounted* target, const ScheduleKey& key);
    bool isScheduled(const RefCounted* target, const ScheduleKey& key) const;

    // Per-frame update with a priority; one per target (a second registration changes nothing).
    bool scheduleUpdate(RefCounted* target, int priority, TimerCallback fn, bool paused = false);
    void unscheduleUpdate(RefCounted* target);
    bool hasUpdate(const RefCounted* target) const;

    // Timers and the update of a target.
    void unscheduleAll(RefCounted* target);
    void unscheduleEverything();

    void pauseTarget(RefCounted* target);
    void resumeTarget(RefCounted* target);
    bool isTargetPaused(const RefCounted* target) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }

    // One frame: dt is multiplied by the time scale, then actions, updates and timers run.
    void tick(float dt);

    // The action manager that runs first in every tick (set by the director).
    void setActionManager(ActionManager* actions) { actions_ = actions; }

    // Inspection for tests and tree dumps.
    std::vector<TimerInfo> timersOf(const RefCounted* target) const;
    size_t timerCount() const;

private:
    struct Timer;
    struct Update;
    struct TargetState {
        bool paused = false;
        int users = 0;  // live timers and update
    };

    TargetState& stateFor(RefCounted* target, bool paused);
    void releaseState(const RefCounted* target);
    void compact();
    bool runTimer(const std::shared_ptr<Timer>& t, double dt);

    static constexpr size_t kSpareTimers = 256;

    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Timer>> spareTimers_;
    std::vector<std::shared_ptr<Update>> updates_;  // sorted by (priority, serial)
    std::map<const RefCounted*, TargetState> targets_;
    uint64_t serial_ = 0;
    uint64_t tickSerial_ = 0;  // work registered after this serial waits for the next tick
    bool ticking_ = false;
    bool dirty_ = false;
    bool compacting_ = false;
    float timeScale_ = 1.0f;
    ActionManager* actions_ = nullptr;
};

}  // namespace engine
