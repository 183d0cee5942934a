// What a projectile's impact asks of the battle around it: the damage rules, the spells' pulses,
// the village's shake, the end of a spell's state and the sounds. The default forwards to the
// battle's rules and the platform's sounds; tests install a recorder.
#pragma once

#include "Base/GameTypes.h"
#include "engine/geometry.h"

namespace Game {

class Building;
class Hero;
class ITargetObject;

class ProjectileRules {
public:
    virtual ~ProjectileRules() = default;
    // A single-target shot landing at `point`.
    virtual void attackObjectByBuilding(engine::Vec2 point, ITargetObject* target, ProjectileType type,
                                        int level);
    // An area shot at `point` on the attackers that fly exactly when `flying`.
    virtual void attackObjectByBuilding(engine::Vec2 point, ProjectileType type, int level, bool flying);
    virtual void attackBuildingByUnit(Building* building, UnitType type, int level, float boostPercent);
    virtual void attackHeroByUnit(Hero* hero, UnitType type, int level);
    // One pulse of a heal, haste or jump spell at `point`.
    virtual void spellUnit(engine::Vec2 point, ProjectileType type, int level);
    // A spell's time is over: the troops it touched lose its effect.
    virtual void stopUnitSpellState(ProjectileType type);
    virtual void shakeVillage();
    virtual void playEffect(int effect);
};

// Whether a target flies (a unit's or hero's table row; nothing else flies).
bool targetIsFlying(ITargetObject* target);

}  // namespace Game
