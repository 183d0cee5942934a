// The time arithmetic of a barrack's training, a spell forge's brewing and a laboratory's
// research. Durations are read at the village's current troop and spell levels; finished work is
// handed to the village, which keeps the army and tells the HUD.
#include <algorithm>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Village/Building/Building.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kSourcePath = "jni/../../Classes/Village/Building/Building.cpp";
// Upper limit on the paid-for troops that one call of TroopTrainQueue hands to the village; the
// rest wait for later calls.
constexpr unsigned kTroopsPerFrame = 6;

// Shared empty queue that lets the const accessors return a reference for a building without
// queues, with no allocation.
const TrainQueue kNoGroups;

// The table row of a troop or spell at the village's level; a missing one is a failed check.
CharacterEntry* troopRow(const Village* village, unsigned type, const char* function, int line) {
    // The level is looked up by the low eight bits of the type, the row by the full type. A null
    // village takes the same path as a missing row, so callers must be ready for null.
    CharacterEntry* row =
        village ? findCharacter(type, village->getTroopLevel(static_cast<uint8_t>(type))) : nullptr;
    if (!row) engine::failedCheck(kSourcePath, function, line);
    return row;
}

SpellEntry* spellRow(const Village* village, unsigned type, const char* function, int line) {
    SpellEntry* row = village ? findSpell(type, village->getSpellLevel(static_cast<uint8_t>(type))) : nullptr;
    if (!row) engine::failedCheck(kSourcePath, function, line);
    return row;
}

// These are macros so that __func__ and __LINE__ name the calling method in a failed check, not
// the helper.
#define TROOP_ROW(type) troopRow(village_, (type), __func__, __LINE__)
#define SPELL_ROW(type) spellRow(village_, (type), __func__, __LINE__)

// The pointer leads into the vector, so it is good only until the queue next grows or erases a
// group.
TrainGroup* findGroup(TrainQueue& queue, unsigned type) {
    auto it =
        std::find_if(queue.begin(), queue.end(), [type](const TrainGroup& g) { return g.type == type; });
    return it == queue.end() ? nullptr : &*it;
}

unsigned groupCount(const TrainQueue& queue, unsigned type) {
    for (const TrainGroup& g : queue)
        if (g.type == type) return g.count;
    return 0;
}

// A type already queued joins its existing group and keeps that group's place: A x2, B x1 plus one
// A gives A x3, B x1, not a new group at the end.
void addSome(TrainQueue& queue, unsigned type, unsigned count) {
    if (TrainGroup* g = findGroup(queue, type)) {
        g->count += count;
    } else {
        queue.push_back({type, count});
    }
}

// Groups at zero are removed in one pass and the order of the others is kept, which the head-first
// training relies on.
void dropEmptied(TrainQueue& queue) {
    queue.erase(std::remove_if(queue.begin(), queue.end(), [](const TrainGroup& g) { return g.count == 0; }),
                queue.end());
}

// One less of a type; false when the queue holds none. The current seconds restart when the head
// group went.
bool removeOne(TrainQueue& queue, unsigned type, uint32_t& current) {
    // A type has at most one group when the queue is filled through addSome, so the first match is
    // the whole stock of that type.
    auto it =
        std::find_if(queue.begin(), queue.end(), [type](const TrainGroup& g) { return g.type == type; });
    if (it == queue.end()) return false;
    if (--it->count == 0) {
        // Zero tells the caller to load the new head's time. While the head group still has items,
        // the clock keeps running: taking one from a head of three leaves the seconds as they
        // were.
        if (it == queue.begin()) current = 0;
        queue.erase(it);
    }
    return true;
}

// The total less what the head item has already done.
uint32_t lessHeadDone(uint32_t total, uint32_t headTime, uint32_t current) {
    // With five items of 20 seconds and 15 left on the head, 5 are done, so a total of 100 becomes
    // 95. Both subtractions stop at zero because unsigned values would wrap round, for instance
    // when the head's time has dropped below the seconds left.
    const uint32_t done = headTime > current ? headTime - current : 0;
    return total > done ? total - done : 0;
}

uint32_t freeCampSpace(const Village* village) { return village ? village->getFreeHouseingSpace() : 0; }

}  // namespace

// The queues are created on first use. Code that only reads should go through the const accessors
// or test queues_, so that asking a question does not allocate.
BuildingQueues& Building::queues() {
    if (!queues_) queues_ = std::make_unique<BuildingQueues>();
    return *queues_;
}

