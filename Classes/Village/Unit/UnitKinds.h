// The ten troop kinds: how each waits for a blow, strikes and what it fires. Barbarians, archers,
// giants, wizards, healers, Tolvaks and dragons strike on their attack animation's fire frame
// (the model's cursor); goblins, wall breakers and balloons on the attack timer. Shots go out
// through the battle's projectile launcher, blows through the battle's rules.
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

class BarbarianUnit final : public MeleeAttackUnit {
public:
    void updateStateAttack(float dt) override;
    void attackTarget() override;
};

class GoblinUnit final : public MeleeAttackUnit {
public:
    void updateStateAttack(float dt) override;
    void attackTarget() override;
};

class GiantUnit final : public MeleeAttackUnit {
public:
    void updateStateAttack(float dt) override;
    void attackTarget() override;
};

// Blows itself up on its first strike.
class WallBreakerUnit final : public MeleeAttackUnit {
public:
    void updateStateAttack(float dt) override;
    void attackTarget() override;
};

class TolvakUnit final : public MeleeAttackUnit {
public:
    void updateStateAttack(float dt) override;
    void attackTarget() override;
};

class ArcherUnit final : public RangedAttackUnit {
public:
    void updateStateAttack(float dt) override;
    void attackTarget() override;
};

class BalloonGoblinUnit final : public RangedAttackUnit {
public:
    bool init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) override;
    void updateStateAttack(float dt) override;
    void attackTarget() override;
};

class WizardUnit final : public RangedAttackUnit {
public:
    void updateStateAttack(float dt) override;
    void attackTarget() override;
};

// Flies straight at a hurt troop or hero and heals it with its shots.
class HealerUnit final : public RangedAttackUnit {
public:
    bool init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) override;
    void updateStateIdleForBattle(float dt) override;
    void updateStateWalkForBattle(float dt) override;
    void updateStateAttackStandByForBattle(float dt) override;
    void updateStateAttack(float dt) override;
    void attackTarget() override;

private:
    // Small cells from its cell to the target's (Euclidean).
    float cellsToTarget() const;
    // Its reach in whole cells, at least 1.
    int reach() const;
};

// Flies straight at its target and breathes on it.
class DragonUnit final : public RangedAttackUnit {
public:
    bool init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) override;
    void updateStateWalkForBattle(float dt) override;
    void updateStateAttackStandByForBattle(float dt) override;
    void updateStateAttack(float dt) override;
    void attackTarget() override;
    // Where the breath leaves: above the dragon, toward where it faces.
    engine::Vec2 breathPoint() const;
};

}  // namespace Game
