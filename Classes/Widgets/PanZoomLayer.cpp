// Pan, pinch, bounds, inertia and scale recovery of the village view.
#include "Widgets/PanZoomLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/TimeUtil.h"

namespace {

const char* const kInertiaKey = "PanZoomLayer::inertia";
const char* const kScaleRecoveryKey = "PanZoomLayer::scaleRecovery";

// An all-zero rectangle stands for "no bounds set".
bool isZeroRect(const engine::Rect& r) { return r == engine::Rect(); }

}  // namespace

PanZoomLayer* PanZoomLayer::create() {
    auto* p = new PanZoomLayer();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    return engine::manage(p);
}

bool PanZoomLayer::init() {
    if (!engine::ui::TouchLayer::init()) return false;
    // All touches of an event arrive as one set, so both fingers of a pinch are handled together.
    setTouchMode(engine::ui::TouchMode::AllAtOnce);
    setTouchEnabled(true);
    touches_.reserve(10);
    return true;
}

// Lowers the current scale at once if it exceeds the new limit, without moving the layer or
// checking the pan bounds.
void PanZoomLayer::setMaxScale(float s) {
    maxScale_ = s;
    setScale(std::min(scale(), s));
}

void PanZoomLayer::setMinScale(float s) {
    minScale_ = s;
    setScale(std::max(scale(), s));
}

// Mode 1 forces the ratio to 0, which selects the hard bounds in setPositionWithPanBounds.
void PanZoomLayer::setRubberEffectRatio(float r) { rubberEffectRatio_ = mode_ == 1 ? 0 : r; }

engine::Rect PanZoomLayer::getRegionBoundingBox() const {
    return nodeToParentTransform().applyRect(regionRect_);
}

namespace {
// Rounding comes first, so a gap below half a unit counts as none: 0.4 gives 0, 2.6 gives 3, and
// an overlap of -3 gives 0.
float edge(float v) { return std::max(0.0f, std::round(v)); }
}  // namespace

// The gap between the layer's upper edge and that of the bounds, 0 when the layer reaches it. With
// anchor 0.5, height 1000 and y 300 the edge lies at 800; bounds ending at 900 leave 100. It
// measures the whole layer, not the region.
float PanZoomLayer::topEdgeDistance() const {
    engine::Rect bb = boundingBox();
    return edge(panBoundsRect_.maxY() - (positionY() + bb.size.height * (1 - anchorPoint().y)));
}

float PanZoomLayer::bottomEdgeDistance() const {
    engine::Rect bb = boundingBox();
    return edge((positionY() - bb.size.height * anchorPoint().y) - panBoundsRect_.minY());
}

float PanZoomLayer::leftEdgeDistance() const {
    engine::Rect bb = boundingBox();
    return edge((positionX() - bb.size.width * anchorPoint().x) - panBoundsRect_.minX());
}

float PanZoomLayer::rightEdgeDistance() const {
    engine::Rect bb = boundingBox();
    return edge(panBoundsRect_.maxX() - (positionX() + bb.size.width * (1 - anchorPoint().x)));
}

// Moves first and corrects afterwards, because the edge distances and the region box are read from
// the node's current position. The result reports hard corrections only; the rubber branch returns
// 0 even when it damped the move.
int PanZoomLayer::setPositionWithPanBounds(engine::Vec2 p, bool recompute) {
    engine::Vec2 old = position();
    setPosition(p);
    if (isZeroRect(panBoundsRect_)) return 0;
    if (rubberEffectRatio_ != 0 && mode_ == 0) {
        if (recovering_) return 0;
        engine::Vec2 damped = p;
        // Only an axis with an open gap is damped. With ratio 0.25, a move from y 100 to 140 ends
        // at 110.
        if (topEdgeDistance() != 0 || bottomEdgeDistance() != 0)
            damped.y = old.y + (p.y - old.y) * rubberEffectRatio_;
        if (leftEdgeDistance() != 0 || rightEdgeDistance() != 0)
            damped.x = old.x + (p.x - old.x) * rubberEffectRatio_;
        setPosition(damped);
        return 0;
    }
    const engine::Rect& k = panBoundsRect_;
    int bits = 0;
    engine::Rect b = getRegionBoundingBox();
    // The region has to cover the bounds, so a left edge at 20 against bounds starting at 0 shifts
    // the layer by -20. The three tests below do the same for the other sides.
    if (b.minX() > k.minX()) {
        setPositionX(positionX() - (b.minX() - k.minX()));
        bits |= 1;
    }
    // Lets the next test see the shift just made. This matters only for a region smaller than the
    // bounds, where closing one side can open the opposite one.
    if (recompute) b = getRegionBoundingBox();
    if (b.maxX() < k.maxX()) {
        setPositionX(positionX() - (b.maxX() - k.maxX()));
        bits |= 1;
    }
    if (recompute) b = getRegionBoundingBox();
    if (b.minY() > k.minY()) {
        setPositionY(positionY() - (b.minY() - k.minY()));
        bits |= 2;
    }
    if (recompute) b = getRegionBoundingBox();
    if (b.maxY() < k.maxY()) {
        setPositionY(positionY() - (b.maxY() - k.maxY()));
        bits |= 2;
    }
    return bits;
}

