// The village's events for the user interface: registration, the log of the observers, and the
// resources' and the shop's notifications.
#include "Village/VillageObservers.h"

#include "engine/log.h"

namespace Game {

// The logged pointer has the same form as in showVillageObserver, so a registration can be matched
// with that list.
Base::ObserverRegistration VillageObservers::subscribeVillageObserver(IVillageObserver* observer) {
    engine::log("register village observer:%p\n", static_cast<void*>(observer));
    return observers_.subscribe(observer);
}

// Static and given the list, so it can print the observers of a village without a VillageObservers
// object.
void VillageObservers::showVillageObserver(const Base::ObserverList<IVillageObserver>& observers) {
    for (IVillageObserver* o : observers.observers())
        engine::log("\tvillage observer:%p\n", static_cast<void*>(o));
}

// Nothing is stored here; the value travels only in the call. Since it fills both arguments, an
// observer that subtracts one from the other gets 0 and cannot learn the size of the change.
void VillageObservers::notifyChangeGoldCapacity(uint32_t capacity) {
    const int v = static_cast<int>(capacity);
    observers_.notify(&IVillageObserver::onChangeGoldCapacity, v, v);
}

void VillageObservers::notifyChangeGoldCurrent(uint32_t current) {
    const int v = static_cast<int>(current);
    observers_.notify(&IVillageObserver::onChangeGoldCurrent, v, v);
}

void VillageObservers::notifyChangeElixirCapacity(uint32_t capacity) {
    const int v = static_cast<int>(capacity);
    observers_.notify(&IVillageObserver::onChangeElixirCapacity, v, v);
}

void VillageObservers::notifyChangeElixirCurrent(uint32_t current) {
    const int v = static_cast<int>(current);
    observers_.notify(&IVillageObserver::onChangeElixirCurrent, v, v);
}

// Unlike the resource events, this one passes a single number and keeps it unsigned.
void VillageObservers::notifyShopUpdate(uint32_t buildable) {
    observers_.notify(&IVillageObserver::onShopUpdate, buildable);
}

}  // namespace Game
