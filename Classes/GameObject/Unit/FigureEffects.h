// What troop and hero views show alike: the rise of a flyer with its shadow, the tesla spark
// and the deployment pop.
#pragma once

#include <functional>

#include "engine/geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace Game {

class OnMapSprite;

// A raised figure's shadow lies this far toward the map origin.
extern const engine::Vec2 kRaisedShadowOffset;
constexpr float kFigureRiseSeconds = 0.3f;

// Raises `view` in 0.3 s to the point at `height`; with the quality setting on, the shadow (if
// any) moves to the ground below meanwhile and `finished` runs when it arrives, else when the
// view does. A figure without a shadow still rises and finishes.
void riseFigure(OnMapSprite* view, OnMapSprite* shadow, const engine::Vec2& p, float height,
                std::function<void()> finished);
// The tesla's spark on a struck figure: made on first use at `position` (additive, z 2), shown
// and played once, then hidden; each time a burst of particles at z 3 as well.
void showFigureSpark(engine::Node* view, engine::Sprite*& spark, const engine::Vec2& position, float scale);
// Stretched to 1.5 x 1.8 of the base scale, back to it in 0.3 s.
void popFigure(engine::Node* view, float baseScale);

}  // namespace Game