const TrainQueue& Building::troopTrainQueue() const { return queues_ ? queues_->troops : kNoGroups; }
const TrainQueue& Building::finishedTroopQueue() const {
    return queues_ ? queues_->finishedTroops : kNoGroups;
}
const TrainQueue& Building::spellTrainQueue() const { return queues_ ? queues_->spells : kNoGroups; }

// ---- barrack ----

void Building::addTroopTrain(unsigned type, unsigned count) {
    // A zero count must stop here, or it would leave an empty group in the queue, and the queue
    // would no longer test as empty.
    if (count == 0) return;
    BuildingQueues& q = queues();
    // Only the first group starts the clock; adding behind a running head must not restart it. The
    // test has to come before addSome, which makes the queue non-empty.
    if (q.troops.empty()) q.currentSeconds = getTroopTrainTime(type);
    addSome(q.troops, type, count);
    recalculateTotalTroopTrainTime();
}

void Building::removeTroopTrain(unsigned type) {
    BuildingQueues& q = queues();
    if (!removeOne(q.troops, type, q.currentSeconds)) {
        engine::log("building:%s not exist troop:%d\n", getName(), type);
        return;
    }
    // Once the head group is gone, the next group becomes the head and starts at its full time.
    if (q.currentSeconds == 0 && !q.troops.empty())
        q.currentSeconds = getTroopTrainTime(q.troops.front().type);
    recalculateTotalTroopTrainTime();
}

// Sums the full time of the queue, the head included: two troops of 20 seconds and one of 30 give
// 70. The head's progress is taken off separately in troopTrainUpdate.
void Building::recalculateTotalTroopTrainTime() {
    BuildingQueues& q = queues();
    uint32_t total = 0;
    for (const TrainGroup& g : q.troops) total += g.count * getTroopTrainTime(g.type);
    q.totalSeconds = total;
}

// A negative table time counts as zero, since the cast to unsigned would turn it into a huge
// duration. A missing row also gives zero.
unsigned Building::getTroopTrainTime(unsigned type) const {
    const CharacterEntry* row = TROOP_ROW(type);
    return row ? static_cast<unsigned>(std::max<int16_t>(row->TrainingTime, 0)) : 0;
}

unsigned Building::getTroopTrainNumber(unsigned type) const { return groupCount(troopTrainQueue(), type); }

unsigned Building::getTroopTrainHouseingSpace() const {
    unsigned space = 0;
    for (const TrainGroup& g : troopTrainQueue()) {
        if (const CharacterEntry* row = TROOP_ROW(g.type)) space += g.count * row->HouseingSpace;
    }
    return space;
}

// Without a table entry the capacity is zero, so the barrack reports itself full and an empty
// queue does not count as room.
bool Building::troopTrainFull() const {
    return getTroopTrainHouseingSpace() >= (getEntry() ? getEntry()->UnitProduction : 0u);
}

// The result is signed so that a queue larger than the capacity shows as a negative number: 20
// places and 25 queued give -5.
int Building::getTroopLeftHouseingSpace() const {
    const int production = getEntry() ? getEntry()->UnitProduction : 0;
    return production - static_cast<int>(getTroopTrainHouseingSpace());
}

bool Building::troopTrainEmpty() const { return troopTrainQueue().empty(); }

CharacterEntry* Building::firstTrainTroop() const {
    return troopTrainEmpty() ? nullptr : TROOP_ROW(troopTrainQueue().front().type);
}

// True only for the very last troop: one group with one troop in it. Two groups of one troop each
// give false.
bool Building::checkTroopTrainTypeNumberOnce() const {
    const TrainQueue& queue = troopTrainQueue();
    return queue.size() == 1 && queue.front().count == 1;
}

// Camps count as full in two ways: no place is left at all, or the head troop does not fit. With 3
// places free and a head that needs 5, training is held although the camps are not packed.
bool Building::troopCampFull() const {
    if (!village_) return false;
    if (village_->getCurrentHouseingSpace() == village_->getTotalHouseingSpace()) return true;
    const CharacterEntry* head = firstTrainTroop();
    return head && freeCampSpace(village_) < head->HouseingSpace;
}

