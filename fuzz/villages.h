// The villages a fuzz input plays with: a fresh one in every role before the input, and after it
// whatever the handlers left in each role deleted (they may have replaced one) and forgotten by
// the game manager and the mode managers.
#pragma once

#include "AppDelegate/GameManager.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/VisitManager.h"
#include "Misc/Singleton.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace fuzzvillages {

inline Game::VillageManager* villages() { return Misc::Singleton<Game::VillageManager>::Instance(); }

inline void giveEveryRoleAVillage() {
    villages()->setHomeVillage(new Game::Village());
    villages()->setOpponentVillage(new Game::Village());
    villages()->setChallengerVillage(new Game::Village());
    villages()->setPlayerVillage(new Game::Village());
}

inline void releaseEveryRoleVillage() {
    Game::VillageManager* vm = villages();
    for (Game::Village* v : {vm->getHomeVillage(), vm->getOpponentVillage(), vm->getChallengerVillage(),
                             vm->getPlayerVillage()}) {
        delete v;
    }
    vm->setHomeVillage(nullptr);
    vm->setOpponentVillage(nullptr);
    vm->setChallengerVillage(nullptr);
    vm->setPlayerVillage(nullptr);
    Game::GameManager::getInstance()->setVillageInScene(nullptr);
    Game::BattleManager::getInstance()->setVillageInScene(nullptr);
    Game::BuildManager::getInstance()->setVillageInScene(nullptr);
    Game::VisitManager::getInstance()->setVillageInScene(nullptr);
}

}  // namespace fuzzvillages
