// What a troop's strike asks of the battle's rules: damage to a building, a unit or a hero. The
// battle installs its rules; the default resolves nothing and says so.
#pragma once

#include "Base/GameTypes.h"
#include "engine/geometry.h"

namespace Game {

class Building;
class Unit;
class Hero;

class BattleRules {
public:
    virtual ~BattleRules() = default;
    // The generic strike of a troop of (type, level), with its spell's damage boost in percent.
    virtual void attackBuildingByUnit(Building* building, UnitType type, int level, float boostPercent);
    virtual void attackUnitByUnit(Unit* unit, UnitType type, int level);
    virtual void attackHeroByUnit(Hero* hero, UnitType type, int level);
    // The strike of a hero of (type, level), with its spell's damage boost in percent.
    virtual void attackBuildingByHero(Building* building, HeroType type, int level, float boostPercent);
    virtual void attackUnitByHero(Unit* unit, HeroType type, int level);
    virtual void attackHeroByHero(Hero* hero, HeroType type, int level);
    // A shot landing at a point: on everything of its area, or on the healer's patient there.
    virtual void attackObjectByBuilding(engine::Vec2 point, ProjectileType type, int level, bool flying);
    virtual void attackObjectByHealerTarget(engine::Vec2 point, ProjectileType type, int level, bool flying);
    // Plain damage (the melee blow).
    virtual void damageBuilding(Building* building, int damage, int unused);
    virtual void damageUnit(Unit* unit, int damage);
    virtual void damageHero(Hero* hero, int damage);
};

// The installed rules (not owned; null restores the default).
BattleRules& battleRules();
void setBattleRules(BattleRules* rules);

}  // namespace Game