void Building::troopTrainUpdate(unsigned seconds) {
    // An idle barrack leaves here, so it neither allocates queues nor sends a countdown.
    if (troopTrainEmpty() || !village_) return;
    BuildingQueues& q = queues();
    // Looked up afresh at each call, because the head changes as troops leave the queue.
    const auto headSpace = [this] {
        const CharacterEntry* head = firstTrainTroop();
        return head ? head->HouseingSpace : 0u;
    };
    // One head troop leaves for the camps; observers may touch the queue meanwhile.
    const auto finishHead = [this, &q] {
        // The type is copied first, since the calls below may change the queue and the group it
        // was read from. The count drops before the village is told, so anyone reading the queue
        // during those calls finds this troop already gone.
        const uint32_t type = q.troops.front().type;
        --q.troops.front().count;
        village_->notifyDecreaseTrainTroop(getId(), type);
        village_->finishTrainTroop(this, type, false);
        dropEmptied(q.troops);
    };
    // A clock at zero on entry means the head finished in an earlier update and was held back. It
    // needs space, not more time, so it is tried before any of the new seconds are spent.
    if (q.currentSeconds == 0) {
        if (freeCampSpace(village_) < headSpace()) {
            village_->notifyCampFullTrainStop(getId());
            return;
        }
        finishHead();
        if (!q.troops.empty()) q.currentSeconds = getTroopTrainTime(q.troops.front().type);
    }
    // One call can finish several troops. With 50 seconds, 20 on the clock and further troops of
    // 20 each, the first two leave and the third ends at 10 seconds left, provided the camps have
    // room.
    while (seconds > 0 && !q.troops.empty()) {
        if (seconds < q.currentSeconds) {
            q.currentSeconds -= seconds;
            seconds = 0;
        } else {
            seconds -= q.currentSeconds;
            q.currentSeconds = 0;
        }
        // The seconds are used up whenever the clock is still running, so this continue ends the
        // loop.
        if (q.currentSeconds != 0) continue;
        // Leaving with the clock at zero marks the head as done but waiting; the next update picks
        // it up in the branch before the loop. Seconds not yet spent are dropped.
        if (freeCampSpace(village_) < headSpace()) break;
        finishHead();
        // The last troop may just have left, and front() on an empty vector is undefined.
        if (q.troops.empty()) break;
        q.currentSeconds = getTroopTrainTime(q.troops.front().type);
    }
    // The total is rebuilt from the queue and then reduced by the head's progress: three troops of
    // 20 seconds with 15 on the clock give 60 - 5 = 55.
    recalculateTotalTroopTrainTime();
    if (!q.troops.empty())
        q.totalSeconds =
            lessHeadDone(q.totalSeconds, getTroopTrainTime(q.troops.front().type), q.currentSeconds);
    if (getShowContDownTag()) village_->notifyTrainCountdown(getId(), q.currentSeconds, q.totalSeconds);
}

void Building::gemFinishTroopTrain() {
    // Nothing reaches the camps here. The troops only change queues, and TroopTrainQueue delivers
    // them as space allows.
    BuildingQueues& q = queues();
    // Troops still waiting from an earlier finish stay ahead of these.
    q.finishedTroops.insert(q.finishedTroops.end(), q.troops.begin(), q.troops.end());
    q.troops.clear();
}

void Building::TroopTrainQueue() {
    if (finishedTroopQueue().empty() || !village_) return;
    BuildingQueues& q = queues();
    unsigned moved = 0;
    // Stops at the limit per call or at the first troop that does not fit. Troops behind it wait
    // even if they are smaller, which keeps the order.
    while (!q.finishedTroops.empty() && moved < kTroopsPerFrame) {
        const uint32_t type = q.finishedTroops.front().type;
        const CharacterEntry* row = TROOP_ROW(type);
        // A troop without a table row needs no space here, so it cannot block the queue for good.
        if (freeCampSpace(village_) < (row ? row->HouseingSpace : 0u)) break;
        village_->notifyDecreaseTrainTroop(getId(), type);
        village_->finishTrainTroop(this, type, true);
        // The village calls may have changed the queue, so the head is checked again before the
        // count goes down. Otherwise a different group could lose a troop, or front() could be
        // read on an empty queue.
        if (!q.finishedTroops.empty() && q.finishedTroops.front().type == type)
            --q.finishedTroops.front().count;
        dropEmptied(q.finishedTroops);
        ++moved;
    }
    // The countdown is sent only once the last paid troop has left.
    if (!q.finishedTroops.empty()) return;
    // A queue asked for since the finish keeps its own count-down.
    if (q.troops.empty()) {
        q.currentSeconds = 0;
        q.totalSeconds = 0;
    }
    village_->notifyTrainCountdown(getId(), q.currentSeconds, q.totalSeconds);
}

