// Gold, elixir and gems of a village: what it holds, spending and receiving (spread over the town
// hall and the storages), the capacities summed from the buildings, collecting a collector, and
// the share an attacker may loot.
#pragma once

#include <cstdint>
#include <utility>

#include "Base/ObserverList.h"
#include "Protocol/Home.h"
#include "Village/IVillageObserver.h"
#include "Village/State/BuildingSet.h"

namespace Game {

// The amounts and capacities of gold and elixir the village holds.
struct Purse {
    uint32_t& goldCapacity;
    uint32_t& goldCurrent;
    uint32_t& elixirCapacity;
    uint32_t& elixirCurrent;
};

class VillageResources {
public:
    VillageResources(Purse purse, const BuildingSet& buildings, protocol::user_record_entry& record,
                     Base::ObserverList<IVillageObserver>& observers)
        : purse_(purse), buildings_(buildings), record_(record), observers_(observers) {}

    // The village holds at least the amount (100 gold, 101 elixir, 102 gems); only a gem
    // shortfall prompts, and only when asked to.
    static bool judgeResource(uint32_t gold, uint32_t elixir, int32_t gems, uint8_t type, uint32_t amount,
                              bool prompt);
    bool spendResource(uint8_t type, uint32_t amount, bool prompt);
    uint32_t receiveGold(uint32_t amount);
    uint32_t receiveElixir(uint32_t amount);
    void reconfigGoldCurrent();
    void reconfigElixirCurrent();
    void recalcResourceCapacity();
    bool collectResource(Building* collector);
    static std::pair<uint32_t, uint32_t> getAvailableLootResource(Building* building, float factor);
    std::pair<uint32_t, uint32_t> getAvailableLootResource(float factor);
    // Store a capacity and report it to analytics; neither notifies.
    void changeGoldCapacity(uint32_t v);
    void changeElixirCapacity(uint32_t v);

private:
    void notifyChangeGoldCurrent();
    void notifyChangeElixirCurrent();

    Purse purse_;
    const BuildingSet& buildings_;
    protocol::user_record_entry& record_;
    Base::ObserverList<IVillageObserver>& observers_;
};

}  // namespace Game
