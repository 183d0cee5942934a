// The home army: troop levels and counts, housing space, the barracks' training requests, a troop
// leaving a queue, the army template with quick training, the army's records of the login stream
// and the training events. The units standing for the troops are made by the village
// (VillageUnits.cpp) through the unit port.
#include "Village/VillageArmy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/VIPTable.h"
#include "Village/Building/Building.h"
#include "Village/GemPrices.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillageDialogs.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Unit/Unit.h"
#include "Village/VillagePlayer.h"
#include "Village/VillageQuests.h"
#include "engine/log.h"

namespace Game {

namespace {

using Event = VillagePlatformPort::Event;

constexpr uint8_t kTopTroopType = kUnitTolvak;  // the troops a barrack trains: 1 to 9
constexpr uint32_t kQuickTrainingQuest = 17;

// Both ends count as troops. The stream readers below test a record's type with it before they use
// the record, so a type outside the range is logged and skipped.
bool isTroopType(uint32_t type) { return type >= kUnitBarbarian && type <= kUnitDragon; }

bool isBarrack(const Building* b) { return b && b->getBuildingType() == kBuildingBarrack; }

// Training, cancelling and finishing share this one record and differ just in the message id. The
// type is narrowed to a byte.
void sendTroopRequest(protocol::MessageId id, uint16_t building, uint32_t type) {
    sendRecord(protocol::troop_train_request{{4, id}, building, static_cast<uint8_t>(type)});
}

// Rounds up, so a countdown with 0.2 seconds left still shows 1 and reaches 0 only when the time
// is over. Zero and negative times give 0, as converting a negative float to an unsigned type is
// undefined.
uint32_t wholeSeconds(float seconds) { return seconds > 0 ? static_cast<uint32_t>(std::ceil(seconds)) : 0; }

// Takes `count` off a type's entry, dropping it at 0.
void subtract(std::map<uint32_t, uint32_t>& troops, uint32_t type, uint32_t count) {
    auto it = troops.find(type);
    if (it == troops.end()) return;
    // Stops at 0, as the unsigned difference would wrap: 5 taken off 3 gives 0, not a huge count.
    it->second = it->second > count ? it->second - count : 0;
    if (it->second == 0) troops.erase(it);
}

// The key holds the type above the low 16 bits and the level in them: type 3 at level 2 is 3 *
// 65536 + 2 = 196610. The loops over the troops take it apart again with key >> 16 and key &
// 0xFFFF.
constexpr uint32_t troopKey(uint32_t type, uint32_t level) { return Army::troopKey(type, level); }

// An unknown id gives null, which isBarrack also refuses, so a caller needs one test for both
// cases.
Building* findBuilding(const BuildingSet& set, uint16_t id) {
    auto it = set.buildings.find(id);
    return it == set.buildings.end() ? nullptr : it->second;
}

Building* firstBuilding(const BuildingSet& set, BuildingType type) {
    for (const auto& [id, b] : set.buildings) {
        if (b->getBuildingType() == type) return b;
    }
    return nullptr;
}

// Caps a sum at the top of 32 bits. A plain cast would turn 4294967296 into 0, and a huge price
// would look free.
uint32_t clamp32(uint64_t v) { return static_cast<uint32_t>(std::min<uint64_t>(v, UINT32_MAX)); }

}  // namespace

// ---- queries ----

bool ArmyView::troopCosts(const std::map<uint32_t, uint32_t>& troops, uint64_t& gold,
                          uint64_t& elixir) const {
    // Both sums start from 0 here, so what the caller had in them does not count.
    gold = elixir = 0;
    for (const auto& [type, count] : troops) {
        const CharacterEntry* row = findCharacter(type, getTroopLevel(static_cast<uint8_t>(type)));
        // A type without a row at its present level adds nothing to the cost and does not stop the
        // count.
        if (!row) continue;
        // The count is widened before the product: 200000 troops at 30000 each cost 6000000000,
        // which does not fit in 32 bits.
        const uint64_t cost = uint64_t{count} * row->TrainingCost;
        if (row->TrainingResource == kResourceGold) {
            gold += cost;
        } else if (row->TrainingResource == kResourceElixir) {
            elixir += cost;
        } else {
            // The sums hold only the types before this one when false is returned, so they are not
            // a full price then.
            engine::log("unknown train res type:%d\n", row->TrainingResource);
            return false;
        }
    }
    return true;
}

// 0 stands for a type the player has no level for. The training methods refuse such a type, and
// saving the template leaves it out.
uint8_t ArmyView::getTroopLevel(uint8_t type) const {
    auto it = army_.troopLevels.find(type);
    if (it == army_.troopLevels.end()) {
        engine::log("not found troop:%d type\n", type);
        return 0;
    }
    return it->second;
}

// Counts one level only; the overload below adds the levels up.
uint32_t ArmyView::getTroopNumber(uint32_t type, uint8_t level) const {
    auto it = army_.troops.find(troopKey(type, level));
    return it == army_.troops.end() ? 0 : it->second;
}

// Troops of one type can lie under several keys, as each is counted under the level it had when it
// was trained or loaded. With 5 at level 3 and 2 at level 4 the answer is 7. Levels above 19 are
// not looked at.
uint32_t ArmyView::getTroopNumber(uint32_t type) const {
    uint32_t n = 0;
    for (uint8_t level = 1; level <= 19; ++level) n += getTroopNumber(type, level);
    return n;
}

uint32_t ArmyView::getCurrentHouseingSpace() const {
    uint32_t space = 0;
    for (const auto& [key, count] : army_.troops) {
        // The row is looked up at the troop's own level, not at the player's present one. A key
        // without a row takes no space.
        if (const CharacterEntry* row = findCharacter(key >> 16, static_cast<uint8_t>(key & 0xFFFF)))
            space += count * row->HouseingSpace;
    }
    return space;
}

// A camp being built gives no space, so the total can fall while the army stays the same. With two
// camps of 20, one of them being built, and a VIP Population of 5, the total is 25.
uint32_t ArmyView::getTotalHouseingSpace() const {
    uint32_t space = 0;
    for (const auto& [id, b] : buildings_.buildings) {
        if (b->getBuildingType() == kBuildingArmyCamp && !b->isConstructBuilding() && b->getEntry())
            space += b->getEntry()->HouseingSpace;
    }
    if (const VIPEntry* vip = findVIP(vipLevel_)) space += vip->Population;
    return space;
}

// Adds up the space of the troops still queued, not the space the barracks could take. Barracks
// being built are left out.
uint32_t ArmyView::getTotalTrainingHouseingSpace() const {
    uint32_t space = 0;
    for (const auto& [id, b] : buildings_.buildings) {
        if (isBarrack(b) && !b->isConstructBuilding()) space += b->getTroopTrainHouseingSpace();
    }
    return space;
}

uint32_t ArmyView::getFreeHouseingSpace() const {
    const uint32_t total = getTotalHouseingSpace();
    const uint32_t current = getCurrentHouseingSpace();
    // The army can be larger than its camps, for instance while one of them is being built. With a
    // total of 40 and 45 in use the free space is 0 instead of a wrapped number.
    return total > current ? total - current : 0;
}

// Reads the map directly rather than through getTroopLevel, so a missing type is not logged, and a
// missing or zero level is given as 1. Each type up to kTopTroopType gets an entry; other entries
// of the caller's map stay.
void ArmyView::getAllTroopArray(std::map<uint32_t, uint32_t>& levels) const {
    for (uint8_t type = kUnitBarbarian; type <= kTopTroopType; ++type) {
        auto it = army_.troopLevels.find(type);
        levels[type] = it == army_.troopLevels.end() || it->second == 0 ? 1 : it->second;
    }
}

// The result is used as a set: each type the barrack's level allows gets the value 1, whatever the
// player's own level is. Types it does not allow are not erased, so the caller should pass an
// empty map. A null barrack changes nothing.
void ArmyView::getTroopLevelArray(const Building* barrack, std::map<uint32_t, uint32_t>& levels) {
    if (!barrack) return;
    for (uint8_t type = kUnitBarbarian; type <= kTopTroopType; ++type) {
        const CharacterEntry* row = findCharacter(type, 1);
        if (row && row->BarrackLevel <= barrack->getLevel()) levels[type] = 1;
    }
}

Building* ArmyView::getMaxLevelBarrack() const {
    Building* best = nullptr;
    for (const auto& [id, b] : buildings_.buildings) {
        // The strict comparison keeps the earlier barrack when two have the same level. Without a
        // barrack the result is null.
        if (isBarrack(b) && (!best || b->getLevel() > best->getLevel())) best = b;
    }
    return best;
}

// Takes the first camp with room left. For a troop of 5 and camps of 20 holding 18 and 15, the
// first would need 23 and is passed over, the second comes to exactly 20 and is taken. A null row
// asks for no space.
Building* ArmyView::allocateTroopArmy(const CharacterEntry* row) const {
    const uint32_t space = row ? row->HouseingSpace : 0;
    Building* first = nullptr;
    for (const auto& [id, b] : buildings_.nonWallBuildingArray) {
        if (b->getBuildingType() != kBuildingArmyCamp) continue;
        if (!first) first = b;
        if (b->getEntry() && b->getEntry()->HouseingSpace >= b->getTroopHouseingSpace() + space) return b;
    }
    // When every camp is full the first one still takes the unit. Null means there is no camp at
    // all.
    return first;
}

Building* ArmyView::allocateTroopArmy(const Unit* unit) const {
    return allocateTroopArmy(unit ? unit->getEntry() : nullptr);
}

// ---- training requests ----

bool VillageArmy::payGemsToFinish(uint32_t price) {
    // The sign is tested before the cast: -1 gem as an unsigned number would pay for everything.
    if (record_.gem < 0 || static_cast<uint32_t>(record_.gem) < price) {
        dialogs::showPrompt(uiLabelFind("WARNNING_GEM_NOT_ENOUGH"));
        return false;
    }
    // A short-lived player over the same record and observers, so the gems change in this
    // village's own record and its observers are told.
    VillagePlayer player(record_, observers_);
    // The cap keeps the price within int before it is negated.
    player.addGem(-static_cast<int>(std::min<uint32_t>(price, INT32_MAX)));
    player.notifyChangeGem();
    return true;
}

// Gives back the cost and tells the observers. For another resource it returns false with nothing
// changed, which lets decreaseTroopTrain call it before it touches the queue.
bool VillageArmy::refundTraining(uint8_t resource, uint32_t cost) {
    if (resource == kResourceGold) {
        resources_.receiveGold(cost);
        resources_.notifyChangeGoldCurrent();
    } else if (resource == kResourceElixir) {
        resources_.receiveElixir(cost);
        resources_.notifyChangeElixirCurrent();
    } else {
        engine::log("unrecognize training_res_type:%d\n", resource);
        return false;
    }
    return true;
}

// All checks come before the payment and the payment before the request, so a refusal at any point
// leaves the queue as it was and sends nothing.
bool VillageArmy::increaseTroopTrain(Building* barrack, uint8_t type) {
    if (!isBarrack(barrack)) {
        engine::log("train troop:%d in a building that is not a barrack\n", type);
        return false;
    }
    const uint8_t level = getTroopLevel(type);
    const CharacterEntry* row = findCharacter(type, level);
    // Level 0 means the player does not have this troop, even if the table should hold a row for
    // it.
    if (!GAME_CHECK_MSG(level != 0 && row, "troop level and row")) return false;
    // The new troop is counted in. With a UnitProduction of 20 and 18 queued, a troop of 2 just
    // fits, while a troop of 5 makes 23 and is refused.
    const uint32_t queued = barrack->getTroopTrainHouseingSpace() + row->HouseingSpace;
    const uint32_t production = barrack->getEntry() ? barrack->getEntry()->UnitProduction : 0;
    if (production < queued) {
        engine::log("currentCapacity:%d, UnitProduction:%d\n", queued, production);
        return false;
    }
    if (barrack->getLevel() < row->BarrackLevel) return false;
    if (!resources_.spendResource(row->TrainingResource, row->TrainingCost, true)) return false;
    sendTroopRequest(protocol::MSG_TRAIN_TROOP, barrack->getId(), type);
    barrack->addTroopTrain(type);
    notifyIncreaseTrainTroop(barrack->getId(), type);
    // Told after the troop is in the queue, so the times are read from the queue that includes it.
    notifyTrainCountdown(barrack->getId(), static_cast<float>(barrack->getTrainCurrentSeconds()),
                         static_cast<float>(barrack->getTrainTotalSeconds()));
    return true;
}

bool VillageArmy::decreaseTroopTrain(Building* barrack, uint8_t type) {
    if (!isBarrack(barrack)) {
        engine::log("cancel troop:%d in a building that is not a barrack\n", type);
        return false;
    }
    const uint8_t level = getTroopLevel(type);
    const CharacterEntry* row = findCharacter(type, level);
    if (!GAME_CHECK_MSG(level != 0 && row, "troop level and row")) return false;
    // Without this test a troop that is not queued would be refunded, and resources would come
    // from nothing.
    if (barrack->getTroopTrainNumber(type) == 0) {
        engine::log("building:%s not exist train troop:%d\n", barrack->getName(), type);
        return false;
    }
    if (!refundTraining(row->TrainingResource, row->TrainingCost)) return false;
    sendTroopRequest(protocol::MSG_CANCEL_TRAIN_TROOP, barrack->getId(), type);
    barrack->removeTroopTrain(type);
    notifyDecreaseTrainTroop(barrack->getId(), type);
    // Decides what the barrack shows after the removal: a running countdown if the camps have room
    // or nothing is left to train, otherwise the stop for full camps. Room is measured by the
    // cancelled troop's size: with 1 place free, a cancelled troop of 5 and others still queued,
    // the stop is told.
    if (getFreeHouseingSpace() >= row->HouseingSpace || barrack->troopTrainEmpty()) {
        notifyTrainCountdown(barrack->getId(), static_cast<float>(barrack->getTrainCurrentSeconds()),
                             static_cast<float>(barrack->getTrainTotalSeconds()));
    } else {
        notifyCampFullTrainStop(barrack->getId());
    }
    return true;
}

bool VillageArmy::gemTroopTrain(Building* barrack) {
    if (!isBarrack(barrack)) return false;
    // The price is taken before the queue is finished, as it comes from the seconds still to
    // train. The same number goes into the request and the event.
    const uint32_t price = gemsForSeconds(barrack->getTrainTotalSeconds());
    if (!payGemsToFinish(price)) return false;
    barrack->gemFinishTroopTrain();
    sendRecord(
        protocol::gem_troop_train_request{{4, protocol::MSG_GEM_TRAIN_TROOP}, barrack->getId(), price});
    villagePlatform().reportEvent(Event::GemTrainTroop, nullptr, static_cast<int>(price));
    return true;
}

// Finishes the queue as gemTroopTrain does and with the same message, but takes no gems and sends
// a price of 0.
bool VillageArmy::freeTroopTrain(Building* barrack) {
    if (!isBarrack(barrack)) return false;
    barrack->gemFinishTroopTrain();
    sendRecord(protocol::gem_troop_train_request{{4, protocol::MSG_GEM_TRAIN_TROOP}, barrack->getId(), 0});
    villagePlatform().reportEvent(Event::FreeTrainTroop, nullptr, 0);
    return true;
}

// Moves a trained troop into the army. With `reported` true the server is not sent the finish
// request; everything else is the same.
void VillageArmy::finishTrainTroop(Building* barrack, uint32_t type, bool reported) {
    if (!barrack) return;
    const uint8_t level = getTroopLevel(static_cast<uint8_t>(type));
    const CharacterEntry* row = findCharacter(type, level);
    if (!GAME_CHECK_MSG(row != nullptr, "trained troop row")) return;
    if (getFreeHouseingSpace() < row->HouseingSpace) return;  // it waits in the queue
    // The troop is counted under the player's level at this moment, not the one at the time of
    // queueing. A first troop of its kind gets a new entry that starts at 0.
    ++armyState_.troops[troopKey(type, level)];
    if (!reported) sendTroopRequest(protocol::MSG_FINISH_TRAIN_TROOP, barrack->getId(), type);
    // The unit starts beside its barrack and is handed over without a camp, unlike the loaded
    // units of unserializeTroops, which start at theirs.
    Unit* unit = armyUnits_.addArmyUnit(
        type, level, transformSmallTilePosToMapPos(barrack->getSmallTilePosSurround()), nullptr);
    notifyTrainTroopComplete(barrack->getId(), unit);
    // The row's name stands in when no unit was made.
    villagePlatform().reportEvent(Event::TroopTrain, unit ? unit->getName() : row->getName(), 0);
}

// ---- the army template ----

std::map<uint32_t, uint32_t> ArmyView::queuedTroops() const {
    std::map<uint32_t, uint32_t> queued;
    for (const auto& [id, b] : buildings_.nonWallBuildingArray) {
        if (!isBarrack(b)) continue;
        // A type can be queued in several groups and in several barracks; all of them add to one
        // entry.
        for (const TrainGroup& g : b->troopTrainQueue()) queued[g.type] += g.count;
    }
    return queued;
}

// Works in three steps: the template's types the player has a level for, less the troops held at
// any level, less the troops queued. With 10 in the template, 4 held and 3 queued, 3 are missing.
// Types with nothing missing are dropped, so an empty map means there is nothing to train.
std::map<uint32_t, uint32_t> ArmyView::missingTemplateTroops() const {
    std::map<uint32_t, uint32_t> missing;
    for (const auto& [type, count] : army_.armyTemplate) {
        auto level = army_.troopLevels.find(static_cast<uint8_t>(type));
        if (level != army_.troopLevels.end() && level->second != 0 && count != 0) missing[type] = count;
    }
    for (auto it = missing.begin(); it != missing.end();) {
        const uint32_t held = getTroopNumber(it->first);
        it->second = it->second > held ? it->second - held : 0;
        // Erasing invalidates the iterator, so the walk goes on from the one that erase returns.
        it = it->second == 0 ? missing.erase(it) : std::next(it);
    }
    for (const auto& [type, count] : queuedTroops()) subtract(missing, type, count);
    return missing;
}

// Makes the present army the template and sends it. The local template adds the levels of a type
// together, while the request keeps one record for each type and level. An empty army clears the
// template and sends a head with a count of 0.
bool VillageArmy::saveTroopTrainTemplate() {
    armyState_.armyTemplate.clear();
    std::vector<protocol::troops_record_entry> records;
    for (const auto& [key, count] : army_.troops) {
        const uint32_t type = key >> 16;
        if (getTroopLevel(static_cast<uint8_t>(type)) == 0) continue;
        armyState_.armyTemplate[type] += count;
        // The record's count has 16 bits, so more than 65535 troops are sent as 65535; the local
        // template keeps the full number.
        records.push_back({static_cast<uint8_t>(type), static_cast<uint8_t>(key & 0xFFFF),
                           static_cast<uint16_t>(std::min<uint32_t>(count, 0xFFFF))});
    }
    // The frame is the head followed directly by the records, and its first field carries the
    // length of the whole frame.
    const size_t size =
        sizeof(protocol::troop_template_head) + records.size() * sizeof(protocol::troops_record_entry);
    std::vector<uint8_t> frame(size);
    const protocol::troop_template_head head{{static_cast<uint16_t>(size), protocol::MSG_SAVE_TRAIN_TEMPLATE},
                                             static_cast<uint16_t>(records.size())};
    std::memcpy(frame.data(), &head, sizeof head);
    // An empty vector may give a null pointer, which memcpy must not get even for a length of 0.
    if (!records.empty())
        std::memcpy(frame.data() + sizeof head, records.data(),
                    records.size() * sizeof(protocol::troops_record_entry));
    requestSink().sendRequest(frame.data(), frame.size());
    return true;
}

// Prices only what is still missing, in one resource. An empty template, another resource or a
// failed count of the costs gives 0.
uint32_t ArmyView::getTroopTrainTemplateCost(uint8_t resource) const {
    if (army_.armyTemplate.empty()) return 0;
    uint64_t gold = 0, elixir = 0;
    if (!troopCosts(missingTemplateTroops(), gold, elixir)) return 0;
    if (resource == kResourceGold) return clamp32(gold);
    if (resource == kResourceElixir) return clamp32(elixir);
    return 0;
}

// Queues the missing troops of the template over the barracks. True does not promise that all were
// queued: what finds no room is logged and left out.
bool VillageArmy::buildTroopTrainTemplate() {
    VillageQuests::syncQuestEvent(kQuickTrainingQuest, 0, 1);
    if (army_.armyTemplate.empty()) {
        dialogs::showPrompt(uiLabelFind("WARNNING_UNAVAILABLE_TROOP_TRAIN_TEMPLATE"));
        return false;
    }
    // Looks at the held troops only. A complete army returns before the hint is shown; if the rest
    // is merely queued already, the hint is shown and the method ends at the empty `missing`.
    bool anyNotHeld = false;
    for (const auto& [type, count] : army_.armyTemplate) {
        auto level = army_.troopLevels.find(static_cast<uint8_t>(type));
        if (level != army_.troopLevels.end() && level->second != 0 && count > getTroopNumber(type))
            anyNotHeld = true;
    }
    if (!anyNotHeld) return true;
    dialogs::showPrompt(uiLabelFind("HINT_QUICK_TRAINING"));
    const std::map<uint32_t, uint32_t> missing = missingTemplateTroops();
    if (missing.empty()) return true;
    uint64_t gold = 0, elixir = 0;
    troopCosts(missing, gold, elixir);
    // The whole price is tested in both resources before the first troop is paid for, so a player
    // short of either one gets a prompt and nothing is queued.
    if (!resources_.judgeResource(kResourceGold, clamp32(gold), true)) {
        dialogs::showPrompt(uiLabelFind("WARNNING_GOLD_NOT_ENOUGH"));
        return false;
    }
    if (!resources_.judgeResource(kResourceElixir, clamp32(elixir), true)) {
        dialogs::showPrompt(uiLabelFind("WARNNING_ELIXIR_NOT_ENOUGH"));
        return false;
    }
    // Goes from the highest type number down, so those types get the barracks' free space first.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const uint32_t type = it->first;
        const CharacterEntry* row = findCharacter(type, getTroopLevel(static_cast<uint8_t>(type)));
        if (!row) continue;
        // Places one troop at a time, as each one changes the space left and the training time by
        // which the next barrack is chosen.
        for (uint32_t left = it->second; left > 0; --left) {
            Building* chosen = nullptr;
            for (const auto& [id, b] : buildings_.nonWallBuildingArray) {
                if (!isBarrack(b) || b->getLevel() < row->BarrackLevel) continue;
                // A negative space left counts as 0 here.
                if (std::max(b->getTroopLeftHouseingSpace(), 0) < row->HouseingSpace) continue;
                // Takes the barrack that would be done first; on a tie the earlier one stays. With
                // barracks at 120 and 60 seconds and a troop that adds 20, the second gets three
                // troops, reaches 120, and the fourth goes to the first.
                if (!chosen || b->getTrainTotalSeconds() < chosen->getTrainTotalSeconds()) chosen = b;
            }
            if (!chosen) {
                engine::log("remain troop template:%d,%s, number:%d\n", type, row->getName(), left);
                // Ends this type only. A following type may need less space or a lower barrack
                // level and is still tried.
                break;
            }
            // A failed payment ends the whole run; the troops queued before it stay queued and
            // paid.
            if (!resources_.spendResource(row->TrainingResource, row->TrainingCost, true)) return false;
            sendTroopRequest(protocol::MSG_TRAIN_TROOP, chosen->getId(), type);
            chosen->addTroopTrain(type);
            notifyIncreaseTrainTroop(chosen->getId(), type);
            notifyTrainCountdown(chosen->getId(), static_cast<float>(chosen->getTrainCurrentSeconds()),
                                 static_cast<float>(chosen->getTrainTotalSeconds()));
        }
    }
    engine::log("build troop train template complete!\n");
    return true;
}

