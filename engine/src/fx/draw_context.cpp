// Filling draw lists from the node tree.
#include "engine/fx/draw_context.h"

#include <vector>

#include "engine/fx/shader_cache.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine::fx {

namespace {
std::vector<DrawListContext::NodeDrawer>& drawers() {
    static std::vector<DrawListContext::NodeDrawer> d;
    return d;
}

std::string className(const Node& node) {
    std::string n = typeid(node).name();
    return n;
}
}  // namespace

Blend toBlend(BlendFunc f) { return Blend{f.src, f.dst}; }

Vertex makeVertex(Vec2 world, float u, float v, Color4B c) {
    Vertex r;
    r.x = world.x;
    r.y = world.y;
    r.u = u;
    r.v = v;
    r.r = c.r;
    r.g = c.g;
    r.b = c.b;
    r.a = c.a;
    return r;
}

void DrawListContext::addNodeDrawer(NodeDrawer drawer) { drawers().push_back(std::move(drawer)); }

void DrawListContext::willDraw(Node& node) {
    for (auto& d : drawers())
        if (d(*this, node)) return;
    if (auto* layer = dynamic_cast<ColorLayer*>(&node)) {
        Color4B c(layer->displayedColor(), layer->displayedOpacity());
        Size s = layer->contentSize();
        addNodeQuad(node, Rect(0, 0, s.width, s.height), {}, 0, 0, 1, 1, c, layer->blendFunc(),
                    shaders().programForKey(kProgramPositionColor));
    }
}

void DrawListContext::addNodeQuad(const Node& node, const Rect& r, const TextureRef& texture, float u0, float v0,
                                  float u1, float v1, Color4B color, BlendFunc blend, ShaderProgram* program,
                                  bool rotated) {
    const AffineTransform& t = transform();
    Vec2 bl = t.apply({r.minX(), r.minY()}), br = t.apply({r.maxX(), r.minY()});
    Vec2 tl = t.apply({r.minX(), r.maxY()}), tr = t.apply({r.maxX(), r.maxY()});
    Vertex q[4];
    if (!rotated) {
        q[0] = makeVertex(bl, u0, v1, color);
        q[1] = makeVertex(br, u1, v1, color);
        q[2] = makeVertex(tl, u0, v0, color);
        q[3] = makeVertex(tr, u1, v0, color);
    } else {
        // The frame lies turned by 90 degrees clockwise in the texture.
        q[0] = makeVertex(bl, u0, v0, color);
        q[1] = makeVertex(br, u0, v1, color);
        q[2] = makeVertex(tl, u1, v0, color);
        q[3] = makeVertex(tr, u1, v1, color);
    }
    list_.addQuad(q, texture, program, toBlend(blend), className(node), &node);
}

void DrawListContext::pushScissor(const Rect& world) {
    list_.pushScissor({world.origin.x, world.origin.y, world.size.width, world.size.height});
}

void DrawListContext::popScissor() { list_.popScissor(); }

DrawList buildDrawList(Node& root) {
    DrawListContext ctx;
    root.visit(ctx);
    return std::move(ctx.list());
}

}  // namespace engine::fx
