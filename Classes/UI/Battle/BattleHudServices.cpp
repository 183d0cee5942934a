/*
 * Keeps one shared set of hooks, built on first use. For the rules and the world, an unset hook or
 * one that gives null falls back to the current battle.
 */
#include "UI/Battle/BattleHudServices.h"

#include "Village/Battle/Battle.h"

namespace Game {

BattleHudServices& battleHudServices() {
    static BattleHudServices services;
    return services;
}

VillageBattle& hudBattleRules() {
    if (auto& f = battleHudServices().battleRules)
        if (VillageBattle* rules = f()) return *rules;
    return Battle::current().rules();
}

BattleWorld& hudBattleWorld() {
    if (auto& f = battleHudServices().battleWorld)
        if (BattleWorld* world = f()) return *world;
    return Battle::current().world();
}

}  // namespace Game