// ---- the army's records of the stream ----

void VillageArmy::unserializeTroops(const protocol::troops_record_entry* records, uint32_t count) {
    // A second record replaces the army: nothing of the first stays counted or in the pool.
    for (const auto& [id, u] : std::map<uint16_t, Unit*>(units_)) armyUnits_.releaseArmyUnit(u);
    armyState_.troops.clear();
    // Every troop takes a place in a camp: no more units are made than the camps have places.
    const uint32_t places = getTotalHouseingSpace();
    // Counts the units over all records, not per record. The buildings have to be loaded before
    // the troops: without camps `places` is just the VIP share, and no unit finds a camp.
    uint32_t made = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const protocol::troops_record_entry r = records[i];
        // A type outside the troop range gets no row, so the one test below skips it as well as an
        // unknown level.
        const CharacterEntry* row = isTroopType(r.type) ? findCharacter(r.type, r.level) : nullptr;
        if (!row) {
            engine::log("skip troop record, type:%d level:%d\n", r.type, r.level);
            continue;
        }
        engine::log("unserializeTroops data is unit type : %d ~~~~ number : %d  ~~~~ level : %d", r.type,
                    r.count, r.level);
        // The full count is kept even when fewer units are made, and two records of the same type
        // and level add up.
        armyState_.troops[troopKey(r.type, r.level)] += r.count;
        for (uint16_t n = 0; n < r.count; ++n, ++made) {
            // The break leaves only this record's loop; later records are still counted but make
            // no units. With 50 places and records of 30 and 40, there are 30 and then 20 units,
            // while the counts stay 30 and 40.
            if (made >= places) {
                engine::log("unserializeTroops: more troops than camp places:%d\n", places);
                break;
            }
            // Asked again for each unit, as the camp with room can change while the units are
            // being placed.
            Building* camp = allocateTroopArmy(row);
            GAME_CHECK_MSG(camp != nullptr, "army camp for troop");
            // Without a camp the unit is still made, at the map's origin.
            const engine::Vec2 at =
                camp ? transformSmallTilePosToMapPos(camp->getSmallTilePosSurround()) : engine::Vec2(0, 0);
            armyUnits_.addArmyUnit(r.type, r.level, at, camp);
        }
    }
    engine::log("village:%d,%s unserialize troops:%lu\n", record_.uid, record_.name,
                static_cast<unsigned long>(army_.troops.size()));
}

