// The village's events for the user interface: every notify walks the observer list's snapshot,
// so an observer that unregisters (itself or another) during an event costs nobody else that
// event.
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

Base::ObserverRegistration Village::subscribeVillageObserver(IVillageObserver* observer) {
    engine::log("register village observer:%p\n", static_cast<void*>(observer));
    return observers_.subscribe(observer);
}

void Village::showVillageObserver() const {
    for (IVillageObserver* o : observers_.observers())
        engine::log("\tvillage observer:%p\n", static_cast<void*>(o));
}

void Village::notifyChangeGoldCapacity() {
    const int v = static_cast<int>(goldCapacity_);
    observers_.notify(&IVillageObserver::onChangeGoldCapacity, v, v);
}

void Village::notifyChangeGoldCurrent() {
    const int v = static_cast<int>(goldCurrent_);
    observers_.notify(&IVillageObserver::onChangeGoldCurrent, v, v);
}

void Village::notifyChangeElixirCapacity() {
    const int v = static_cast<int>(elixirCapacity_);
    observers_.notify(&IVillageObserver::onChangeElixirCapacity, v, v);
}

void Village::notifyChangeElixirCurrent() {
    const int v = static_cast<int>(elixirCurrent_);
    observers_.notify(&IVillageObserver::onChangeElixirCurrent, v, v);
}

void Village::notifyShopUpdate(uint32_t buildable) {
    observers_.notify(&IVillageObserver::onShopUpdate, buildable);
}

}  // namespace Game
