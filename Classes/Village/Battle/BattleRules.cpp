/*
 * Gives the fallback answer to each kind of hit: it changes no building, unit or hero and only
 * writes a log line. A rules object overrides the hits it resolves, and the rest show up in the
 * log instead of passing silently. Strikes, shots and spells share one helper, while plain damage
 * logs its amount.
 */
#include "Village/Battle/BattleRules.h"

#include "Misc/Singleton.h"
#include "Village/VillageBattle.h"
#include "engine/log.h"

namespace Game {

namespace {

// The number in `type` comes from the troop, hero or projectile enumeration depending on the
// caller, so it can only be read together with `what`.
void unresolved(const char* what, int type, int level) {
    engine::log("battle rules: %s of type %d level %d is not resolved\n", what, type, level);
}

}  // namespace

void BattleRules::attackBuildingByUnit(Building*, UnitType type, int level, float) {
    unresolved("a troop's strike on a building", type, level);
}
void BattleRules::attackUnitByUnit(Unit*, UnitType type, int level) {
    unresolved("a troop's strike on a unit", type, level);
}
void BattleRules::attackHeroByUnit(Hero*, UnitType type, int level) {
    unresolved("a troop's strike on a hero", type, level);
}
void BattleRules::attackBuildingByHero(Building*, HeroType type, int level, float) {
    unresolved("a hero's strike on a building", type, level);
}
void BattleRules::attackUnitByHero(Unit*, HeroType type, int level) {
    unresolved("a hero's strike on a unit", type, level);
}
void BattleRules::attackHeroByHero(Hero*, HeroType type, int level) {
    unresolved("a hero's strike on a hero", type, level);
}
void BattleRules::attackObjectByBuilding(engine::Vec2, ITargetObject*, ProjectileType type, int level) {
    unresolved("a single-target shot", type, level);
}
// Overloads the single-target shot by its parameters. In C++ a subclass that overrides just one of
// the two hides the other from calls made through the subclass type.
void BattleRules::attackObjectByBuilding(engine::Vec2, ProjectileType type, int level, bool) {
    unresolved("an area shot", type, level);
}
void BattleRules::attackObjectByHealerTarget(engine::Vec2, ProjectileType type, int level, bool) {
    unresolved("a healing hero's shot", type, level);
}
void BattleRules::spellUnit(engine::Vec2, ProjectileType type, int level) {
    unresolved("a spell pulse", type, level);
}
// There is no type or level to report here, and the striking troop's type is left out of the line.
void BattleRules::damageBuilding(Building*, int damage, int) {
    engine::log("battle rules: damage %d to a building is not resolved\n", damage);
}
void BattleRules::damageUnit(Unit*, int damage) {
    engine::log("battle rules: damage %d to a unit is not resolved\n", damage);
}
void BattleRules::damageHero(Hero*, int damage) {
    engine::log("battle rules: damage %d to a hero is not resolved\n", damage);
}

}  // namespace Game