void VillageArmy::unserializeTroopsLevel(const protocol::troops_level_record_entry* records, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const protocol::troops_level_record_entry r = records[i];
        if (!isTroopType(r.type) || !findCharacter(r.type, r.level)) {
            engine::log("skip troop level record, type:%d level:%d\n", r.type, r.level);
            continue;
        }
        // emplace does not overwrite: a type that already has a level keeps it, and of two records
        // for one type the first counts.
        armyState_.troopLevels.emplace(r.type, r.level);
    }
    engine::log("village:%d,%s unserialize troop level:%d\n", record_.uid, record_.name,
                static_cast<int>(count));
}

// The barrack has to be in the building set already; for an unknown id or another kind of building
// the whole queue is dropped with a log line.
void VillageArmy::unserializeTroopsTrain(uint16_t barrackId, uint32_t startTime,
                                         const protocol::troops_record_entry* records, uint32_t count) {
    Building* barrack = findBuilding(buildings_, barrackId);
    if (!isBarrack(barrack)) {
        engine::log("troops train for building:%d that is not a barrack\n", barrackId);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const protocol::troops_record_entry r = records[i];
        // A queue record may carry level 0, so the lookup uses at least level 1. Only the type and
        // count go into the queue.
        if (!isTroopType(r.type) || !findCharacter(r.type, std::max<uint8_t>(r.level, 1))) {
            engine::log("skip troop train record, type:%d level:%d\n", r.type, r.level);
            continue;
        }
        barrack->addTroopTrain(r.type, r.count);
    }
    // Set after the groups are added, and also when every record was skipped.
    barrack->setTroopTrainStartTime(startTime);
}

