/*
 * Builds a ring of arc sprites and animates its radius and opacity. Both begin calls go through
 * startFade, which records the start and target radius and schedules a per-frame update; that
 * update advances elapsed_, turns it into a progress from 0 to 1 and derives opacity and radius
 * from it. Radius is applied as node scale, so the arcs are placed once in init. radius_ holds the
 * latest size, which lets a new fade start from there.
 */
#include "GameObject/Misc/AmazingCircle.h"

#include <algorithm>
#include <cmath>

#include "Base/FailedCheck.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kArcFrame = "eighth_circle.png";
constexpr const char* kUpdateIn = "updateFadeIn";
constexpr const char* kUpdateOut = "updateFadeOut";
constexpr double kPi = 3.14159265358979323846;

// Rises steeply at first and flattens towards p = 1. For p = 0.5 it gives 0.75 * 255 = 191.25, cut
// to 191.
uint8_t fadeOpacity(float p) { return static_cast<uint8_t>(static_cast<int>((1 - (p - 1) * (p - 1)) * 255)); }

}  // namespace

// Both branches give 1.375 at x = 0.5, so the curve has no jump there. The sine then brings it
// back through 1 at x = 2/3 and to 0.875 at x = 5/6 before it ends at 1.
float amazingCircleEase(float x) {
    if (x <= 0.5f) return 5.5f * x * (1 - x);
    return 1 + 0.75f * (1 - x) * static_cast<float>(std::sin((3 * x - 1) * kPi));
}

AmazingCircle* AmazingCircle::create(float ratio) {
    auto* ring = new AmazingCircle();
    if (!ring->init(ratio)) {
        delete ring;
        return nullptr;
    }
    return engine::manage(ring);
}

bool AmazingCircle::init(float ratio) {
    if (!initWithFile("UI/GroundNode.png", engine::Rect())) return false;
    double_ = ratio > 0;
    state_ = kStill;
    observer_ = nullptr;
    radius_ = kRadius;
    setScaleY(scaleX() * kFlatten);
    for (int k = 0; k < kArcs; ++k) {
        const float angle = static_cast<float>(k * 45);
        const double rad = angle * kPi / 180;
        // Clockwise from straight down.
        const engine::Vec2 at(static_cast<float>(-std::sin(rad) * kRadius),
                              static_cast<float>(-std::cos(rad) * kRadius));
        outer_[k] = engine::Sprite::createWithFrameName(kArcFrame);
        if (!GAME_CHECK_MSG(outer_[k], "init")) return false;
        outer_[k]->setAnchorPoint(engine::Vec2(0.5f, 0));
        outer_[k]->setPosition(at);
        outer_[k]->setRotation(angle);
        addChild(outer_[k], 0);
        if (!double_) continue;
        inner_[k] = engine::Sprite::createWithFrameName(kArcFrame);
        if (!GAME_CHECK_MSG(inner_[k], "init")) return false;
        inner_[k]->setAnchorPoint(engine::Vec2(0.5f, 0));
        inner_[k]->setPosition(at * ratio);
        inner_[k]->setRotation(angle);
        inner_[k]->setScale(ratio);
        addChild(inner_[k], 0);
    }
    duration_ = elapsed_ = from_ = to_ = 0;
    return true;
}

void AmazingCircle::setOpacity(uint8_t opacity) {
    for (int k = 0; k < kArcs; ++k) {
        if (outer_[k]) outer_[k]->setOpacity(opacity);
        if (double_ && inner_[k]) inner_[k]->setOpacity(opacity);
    }
}

void AmazingCircle::setCircleScale(float s) {
    setScaleX(s);
    setScaleY(s * kFlatten);
}

void AmazingCircle::setRadius(float r) {
    radius_ = r;
    setCircleScale(r / kRadius);
}

void AmazingCircle::getScaleOfRadius(float r, float& x, float& y) {
    x = r / kRadius;
    y = x * kFlatten;
}

float AmazingCircle::getProgress() const {
    if (!(elapsed_ > 0)) return 0;
    // The tiny floor keeps the division finite for a duration of 0; the first positive step then
    // clamps to 1.
    return std::clamp(elapsed_ / std::max(duration_, 1.1920929e-7f), 0.0f, 1.0f);
}

void AmazingCircle::startFade(int state, float duration, float toRadius) {
    duration_ = duration;
    elapsed_ = 0;
    from_ = radius_;
    to_ = toRadius;
    const bool in = state == kFadingIn;
    unschedule(in ? kUpdateOut : kUpdateIn);
    // A repeated call in the same direction has already renewed the start, target and clock above;
    // its update is still scheduled and must not be added twice.
    if (state_ == state) return;
    state_ = state;
    if (in)
        schedule(kUpdateIn, [this](float dt) { updateFadeIn(dt); });
    else
        schedule(kUpdateOut, [this](float dt) { updateFadeOut(dt); });
}

void AmazingCircle::beginFadeIn(float duration, float toRadius) {
    engine::log("AmazingCircle::beginFadeIn");
    startFade(kFadingIn, duration, toRadius);
    setVisible(true);
}

void AmazingCircle::beginFadeOut(float duration, float toRadius) {
    engine::log("AmazingCircle::beginFadeOut");
    startFade(kFadingOut, duration, toRadius);
}

void AmazingCircle::updateFadeIn(float dt) {
    elapsed_ += dt;
    // The final step still runs the lines below: progress is clamped to 1, so the ring lands on
    // full opacity and on to_.
    if (elapsed_ >= duration_) {
        state_ = kStill;
        unschedule(kUpdateIn);
    }
    const float p = getProgress();
    setOpacity(fadeOpacity(p));
    setRadius(from_ + (to_ - from_) * amazingCircleEase(p));
}

void AmazingCircle::updateFadeOut(float dt) {
    elapsed_ += dt;
    if (elapsed_ >= duration_) {
        state_ = kStill;
        unschedule(kUpdateOut);
        setVisible(false);
    }
    // Progress runs backwards through the same curve, so the radius first moves away from its
    // target. From 400 to 0, the halfway radius is 400 - 400 * (1 - 1.375) = 550.
    const float q = 1 - getProgress();
    setOpacity(fadeOpacity(q));
    setRadius(from_ + (to_ - from_) * (1 - amazingCircleEase(q)));
}

}  // namespace Game
