// A fixture village read into the client's model as the client reads an opponent's stream, and
// the client tables a battle needs: what the battle tool, the battle tests and the benchmarks share.
#pragma once

#include <cstdint>
#include <string>

#include "VillageFixture.h"

namespace Game {
class Village;
}

namespace devserver {

// The client's building, character, hero, battle-point, obstacle and projectile tables from
// `resources`/CSV and the animation sheets' timing; false (logged by the readers) when one cannot be read.
bool loadClientBattleTables(const std::string& resources);
// `fixture` as the match stream shows it to user `uid`, and its army in the village's troops.
void loadClientVillage(Game::Village& village, const FixtureVillage& fixture, uint32_t uid);
// The heroes of `fixture` as the match stream gives them (0x0408): a guard on its throne, and from
// hall 6 one more without a throne.
void loadClientHeroes(Game::Village& village, const FixtureVillage& fixture, uint32_t uid);

}  // namespace devserver