// ---- army camp ----

unsigned Building::getTroopHouseingSpace() const {
    // Counts living units assigned to this camp by its id, not troops in training. Units without
    // an entry add nothing.
    unsigned space = 0;
    if (!village_) return 0;
    for (const auto& [id, u] : village_->units()) {
        if (u->getArmyCampId() == getId() && u->getEntry()) space += u->getEntry()->HouseingSpace;
    }
    return space;
}

// A camp's limit is HouseingSpace, while a barrack's queue is measured against UnitProduction.
bool Building::troopFull() const {
    return getTroopHouseingSpace() >= (getEntry() ? getEntry()->HouseingSpace : 0u);
}

// ---- spell forge ----

void Building::addSpellTrain(unsigned type) {
    // As with troops, only a spell added to an empty queue sets the clock. The state change comes
    // last and goes through the virtual setter, so a spell forge also tells its observer.
    BuildingQueues& q = queues();
    if (q.spells.empty()) q.currentSeconds = getSpellTrainTime(type);
    addSome(q.spells, type, 1);
    recalculateTotalSpellTrainTime();
    setBuildingState(BUILDING_STATE_WORKING);
}

void Building::removeSpellTrain(unsigned type) {
    BuildingQueues& q = queues();
    if (!removeOne(q.spells, type, q.currentSeconds)) {
        engine::log("building:%s not exist spell:%d\n", getName(), type);
        return;
    }
    if (q.currentSeconds == 0 && !q.spells.empty())
        q.currentSeconds = getSpellTrainTime(q.spells.front().type);
    recalculateTotalSpellTrainTime();
    // The forge rests only when the last spell is gone; removing one of several leaves it working.
    if (q.spells.empty()) setBuildingState(BUILDING_STATE_IDLE);
}

void Building::recalculateTotalSpellTrainTime() {
    BuildingQueues& q = queues();
    uint32_t total = 0;
    for (const TrainGroup& g : q.spells) total += g.count * getSpellTrainTime(g.type);
    q.totalSeconds = total;
}

unsigned Building::getSpellTrainTime(unsigned type) const {
    const SpellEntry* row = SPELL_ROW(type);
    return row ? row->TrainingTime : 0;
}

unsigned Building::getSpellTrainNumber(unsigned type) const { return groupCount(spellTrainQueue(), type); }

bool Building::spellTrainEmpty() const { return spellTrainQueue().empty(); }

SpellEntry* Building::firstTrainSpell() const {
    return spellTrainEmpty() ? nullptr : SPELL_ROW(spellTrainQueue().front().type);
}

// Each spell takes one place whatever its type, so the space used is simply the number queued.
unsigned Building::getSpellTrainHouseingSpace() const {
    unsigned n = 0;
    for (const TrainGroup& g : spellTrainQueue()) n += g.count;
    return n;
}

bool Building::spellTrainFull() const {
    return getSpellTrainHouseingSpace() >= (getEntry() ? getEntry()->HouseingSpace : 0u);
}

// Works like troopTrainUpdate, but the limit is the number of finished spells the village may
// hold, not camp space. This building's own entry supplies that limit.
void Building::spellTrainUpdate(float seconds) {
    if (spellTrainEmpty() || !village_) return;
    BuildingQueues& q = queues();
    const uint32_t capacity = getEntry() ? getEntry()->HouseingSpace : 0;
    // One head spell is brewed; false when the queue is empty afterwards (the forge rests).
    const auto finishHead = [this, &q] {
        const uint32_t type = q.spells.front().type;
        --q.spells.front().count;
        village_->notifyDecreaseTrainSpell(getId(), type);
        village_->finishSpellTrain(this, type);
        dropEmptied(q.spells);
        if (!q.spells.empty()) return true;
        // Both times are cleared before the state changes, so an observer of the idle state does
        // not find an old countdown.
        q.currentSeconds = 0;
        q.totalSeconds = 0;
        setBuildingState(BUILDING_STATE_IDLE);
        return false;
    };
    // A finished spell that found no room waits with its clock at zero and is tried again here.
    // Nothing else happens until there is room.
    if (q.currentSeconds == 0) {
        if (village_->getSpellHouseingSpace() >= capacity) return;
        if (!finishHead()) return;
        q.currentSeconds = getSpellTrainTime(q.spells.front().type);
    }
    while (seconds > 0 && !q.spells.empty()) {
        // The comparison includes equality, so a spell with exactly the given seconds left is
        // finished in this call and not in the next.
        if (seconds >= static_cast<float>(q.currentSeconds)) {
            seconds -= static_cast<float>(q.currentSeconds);
            q.currentSeconds = 0;
        } else {
            q.currentSeconds = static_cast<uint32_t>(static_cast<float>(q.currentSeconds) - seconds);
            seconds = 0;
        }
        if (q.currentSeconds != 0) continue;
        // Room is asked for again before each spell, since every finished one may have taken a
        // place.
        if (village_->getSpellHouseingSpace() >= capacity) break;
        if (!finishHead()) break;
        q.currentSeconds = getSpellTrainTime(q.spells.front().type);
    }
    // The same two steps as for troops: first the full sum, then less what the head has already
    // done.
    recalculateTotalSpellTrainTime();
    if (!q.spells.empty())
        q.totalSeconds =
            lessHeadDone(q.totalSeconds, getSpellTrainTime(q.spells.front().type), q.currentSeconds);
    village_->notifyTrainCountdown(getId(), q.currentSeconds, q.totalSeconds);
}

