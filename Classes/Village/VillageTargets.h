// What a troop or hero goes for: the attackers' favourite buildings and the guarding heroes, the
// defenders' nearest attacker, and the home village's jobs, camps and farm spots.
#pragma once

#include <cstdint>
#include <map>

#include "Village/State/BuildingSet.h"
#include "Village/VillagePaths.h"

namespace Game {

class Hero;
class ITargetObject;
class Obstacle;
class Unit;

class VillageTargets {
public:
    VillageTargets(BuildingSet& buildings, const std::map<uint16_t, Hero*>& heroes,
                   const std::map<uint16_t, Obstacle*>& obstacles,
                   const std::map<uint16_t, Unit*>& builderUnits, VillagePaths paths)
        : buildings_(buildings),
          heroes_(heroes),
          obstacles_(obstacles),
          builderUnits_(builderUnits),
          paths_(paths) {}

    ITargetObject* findTargetForAttackUnit(ITargetObject* attacker);
    ITargetObject* findTargetForDefenseUnit(ITargetObject* defender);
    ITargetObject* findTargetForBuild(ITargetObject* walker);
    static Building* findNearestBuildingInSet(ITargetObject* attacker, const BuildingMap& set);
    // The nearest hurt attacker on the ground, of the current battle.
    static ITargetObject* findNearestDamagedFriendlyUnit(ITargetObject* healer);

private:
    Building* building(uint16_t id) const;

    BuildingSet& buildings_;
    const std::map<uint16_t, Hero*>& heroes_;
    const std::map<uint16_t, Obstacle*>& obstacles_;
    const std::map<uint16_t, Unit*>& builderUnits_;
    VillagePaths paths_;
};

}  // namespace Game
