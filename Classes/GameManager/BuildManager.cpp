#include "GameManager/BuildManager.h"

#include "Misc/Singleton.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/IUnitObserver.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Village/VillageTimeFrame.h"

namespace Game {

namespace {

Village* home() { return Misc::Singleton<VillageManager>::Instance()->getHomeVillage(); }

}  // namespace

void BuildManager::updateState(float dt) {
    if (Village* village = home()) updateVillageFrame(*village, dt, true);
}

void BuildManager::endBuyBuilding(bool) { buying_ = false; }

void BuildManager::unselectBuilding() { selectedBuilding_ = 0; }

void BuildManager::unselectObstale() { selectedObstacle_ = 0; }

void BuildManager::buildHero(Hero* hero) {
    if (!hero) return;
    hero->setObserver(loadHeroSprite(hero->getType(), hero->getLevel(), hero->getMapPos(), hero->getZ(),
                                     hero->getIsFlying()));
}

void BuildManager::showCampUnitAnimation(unsigned short campId) {
    Village* village = home();
    if (!village) return;
    for (const auto& [id, u] : village->units())
        if (u->getArmyCampId() == campId) u->onTouchUnitCamp();
}

void BuildManager::resetCampUnitState(unsigned short campId) {
    Village* village = home();
    if (!village) return;
    for (const auto& [id, u] : village->units())
        if (u->getArmyCampId() == campId) u->setActionState(ACTION_STATE_IDLE);
}

void BuildManager::reset() {
    buying_ = false;
    selectedBuilding_ = 0;
    selectedObstacle_ = 0;
}

}  // namespace Game
