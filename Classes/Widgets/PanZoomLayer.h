// The layer under the village view: one finger pans, two fingers pinch-zoom, a region of the
// content stays inside the pan bounds, a released pan keeps going with inertia, and the zoom
// eases back to a resting scale once the fingers leave.
#pragma once

#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/ui/touch.h"
#include "engine/ui/touch_layer.h"

class PanZoomLayer;

namespace Touch {

using TouchArray = std::vector<engine::RefPtr<engine::ui::Touch>>;

// Sees every touch before the pan/zoom layer; answering true consumes it.
class ITouchUserDelegate {
public:
    virtual ~ITouchUserDelegate() = default;
    // `layerTouches` is the layer's own list, not a copy, and does not hold the new touches yet.
    // Consuming leaves a running glide or recovery alone.
    virtual bool touchesBegan(const engine::ui::TouchSet& touches, TouchArray& layerTouches) = 0;
    // Consuming skips pan, pinch, click distance and velocity sampling for this event.
    virtual bool touchesMoved(const engine::ui::TouchSet& touches, TouchArray& layerTouches) = 0;
    // The ended touches are still in `layerTouches` here and are removed afterwards whatever the
    // answer. Consuming suppresses the inertia and recovery that the release would start.
    virtual bool touchesEnd(const engine::ui::TouchSet& touches, TouchArray& layerTouches) = 0;
};

}  // namespace Touch

// Subclasses supply the return to a valid position through recoverPositionAndScale; the layer
// itself only limits, glides and shrinks.
class PanZoomLayer : public engine::ui::TouchLayer {
public:
    // Null when init fails.
    static PanZoomLayer* create();
    bool init() override;

    virtual float getmaxTouchDistanceToClick() const { return maxTouchDistanceToClick_; }
    virtual void setmaxTouchDistanceToClick(float v) { maxTouchDistanceToClick_ = v; }
    // Hands out the live list, so changing it changes how the next event is read: its size decides
    // between pan and pinch.
    virtual Touch::TouchArray& gettouches() { return touches_; }
    virtual float gettouchDistance() const { return touchDistance_; }
    virtual float getminSpeed() const { return minSpeed_; }
    virtual void setminSpeed(float v) { minSpeed_ = v; }
    virtual float getmaxSpeed() const { return maxSpeed_; }
    virtual void setmaxSpeed(float v) { maxSpeed_ = v; }
    virtual float gettopFrameMargin() const { return topFrameMargin_; }
    virtual void settopFrameMargin(float v) { topFrameMargin_ = v; }
    virtual float getbottomFrameMargin() const { return bottomFrameMargin_; }
    virtual void setbottomFrameMargin(float v) { bottomFrameMargin_ = v; }
    virtual float getleftFrameMargin() const { return leftFrameMargin_; }
    virtual void setleftFrameMargin(float v) { leftFrameMargin_ = v; }
    virtual float getrightFrameMargin() const { return rightFrameMargin_; }
    virtual void setrightFrameMargin(float v) { rightFrameMargin_ = v; }
    virtual engine::Scheduler* getscheduler() const { return scheduler_; }
    virtual void setscheduler(engine::Scheduler* s) { scheduler_ = s; }
    virtual float getrubberEffectRecoveryTime() const { return rubberEffectRecoveryTime_; }
    virtual void setrubberEffectRecoveryTime(float v) { rubberEffectRecoveryTime_ = v; }
    virtual engine::Rect getRegionRect() const { return regionRect_; }
    // Given in the layer's own coordinates. Nothing moves until the next bounded position change.
    virtual void setRegionRect(const engine::Rect& r) { regionRect_ = r; }
    virtual float getExteriorScale() const { return exteriorScale_; }
    // Does not start the recovery; that happens on entering the scene, on release, or through
    // scheduleScaleRecovery.
    virtual void setExteriorScale(float v) { exteriorScale_ = v; }
    virtual float getInertiaResistance() const { return inertiaResistance_; }
    virtual void setInertiaResistance(float v) { inertiaResistance_ = v; }
    virtual int getSingleTouchVelocityDetectionInterval() const { return velocityInterval_; }
    virtual void setSingleTouchVelocityDetectionInterval(int ms) { velocityInterval_ = ms; }
    virtual float getScaleRecoveringSpeed() const { return scaleRecoveringSpeed_; }
    virtual void setScaleRecoveringSpeed(float v) { scaleRecoveringSpeed_ = v; }
    virtual Touch::ITouchUserDelegate* getUserDelegate() const { return userDelegate_; }
    // A plain pointer that the layer does not own: clear it with null before the delegate is
    // destroyed.
    virtual void setUserDelegate(Touch::ITouchUserDelegate* d) { userDelegate_ = d; }

    float maxScale() const { return maxScale_; }
    float minScale() const { return minScale_; }
    float rubberEffectRatio() const { return rubberEffectRatio_; }
    PanZoomLayer* layer() { return this; }
    void setMaxScale(float s);
    void setMinScale(float s);
    void setRubberEffectRatio(float r);
    // In the parent's coordinates. An all-zero rectangle switches the limits off, and a new one
    // takes effect with the next bounded move.
    void setPanBoundsRect(const engine::Rect& r) { panBoundsRect_ = r; }
    engine::Rect panBoundsRect() const { return panBoundsRect_; }
    int mode() const { return mode_; }

