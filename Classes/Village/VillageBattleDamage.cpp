// Hits of a battle on troops and heroes: by troops and heroes, single-target shots and area shots.
#include <algorithm>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr float kMissDistance = 200;
constexpr uint8_t kMaxPushedHousing = 4;

int characterHit(int type, int level) {
    const CharacterEntry* row = findCharacter(static_cast<uint32_t>(type), static_cast<uint8_t>(level));
    if (!row) {
        engine::log("battle: internal check failed: no character row %d level %d\n", type, level);
        return 0;
    }
    return VillageBattle::hitDamage(static_cast<int32_t>(row->Damage), row->AttackSpeed);
}

int buildingHit(int type, int level, bool doubled = false) {
    const BuildingEntry* row = findBuilding(static_cast<uint32_t>(type), static_cast<uint8_t>(level));
    if (!row) {
        engine::log("battle: internal check failed: no building row %d level %d\n", type, level);
        return 0;
    }
    const float v = static_cast<float>(row->Damage) * (static_cast<float>(row->AttackSpeed) / 1000.0f);
    // Doubling comes before the truncation: 25 damage at 500 ms is 12.5, which doubles to 25
    // instead of 24.
    return static_cast<int>(doubled ? 2 * v : v);
}

}  // namespace

// The attacker's hero wins when both villages own the type; the defender's is a fallback.
Hero* VillageBattle::strikingHero(HeroType type, bool orDefender) const {
    if (Hero* h = attacker_ ? attacker_->getHero(static_cast<uint16_t>(type)) : nullptr) return h;
    return orDefender && defender_ ? defender_->getHero(static_cast<uint16_t>(type)) : nullptr;
}

const HeroEntry* VillageBattle::heroRow(HeroType type, int level) {
    const HeroEntry* row = findHero(static_cast<uint8_t>(type), static_cast<uint8_t>(level));
    if (!row)
        engine::log("battle: internal check failed: no hero row %d level %d\n", static_cast<int>(type),
                    level);
    return row;
}

// Both extras join the row's damage before the time factor and the one truncation: (100 + 20 + 10)
// x 1.5 s = 195.
int VillageBattle::heroHit(const HeroEntry& row, const Hero& hero, ITargetObject* target) {
    // Summed wide: a negative row damage must not wrap into billions.
    const int64_t perSecond =
        static_cast<int64_t>(row.Damage) + hero.getExtraDamage() + hero.getExtraDamage(target);
    return static_cast<int>(static_cast<float>(perSecond) * (static_cast<float>(row.AttackSpeed) / 1000.0f));
}

// Worked in 64 bits because hp is unsigned: 30 - 50 would wrap, but here gives -20 and so 0. A
// damage of -40 turns 30 into 70, and the upper bound keeps large heals within 32 bits.
unsigned VillageBattle::hitPointsAfter(unsigned hp, int damage) {
    const int64_t v = static_cast<int64_t>(hp) - damage;
    return v > 0 ? static_cast<unsigned>(std::min<int64_t>(v, UINT32_MAX)) : 0;
}

// 25 damage per second every 1500 ms is 37.5 and becomes 37. The sign survives, so negative row
// damage stays a heal.
int VillageBattle::hitDamage(int32_t damage, int attackSpeedMs) {
    return static_cast<int>(static_cast<float>(damage) * (static_cast<float>(attackSpeedMs) / 1000.0f));
}

// attackUnitByUnit passes its target on unchecked, as null and destroyed units are dropped here.
// The new hit points go to the unit uncapped, unlike in damageHero.
void VillageBattle::damageUnit(Unit* unit, int damage) {
    if (getBattleStage() != kStageBattle || !unit || unit->isDestroyed()) return;
    unit->setCurrentHP(hitPointsAfter(unit->getCurrentHP(), damage));
    if (damage < 0 && unit->getObserver()) unit->getObserver()->onHealed();
}