void Building::gemFinishSpellTrain() {
    // Unlike spellTrainUpdate, this makes no check for room: the whole queue is handed over at
    // once.
    if (!village_) return;
    BuildingQueues& q = queues();
    const TrainQueue brewing = q.spells;  // observers may touch the queue while it is brewed
    for (const TrainGroup& g : brewing) {
        for (uint32_t i = 0; i < g.count; ++i) {
            village_->notifyDecreaseTrainSpell(getId(), g.type);
            village_->finishSpellTrain(this, g.type);
            // The live queue is searched by type each time, because the copy's positions may no
            // longer match it. The test for a positive count keeps the unsigned count from
            // wrapping if an observer has already removed the spell.
            if (TrainGroup* left = findGroup(q.spells, g.type); left && left->count > 0) --left->count;
        }
    }
    dropEmptied(q.spells);
    if (q.spells.empty()) {
        q.currentSeconds = 0;
        q.totalSeconds = 0;
        setBuildingState(BUILDING_STATE_IDLE);
    } else {
        q.currentSeconds = 0;
        recalculateTotalSpellTrainTime();
    }
    village_->notifyTrainCountdown(getId(), q.currentSeconds, q.totalSeconds);
}

// ---- laboratory ----

void Building::addTroopResearch(unsigned type, unsigned value) {
    // emplace leaves an existing entry alone, so a second request for the same type is logged and
    // the running countdown is kept.
    if (!queues().troopResearch.emplace(type, value).second) engine::log("exist troop research:%d\n", type);
}

void Building::addSpellResearch(unsigned type, unsigned value) {
    if (!queues().spellResearch.emplace(type, value).second) engine::log("exist troop research:%d\n", type);
}

void Building::removeTroopResearch(unsigned type) {
    if (queues().troopResearch.erase(type) == 0) engine::log("not exist troop research:%d\n", type);
}

void Building::removeSpellResearch(unsigned type) {
    if (queues().spellResearch.erase(type) == 0) engine::log("not exist troop research:%d\n", type);
}

// Looks at troop researches only; the second argument has no effect on the answer.
bool Building::checkContainResearchItem(unsigned type, unsigned char) const {
    return queues_ && queues_->troopResearch.count(type) != 0;
}

// An absent research also reads as zero, so checkContainResearchItem is the way to tell whether
// one is running.
unsigned Building::getTroopResearchCountdown(unsigned type) const {
    if (!queues_) return 0;
    auto it = queues_->troopResearch.find(type);
    return it == queues_->troopResearch.end() ? 0 : it->second;
}

unsigned Building::getSpellResearchCountdown(unsigned type) const {
    if (!queues_) return 0;
    auto it = queues_->spellResearch.find(type);
    return it == queues_->spellResearch.end() ? 0 : it->second;
}

unsigned Building::getTroopResearchNumber() const {
    return queues_ ? static_cast<unsigned>(queues_->troopResearch.size()) : 0;
}

unsigned Building::getSpellResearchNumber() const {
    return queues_ ? static_cast<unsigned>(queues_->spellResearch.size()) : 0;
}

// The map is sorted by type, so with several researches this is the lowest type, not the one
// started first. Zero means none.
unsigned Building::getResearchTroopType() const {
    return queues_ && !queues_->troopResearch.empty() ? queues_->troopResearch.begin()->first : 0;
}

