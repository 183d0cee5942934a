#include "Village/Battle/ProjectileLaunch.h"

#include "Projectile/ProjectileKinds.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Building/Building.h"
#include "Village/Building/ITargetObject.h"
#include "engine/log.h"

namespace Game {

// The shot goes on the battle's projectile lists, then gets its target and flight.
bool ProjectileLauncher::launch(const ProjectileShot& shot) {
    Projectile* p = Battle::current().defences().expendProjectile(shot.side, shot.type, shot.level,
                                                                  shot.point, shot.height, shot.name);
    if (!p) {
        engine::log("projectile %d (%s) on side %d is not made\n", static_cast<int>(shot.type),
                    shot.name.c_str(), shot.side);
        return false;
    }
    if (!shot.hitEffect.empty()) p->setEffectEntryWithName(shot.hitEffect);
    if (auto* aimed = dynamic_cast<TargetedProjectile*>(p)) {
        Building* building = shot.asBuilding && shot.target ? shot.target->asBuilding() : nullptr;
        if (building)
            aimed->setTargetBuilding(building);
        else if (shot.target)
            aimed->setTargetObject(shot.target);
    }
    if (auto* tower = dynamic_cast<WizardTowerProjectile*>(p)) tower->setAttackObject(shot.attacker);
    if (shot.flyingType >= 0) p->setFlyingType(static_cast<ProjectileFlyingType>(shot.flyingType));
    if (auto* arc = dynamic_cast<BallisticProjectile*>(p)) {
        if (shot.setup == ProjectileShot::Setup::kSourceAndDestination)
            arc->setSourceAndDestination(shot.speed, shot.from, shot.fromZ, shot.to, shot.toZ);
        else if (shot.setup == ProjectileShot::Setup::kInitial)
            arc->setInitalProjectile(shot.speed, shot.from, shot.vz, shot.fromZ);
    } else if (auto* bomb = dynamic_cast<BalloonGoblinProjectile*>(p)) {
        if (shot.setup == ProjectileShot::Setup::kSourceAndDestination)
            bomb->setSourceAndDestination(shot.from, shot.fromZ, shot.toZ);
        else if (shot.setup == ProjectileShot::Setup::kInitial)
            bomb->setInitalProjectile(shot.from, shot.fromZ);
    } else if (auto* breath = dynamic_cast<DragonProjectile*>(p)) {
        if (shot.setup == ProjectileShot::Setup::kSourceAndDestination)
            breath->setSourceAndDestination(shot.speed, shot.from, shot.fromZ, shot.to, shot.toZ);
    }
    return true;
}

}  // namespace Game
