// Scroll view: a clipped window of `viewSize` over a container that the finger drags; it
// keeps moving after a fling (speed x 0.95 per frame) and springs back inside its bounds.
// Table view: a scroll view whose container holds cells asked from a data source, with cells
// that leave the view kept for reuse.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "engine/node.h"
#include "engine/ui/touch_layer.h"

namespace engine::ui {

class ScrollView;

enum class ScrollDirection { None = -1, Horizontal = 0, Vertical = 1, Both = 2 };

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

// Registers as a targeted handler at priority 0 without swallowing (changeable).
class ScrollView : public TouchLayerOf<Layer> {
public:
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool initWithViewSize(Size viewSize, Node* container);

    void setViewSize(Size size);
    Size viewSize() const { return viewSize_; }
    Node* container() const { return container_.get(); }
    void setContainer(Node* container);
    void setContentSize(Size size) override;  // the container's size
    Size contentSize() const;

    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection direction() const { return direction_; }
    void setBounceable(bool b) { bounceable_ = b; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clip) { clipping_ = clip; }
    bool isClippingToBounds() const { return clipping_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* delegate() const { return delegate_; }

    // The container's position; animated moves take `kBounceDuration` (0.35 s).
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 contentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isTouchMoved() const { return touchMoved_; }
    bool isDragging() const { return dragging_; }
    // The view's rectangle in world space.
    Rect viewRect() const;
    bool isNodeVisible(Node* node) const;

    bool onTouchBegan(Touch* touch, TouchEvent* event) override;
    void onTouchMoved(Touch* touch, TouchEvent* event) override;
    void onTouchEnded(Touch* touch, TouchEvent* event) override;
    void onTouchCancelled(Touch* touch, TouchEvent* event) override;
    // A touch in progress is cancelled: off the stage its end never arrives.
    void onExit() override;
    // The container drawn inside the view's box when clipping.
    void visit(DrawContext& ctx) override;

    static constexpr float kBounceDuration = 0.35f;
    static constexpr float kDecelerationRate = 0.95f;
    static constexpr float kMoveInch = 7.0f / 160.0f;

protected:
    ScrollView() = default;
    virtual void didScroll();
    void relocateContainer(bool animated);
    Vec2 clampOffset(Vec2 o) const;

private:
    void deaccelerate(float dt);

    RefPtr<Node> container_;
    Size viewSize_;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    ScrollViewDelegate* delegate_ = nullptr;
    std::vector<Touch*> touches_;
    Vec2 touchPoint_;
    Vec2 scrollDistance_;
    bool touchMoved_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
};

// One frame of a fling, shared by the scroll views: the content at `offset` moves by `distance`
// and is held inside [lo, hi] (at lo when lo is above hi); the distance loses what the bounds held back and
// decays by `rate`. Returns the held offset.
Vec2 momentumStep(Vec2 offset, Vec2& distance, Vec2 lo, Vec2 hi, float rate);

class TableView;

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    long idx() const { return idx_; }
    void setIdx(long idx) { idx_ = idx; }
    void reset() { idx_ = -1; }

protected:
    TableViewCell() = default;

private:
    long idx_ = -1;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, long idx) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size(); }
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

enum class VerticalFillOrder { TopDown, BottomUp };

class TableView : public ScrollView {
public:
    static TableView* create(TableViewDataSource* source, Size viewSize);

    void setDataSource(TableViewDataSource* s) { dataSource_ = s; }
    void setTableDelegate(TableViewDelegate* d) {
        tableDelegate_ = d;
        setDelegate(d);
    }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder verticalFillOrder() const { return fillOrder_; }

    void reloadData();
    // A recycled cell, or null when none is free.
    TableViewCell* dequeueCell();
    TableViewCell* cellAtIndex(long idx) const;
    void updateCellAtIndex(long idx);
    void insertCellAtIndex(long idx);
    void removeCellAtIndex(long idx);
    std::vector<TableViewCell*> usedCells() const;
    size_t freeCellCount() const { return freed_.size(); }
    // Position of cell idx in the container (its lower-left corner).
    Vec2 offsetFromIndex(long idx) const;
    long indexFromOffset(Vec2 offset) const;

    bool onTouchBegan(Touch* touch, TouchEvent* event) override;
    void onTouchMoved(Touch* touch, TouchEvent* event) override;
    void onTouchEnded(Touch* touch, TouchEvent* event) override;
    void onTouchCancelled(Touch* touch, TouchEvent* event) override;

protected:
    TableView() = default;
    void didScroll() override;

private:
    void updateContentSize();
    // After cell indices changed: the index set, the content size, the offset kept inside, the cell
    // positions.
    void relayoutCells();
    void updateCellPositions();
    void scrollViewDidScrollCells();
    void moveCellOutOfSight(TableViewCell* cell);
    void setIndexForCell(long idx, TableViewCell* cell);
    long cellCount() const;
    float axisPosition(long idx) const;  // start of cell idx along the scrolling axis (from the top or left)

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BottomUp;
    std::vector<float> positions_;  // cumulative sizes, count + 1 entries
    std::vector<RefPtr<TableViewCell>> used_;
    std::deque<RefPtr<TableViewCell>> freed_;
    std::set<long> indices_;
    RefPtr<TableViewCell> touchedCell_;
    bool reloading_ = false;
};

}  // namespace engine::ui
