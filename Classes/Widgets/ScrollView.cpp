// The game's scroll view.
#include "Widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/fx/draw_context.h"
#include "engine/fx/shader_cache.h"
#include "engine/log.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch_dispatcher.h"

namespace {
const char* const kMomentumKey = "ScrollView::deaccelerateScrolling";
const char* const kAnimatedScrollKey = "ScrollView::performedAnimatedScroll";

// The lower bound wins when the bounds cross, as they do for content smaller than the window: a
// view 100 wide over content 60 wide has lo 40 and hi 0, so the result is 40 whatever v is.
float clampf(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

ScrollView* ScrollView::viewWithViewSize(engine::Size size) { return viewWithViewSize(size, nullptr); }

ScrollView* ScrollView::viewWithViewSize(engine::Size size, engine::Node* container) {
    auto* v = new ScrollView();
    if (!v->initWithViewSize(size, container)) {
        delete v;
        return nullptr;
    }
    return engine::manage(v);
}

// An animated scroll calls back into the view; a container that outlives it must not run one.
ScrollView::~ScrollView() {
    if (container_) container_->stopActionByTag(kAnimatedScrollTag);
}

bool ScrollView::initWithViewSize(engine::Size size) { return initWithViewSize(size, nullptr); }

// container_ is stored before addChild runs, since addChild recognises the container by comparing
// with it. A container passed in loses its size and position here, so its content size has to be
// set afterwards. setViewSize comes last because updateInset measures the container.
bool ScrollView::initWithViewSize(engine::Size size, engine::Node* container) {
    if (!engine::Layer::init()) return false;
    container_ = container ? container : engine::Layer::create();
    if (!container_) return false;
    setTouchMode(engine::ui::TouchMode::OneByOne);
    setTouchPriority(-128);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    touches_.clear();
    bounceable_ = true;
    clipping_ = true;
    container_->setContentSize(engine::Size());
    container_->setPosition(0, 0);
    direction_ = 2;
    touchLength_ = 0;
    addChild(container_.get(), 0, container_->tag());
    minScale_ = maxScale_ = 1.0f;
    priority_ = -128;
    setViewSize(size);
    return true;
}

void ScrollView::setPriority(int p) {
    priority_ = p;
    setTouchPriority(p);
}

void ScrollView::registerWithTouchDispatcher() { engine::ui::touches().addTargeted(this, priority_, false); }

void ScrollView::setViewSize(engine::Size size) {
    viewSize_ = size;
    // Qualified, because the view's own setContentSize would resize the container instead of the
    // window.
    engine::Layer::setContentSize(size);
    updateInset();
}

void ScrollView::setContentSize(engine::Size size) {
    if (!container_) {
        // During the layer's own set-up, before the container exists.
        engine::Layer::setContentSize(size);
        return;
    }
    container_->setContentSize(size);
    updateInset();
}

engine::Size ScrollView::getContentSize() const {
    return container_ ? container_->contentSize() : engine::Size();
}

engine::Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->position() : engine::Vec2();
}

engine::Vec2 ScrollView::getMaxContainerOffset() const { return {0, 0}; }

// The offset at which the content's far edges meet the window's. A view 100 wide over content 300
// wide gives -200 at scale 1 and -500 at scale 2.
engine::Vec2 ScrollView::getMinContainerOffset() const {
    if (!container_) return {viewSize_.width, viewSize_.height};
    engine::Size c = container_->contentSize();
    return {viewSize_.width - c.width * container_->scaleX(),
            viewSize_.height - c.height * container_->scaleY()};
}

// The insets are stored, so this must run again after a change of view size, content size or
// container scale. For a view 100 wide over content 300 wide, the x range widens from -200..0 to
// -230..30.
void ScrollView::updateInset() {
    engine::Vec2 extra(viewSize_.width * kInsetRatio, viewSize_.height * kInsetRatio);
    maxInset_ = getMaxContainerOffset() + extra;
    minInset_ = getMinContainerOffset() - extra;
}

// Once the container exists, other children go into it and scroll with it. The anchor is forced to
// the lower left corner, which the offset arithmetic relies on.
void ScrollView::addChild(engine::Node* child, int z, int tag) {
    if (!child) return;
    child->setAnchorPoint({0, 0});
    if (child == container_ || !container_)
        engine::Layer::addChild(child, z, tag);
    else
        container_->addChild(child, z, tag);
}

void ScrollView::setContentOffset(engine::Vec2 offset, bool animated) {
    if (animated) {
        setContentOffset(offset, kBounceDuration);
        return;
    }
    // With bouncing on, the offset is taken as given, so that a drag can hold the content in the
    // margins; onTouchMoved has already clamped it to the insets.
    if (!bounceable_) {
        engine::Vec2 lo = getMinContainerOffset(), hi = getMaxContainerOffset();
        offset = {clampf(offset.x, lo.x, hi.x), clampf(offset.y, lo.y, hi.y)};
    }
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(engine::Vec2 offset, float duration) {
    // An earlier animated scroll is dropped, or two moves would pull at the container together.
    // MoveTo bypasses the plain setContentOffset, so the target is not clamped and a per-frame
    // step has to tell the delegate until the closing callback removes it.
    container_->stopActionByTag(kAnimatedScrollTag);
    engine::Action* move =
        engine::Sequence::create({engine::MoveTo::create(duration, offset),
                                  engine::CallFunc::create([this] { stoppedAnimatedScroll(); })});
    move->setTag(kAnimatedScrollTag);
    container_->runAction(move);
    schedule(
        kAnimatedScrollKey, [this](float dt) { performedAnimatedScroll(dt); }, 0);
}

void ScrollView::performedAnimatedScroll(float) {
    if (dragging_) {
        unschedule(kAnimatedScrollKey);
        return;
    }
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::stoppedAnimatedScroll() {
    unschedule(kAnimatedScrollKey);
    if (delegate_) delegate_->scrollViewDidScroll(this);  // the final position
}

// Brings the content back from the bounce margins on the axes the direction allows. At x 25 with a
// range of -200..0 it goes to 0; a container already in range is left alone and the delegate hears
// nothing.
void ScrollView::relocateContainer(bool animated) {
    engine::Vec2 lo = getMinContainerOffset(), hi = getMaxContainerOffset();
    engine::Vec2 old = container_->position();
    engine::Vec2 p = old;
    if (direction_ == 0 || direction_ == 2) p.x = clampf(p.x, lo.x, hi.x);
    if (direction_ == 1 || direction_ == 2) p.y = clampf(p.y, lo.y, hi.y);
    if (p != old) setContentOffset(p, animated);
}

float ScrollView::getZoomScale() const { return container_ ? container_->scale() : 1.0f; }

// Zooms about a point that stays put on screen: its container coordinates are taken before the
// scale changes, and the shift seen afterwards is undone. With view and container at the origin, a
// centre at x 50 and a scale going from 1 to 2, the point lands at 100, so the container moves by
// -50.
void ScrollView::setZoomScale(float s) {
    if (!container_ || s == container_->scale()) return;
    engine::Vec2 centre = touchLength_ != 0
                              ? convertToWorldSpace(touchPoint_)
                              : convertToWorldSpace({viewSize_.width * 0.5f, viewSize_.height * 0.5f});
    engine::Vec2 q = container_->convertToNodeSpace(centre);
    container_->setScale(clampf(s, minScale_, maxScale_));
    updateInset();
    engine::Vec2 moved = container_->convertToWorldSpace(q);
    engine::Vec2 offset = centre - moved;
    if (delegate_) delegate_->scrollViewDidZoom(this);
    setContentOffset(container_->position() + offset);
}

void ScrollView::setIsTouchEnabled(bool enabled) {
    setTouchEnabled(enabled);
    // Held touches are forgotten: a leftover entry would count towards the limit of two, and a
    // touchMoved_ left true would make onTouchBegan refuse new fingers.
    if (!enabled) {
        dragging_ = false;
        touchMoved_ = false;
        touches_.clear();
    }
}

bool ScrollView::isDecelerating() const { return isScheduled(kMomentumKey); }

engine::Rect ScrollView::viewRectInParent() const { return engine::Rect(position(), viewSize_); }

bool ScrollView::isHeld(engine::ui::Touch* touch) const {
    return std::any_of(touches_.begin(), touches_.end(), [&](const auto& t) { return t.get() == touch; });
}

void ScrollView::removeTouch(engine::ui::Touch* touch) {
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [&](const auto& t) { return t.get() == touch; }),
        touches_.end());
}

bool ScrollView::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (!isVisible()) return false;
    // No finger may join once a drag has moved, so a scroll cannot turn into a pinch halfway.
    if (touches_.size() >= 2 || touchMoved_) return false;
    engine::Vec2 inParent = parent() ? parent()->convertToNodeSpace(touch->location()) : touch->location();
    if (!viewRectInParent().containsPoint(inParent)) return false;
    if (!isHeld(touch)) touches_.emplace_back(touch);
    if (touches_.size() == 1) {
        touchPoint_ = convertToNodeSpace(touch->location());
        touchMoved_ = false;
        // This also ends running momentum, since deaccelerateScrolling unschedules itself when it
        // finds dragging_ set.
        dragging_ = true;
        scrollDistance_ = {0, 0};
        touchLength_ = 0;
    } else if (touches_.size() == 2) {
        engine::Vec2 a = touches_[0]->location(), b = touches_[1]->location();
        touchPoint_ = convertToNodeSpace((a + b) * 0.5f);
        touchLength_ = container_->convertToNodeSpace(a).distance(container_->convertToNodeSpace(b));
        // onTouchMoved pinches only while dragging_ is off. It stays off when one of the two
        // fingers lifts, so the remaining finger does not scroll.
        dragging_ = false;
    }
    return true;
}

