/*
 * Turns elapsed seconds into progress: step() adds dt to elapsed_ and calls update() with the
 * share of the duration, while instants run once with 1.
 */
#include "engine/action.h"

#include "engine/log.h"
#include "engine/scheduler.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::update(float t) { (void)t; }

bool ActionInterval::initWithDuration(float duration) {
    if (duration < 0) {
        logTagged(LogLevel::Error, kLogTag, "action: negative duration %f", duration);
        return false;
    }
    duration_ = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.0f;
    // Elapsed time 0.5 of duration 2 gives 0.25. Within kTimeEpsilon of the end t stays 1, by the
    // same test as isDone(), so a finished action has had its update(1).
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_) t = static_cast<float>(elapsed_ / duration_);
    update(t);
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    update(1.0f);
    done_ = true;
}

}  // namespace engine
