// Base classes of actions. An action changes its target over time; the action manager steps it
// once per frame. Game code derives its own interval actions from ActionInterval, overriding
// startWithTarget (call the base first), update(t) with t in [0, 1] (eased actions may pass
// values slightly outside), stop (call the base) and clone.
#pragma once

#include "engine/ref.h"

namespace engine {

class Node;

inline constexpr int kInvalidActionTag = -1;

class Action : public RefCounted {
public:
    Action() = default;
    // Copies the settings (tag), never the running state: the copy is a fresh object.
    Action(const Action& o) : RefCounted(), tag_(o.tag_) {}
    Action& operator=(const Action&) = delete;

    // A deep copy that can run on another target.
    virtual Action* clone() const = 0;
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; the target is then forgotten.
    virtual void stop();
    // One frame of dt seconds.
    virtual void step(float dt) = 0;
    virtual void update(float t);
    virtual bool isDone() const { return true; }

    Node* target() const { return target_; }
    Node* originalTarget() const { return originalTarget_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Short class name for tree dumps ("MoveTo", "Sequence" ...).
    virtual const char* kind() const { return "Action"; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidActionTag;
};

// An action of known length (instants have length 0).
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    // Sets the duration; false (and a log line) for a negative one.
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    // Adds dt (the first step included: nothing of the first frame is lost) and calls update
    // with the elapsed share; within 1e-6 s of the end it calls update(1).
    void step(float dt) override;
    bool isDone() const override;
    double elapsed() const { return elapsed_; }
    // Moves the action in time (a reversing fade restarts from the share it had reached).
    void setElapsed(double seconds) { elapsed_ = seconds < 0 ? 0 : seconds; }
    ActionInterval* clone() const override = 0;
    const char* kind() const override { return "ActionInterval"; }

protected:
    double elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;
    const char* kind() const override { return "ActionInstant"; }

protected:
    bool done_ = false;
};

// Copies the base fields of `from` into a fresh clone (tag and duration).
template <class T>
T* cloneBase(T* fresh, const FiniteTimeAction& from) {
    fresh->setTag(from.tag());
    fresh->setDuration(from.duration());
    return fresh;
}

}  // namespace engine