void ScrollView::onTouchMoved(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (!isHeld(touch)) return;
    if (touches_.size() == 1 && dragging_) {
        touchMoved_ = true;
        engine::Vec2 newPoint = convertToNodeSpace(touch->location());
        engine::Vec2 step = newPoint - touchPoint_;
        // Updated before the bounds test, so that a finger leaving the window and coming back does
        // not make the content jump by the distance covered outside.
        touchPoint_ = newPoint;
        if (!engine::Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(newPoint)) return;
        if (direction_ == 0)
            step.y = 0;
        else if (direction_ == 1)
            step.x = 0;
        engine::Vec2 target = container_->position() + step;
        engine::Vec2 limited(clampf(target.x, minInset_.x, maxInset_.x),
                             clampf(target.y, minInset_.y, maxInset_.y));
        // The part of the step that the insets let through, from which momentum starts. At x 25
        // with a maximum inset of 30, a step of 10 gives target 35, limited 30 and a distance of
        // 5.
        scrollDistance_ = step - (target - limited);
        setContentOffset(limited);
    } else if (touches_.size() == 2 && !dragging_) {
        engine::Vec2 a = container_->convertToNodeSpace(touches_[0]->location());
        engine::Vec2 b = container_->convertToNodeSpace(touches_[1]->location());
        // Both lengths are in container space, so zoom already applied cancels out. Fingers 100
        // apart at scale 1 that spread to 150 give 1.5, if the limits allow it; at the next event
        // they measure 100 again and the scale holds.
        if (touchLength_ > 0) setZoomScale(getZoomScale() * a.distance(b) / touchLength_);
    }
}