unsigned Building::getNeedTroopResearchCountdown() const {
    if (!queues_ || queues_->troopResearch.empty()) {
        engine::log("not exist troop research\n");
        return 0;
    }
    const unsigned type = queues_->troopResearch.begin()->first;
    const uint8_t level = village_ ? village_->getTroopLevel(static_cast<uint8_t>(type)) : 0;
    const CharacterEntry* next = findCharacter(type, static_cast<uint8_t>(level + 1));
    // Table hours become seconds, so 2 hours give 7200; negative hours count as zero.
    return next ? static_cast<unsigned>(std::max<int16_t>(next->UpgradeTimeH, 0)) * 3600u : 0;
}

// On entry the map holds start times, and afterwards seconds left. A start at 1000, now 4600 and a
// duration of 7200 leave 3600. A second call would take those 3600 for a start time, so it must
// run once per loaded set of start times.
void Building::setTroopResearchCountdown(unsigned now) {
    const Village* home = homeVillage ? homeVillage : village_;
    for (auto& [type, value] : queues().troopResearch) {
        // A start time later than now counts as nothing elapsed, where a plain unsigned
        // subtraction would give a huge value and end the research.
        const uint32_t elapsed = now > value ? now - value : 0;
        const CharacterEntry* row = troopRow(home, type, __func__, __LINE__);
        const uint32_t duration =
            row ? static_cast<uint32_t>(std::max<int16_t>(row->UpgradeTimeH, 0)) * 3600u : 0;
        // Overdue research keeps one second, so it ends through troopResearchUpdate, which tells
        // the village, and not silently here.
        value = elapsed >= duration ? 1 : duration - elapsed;
    }
}

// Writes the same remaining time to the running researches and skips types without a table row.
void Building::stopTroopResearchUpdate(unsigned value) {
    for (auto& [type, left] : queues().troopResearch) {
        if (TROOP_ROW(type)) left = value;
    }
}

void Building::setSpellResearchCountdown(unsigned now) {
    for (auto& [type, value] : queues().spellResearch) value = now - value;
}

void Building::troopResearchUpdate(unsigned seconds) {
    // Tests queues_ directly, so updating a building that has never had work does not create
    // queues for it.
    if (!village_ || !queues_) return;
    for (auto& [type, left] : queues_->troopResearch) {
        left = left > seconds ? left - seconds : 0;
        if (left == 0) {
            const unsigned done = type;  // the village drops the entry
            village_->finishTroopResearch(this, done, true);
            // The loop cannot go on, because dropping the entry invalidates the iterator it stands
            // on.
            return;
        }
        village_->notifyResearchCountdown(getId(), type, static_cast<float>(left), 0);
    }
}

void Building::spellResearchUpdate(unsigned seconds) {
    if (!village_ || !queues_) return;
    for (auto& [type, left] : queues_->spellResearch) {
        left = left > seconds ? left - seconds : 0;
        if (left == 0) {
            // Copied for the same reason as with troops: type refers to the key inside the map
            // entry, which may be gone before the call returns.
            const unsigned done = type;
            village_->finishSpellResearch(this, done, true);
            return;
        }
        // The last argument is 1 for a spell where the troop update passes 0.
        village_->notifyResearchCountdown(getId(), type, static_cast<float>(left), 1);
    }
}

// ---- unlock lists ----

void Building::getNextLevelUnlockUnit(std::vector<unsigned>& types) const {
    // At the top level there is no next row, and the list is left as it came. Results are
    // appended, so the caller has to pass an empty vector to get only this building's unlocks.
    const unsigned next = getLevel() + 1u;
    if (!findBuilding(getType(), static_cast<uint8_t>(next))) return;
    for (unsigned type = kUnitBarbarian; type <= kUnitTolvak; ++type) {
        const CharacterEntry* row = findCharacter(type, 1);
        // Equality picks only what the next step brings: a building at level 3 lists the troops
        // that need exactly level 4, not those it already has.
        if (row && row->BarrackLevel == next) types.push_back(type);
    }
}

void Building::getNextLevelUnlockSpell(std::vector<unsigned>& types) const {
    const unsigned next = getLevel() + 1u;
    if (!findBuilding(getType(), static_cast<uint8_t>(next))) return;
    // Same rule as for troops, over spell types 1 to 3; a type without a level 1 row is passed
    // over.
    for (unsigned type = 1; type <= 3; ++type) {
        const SpellEntry* row = findSpell(type, 1);
        if (row && row->SpellForgeLevel == next) types.push_back(type);
    }
}

}  // namespace Game
