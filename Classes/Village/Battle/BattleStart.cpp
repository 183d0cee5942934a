#include "Village/Battle/BattleStart.h"

#include "Base/Random.h"
#include "Misc/Singleton.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"

namespace Game {

uint32_t startBattle(const BattleStart& start, const std::function<void()>& placeDefender) {
    BattleWorld& world = Battle::current().world();
    world.setArmy(start.army, start.views, start.heroViews);
    world.setIsPlayback(start.playback);
    if (start.playback) {
        // A replay's frame clock runs from its first step; its tape is the attacker's.
        world.setBattleBegan(true);
        world.setTape(start.attacker ? &start.attacker->battleTape() : nullptr);
        setSeed(start.seed);
    }
    const uint32_t seed = getSeed();
    // The x-bow's spread has its own generator, seeded from the battle's.
    Battle::current().defences().begin(seed);
    // A live battle reports this same state to the server (0x0410).
    Battle::current().rules().matchEnd(start.attacker, start.defender, start.playback, start.seconds);
    // The guards take their cells from the generator here, views or none.
    if (start.defender) world.placeGuards(*start.defender);
    if (placeDefender) placeDefender();
    return seed;
}

}  // namespace Game
