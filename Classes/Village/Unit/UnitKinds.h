// The ten troop kinds: melee kinds strike directly, ranged kinds shoot. What differs by kind here
// is the height a kind starts at; the stand-by before a blow is shared.
// PENDING: the kinds' own strikes (on the attack animation's fire frames, projectiles, the wall
// breaker's blast, the flying healer and dragon) come with the headless battle.
#pragma once

#include "Village/Unit/Unit.h"

namespace Game {

class MeleeAttackUnit : public Unit {
public:
    // Once the attack timer reaches the interval the blow starts.
    void updateStateAttackStandByForBattle(float dt) override;
    // Direct damage: one hit of the row's damage.
    void attackTarget() override;
};

class RangedAttackUnit : public Unit {
public:
    void updateStateAttackStandByForBattle(float dt) override;
    // Each ranged kind shoots its own projectile.
    void attackTarget() override {}
};

class BarbarianUnit final : public MeleeAttackUnit {};
class GoblinUnit final : public MeleeAttackUnit {
public:
    void attackTarget() override { Unit::attackTarget(); }
};
class GiantUnit final : public MeleeAttackUnit {
public:
    void attackTarget() override { Unit::attackTarget(); }
};
class WallBreakerUnit final : public MeleeAttackUnit {};
class TolvakUnit final : public MeleeAttackUnit {};

class ArcherUnit final : public RangedAttackUnit {};
class BalloonGoblinUnit final : public RangedAttackUnit {
public:
    bool init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) override;
};
class WizardUnit final : public RangedAttackUnit {};
class HealerUnit final : public RangedAttackUnit {
public:
    bool init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) override;
};
class DragonUnit final : public RangedAttackUnit {
public:
    bool init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) override;
};

}  // namespace Game
