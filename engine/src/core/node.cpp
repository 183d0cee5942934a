/*
 * The scene tree: ownership, draw order, lifecycle, transforms and drawing, plus the mix-in that
 * passes opacity and colour down to children. A parent holds one reference per child and keeps the
 * list sorted by z and then arrival, which drawing relies on. Entering and leaving the running
 * state spreads down the tree and resumes or pauses each node's timers and actions, which live in
 * the Director's scheduler and action manager. Handlers may change the tree during a walk, so
 * walks work on held copies of the child list and check the parent again where it matters.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/action_manager.h"
#include "engine/detail/node_gone.h"
#include "engine/director.h"
#include "engine/draw.h"
#include "engine/log.h"
#include "vtable_cast.h"

namespace engine {

namespace {
// Shared by all parents and only ever counting up, so no two additions get the same number.
uint64_t g_nextArrival = 1;

// Equal z falls back to arrival. As arrivals are unique, siblings have one definite order.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->zOrder() != b->zOrder()) return a->zOrder() < b->zOrder();
    return a->arrivalOrder() < b->arrivalOrder();
}
}  // namespace

Node::Node() = default;

namespace {
detail::NodeGoneHook g_nodeGone = nullptr;
}  // namespace

void detail::setNodeGoneHook(NodeGoneHook hook) { g_nodeGone = hook; }

// Children get neither onExit nor cleanup here; they are only detached and released.
Node::~Node() {
    if (g_nodeGone) g_nodeGone(objectId());
    // Timers and actions hold plain pointers to us.
    Director& d = Director::instance();
    d.scheduler().unscheduleAll(this);
    d.actions().removeAll(this);
    for (Node* child : children_) {
        // Cleared before the release, because a child held elsewhere lives on and must not keep a
        // pointer to a destroyed parent.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

void Node::addChild(Node* child) {
    // Keeps the z and tag the child already has. A null child gets harmless defaults here and is
    // refused by the full overload.
    addChild(child, child ? child->z_ : 0, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kInvalidTag); }

// Takes a reference to the child and puts it in draw order. A null child, one that already has a
// parent, or one that would close a loop is refused and the tree stays unchanged, so moving a node
// means removing it first.
void Node::addChild(Node* child, int z, int tag) {
    if (!ENGINE_CHECK(child != nullptr)) return;
    if (child->parent_ != nullptr) {
        logTagged(LogLevel::Error, kLogTag, "addChild: the child already has a parent");
        return;
    }
    // A root added below its own descendant would make a loop that no walk ends and no release frees.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            logTagged(LogLevel::Error, kLogTag, "addChild: the child is this node or one of its ancestors");
            return;
        }
    }
    child->retain();
    child->z_ = z;
    child->tag_ = tag;
    // z and arrival must both be set before insertChild(), which sorts by them.
    child->arrival_ = g_nextArrival++;
    child->parent_ = this;
    insertChild(child);
    childAdded(child);
    // A child added to a running parent has missed the walk that starts nodes, so it is started
    // here. This comes after childAdded(), so its enter handler already sees the inherited colour
    // and opacity.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child) {
    // upper_bound places the child behind siblings of equal z: with z values 0, 0, 5 a new 0 goes
    // in at index 2. It needs the rest of the list to be sorted already.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, drawsBefore);
    children_.insert(pos, child);
}

void Node::childAdded(Node* child) {
    // The cast gives null for a child without the RGBA mix-in, which then needs no refresh.
    if (auto* rgba = detail::vtableCast<RgbaNode>(child)) rgba->refreshFromParent();
}

// Takes a child off the list. Exit and cleanup run first, while parent_ is still set, so handlers
// can reach the tree. Without cleanup the timers and actions stay registered, paused by onExit(),
// and go on when the node enters again.
void Node::detachChild(Node* child, bool cleanup) {
    // Handlers may drop the last other reference; this one keeps the child valid to the end of the
    // function.
    RefPtr<Node> hold(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Searched only now, because the handlers above may have changed the list and would have
    // invalidated an earlier iterator.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;  // removed by its own exit handler
    children_.erase(it);
    child->parent_ = nullptr;
    // Gives back the reference taken in addChild().
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's reference may be the last one, so this node can be destroyed by the time the
    // call returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Exit handlers may add or remove siblings, so the loop runs over a held copy. The parent
    // check skips children that have left meanwhile, and children added during the loop stay.
    std::vector<Node*> copy = children_;
    std::vector<RefPtr<Node>> hold(copy.begin(), copy.end());
    for (Node* child : copy) {
        if (child->parent_ == this) detachChild(child, cleanup);
    }
}

// Looks at direct children only and gives the first match in draw order, so among equal tags the
// rearmost wins.
Node* Node::childByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = childByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        logTagged(LogLevel::Debug, kLogTag, "removeChildByTag: no child with tag %d", tag);
    }
}

// Moves the child without touching its references. The new arrival number puts it in front of
// siblings with the same z, even when z does not change.
void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Taken out before z_ changes: an altered z inside the list would break the sorted order that
    // insertChild() searches.
    children_.erase(it);
    child->z_ = z;
    child->arrival_ = g_nextArrival++;
    insertChild(child);
}

void Node::setZOrder(int z) {
    if (parent_) {
        // The parent must do this, since its list has to be sorted again. Without a parent the
        // value is just stored, and addChild(child) picks it up later.
        parent_->reorderChild(this, z);
    } else {
        z_ = z;
    }
}

bool Node::isVisibleWithAncestors() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// Scales, then rotates clockwise, then moves, with the anchor as the fixed point. For an anchor at
// (50, 25), position (200, 100) and scale 2 without rotation, the translation is (100, 50), which
// puts the anchor back on (200, 100).
AffineTransform Node::nodeToParentTransform() const {
    double r = rotation_ * 3.14159265358979323846 / 180.0;
    float cs = rotation_ == 0 ? 1.f : static_cast<float>(std::cos(r));
    float sn = rotation_ == 0 ? 0.f : static_cast<float>(std::sin(r));
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 ap = anchorPointInPoints();
    // The anchor lands on the position, or (ignoring the anchor) the lower-left corner does
    // when unscaled: either way scale and rotation pivot on the anchor.
    Vec2 pivot = ignoreAnchor_ ? position_ + ap : position_;
    t.tx = pivot.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pivot.y - (t.b * ap.x + t.d * ap.y);
    // The extra transform is applied last, in the parent's space, so it also moves the position.
    return hasAdditional_ ? t.concat(additional_) : t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Goes outwards from the node, each parent's transform applied after the ones below it.
    // Nothing is cached here, so the cost grows with depth at each call.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->nodeToParentTransform());
    return t;
}

// In the parent's coordinates and from this node's own size; children reaching outside do not
// enlarge it.
Rect Node::boundingBox() const {
    return nodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

// Measured from the anchor instead of the lower-left corner: the world position of the anchor
// gives (0, 0).
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
    return convertToNodeSpace(world) - anchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 local) const {
    return convertToWorldSpace(local + anchorPointInPoints());
}

namespace {
// The children a walk visits, held from its start (a child's step may change the list). Every
// walk takes them onto one stack, nested walks above, so walks allocate nothing once the stack
// has grown to the deepest tree walked.
template <class Visit>
void forEachChildHeld(const std::vector<Node*>& children, Visit&& visit) {
    static thread_local std::vector<RefPtr<Node>> stack;
    // This walk owns the entries from `base` up to `end`; those below belong to walks still in
    // progress.
    const size_t base = stack.size();
    stack.insert(stack.end(), children.begin(), children.end());
    const size_t end = stack.size();
    for (size_t i = base; i < end; ++i) visit(*stack[i]);  // by index: nested walks may move the stack
    // Let go in order, one at a time: a node freed here may walk its own children.
    for (size_t i = base; i < end; ++i) RefPtr<Node> done = std::move(stack[i]);
    // Nested walks have cut the stack back to `end` by now and these entries are already empty, so
    // nothing is released here.
    stack.resize(base);
}
}  // namespace

void Node::onEnter() {
    // Set before the walk, so a child added by a handler meanwhile is started by addChild(). The
    // test for running_ then keeps a child from being entered twice.
    running_ = true;
    forEachChildHeld(children_, [this](Node& child) {
        if (child.parent_ == this && !child.running_) child.onEnter();
    });
    // Comes after the children have entered, so this node's timers and actions resume once its
    // subtree is running.
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    forEachChildHeld(children_, [this](Node& child) {
        if (child.parent_ == this) child.onEnterTransitionDidFinish();
    });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the walk, so a child added by an exit handler is not started under a parent
    // that is stopping.
    running_ = false;
    forEachChildHeld(children_, [this](Node& child) {
        if (child.parent_ == this && child.running_) child.onExit();
    });
}

// Removes timers and actions throughout the subtree. Unlike the enter and exit walks it does not
// check the parent, so each child present at the start is cleaned up even if it is detached
// meanwhile.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChildHeld(children_, [](Node& child) { child.cleanup(); });
}

// A timer set on a node that is not running starts paused, and onEnter() resumes it. The same
// holds for scheduleOnce(), scheduleUpdate() and runAction().
bool Node::schedule(const ScheduleKey& key, TimerCallback fn, float interval, unsigned repeat, float delay) {
    return Director::instance().scheduler().schedule(this, key, std::move(fn), interval, repeat, delay,
                                                     !running_);
}

bool Node::scheduleOnce(const ScheduleKey& key, TimerCallback fn, float delay) {
    return Director::instance().scheduler().scheduleOnce(this, key, std::move(fn), delay, !running_);
}

void Node::unschedule(const ScheduleKey& key) { Director::instance().scheduler().unschedule(this, key); }

bool Node::isScheduled(const ScheduleKey& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate(int priority) {
    Director::instance().scheduler().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }

void Node::unscheduleAllSelectors() { Director::instance().scheduler().unscheduleAll(this); }

// Affects this node alone; onExit() and onEnter() are what carry the change to the children.
void Node::pauseSchedulerAndActions() {
    Director& d = Director::instance();
    d.scheduler().pauseTarget(this);
    d.actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director& d = Director::instance();
    d.scheduler().resumeTarget(this);
    d.actions().resumeTarget(this);
}

Action* Node::runAction(Action* action) {
    if (!ENGINE_CHECK(action != nullptr)) return nullptr;
    Director::instance().actions().add(action, this, !running_);
    // Hands back the same action so a call can be chained; a null action is refused and gives
    // null.
    return action;
}

void Node::stopAction(Action* action) { Director::instance().actions().remove(action); }

void Node::stopAllActions() { Director::instance().actions().removeAll(this); }

void Node::stopActionByTag(int tag) { Director::instance().actions().removeByTag(tag, this); }

Action* Node::actionByTag(int tag) const { return Director::instance().actions().getByTag(tag, this); }

size_t Node::runningActionCount() const { return Director::instance().actions().runningCount(this); }

// Draws the subtree back to front: children with negative z, this node, then the rest. With
// children at -1, 0 and 3 the order is -1, self, 0, 3. A hidden node hides its whole subtree.
void Node::visit(DrawContext& ctx) {
    if (!visible_) return;
    ctx.pushTransform(nodeToParentTransform());
    // The children as they stand now, held for the visit (a draw may change the list), on one
    // stack that every level shares: a frame of the same tree allocates nothing.
    thread_local std::vector<RefPtr<Node>> held;
    // Index of this level's first entry; the levels above keep theirs below it.
    const size_t first = held.size();
    held.insert(held.end(), children_.begin(), children_.end());
    const size_t end = held.size();
    size_t i = first;
    // Stopping at the first z of 0 or more is enough because the list is sorted. Entries are
    // reached by index, as nested visits may grow the vector and move its storage.
    for (; i < end && held[i]->z_ < 0; ++i) held[i].get()->visit(ctx);
    ctx.willDraw(*this);
    draw(ctx);
    for (; i < end; ++i) held[i].get()->visit(ctx);
    // Cuts the stack back to where this level began, which the level above relies on, and releases
    // the held children.
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(first), held.end());
    ctx.popTransform();
}

// ---- RGBA mix-in ----

Node* RgbaNode::asNode() { return detail::vtableCast<Node>(this); }
// The mix-in does not itself derive from Node, so the cast goes across to the Node part of the
// same object; null if there is none.
const Node* RgbaNode::asNode() const { return detail::vtableCast<const Node>(this); }

uint8_t RgbaNode::parentDisplayedOpacity() {
    Node* self = asNode();
    auto* p = self && self->parent() ? detail::vtableCast<RgbaNode>(self->parent()) : nullptr;
    // 255 leaves the child's own value unchanged. It applies with no parent, a parent without the
    // mix-in, or one that does not cascade.
    return p && p->cascadeOpacity_ ? p->displayedOpacity_ : 255;
}

Color3B RgbaNode::parentDisplayedColor() {
    Node* self = asNode();
    auto* p = self && self->parent() ? detail::vtableCast<RgbaNode>(self->parent()) : nullptr;
    return p && p->cascadeColor_ ? p->displayedColor_ : Color3B::WHITE;
}

void RgbaNode::setOpacity(uint8_t opacity) {
    // The own value is kept apart from the displayed one, so repeated updates start from it and do
    // not fade the node further each time.
    opacity_ = opacity;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void RgbaNode::setColor(Color3B color) {
    color_ = color;
    updateDisplayedColor(parentDisplayedColor());
}

void RgbaNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Own value scaled by the parent's and rounded down: 128 under 128 gives 64, and 255 leaves it
    // unchanged. The product is an int, so 255 * 255 does not overflow.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    displayedChanged();
    // Without cascading the children do not depend on this value, so the update stops here.
    if (!cascadeOpacity_) return;
    if (Node* self = asNode()) {
        for (Node* child : self->children()) {
            if (auto* rgba = detail::vtableCast<RgbaNode>(child))
                rgba->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void RgbaNode::updateDisplayedColor(Color3B parent) {
    // Works per channel like opacity: 200 under a parent channel of 166 gives 130. A white parent
    // leaves the colour as it is.
    displayedColor_ = {static_cast<uint8_t>(color_.r * parent.r / 255),
                       static_cast<uint8_t>(color_.g * parent.g / 255),
                       static_cast<uint8_t>(color_.b * parent.b / 255)};
    displayedChanged();
    if (!cascadeColor_) return;
    if (Node* self = asNode()) {
        for (Node* child : self->children()) {
            if (auto* rgba = detail::vtableCast<RgbaNode>(child)) rgba->updateDisplayedColor(displayedColor_);
        }
    }
}

// This node's own displayed opacity does not change, so only the children are updated; each child
// passes the change further down if it cascades itself.
void RgbaNode::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    // Children show our opacity, or their own again.
    if (Node* self = asNode()) {
        for (Node* child : self->children()) {
            if (auto* rgba = detail::vtableCast<RgbaNode>(child))
                rgba->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
        }
    }
}

void RgbaNode::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    if (Node* self = asNode()) {
        for (Node* child : self->children()) {
            if (auto* rgba = detail::vtableCast<RgbaNode>(child))
                rgba->updateDisplayedColor(on ? displayedColor_ : Color3B::WHITE);
        }
    }
}

// Run when the node is added to a parent, since its displayed values may still reflect having
// none. The two updates are separate, so displayedChanged() runs twice.
void RgbaNode::refreshFromParent() {
    updateDisplayedOpacity(parentDisplayedOpacity());
    updateDisplayedColor(parentDisplayedColor());
}

}  // namespace engine
