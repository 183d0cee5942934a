// What the battle HUD asks above the windows: the rules of the battle on screen, the search and
// the way home of the game manager, the battle mode's selection and the village layer's repeat
// timer. The application fills the hooks at start; an unset hook does nothing (the rules then
// are those of the battle being stepped, the match cost is refused).
#pragma once

#include <functional>

namespace Game {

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
};

BattleHudServices& battleHudServices();
// The rules of the battle on screen.
VillageBattle& hudBattleRules();

}  // namespace Game
