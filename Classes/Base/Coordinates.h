// Map coordinates of the village and their isometric projection to the scene, window sizes and
// the screen class, and scale-plus-translation transforms (applied to nodes in
// Widgets/NodeTransforms.h).
//
// Map position: float map units. Small tile: 50 x 50 map units, cell (c, r) covers
// [50c, 50c + 50) x [50r, 50r + 50); the grid has cells -44..43. Tile: 100 x 100 map units.
// Scene: map +x goes down-right on screen, +y up-right.
#pragma once

#include "Base/IntPoint2D.h"
#include "engine/geometry.h"

namespace Math {

// p -> scale x p + translation.
struct IsotropicScalingTranslation {
    float scale = 1;
    engine::Vec2 translation;

    void combineScale(float s) {
        scale *= s;
        translation *= s;
    }
    void combineTranslation(engine::Vec2 t) { translation += t; }
    void combineTranslation(float x, float y) { translation += engine::Vec2(x, y); }
    // This transform first, then `o`.
    void combine(const IsotropicScalingTranslation& o) {
        combineScale(o.scale);
        combineTranslation(o.translation);
    }
    engine::Vec2 transform(engine::Vec2 p) const { return p * scale + translation; }
};

// Left, bottom, width, height; a negative width marks an empty box.
struct SimpleAABB {
    float left = 0;
    float bottom = 0;
    float width = -1;
    float height = -1;

    float getLeft() const;
    float getRight() const;
    float getBottom() const;
    float getTop() const;
    bool isEmpty() const { return width < 0; }
    void extend(float x, float y);
    void extend(engine::Vec2 p) { extend(p.x, p.y); }
};

}  // namespace Math

namespace Game {

// Truncation toward zero, minus one for every negative value: -2.0 gives -3 (a map position on a
// negative cell boundary falls into the cell below it).
int simpleFloorF(float x);

engine::Vec2 transformMapPosToCCNodePos(engine::Vec2 p);
engine::Vec2 transformCCNodePosToMapPos(engine::Vec2 q);
// The scene vector enlarged by 1/0.13 (same direction), for directions and angles.
engine::Vec2 fastTransformMapVectorToCCNodeVector(const engine::Vec2& v, float z);
float transformMapZToCCNodeY(float z);
engine::Vec2 transformSmallTilePosToMapPos(const Base::IntPoint2D& c);
engine::Vec2 transformSmallTilePosToMapPos(engine::Vec2 c);
Base::IntPoint2D transformMapPosToSmallTilePos(engine::Vec2 p);
engine::Vec2 transformTilePosToMapPos(const Base::IntPoint2D& c);
Base::IntPoint2D transformMapPosToTilePos(engine::Vec2 p);
engine::Vec2 getMapPosOfSmallTileCenter(const Base::IntPoint2D& c);
engine::Vec2 getMapPosOfTileCenter(engine::Vec2 c);
// A random point of the small tile: two draws of the seeded generator, x first.
engine::Vec2 getMapPosOfSmallTileRandom(const Base::IntPoint2D& c);
// Centre of the block of w x h tiles whose corner tile is c.
engine::Vec2 getMapPosOfRectCenter(const Base::IntPoint2D& c, int w, int h);
float transformMapLengthToCCNodeLengthX(float len);
float transformMapLengthToCCNodeLengthY(float len);
float transformMapLengthToCCNodeLength(engine::Vec2 a, engine::Vec2 b);
Base::IntPoint2D calculateTilePosByOffsetCounts(Base::IntPoint2D& start, Base::IntPoint2D& step,
                                                Base::IntPoint2D& count);

// The sizes of the window (the caller reads them from the engine's view and director).
struct WindowSizes {
    engine::Size frame;
    engine::Size design;
    engine::Size visible;
    engine::Vec2 visibleOrigin;
};

// Visible height / design height (1 without a design size).
float windowAcceptScale(const WindowSizes& window);
// Scale of UI panels: 1 on a retina pad, else visible height / 640.
float androidWindowAcceptScale(const WindowSizes& window);
// Screen class from the visible width: 960 -> 1, 1136 -> 2, 1024 -> 3, 2048 -> 4, else 0.
int getUIType(const WindowSizes& window);

}  // namespace Game
