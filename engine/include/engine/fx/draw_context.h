// The drawing context that fills a draw list while the node tree is visited, and the helpers
// nodes use to put their quads, shapes and scissor rectangles into it.
#pragma once

#include <functional>
#include <map>

#include "engine/draw.h"
#include "engine/fx/draw_list.h"
#include "engine/geometry.h"

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace engine::fx {

Blend toBlend(BlendFunc f);
Vertex makeVertex(Vec2 world, float u, float v, Color4B c);

class DrawListContext : public DrawContext {
public:
    DrawList& list() { return list_; }
    const DrawList& list() const { return list_; }

    // Nodes that draw themselves through draw() (sprites, labels, particles ...) skip this; it
    // covers the engine's plain kinds that carry no draw of their own (colour layers).
    void willDraw(Node& node) override;

    // A quad over `rect` of node space under the current transform.
    void addNodeQuad(const Node& node, const Rect& rect, const TextureRef& texture, float u0, float v0, float u1,
                     float v1, Color4B color, BlendFunc blend, ShaderProgram* program, bool rotated = false);
    // Scissor rectangles in world points; nested ones intersect.
    void pushScissor(const Rect& world);
    void popScissor();

    // Extra recorders for kinds of other libraries (looked up by dynamic type in order).
    using NodeDrawer = std::function<bool(DrawListContext&, Node&)>;
    static void addNodeDrawer(NodeDrawer drawer);

private:
    DrawList list_;
};

// Visits the scene into a fresh draw list.
DrawList buildDrawList(Node& root);

// The draw context of a visit, when it fills a draw list (null for headless visits).
inline DrawListContext* drawListOf(DrawContext& ctx) { return dynamic_cast<DrawListContext*>(&ctx); }

// Stable texture key of an engine object (a texture, a render target).
inline uint64_t textureKeyOf(const void* object) { return reinterpret_cast<uintptr_t>(object); }

}  // namespace engine::fx
