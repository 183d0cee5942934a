#include "Asprite/GameEnginePlayerManager.h"

#include <algorithm>

namespace Game {

GameEnginePlayerManager* GameEnginePlayerManager::getInstance() {
    static GameEnginePlayerManager instance;
    return &instance;
}

void GameEnginePlayerManager::add(IAnimationPlayer* player) {
    if (player) players_.push_back(player);
}

void GameEnginePlayerManager::remove(IAnimationPlayer* player) {
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
}

void GameEnginePlayerManager::stopAll() {
    const auto snapshot = players_;
    for (IAnimationPlayer* p : snapshot) p->stopAnimation();
}

void GameEnginePlayerManager::removeAll() { players_.clear(); }

}  // namespace Game
