// What a concern asks of the village's gold, elixir and gems without reaching the village: the
// resources' own operations (VillageResources.cpp), which spread amounts over the buildings.
#pragma once

#include <cstdint>

namespace Game {

class ResourcePort {
public:
    virtual ~ResourcePort() = default;
    // The village holds at least the amount (100 gold, 101 elixir, 102 gems).
    virtual bool judgeResource(uint8_t type, uint32_t amount, bool prompt) const = 0;
    virtual bool spendResource(uint8_t type, uint32_t amount, bool prompt) = 0;
    // Stores an amount; returns the part that does not fit.
    virtual uint32_t receiveGold(uint32_t amount) = 0;
    virtual uint32_t receiveElixir(uint32_t amount) = 0;
    virtual uint32_t getGoldCurrent() const = 0;
    virtual uint32_t getElixirCurrent() const = 0;
    virtual void changeGoldCurrent(uint32_t v) = 0;
    virtual void changeElixirCurrent(uint32_t v) = 0;
    virtual uint32_t getGoldCapacity() const = 0;
    virtual uint32_t getElixirCapacity() const = 0;
    virtual void notifyChangeGoldCurrent() = 0;
    virtual void notifyChangeElixirCurrent() = 0;
    // The gem price of an amount of gold or elixir.
    virtual uint32_t convertResToGem(uint32_t amount) const = 0;
};

}  // namespace Game