void PanZoomLayer::setScaleByCenter(float s, engine::Vec2 before, engine::Vec2 after) {
    // Has to precede setScale, as the conversion uses the old scale.
    engine::Vec2 q = convertToNodeSpace(before);
    setScale(s);
    setPositionWithPanBounds(after - q * s, true);
}

// Keeps a content point still while the scale changes. With position 0 and center.x 100, going
// from 1.5 to 1.4 moves x to 10, and the point stays at 150.
void PanZoomLayer::setScaleByCenter(float s, const engine::Vec2& center) {
    engine::Vec2 p = position() + center * (scale() - s);
    setScale(s);
    setPositionWithPanBounds(p, true);
}

float PanZoomLayer::minPossibleScale() const {
    if (isZeroRect(panBoundsRect_)) return minScale_;
    // A region without extent cannot cover anything; fall back to the plain minimum.
    if (regionRect_.size.width <= 0 || regionRect_.size.height <= 0) return minScale_;
    // The larger ratio is the smallest scale that covers both axes. Bounds of 960 x 640 over a
    // region of 1920 x 1600 give 0.5 and 0.4, hence 0.5. minScale_ plays no part here.
    return std::max(panBoundsRect_.size.width / regionRect_.size.width,
                    panBoundsRect_.size.height / regionRect_.size.height);
}

void PanZoomLayer::startTouchHandling() {
    touches_.clear();
    setTouchEnabled(true);
}

// Ends running motion as well as input, and drops the held touches so that no stale finger counts
// in the next gesture.
void PanZoomLayer::stopTouchHandling() {
    unscheduleInertia();
    unscheduleScaleRecovery();
    setTouchEnabled(false);
    touches_.clear();
}

void PanZoomLayer::onEnter() {
    engine::ui::TouchLayer::onEnter();
    // Harmless when the scale is already at rest: the first step then unschedules itself.
    scheduleScaleRecovery();
}

void PanZoomLayer::onExit() {
    unscheduleScaleRecovery();
    unscheduleInertia();
    engine::ui::TouchLayer::onExit();
}

void PanZoomLayer::scheduleInertia() {
    // The flag keeps repeated calls from scheduling the step twice; a step already running simply
    // picks up the new speed and direction.
    if (inertiaScheduled_) return;
    inertiaScheduled_ = true;
    schedule(
        kInertiaKey, [this](float dt) { inertiaStep(dt); }, 0);
}

void PanZoomLayer::unscheduleInertia() {
    inertiaScheduled_ = false;
    unschedule(kInertiaKey);
}

void PanZoomLayer::scheduleScaleRecovery() {
    if (scaleRecoveryScheduled_) return;
    scaleRecoveryScheduled_ = true;
    schedule(
        kScaleRecoveryKey, [this](float dt) { scaleRecoveryStep(dt); }, 0);
}

void PanZoomLayer::unscheduleScaleRecovery() {
    scaleRecoveryScheduled_ = false;
    unschedule(kScaleRecoveryKey);
}

void PanZoomLayer::onTouchesBegan(const engine::ui::TouchSet& touches, engine::ui::TouchEvent*) {
    // The delegate sees the list before the new touches join it. They are added even when it
    // consumes them, so that later events count fingers correctly.
    bool consumed = userDelegate_ && userDelegate_->touchesBegan(touches, touches_);
    for (engine::ui::Touch* t : touches) {
        engine::Vec2 view = t->locationInView();
        t->setTouchInfo(t->id(), view.x, view.y);
        touches_.emplace_back(t);
    }
    if (consumed) return;
    // A new finger takes over: it halts the zoom recovery and the glide and discards the old
    // velocity.
    unscheduleScaleRecovery();
    hasLastSample_ = false;
    velocityValid_ = false;
    unscheduleInertia();
}

void PanZoomLayer::onTouchesMoved(const engine::ui::TouchSet& touches, engine::ui::TouchEvent*) {
    if (userDelegate_ && userDelegate_->touchesMoved(touches, touches_)) return;
    if (touches_.size() >= 2) {
        engine::ui::Touch* a = touches_[0].get();
        engine::ui::Touch* b = touches_[1].get();
        engine::Vec2 c1 = a->location(), c2 = b->location();
        engine::Vec2 p1 = a->previousLocation(), p2 = b->previousLocation();
        engine::Vec2 current = (c1 + c2) * 0.5f, previous = (p1 + p2) * 0.5f;
        float before = p1.distance(p2);
        // Two fingers on the same spot have no distance to divide by. Otherwise the scale follows
        // the ratio: spreading from 100 to 120 at scale 1 gives 1.2.
        if (before > 0) {
            float s = scale() * c1.distance(c2) / before;
            s = std::max(s, minPossibleScale());
            // Applied last, so maxScale_ wins if the bounds would need a larger scale.
            s = std::min(s, maxScale_);
            setScaleByCenter(s, previous, current);
        }
        // Stored in content space, so the later recovery shrinks around the place that was
        // pinched.
        scaleCenter_ = convertToNodeSpace(current);
        // Infinity survives the additions below, so a pinch that continues with one finger still
        // exceeds the click distance.
        touchDistance_ = std::numeric_limits<float>::infinity();
    } else if (touches_.size() == 1) {
        engine::ui::Touch* t = touches_[0].get();
        engine::Vec2 c = t->location(), p = t->previousLocation();
        if (mode_ == 0) setPositionWithPanBounds(position() + (c - p), false);
        // Sums the path, not the net displacement: 10 units right and 10 back make 20.
        touchDistance_ += c.distance(p);
        if (mode_ == 1 && touchDistance_ > maxTouchDistanceToClick_) dragging_ = true;
        detectSingleTouchVelocity();
    }
}

