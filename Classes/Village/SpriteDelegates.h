// The view factories a village asks for the views of its model objects. The mode managers
// implement them; each returns the view's observer interface (or null: no view), which the model
// object keeps and never frees.
#pragma once

#include "Base/GameTypes.h"
#include "engine/geometry.h"

namespace Game {

class IBuildingObserver;
class IObstacleObserver;
class IUnitObserver;
class IHeroObserver;

class IBuildingSpriteDelegate {
public:
    virtual ~IBuildingSpriteDelegate() = default;
    // level 0 while under construction.
    virtual IBuildingObserver* loadBuildingSprite(int buildingId, BuildingType type, int width, int level,
                                                  const engine::Vec2& mapPos) = 0;
};

class IUnitSpriteDelegate {
public:
    virtual ~IUnitSpriteDelegate() = default;
    virtual IUnitObserver* loadUnitSprite(UnitType type, int level, const engine::Vec2& mapPos, float z,
                                          bool flying) = 0;
    virtual void loadUnitTombStoneSprite(const engine::Vec2& mapPos) = 0;
};

class IHeroSpriteDelegate {
public:
    virtual ~IHeroSpriteDelegate() = default;
    virtual IHeroObserver* loadHeroSprite(HeroType type, int level, const engine::Vec2& mapPos, float z,
                                          bool flying) = 0;
};

class IObstacleSpriteDelegate {
public:
    virtual ~IObstacleSpriteDelegate() = default;
    virtual IObstacleObserver* loadObstacleSprite(int obstacleId, unsigned char obstacleType, int width,
                                                  const engine::Vec2& mapPos) = 0;
};

}  // namespace Game
