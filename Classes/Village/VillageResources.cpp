// Gold, elixir and gems of a village: what it holds, spending and receiving (spread over the town
// hall and the storages), the capacities summed from the buildings, collecting a collector, and
// the share an attacker may loot.
#include "Village/VillageResources.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "DataManager/BuildingTable.h"
#include "DataManager/Localization.h"
#include "Protocol/Home.h"
#include "Protocol/MessageIds.h"
#include "Village/Building/Building.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/BuildingExhibit.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillageDialogs.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/VillageObservers.h"
#include "Village/VillagePlayer.h"
#include "engine/log.h"

namespace Game {

namespace {

// One resource's side of the buildings: the town hall's half, the storage type, its capacity.
struct ResourceSide {
    // receive fills buildings of this type after the town hall, and reconfig empties them before
    // spreading the total again.
    BuildingType storage;
    VillagePlatformPort::Event received;
    // Picks the capacity column, so that one receive and one reconfig serve both resources. It
    // reads through the entry, which must not be null.
    uint32_t (*capacity)(const BuildingEntry*);
    // The hall packs both resources into one 32-bit value: gold in the low 16 bits with shift 0,
    // elixir in the high 16 with shift 16.
    unsigned shift;  // of the town hall's half
};

const ResourceSide kGold{kBuildingGoldStorage, VillagePlatformPort::Event::GoldReceived,
                         [](const BuildingEntry* e) { return e->MaxStoredGold; }, 0};
const ResourceSide kElixir{kBuildingElixirStorage, VillagePlatformPort::Event::ElixirReceived,
                           [](const BuildingEntry* e) { return e->MaxStoredElixir; }, 16};

// A hall value of 0x00050003 gives 3 for gold and 5 for elixir.
uint32_t hallShare(const Building* hall, const ResourceSide& side) {
    return (hall->getCurrentValue() >> side.shift) & 0xFFFFu;
}

// Replaces one half and keeps the other; setting the hall's value directly would wipe the other
// resource. The share is cut to 16 bits, so callers must stay within 65535.
void setHallShare(Building* hall, const ResourceSide& side, uint32_t share) {
    const uint32_t other = hall->getCurrentValue() & ~(0xFFFFu << side.shift);
    hall->setCurrentValue(other | ((share & 0xFFFFu) << side.shift));
}

// Puts `a` into the town hall, then evenly into the storages; `held` grows by what was put.
// Returns what did not fit.
uint32_t receive(const BuildingSet& v, const ResourceSide& side, uint32_t a, uint32_t& held) {
    if (a == 0) return 0;
    uint32_t d = a;
    if (Building* hall = v.townHall) {
        // A share has 16 bits, so a larger table capacity counts as 65535. Otherwise setHallShare
        // would cut the sum and part of the amount would be lost.
        const uint32_t cap = std::min<uint32_t>(side.capacity(hall->getEntry()), 0xFFFFu);
        const uint32_t share = hallShare(hall, side);
        if (share < cap) {
            const uint32_t put = std::min(d, cap - share);
            setHallShare(hall, side, share + put);
            d -= put;
        }
    }
    if (d > 0) {
        std::vector<Building*> list;
        for (const auto& [id, b] : v.buildings) {
            // Storages under construction are skipped and full ones are left out, so the room
            // worked out below starts at 1 or more and the subtraction cannot wrap.
            if (b->getBuildingType() == side.storage && !b->isConstructBuilding() &&
                b->getCurrentValue() < side.capacity(b->getEntry())) {
                list.push_back(b);
            }
        }
        size_t n = list.size();
        while (d > 0 && n > 0) {
            // The remainder is split over the storages still open. With 100 for three roomy
            // storages, each gets 33; on the next pass 1 / 3 is 0, so the share becomes the whole
            // remainder and the first storage takes it. With a share of 0 the loop would not end.
            uint32_t share = static_cast<uint32_t>(d / n);
            if (share == 0) share = d;
            for (Building*& b : list) {
                if (d == 0) break;
                if (!b) continue;
                const uint32_t room = side.capacity(b->getEntry()) - b->getCurrentValue();
                uint32_t put = 0;
                // With 100 for two storages that have room for 10 and 200, the share is 50. The
                // first is filled with 10 and dropped, the second takes 50, and the next pass
                // gives it the last 40.
                if (share < room) {
                    if (d < share) share = d;
                    put = share;
                } else {
                    put = std::min(d, room);
                    b->setCurrentValue(b->getCurrentValue() + put);
                    // A null slot marks a filled storage, so the list keeps its shape while the
                    // loop walks it. `n` counts the open ones and ends the loop when it reaches 0.
                    b = nullptr;
                    --n;
                    d -= put;
                    continue;
                }
                b->setCurrentValue(b->getCurrentValue() + put);
                d -= put;
            }
        }
    }
    // Just the part that was placed is counted and reported. The rest goes back to the caller;
    // collectResource, for one, leaves it in the collector.
    held += a - d;
    villagePlatform().reportEvent(side.received, nullptr, static_cast<int>(a - d));
    return d;
}

// Spreads the held amount afresh. `held` and the buildings are set to 0 first because receive adds
// to both; without the reset the total would be counted twice.
void reconfig(const BuildingSet& v, const ResourceSide& side, uint32_t& held) {
    const uint32_t total = held;
    held = 0;
    if (Building* hall = v.townHall) setHallShare(hall, side, 0);
    for (const auto& [id, b] : v.buildings) {
        if (b->getBuildingType() == side.storage) b->setCurrentValue(0);
    }
    const uint32_t left = receive(v, side, total, held);
    if (left != 0) {
        // More was held than fits: the rest stays counted rather than being lost.
        engine::failedCheck(__FILE__, __func__, __LINE__);
        held += left;
    }
}

}  // namespace

bool VillageResources::judgeResource(uint32_t gold, uint32_t elixir, int32_t gems, uint8_t type,
                                     uint32_t amount, bool prompt) {
    switch (type) {
        case kResourceGold:
            return gold >= amount;
        case kResourceElixir:
            return elixir >= amount;
        case kResourceGem:
            // The sign is tested before the cast, since a gem count of -1 would turn into
            // 4294967295 and cover almost any amount.
            if (gems >= 0 && static_cast<uint32_t>(gems) >= amount) return true;
            if (prompt) dialogs::showPrompt(uiLabelFind("WARNNING_GEM_NOT_ENOUGH"));
            return false;
        default:
            engine::log("invalid res_type:%d\n", type);
            return false;
    }
}

// A shortfall breaks out of the switch to the prompt, while an unknown type returns before it.
// Nothing is taken unless the whole amount is held.
bool VillageResources::spendResource(uint8_t type, uint32_t amount, bool prompt) {
    switch (type) {
        case kResourceGold:
            if (purse_.goldCurrent < amount) break;
            purse_.goldCurrent -= amount;
            // The buildings still contain the old total at this point, so the reduced one is
            // spread over them before observers hear of it.
            reconfigGoldCurrent();
            notifyChangeGoldCurrent();
            return true;
        case kResourceElixir:
            if (purse_.elixirCurrent < amount) break;
            purse_.elixirCurrent -= amount;
            reconfigElixirCurrent();
            notifyChangeElixirCurrent();
            return true;
        case kResourceGem:
            if (record_.gem < 0 || static_cast<uint32_t>(record_.gem) < amount) break;
            {
                VillagePlayer player(record_, observers_);
                // addGem is given a negative change; the limit keeps the cast and the negation
                // within int.
                player.addGem(-static_cast<int>(std::min<uint32_t>(amount, INT32_MAX)));
                player.notifyChangeGem();
                return true;
            }
        default:
            engine::log("invalid res_type:%d\n", type);
            return false;
    }
    if (prompt) {
        static const char* const kKeys[] = {"WARNNING_GOLD_NOT_ENOUGH", "WARNNING_ELIXIR_NOT_ENOUGH",
                                            "WARNNING_GEM_NOT_ENOUGH"};
        // The index relies on the three type numbers being consecutive: gold, 100, gives 0 and
        // gems, 102, give 2. Other types have returned by now.
        dialogs::showPrompt(uiLabelFind(kKeys[type - kResourceGold]));
    }
    return false;
}

// Returns what did not fit. Observers are not told here, so a caller that wants the display
// updated has to notify them afterwards.
uint32_t VillageResources::receiveGold(uint32_t amount) {
    return receive(buildings_, kGold, amount, purse_.goldCurrent);
}

uint32_t VillageResources::receiveElixir(uint32_t amount) {
    return receive(buildings_, kElixir, amount, purse_.elixirCurrent);
}

void VillageResources::reconfigGoldCurrent() { reconfig(buildings_, kGold, purse_.goldCurrent); }

void VillageResources::reconfigElixirCurrent() { reconfig(buildings_, kElixir, purse_.elixirCurrent); }

// Works in the opposite direction to the reconfig methods: here the buildings' values are the
// source, and the purse is rebuilt from them.
void VillageResources::recalcResourceCapacity() {
    // The sums are kept in 64 bits and limited to 32 at the end, so large totals stop at the
    // maximum instead of wrapping to a small number.
    uint64_t goldCap = 0, gold = 0, elixirCap = 0, elixir = 0;
    for (const auto& [id, b] : buildings_.buildings) {
        const BuildingEntry* e = b->getEntry();
        switch (b->getBuildingType()) {
            case kBuildingGoldStorage:
                goldCap += e->MaxStoredGold;
                gold += b->getCurrentValue();
                break;
            case kBuildingElixirStorage:
                elixirCap += e->MaxStoredElixir;
                elixir += b->getCurrentValue();
                break;
            case kBuildingTownHall:
                goldCap += e->MaxStoredGold;
                elixirCap += e->MaxStoredElixir;
                gold += b->getCurrentValue() & 0xFFFFu;
                elixir += b->getCurrentValue() >> 16;
                break;
            default:
                break;
        }
    }
    const auto cap32 = [](uint64_t v) { return static_cast<uint32_t>(std::min<uint64_t>(v, UINT32_MAX)); };
    changeGoldCapacity(cap32(goldCap));
    purse_.goldCurrent = cap32(gold);
    changeElixirCapacity(cap32(elixirCap));
    purse_.elixirCurrent = cap32(elixir);
    // The notices go out after all four figures are written, so an observer that reads the purse
    // finds gold and elixir both up to date.
    VillageObservers notices(observers_);
    notices.notifyChangeGoldCapacity(purse_.goldCapacity);
    notices.notifyChangeGoldCurrent(purse_.goldCurrent);
    notices.notifyChangeElixirCapacity(purse_.elixirCapacity);
    notices.notifyChangeElixirCurrent(purse_.elixirCurrent);
}

bool VillageResources::collectResource(Building* building) {
    if (!building) return false;
    if (building->getEntry()->BuildingClass != kBuildingClassResource) {
        engine::log("non resource building can not collect resource\n");
        return false;
    }
    // A collector with upgrade time left cannot be emptied; its contents stay where they are.
    if (building->getUpgradeCountdown() != 0) {
        engine::log("building:%s in upgrade progress\n", building->getName());
        return false;
    }
    const uint32_t v = building->getCurrentValue();
    if (v == 0) return false;
    const bool gold = building->getBuildingType() == kBuildingGoldCollector;
    if (!gold && building->getBuildingType() != kBuildingElixirCollector) {
        engine::log("non collector building\n");
        return false;
    }
    const uint32_t held = gold ? purse_.goldCurrent : purse_.elixirCurrent;
    const uint32_t capacity = gold ? purse_.goldCapacity : purse_.elixirCapacity;
    // With no room at all nothing is moved, so the collector's value is unchanged and the capacity
    // prompt further down follows.
    if (held == capacity) {
        // Full: point at the storage with the highest id.
        const BuildingType storage = gold ? kBuildingGoldStorage : kBuildingElixirStorage;
        for (auto it = buildings_.buildings.rbegin(); it != buildings_.buildings.rend(); ++it) {
            if (it->second->getBuildingType() != storage) continue;
            if (IBuildingObserver* view = it->second->getBuildingObserver()) view->indicatorCollect();
            break;
        }
    } else {
        // What does not fit stays in the collector. With 500 inside and room for 300, it keeps
        // 200, and the 300 collected is what v - now announces and sends.
        building->setCurrentValue(gold ? receiveGold(v) : receiveElixir(v));
        gold ? notifyChangeGoldCurrent() : notifyChangeElixirCurrent();
    }
    const uint32_t now = building->getCurrentValue();
    if (now == v) {
        dialogs::showPrompt(
            uiLabelFind(gold ? "HINT_GOLD_CAPACITY_NOT_ENOUGH" : "HINT_ELIXIR_CAPACITY_NOT_ENOUGH"));
    } else {
        building->notifyCollectResource(v - now);
        sendRecord(protocol::collect_resource_request{
            {4, protocol::MSG_COLLECT_RESOURCE}, building->getId(), v - now});
    }
    // The result is also true when the stores were full and just the prompt was shown; false means
    // an unsuitable, upgrading or empty building.
    return true;
}

// For collectors and storages the loot also replaces the building's value, so a second call takes
// a share of the share: a collector with 1000 at factor 1 gives 500, then 250.
std::pair<uint32_t, uint32_t> VillageResources::getAvailableLootResource(Building* building, float factor) {
    const uint32_t v = building ? building->getCurrentValue() : 0;
    if (v == 0) return {0, 0};
    // The product in single precision, as the battle has always computed it.
    const auto share = [factor](uint32_t part) {
        return static_cast<uint32_t>(std::floor(static_cast<float>(part) * factor));
    };
    constexpr uint32_t kStorageCap = 202752;
    switch (building->getBuildingType()) {
        // Both halves of the hall's value are returned whole; the factor is not applied and the
        // value is not changed.
        case kBuildingTownHall:
            return {v & 0xFFFFu, v >> 16};
        case kBuildingGoldCollector: {
            // Integer division drops the odd unit before the factor is applied: 1001 at 0.5
            // becomes 500, then 250.
            const uint32_t gold = share(v / 2);
            building->setCurrentValue(gold);
            return {gold, 0};
        }
        case kBuildingGoldStorage: {
            // The cap applies to the quarter, before the factor. A storage with 1000000 gives
            // 250000, which is cut to 202752, and a factor of 0.5 then leaves 101376.
            const uint32_t gold = share(std::min(v / 4, kStorageCap));
            building->setCurrentValue(gold);
            return {gold, 0};
        }
        case kBuildingElixirCollector: {
            const uint32_t elixir = share(v / 2);
            building->setCurrentValue(elixir);
            return {0, elixir};
        }
        case kBuildingElixirStorage: {
            const uint32_t elixir = share(std::min(v / 4, kStorageCap));
            building->setCurrentValue(elixir);
            return {0, elixir};
        }
        default:
            return {0, 0};
    }
}

// Runs the method above on each building, so it rewrites the values of collectors and storages as
// well as adding up the loot. The sums are 64-bit and limited to 32 bits on return.
std::pair<uint32_t, uint32_t> VillageResources::getAvailableLootResource(float factor) {
    uint64_t gold = 0, elixir = 0;
    for (const auto& [id, b] : buildings_.buildings) {
        const auto [g, e] = getAvailableLootResource(b, factor);
        gold += g;
        elixir += e;
    }
    return {static_cast<uint32_t>(std::min<uint64_t>(gold, UINT32_MAX)),
            static_cast<uint32_t>(std::min<uint64_t>(elixir, UINT32_MAX))};
}

void VillageResources::changeGoldCapacity(uint32_t v) {
    purse_.goldCapacity = v;
    villagePlatform().reportCapacity(kResourceGold, v);
}

void VillageResources::changeElixirCapacity(uint32_t v) {
    purse_.elixirCapacity = v;
    villagePlatform().reportCapacity(kResourceElixir, v);
}

// Sends the amount the purse holds at the time of the call, so it must come after the change it
// announces.
void VillageResources::notifyChangeGoldCurrent() {
    VillageObservers(observers_).notifyChangeGoldCurrent(purse_.goldCurrent);
}

void VillageResources::notifyChangeElixirCurrent() {
    VillageObservers(observers_).notifyChangeElixirCurrent(purse_.elixirCurrent);
}

}  // namespace Game