    // The region rectangle in the parent's space (where it currently lies).
    engine::Rect getRegionBoundingBox() const;
    // These four are 0 or positive, and 0 means no gap on that side. They use the layer's bounding
    // box, while the hard limits use the region.
    float topEdgeDistance() const;
    float bottomEdgeDistance() const;
    float leftEdgeDistance() const;
    float rightEdgeDistance() const;
    // Bits: 1 when x was corrected, 2 when y was.
    int setPositionWithPanBounds(engine::Vec2 position, bool recompute);
    // `before` and `after` are points outside the layer, such as touch locations, whereas `center`
    // in the next overload is a point in the layer's own content.
    void setScaleByCenter(float scale, engine::Vec2 before, engine::Vec2 after);
    void setScaleByCenter(float scale, const engine::Vec2& center);
    float minPossibleScale() const;

    void startTouchHandling();
    void stopTouchHandling();
    // Called when the last finger lifts unconsumed, unless a recovery is under way; recoverEnded
    // marks the end of one.
    virtual void recoverPositionAndScale() {}
    void recoverEnded() { recovering_ = false; }

    void onEnter() override;
    void onExit() override;
    void onTouchesBegan(const engine::ui::TouchSet& touches, engine::ui::TouchEvent* event) override;
    void onTouchesMoved(const engine::ui::TouchSet& touches, engine::ui::TouchEvent* event) override;
    void onTouchesEnded(const engine::ui::TouchSet& touches, engine::ui::TouchEvent* event) override;
    void onTouchesCancelled(const engine::ui::TouchSet& touches, engine::ui::TouchEvent* event) override;

    // State, for inspection.
    bool isInertiaScheduled() const { return inertiaScheduled_; }
    bool isScaleRecoveryScheduled() const { return scaleRecoveryScheduled_; }
    bool isVelocityValid() const { return velocityValid_; }
    float inertiaSpeed() const { return inertiaSpeed_; }
    engine::Vec2 inertiaDirection() const { return inertiaDirection_; }
    // Sets the values only, so call scheduleInertia to start moving. The direction should have
    // length 1, because the step multiplies it by the speed.
    void setInertia(float speed, engine::Vec2 direction) {
        inertiaSpeed_ = speed;
        inertiaDirection_ = direction;
    }
    engine::Vec2 scaleCenter() const { return scaleCenter_; }
    void setScaleCenter(engine::Vec2 c) { scaleCenter_ = c; }

    // The two per-frame steps (public so tests and subclasses can drive them).
    void inertiaStep(float dt);
    // Takes seconds, like inertiaStep, and may unschedule itself.
    void scaleRecoveryStep(float dt);
    void scheduleInertia();
    void unscheduleInertia();
    void scheduleScaleRecovery();
    void unscheduleScaleRecovery();

protected:
    PanZoomLayer() = default;
    void detectSingleTouchVelocity();

private:
    // Compared with the summed path of the finger, in the units of touch locations.
    float maxTouchDistanceToClick_ = 315;
    // Counted references keep each touch alive while its finger is tracked.
    Touch::TouchArray touches_;
    // Path of the current gesture, or infinity once a second finger has joined.
    float touchDistance_ = 0;
    float minSpeed_ = 100;
    float maxSpeed_ = 1000;
    float topFrameMargin_ = 100, bottomFrameMargin_ = 100, leftFrameMargin_ = 100, rightFrameMargin_ = 100;
    engine::Scheduler* scheduler_ = nullptr;
    float rubberEffectRecoveryTime_ = 0.2f;
    engine::Rect regionRect_;
    engine::Rect panBoundsRect_;
    float maxScale_ = 1.5f;
    float minScale_ = 0.7f;
    // With the value 0, every positive scale counts as too large, so the recovery speed alone
    // decides whether the zoom shrinks.
    float exteriorScale_ = 0;
    int mode_ = 0;
    // Share of a move that is kept beyond an edge; 0 selects hard limits.
    float rubberEffectRatio_ = 0;
    bool recovering_ = false;
    // Speed lost per second, in units per second squared.
    float inertiaResistance_ = 3000;
    // Milliseconds. A longer interval smooths the measured speed but reacts later.
    int velocityInterval_ = 20;
    // Cleared when a touch begins, so a new gesture is not measured against the previous finger's
    // last point.
    bool hasLastSample_ = false;
    // Turns true with the first measured speed; a tap too short for two samples therefore starts
    // no glide.
    bool velocityValid_ = false;
    int lastSampleTime_ = 0;
    engine::Vec2 lastSamplePoint_;
    float inertiaSpeed_ = 0;
    // Unit vector, or zero when the finger stood still.
    engine::Vec2 inertiaDirection_;
    // Scale lost per second; at 0 the recovery step leaves the zoom as it is.
    float scaleRecoveringSpeed_ = 0;
    engine::Vec2 scaleCenter_;
    // Mirrors the scheduler entry, as inertiaScheduled_ does, so change it only through the
    // schedule and unschedule pair.
    bool scaleRecoveryScheduled_ = false;
    Touch::ITouchUserDelegate* userDelegate_ = nullptr;
    bool inertiaScheduled_ = false;
    bool dragging_ = false;
};
