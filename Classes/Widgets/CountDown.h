// A per-frame count-down that reports to a delegate, by whole seconds by default.
#pragma once

#include <engine/ref.h>

// Receives the progress and the end of a count-down; the tag tells apart several that share one
// delegate.
class CountDownDelegate {
public:
    virtual ~CountDownDelegate() = default;
    // The seconds are those remaining, or those elapsed when counting up, and never below zero.
    virtual void onCountDownTimeChange(float seconds, unsigned short tag) = 0;
    virtual void onCountDownFinish(unsigned short tag) = 0;
};

class CountDownInstance : public engine::RefCounted {
public:
    CountDownInstance(float seconds, CountDownDelegate* delegate, unsigned short tag);
    CountDownInstance(unsigned short minutes, float seconds, CountDownDelegate* delegate, unsigned short tag);
    CountDownInstance(unsigned short hours, unsigned short minutes, float seconds,
                      CountDownDelegate* delegate, unsigned short tag);
    ~CountDownInstance() override;

    // Registers for the scheduler's per-frame update (priority 0).
    void start();
    // Also restarts a running or paused count-down with the new duration.
    void resetTime(unsigned short seconds);
    void pause();
    void resume();
    void stop();
    void clear();
    bool isActive() const;
    void update(float dt);
    void addCountDown(float seconds);
    void onCounterTimeChange(float value);

    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    bool registered() const { return registered_; }

private:
    void unregister();

    // A plain pointer that is not retained: it may be null, but otherwise must stay valid while
    // reports can come.
    CountDownDelegate* delegate_;
    unsigned short tag_;
    float duration_;
    float elapsed_ = 0;
    bool active_ = false;
    bool wholeSeconds_ = true;
    bool countUp_ = false;
    // Kept apart from active_ because a paused count-down is inactive yet still scheduled.
    bool registered_ = false;
};
