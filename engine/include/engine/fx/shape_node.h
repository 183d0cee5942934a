// A node that draws filled polygons, segments and dots in its own space.
#pragma once

#include <vector>

#include "engine/fx/draw_list.h"
#include "engine/node.h"

namespace engine::fx {

class ShapeNode : public Node {
public:
    ENGINE_CREATE_FUNC(ShapeNode)

    // A convex polygon filled with `fill` and outlined with `border` when borderWidth > 0.
    void drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F border);
    void drawSegment(Vec2 from, Vec2 to, float width, Color4F color);
    // A filled square dot of the given radius.
    void drawDot(Vec2 at, float radius, Color4F color);
    // A closed outline only.
    void drawPolyline(const std::vector<Vec2>& points, bool closed, float width, Color4F color);
    void clear() { shapes_.clear(); }

    struct Shape {
        enum class Kind { Polygon, Lines } kind = Kind::Polygon;
        std::vector<Vec2> points;
        Color4F color;
        float width = 1;
        bool closed = false;
    };
    const std::vector<Shape>& shapes() const { return shapes_; }

    void setBlendFunc(BlendFunc f) { blend_ = f; }
    BlendFunc blendFunc() const { return blend_; }

    void draw(DrawContext& ctx) override;
    void describe(std::string& out) const override;

private:
    std::vector<Shape> shapes_;
    std::vector<Vertex> scratch_;  // one shape's points in world space, kept between frames
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine::fx
