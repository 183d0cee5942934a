// The drawing context handed through visit/draw. Headless runs use the base, which only keeps
// the transform stack; a render backend derives from it.
#pragma once

#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;

class DrawContext {
public:
    virtual ~DrawContext() = default;

    // Node space to world of the node being drawn.
    const AffineTransform& transform() const { return stack_.empty() ? identity_ : stack_.back(); }
    void pushTransform(const AffineTransform& nodeToParent) {
        stack_.push_back(nodeToParent.concat(transform()));
    }
    void popTransform() {
        if (!stack_.empty()) stack_.pop_back();
    }
    size_t depth() const { return stack_.size(); }

    // Called for every visible node before its draw(); recorders count or list nodes here.
    virtual void willDraw(Node& node) { (void)node; }
    // What is drawn between the two stays inside `world` (world points); a context that draws
    // nothing ignores them.
    virtual void pushClip(const Rect& world) { (void)world; }
    virtual void popClip() {}

private:
    AffineTransform identity_;
    std::vector<AffineTransform> stack_;
};

}  // namespace engine
