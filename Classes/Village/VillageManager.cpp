/*
 * Keeps four village pointers in variables shared by the whole program, so every VillageManager
 * instance reads and writes the same four. The getters return whatever was stored last, null at
 * the start, and pause and resume do nothing while there is no home village.
 */
#include "Village/VillageManager.h"

#include "Village/Village.h"

namespace Game {

// Kept outside the unnamed namespace because the header declares it extern, so it can also be
// assigned without the setter.
Village* homeVillage = nullptr;

namespace {
Village* opponentVillage = nullptr;
Village* playerVillage = nullptr;
Village* challengerVillage = nullptr;
}  // namespace

Village* VillageManager::getHomeVillage() const { return homeVillage; }
void VillageManager::setHomeVillage(Village* v) { homeVillage = v; }
Village* VillageManager::getOpponentVillage() const { return opponentVillage; }
void VillageManager::setOpponentVillage(Village* v) { opponentVillage = v; }
Village* VillageManager::getPlayerVillage() const { return playerVillage; }
void VillageManager::setPlayerVillage(Village* v) { playerVillage = v; }
Village* VillageManager::getChallengerVillage() const { return challengerVillage; }
void VillageManager::setChallengerVillage(Village* v) { challengerVillage = v; }

void VillageManager::onGamePause() {
    if (homeVillage) homeVillage->onGamePause();
}

void VillageManager::onGameResume() {
    if (homeVillage) homeVillage->onGameResume();
}

}  // namespace Game
