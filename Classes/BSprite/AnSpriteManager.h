// Makes animated sprites of the second format from the entries of its data cache.
#pragma once

#include <string>

#include "BSprite/AnSprite.h"
#include "Base/GameTypes.h"

namespace Game {

class AnSpriteManager {
public:
    // Null, with a failed check, for a type out of range or an entry the cache lacks.
    static IAnSprite* createUnitAnimSpriteForInit(UnitType type, int level);
    static IAnSprite* createProjectileAnimSpriteForInit(ProjectileType type, const std::string& name);
    // Buildings have no animated sprite of this kind: always a failed check and null.
    static IAnSprite* createBuildingAnimSpriteForInit(BuildingType type);
};

}  // namespace Game
