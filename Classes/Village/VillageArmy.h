// The home army: troop levels and counts, housing space, the barracks' training requests, a troop
// leaving a queue, the army template with quick training, the army's records of the login stream
// and the training events. The units standing for the troops are the village's (ArmyUnitPort).
#pragma once

#include <cstdint>
#include <map>

#include "Base/ObserverList.h"
#include "Protocol/Army.h"
#include "Protocol/Home.h"
#include "Village/IVillageObserver.h"
#include "Village/Ports/ArmyUnitPort.h"
#include "Village/Ports/ResourcePort.h"
#include "Village/State/Army.h"
#include "Village/State/BuildingSet.h"

namespace Game {

struct CharacterEntry;

// The army's readers; `vipLevel` is the home village's, whose Population adds to the camps.
class ArmyView {
public:
    ArmyView(const Army& army, const BuildingSet& buildings, uint32_t vipLevel)
        : army_(army), buildings_(buildings), vipLevel_(vipLevel) {}

    uint8_t getTroopLevel(uint8_t type) const;
    uint32_t getTroopNumber(uint32_t type, uint8_t level) const;
    uint32_t getTroopNumber(uint32_t type) const;
    uint32_t getCurrentHouseingSpace() const;
    uint32_t getTotalHouseingSpace() const;
    uint32_t getTotalTrainingHouseingSpace() const;
    uint32_t getFreeHouseingSpace() const;
    void getAllTroopArray(std::map<uint32_t, uint32_t>& levels) const;
    static void getTroopLevelArray(const Building* barrack, std::map<uint32_t, uint32_t>& levels);
    Building* getMaxLevelBarrack() const;
    Building* allocateTroopArmy(const CharacterEntry* row) const;
    Building* allocateTroopArmy(const Unit* unit) const;
    uint32_t getTroopTrainTemplateCost(uint8_t resource) const;
    // The troops queued in every barrack, by type.
    std::map<uint32_t, uint32_t> queuedTroops() const;
    // The template's troops not held and not queued, by type.
    std::map<uint32_t, uint32_t> missingTemplateTroops() const;

protected:
    // The gold and elixir cost of troops by type at their levels; false for another resource.
    bool troopCosts(const std::map<uint32_t, uint32_t>& troops, uint64_t& gold, uint64_t& elixir) const;

    const Army& army_;
    const BuildingSet& buildings_;
    uint32_t vipLevel_;
};

class VillageArmy : public ArmyView {
public:
    VillageArmy(Army& army, const BuildingSet& buildings, const std::map<uint16_t, Unit*>& units,
                uint32_t vipLevel, protocol::user_record_entry& record,
                Base::ObserverList<IVillageObserver>& observers, ResourcePort& resources,
                ArmyUnitPort& armyUnits)
        : ArmyView(army, buildings, vipLevel),
          armyState_(army),
          units_(units),
          record_(record),
          observers_(observers),
          resources_(resources),
          armyUnits_(armyUnits) {}

    bool payGemsToFinish(uint32_t price);
    bool refundTraining(uint8_t resource, uint32_t cost);
    bool increaseTroopTrain(Building* barrack, uint8_t type);
    bool decreaseTroopTrain(Building* barrack, uint8_t type);
    bool gemTroopTrain(Building* barrack);
    bool freeTroopTrain(Building* barrack);
    void finishTrainTroop(Building* barrack, uint32_t type, bool reported);
    bool buildTroopTrainTemplate();
    bool saveTroopTrainTemplate();
    void unserializeTroops(const protocol::troops_record_entry* records, uint32_t count);
    void unserializeTroopsLevel(const protocol::troops_level_record_entry* records, uint32_t count);
    void unserializeTroopsTrain(uint16_t barrackId, uint32_t startTime,
                                const protocol::troops_record_entry* records, uint32_t count);
    void unserializeTroopsTrainTemplate(const protocol::troops_record_entry* records, uint32_t count);
    void unserializeTroopsResearch(const protocol::troops_research_record_entry* records, uint32_t count);
    void notifyTrainCountdown(uint32_t buildingId, float current, float total);
    void notifyIncreaseTrainTroop(uint32_t buildingId, uint32_t type);
    void notifyDecreaseTrainTroop(uint32_t buildingId, uint32_t type);
    void notifyTrainTroopComplete(uint32_t barrackId, Unit* unit);
    void notifyCloseTrainLayer();
    void notifyCampFullTrainStop(uint32_t barrackId);

private:
    // The same army as the view's, for the operations that change it.
    Army& armyState_;
    const std::map<uint16_t, Unit*>& units_;
    protocol::user_record_entry& record_;
    Base::ObserverList<IVillageObserver>& observers_;
    ResourcePort& resources_;
    ArmyUnitPort& armyUnits_;
};

}  // namespace Game
