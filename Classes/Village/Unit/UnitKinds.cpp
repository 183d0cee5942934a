#include "Village/Unit/UnitKinds.h"

#include "Village/Battle/BattleRules.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"

namespace Game {

void MeleeAttackUnit::updateStateAttackStandByForBattle(float) {
    if (attackTimer_ < attackInterval_) return;
    fired_ = false;
    setActionState(ACTION_STATE_ATTACK);
}

void MeleeAttackUnit::attackTarget() {
    if (!target_) return;
    const int damage = getDamageOfOneHit();
    if (Building* b = target_->asBuilding()) {
        battleRules().damageBuilding(b, damage, 0);
    } else if (Unit* u = target_->asUnit()) {
        battleRules().damageUnit(u, damage);
    } else if (Hero* h = target_->asHero()) {
        battleRules().damageHero(h, damage);
    }
}

void RangedAttackUnit::updateStateAttackStandByForBattle(float) {
    if (attackTimer_ < attackInterval_) return;
    fired_ = false;
    setActionState(ACTION_STATE_ATTACK);
}

bool BalloonGoblinUnit::init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) {
    if (!Unit::init(village, type, level, mapPos)) return false;
    height_ = 320;
    return true;
}

bool HealerUnit::init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) {
    if (!Unit::init(village, type, level, mapPos)) return false;
    height_ = 140;
    return true;
}

bool DragonUnit::init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos) {
    if (!Unit::init(village, type, level, mapPos)) return false;
    height_ = 155.65f;
    return true;
}

}  // namespace Game
