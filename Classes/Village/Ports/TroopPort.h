// What a concern asks of the village's army without reaching it: the camps' housing and the
// troops a reward grants (units beside the town hall, in the army and in the camps) or that
// leave it.
#pragma once

#include <cstdint>

#include "Base/GameTypes.h"

namespace Game {

class TroopPort {
public:
    virtual ~TroopPort() = default;
    virtual uint32_t getTotalHouseingSpace() const = 0;
    // Room left in the camps, 0 when they are full.
    virtual uint32_t getFreeHouseingSpace() const = 0;
    virtual void grantRewardTroops(uint32_t type, uint32_t level, uint32_t count) = 0;
    // One troop of (type, level) leaves the army with the unit standing for it in the camps.
    virtual void destroyUnit(UnitType type, unsigned level) = 0;
};

}  // namespace Game
