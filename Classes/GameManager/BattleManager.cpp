#include "GameManager/BattleManager.h"

#include "Asprite/GameEnginePlayerManager.h"

namespace Game {

// Nothing of the battle runs on the engine's frame time: the battle clock steps it.
void BattleManager::updateState(float) {}

// PENDING: the tape issue comes with replay playback.
void BattleManager::updateBattleFrame() {
    if (began_ && !ended_) ++battleFrame_;
}

void BattleManager::updateAnimationState() { GameEnginePlayerManager::getInstance()->step(); }

// PENDING: the projectiles, troops, defences and heroes come with the battle simulation.
void BattleManager::updateProjectileState(float) {}
void BattleManager::updateOffenceUnitState(float) {}
void BattleManager::updateDefenceBuildingState(float) {}
void BattleManager::updateOffenceHeroState(float) {}
void BattleManager::updateDefensiveHeroState(float) {}

void BattleManager::clear() {
    began_ = false;
    ended_ = false;
    playback_ = false;
    battleFrame_ = 0;
}

}  // namespace Game