void VillageBattle::damageUnit(Unit* unit, int damage, engine::Vec2 point) {
    // Repeated from the two-argument overload, because that one returns silently and the unit is
    // used again after it.
    if (getBattleStage() != kStageBattle || !unit || unit->isDestroyed()) return;
    damageUnit(unit, damage);
    const CharacterEntry* row = unit->getEntry();
    // Hit points are read after the hit, so a killed unit is not pushed; heals, zero damage,
    // flyers and units above 4 housing leave the unit in place too.
    if (unit->getCurrentHP() > 0 && damage > 0 && row && row->HouseingSpace <= kMaxPushedHousing &&
        !row->IsFlying)
        unit->pushBack(point);
}

void VillageBattle::damageHero(Hero* hero, int damage) {
    if (getBattleStage() != kStageBattle || !hero || hero->isDestroyed()) return;
    // The cap is for heals: 480 points healed by 50 with a maximum of 500 end at 500, not 530.
    hero->setCurrentHP(std::min(hitPointsAfter(hero->getCurrentHP(), damage), hero->getMaxHP()));
    if (damage < 0 && hero->getObserver()) hero->getObserver()->onHealed();
}

void VillageBattle::attackUnitByUnit(Unit* target, UnitType type, int level) {
    // Tested before the table lookup, so a late hit neither searches for a row nor logs a missing
    // one.
    if (getBattleStage() == kStageBattle) damageUnit(target, characterHit(type, level));
}

void VillageBattle::attackHeroByUnit(Hero* target, UnitType type, int level) {
    if (getBattleStage() == kStageBattle) damageHero(target, characterHit(type, level));
}

void VillageBattle::attackUnitByHero(Unit* target, HeroType type, int level) {
    if (getBattleStage() != kStageBattle) return;
    const Hero* hero = strikingHero(type, true);
    // The row is looked up just for an existing hero, so a strike whose hero is not found ends
    // without a log line.
    const HeroEntry* row = hero ? heroRow(type, level) : nullptr;
    if (row) damageUnit(target, heroHit(*row, *hero, target));
}

void VillageBattle::attackHeroByHero(Hero* target, HeroType type, int level) {
    if (getBattleStage() != kStageBattle) return;
    const Hero* hero = strikingHero(type, true);
    const HeroEntry* row = hero ? heroRow(type, level) : nullptr;
    if (row) damageHero(target, heroHit(*row, *hero, target));
}

void VillageBattle::attackObjectByBuilding(engine::Vec2 point, ITargetObject* target, ProjectileType type,
                                           int level) {
    if (getBattleStage() != kStageBattle || !target || target->isDestroyed()) return;
    // point is where the shot lands and getMapPos where the target stands now, so walking away can
    // dodge it; exactly 200 still hits.
    if (target->getMapPos().distance(point) > kMissDistance) {
        engine::log("attackUnit miss\n");
        return;
    }
    Unit* unit = target->asUnit();
    // Stays 0 for an unknown type or a missing row, and damageUnit or damageHero then takes no hit
    // points.
    int damage = 0;
    // The projectile type tells the shooter: troop projectiles read the character table, the
    // others the building table, at the given level.
    switch (type) {
        case kProjectileArcherArrow:
            damage = characterHit(kUnitArcher, level);
            break;
        case kProjectileArcherTowerArrow:
            damage = buildingHit(kBuildingArcherTower, level);
            break;
        case kProjectileBalloonBomb:
            damage = characterHit(kUnitBalloonGoblin, level);
            break;
        case kProjectileCannonBall:
            damage = buildingHit(kBuildingCannon, level);
            break;
        case kProjectileXBowBolt:
            damage = buildingHit(kBuildingXBow, level);
            break;
        case kProjectileRocket:
            damage = buildingHit(kBuildingAirDefense, level);
            break;
        case kProjectileTeslaBolt:
            // The doubled hit applies to one unit type; for a hero target unit is null, so the hit
            // stays single.
            damage = buildingHit(kBuildingTeslaTower, level, unit && unit->getType() == kUnitTolvak);
            break;
        default:
            engine::log("invalid single target protype:%d, level:%d\n", static_cast<int>(type), level);
            break;
    }
    if (unit)
        damageUnit(unit, damage);
    else if (Hero* hero = target->asHero())
        damageHero(hero, damage);
}

