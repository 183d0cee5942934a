// Build mode: the views of troops that join the home army after it has been drawn.
#include "GameManager/BuildManager.h"
#include "Village/Unit/Unit.h"

namespace Game {

void BuildManager::buildUnit(Unit* unit) {
    if (!unit) return;
    unit->setObserver(loadUnitSprite(unit->getType(), unit->getLevel(), unit->getMapPos(), unit->getZ(),
                                     unit->getIsFlying()));
}

}  // namespace Game