void ScrollView::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    if (!isHeld(touch)) return;
    // Tested before removeTouch and the resets below, which would undo both conditions. dragging_
    // must be off by the first momentum step, or that step would unschedule itself.
    if (touches_.size() == 1 && touchMoved_) {
        schedule(
            kMomentumKey, [this](float dt) { deaccelerateScrolling(dt); }, 0);
        cancelAndStoleTouch(touch, event);
    }
    removeTouch(touch);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

void ScrollView::onTouchCancelled(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (!isHeld(touch)) return;
    removeTouch(touch);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

// With bouncing on, the glide may run into the inset margins, and relocateContainer then animates
// the content back; with it off, the plain limits apply. The glide ends when both axes are down to
// 1 or less, or when either axis sits on a limit.
void ScrollView::deaccelerateScrolling(float) {
    if (dragging_) {
        unschedule(kMomentumKey);
        return;
    }
    engine::Vec2 lo = bounceable_ ? minInset_ : getMinContainerOffset();
    engine::Vec2 hi = bounceable_ ? maxInset_ : getMaxContainerOffset();
    engine::Vec2 limited =
        engine::ui::momentumStep(container_->position(), scrollDistance_, lo, hi, kDeceleration);
    setContentOffset(limited);
    bool small = std::fabs(scrollDistance_.x) <= 1 && std::fabs(scrollDistance_.y) <= 1;
    bool onLimit = limited.x == lo.x || limited.x == hi.x || limited.y == lo.y || limited.y == hi.y;
    if (small || onLimit) {
        unschedule(kMomentumKey);
        relocateContainer(true);
    }
}

void ScrollView::claimTouch(engine::ui::Touch* touch) {
    engine::ui::TargetedEntry* entry = engine::ui::touches().findTargeted(this);
    if (!entry) return;
    if (entry->hasClaimed(touch)) {
        engine::log("ScrollView: touch %d is already claimed\n", touch->id());
        return;
    }
    engine::ui::touches().claimTouch(this, touch);
}

void ScrollView::cancelAndStoleTouch(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    engine::ui::touches().cancelForAll(touch, event, this);
    claimTouch(touch);
}

engine::Rect ScrollView::scissorRect() const {
    float f = engine::Director::instance().contentScaleFactor();
    engine::Vec2 origin = scissorPositionSet_ ? scissorPosition_ : convertToWorldSpace({0, 0});
    return engine::Rect(origin.x * f, origin.y * f, viewSize_.width * f, viewSize_.height * f);
}

void ScrollView::beforeDraw() {
    // afterDraw repeats these tests to pop what is pushed here, so clipping_ must not change while
    // the children are being visited.
    if (!clipping_ || !drawing_) return;
    if (auto* dl = engine::fx::drawListOf(*drawing_)) {
        // The draw list is in points; the renderer turns points into pixels itself.
        engine::Vec2 origin = scissorPositionSet_ ? scissorPosition_ : convertToWorldSpace({0, 0});
        dl->pushScissor(engine::Rect(origin, viewSize_));
    }
}

void ScrollView::afterDraw() {
    if (!clipping_ || !drawing_) return;
    if (auto* dl = engine::fx::drawListOf(*drawing_)) dl->popScissor();
}

void ScrollView::visit(engine::DrawContext& ctx) {
    if (!isVisible()) return;
    auto* dl = engine::fx::drawListOf(ctx);
    if (debugOutline_ && dl) {
        auto outline = [&](engine::Rect r, engine::Color4B c) {
            std::vector<engine::fx::Vertex> pts;
            for (engine::Vec2 p : {r.origin, engine::Vec2(r.maxX(), r.minY()),
                                   engine::Vec2(r.maxX(), r.maxY()), engine::Vec2(r.minX(), r.maxY())})
                pts.push_back(engine::fx::makeVertex(p, 0, 0, c));
            dl->list().addLines(pts, 1, true,
                                engine::fx::shaders().programForKey(engine::fx::kProgramPositionColor),
                                "ScrollView", this);
        };
        outline(engine::Rect(convertToWorldSpace({0, 0}), viewSize_), {255, 0, 0, 255});
        engine::Size c = container_->contentSize();
        outline(container_->nodeToWorldTransform().applyRect(engine::Rect(0, 0, c.width, c.height)),
                {0, 255, 0, 255});
    }
    // beforeDraw and afterDraw take no context and find it here; outside a visit the pointer is
    // null and they do nothing.
    drawing_ = &ctx;
    beforeDraw();
    engine::Layer::visit(ctx);
    afterDraw();
    drawing_ = nullptr;
}