void VillageArmy::unserializeTroopsTrainTemplate(const protocol::troops_record_entry* records,
                                                 uint32_t count) {
    // The records replace the template rather than add to it.
    armyState_.armyTemplate.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const protocol::troops_record_entry r = records[i];
        if (!isTroopType(r.type) || !findCharacter(r.type, 1)) {
            engine::log("skip troop template record, type:%d\n", r.type);
            continue;
        }
        // The level is ignored, as the template is kept by type: 5 of a type at level 1 and 3 at
        // level 2 become 8.
        armyState_.armyTemplate[r.type] += r.count;
    }
    engine::log("village:%d,%s unserialize troops train template:%lu\n", record_.uid, record_.name,
                static_cast<unsigned long>(army_.armyTemplate.size()));
}

void VillageArmy::unserializeTroopsResearch(const protocol::troops_research_record_entry* records,
                                            uint32_t count) {
    // The records name no building, so the first laboratory found takes them all. Without one they
    // are logged and dropped.
    Building* laboratory = firstBuilding(buildings_, kBuildingLaboratory);
    if (!laboratory) {
        engine::log("troops research without a laboratory:%d\n", static_cast<int>(count));
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const protocol::troops_research_record_entry r = records[i];
        if (!isTroopType(r.type) || !findCharacter(r.type, 1)) {
            engine::log("skip troop research record, type:%d\n", r.type);
            continue;
        }
        laboratory->addTroopResearch(r.type, r.seconds);
    }
}

