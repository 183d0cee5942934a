// What the map views ask of the scene and the mode managers above them: the village layer they
// put their effects on, the battle's remains and build mode's purchase. The scene's VillageLayer,
// BattleManager and BuildManager implement them; the views reach them through GameServices.
#pragma once

#include <string>

#include "Base/GameTypes.h"
#include "engine/geometry.h"

namespace engine {
class Node;
}

namespace Game {

struct BuildingEntry;
class Unit;

// The village layer as the views see it: its ground and over-ground nodes and its map effects
// (node positions).
class IMapLayer {
public:
    virtual ~IMapLayer() = default;
    virtual engine::Node* getGroundNode() const = 0;
    virtual engine::Node* getOverGroundNode() const = 0;
    virtual void playRocketEffect(engine::Vec2 p) = 0;
    virtual void playMortarEffect(engine::Vec2 p) = 0;
    virtual void playWizardEffect(engine::Vec2 p) = 0;
    virtual void playExplosionEffect(engine::Vec2 p) = 0;
    virtual void playEffectWithCCB(engine::Vec2 p, const std::string& layoutFile) = 0;
    virtual void playParticleEffectOnSurface(const std::string& plist, engine::Vec2 p, int z) = 0;
    virtual void playParticleEffectOnSurfaceWithScale(const std::string& plist, engine::Vec2 p, int z,
                                                      float scale) = 0;
};

// The battle mode's remains on the map (map positions): a fallen building's relic, a fallen
// troop's blood, ghost and tombstone.
class IBattleRemains {
public:
    virtual ~IBattleRemains() = default;
    virtual void loadBuildingRelicSprite(const engine::Vec2& mapPos, BuildingType type, int level) = 0;
    virtual void loadDeathSprite(const engine::Vec2& mapPos, int z) = 0;
    virtual void loadUnitGhostSprite(const engine::Vec2& mapPos, int z) = 0;
    virtual void loadUnitTombStoneSprite(const engine::Vec2& mapPos) = 0;
};

// Build mode as the building views see it: the purchase their confirm buttons answer, the
// troops a barrack trains, and the village layer it works on.
class IBuildMode {
public:
    virtual ~IBuildMode() = default;
    virtual BuildingEntry* getBuildingEntryToBuy() const = 0;
    virtual void endBuyBuilding(bool confirmed) = 0;
    virtual bool isNotEnoughResNumberWhenConstructing() const = 0;
    virtual void buildUnit(Unit* unit) = 0;
    virtual IMapLayer* mapLayer() const = 0;
};

}  // namespace Game
