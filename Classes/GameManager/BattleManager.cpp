#include "GameManager/BattleManager.h"

namespace Game {

void BattleManager::updateState(float) {
    if (began_ && !ended_) ++battleFrame_;
}

// PENDING: the four steps tick projectiles, troops, defences and heroes once the battle model is built.
void BattleManager::updateProjectileState(float) {}
void BattleManager::updateOffenceUnitState(float) {}
void BattleManager::updateDefenceBuildingState(float) {}
void BattleManager::updateOffenceHeroState(float) {}

void BattleManager::clear() {
    began_ = false;
    ended_ = false;
    playback_ = false;
    battleFrame_ = 0;
}

}  // namespace Game
