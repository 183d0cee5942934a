/*
 * Runs per-frame updates and keyed timers for targets, in a tick that goes through actions, then
 * updates by priority, then timers in the order they were added. Removing an entry clears its
 * alive flag, and compact later drops it from the list; during a tick that waits until the
 * outermost tick ends, so callbacks may schedule and unschedule. Work added during a tick has a
 * higher serial and waits for a later one. Pause state is held per target and counted by the
 * entries using it. Ended timers are reused as spares.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <cstdio>

#include "engine/action_manager.h"
#include "engine/log.h"
#include "spares.h"

namespace engine {

namespace {
// A frame far longer than its timers' interval catches up, but never without bound.
constexpr unsigned kMaxCatchUpCalls = 10000;
constexpr size_t kKeyRoom = 48;
constexpr size_t kStockTimers = 32;
}  // namespace

struct Scheduler::Timer {
    RefCounted* target;
    ScheduleKey key;
    TimerCallback fn;
    double interval;
    // Extra calls after the first, so 2 means three calls in all; kRepeatForever never finishes.
    unsigned repeat;
    double delay;
    double elapsed = 0;
    unsigned calls = 0;
    bool delayPending;
    bool alive = true;
    uint64_t serial;
};

struct Scheduler::Update {
    RefCounted* target;
    int priority;
    TimerCallback fn;
    bool alive = true;
    uint64_t serial;
};

ScheduleKey scheduleKey(const void* id) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "@%p", id);
    return buf;
}

Scheduler::Scheduler() {
    // Timers in stock from the start: views that switch timers (a cannon looking round) schedule
    // the next before the last one ends, so a scene's first switches would make timers otherwise.
    timers_.reserve(kSpareTimers);
    spareTimers_.reserve(2 * kSpareTimers);
    for (size_t i = 0; i < kStockTimers; ++i) {
        auto t = std::make_shared<Timer>();
        t->key.reserve(kKeyRoom);
        spareTimers_.push_back(std::move(t));
    }
}
Scheduler::~Scheduler() = default;

// The paused argument counts only for a target's first entry; later ones join the state as it
// stands. Each call must be matched by one releaseState, or by erasing the whole state.
Scheduler::TargetState& Scheduler::stateFor(RefCounted* target, bool paused) {
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) it->second.paused = paused;
    ++it->second.users;
    return it->second;
}

void Scheduler::releaseState(const RefCounted* target) {
    auto it = targets_.find(target);
    if (it != targets_.end() && --it->second.users <= 0) targets_.erase(it);
}

bool Scheduler::schedule(RefCounted* target, const ScheduleKey& key, TimerCallback fn, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!ENGINE_CHECK(target != nullptr) || !ENGINE_CHECK(fn != nullptr)) return false;
    // Keys are unique per target among live timers: a duplicate is refused and the running timer
    // keeps its settings. A key unscheduled earlier in the same tick can be used again at once.
    if (isScheduled(target, key)) return false;
    std::shared_ptr<Timer> t = takeSpare(spareTimers_);
    // Room for any named key, so a spare timer takes the next key without growing.
    if (t->key.capacity() < key.size()) t->key.reserve(std::max(key.size(), kKeyRoom));
    // A spare still has the values of its last use, so every field is set again here.
    t->elapsed = 0;
    t->calls = 0;
    t->alive = true;
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    t->delayPending = t->delay > 0;
    t->serial = ++serial_;
    stateFor(target, paused);
    timers_.push_back(std::move(t));
    return true;
}

// With repeat 0 the timer ends after its first call. The delay doubles as the interval so that the
// callback receives it as its time argument: a delay of 0.5 passes 0.5, while 0 passes that tick's
// dt.
bool Scheduler::scheduleOnce(RefCounted* target, const ScheduleKey& key, TimerCallback fn, float delay,
                             bool paused) {
    // A one-shot with no delay runs on the next tick.
    return schedule(target, key, std::move(fn), delay, 0, delay, paused);
}

void Scheduler::unschedule(RefCounted* target, const ScheduleKey& key) {
    for (auto& t : timers_) {
        if (t->alive && t->target == target && t->key == key) {
            t->alive = false;
            dirty_ = true;
            releaseState(target);
            break;
        }
    }
    if (!ticking_) compact();
}

bool Scheduler::isScheduled(const RefCounted* target, const ScheduleKey& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t->alive && t->target == target && t->key == key; });
}

bool Scheduler::scheduleUpdate(RefCounted* target, int priority, TimerCallback fn, bool paused) {
    if (!ENGINE_CHECK(target != nullptr) || !ENGINE_CHECK(fn != nullptr)) return false;
    if (hasUpdate(target)) return false;
    auto u = std::make_shared<Update>();
    u->target = target;
    u->priority = priority;
    u->fn = std::move(fn);
    u->serial = ++serial_;
    stateFor(target, paused);
    // upper_bound puts the entry after those of equal priority, so lower numbers run first and
    // ties run in the order they were added.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const auto& e) { return p < e->priority; });
    updates_.insert(pos, std::move(u));
    return true;
}

void Scheduler::unscheduleUpdate(RefCounted* target) {
    for (auto& u : updates_) {
        if (u->alive && u->target == target) {
            u->alive = false;
            dirty_ = true;
            releaseState(target);
            break;
        }
    }
    if (!ticking_) compact();
}

bool Scheduler::hasUpdate(const RefCounted* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const auto& u) { return u->alive && u->target == target; });
}

void Scheduler::unscheduleAll(RefCounted* target) {
    for (auto& t : timers_) {
        if (t->alive && t->target == target) {
            t->alive = false;
            dirty_ = true;
        }
    }
    for (auto& u : updates_) {
        if (u->alive && u->target == target) {
            u->alive = false;
            dirty_ = true;
        }
    }
    // Dropping the state whole replaces one releaseState per entry. A pause is forgotten with it,
    // so a target scheduled again starts from its new paused argument.
    targets_.erase(target);
    if (!ticking_) compact();
}

void Scheduler::unscheduleEverything() {
    for (auto& t : timers_) t->alive = false;
    for (auto& u : updates_) u->alive = false;
    targets_.clear();
    dirty_ = true;
    if (!ticking_) compact();
}

void Scheduler::pauseTarget(RefCounted* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(RefCounted* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const RefCounted* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

// Ended timers are kept for the next ones (up to kSpareTimers): a steady scene whose views
// switch timers (a cannon looking round) allocates nothing for them.
void Scheduler::compact() {
    if (!dirty_ || compacting_) return;
    compacting_ = true;
    const size_t fresh = spareTimers_.size();
    size_t kept = 0;
    // Live timers move down in place, which keeps their order. An ended one becomes a spare only
    // when the list holds its sole reference; otherwise it is let go, since another holder could
    // still read it.
    for (auto& t : timers_) {
        if (t->alive)
            timers_[kept++] = std::move(t);
        else if (t.use_count() == 1)
            spareTimers_.push_back(std::move(t));
    }
    timers_.resize(kept);
    std::erase_if(updates_, [](const auto& u) { return !u->alive; });
    // Cleared before the timer callbacks are destroyed: an unschedule made by one of their
    // destructors sets it again and, as compacting_ blocks a nested pass, is handled by the next
    // compact.
    dirty_ = false;
    // The callbacks go once the lists are whole again: one may hold the last reference to a
    // target whose end unschedules it.
    for (size_t i = fresh; i < spareTimers_.size(); ++i) {
        TimerCallback last = std::move(spareTimers_[i]->fn);
        spareTimers_[i]->fn = nullptr;
    }
    if (spareTimers_.size() > kSpareTimers) spareTimers_.resize(kSpareTimers);
    compacting_ = false;
}

// Runs the due calls of one timer; false when the timer has finished.
bool Scheduler::runTimer(const std::shared_ptr<Timer>& t, double dt) {
    t->elapsed += dt;
    auto call = [&](double arg) {
        RefPtr<RefCounted> hold(t->target);  // a callback may remove its own target
        t->fn(static_cast<float>(arg));
        ++t->calls;
    };
    auto finished = [&] { return t->repeat != kRepeatForever && t->calls > t->repeat; };
    if (t->delayPending) {
        if (t->elapsed + kTimeEpsilon < t->delay) return true;
        t->delayPending = false;
        // The end of the delay makes a call itself, and the time left over goes toward the
        // intervals: delay 1, interval 0.5 and a first dt of 1.6 leave 0.6, so a second call
        // follows at once and 0.1 remains.
        t->elapsed -= t->delay;
        call(t->interval > 0 ? t->interval : dt);
        if (!t->alive || finished()) return false;
        if (t->interval <= 0) {
            t->elapsed = 0;
            return true;
        }
    }
    if (t->interval <= 0) {
        t->elapsed = 0;
        call(dt);
        return t->alive && !finished();
    }
    unsigned n = 0;
    // An interval of 0.1 and a dt of 0.35 give three calls of 0.1 each and carry 0.05 over. The
    // epsilon lets a call through when rounding leaves elapsed just short. alive is tested each
    // time because the callback may unschedule its own timer.
    while (t->alive && t->elapsed + kTimeEpsilon >= t->interval) {
        t->elapsed -= t->interval;
        call(t->interval);
        if (finished()) return false;
        if (++n >= kMaxCatchUpCalls) {
            logTagged(LogLevel::Warn, kLogTag, "scheduler: timer %s dropped %.3f s of catch-up",
                      t->key.c_str(), t->elapsed);
            t->elapsed = 0;
            break;
        }
    }
    return t->alive;
}

void Scheduler::tick(float frameDt) {
    double dt = static_cast<double>(frameDt) * timeScale_;
    bool outer = !ticking_;
    ticking_ = true;
    tickSerial_ = serial_;
    // Kept in a local because a nested tick overwrites tickSerial_. It is taken before the actions
    // run, so what they schedule waits too.
    uint64_t limit = tickSerial_;

    if (actions_) actions_->update(static_cast<float>(dt));

    // Updates: the list is sorted by priority; work registered during this tick waits.
    // A snapshot: an update registered now is inserted by priority and would shift the list.
    // The outermost tick takes it into a list kept between frames.
    thread_local std::vector<std::shared_ptr<Update>> kept;
    thread_local int depth = 0;
    std::vector<std::shared_ptr<Update>> nested;
    // depth is counted per thread, not per scheduler, so a callback that ticks another scheduler
    // also gets a list of its own.
    std::vector<std::shared_ptr<Update>>& updates = depth == 0 ? kept : nested;
    updates.assign(updates_.begin(), updates_.end());
    ++depth;
    for (const std::shared_ptr<Update>& u : updates) {
        if (!u->alive || u->serial > limit || isTargetPaused(u->target)) continue;
        RefPtr<RefCounted> hold(u->target);
        u->fn(static_cast<float>(dt));
    }
    --depth;
    // References left in the kept list would hold ended updates, with their callbacks and
    // captures, until the next frame.
    updates.clear();

    // By index, because callbacks may append and so reallocate the list; nothing is removed from
    // it while ticking_ is set.
    for (size_t i = 0; i < timers_.size(); ++i) {
        std::shared_ptr<Timer> t = timers_[i];
        if (!t->alive || t->serial > limit || isTargetPaused(t->target)) continue;
        if (!runTimer(t, dt) && t->alive) {
            t->alive = false;
            dirty_ = true;
            releaseState(t->target);
        }
        if (!t->alive) dirty_ = true;
    }

    if (outer) {
        ticking_ = false;
        compact();
    }
}

std::vector<TimerInfo> Scheduler::timersOf(const RefCounted* target) const {
    std::vector<TimerInfo> out;
    bool paused = isTargetPaused(target);
    for (const auto& t : timers_) {
        if (!t->alive || t->target != target) continue;
        out.push_back({t->key, t->interval, t->repeat, t->delay, t->elapsed, t->calls, paused});
    }
    return out;
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->alive; }));
}

}  // namespace engine
