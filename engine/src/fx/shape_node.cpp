// Shapes kept as data and turned into draw items on every visit.
#include "engine/fx/shape_node.h"

#include "engine/fx/draw_context.h"
#include "engine/fx/shader_cache.h"

namespace engine::fx {

// Fewer than three points enclose no area, so neither fill nor border is stored. The border
// becomes a shape of its own, pushed after the fill so that it is submitted later; a width of 0
// stores the fill alone.
void ShapeNode::drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth,
                            Color4F border) {
    if (points.size() < 3) return;
    shapes_.push_back({Shape::Kind::Polygon, points, fill, 0, true});
    if (borderWidth > 0) shapes_.push_back({Shape::Kind::Lines, points, border, borderWidth, true});
}

void ShapeNode::drawSegment(Vec2 from, Vec2 to, float width, Color4F color) {
    shapes_.push_back({Shape::Kind::Lines, {from, to}, color, width, false});
}

// The dot is a square with sides of twice the radius: radius 2 at (10, 10) spans 8 to 12 on both
// axes.
void ShapeNode::drawDot(Vec2 at, float radius, Color4F color) {
    drawPolygon({{at.x - radius, at.y - radius},
                 {at.x + radius, at.y - radius},
                 {at.x + radius, at.y + radius},
                 {at.x - radius, at.y + radius}},
                color, 0, color);
}

void ShapeNode::drawPolyline(const std::vector<Vec2>& points, bool closed, float width, Color4F color) {
    if (points.size() < 2) return;
    shapes_.push_back({Shape::Kind::Lines, points, color, width, closed});
}

// Stored points stay untransformed and go through the context's transform on each visit, so a
// moved node needs no new shapes. Shapes are submitted in the order they were added, and scratch_
// is refilled for each one.
void ShapeNode::draw(DrawContext& ctx) {
    DrawListContext* dl = drawListOf(ctx);
    if (!dl) return;
    ShaderProgram* program = shaders().programForKey(kProgramPositionColor);
    for (const auto& s : shapes_) {
        scratch_.clear();
        for (Vec2 p : s.points)
            scratch_.push_back(makeVertex(ctx.transform().apply(p), 0, 0, s.color.toColor4B()));
        if (s.kind == Shape::Kind::Polygon)
            dl->list().addPolygon(scratch_, program, toBlend(blend_), "ShapeNode", this);
        else
            dl->list().addLines(scratch_, s.width, s.closed, program, "ShapeNode", this);
    }
}

void ShapeNode::describe(std::string& out) const { out += " shapes=" + std::to_string(shapes_.size()); }

}  // namespace engine::fx
