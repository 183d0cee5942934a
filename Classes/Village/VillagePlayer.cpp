// The player record of a village: experience and levels, trophies and gems, flags, passport,
// builders and their prices, and the capacities and stored amounts reported outwards.
#include <algorithm>
#include <cstring>

#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "Village/Building/Building.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

int32_t floorAtZero(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX)); }

}  // namespace

uint32_t Village::nextLevelExp() const { return findNextLevelExp(record_.level); }

void Village::resetLogoutTime() { record_.logoutTime = nowtime(); }

void Village::setPassport(const char* text) {
    std::memset(record_.passport, 0, sizeof record_.passport);
    if (text) std::strncpy(record_.passport, text, sizeof record_.passport - 1);
}

void Village::setFinishGuide() {
    if (getFinishGuide()) return;
    record_.flags |= kFlagFinishGuide;
    sendRecord(protocol::header_only{{4, protocol::MSG_FINISH_GUIDE}});
}

void Village::addPoint(int delta) {
    record_.point = floorAtZero(static_cast<int64_t>(record_.point) + delta);
}

void Village::addGem(int delta) { record_.gem = floorAtZero(static_cast<int64_t>(record_.gem) + delta); }

void Village::unserializeUpdateGem(uint32_t gems) {
    record_.gem = static_cast<int32_t>(std::min<uint32_t>(gems, INT32_MAX));
    notifyChangeGem();
}

void Village::addExp(uint32_t amount) {
    // Summed wide: a large gain must not wrap the 16-bit field before it becomes levels.
    uint64_t exp = static_cast<uint64_t>(record_.exp) + amount;
    bool rose = false;
    for (uint32_t need = nextLevelExp(); need != 0 && exp >= need && record_.level < 0xFF;
         need = nextLevelExp()) {
        exp -= need;
        ++record_.level;
        rose = true;
    }
    record_.exp = static_cast<uint16_t>(std::min<uint64_t>(exp, 0xFFFF));
    if (rose) {
        notifyChangeLevel();
        villagePlatform().reportLevelUp(record_.uid, record_.level);
    }
}

// ---- builders ----

void Village::hireBuilder() {
    ++record_.totalBuilder;
    ++record_.idleBuilder;
    record_.idleBuilder = std::min(record_.idleBuilder, record_.totalBuilder);
}

void Village::allocateBuilder() {
    if (record_.idleBuilder == 0) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return;
    }
    --record_.idleBuilder;
}

void Village::releaseBuilder() {
    ++record_.idleBuilder;
    record_.idleBuilder = std::min(record_.idleBuilder, record_.totalBuilder);
}

uint32_t Village::getBuilderPrice() const {
    static constexpr uint32_t kPrices[] = {0, 10, 500, 1000, 2000, 2000};
    const unsigned total = record_.totalBuilder;
    return total < std::size(kPrices) ? kPrices[total] : 2000;
}

uint32_t Village::getThronePrice() const {
    if (heroFiveBought_ != 0) return 0;
    static constexpr uint32_t kPrices[] = {0, 1500, 3400};
    const auto owned = static_cast<unsigned>(getThroneBuildingNumber());
    return owned < std::size(kPrices) ? kPrices[owned] : 3400;
}

Building* Village::getBuilderBuilding(uint32_t unitId) const {
    for (const auto& [id, hut] : buildingSet_.workerBuildingArray) {
        if (hut->getAssignedBuilder() == unitId) return hut;
    }
    return nullptr;
}

// ---- resources ----

void Village::changeGoldCapacity(uint32_t v) {
    goldCapacity_ = v;
    villagePlatform().reportCapacity(kResourceGold, v);
}

void Village::changeElixirCapacity(uint32_t v) {
    elixirCapacity_ = v;
    villagePlatform().reportCapacity(kResourceElixir, v);
}

void Village::syncBuildingCurrentValue(const Building* building) {
    sendRecord(protocol::building_value_update{
        {4, protocol::MSG_BUILDING_VALUE}, building->getId(), building->getCurrentValue()});
}

}  // namespace Game
