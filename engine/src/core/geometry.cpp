/*
 * Plain value math for 2D points, rectangles, affine transforms, colours and blend modes. A
 * transform maps x to a*x + c*y + tx and y to b*x + d*y + ty, and apply, concat and invert all
 * rely on that layout. Rectangle tests treat edges as inclusive, so rectangles that merely touch
 * count as meeting. Apart from the constants nothing here holds state, and the functions return
 * new values instead of changing their operands.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

// Compares each axis on its own, so the accepted area is a square of half-side eps, not a circle.
bool Vec2::fuzzyEquals(Vec2 o, float eps) const {
    return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
}

bool Rect::containsPoint(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

// An empty rectangle still counts with its origin: joining {0,0,0,0} with {10,10,5,5} gives
// {0,0,15,15}. Start a running union from the first real rectangle, not from a default one.
Rect Rect::unionWithRect(const Rect& o) const {
    float x0 = std::min(minX(), o.minX());
    float y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX());
    float y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::intersection(const Rect& o) const {
    float x0 = std::max(minX(), o.minX());
    float y0 = std::max(minY(), o.minY());
    float x1 = std::min(maxX(), o.maxX());
    float y1 = std::min(maxY(), o.maxY());
    // Strict comparison matches intersectsRect: touching rectangles give a zero-width or
    // zero-height result at the shared edge, and only separate ones give the default rectangle.
    if (x1 < x0 || y1 < y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

AffineTransform AffineTransform::scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

// Turning by 90 degrees gives a = 0, b = -1, c = 1, d = 0, which sends (1, 0) to (0, -1).
// Node::nodeToParentTransform uses the same signs, so the two must change together.
AffineTransform AffineTransform::rotationDegrees(float degrees) {
    double r = degrees * std::numbers::pi / 180.0;
    float cs = static_cast<float>(std::cos(r));
    float sn = static_cast<float>(std::sin(r));
    // Clockwise in a y-up system.
    return {cs, -sn, sn, cs, 0, 0};
}

Vec2 AffineTransform::apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

// A size has no position, so the translation is left out. Rotation or negative scale can make the
// result negative.
Size AffineTransform::applySize(Size s) const {
    return {a * s.width + c * s.height, b * s.width + d * s.height};
}

// Gives the upright box around the four transformed corners. A 10 x 4 rectangle at the origin
// turned by 90 degrees becomes {0, -10, 4, 10}; under other angles the box is larger than the
// shape, so mapping it back does not restore the original.
Rect AffineTransform::applyRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                 apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The result applies this transform first and t second, so order matters: a translation by (5, 0)
// concatenated with a scaling by 2 has tx = 10 and sends (1, 0) to (12, 0). To go from child to
// world, start at the child and concatenate the parents outwards.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::invert() const {
    // Worked out in double, since the subtraction can cancel most of a float's digits.
    double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    // A transform that flattens the plane, such as a scale of 0, has no inverse; the identity is
    // returned, so callers get finite numbers but not a true round trip.
    if (det == 0) return identity();
    // For {2, 0, 0, 4, 6, 8} the determinant is 8 and the inverse is {0.5, 0, 0, 0.25, -3, -2},
    // which takes (6, 8) back to (0, 0).
    double k = 1.0 / det;
    return {static_cast<float>(k * d),
            static_cast<float>(-k * b),
            static_cast<float>(-k * c),
            static_cast<float>(k * a),
            static_cast<float>(k * (static_cast<double>(c) * ty - static_cast<double>(d) * tx)),
            static_cast<float>(k * (static_cast<double>(b) * tx - static_cast<double>(a) * ty))};
}

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};

Color4B Color4F::toColor4B() const {
    // Clamping comes first because converting an out-of-range value to uint8_t would wrap.
    // Rounding makes 0.5 come out as 128, where truncation would give 127.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {q(r), q(g), q(b), q(a)};
}

// Source factor first, then destination factor. With GL's additive blend equation this pair
// replaces what is already drawn.
const BlendFunc BlendFunc::DISABLE{gl::ONE, gl::ZERO};
// For colours already multiplied by their alpha; using SRC_ALPHA here as well would darken
// translucent edges by applying alpha twice.
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{gl::ONE, gl::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{gl::SRC_ALPHA, gl::ONE};

}  // namespace engine