void PanZoomLayer::onTouchesEnded(const engine::ui::TouchSet& touches, engine::ui::TouchEvent*) {
    bool consumed = userDelegate_ && userDelegate_->touchesEnd(touches, touches_);
    // Checked before the ended touches are removed, so a size of 1 means the last finger is
    // lifting.
    if (!consumed && touches_.size() == 1) {
        if (velocityValid_) scheduleInertia();
        hasLastSample_ = false;
    }
    for (engine::ui::Touch* t : touches)
        touches_.erase(std::remove(touches_.begin(), touches_.end(), engine::RefPtr<engine::ui::Touch>(t)),
                       touches_.end());
    if (!consumed && touches_.empty()) {
        touchDistance_ = 0;
        scheduleScaleRecovery();
        if (!recovering_) recoverPositionAndScale();
    }
}

// Only updates the tracking: the delegate is not told, and neither inertia nor recovery starts.
void PanZoomLayer::onTouchesCancelled(const engine::ui::TouchSet& touches, engine::ui::TouchEvent*) {
    for (engine::ui::Touch* t : touches)
        touches_.erase(std::remove(touches_.begin(), touches_.end(), engine::RefPtr<engine::ui::Touch>(t)),
                       touches_.end());
    if (touches_.empty()) touchDistance_ = 0;
}

// Measures speed between samples more than velocityInterval_ milliseconds apart. The first call
// only stores a sample, and calls that come too soon keep the older one, so the span can grow.
// Moving 30 units in 25 ms gives 1200 units per second.
void PanZoomLayer::detectSingleTouchVelocity() {
    if (touches_.empty()) return;
    int now = Base::GetMilliCount();
    engine::Vec2 l = touches_[0]->location();
    if (!hasLastSample_) {
        hasLastSample_ = true;
        lastSampleTime_ = now;
        lastSamplePoint_ = l;
        return;
    }
    int span = Base::GetMilliSpan(lastSampleTime_);
    if (span <= velocityInterval_) return;
    double vx = (static_cast<double>(l.x) - lastSamplePoint_.x) * 1000.0 / span;
    double vy = (static_cast<double>(l.y) - lastSamplePoint_.y) * 1000.0 / span;
    velocityValid_ = true;
    double speed = std::sqrt(vx * vx + vy * vy);
    inertiaSpeed_ = static_cast<float>(speed);
    // Avoids dividing by a speed near zero; the direction is then a zero vector.
    if (speed > 0.01)
        inertiaDirection_ = engine::Vec2(static_cast<float>(vx / speed), static_cast<float>(vy / speed));
    else
        inertiaDirection_ = engine::Vec2(0, 0);
    lastSampleTime_ = now;
    lastSamplePoint_ = l;
}

void PanZoomLayer::inertiaStep(float dt) {
    engine::Vec2 target = position() + inertiaDirection_ * (inertiaSpeed_ * dt);
    int bits = setPositionWithPanBounds(target, true);
    // Hitting a side keeps only the motion along it: direction (0.6, 0.8) at speed 1000 becomes
    // (0, 1) at 800. In a corner both bits are set, the second block multiplies by 0, and the
    // glide ends.
    if (bits & 1) {
        inertiaSpeed_ *= std::fabs(inertiaDirection_.y);
        inertiaDirection_ = engine::Vec2(0, inertiaDirection_.y > 0 ? 1.0f : -1.0f);
    }
    if (bits & 2) {
        inertiaSpeed_ *= std::fabs(inertiaDirection_.x);
        inertiaDirection_ = engine::Vec2(inertiaDirection_.x > 0 ? 1.0f : -1.0f, 0);
    }
    // Linear braking: 1500 units per second against a resistance of 3000 lasts about half a second
    // and covers about 375 units.
    inertiaSpeed_ -= inertiaResistance_ * dt;
    if (inertiaSpeed_ <= 0) unscheduleInertia();
}

void PanZoomLayer::scaleRecoveryStep(float dt) {
    if (scale() > exteriorScale_) {
        // The max stops the last step from going below exteriorScale_; the next frame then finds
        // nothing left to shrink and unschedules. A smaller scale is never raised here.
        float s = std::max(scale() - dt * scaleRecoveringSpeed_, exteriorScale_);
        setScaleByCenter(s, scaleCenter_);
    } else {
        unscheduleScaleRecovery();
    }
}
