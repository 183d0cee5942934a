// The one start of a battle, shared by a live battle, a replay and a headless battle: the battle
// world is set up, the seed is taken (a live battle reports the generator's state, a replay
// restores the recorded one) and only then are the defender's guards placed beside their thrones,
// drawing from the generator, and its views made. Both take the seed at the same point, so a
// replay draws what its battle drew.
#pragma once

#include <cstdint>
#include <functional>

namespace Game {

class Village;
class IUnitSpriteDelegate;
class IHeroSpriteDelegate;

struct BattleStart {
    Village* attacker = nullptr;
    Village* defender = nullptr;
    // The village the deployed troops belong to (the home village live and in a replay) and the
    // factory of their views (null: none).
    Village* army = nullptr;
    IUnitSpriteDelegate* views = nullptr;
    bool playback = false;
    uint32_t seed = 0;     // a replay's recorded seed
    uint32_t seconds = 0;  // a replay's length
    // The factory of the deployed heroes' views (null: none).
    IHeroSpriteDelegate* heroViews = nullptr;
};

// Runs the start; `placeDefender` places the defender's views (and whatever else must follow the
// seed). Returns the seed the battle draws from.
uint32_t startBattle(const BattleStart& start, const std::function<void()>& placeDefender);

}  // namespace Game
