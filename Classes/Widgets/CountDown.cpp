/*
 * Counts elapsed time from the engine scheduler's frame updates and reports it to a delegate
 * through onCounterTimeChange. Being active and being registered are separate states: pause only
 * stops the counting, while stop and clear, called on an active count-down, also drop the
 * registration. Every report ends with the finish check, so addCountDown can end the count as well
 * as update.
 */
#include "Widgets/CountDown.h"

#include <cstdint>

#include <engine/director.h>
#include <engine/scheduler.h>

CountDownInstance::CountDownInstance(float seconds, CountDownDelegate* delegate, unsigned short tag)
    : delegate_(delegate), tag_(tag), duration_(seconds) {}

CountDownInstance::CountDownInstance(unsigned short minutes, float seconds, CountDownDelegate* delegate,
                                     unsigned short tag)
    : CountDownInstance(static_cast<float>(minutes) * 60 + seconds, delegate, tag) {}

// The parts are summed into seconds: 1 hour, 2 minutes and 3 seconds give 3600 + 120 + 3 = 3723.
CountDownInstance::CountDownInstance(unsigned short hours, unsigned short minutes, float seconds,
                                     CountDownDelegate* delegate, unsigned short tag)
    : CountDownInstance(static_cast<float>(hours) * 3600 + static_cast<float>(minutes) * 60 + seconds,
                        delegate, tag) {}

CountDownInstance::~CountDownInstance() {
    stop();
    // A paused count-down keeps its registration; it must not outlive the object.
    unregister();
}

void CountDownInstance::unregister() {
    if (!registered_) return;
    engine::Director::instance().scheduler().unscheduleUpdate(this);
    registered_ = false;
}

// Counts from zero again, even after a pause; resume is the call that keeps the elapsed time. A
// paused object is still registered, so it is not scheduled twice.
void CountDownInstance::start() {
    if (active_) return;
    elapsed_ = 0;
    active_ = true;
    if (!registered_) {
        registered_ = true;
        engine::Director::instance().scheduler().scheduleUpdate(
            this, 0, [this](float dt) { update(dt); }, false);
    }
}

void CountDownInstance::resetTime(unsigned short seconds) {
    duration_ = seconds;
    elapsed_ = 0;
    start();
}

void CountDownInstance::pause() { active_ = false; }
void CountDownInstance::resume() { active_ = true; }

void CountDownInstance::stop() {
    if (!active_) return;
    active_ = false;
    unregister();
}

void CountDownInstance::clear() {
    if (!active_) return;
    duration_ = 0;
    elapsed_ = 0;
    active_ = false;
    unregister();
}

bool CountDownInstance::isActive() const { return active_ && duration_ > elapsed_; }

void CountDownInstance::update(float dt) {
    if (!active_) return;
    float old = elapsed_;
    elapsed_ = old + dt;
    if (wholeSeconds_) {
        auto whole = static_cast<uint16_t>(static_cast<int64_t>(elapsed_));
        // Reports only when the whole second changes: going from 1.9 to 2.1 reports 2, while 2.1
        // to 2.3 returns here.
        if (whole == static_cast<uint16_t>(static_cast<int64_t>(old))) return;
        onCounterTimeChange(whole);
    } else {
        onCounterTimeChange(elapsed_);
    }
}

void CountDownInstance::addCountDown(float seconds) {
    elapsed_ += seconds;
    onCounterTimeChange(elapsed_);
}

void CountDownInstance::onCounterTimeChange(float value) {
    if (delegate_) {
        float shown = countUp_ ? value : duration_ - value;
        delegate_->onCountDownTimeChange(shown > 0 ? shown : 0, tag_);
    }
    // The test uses the exact elapsed time, not the reported value. Stopping comes first so that
    // the delegate can start the count-down again from its finish call.
    if (elapsed_ >= duration_) {
        stop();
        if (delegate_) delegate_->onCountDownFinish(tag_);
    }
}
