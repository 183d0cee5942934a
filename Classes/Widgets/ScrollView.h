// A clipped, scrollable and zoomable window onto a container node, with momentum, bouncing
// margins and a delegate. It can take a touch away from every other handler, which it does
// when a drag ends, so a button under a dragged list never fires.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/draw.h"
#include "engine/scene.h"
#include "engine/ui/touch.h"
#include "engine/ui/touch_layer.h"

class ScrollView;

// The view keeps a plain pointer and does not own its delegate, so a delegate that dies first has
// to be taken off with setDelegate(nullptr).
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // Sent on each frame of an animated scroll too, and even when the offset set equals the old
    // one, so a call does not prove movement.
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    // Sent with the new scale in place but before the offset is corrected; a scrollViewDidScroll
    // follows.
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

class ScrollView : public engine::ui::TouchLayerOf<engine::Layer> {
public:
    static constexpr float kBounceDuration = 0.35f;
    static constexpr float kInsetRatio = 0.3f;
    static constexpr float kDeceleration = 0.95f;
    // Lets a new animated scroll, or the destructor, find and stop the one that is running.
    static constexpr int kAnimatedScrollTag = 0x5C011;

    static ScrollView* viewWithViewSize(engine::Size size);
    static ScrollView* viewWithViewSize(engine::Size size, engine::Node* container);
    bool initWithViewSize(engine::Size size);
    bool initWithViewSize(engine::Size size, engine::Node* container);

    virtual ScrollViewDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    virtual float getMinScale() const { return minScale_; }
    // Both limits take effect at the next setZoomScale and leave the current scale alone.
    // Initialisation sets them to 1, which pins the zoom, so set them after it.
    virtual void setMinScale(float s) { minScale_ = s; }
    virtual float getMaxScale() const { return maxScale_; }
    virtual void setMaxScale(float s) { maxScale_ = s; }
    virtual int getPriority() const { return priority_; }
    virtual void setPriority(int p);
    // The container's content size.
    void setContentSize(engine::Size size) override;
    virtual void beforeDraw();
    virtual void afterDraw();

    void setViewSize(engine::Size size);
    engine::Size getViewSize() const { return viewSize_; }
    // The container's size before scaling, zero without a container; the window's size comes from
    // getViewSize.
    engine::Size getContentSize() const;
    engine::Node* getContainer() const { return container_.get(); }

    // Offsets are container positions, so scrolling towards the right end makes x negative: a view
    // 100 wide over content 300 wide runs from 0 at the left end to -200 at the right.
    void setContentOffset(engine::Vec2 offset) { setContentOffset(offset, false); }
    void setContentOffset(engine::Vec2 offset, bool animated);
    void setContentOffset(engine::Vec2 offset, float duration);
    engine::Vec2 getContentOffset() const;
    engine::Vec2 getMinContainerOffset() const;
    engine::Vec2 getMaxContainerOffset() const;
    engine::Vec2 getMinInset() const { return minInset_; }
    engine::Vec2 getMaxInset() const { return maxInset_; }
    void relocateContainer(bool animated);

    void setZoomScale(float s);
    float getZoomScale() const;

    void setIsTouchEnabled(bool enabled);
    // From the first call on, the clip rectangle starts at p, in world points, and no longer
    // follows the view.
    void setScissorPosition(engine::Vec2 p) {
        scissorPosition_ = p;
        scissorPositionSet_ = true;
    }
    // 0 scrolls along x, 1 along y and 2 along both.
    void setDirection(int direction) { direction_ = direction; }
    int getDirection() const { return direction_; }
    void setBounceable(bool b) { bounceable_ = b; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool c) { clipping_ = c; }
    bool isClippingToBounds() const { return clipping_; }
    void setDebugOutline(bool on) { debugOutline_ = on; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    engine::Vec2 getScrollDistance() const { return scrollDistance_; }
    bool isDecelerating() const;
    // The clipping rectangle in pixels (points times the content scale factor).
    engine::Rect scissorRect() const;

    using engine::Node::addChild;
    void addChild(engine::Node* child, int z, int tag) override;

    void claimTouch(engine::ui::Touch* touch);
    void cancelAndStoleTouch(engine::ui::Touch* touch, engine::ui::TouchEvent* event);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchMoved(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchCancelled(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    void visit(engine::DrawContext& ctx) override;
    // The momentum step (every frame after a drag).
    void deaccelerateScrolling(float dt);

    ~ScrollView() override;

protected:
    ScrollView() = default;

private:
    void updateInset();
    bool isHeld(engine::ui::Touch* touch) const;
    void removeTouch(engine::ui::Touch* touch);
    engine::Rect viewRectInParent() const;
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();

    ScrollViewDelegate* delegate_ = nullptr;
    engine::RefPtr<engine::Node> container_;  // a child; kept to the end so its animation can be stopped
    // Set by the first move of a drag and kept until the last finger is gone. It shuts out further
    // fingers and tells a drag from a tap when the touch ends.
    bool touchMoved_ = false;
    engine::Vec2 maxInset_;
    engine::Vec2 minInset_;
    bool dragging_ = false;
    bool bounceable_ = true;
    bool clipping_ = true;
    engine::Vec2 scrollDistance_;
    // In the view's space: the latest drag position, or the midpoint of the two fingers when a
    // pinch began.
    engine::Vec2 touchPoint_;
    // Finger distance in container space when a pinch began; 0 makes setZoomScale work about the
    // middle of the window.
    float touchLength_ = 0;
    // Two at most. The references keep the touches alive, so the pointer comparison in isHeld
    // cannot match a new object at an old address.
    std::vector<engine::RefPtr<engine::ui::Touch>> touches_;
    int direction_ = 2;
    bool scissorPositionSet_ = false;
    engine::Vec2 scissorPosition_;
    bool debugOutline_ = false;
    engine::Size viewSize_;
    float minScale_ = 1.0f, maxScale_ = 1.0f;
    int priority_ = -128;
    engine::DrawContext* drawing_ = nullptr;
};
