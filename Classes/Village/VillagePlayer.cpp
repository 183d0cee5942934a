// The player record of a village: experience and levels, trophies and gems, flags, passport,
// builders and their prices, and what is reported outwards of them.
#include "Village/VillagePlayer.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "Protocol/MessageIds.h"
#include "Village/Building/Building.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "engine/log.h"

namespace Game {

namespace {

// Takes a 64-bit sum so the limits are applied before narrowing: 30 trophies with a delta of -50
// give -20, stored as 0, and a sum above INT32_MAX stops there.
int32_t floorAtZero(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX)); }

}  // namespace

uint32_t VillagePlayer::nextLevelExp(const protocol::user_record_entry& record) {
    return findNextLevelExp(record.level);
}

void VillagePlayer::resetLogoutTime() { record_.logoutTime = nowtime(); }

void VillagePlayer::setPassport(const char* text) {
    // The whole field is zeroed and the last byte is never copied into, so the text always ends in
    // a zero and no remains of a longer old passport follow it. Null text leaves the field empty.
    std::memset(record_.passport, 0, sizeof record_.passport);
    if (text) std::strncpy(record_.passport, text, sizeof record_.passport - 1);
}

void VillagePlayer::setFinishGuide() {
    // The flag doubles as the record that the message went out, so repeated calls send nothing
    // more.
    if ((record_.flags & kFlagFinishGuide) != 0) return;
    record_.flags |= kFlagFinishGuide;
    sendRecord(protocol::header_only{{4, protocol::MSG_FINISH_GUIDE}});
}

void VillagePlayer::addPoint(int delta) {
    // One operand is widened before the addition; added as 32-bit values, the sum could overflow
    // before floorAtZero saw it.
    record_.point = floorAtZero(static_cast<int64_t>(record_.point) + delta);
}

void VillagePlayer::addGem(int delta) {
    record_.gem = floorAtZero(static_cast<int64_t>(record_.gem) + delta);
}

void VillagePlayer::unserializeUpdateGem(uint32_t gems) {
    // Capped before the cast: a balance of 3000000000 becomes 2147483647 instead of a negative
    // number.
    record_.gem = static_cast<int32_t>(std::min<uint32_t>(gems, INT32_MAX));
    notifyChangeGem();
}

void VillagePlayer::addExp(uint32_t amount) {
    // Summed wide: a large gain must not wrap the 16-bit field before it becomes levels.
    uint64_t exp = static_cast<uint64_t>(record_.exp) + amount;
    bool rose = false;
    // The record holds the experience within the current level, so each level's need is subtracted
    // and the next one read afresh. If level 1 needs 50 and level 2 needs 80, a total of 140 at
    // level 1 leaves 90 at level 2, then 10 at level 3. A need of 0 ends the loop at the top
    // level, and the 0xFF bound stops the level at 255.
    for (uint32_t need = nextLevelExp(record_); need != 0 && exp >= need && record_.level < 0xFF;
         need = nextLevelExp(record_)) {
        exp -= need;
        ++record_.level;
        rose = true;
    }
    // At the top level nothing is subtracted any more, so the total can outgrow the field; it then
    // stays at 65535 instead of wrapping.
    record_.exp = static_cast<uint16_t>(std::min<uint64_t>(exp, 0xFFFF));
    // Only a level change is announced. The experience itself changes silently here, and
    // notifyChangeExp is a separate call.
    if (rose) {
        notifyChangeLevel();
        villagePlatform().reportLevelUp(record_.uid, record_.level);
    }
}

// ---- builders ----

void VillagePlayer::hireBuilder() {
    // The new builder starts idle, so both counts grow: 2 owned with 1 idle become 3 with 2.
    ++record_.totalBuilder;
    ++record_.idleBuilder;
    record_.idleBuilder = std::min(record_.idleBuilder, record_.totalBuilder);
}

void VillagePlayer::allocateBuilder() {
    // With no idle builder the failed check is reported and the count stays at 0. The caller gets
    // no result, so it has to make sure beforehand that a builder is free.
    if (record_.idleBuilder == 0) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return;
    }
    --record_.idleBuilder;
}

void VillagePlayer::releaseBuilder() {
    ++record_.idleBuilder;
    // Idle builders can't outnumber those owned: a release with 3 of 3 already idle gives 4 and is
    // cut back to 3.
    record_.idleBuilder = std::min(record_.idleBuilder, record_.totalBuilder);
}

uint32_t VillagePlayer::getBuilderPrice(const protocol::user_record_entry& record) {
    static constexpr uint32_t kPrices[] = {0, 10, 500, 1000, 2000, 2000};
    const unsigned total = record.totalBuilder;
    // The number owned is the index: 1 builder gives 10, 2 give 500, and from 6 on, past the
    // table, the price stays 2000.
    return total < std::size(kPrices) ? kPrices[total] : 2000;
}

uint32_t VillagePlayer::getThronePrice(bool fifthHeroBought, int thronesOwned) {
    if (fifthHeroBought) return 0;
    static constexpr uint32_t kPrices[] = {0, 1500, 3400};
    // The cast turns a negative count into a huge one, so a single comparison guards both ends of
    // the table. One throne owned gives 1500, five give 3400.
    const auto owned = static_cast<unsigned>(thronesOwned);
    return owned < std::size(kPrices) ? kPrices[owned] : 3400;
}

Building* VillagePlayer::getBuilderBuilding(const BuildingSet& set, uint32_t unitId) {
    for (const auto& [id, hut] : set.workerBuildingArray) {
        if (hut->getAssignedBuilder() == unitId) return hut;
    }
    return nullptr;
}

Unit* VillagePlayer::getBuilderUnit(const std::map<uint16_t, Unit*>& builderUnits, const Building* building) {
    // An assigned builder of 0 means the building has none, so the map is not searched.
    if (!building || building->getAssignedBuilder() == 0) return nullptr;
    auto it = builderUnits.find(static_cast<uint16_t>(building->getAssignedBuilder()));
    return it == builderUnits.end() ? nullptr : it->second;
}

// The building is read without a null check, so the caller must pass a real one.
void VillagePlayer::syncBuildingCurrentValue(const Building* building) {
    sendRecord(protocol::building_value_update{
        {4, protocol::MSG_BUILDING_VALUE}, building->getId(), building->getCurrentValue()});
}

// ---- what the observers hear of the record ----

void VillagePlayer::notifyChangeGem() {
    observers_.notify(&IVillageObserver::onChangeGem, record_.gem, record_.gem);
}

// Like the other notifications here, it reads the record when called, so the field must be changed
// first.
void VillagePlayer::notifyChangeLevel() {
    const int level = record_.level;
    observers_.notify(&IVillageObserver::onChangeLevel, level, level);
}

void VillagePlayer::notifyChangeExp() {
    const int exp = record_.exp;
    observers_.notify(&IVillageObserver::onChangeExp, exp, exp);
}

void VillagePlayer::notifyChangePoint() {
    const int point = record_.point;
    observers_.notify(&IVillageObserver::onChangePoint, point, point);
}

void VillagePlayer::notifyChangeTotalBuilder() {
    const int total = record_.totalBuilder;
    observers_.notify(&IVillageObserver::onChangeTotalBuilder, total, total);
}

void VillagePlayer::notifyChangeIdleBuilder() {
    const int idle = record_.idleBuilder;
    observers_.notify(&IVillageObserver::onChangeIdleBuilder, idle, idle);
}

void VillagePlayer::notifyChangeShieldTime() {
    const int shield = static_cast<int>(record_.shield);
    observers_.notify(&IVillageObserver::onChangeShieldTime, shield, shield);
}

}  // namespace Game
