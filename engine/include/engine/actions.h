// The action kinds: moves, scales, rotations, fades, tints, blink, delay, instants, call-backs,
// sequence, spawn, repeat, progress and the easing family. Every create() returns an
// engine-managed object (or null on bad arguments); clone() copies deeply.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine {

// Anything with a percentage (0..100) that ProgressTo can drive; the progress node implements it.
class ProgressTarget {
public:
    // Virtual so that an implementer can be destroyed through a ProgressTarget pointer.
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float percentage() const = 0;
};

// ---- position, scale, rotation ----

class MoveBy : public ActionInterval {
public:
    // The second argument is an offset, while MoveTo::create has the same parameter types and
    // takes a destination. Swapping the two class names still compiles but moves the target
    // elsewhere.
    static MoveBy* create(float duration, Vec2 delta);
    // The return type narrows to the class itself, so callers need no cast. A subclass that left
    // this out would inherit a clone() that yields a plain MoveBy.
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "MoveBy"; }

protected:
    // Protected because MoveTo runs on the inherited update(), which can read these two fields but
    // not MoveTo's own.
    Vec2 delta_;
    Vec2 start_;
};

// Has no update() of its own: MoveBy's does the moving and knows nothing of end_. The destination
// therefore has to become an offset when a run starts: from (10, 0) to (50, 0) that is (40, 0).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    const char* kind() const override { return "MoveTo"; }

private:
    // Kept apart from delta_ because the offset depends on where the target stands when a run
    // starts, while the destination does not.
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "ScaleTo"; }

protected:
    // The defaults describe an action that changes nothing: 1 is the neutral scale, and end minus
    // start gives the delta of 0.
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    // ScaleTo::update() is inherited, so the start and delta pairs must be filled here. A start
    // scale of 2 with a factor of 3 ends at 6, not 5. The class adds no fields, so factors written
    // over by their product would compound on a second run.
    void startWithTarget(Node* target) override;
    const char* kind() const override { return "ScaleBy"; }
};

// Degrees clockwise; RotateTo takes the shorter way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    // The turn has to be worked out per run, as it depends on the angle at start: from 350 to 10
    // the shorter way is +20, not -340.
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "RotateTo"; }

private:
    float end_ = 0, start_ = 0, delta_ = 0;
};

// Keeps an amount and a start angle but, unlike RotateTo, no end angle.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "RotateBy"; }

private:
    float delta_ = 0, start_ = 0;
};

// ---- opacity and colour (targets with the RGBA mix-in; others are left alone) ----

class FadeTo : public ActionInterval {
public:
    // The opacity is a byte, so a larger integer wraps silently at the call: 300 arrives as 44.
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "FadeTo"; }

protected:
    // Arithmetic on these bytes is done in int, so 0 - 255 is a proper -255. Storing such a
    // difference back into a uint8_t would turn it into 1.
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

// From 0 to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // update() comes from FadeTo, so the fixed end points must be in from_ and to_ before the
    // first update.
    void startWithTarget(Node* target) override;
    const char* kind() const override { return "FadeIn"; }
};

// From 255 to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    void startWithTarget(Node* target) override;
    const char* kind() const override { return "FadeOut"; }
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "TintTo"; }

private:
    Color3B to_, from_;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    TintBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "TintBy"; }

private:
    // Signed and wider than a byte, so a channel can go down as well as up by the full 255. A sum
    // with from_ can leave the byte range: 200 + 100 is 300, which narrows to 44.
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

// Toggles visibility `times` times over the duration; the visibility at start comes back at stop.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Restoring here rather than at the last update means that a run cut short by stop() also
    // gives the visibility back.
    void stop() override;
    const char* kind() const override { return "Blink"; }

private:
    unsigned times_ = 1;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    // Nothing to do per frame: the wait comes wholly from the duration. In a Sequence, a delay of
    // 2 before a move of 1 puts their ends at 2 and 3.
    void update(float) override {}
    const char* kind() const override { return "DelayTime"; }
};

// ---- instants ----

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    // The instants override update() but not startWithTarget(), so their effect belongs to the
    // update and not to creation or start.
    void update(float t) override;
    const char* kind() const override { return "Show"; }
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
    const char* kind() const override { return "Hide"; }
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    // Unlike Show and Hide, this is not repeatable without harm: a second update in the same run
    // would undo the first.
    void update(float t) override;
    const char* kind() const override { return "ToggleVisibility"; }
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    Place* clone() const override;
    void update(float t) override;
    const char* kind() const override { return "Place"; }

private:
    Vec2 position_;
};

// Removes the target from its parent (with clean-up unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    // The target has no parent afterwards, so whatever still acts on it works on a detached node.
    void update(float t) override;
    const char* kind() const override { return "RemoveSelf"; }

private:
    // Repeats the default argument of create(); change both together.
    bool cleanup_ = true;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    // "a call-back with the node": the target is passed.
    static CallFunc* createWithNode(std::function<void(Node*)> fn);
    // `data` is an untyped raw pointer, so the action cannot delete it and a clone cannot copy
    // what it points to. It must stay valid for as long as the action or a clone may run.
    static CallFunc* createWithData(std::function<void(Node*, void*)> fn, void* data);
    CallFunc* clone() const override;
    void update(float t) override;
    const char* kind() const override { return "CallFunc"; }

private:
    // One slot per factory signature. Calling an empty std::function throws
    // std::bad_function_call, so a slot has to be tested before use.
    std::function<void()> plain_;
    std::function<void(Node*)> withNode_;
    std::function<void(Node*, void*)> withData_;
    void* data_ = nullptr;
};

// ---- composition ----

