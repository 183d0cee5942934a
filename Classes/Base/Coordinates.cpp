/*
 * Converts between map positions, tile indexes and the slanted node positions drawn on screen, and
 * grows bounding boxes point by point. A small tile is 50 map units wide and a tile 100; the node
 * projection turns the map's square tiles into diamonds. The window functions at the end derive a
 * scale or layout number from the window sizes.
 */
#include "Base/Coordinates.h"

#include <cmath>

#include "Base/Random.h"
#include "engine/log.h"

namespace Math {

// The edge getters check for an empty box first, since it has no edges to report.
float SimpleAABB::getLeft() const {
    ENGINE_CHECK(!isEmpty());
    return left;
}
float SimpleAABB::getRight() const {
    ENGINE_CHECK(!isEmpty());
    return left + width;
}
float SimpleAABB::getBottom() const {
    ENGINE_CHECK(!isEmpty());
    return bottom;
}
float SimpleAABB::getTop() const {
    ENGINE_CHECK(!isEmpty());
    return bottom + height;
}

// The first point turns an empty box into one of zero size at that point. This relies on isEmpty()
// being false for such a box, or the next point would start it over.
void SimpleAABB::extend(float x, float y) {
    if (isEmpty()) {
        left = x;
        bottom = y;
        width = 0;
        height = 0;
        return;
    }
    if (x < left) {
        // The size is updated before the edge because it needs the old one: left 10, width 5 and x
        // 4 give width 11, so the right edge stays at 15.
        width = left + width - x;
        left = x;
    } else if (x > left + width) {
        width = x - left;
    }
    if (y < bottom) {
        height = bottom + height - y;
        bottom = y;
    } else if (y > bottom + height) {
        height = y - bottom;
    }
}

}  // namespace Math

namespace Game {

// The cast cuts towards zero, so negative values are moved one down: -0.5 gives -1, not 0. Without
// this, the tiles on both sides of the origin would share index 0.
int simpleFloorF(float x) {
    int truncated = static_cast<int>(x);
    return x < 0 ? truncated - 1 : truncated;
}

// A step of 100 along map x goes to (52, -39) and along map y to (52, 39), so a tile becomes a
// diamond 104 wide and 78 high.
engine::Vec2 transformMapPosToCCNodePos(engine::Vec2 p) {
    return engine::Vec2(0.52f * (p.x + p.y), 0.39f * (p.y - p.x));
}

// The factors are 1 / (2 x 0.52) and 1 / (2 x 0.39), so this inverts the function above up to
// rounding: (52, 39) goes back to (0, 100). Change both together.
engine::Vec2 transformCCNodePosToMapPos(engine::Vec2 q) {
    float a = 0.9615385f * q.x;
    float b = 1.2820513f * q.y;
    return engine::Vec2(a - b, a + b);
}

// Keeps the projection's proportions, height included, but comes out about 7.69 times as long, so
// it serves for directions and not for distances.
engine::Vec2 fastTransformMapVectorToCCNodeVector(const engine::Vec2& v, float z) {
    return engine::Vec2(4.0f * (v.x + v.y), 3.0f * (v.y - v.x) + 2.6458f * z);
}

float transformMapZToCCNodeY(float z) { return 0.343954f * z; }

// Gives the tile's low corner; getMapPosOfSmallTileCenter gives the middle.
engine::Vec2 transformSmallTilePosToMapPos(const Base::IntPoint2D& c) {
    return engine::Vec2(50.0f * static_cast<float>(c.x), 50.0f * static_cast<float>(c.y));
}

engine::Vec2 transformSmallTilePosToMapPos(engine::Vec2 c) { return engine::Vec2(50.0f * c.x, 50.0f * c.y); }

Base::IntPoint2D transformMapPosToSmallTilePos(engine::Vec2 p) {
    return Base::IntPoint2D(simpleFloorF(p.x / 50.0f), simpleFloorF(p.y / 50.0f));
}

engine::Vec2 transformTilePosToMapPos(const Base::IntPoint2D& c) {
    return engine::Vec2(100.0f * static_cast<float>(c.x), 100.0f * static_cast<float>(c.y));
}

Base::IntPoint2D transformMapPosToTilePos(engine::Vec2 p) {
    return Base::IntPoint2D(simpleFloorF(p.x / 100.0f), simpleFloorF(p.y / 100.0f));
}

// Small tile (2, 3) has its centre at (125, 175).
engine::Vec2 getMapPosOfSmallTileCenter(const Base::IntPoint2D& c) {
    return engine::Vec2((static_cast<float>(c.x) + 0.5f) * 50.0f, (static_cast<float>(c.y) + 0.5f) * 50.0f);
}

engine::Vec2 getMapPosOfTileCenter(engine::Vec2 c) {
    return engine::Vec2((c.x + 0.5f) * 100.0f, (c.y + 0.5f) * 100.0f);
}

engine::Vec2 getMapPosOfSmallTileRandom(const Base::IntPoint2D& c) {
    // Drawn in separate statements because the order in which arguments are evaluated is not
    // fixed.
    int dx = randomBetween(0, 49);  // x first
    int dy = randomBetween(0, 49);
    return engine::Vec2(static_cast<float>(50 * c.x + dx), static_cast<float>(50 * c.y + dy));
}

engine::Vec2 getMapPosOfRectCenter(const Base::IntPoint2D& c, int w, int h) {
    // Same as 100 x (c + w / 2), but the half stays in whole numbers: c.x 3 with w 3 gives 450.
    return engine::Vec2(static_cast<float>((2 * c.x + w) * 50), static_cast<float>((2 * c.y + h) * 50));
}

// 0.52 times the square root of 2: the scale of a map length whose direction runs level on screen.
// The Y version is the same with 0.39, for one that runs upright.
float transformMapLengthToCCNodeLengthX(float len) { return static_cast<float>(len * 0.7353910254600264); }

float transformMapLengthToCCNodeLengthY(float len) { return static_cast<float>(len * 0.5515432690950198); }

float transformMapLengthToCCNodeLength(engine::Vec2 a, engine::Vec2 b) {
    // The projection has no offset, so it can be applied to the difference of two points.
    return transformMapPosToCCNodePos(b - a).length();
}

Base::IntPoint2D calculateTilePosByOffsetCounts(Base::IntPoint2D& start, Base::IntPoint2D& step,
                                                Base::IntPoint2D& count) {
    return Base::IntPoint2D(start.x + step.x * count.x, start.y + step.y * count.y);
}

float windowAcceptScale(const WindowSizes& window) {
    float design = window.design.height;
    // Without a design height the scale falls back to 1 and the division by zero is avoided.
    return design > 0 ? window.visible.height / design : 1.0f;
}

float androidWindowAcceptScale(const WindowSizes& window) {
    // A retina pad: the frame is larger than 1024 x 768.
    if (window.frame.width > 1024 && window.frame.height > 768) return 1.0f;
    return window.visible.height / 640.0f;
}

int getUIType(const WindowSizes& window) {
    // The width loses its fraction and must then match exactly; other widths give 0.
    switch (static_cast<int>(window.visible.width)) {
        case 960:
            return 1;
        case 1136:
            return 2;
        case 1024:
            return 3;
        case 2048:
            return 4;
        default:
            return 0;
    }
}

}  // namespace Game
