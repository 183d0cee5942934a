// Building draw lists.
#include "engine/fx/draw_list.h"

#include <atomic>

namespace engine::fx {

uint64_t newTextureKey() {
    // Far from the keys derived from texture objects, so the two never meet.
    static std::atomic<uint64_t> next{1ULL << 62};
    return next++;
}

DrawItem& DrawList::add(DrawItem item) {
    if (item.program) item.uniforms = item.program->uniformValues();
    items_.push_back(std::move(item));
    return items_.back();
}

DrawItem& DrawList::addQuad(const Vertex c[4], const TextureRef& texture, ShaderProgram* program, Blend blend,
                            const std::string& source, const void* node) {
    DrawItem item;
    item.kind = DrawKind::Triangles;
    item.vertices = {c[0], c[1], c[2], c[2], c[1], c[3]};
    item.texture = texture;
    item.program = program;
    item.blend = blend;
    item.source = source;
    item.node = node;
    return add(std::move(item));
}

DrawItem& DrawList::addPolygon(const std::vector<Vertex>& outline, ShaderProgram* program, Blend blend,
                               const std::string& source, const void* node) {
    DrawItem item;
    item.kind = DrawKind::Triangles;
    // A fan from the first point; callers pass convex outlines.
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        item.vertices.push_back(outline[0]);
        item.vertices.push_back(outline[i]);
        item.vertices.push_back(outline[i + 1]);
    }
    item.program = program;
    item.blend = blend;
    item.source = source;
    item.node = node;
    return add(std::move(item));
}

DrawItem& DrawList::addLines(const std::vector<Vertex>& points, float width, bool closed,
                             ShaderProgram* program, const std::string& source, const void* node) {
    DrawItem item;
    item.kind = DrawKind::Lines;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        item.vertices.push_back(points[i]);
        item.vertices.push_back(points[i + 1]);
    }
    if (closed && points.size() > 2) {
        item.vertices.push_back(points.back());
        item.vertices.push_back(points.front());
    }
    item.lineWidth = width;
    item.program = program;
    item.source = source;
    item.node = node;
    return add(std::move(item));
}

void DrawList::pushScissor(const Box& rect) {
    DrawItem item;
    item.kind = DrawKind::ScissorPush;
    item.rect = rect;
    items_.push_back(std::move(item));
}

void DrawList::popScissor() {
    DrawItem item;
    item.kind = DrawKind::ScissorPop;
    items_.push_back(std::move(item));
}

void DrawList::beginTarget(uint64_t targetKey, float width, float height, bool clear) {
    DrawItem item;
    item.kind = DrawKind::TargetBegin;
    item.targetKey = targetKey;
    item.rect = {0, 0, width, height};
    item.clear = clear;
    items_.push_back(std::move(item));
}

void DrawList::endTarget(uint64_t targetKey) {
    DrawItem item;
    item.kind = DrawKind::TargetEnd;
    item.targetKey = targetKey;
    items_.push_back(std::move(item));
}

std::vector<const DrawItem*> DrawList::screenItems() const {
    std::vector<const DrawItem*> out;
    int depth = 0;
    for (const auto& item : items_) {
        if (item.kind == DrawKind::TargetBegin)
            ++depth;
        else if (item.kind == DrawKind::TargetEnd)
            --depth;
        else if (depth == 0)
            out.push_back(&item);
    }
    return out;
}

}  // namespace engine::fx
