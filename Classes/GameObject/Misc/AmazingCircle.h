// The attack-range ring of a selected defence: eight arcs on an ellipse flattened for the
// isometric ground (y = 0.75 x), an inner ring for a minimum range, and fades that spring past
// the target radius and settle. It never calls its observer: after a fade-out it stays hidden
// in its parent and is reused at the next selection.
#pragma once

#include "engine/sprite.h"

namespace Game {

class IAmazingCircleObserver {
public:
    virtual ~IAmazingCircleObserver() = default;
    virtual void onAmazingCircleFadeInFinish() {}
    virtual void onAmazingCircleFadeOutFinish() {}
};

// The overshoot curve of the fades: E(0) = 0, E(0.5) = 1.375, E(1) = 1.
float amazingCircleEase(float x);

class AmazingCircle : public engine::Sprite {
public:
    enum FadeState { kStill = 0, kFadingIn = 1, kFadingOut = 2 };
    static constexpr float kRadius = 438;
    static constexpr float kFlatten = 0.75f;
    static constexpr int kArcs = 8;

    // Inner arcs when the minimum-range ratio is above 0. Null on failure.
    static AmazingCircle* create(float ratio);
    virtual bool init(float ratio);

    virtual bool getIsDouble() const { return double_; }
    virtual void setIsDouble(bool d) { double_ = d; }
    virtual int getFadeState() const { return state_; }
    virtual void setFadeState(int s) { state_ = s; }
    virtual IAmazingCircleObserver* getObserver() const { return observer_; }
    virtual void setObserver(IAmazingCircleObserver* o) { observer_ = o; }

    void setOpacity(uint8_t opacity) override;
    void setCircleScale(float s);
    void setRadius(float r);
    float getRadius() const { return radius_; }
    static void getScaleOfRadius(float r, float& x, float& y);
    void beginFadeIn(float duration, float toRadius);
    void beginFadeOut(float duration, float toRadius);
    void updateFadeIn(float dt);
    void updateFadeOut(float dt);
    float getProgress() const;

    engine::Sprite* outerArc(int k) const { return outer_[k]; }
    engine::Sprite* innerArc(int k) const { return inner_[k]; }

private:
    // From the current radius; a fade the other way stops, the same one carries on.
    void startFade(int state, float duration, float toRadius);

    bool double_ = false;
    int state_ = kStill;
    IAmazingCircleObserver* observer_ = nullptr;
    float radius_ = kRadius;
    engine::Sprite* outer_[kArcs] = {};
    engine::Sprite* inner_[kArcs] = {};
    float duration_ = 0, elapsed_ = 0, from_ = 0, to_ = 0;
};

}  // namespace Game