// ---- events ----

void VillageArmy::notifyTrainCountdown(uint32_t buildingId, float current, float total) {
    // The observers get whole seconds, rounded up, though the callers pass fractions.
    observers_.notify(&IVillageObserver::onTrainCountdown, buildingId, wholeSeconds(current),
                      wholeSeconds(total));
}

void VillageArmy::notifyIncreaseTrainTroop(uint32_t buildingId, uint32_t type) {
    observers_.notify(&IVillageObserver::onIncreaseTrainTroop, buildingId, type);
}

void VillageArmy::notifyDecreaseTrainTroop(uint32_t buildingId, uint32_t type) {
    observers_.notify(&IVillageObserver::onDecreaseTrainTroop, buildingId, type);
}

// The unit may be null, as finishTrainTroop passes on whatever the unit port returned.
void VillageArmy::notifyTrainTroopComplete(uint32_t barrackId, Unit* unit) {
    observers_.notify(&IVillageObserver::onTrainTroopComplete, barrackId, unit);
}

void VillageArmy::notifyCloseTrainLayer() { observers_.notify(&IVillageObserver::onCloseTrainLayer); }

// Told in place of a countdown when a queue still holds troops but the camps have no room.
void VillageArmy::notifyCampFullTrainStop(uint32_t barrackId) {
    observers_.notify(&IVillageObserver::onCampFullTrainStop, barrackId);
}

}  // namespace Game