void VillageBattle::attackObjectByBuilding(engine::Vec2 point, ProjectileType type, int level, bool flying) {
    if (getBattleStage() != kStageBattle) return;
    // Leaves early because this strike falls on buildings, while the rest of the method gathers
    // attacking units and heroes.
    if (type == kProjectileThunder) {
        strikeLightning(point, level);
        return;
    }
    int damage = 0;
    float radius = 0;
    bool heals = false;
    bool ok = true;
    switch (type) {
        case kProjectileWizardLightning:
        case kProjectileHealer: {
            const CharacterEntry* row = findCharacter(type == kProjectileHealer ? kUnitHealer : kUnitWizard,
                                                      static_cast<uint8_t>(level));
            ok = row != nullptr;
            if (row) {
                damage = hitDamage(static_cast<int32_t>(row->Damage), row->AttackSpeed);
                radius = row->DamageRadius;
            }
            heals = type == kProjectileHealer;
            // False leaves flyers out of the range queries below, whatever the caller passed; the
            // mortar and hero shots do the same.
            if (heals) flying = false;
            break;
        }
        case kProjectileWizardTowerShot:
        case kProjectileMortarShell: {
            const BuildingEntry* row =
                findBuilding(type == kProjectileMortarShell ? kBuildingMortar : kBuildingWizardTower,
                             static_cast<uint8_t>(level));
            ok = row != nullptr;
            if (row) {
                damage = hitDamage(row->Damage, row->AttackSpeed);
                radius = row->DamageRadius;
            }
            if (type == kProjectileMortarShell) flying = false;
            break;
        }
        // This serves the attacker's side; attackObjectByHealerTarget does the like for the
        // defender's heroes.
        case kProjectileHeroDoruven: {
            const HeroEntry* row = findHero(kHeroDoRuVen, static_cast<uint8_t>(level));
            ok = row != nullptr;
            if (row) {
                damage = hitDamage(row->Damage, row->AttackSpeed);
                radius = static_cast<float>(row->DamageRadius);
            }
            heals = true;
            flying = false;
            break;
        }
        default:
            engine::log("invalid area splash protype:%d, level:%d\n", static_cast<int>(type), level);
            return;
    }
    if (!ok) {
        engine::log("battle: internal check failed: no row for area shot %d level %d\n",
                    static_cast<int>(type), level);
        return;
    }
    // Healing relies on negative damage, which the hit-point arithmetic adds. For other shots a
    // negative value becomes 0, so an attack cannot heal its targets.
    if (!heals) damage = std::max(damage, 0);
    // Everyone in the radius takes the full amount, without fall-off. The two-argument damageUnit
    // is used, so area shots push nobody back.
    for (Unit* u : Battle::current().world().rangeOffensiveUnit(point, radius, flying)) damageUnit(u, damage);
    for (Hero* h : Battle::current().world().rangeOffensiveHero(point, radius, flying)) damageHero(h, damage);
}

void VillageBattle::attackObjectByHealerTarget(engine::Vec2 point, ProjectileType type, int level, bool) {
    if (getBattleStage() != kStageBattle) return;
    if (type != kProjectileHeroDoruven) {
        engine::log("invalid area splash protype:%d, level:%d\n", static_cast<int>(type), level);
        return;
    }
    const HeroEntry* row = heroRow(kHeroDoRuVen, level);
    if (!row || !defender_) return;
    const int damage = hitDamage(row->Damage, row->AttackSpeed);
    // Damage goes in unclamped so that a negative value heals, and damageHero caps it at each
    // hero's maximum.
    for (Hero* h : Battle::current().world().rangeDefensiveHero(*defender_, point,
                                                                static_cast<float>(row->DamageRadius)))
        damageHero(h, damage);
}

}  // namespace Game
