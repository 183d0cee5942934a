// What the battle HUD asks above the windows: the rules of the battle on screen, the search and
// the way home of the game manager, the battle mode's selection and the village layer's repeat
// timer. The application fills the hooks at start; an unset hook does nothing (the rules then
// are those of the battle being stepped, the match cost is refused).
#pragma once

#include <cstdint>
#include <functional>

namespace Game {

class BattleWorld;
class VillageBattle;

struct BattleHudServices {
    std::function<VillageBattle*()> battleRules;
    std::function<bool()> matchCost;  // GameManager::matchCost: troops there and the cost paid
    std::function<void()> matchOpponentBegin;
    std::function<void()> goHome;  // GameManager::onEndBattle
    std::function<void(int type, int level)> selectTroop;
    std::function<void(int type, int level)> selectSpell;
    std::function<void(int type, int level)> selectHero;
    std::function<void()> resetRepeatTime;  // the village layer's hold-to-repeat timer to 0
    // The result screens: the troops and heroes of the battle on screen, the battle log a replay
    // came from, and the way home from a replay.
    std::function<BattleWorld*()> battleWorld;
    std::function<int()> replayLogType;
    std::function<uint32_t()> replayLogId;
    std::function<void()> endPlayback;  // GameManager::onEndPlayback
};

BattleHudServices& battleHudServices();
// The rules of the battle on screen.
VillageBattle& hudBattleRules();
// The troops and heroes of the battle on screen.
BattleWorld& hudBattleWorld();

}  // namespace Game
