// The village's events for the user interface: every notify walks the observer list's snapshot,
// so an observer that unregisters (itself or another) during an event costs nobody else that
// event.
#pragma once

#include <cstdint>

#include "Base/ObserverList.h"
#include "Village/IVillageObserver.h"

namespace Game {

class VillageObservers {
public:
    explicit VillageObservers(Base::ObserverList<IVillageObserver>& observers) : observers_(observers) {}

    [[nodiscard]] Base::ObserverRegistration subscribeVillageObserver(IVillageObserver* observer);
    static void showVillageObserver(const Base::ObserverList<IVillageObserver>& observers);
    // Each tells the value as both the new and the previous one.
    void notifyChangeGoldCapacity(uint32_t capacity);
    void notifyChangeGoldCurrent(uint32_t current);
    void notifyChangeElixirCapacity(uint32_t capacity);
    void notifyChangeElixirCurrent(uint32_t current);
    void notifyShopUpdate(uint32_t buildable);

private:
    Base::ObserverList<IVillageObserver>& observers_;
};

}  // namespace Game
