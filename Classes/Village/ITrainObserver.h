// A village observer that hears only training: every other event keeps its empty body, and the
// nine training events are left to the barrack views and the training windows.
#pragma once

#include "Village/IVillageObserver.h"

namespace Game {

class ITrainObserver : public IVillageObserver {
public:
    void onTrainCountdown(uint32_t buildingId, uint32_t currentSeconds, uint32_t totalSeconds) override = 0;
    void onIncreaseTrainTroop(uint32_t buildingId, uint32_t troopType) override = 0;
    void onDecreaseTrainTroop(uint32_t buildingId, uint32_t troopType) override = 0;
    void onTrainTroopComplete(uint32_t barrackId, Unit* unit) override = 0;
    void onCloseTrainLayer() override = 0;
    void onCampFullTrainStop(uint32_t barrackId) override = 0;
    void onIncreaseTrainSpell(uint32_t buildingId, uint32_t spellType) override = 0;
    void onDecreaseTrainSpell(uint32_t buildingId, uint32_t spellType) override = 0;
    void onTrainSpellComplete(uint32_t buildingId) override = 0;
};

}  // namespace Game
