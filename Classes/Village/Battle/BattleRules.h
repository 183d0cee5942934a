// What a strike, a shot or a spell asks of the battle's rules: damage to a building, a unit or a
// hero. The battle (Game::VillageBattle) answers unless a test installs rules of its own; a rules
// object that leaves a kind of hit unresolved logs it.
#pragma once

#include "Base/GameTypes.h"
#include "engine/geometry.h"

namespace Game {

class Building;
class Unit;
class Hero;
class ITargetObject;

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
    // A defence's single-target shot landing at `point`.
    virtual void attackObjectByBuilding(engine::Vec2 point, ITargetObject* target, ProjectileType type,
                                        int level);
    // An area shot at `point` on the attackers that fly exactly when `flying`.
    virtual void attackObjectByBuilding(engine::Vec2 point, ProjectileType type, int level, bool flying);
    // The defending healing hero's shot on the defending heroes.
    virtual void attackObjectByHealerTarget(engine::Vec2 point, ProjectileType type, int level, bool flag);
    // One pulse of a heal, haste or jump spell cast at `point`.
    virtual void spellUnit(engine::Vec2 point, ProjectileType type, int level);
    // Plain damage (the melee blow); `attacker` is the striking troop's UnitType, 0 for none.
    virtual void damageBuilding(Building* building, int damage, int attacker);
    virtual void damageUnit(Unit* unit, int damage);
    virtual void damageHero(Hero* hero, int damage);
};

}  // namespace Game
