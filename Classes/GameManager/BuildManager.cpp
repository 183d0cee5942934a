#include "GameManager/BuildManager.h"

#include "Village/Hero/Hero.h"

namespace Game {

// PENDING: the village's per-frame work comes with its buildings and units.
void BuildManager::updateState(float) {}

void BuildManager::endBuyBuilding(bool) { buying_ = false; }

void BuildManager::unselectBuilding() { selectedBuilding_ = 0; }

void BuildManager::unselectObstale() { selectedObstacle_ = 0; }

void BuildManager::buildHero(Hero* hero) {
    if (!hero) return;
    hero->setObserver(loadHeroSprite(hero->getType(), hero->getLevel(), hero->getMapPos(), hero->getZ(),
                                     hero->getIsFlying()));
}

void BuildManager::reset() {
    buying_ = false;
    selectedBuilding_ = 0;
    selectedObstacle_ = 0;
}

}  // namespace Game
