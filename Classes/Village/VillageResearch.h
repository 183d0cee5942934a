// Spells and the laboratory: spells held and their levels, brewing in the spell forge, troop and
// spell research with their gem finishes, the completions the buildings' timers trigger, and the
// laboratory's unlock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "Base/ObserverList.h"
#include "Protocol/Home.h"
#include "Village/IVillageObserver.h"
#include "Village/Ports/ResourcePort.h"
#include "Village/Ports/TrainingPort.h"
#include "Village/State/Army.h"
#include "Village/State/BuildingSet.h"

namespace Game {

class VillageResearch {
public:
    static constexpr uint32_t kUnlockLaboratoryPrice = 650;

    VillageResearch(Army& army, const BuildingSet& buildings, const std::map<uint16_t, Unit*>& units,
                    protocol::user_record_entry& record, Base::ObserverList<IVillageObserver>& observers,
                    ResourcePort& resources, TrainingPort& training)
        : army_(army),
          buildings_(buildings),
          units_(units),
          record_(record),
          observers_(observers),
          resources_(resources),
          training_(training) {}

    static uint8_t getSpellLevel(const Army& army, uint8_t type);
    static uint8_t getSpellNumber(const Army& army, uint8_t type);
    static uint32_t getSpellHouseingSpace(const Army& army);
    static void getAllSpellArray(const Army& army, std::map<uint32_t, uint32_t>& levels);
    // Level 1 for each spell the forge's level unlocks that has no level yet.
    void getSpellLevelArray(const Building* forge);
    static Building* getMaxLevelSpellFactory(const BuildingSet& buildings);
    bool increaseSpellTrain(Building* forge, uint8_t type);
    bool decreaseSpellTrain(Building* forge, uint8_t type);
    bool gemTrainSpell(Building* forge);
    void finishSpellTrain(Building* forge, uint32_t type);
    // Whether researchTroopLevel would start the troop's next level, its cost aside (logged);
    // `troopLevel` reads the army's level of a troop type.
    static bool canResearchTroopLevel(const Building* laboratory, uint8_t type,
                                      const std::function<uint8_t(uint8_t)>& troopLevel);
    bool researchTroopLevel(Building* laboratory, uint8_t type, bool free);
    bool researchSpellLevel(Building* laboratory, uint8_t type);
    bool gemResearchTroopLevel(Building* laboratory, uint8_t type);
    bool gemResearchSpellLevel(Building* laboratory, uint8_t type);
    void finishTroopResearch(Building* laboratory, uint32_t type, bool report);
    void finishSpellResearch(Building* laboratory, uint32_t type, bool report);
    void setUnlockLaboratory();
    void notifyIncreaseTrainSpell(uint32_t buildingId, uint32_t type);
    void notifyDecreaseTrainSpell(uint32_t buildingId, uint32_t type);
    void notifyTrainSpellComplete(uint32_t buildingId);
    void notifyResearchCountdown(uint32_t laboratoryId, uint32_t type, float secondsLeft, uint8_t kind);
    void notifyIncreaseResearchTroop(uint32_t laboratoryId, uint32_t type, uint8_t kind);
    void notifyResearchComplete(uint32_t laboratoryId, uint32_t type, uint8_t kind);

private:
    uint8_t getSpellLevel(uint8_t type) const { return getSpellLevel(army_, type); }

    Army& army_;
    const BuildingSet& buildings_;
    const std::map<uint16_t, Unit*>& units_;
    protocol::user_record_entry& record_;
    Base::ObserverList<IVillageObserver>& observers_;
    ResourcePort& resources_;
    TrainingPort& training_;
};

}  // namespace Game
