// Screen shake and number pulses.
#include "Widgets/ShakeNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Base {

namespace {
const char* const kScaleKey = "ShakeScale::step";
}

// Maps lrand48's range, 0 up to 2^31, onto -1 up to 1: 0 gives -1 and 2^30 gives 0.
float shakeRandom() { return static_cast<float>(lrand48()) / 2147483648.0f * 2.0f - 1.0f; }

ShakeNode* ShakeNode::create(float timeLimit, float amplitudeX, float amplitudeY) {
    auto* n = new ShakeNode();
    if (!n->initWithShake(timeLimit, amplitudeX, amplitudeY)) {
        delete n;
        return nullptr;
    }
    return engine::manage(n);
}

bool ShakeNode::initWithShake(float timeLimit, float amplitudeX, float amplitudeY) {
    if (!engine::Node::init()) return false;
    timeLimit_ = timeLimit;
    amplitudeX_ = amplitudeX;
    amplitudeY_ = amplitudeY;
    return true;
}

// A running shake returns before beginShake, which would otherwise save a displaced position or a
// pulsed scale as the original.
void ShakeTimer::safeStartShake() {
    time_ = 0;
    if (isShaking_) return;
    isShaking_ = true;
    beginShake();
}

// Nothing is restored while idle, as the saved value may be out of date by then.
void ShakeTimer::safeStopShake() {
    if (isShaking_) stopShake();
}

void ShakeNode::beginShake() {
    saveOriginalPos();
    scheduleUpdate();
}

void ShakeNode::stopShake() {
    isShaking_ = false;
    unscheduleUpdate();
    restoreOriginalPos();
}

void ShakeNode::update(float dt) {
    if (!isShaking_) return;
    // A zero limit means no shake at all rather than a division by zero.
    float f = timeLimit_ > 0 ? std::max(timeLimit_ - time_, 0.0f) / timeLimit_ : 0.0f;
    float u = shakeRandom();
    float v = shakeRandom();
    // Offsets are measured from the saved position, so the jitter does not drift, and they shrink
    // linearly: with a limit of 0.5 s, at 0.25 s an amplitude of 10 reaches 5 at most.
    setPosition(originalPos_ + engine::Vec2(u * amplitudeX_ * f, v * amplitudeY_ * f));
    time_ += dt;
    if (time_ > timeLimit_) stopShake();
}

ShakeScale* ShakeScale::create() {
    auto* n = new ShakeScale();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    return engine::manage(n);
}

bool ShakeScale::init() {
    if (!engine::Node::init()) return false;
    counter_ = 1;
    return true;
}

void ShakeScale::beginShake() {
    saveOriginalScale();
    schedule(
        kScaleKey, [this](float dt) { shakeStep(dt); }, kInterval);
}

// The angle grows by a fixed 0.1 per step, whatever dt and timeLimit_ hold. A first run goes
// through 1, then 0.995 + 0.15 = 1.145, then 0.98 and 1.105, even counts getting the extra. These
// scales are absolute, not multiples of the original.
void ShakeScale::shakeStep(float) {
    if (!isShaking_) return;
    float s = std::cos(time_);
    if (counter_ % 2 == 0) s += 0.15f;
    setScale(s);
    counter_ += 1;
    time_ += 0.1f;
    if (time_ > 0.4f) stopShake();
}

void ShakeScale::stopShake() {
    counter_ = 0;
    isShaking_ = false;
    unschedule(kScaleKey);
    restoreOriginalScale();
}

}  // namespace Base

ShakeAction* ShakeAction::create(float duration, float strengthX, float strengthY) {
    auto* a = new ShakeAction();
    if (!a->initWithDuration(duration, strengthX, strengthY)) {
        delete a;
        return nullptr;
    }
    return engine::manage(a);
}

ShakeAction* ShakeAction::create(float duration, float strength) {
    return create(duration, strength, strength);
}

bool ShakeAction::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!engine::ActionInterval::initWithDuration(duration)) return false;
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return true;
}

void ShakeAction::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    startPosition_ = target->position();
}

// The progress argument is ignored, so the jitter keeps its full strength to the end, unlike the
// fading one in ShakeNode.
void ShakeAction::update(float) {
    if (!target_) return;
    float u = Base::shakeRandom();
    float v = Base::shakeRandom();
    target_->setPosition(startPosition_ + engine::Vec2(u * strengthX_, v * strengthY_));
}

void ShakeAction::stop() {
    // Put back while target_ is still set, ahead of the base class's stop.
    if (target_) target_->setPosition(startPosition_);
    engine::ActionInterval::stop();
}

// startPosition_ is not copied, since startWithTarget reads it from the new target.
ShakeAction* ShakeAction::clone() const {
    auto* a = new ShakeAction();
    a->initWithDuration(duration_, strengthX_, strengthY_);
    a->setTag(tag());
    return engine::manage(a);
}
