// What the laboratory and the spell forge ask of the village's army and purse without reaching
// them: the troop levels, the army's units, gem finishes, refunds and the training count-down.
#pragma once

#include <cstdint>

#include "engine/geometry.h"

namespace Game {

class Building;
class Unit;

class TrainingPort {
public:
    virtual ~TrainingPort() = default;
    // 0 (logged) for a troop not unlocked.
    virtual uint8_t getTroopLevel(uint8_t type) const = 0;
    // Gems paid to finish work at once; false, with the prompt, when the player has fewer.
    virtual bool payGemsToFinish(uint32_t price) = 0;
    // A training cost given back in gold or elixir; false for any other resource (logged).
    virtual bool refundTraining(uint8_t resource, uint32_t cost) = 0;
    virtual uint32_t convertTimeToGem(uint32_t seconds) const = 0;
    // A troop of the army at a map position, in the units map and a camp (found when null).
    virtual Unit* addArmyUnit(uint32_t type, uint8_t level, engine::Vec2 mapPos, Building* camp) = 0;
    virtual void releaseArmyUnit(Unit* unit) = 0;
    virtual void notifyTrainCountdown(uint32_t buildingId, float current, float total) = 0;
};

}  // namespace Game
