// The scene-graph node: children sorted by z then arrival, geometry and transforms, the
// enter/exit life cycle, timers and actions of the node, and the RGBA mix-in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/scheduler.h"

namespace engine {

class Action;
class DrawContext;
namespace ui {
class Touch;
}

inline constexpr int kInvalidTag = -1;

// The two-phase create of every engine class: allocate, init(), hand to the frame pool, or
// delete and return null when init fails.
template <class T, class... Args>
T* createManaged(Args&&... args) {
    T* p = new T();
    if (!p->init(std::forward<Args>(args)...)) {
        delete p;
        return nullptr;
    }
    return manage(p);
}

#define ENGINE_CREATE_FUNC(T) \
    static T* create() { return ::engine::createManaged<T>(); }

class Node : public RefCounted {
public:
    ENGINE_CREATE_FUNC(Node)
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // ---- children ----
    // Retains the child. A child that already has a parent, or is this node or one of its
    // ancestors, is refused (log line).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    // Releases the child; with clean-up its actions and timers (and its subtree's) stop.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // First child (in draw order) with the tag, or null.
    Node* childByTag(int tag) const;
    void removeChildByTag(int tag, bool cleanup = true);
    // First child (in draw order) with the name, or null.
    Node* childByName(const std::string& name) const;
    // In draw order: z, then order of arrival.
    const std::vector<Node*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    // Moves the child to z; it counts as the latest arrival among equal z.
    virtual void reorderChild(Node* child, int z);
    // Reorders this node within its parent (or just records z without a parent).
    void setZOrder(int z);
    int zOrder() const { return z_; }
    uint64_t arrivalOrder() const { return arrival_; }
    Node* parent() const { return parent_; }

    // ---- geometry ----
    // Subclasses overriding a virtual setter add `using Node::setPosition;` (and so on) to keep
    // the other overloads visible.
    virtual void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 position() const { return position_; }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Share of the content size (0..1 each way).
    virtual void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 anchorPoint() const { return anchor_; }
    Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    // When true the position names the lower-left corner; scale and rotation still pivot on
    // the anchor. Layers and scenes set it.
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size s) { size_ = s; }
    Size contentSize() const { return size_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    // The x scale (meaningful when both are equal).
    float scale() const { return scaleX_; }
    virtual void setScaleX(float s) { scaleX_ = s; }
    virtual void setScaleY(float s) { scaleY_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Degrees, clockwise positive.
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float rotation() const { return rotation_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Visible and every ancestor visible.
    bool isVisibleWithAncestors() const;

    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    AffineTransform nodeToParentTransform() const;
    // A transform applied after the node's own (position, anchor, rotation, scale) until cleared.
    void setAdditionalTransform(const AffineTransform& t) {
        additional_ = t;
        hasAdditional_ = true;
    }
    void clearAdditionalTransform() { hasAdditional_ = false; }
    bool hasAdditionalTransform() const { return hasAdditional_; }
    const AffineTransform& additionalTransform() const { return additional_; }
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Relative to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertToWorldSpaceAR(Vec2 local) const;
    // Touch locations are world (design) points.
    Vec2 convertTouchToNodeSpace(Vec2 touchLocation) const { return convertToNodeSpace(touchLocation); }
    Vec2 convertTouchToNodeSpaceAR(Vec2 touchLocation) const { return convertToNodeSpaceAR(touchLocation); }
    // The same for a touch object; defined by the UI library (engine_ui), which owns touches.
    Vec2 convertTouchToNodeSpace(const ui::Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const ui::Touch* touch) const;

    // ---- life cycle ----
    // Entering a running scene: children first, then this node's timers and actions resume.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    // Leaving: this node's timers and actions pause, then the children leave.
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- time ----
    // Timers are held while the node is not in a running scene and count from its entry.
    bool schedule(const ScheduleKey& key, TimerCallback fn, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    bool scheduleOnce(const ScheduleKey& key, TimerCallback fn, float delay);
    void unschedule(const ScheduleKey& key);
    bool isScheduled(const ScheduleKey& key) const;
    // Calls update(dt) every frame at the priority (lower first).
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    // Every timer and the update of this node.
    void unscheduleAllSelectors();
    void unscheduleAll() { unscheduleAllSelectors(); }
    virtual void update(float dt) { (void)dt; }
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    void pause() { pauseSchedulerAndActions(); }
    void resume() { resumeSchedulerAndActions(); }

    // ---- actions ----
    // Starts the action on this node (held while the node is not running); returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    size_t runningActionCount() const;

    // ---- data ----
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Retained until replaced or the node goes.
    RefCounted* userObject() const { return userObject_.get(); }
    void setUserObject(RefCounted* object) { userObject_.reset(object); }
    void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    // ---- drawing ----
    // Draws this node alone (nothing for a plain node).
    virtual void draw(DrawContext& ctx) { (void)ctx; }
    // Visible nodes: children with z < 0, this node, then the rest, under this node's transform.
    virtual void visit(DrawContext& ctx);

    // Extra text for tree dumps ("text=... font=..."); subclasses append their own.
    virtual void describe(std::string& out) const { (void)out; }

protected:
    // Called after a child joined this node (RGBA nodes hand on their displayed colour).
    virtual void childAdded(Node* child);

private:
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    int z_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = kInvalidTag;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    AffineTransform additional_;
    bool hasAdditional_ = false;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    std::string name_;
    RefPtr<RefCounted> userObject_;
    void* userData_ = nullptr;
};

// The RGBA mix-in of nodes that have a colour and an opacity (colour layers, sprites, labels).
// With cascading on, the displayed values are the own values mixed with the parent's displayed
// ones, and changes reach RGBA children.
class RgbaNode {
public:
    virtual ~RgbaNode() = default;

    virtual void setOpacity(uint8_t opacity);
    uint8_t opacity() const { return opacity_; }
    uint8_t displayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(Color3B color);
    Color3B color() const { return color_; }
    Color3B displayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Recompute from the parent's displayed values and hand on to RGBA children.
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(Color3B parentColor);
    // Re-reads the parent's displayed values (after joining a parent).
    void refreshFromParent();

protected:
    // Subclasses react to a new displayed colour or opacity (quads, labels).
    virtual void displayedChanged() {}

private:
    Node* asNode();
    const Node* asNode() const;
    uint8_t parentDisplayedOpacity();
    Color3B parentDisplayedColor();

    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
};

}  // namespace engine
