// Nodes that jitter their position (Base::ShakeNode) or pulse their scale (Base::ShakeScale)
// for a while, and the timed jitter action (ShakeAction). Random numbers come from the
// platform's lrand48, never from the seeded battle generator.
#pragma once

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace Base {

// A number in [-1, 1) from the platform generator.
float shakeRandom();

// What both shakes share: the running flag, the time limit and the time shaken so far.
class ShakeTimer : public engine::Node {
public:
    virtual bool getIsShaking() const { return isShaking_; }
    virtual void setIsShaking(bool v) { isShaking_ = v; }
    virtual float getShakingTimeLimit() const { return timeLimit_; }
    virtual void setShakingTimeLimit(float v) { timeLimit_ = v; }
    virtual float getShakingTime() const { return time_; }
    virtual void setShakingTime(float v) { time_ = v; }

    // Restarting a running shake only resets its time.
    void safeStartShake();
    void safeStopShake();
    virtual void stopShake() = 0;

protected:
    // Saves what the shake changes and schedules its steps.
    virtual void beginShake() = 0;

    bool isShaking_ = false;
    float timeLimit_ = 0;
    float time_ = 0;
};

class ShakeNode : public ShakeTimer {
public:
    static ShakeNode* create(float timeLimit, float amplitudeX, float amplitudeY);
    bool initWithShake(float timeLimit, float amplitudeX, float amplitudeY);

    virtual engine::Vec2 getOriginalPos() const { return originalPos_; }
    virtual void setOriginalPos(engine::Vec2 v) { originalPos_ = v; }
    virtual float getAmplitudeX() const { return amplitudeX_; }
    virtual void setAmplitudeX(float v) { amplitudeX_ = v; }
    virtual float getAmplitudeY() const { return amplitudeY_; }
    virtual void setAmplitudeY(float v) { amplitudeY_ = v; }

    void saveOriginalPos() { originalPos_ = position(); }
    void restoreOriginalPos() { setPosition(originalPos_); }
    void stopShake() override;
    void update(float dt) override;

protected:
    void beginShake() override;

private:
    engine::Vec2 originalPos_;
    float amplitudeX_ = 0;
    float amplitudeY_ = 0;
};

class ShakeScale : public ShakeTimer {
public:
    static constexpr float kInterval = 0.1f;
    static ShakeScale* create();
    bool init() override;

    virtual float getOriginalScale() const { return originalScale_; }
    virtual void setOriginalScale(float v) { originalScale_ = v; }
    int tickCounter() const { return counter_; }

    void saveOriginalScale() { originalScale_ = scale(); }
    void restoreOriginalScale() { setScale(originalScale_); }
    void stopShake() override;
    // The 0.1 s step.
    void shakeStep(float dt);

protected:
    void beginShake() override;

private:
    float originalScale_ = 1;
    int counter_ = 1;
};

}  // namespace Base

class ShakeAction : public engine::ActionInterval {
public:
    static ShakeAction* create(float duration, float strengthX, float strengthY);
    static ShakeAction* create(float duration, float strength);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;
    ShakeAction* clone() const override;
    const char* kind() const override { return "ShakeAction"; }

private:
    float strengthX_ = 0;
    float strengthY_ = 0;
    engine::Vec2 startPosition_;
};
