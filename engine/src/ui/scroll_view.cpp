/*
 * Scrolls a container node inside a fixed view, and builds on that a table that keeps cells loaded
 * for the visible range. A drag moves the container; on release deaccelerate() carries the motion
 * on and relocateContainer() brings it back within bounds. Through didScroll() TableView recycles
 * cells that left the view and asks its data source for new ones. positions_ holds cell starts
 * along the scroll axis and must match the data source's count, so changed data needs
 * reloadData(), insertCellAtIndex() or removeCellAtIndex().
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/actions.h"
#include "engine/draw.h"
#include "engine/log.h"

namespace engine::ui {

namespace {
constexpr float kMoveThreshold = 7.0f;  // points before a press becomes a drag
constexpr const char* kDecelerateKey = "ui.scroll.decelerate";
constexpr int kAnimateTag = 0x0CCB0101;
}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* v = new ScrollView();
    if (!v->initWithViewSize(viewSize, container)) {
        delete v;
        return nullptr;
    }
    return manage(v);
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    if (!Layer::init()) return false;
    container_ = container ? container : Node::create();
    container_->ignoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    addChild(container_.get());
    setViewSize(viewSize);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    // Node's own content size holds the view size. The qualified call is needed because
    // setContentSize() of this class resizes the container instead.
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container) return;
    if (container_) container_->removeFromParent();
    container_ = container;
    container_->ignoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    addChild(container_.get());
    setViewSize(viewSize_);
}

void ScrollView::setContentSize(Size size) {
    if (container_) {
        container_->setContentSize(size);
        Vec2 o = contentOffset();
        Vec2 c = clampOffset(o);
        if (c.x != o.x || c.y != o.y) container_->setPosition(c);
    } else {
        Node::setContentSize(size);
    }
}

Size ScrollView::contentSize() const { return container_ ? container_->contentSize() : Node::contentSize(); }

Vec2 ScrollView::contentOffset() const { return container_ ? container_->position() : Vec2(); }

// Offsets in range run from this value up to 0. A view 100 wide over content 300 wide gives -200.
// Content smaller than the view gives 0, so it cannot scroll, and clampOffset() never gets a lower
// bound above its upper one.
Vec2 ScrollView::minContainerOffset() const {
    Size c = container_->contentSize();
    return Vec2(std::min(0.0f, viewSize_.width - c.width * container_->scaleX()),
                std::min(0.0f, viewSize_.height - c.height * container_->scaleY()));
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

Vec2 ScrollView::clampOffset(Vec2 o) const {
    Vec2 mn = minContainerOffset(), mx = maxContainerOffset();
    return Vec2(std::clamp(o.x, mn.x, mx.x), std::clamp(o.y, mn.y, mx.y));
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    if (!bounceable_) offset = clampOffset(offset);
    // An animation still running would overwrite the position set next.
    container_->stopActionByTag(kAnimateTag);
    container_->setPosition(offset);
    didScroll();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    container_->stopActionByTag(kAnimateTag);
    // The action holds a reference to the view until it finishes or is stopped, so the closing
    // didScroll() cannot run on a destroyed view. That call comes once, after the move.
    RefPtr<ScrollView> self(this);
    Action* a =
        Sequence::create({MoveTo::create(seconds, offset), CallFunc::create([self] { self->didScroll(); })});
    a->setTag(kAnimateTag);
    container_->runAction(a);
}

void ScrollView::didScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

Rect ScrollView::viewRect() const {
    Vec2 origin = convertToWorldSpace(Vec2(0, 0));
    Vec2 corner = convertToWorldSpace(Vec2(viewSize_.width, viewSize_.height));
    return Rect(std::min(origin.x, corner.x), std::min(origin.y, corner.y), std::fabs(corner.x - origin.x),
                std::fabs(corner.y - origin.y));
}

bool ScrollView::isNodeVisible(Node* node) const {
    if (!node) return false;
    Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
    Size s = node->contentSize();
    Vec2 b = node->convertToWorldSpace(Vec2(s.width, s.height));
    Rect r(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    return viewRect().intersectsRect(r);
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 o = contentOffset();
    Vec2 c = clampOffset(o);
    if (c.x != o.x || c.y != o.y) setContentOffset(c, animated);
}

bool ScrollView::onTouchBegan(Touch* touch, TouchEvent*) {
    if (!isVisible()) return false;
    for (Node* n = parent(); n; n = n->parent())
        if (!n->isVisible()) return false;
    if (!viewRect().containsPoint(touch->location())) return false;
    if (!touches_.empty()) return false;  // one finger drags
    touches_.push_back(touch);
    touchPoint_ = touch->location();
    touchMoved_ = false;
    dragging_ = true;
    scrollDistance_ = Vec2(0, 0);
    if (decelerating_) {
        unschedule(kDecelerateKey);
        decelerating_ = false;
    }
    return true;
}

// touchPoint_ stays at the press until the finger is 7 points away, then follows it. A finger
// going from 0 to 4, 8 and 11 scrolls nothing at 4 and 8, and by 3 at 11.
void ScrollView::onTouchMoved(Touch* touch, TouchEvent*) {
    if (touches_.empty() || touches_[0] != touch || !dragging_) return;
    Vec2 now = touch->location();
    Vec2 move = now - touchPoint_;
    if (!touchMoved_ && std::hypot(move.x, move.y) < kMoveThreshold) return;
    if (!touchMoved_) move = Vec2(0, 0);  // the threshold itself does not scroll
    touchMoved_ = true;
    switch (direction_) {
        case ScrollDirection::Vertical:
            move.x = 0;
            break;
        case ScrollDirection::Horizontal:
            move.y = 0;
            break;
        // The touch still counts as moved, so a drag over a table cell does not end as a tap even
        // though nothing scrolls.
        case ScrollDirection::None:
            move = Vec2(0, 0);
            break;
        case ScrollDirection::Both:
            break;
    }
    touchPoint_ = now;
    scrollDistance_ = move;
    setContentOffset(contentOffset() + move);
}

void ScrollView::onTouchEnded(Touch* touch, TouchEvent*) {
    if (touches_.empty() || touches_[0] != touch) return;
    touches_.clear();
    // Only a real drag glides, starting from the last move kept in scrollDistance_.
    if (touchMoved_) {
        decelerating_ = true;
        schedule(
            kDecelerateKey, [this](float dt) { deaccelerate(dt); }, 0.0f);
    }
    dragging_ = false;
    touchMoved_ = false;
}

void ScrollView::onTouchCancelled(Touch* touch, TouchEvent*) {
    if (touches_.empty() || touches_[0] != touch) return;
    touches_.clear();
    dragging_ = false;
    touchMoved_ = false;
    relocateContainer(true);
}

void ScrollView::visit(DrawContext& ctx) {
    if (!clipping_ || !isVisible()) {
        TouchLayerOf<Layer>::visit(ctx);
        return;
    }
    const Vec2 low = convertToWorldSpace(Vec2(0, 0));
    const Vec2 high = convertToWorldSpace(Vec2(viewSize_.width, viewSize_.height));
    ctx.pushClip(Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                      std::abs(high.y - low.y)));
    TouchLayerOf<Layer>::visit(ctx);
    ctx.popClip();
}

void ScrollView::onExit() {
    // Clears touches_, which would otherwise make onTouchBegan() refuse later touches.
    if (!touches_.empty()) onTouchCancelled(touches_[0], nullptr);
    TouchLayerOf<Layer>::onExit();
}

// Runs one step of the glide. Momentum is applied without bounds so that a bouncing view can
// overshoot, and it shrinks by kDecelerationRate each time. The glide ends when the remaining step
// is at most 1 point long, or when the content is out of range by more than 0.3 of the view size;
// relocateContainer() then animates it back.
void ScrollView::deaccelerate(float) {
    if (dragging_) {
        unschedule(kDecelerateKey);
        decelerating_ = false;
        return;
    }
    constexpr float kFar = std::numeric_limits<float>::max();
    Vec2 o = momentumStep(contentOffset(), scrollDistance_, Vec2(-kFar, -kFar), Vec2(kFar, kFar),
                          kDecelerationRate);
    if (!bounceable_) o = clampOffset(o);
    container_->setPosition(o);
    didScroll();
    Vec2 mn = minContainerOffset(), mx = maxContainerOffset();
    bool far = o.x < mn.x - viewSize_.width * 0.3f || o.x > mx.x + viewSize_.width * 0.3f ||
               o.y < mn.y - viewSize_.height * 0.3f || o.y > mx.y + viewSize_.height * 0.3f;
    if (std::hypot(scrollDistance_.x, scrollDistance_.y) <= 1.0f || far) {
        unschedule(kDecelerateKey);
        decelerating_ = false;
        relocateContainer(true);
    }
}

// Whatever the bounds cut off is taken out of the momentum too. With offset -5, distance 10 and an
// upper bound of 0, the target 5 is held at 0 and distance becomes (10 - 5) * rate.
Vec2 momentumStep(Vec2 offset, Vec2& distance, Vec2 lo, Vec2 hi, float rate) {
    Vec2 target = offset + distance;
    // max(lo, min(v, hi)): a box narrower than nothing (lo above hi) holds the content at lo.
    Vec2 held(std::max(lo.x, std::min(target.x, hi.x)), std::max(lo.y, std::min(target.y, hi.y)));
    distance = (distance - (target - held)) * rate;
    return held;
}

// ---- TableViewCell ----

TableViewCell* TableViewCell::create() {
    auto* c = new TableViewCell();
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    return manage(c);
}

// ---- TableView ----

TableView* TableView::create(TableViewDataSource* source, Size viewSize) {
    auto* t = new TableView();
    if (!t->initWithViewSize(viewSize, nullptr)) {
        delete t;
        return nullptr;
    }
    t->setDirection(ScrollDirection::Vertical);
    t->dataSource_ = source;
    // Fills in positions_ and the content size; cells are loaded later, by reloadData() or a
    // scroll.
    t->updateContentSize();
    return manage(t);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (fillOrder_ == order) return;
    fillOrder_ = order;
    // positions_ is the same in both orders, so only cells already placed make a reload necessary.
    if (!used_.empty()) reloadData();
}

long TableView::cellCount() const {
    return dataSource_ ? dataSource_->numberOfCellsInTableView(const_cast<TableView*>(this)) : 0;
}

void TableView::updateContentSize() {
    long n = std::max(0L, cellCount());
    // One extra entry holds the total length: three cells of 50 give 0, 50, 100, 150.
    // indexFromOffset() uses the last entry as its upper limit.
    positions_.assign(static_cast<size_t>(n) + 1, 0.0f);
    bool horizontal = direction() == ScrollDirection::Horizontal;
    float total = 0;
    for (long i = 0; i < n; ++i) {
        positions_[static_cast<size_t>(i)] = total;
        Size s = dataSource_->tableCellSizeForIndex(this, i);
        total += horizontal ? s.width : s.height;
    }
    positions_[static_cast<size_t>(n)] = total;
    Size size = horizontal ? Size(total, viewSize().height) : Size(viewSize().width, total);
    ScrollView::setContentSize(size);
    // The container goes back to its start: the left edge, or the offset that shows the upper end
    // of the content. Callers that want to keep the offset must save it first.
    if (horizontal)
        container()->setPosition(Vec2(0, 0));
    else
        container()->setPosition(Vec2(0, minContainerOffset().y));
}

float TableView::axisPosition(long idx) const {
    if (positions_.empty()) return 0;
    idx = std::clamp(idx, 0L, static_cast<long>(positions_.size()) - 1);
    return positions_[static_cast<size_t>(idx)];
}

// Gives the cell's lower left corner in the container, where y points up. Filling from the top
// with three cells of 50, cell 0 sits at 150 - 0 - 50 = 100 and cell 2 at 0.
Vec2 TableView::offsetFromIndex(long idx) const {
    float p = axisPosition(idx);
    if (direction() == ScrollDirection::Horizontal) return Vec2(p, 0);
    if (fillOrder_ == VerticalFillOrder::TopDown) {
        float h =
            dataSource_ ? dataSource_->tableCellSizeForIndex(const_cast<TableView*>(this), idx).height : 0;
        return Vec2(0, container()->contentSize().height - p - h);
    }
    return Vec2(0, p);
}

long TableView::indexFromOffset(Vec2 offset) const {
    long n = static_cast<long>(positions_.size()) - 1;
    if (n <= 0) return -1;
    float p = direction() == ScrollDirection::Horizontal ? offset.x : offset.y;
    if (direction() != ScrollDirection::Horizontal && fillOrder_ == VerticalFillOrder::TopDown)
        p = container()->contentSize().height - p;
    if (p < 0 || p >= positions_.back()) return -1;
    // upper_bound finds the first start beyond p, so the cell holding p is the one before it. For
    // starts 0, 50, 100, 150 and p = 50 it stops at 100, which gives index 1.
    auto it = std::upper_bound(positions_.begin(), positions_.end(), p);
    return static_cast<long>(it - positions_.begin()) - 1;
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    for (const auto& c : used_)
        if (c->idx() == idx) return c.get();
    return nullptr;
}

std::vector<TableViewCell*> TableView::usedCells() const {
    std::vector<TableViewCell*> out;
    for (const auto& c : used_) out.push_back(c.get());
    return out;
}

TableViewCell* TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    RefPtr<TableViewCell> c = freed_.front();
    freed_.pop_front();
    c->retain();
    return manage(c.get());
}

// The delegate is told and indices_ updated before reset() runs, while the cell still carries its
// index. keep holds the cell as it changes lists.
void TableView::moveCellOutOfSight(TableViewCell* cell) {
    if (!cell) return;
    RefPtr<TableViewCell> keep(cell);
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    freed_.push_back(keep);
    indices_.erase(cell->idx());
    std::erase_if(used_, [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; });
    cell->reset();
    if (cell->parent() == container()) cell->removeFromParent();
}

void TableView::setIndexForCell(long idx, TableViewCell* cell) {
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

void TableView::updateCellAtIndex(long idx) {
    if (idx < 0 || !dataSource_ || idx >= cellCount()) return;
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    if (!cell) return;
    setIndexForCell(idx, cell);
    if (cell->parent() != container()) {
        if (cell->parent()) cell->removeFromParent();
        container()->addChild(cell);
    }
    // The data source may hand back a cell that is still on the free list. Left in both lists, it
    // could be given out again while in view.
    std::erase_if(freed_, [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; });
    used_.emplace_back(cell);
    indices_.insert(idx);
}

// The data source must already contain the new cell, since its count and sizes are read here. With
// cells 0, 1 and 2 loaded, inserting at 1 renumbers them 0, 2 and 3, then loads a new cell 1. The
// closing pass recycles cells pushed out of view.
void TableView::insertCellAtIndex(long idx) {
    if (!dataSource_ || idx < 0) return;
    long n = cellCount();
    if (idx >= n) return;
    for (auto& c : used_)
        if (c->idx() >= idx) c->setIdx(c->idx() + 1);
    relayoutCells();
    updateCellAtIndex(idx);
    scrollViewDidScrollCells();
}

// The data source must have dropped the cell before this call, because relayoutCells() reads its
// count and sizes.
void TableView::removeCellAtIndex(long idx) {
    if (!dataSource_ || idx < 0) return;
    if (TableViewCell* c = cellAtIndex(idx)) moveCellOutOfSight(c);
    for (auto& c : used_)
        if (c->idx() > idx) c->setIdx(c->idx() - 1);
    relayoutCells();
    scrollViewDidScrollCells();
}

// updateContentSize() moves the container to its start, so the offset is saved first and then
// clamped to the new range. indices_ is rebuilt because callers have just renumbered the cells.
void TableView::relayoutCells() {
    indices_.clear();
    for (auto& c : used_) indices_.insert(c->idx());
    Vec2 offset = contentOffset();
    updateContentSize();
    container()->setPosition(clampOffset(offset));
    updateCellPositions();
}

void TableView::updateCellPositions() {
    for (auto& c : used_) c->setPosition(offsetFromIndex(c->idx()));
}

void TableView::reloadData() {
    reloading_ = true;
    std::vector<RefPtr<TableViewCell>> cells = used_;
    for (auto& c : cells) moveCellOutOfSight(c.get());
    used_.clear();
    indices_.clear();
    updateContentSize();
    if (cellCount() > 0) scrollViewDidScrollCells();
    reloading_ = false;
}

void TableView::didScroll() {
    scrollViewDidScrollCells();
    ScrollView::didScroll();
}

void TableView::scrollViewDidScrollCells() {
    long n = cellCount();
    // With positions_ out of step with the count, the lookup below could pick wrong cells, so
    // nothing is done until it is rebuilt.
    if (n <= 0 || positions_.size() != static_cast<size_t>(n) + 1) return;
    Vec2 pos = container()->position();
    float a, len;
    if (direction() == ScrollDirection::Horizontal) {
        a = -pos.x;
        len = viewSize().width;
    } else if (fillOrder_ == VerticalFillOrder::TopDown) {
        // Distance from the top of the content down to the top of the view. Content 150 high in a
        // view of 100 at y = -50 gives 150 - 50 - 100 = 0, so the view covers 0 to 100.
        a = container()->contentSize().height + pos.y - viewSize().height;
        len = viewSize().height;
    } else {
        a = -pos.y;
        len = viewSize().height;
    }
    float b = a + len;
    auto indexAt = [&](float p) {
        if (p <= 0) return 0L;
        if (p >= positions_.back()) return n - 1;
        auto it = std::upper_bound(positions_.begin(), positions_.end(), p);
        return std::clamp(static_cast<long>(it - positions_.begin()) - 1, 0L, n - 1);
    };
    long start = indexAt(a);
    // The end is exclusive: stepping just below it keeps a cell that starts exactly at 100 from
    // being loaded while no part of it shows.
    long end = indexAt(std::nextafter(b, a));
    // Recycling edits used_, so the loop runs over a copy. It comes before loading so that the
    // data source can reuse these cells through dequeueCell().
    std::vector<RefPtr<TableViewCell>> cells = used_;
    for (auto& c : cells)
        if (c->idx() < start || c->idx() > end) moveCellOutOfSight(c.get());
    for (long i = start; i <= end; ++i)
        if (!indices_.count(i)) updateCellAtIndex(i);
}

bool TableView::onTouchBegan(Touch* touch, TouchEvent* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    Vec2 p = container()->convertToNodeSpace(touch->location());
    long idx = indexFromOffset(p);
    touchedCell_ = idx >= 0 ? cellAtIndex(idx) : nullptr;
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_.get());
    return true;
}

void TableView::onTouchMoved(Touch* touch, TouchEvent* event) {
    ScrollView::onTouchMoved(touch, event);
    if (touchedCell_ && isTouchMoved()) {
        if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, touchedCell_.get());
        touchedCell_.reset();
    }
}

void TableView::onTouchEnded(Touch* touch, TouchEvent* event) {
    // Has to run before the base class clears the moved flag, which tells a tap from a drag.
    // touchedCell_ is released before the delegate is called, and the local reference keeps the
    // cell alive if the delegate reloads the table.
    if (touchedCell_ && !isTouchMoved()) {
        RefPtr<TableViewCell> cell = touchedCell_;
        touchedCell_.reset();
        if (tableDelegate_) {
            tableDelegate_->tableCellUnhighlight(this, cell.get());
            tableDelegate_->tableCellTouched(this, cell.get());
        }
    }
    touchedCell_.reset();
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, TouchEvent* event) {
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, touchedCell_.get());
    touchedCell_.reset();
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace engine::ui
