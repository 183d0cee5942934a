// What the laboratory's research of a troop asks of the village, apart from its cost.
#pragma once

#include <cstdint>

namespace Game {

class Building;
class Village;

// Whether Village::researchTroopLevel would start the troop's next level, its cost aside (the
// refusal is logged): a window paying the cost another way asks before it spends anything.
bool canResearchTroopLevel(const Village& village, const Building* laboratory, uint8_t type);

}  // namespace Game
