// The attacker's spells in a battle: the pulses of heal, haste and jump on the attacking ground
// troops, and the lightning strike on the defender's buildings.
#include <algorithm>
#include <limits>

#include "DataManager/CharacterTable.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Unit/Unit.h"
#include "Village/VillageBattle.h"
#include "engine/log.h"

namespace Game {

namespace {

SpellEntry* spellRow(ProjectileType type, int level) {
    SpellEntry* row = findSpell(static_cast<uint32_t>(type), static_cast<uint8_t>(level));
    if (!row) engine::log("not found spell entry, type:%d, level:%d\n", static_cast<int>(type), level);
    return row;
}

}  // namespace

void VillageBattle::spellUnit(engine::Vec2 point, ProjectileType type, int level) {
    if (getBattleStage() != kStageBattle) return;
    SpellEntry* row = spellRow(type, level);
    if (!row) return;
    const uint16_t bit = spelledStateOf(type);
    if (bit == 0) {
        engine::log("invalid area splash protype:%d, level:%d\n", static_cast<int>(type), level);
        return;
    }
    // Spells act on troops only, never on heroes.
    for (Unit* u :
         Battle::current().world().rangeOffensiveUnit(point, static_cast<float>(row->Radius), false)) {
        if (u->isDestroyed() || (type == kProjectileJump && u->getIsFlying())) continue;
        u->setSpelledState(static_cast<SpelledState>(bit));
        u->setAttachedSpell(row);
        switch (type) {
            case kProjectileHeal:
                u->onSpellHealed();
                damageUnit(u, row->Damage, point);
                break;
            case kProjectileHaste:
                u->onSpellHasted();
                break;
            default:
                u->onSpellJumped();
                break;
        }
    }
}

void VillageBattle::stopUnitSpellState(ProjectileType type) {
    for (uint8_t t = 1; t <= BattleWorld::kUnitLists; ++t)
        for (Unit* u : Battle::current().world().fetchOffensiveUnit(t))
            if (u->onSpellChecked(type)) u->onSpelledEnded(type);
}

int VillageBattle::lightningDamage(const SpellEntry& row) {
    // The bolt lands once and carries all of the spell's hits; a row without a hit count is one hit.
    const int64_t hits = std::max<int>(row.NumberOfHits, 1);
    const int64_t total = std::max<int64_t>(row.Damage, 0) * hits;
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

void VillageBattle::strikeLightning(engine::Vec2 point, int level) {
    const SpellEntry* row = spellRow(kProjectileThunder, level);
    if (!row) return;
    splashBuildings(point, static_cast<float>(row->Radius), lightningDamage(*row), 0);
}

}  // namespace Game
