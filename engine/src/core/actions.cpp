/*
 * Implements the actions that change a node over time or at once, and those that run other
 * actions. A timed action notes the node's state in startWithTarget() and works out later values
 * from that and a share t of its duration, so rounding does not pile up over frames. The
 * composites start, update and stop their parts themselves, in that order. stop() clears target_,
 * so a composite tests target_ after calling a part, which may have removed the node and ended
 * everything.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scheduler.h"

namespace engine {

namespace {

// Deletes the action and returns null for a duration its init refuses, such as a negative one, so
// the create functions built on it can return null.
template <class T>
T* managed(T* p, float duration) {
    if (!p->initWithDuration(duration)) {
        delete p;
        return nullptr;
    }
    return manage(p);
}

// Null for a node that is not an RgbaNode; fades and tints then leave it as it is.
RgbaNode* rgbaOf(Node* n) { return dynamic_cast<RgbaNode*>(n); }

// Rounds, then clamps, as an overshooting ease or a TintBy can lead outside a byte: from 200 to
// 300 at 0.8 is 280 and gives 255, where a bare cast would wrap to 24.
uint8_t lerpByte(int from, int to, float t) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(from + (to - from) * t)), 0, 255));
}

}  // namespace

// ---- moves ----

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* a = new MoveBy();
    a->delta_ = delta;
    return managed(a, duration);
}
MoveBy* MoveBy::clone() const { return manage(cloneBase(new MoveBy(*this), *this)); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}
void MoveBy::update(float t) {
    // Sets an absolute position, so two moves running on one node do not add up; the later update
    // wins.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* a = new MoveTo();
    a->end_ = position;
    return managed(a, duration);
}
MoveTo* MoveTo::clone() const { return manage(cloneBase(new MoveTo(*this), *this)); }
// Turns the end point into a delta for MoveBy::update(), once the base call has set start_: from x
// 10 to x 50 the delta is 40, and t 0.5 gives 30.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

// ---- scales ----

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->endX_ = sx;
    a->endY_ = sy;
    return managed(a, duration);
}
ScaleTo* ScaleTo::clone() const { return manage(cloneBase(new ScaleTo(*this), *this)); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new ScaleBy();
    a->endX_ = sx;
    a->endY_ = sy;
    return managed(a, duration);
}
ScaleBy* ScaleBy::clone() const { return manage(cloneBase(new ScaleBy(*this), *this)); }
// Here endX_ and endY_ are factors, not final scales: a node at 2 with factor 1.5 gets delta 1 and
// ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// ---- rotations ----

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->end_ = degrees;
    return managed(a, duration);
}
RotateTo* RotateTo::clone() const { return manage(cloneBase(new RotateTo(*this), *this)); }
// Shortens the way round by one full turn when the difference exceeds 180 either way: from 350 to
// 10 it is -340, which becomes 20, so the node ends at 370, the same heading as 10.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->rotation(), 360.f);
    delta_ = end_ - start_;
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->delta_ = degrees;
    return managed(a, duration);
}
RotateBy* RotateBy::clone() const { return manage(cloneBase(new RotateBy(*this), *this)); }
// No wrapping here, unlike RotateTo: 720 degrees makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// ---- fades and tints ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->to_ = opacity;
    return managed(a, duration);
}
FadeTo* FadeTo::clone() const { return manage(cloneBase(new FadeTo(*this), *this)); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (RgbaNode* c = rgbaOf(target)) from_ = c->opacity();
}
void FadeTo::update(float t) {
    if (RgbaNode* c = rgbaOf(target_)) c->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->to_ = 255;
    return managed(a, duration);
}
FadeIn* FadeIn::clone() const { return manage(cloneBase(new FadeIn(*this), *this)); }
// Starts at 0 whatever the node's opacity is, so a node at 128 drops to transparent first. FadeTo
// goes on from the current value instead.
void FadeIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = 0;
    to_ = 255;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->to_ = 0;
    return managed(a, duration);
}
FadeOut* FadeOut::clone() const { return manage(cloneBase(new FadeOut(*this), *this)); }
// Likewise starts at 255, so a half-faded node becomes opaque before it fades.
void FadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = 255;
    to_ = 0;
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo();
    a->to_ = {r, g, b};
    return managed(a, duration);
}
TintTo* TintTo::clone() const { return manage(cloneBase(new TintTo(*this), *this)); }
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (RgbaNode* c = rgbaOf(target)) from_ = c->color();
}
void TintTo::update(float t) {
    if (RgbaNode* c = rgbaOf(target_)) {
        c->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
    }
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    auto* a = new TintBy();
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return managed(a, duration);
}
TintBy* TintBy::clone() const { return manage(cloneBase(new TintBy(*this), *this)); }
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (RgbaNode* c = rgbaOf(target)) from_ = c->color();
}
void TintBy::update(float t) {
    if (RgbaNode* c = rgbaOf(target_)) {
        // The end of a channel may lie outside 0 to 255; lerpByte() clamps each step, so 200 plus
        // 100 reaches 255 at a t of about 0.55 and stays there.
        c->setColor({lerpByte(from_.r, from_.r + dr_, t), lerpByte(from_.g, from_.g + dg_, t),
                     lerpByte(from_.b, from_.b + db_, t)});
    }
}

// ---- blink, delay ----

Blink* Blink::create(float duration, unsigned times) {
    auto* a = new Blink();
    // At least one blink, because update() divides by times_.
    a->times_ = std::max(1u, times);
    return managed(a, duration);
}
Blink* Blink::clone() const { return manage(cloneBase(new Blink(*this), *this)); }
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}
void Blink::update(float t) {
    if (!target_) return;
    // The end is handled apart: the remainder of 1 is 0 for two blinks, which would leave the node
    // hidden.
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    float slice = 1.0f / static_cast<float>(times_);
    // Each slice is hidden in its first half and visible in its second: with two blinks, t 0.1
    // hides, 0.3 shows and 0.6 hides again.
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}
// Restores visibility when cut short in a hidden half; this has to come before the base call,
// which clears target_.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) { return managed(new DelayTime(), duration); }
DelayTime* DelayTime::clone() const { return manage(cloneBase(new DelayTime(*this), *this)); }

// ---- instants ----

Show* Show::create() { return manage(new Show()); }
Show* Show::clone() const { return manage(cloneBase(new Show(), *this)); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return manage(new Hide()); }
Hide* Hide::clone() const { return manage(cloneBase(new Hide(), *this)); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return manage(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return manage(cloneBase(new ToggleVisibility(), *this)); }
// A second call would undo the first, so this relies on one update() per run, which
// ActionInstant::step(), Sequence and Spawn give.
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(Vec2 position) {
    auto* a = new Place();
    a->position_ = position;
    return manage(a);
}
Place* Place::clone() const { return manage(cloneBase(new Place(*this), *this)); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return manage(a);
}
RemoveSelf* RemoveSelf::clone() const { return manage(cloneBase(new RemoveSelf(*this), *this)); }
void RemoveSelf::update(float) {
    // Removal may stop this action and the composite around it during the call; hence the target_
    // tests in Sequence, Spawn and Repeat.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->plain_ = std::move(fn);
    return manage(a);
}
CallFunc* CallFunc::createWithNode(std::function<void(Node*)> fn) {
    auto* a = new CallFunc();
    a->withNode_ = std::move(fn);
    return manage(a);
}
// data is handed back to the function as it is and is not owned here; clones share the pointer, so
// it has to outlive their runs too.
CallFunc* CallFunc::createWithData(std::function<void(Node*, void*)> fn, void* data) {
    auto* a = new CallFunc();
    a->withData_ = std::move(fn);
    a->data_ = data;
    return manage(a);
}
CallFunc* CallFunc::clone() const {
    auto* a = new CallFunc();
    a->plain_ = plain_;
    a->withNode_ = withNode_;
    a->withData_ = withData_;
    a->data_ = data_;
    return manage(cloneBase(a, *this));
}
void CallFunc::update(float) {
    // The target may go away inside the call; the action manager holds it meanwhile.
    Node* target = target_;
    if (plain_) plain_();
    if (withNode_) withNode_(target);
    if (withData_) withData_(target, data_);
}

// ---- sequence ----

namespace {
// Null parts are dropped with a log line and the rest keep their order, so one bad part does not
// void the whole composite.
std::vector<RefPtr<FiniteTimeAction>> collect(const std::vector<FiniteTimeAction*>& in, const char* who) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (FiniteTimeAction* a : in) {
        if (a) {
            out.emplace_back(a);
        } else {
            logTagged(LogLevel::Error, kLogTag, "%s: a null action is skipped", who);
        }
    }
    return out;
}

// Parts hold the state of their run, such as start values, so a copy needs its own; shared parts
// would be overwritten by a second run.
std::vector<RefPtr<FiniteTimeAction>> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& in) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (const auto& a : in) out.emplace_back(a->clone());
    return out;
}

// Share of a part's own time at `local` seconds into it; 1 within the tolerance of its end.
float partTime(double local, float duration) {
    if (duration <= 0 || local + kTimeEpsilon >= duration) return 1.0f;
    // A part may be entered up to kTimeEpsilon early, which makes local slightly negative; the
    // floor keeps t at 0.
    return static_cast<float>(std::max(0.0, local / duration));
}
}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->actions_ = collect(actions, "Sequence");
    // ends_ holds running totals: durations 1, 0 and 2 give 1, 1 and 3, so the instant begins and
    // ends at 1.
    float total = 0;
    for (auto& a : s->actions_) {
        total += a->duration();
        s->ends_.push_back(total);
    }
    return managed(s, total);
}

Sequence* Sequence::clone() const {
    auto* s = new Sequence();
    s->actions_ = cloneAll(actions_);
    s->ends_ = ends_;
    return manage(cloneBase(s, *this));
}

// Parts are not started here but when their time comes, so a MoveTo in second place starts from
// where the first part left the node.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_ = 0;
    current_ = -1;
}

void Sequence::update(float t) {
    if (!target_) return;
    double now = static_cast<double>(t) * duration_;
    if (t >= 1.0f) now = duration_ + kTimeEpsilon;  // run every part to its end, instants too
    // One update can pass several parts, and none is skipped. With durations 1, 0 and 2, a jump
    // from 0.5 to 1.5 seconds gives the first its update(1), runs the instant, and starts the
    // third 0.5 seconds in, at t 0.25.
    while (finished_ < actions_.size()) {
        size_t i = finished_;
        FiniteTimeAction* a = actions_[i].get();
        double begin = i == 0 ? 0.0 : ends_[i - 1];
        if (now + kTimeEpsilon < begin) break;
        if (current_ != static_cast<int>(i)) {
            // Set before the start, so that a stop() from inside it reaches this part.
            current_ = static_cast<int>(i);
            a->startWithTarget(target_);
            if (!target_) return;
        }
        double local = now - begin;
        bool ends = local + kTimeEpsilon >= a->duration();
        a->update(partTime(local, a->duration()));
        if (!target_) return;  // the part ended the sequence (removed the node)
        if (!ends) break;
        a->stop();
        ++finished_;
        current_ = -1;
    }
}

// Only the part in progress needs stopping: earlier ones were stopped as they ended and later ones
// have not started.
void Sequence::stop() {
    if (current_ >= 0 && static_cast<size_t>(current_) < actions_.size()) actions_[current_]->stop();
    current_ = -1;
    ActionInterval::stop();
}

// ---- spawn ----

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->actions_ = collect(actions, "Spawn");
    float longest = 0;
    for (auto& a : s->actions_) longest = std::max(longest, a->duration());
    return managed(s, longest);
}

Spawn* Spawn::clone() const {
    auto* s = new Spawn();
    s->actions_ = cloneAll(actions_);
    return manage(cloneBase(s, *this));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All parts start before any is updated, so each reads the node as it was when the spawn
    // began.
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    double now = t >= 1.0f ? duration_ + kTimeEpsilon : static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        // A finished part gets no more updates: with parts of 1 and 2 seconds, at 1.5 only the
        // second runs, with t 0.75.
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        bool ends = now + kTimeEpsilon >= a->duration();
        a->update(partTime(now, a->duration()));
        if (ends) {
            finished_[i] = true;
            a->stop();
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // finished_ is empty until the first start, hence the size test; marking all as finished
        // afterwards makes a second stop() pass over the parts.
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    }
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

// ---- repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!ENGINE_CHECK(action != nullptr)) return nullptr;
    auto* r = new Repeat();
    r->inner_ = action;
    r->times_ = times;
    return managed(r, action->duration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const {
    auto* r = new Repeat();
    r->inner_ = inner_->clone();
    r->times_ = times_;
    return manage(cloneBase(r, *this));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::update(float t) {
    if (!target_ || times_ == 0) return;
    float d = inner_->duration();
    double now = t >= 1.0f ? duration_ + kTimeEpsilon : static_cast<double>(t) * duration_;
    // A late frame can complete several runs: three runs of 0.5 seconds at t 0.8 stand at 1.2, so
    // two are ended and the third gets 0.2 of 0.5, a t of 0.4.
    while (completed_ < times_ && target_) {
        double begin = static_cast<double>(d) * completed_;
        if (now + kTimeEpsilon < begin) break;
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        double local = now - begin;
        bool ends = local + kTimeEpsilon >= d;
        inner_->update(partTime(local, d));
        if (!ends) break;
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
        if (d <= 0 && t < 1.0f) break;  // instants: one run per step until the end
    }
}

bool Repeat::isDone() const {
    // With no inner duration the clock is at its end at once, so the count of runs decides.
    if (inner_->duration() <= 0) return completed_ >= times_;
    return ActionInterval::isDone();
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!ENGINE_CHECK(action != nullptr)) return nullptr;
    auto* r = new RepeatForever();
    r->inner_ = action;
    return manage(r);
}

RepeatForever* RepeatForever::clone() const {
    auto* r = new RepeatForever();
    r->inner_ = inner_->clone();
    return manage(cloneBase(r, *this));
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    elapsed_ += dt;
    // Drives the inner action by its own clock, not by a share of a duration. With an inner of 0.5
    // seconds and dt 1.2, the first run leaves 0.7 over, the second 0.2, and the third stands at
    // 0.2.
    inner_->step(dt);
    // Restart for every completed run, carrying the time beyond its end (bounded per frame).
    for (int guard = 0; target_ && inner_->isDone() && guard < 1000; ++guard) {
        // Read before the restart, which sets elapsed() back to 0.
        double extra = inner_->elapsed() - inner_->duration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->duration() <= 0) break;  // zero-length inner: once per frame
        if (extra <= kTimeEpsilon) break;
        inner_->step(static_cast<float>(extra));
    }
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// ---- progress ----

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = new ProgressFromTo();
    a->from_ = from;
    a->to_ = to;
    return managed(a, duration);
}
ProgressFromTo* ProgressFromTo::clone() const { return manage(cloneBase(new ProgressFromTo(*this), *this)); }
void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Looked up once per start. The pointer is another view of the target itself, so update() also
    // tests target_ before using it.
    progress_ = dynamic_cast<ProgressTarget*>(target);
    if (!progress_) logTagged(LogLevel::Error, kLogTag, "progress action on a node without a percentage");
}
void ProgressFromTo::update(float t) {
    if (progress_ && target_) progress_->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* a = new ProgressTo();
    a->to_ = percentage;
    return managed(a, duration);
}
ProgressTo* ProgressTo::clone() const { return manage(cloneBase(new ProgressTo(*this), *this)); }
void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    if (progress_) from_ = progress_->percentage();
}

// ---- easing ----

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!ENGINE_CHECK(action != nullptr)) return false;
    inner_ = action;
    // The ease keeps the time, with the inner duration; it does not step the inner action but only
    // passes it update() calls.
    duration_ = action->duration();
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// ease() can return less than 0 or more than 1 for the elastic and back curves, so inner actions
// are driven past their ends.
void ActionEase::update(float t) { inner_->update(ease(t)); }

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

namespace easing {

constexpr float kPi = std::numbers::pi_v<float>;

float in(float t, float rate) { return std::pow(t, rate); }
float out(float t, float rate) { return std::pow(t, 1.0f / rate); }
// Two half-size curves that meet at 0.5: with rate 2, t 0.25 gives 0.125 and t 0.75 gives 0.875.
float inOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}
float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }
// The power alone gives about 0.001 at t 0, so the start is set to exactly 0; exponentialOut()
// does the same for its end.
float exponentialIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float exponentialOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float exponentialInOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (2 * t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
}
// The shift s of a quarter period puts the sine at its extreme at t 1, where the result is 1; the
// swing before that also goes below 0.
float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}
float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}
float elasticInOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    t = 2 * t - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) * 0.5f + 1;
}
// Four parabolas, each touching 1 where it meets the next. 7.5625 is 2.75 squared, so the first
// reaches 1 at t 1/2.75; the others dip to 0.75, 0.9375 and 0.984375.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
float bounceInOut(float t) {
    if (t < 0.5f) return 0.5f * bounceIn(2 * t);
    return 0.5f * bounceOut(2 * t - 1) + 0.5f;
}
constexpr float kOvershoot = 1.70158f;
// Goes below 0 first: t 0.5 gives about -0.09, so a move backs away before it sets off.
float backIn(float t) { return t * t * ((kOvershoot + 1) * t - kOvershoot); }
float backOut(float t) {
    t -= 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}
float backInOut(float t) {
    constexpr float s = kOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

}  // namespace easing

// Defines create(), clone() and ease() for an ease without settings. A null action makes create()
// return null. clone() copies the inner action too, so the two do not share run state. expr is
// pasted into ease(), so it can use t.
#define ENGINE_DEFINE_EASE(Name, expr)           \
    Name* Name::create(ActionInterval* action) { \
        auto* e = new Name();                    \
        if (!e->initWithAction(action)) {        \
            delete e;                            \
            return nullptr;                      \
        }                                        \
        return manage(e);                        \
    }                                            \
    Name* Name::clone() const {                  \
        auto* e = new Name();                    \
        e->initWithAction(inner_->clone());      \
        return manage(cloneBase(e, *this));      \
    }                                            \
    float Name::ease(float t) const { return expr; }

// As above, with one setting kept in member; clone() has to copy it by hand because it builds a
// fresh object.
#define ENGINE_DEFINE_PARAM_EASE(Name, member, expr)          \
    Name* Name::create(ActionInterval* action, float value) { \
        auto* e = new Name();                                 \
        if (!e->initWithAction(action)) {                     \
            delete e;                                         \
            return nullptr;                                   \
        }                                                     \
        e->member = value;                                    \
        return manage(e);                                     \
    }                                                         \
    Name* Name::clone() const {                               \
        auto* e = new Name();                                 \
        e->initWithAction(inner_->clone());                   \
        e->member = member;                                   \
        return manage(cloneBase(e, *this));                   \
    }                                                         \
    float Name::ease(float t) const { return expr; }

ENGINE_DEFINE_PARAM_EASE(EaseIn, rate_, easing::in(t, rate_))
ENGINE_DEFINE_PARAM_EASE(EaseOut, rate_, easing::out(t, rate_))
ENGINE_DEFINE_PARAM_EASE(EaseInOut, rate_, easing::inOut(t, rate_))
ENGINE_DEFINE_EASE(EaseSineIn, easing::sineIn(t))
ENGINE_DEFINE_EASE(EaseSineOut, easing::sineOut(t))
ENGINE_DEFINE_EASE(EaseSineInOut, easing::sineInOut(t))
ENGINE_DEFINE_EASE(EaseExponentialIn, easing::exponentialIn(t))
ENGINE_DEFINE_EASE(EaseExponentialOut, easing::exponentialOut(t))
ENGINE_DEFINE_EASE(EaseExponentialInOut, easing::exponentialInOut(t))
ENGINE_DEFINE_PARAM_EASE(EaseElasticIn, period_, easing::elasticIn(t, period_))
ENGINE_DEFINE_PARAM_EASE(EaseElasticOut, period_, easing::elasticOut(t, period_))
ENGINE_DEFINE_PARAM_EASE(EaseElasticInOut, period_, easing::elasticInOut(t, period_))
ENGINE_DEFINE_EASE(EaseBounceIn, easing::bounceIn(t))
ENGINE_DEFINE_EASE(EaseBounceOut, easing::bounceOut(t))
ENGINE_DEFINE_EASE(EaseBounceInOut, easing::bounceInOut(t))
ENGINE_DEFINE_EASE(EaseBackIn, easing::backIn(t))
ENGINE_DEFINE_EASE(EaseBackOut, easing::backOut(t))
ENGINE_DEFINE_EASE(EaseBackInOut, easing::backInOut(t))

}  // namespace engine
