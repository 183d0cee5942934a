// The view factory: makes the views the mode managers and the building views ask for.
#pragma once

#include "Base/Common/SingletonManager.h"
#include "Base/GameTypes.h"

namespace engine {
class Sprite;
}

namespace Game {

class AmazingCircle;
class ClanTowerSprite;
class DeathSprite;
class HeroShadowSprite;
class HeroSprite;
class UnitGhostSprite;
class UnitShadowSprite;
class UnitSprite;
class UnitTombStoneSprite;

class GameObjectManager : public Base::Singleton<GameObjectManager> {
public:
    // The attack-range ring with a minimum-range ratio; null when it cannot be made.
    AmazingCircle* createAmazingCircle(float ratio);
    // The remains where a building fell in a battle: one of three pictures by a cosmetic draw
    // (never the battle's generator); type and level do not change it. Null without the frame.
    engine::Sprite* createBuildingRelic(BuildingType type, int level);
    // The picture of a draw in 0..99: "Relic_2.png" up to 30, "Relic_1.png" up to 60, else "Relic_0.png".
    static const char* relicFrameOf(int draw);
    // A troop's view with its hit-point bar, level and the kind's animation scale; null for an
    // unknown type or without the sheet.
    UnitSprite* createUnit(UnitType type, int level);
    // What a troop leaves and carries on the map; null when it cannot be made.
    UnitShadowSprite* createUnitShadow();
    // A hero's view of the kind with its bar and level; null for an unknown type or without the
    // sheet.
    HeroSprite* createHero(HeroType type, int level);
    HeroShadowSprite* createHeroShadow();
    UnitTombStoneSprite* createUnitTombStone();
    UnitGhostSprite* createUnitGhost();
    DeathSprite* createDeathSprite();
    ClanTowerSprite* createClanTower();
    // PENDING: the views of buildings, projectiles and obstacles.
};

}  // namespace Game
