// The view factory: makes the views the mode managers and the building views ask for.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Base/Common/SingletonManager.h"
#include "Base/GameTypes.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

namespace Game {

class AmazingCircle;
class BuildingBarrierSprite;
class BuildingShadowSprite;
class BuildingSprite;
class ClanTowerSprite;
class DeathSprite;
class HeroShadowSprite;
class HeroSprite;
class ObstacleSprite;
class OnMapSprite;
class ProjectileSprite;
class UnitProcessBarLayer;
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
    // unknown type or without the sheet. A view made ahead for the kind is taken first.
    UnitSprite* createUnit(UnitType type, int level);
    // What a troop leaves and carries on the map; null when it cannot be made. One made ahead
    // is taken first.
    UnitShadowSprite* createUnitShadow();
    // Makes views and shadows ahead for `count` troops of the kind that will join the scene (the
    // ones waiting in barracks), so the frame a troop appears in makes none. Tops the kind's
    // views up to `count`.
    void prepareUnits(UnitType type, int level, size_t count);
    size_t preparedUnits(UnitType type, int level) const;
    // Lets the views made ahead go: they draw from the animation sheets of the session that made
    // them, which a relogin frees.
    void dropPreparedUnits();
    // A hero's view of the kind with its bar and level; null for an unknown type or without the
    // sheet.
    HeroSprite* createHero(HeroType type, int level);
    HeroShadowSprite* createHeroShadow();
    UnitTombStoneSprite* createUnitTombStone();
    UnitGhostSprite* createUnitGhost();
    DeathSprite* createDeathSprite();
    ClanTowerSprite* createClanTower();

    // A building's view by its kind; level 0 gives the scaffold. Null for a type without a view.
    BuildingSprite* createBuilding(BuildingType type, int level);
    ObstacleSprite* createObstacle(ObstacleTypes type);
    // A shot's or spell's view (the effect name is passed on); null for a type without a view.
    ProjectileSprite* createProjectile(ProjectileType type, int level, std::string effectName);
    // What lies round a building: the grass patch and barrier by size in tiles, the shadow by
    // the table's "BuildingW".
    engine::Sprite* createGrassSprite(int size);
    BuildingShadowSprite* createBuildingShadow(int buildingW);
    BuildingBarrierSprite* createUpgradeSprite(int size);
    // The building's bar: a count-down bar for the home village in the scene, else a hit-point
    // bar (an attacked, replayed or visited village). The size does not change it.
    UnitProcessBarLayer* createBuildingBar(engine::Size size);
    static int buildingBarTypeFor(bool homeInScene);
    // The captions over a selected building: "BUILDING_LEVEL" with the level, the row's name.
    engine::TextLabel* createBuildingLevel(int level);
    engine::TextLabel* createBuildingName(BuildingType type, int level);

private:
    UnitSprite* makeUnit(UnitType type, int level);

    // Held as engine objects: the views' classes stay out of this header.
    using Prepared = std::vector<engine::RefPtr<engine::RefCounted>>;
    std::map<std::pair<int, int>, Prepared> preparedUnits_;
    Prepared preparedShadows_;
};

}  // namespace Game
