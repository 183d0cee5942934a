// What troops, heroes and defences aim at: buildings, units, heroes and obstacles. Holders ask
// isDestroyed before every use and narrow with the as* operations, never with a cast.
#pragma once

#include "engine/geometry.h"

namespace Game {

class Building;
class Unit;
class Hero;
class Obstacle;

class ITargetObject {
public:
    enum Kind { kBuilding = 0, kUnit = 1, kHero = 2, kObstacle = 3 };

    virtual int getSelfTargetObjectType() const = 0;
    virtual Building* asBuilding() { return nullptr; }
    virtual Unit* asUnit() { return nullptr; }
    virtual Hero* asHero() { return nullptr; }
    virtual Obstacle* asObstacle() { return nullptr; }
    virtual bool isDestroyed() const = 0;
    // Map position of the target (the centre of a footprint).
    virtual engine::Vec2 getMapPos() const = 0;
    // Height above the ground.
    virtual float getZ() const { return 0; }

protected:
    ~ITargetObject() = default;
};

}  // namespace Game