// One after the other. Null entries are skipped (with a log line).
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const char* kind() const override { return "Sequence"; }
    // A reference to the sequence's own list, valid only while the sequence lives.
    const std::vector<RefPtr<FiniteTimeAction>>& actions() const { return actions_; }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // Runs parallel to actions_, so both must keep the same length and order. Parts of 1 s and 3 s
    // end at 1 and 4; time 2 then lies in the second part, one third through.
    std::vector<float> ends_;  // end time of each part
    // A count is enough because parts finish strictly in order. One long frame can pass several
    // ends, and the count tells which parts have already had their final update.
    size_t finished_ = 0;      // parts run to their end
    // Signed for the -1 that means none; compared directly with a size_t, -1 would become a huge
    // value.
    int current_ = -1;         // part started and not finished
};

// Together; the whole lasts as long as the longest part.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const char* kind() const override { return "Spawn"; }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // One flag per part, since parts can end in any order and a count as in Sequence would not
    // tell which. With parts of 1 s and 4 s, at time 2 the first is over and the second is
    // halfway.
    std::vector<bool> finished_;
};

// `times` runs of the inner action.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // Overridden so that the end can depend on the runs counted, not just on the base class's own
    // test.
    bool isDone() const override;
    const char* kind() const override { return "Repeat"; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    // With an inner action of 2 s and 3 times, time 3 means one completed run and a second one
    // halfway.
    unsigned completed_ = 0;
    // Tells a started inner run from the gap between runs, so that stop() need not stop an inner
    // action that is not running.
    bool innerRunning_ = false;
};

// Restarts the inner action whenever it ends, carrying over the extra time. Never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    // Overrides step() rather than update(), as an endless action has no total to take a 0..1
    // fraction of. If a 1 s inner action reaches 1.2 s, the next run begins with 0.2 s, which
    // keeps loops from drifting.
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    const char* kind() const override { return "RepeatForever"; }
    ActionInterval* inner() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
};

// ---- progress ----

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    // For the next run, or for a run not stepped yet.
    void setRange(float fromPercentage, float toPercentage) {
        // Neither order nor range is checked: 100 to 0 is accepted and counts down. The duration
        // stays as it was.
        from_ = fromPercentage;
        to_ = toPercentage;
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* kind() const override { return "ProgressFromTo"; }

protected:
    float from_ = 0, to_ = 100;
    // A raw pointer, so it does not keep the target alive. ProgressTarget is unrelated to Node by
    // type here, so the interface has to be found on the target given at start.
    ProgressTarget* progress_ = nullptr;
};

// From the target's percentage at start; duration 0 jumps on the next step.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    // Takes the starting value from the target, so a `from` passed to setRange() does not survive
    // the start. The inherited update() does the rest.
    void startWithTarget(Node* target) override;
    const char* kind() const override { return "ProgressTo"; }
};

// ---- easing ----

// Wraps an interval action and reshapes its time.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    // The inner action gets the eased time in place of t: where the curve gives 0.25 at 0.5, it is
    // a quarter through at half time.
    void update(float t) override;
    void stop() override;
    ActionInterval* inner() const { return inner_.get(); }
    // The easing curve: 0 -> 0, 1 -> 1.
    virtual float ease(float t) const = 0;
    ActionEase* clone() const override = 0;
    const char* kind() const override { return "ActionEase"; }

protected:
    // Common set-up for the derived factories; the bool lets them return null for a bad inner
    // action.
    bool initWithAction(ActionInterval* action);
    RefPtr<ActionInterval> inner_;
};

// Easing curves as plain functions (sample points are tested).
namespace easing {
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// The back curves overshoot between their fixed ends, so an inner action can be given a time below
// 0 or above 1. At 1.1 a move by 100 stands at 110, and byte-sized values such as opacity can
// leave their range.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
}  // namespace easing

// Only declares: create(), clone() and ease() need definitions for each name used. #Name makes
// kind() return the class name as text. The closing semicolon is inside, so uses carry none, and a
// // comment on a continued line would swallow the rest of the macro.
#define ENGINE_DECLARE_EASE(Name)                           \
    class Name : public ActionEase {                        \
    public:                                                 \
        static Name* create(ActionInterval* action);        \
        Name* clone() const override;                       \
        float ease(float t) const override;                 \
        const char* kind() const override { return #Name; } \
    };

// The 2 is only the member's initial value; create() has no default, so callers must always give a
// rate.
#define ENGINE_DECLARE_RATE_EASE(Name)                           \
    class Name : public ActionEase {                             \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        Name* clone() const override;                            \
        float ease(float t) const override;                      \
        float rate() const { return rate_; }                     \
        const char* kind() const override { return #Name; }      \
                                                                 \
    private:                                                     \
        float rate_ = 2;                                         \
    };

// The 0.3 stands both in the default argument and in the member; keep them equal.
#define ENGINE_DECLARE_PERIOD_EASE(Name)                                  \
    class Name : public ActionEase {                                      \
    public:                                                               \
        static Name* create(ActionInterval* action, float period = 0.3f); \
        Name* clone() const override;                                     \
        float ease(float t) const override;                               \
        float period() const { return period_; }                          \
        const char* kind() const override { return #Name; }               \
                                                                          \
    private:                                                              \
        float period_ = 0.3f;                                             \
    };

// New easing classes must be added before the #undef lines below, which keep the helper macros
// from leaking into files that include this header.
ENGINE_DECLARE_RATE_EASE(EaseIn)
ENGINE_DECLARE_RATE_EASE(EaseOut)
ENGINE_DECLARE_RATE_EASE(EaseInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_PERIOD_EASE(EaseElasticIn)
ENGINE_DECLARE_PERIOD_EASE(EaseElasticOut)
ENGINE_DECLARE_PERIOD_EASE(EaseElasticInOut)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)

#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_RATE_EASE
#undef ENGINE_DECLARE_PERIOD_EASE

}  // namespace engine
