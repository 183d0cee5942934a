// A shot a troop fires: which projectile is made on which side's list, where, and how it is set
// up before it flies. The battle's projectile lists install the launcher that makes it; the
// default makes none and says so.
#pragma once

#include <string>

#include "Base/GameTypes.h"
#include "engine/geometry.h"

namespace Game {

class ITargetObject;

struct ProjectileShot {
    static constexpr int kAttackerSide = 0;
    static constexpr int kDefenderSide = 1;
    // How the shooter sets the flight up after the projectile is made.
    enum class Setup {
        kNone,                  // nothing: the projectile goes its own way
        kSourceAndDestination,  // setSourceAndDestination with speed, from, fromZ, to, toZ
        kInitial,               // setInitalProjectile with speed, from, vz, fromZ
    };

    // Made as the battle manager's expendProjectile makes it.
    int side = kAttackerSide;
    ProjectileType type = ProjectileType{};
    int level = 1;
    engine::Vec2 point;
    float height = 0;
    std::string name;       // the projectile table's row
    std::string hitEffect;  // given to the projectile's view; empty: none
    // Set on it before the flight, when given.
    ITargetObject* attacker = nullptr;  // setAttackObject
    ITargetObject* target = nullptr;    // setTargetObject, or setTargetBuilding when `asBuilding`
    bool asBuilding = false;
    int flyingType = -1;  // setFlyingType: 0 homing, 1 fixed; -1 not called
    Setup setup = Setup::kNone;
    // The set-up's arguments, as the kind's set-up takes them (the balloon's bomb: from, fromZ and
    // toZ; its homing start: from and fromZ).
    float speed = 0;
    engine::Vec2 from;
    float fromZ = 0;
    engine::Vec2 to;
    float toZ = 0;
    float vz = 0;
};

class ProjectileLauncher {
public:
    virtual ~ProjectileLauncher() = default;
    // False when no projectile was made (the shot is lost).
    virtual bool launch(const ProjectileShot& shot);
};

}  // namespace Game
