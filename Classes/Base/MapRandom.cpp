// Kept apart from the other conversions: it needs the seeded generator.
#include "Base/Coordinates.h"
#include "Base/Random.h"

namespace Game {

// (randomBetween: the seeded generator)

engine::Vec2 getMapPosOfSmallTileRandom(const Base::IntPoint2D& c) {
    int dx = randomBetween(0, 49);  // x first
    int dy = randomBetween(0, 49);
    return engine::Vec2(static_cast<float>(50 * c.x + dx), static_cast<float>(50 * c.y + dy));
}

}  // namespace Game
