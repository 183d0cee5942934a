// Spells and the laboratory: spells held and their levels, brewing in the spell forge, troop and
// spell research with their gem finishes, the completions the buildings' timers trigger, and the
// laboratory's unlock.
#include "Village/VillageResearch.h"

#include <cmath>
#include <vector>

#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Protocol/Army.h"
#include "Protocol/MessageIds.h"
#include "Village/Building/Building.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Unit/Unit.h"
#include "Village/VillagePlayer.h"
#include "engine/log.h"

namespace Game {

namespace {

using Event = VillagePlatformPort::Event;

// The loops over spell types run from 1 to this value, so a new spell type needs it raised before
// getAllSpellArray lists it or getSpellLevelArray can unlock it.
constexpr uint8_t kTopSpellType = 3;      // the spells a forge brews: lightning, heal, haste
// canResearchTroopLevel refuses at this level even when the character table has a row for the next
// one.
constexpr uint8_t kTopTroopResearch = 6;  // troop levels end here
// These two values tell observers whether the type number in a research notice belongs to a troop
// or a spell; the number alone does not say which.
constexpr uint8_t kKindTroop = 0;
constexpr uint8_t kKindSpell = 1;

// Guards the train and research methods: a null building or one of another type is logged and
// refused, so the caller may dereference the pointer afterwards. A null building is logged with id
// 0.
bool isKind(const Building* b, BuildingType type, const char* what) {
    if (b && b->getBuildingType() == type) return true;
    engine::log("%s: building:%d is not of type %d\n", what, b ? b->getId() : 0, type);
    return false;
}

// The type travels as one byte, so the wider type that finishSpellTrain takes is cut to its low
// eight bits, just as it is for the army's spell keys.
void sendSpellRequest(protocol::MessageId id, uint32_t type) {
    sendRecord(protocol::spell_train_request{{4, id}, static_cast<uint8_t>(type)});
}

// Troops are counted per type and level, which is why a finished research has to move counts from
// one key to another.
constexpr uint32_t troopKey(uint32_t type, uint32_t level) { return Army::troopKey(type, level); }

// Two hours give 7200 seconds. Zero or negative hours give 0; the test comes before the cast
// because a negative number would wrap to a huge duration.
uint32_t researchSeconds(int upgradeHours) {
    return upgradeHours > 0 ? static_cast<uint32_t>(upgradeHours) * 3600u : 0;
}

}  // namespace

// ---- spells held and their levels ----

uint8_t VillageResearch::getSpellLevel(const Army& army, uint8_t type) {
    // A result of 0 means that the army has no level for this type. The brewing methods rely on it
    // and skip the table lookup in that case.
    auto it = army.spellLevels.find(type);
    if (it == army.spellLevels.end()) {
        engine::log("not found spell:%d level\n", type);
        return 0;
    }
    return it->second;
}

// Uses find instead of operator[], so asking about a spell the army does not hold leaves no empty
// entry behind.
uint8_t VillageResearch::getSpellNumber(const Army& army, uint8_t type) {
    auto it = army.spells.find(type);
    return it == army.spells.end() ? 0 : static_cast<uint8_t>(it->second & 0xFF);
}

// A spell takes one unit of space whatever its type, so two of type 1 and one of type 3 give 3.
// increaseSpellTrain counts the same way when it adds 1 for the new spell.
uint32_t VillageResearch::getSpellHouseingSpace(const Army& army) {
    uint32_t n = 0;
    for (const auto& [type, count] : army.spells) n += count;
    return n;
}

// A spell with no level, or with level 0, is listed as level 1, so the caller cannot tell it from
// a spell that really is at level 1. Keys outside 1 to 3 that are already in `levels` stay as they
// are.
void VillageResearch::getAllSpellArray(const Army& army, std::map<uint32_t, uint32_t>& levels) {
    for (uint8_t type = 1; type <= kTopSpellType; ++type) {
        auto it = army.spellLevels.find(type);
        levels[type] = it == army.spellLevels.end() || it->second == 0 ? 1 : it->second;
    }
}

// The LaboratoryLevel in a spell's first row is read here as the forge level that unlocks it,
// while researchSpellLevel compares the same column with the laboratory's level. Calling this
// again after a forge upgrade adds just the newly unlocked spells.
void VillageResearch::getSpellLevelArray(const Building* forge) {
    if (!forge) return;
    // Levels already reached by research stay.
    for (uint8_t type = 1; type <= kTopSpellType; ++type) {
        const SpellEntry* row = findSpell(type, 1);
        if (row && row->LaboratoryLevel <= forge->getLevel()) army_.spellLevels.emplace(type, 1);
    }
}

// The strict comparison keeps the first forge met when several share the top level. The result is
// null when the village has no forge.
Building* VillageResearch::getMaxLevelSpellFactory(const BuildingSet& buildings) {
    Building* best = nullptr;
    for (const auto& [id, b] : buildings.buildings) {
        if (b->getBuildingType() == kBuildingSpellForge && (!best || b->getLevel() > best->getLevel()))
            best = b;
    }
    return best;
}

// ---- brewing ----

bool VillageResearch::increaseSpellTrain(Building* forge, uint8_t type) {
    // The refusals all come before the payment, since nothing below gives the cost back. Once it
    // is paid, the request goes out, the forge queues the spell and the observers are told, in
    // that order.
    if (!isKind(forge, kBuildingSpellForge, "increaseSpellTrain")) return false;
    const uint8_t level = getSpellLevel(type);
    // Level 0 skips the lookup and ends in the same failed check as a level that has no row in the
    // table.
    const SpellEntry* row = level ? findSpell(type, level) : nullptr;
    if (!GAME_CHECK_MSG(row != nullptr, "spell level and row")) return false;
    // This is the space taken with the new spell included. With a UnitProduction of 2, one spell
    // queued makes 2 and fits, while two queued make 3 and the order is refused.
    const uint32_t queued = forge->getSpellTrainHouseingSpace() + 1;
    // A forge without a table entry counts as having no room, so the test below refuses the order
    // instead of reading through a null entry.
    const uint32_t production = forge->getEntry() ? forge->getEntry()->UnitProduction : 0;
    if (production < queued) {
        engine::log("currentCapacity:%d, UnitProduction:%d\n", queued, production);
        return false;
    }
    if (!resources_.spendResource(row->TrainingResource, row->TrainingCost, true)) return false;
    sendSpellRequest(protocol::MSG_TRAIN_SPELL, type);
    forge->addSpellTrain(type);
    notifyIncreaseTrainSpell(forge->getId(), type);
    // The times are read after the queue has changed, so the countdown describes the queue as it
    // now stands.
    training_.notifyTrainCountdown(forge->getId(), static_cast<float>(forge->getTrainCurrentSeconds()),
                                   static_cast<float>(forge->getTrainTotalSeconds()));
    return true;
}

bool VillageResearch::decreaseSpellTrain(Building* forge, uint8_t type) {
    if (!isKind(forge, kBuildingSpellForge, "decreaseSpellTrain")) return false;
    const uint8_t level = getSpellLevel(type);
    const SpellEntry* row = level ? findSpell(type, level) : nullptr;
    if (!GAME_CHECK_MSG(row != nullptr, "spell level and row")) return false;
    // Tested before the refund, because cancelling a spell that is not queued would otherwise pay
    // out its cost.
    if (forge->getSpellTrainNumber(type) == 0) {
        engine::log("building:%s not exist train spell:%d\n", forge->getName(), type);
        return false;
    }
    // The refund is worked out from the row of the spell's current level. If it is refused, the
    // spell stays queued and no request is sent.
    if (!training_.refundTraining(row->TrainingResource, row->TrainingCost)) return false;
    sendSpellRequest(protocol::MSG_CANCEL_TRAIN_SPELL, type);
    forge->removeSpellTrain(type);
    notifyDecreaseTrainSpell(forge->getId(), type);
    training_.notifyTrainCountdown(forge->getId(), static_cast<float>(forge->getTrainCurrentSeconds()),
                                   static_cast<float>(forge->getTrainTotalSeconds()));
    return true;
}

bool VillageResearch::gemTrainSpell(Building* forge) {
    if (!isKind(forge, kBuildingSpellForge, "gemTrainSpell")) return false;
    // The price comes from the forge's total training time, not from the current spell alone, and
    // must be taken before gemFinishSpellTrain changes the queue. The same figure is paid and
    // sent.
    const uint32_t price = training_.convertTimeToGem(forge->getTrainTotalSeconds());
    if (!training_.payGemsToFinish(price)) return false;
    forge->gemFinishSpellTrain();
    sendRecord(protocol::gem_spell_train_request{{4, protocol::MSG_GEM_TRAIN_SPELL}, price});
    return true;
}

// Moves a finished spell into the army; a type not held before starts at 0 and becomes 1. The
// forge may be null, in which case observers get building id 0.
void VillageResearch::finishSpellTrain(Building* forge, uint32_t type) {
    ++army_.spells[static_cast<uint8_t>(type)];
    sendSpellRequest(protocol::MSG_FINISH_TRAIN_SPELL, type);
    notifyTrainSpellComplete(forge ? forge->getId() : 0);
}

// ---- research ----

bool VillageResearch::canResearchTroopLevel(const Building* laboratory, uint8_t type,
                                            const std::function<uint8_t(uint8_t)>& troopLevel) {
    if (!isKind(laboratory, kBuildingLaboratory, "researchTroopLevel")) return false;
    const uint8_t level = troopLevel(type);
    GAME_CHECK_MSG(level != 0, "troop level");
    const CharacterEntry* current = findCharacter(type, level);
    const CharacterEntry* next = findCharacter(type, static_cast<uint8_t>(level + 1));
    // A level 6 troop stops here even if a row for level 7 exists, and a lower one stops when its
    // next row is missing. That is what lets researchTroopLevel use `next` without testing it.
    if (level >= kTopTroopResearch || !next) return false;
    if (!current) {
        engine::log("troop:%d already max level\n", type);
        return false;
    }
    // The requirement sits in the row of the level held, not of the level aimed at: going from 2
    // to 3 needs the LaboratoryLevel of row 2.
    if (laboratory->getLevel() < current->LaboratoryLevel) {
        engine::log("research troop:%d require laboratory level reach:%d\n", type, current->LaboratoryLevel);
        return false;
    }
    // Without this test a second order for the same level would be charged while the first is
    // still running.
    if (laboratory->checkContainResearchItem(type, level)) {
        engine::log("research troop:%d found exist research in progress\n", type);
        return false;
    }
    return true;
}

bool VillageResearch::researchTroopLevel(Building* laboratory, uint8_t type, bool free) {
    // Runs the shared check with the army's own levels. Once it passes, both table rows are known
    // to exist, so they are used below without a test.
    if (!canResearchTroopLevel(laboratory, type, [this](uint8_t t) { return training_.getTroopLevel(t); }))
        return false;
    const uint8_t level = training_.getTroopLevel(type);
    const CharacterEntry* current = findCharacter(type, level);
    const CharacterEntry* next = findCharacter(type, static_cast<uint8_t>(level + 1));
    // `free` skips the payment and nothing else. A failed payment returns before anything is sent
    // or added to the laboratory.
    if (!free && !resources_.spendResource(current->UpgradeResource, next->UpgradeCost, true)) return false;
    sendRecord(protocol::troop_train_request{{4, protocol::MSG_RESEARCH_TROOP}, laboratory->getId(), type});
    laboratory->addTroopResearch(type, researchSeconds(current->UpgradeTimeH));
    notifyIncreaseResearchTroop(laboratory->getId(), type, kKindTroop);
    return true;
}

bool VillageResearch::researchSpellLevel(Building* laboratory, uint8_t type) {
    if (!isKind(laboratory, kBuildingLaboratory, "researchSpellLevel")) return false;
    const uint8_t level = getSpellLevel(type);
    const SpellEntry* row = findSpell(type, level);
    // The level reached must have a row too, or the spell could no longer be brewed.
    if (!row || !findSpell(type, static_cast<uint8_t>(level + 1))) {
        engine::log("troop:%d already max level\n", type);
        return false;
    }
    if (laboratory->getLevel() < row->LaboratoryLevel) {
        engine::log("research troop:%d require laboratory level reach:%d\n", type, row->LaboratoryLevel);
        return false;
    }
    // Time left for this type means that it is already being researched; unlike the troop check,
    // the level plays no part.
    if (laboratory->getSpellResearchCountdown(type) != 0) {
        engine::log("research troop:%d found exist research in progress\n", type);
        return false;
    }
    // Payment is the last condition, so a refused order costs nothing.
    if (!resources_.spendResource(row->UpgradeResource, row->UpgradeCost, true)) return false;
    laboratory->addSpellResearch(type, researchSeconds(row->UpgradeTimeH));
    notifyIncreaseResearchTroop(laboratory->getId(), type, kKindSpell);
    return true;
}

bool VillageResearch::gemResearchTroopLevel(Building* laboratory, uint8_t type) {
    if (!isKind(laboratory, kBuildingLaboratory, "gemResearchTroopLevel")) return false;
    // The seconds left both prove that the research is running and set its price, so they are read
    // before finishTroopResearch removes the item.
    const uint32_t left = laboratory->getTroopResearchCountdown(type);
    if (left == 0) {
        engine::log("not exist troop research to gem finish\n");
        return false;
    }
    if (!laboratory->checkContainResearchItem(type, 0)) {
        engine::log("not exist troop type:%d\n", type);
        return false;
    }
    const uint32_t price = training_.convertTimeToGem(left);
    if (!training_.payGemsToFinish(price)) return false;
    sendRecord(
        protocol::gem_research_request{{4, protocol::MSG_GEM_RESEARCH}, laboratory->getId(), type, price});
    // `report` is false because the gem request above already announces this finish; true would
    // send MSG_FINISH_RESEARCH for the same level as well.
    finishTroopResearch(laboratory, type, false);
    villagePlatform().reportEvent(Event::GemResearchTroop, nullptr, static_cast<int>(price));
    return true;
}

bool VillageResearch::gemResearchSpellLevel(Building* laboratory, uint8_t type) {
    if (!isKind(laboratory, kBuildingLaboratory, "gemResearchSpellLevel")) return false;
    const uint32_t left = laboratory->getSpellResearchCountdown(type);
    if (left == 0) {
        engine::log("not exist troop research to gem finish\n");
        return false;
    }
    const uint32_t price = training_.convertTimeToGem(left);
    if (!training_.payGemsToFinish(price)) return false;
    sendRecord(
        protocol::gem_research_request{{4, protocol::MSG_GEM_RESEARCH}, laboratory->getId(), type, price});
    // As with troops, the gem request stands in for the finish request, so `report` is false.
    finishSpellResearch(laboratory, type, false);
    return true;
}

// Raises the army's level, then brings the existing troops along: units on the map are replaced on
// the spot, and counts move to the new level's key. A type the army has no level for is logged and
// left alone.
void VillageResearch::finishTroopResearch(Building* laboratory, uint32_t type, bool report) {
    auto level = army_.troopLevels.find(static_cast<uint8_t>(type));
    if (level == army_.troopLevels.end()) {
        engine::log("not found troop type:%d\n", type);
        return;
    }
    // The old level is kept aside because the unit search, the count keys and the event below
    // still need it after the army's entry has changed.
    const uint8_t from = level->second;
    const uint8_t to = static_cast<uint8_t>(from + 1);
    level->second = to;
    const uint16_t labId = laboratory ? laboratory->getId() : 0;
    if (report)
        sendRecord(protocol::troop_train_request{
            {4, protocol::MSG_FINISH_RESEARCH}, labId, static_cast<uint8_t>(type)});
    // The units of the old level are collected before any leaves the map.
    std::vector<Unit*> old;
    for (const auto& [id, u] : units_) {
        if (u->getType() == static_cast<UnitType>(type) && u->getLevel() == from) old.push_back(u);
    }
    // This is a reference into the table, so the decrements below change the stored count, and it
    // must not be used after the erase. A missing count is created as 0.
    uint32_t& fromCount = army_.troops[troopKey(type, from)];
    for (Unit* u : old) {
        // The position is read before the release, since the old unit may no longer be usable
        // afterwards.
        const engine::Vec2 at = u->getMapPos();
        training_.releaseArmyUnit(u);
        // Stops at 0, because the unsigned count would wrap if the map held more units than were
        // counted.
        if (fromCount > 0) --fromCount;
        ++army_.troops[troopKey(type, to)];
        if (Unit* unit = training_.addArmyUnit(type, to, at, nullptr)) villageScene().buildUnit(unit);
    }
    // Troops counted without a unit move up all the same.
    if (fromCount > 0) army_.troops[troopKey(type, to)] += fromCount;
    // With 5 troops counted and 3 of them on the map, the loop moves 3 and the line above the
    // other 2, so the new key gains 5 and the old one can go.
    army_.troops.erase(troopKey(type, from));
    engine::log("finish troop research:%d\n", type);
    if (laboratory) laboratory->removeTroopResearch(type);
    notifyResearchComplete(labId, type, kKindTroop);
    const CharacterEntry* row = findCharacter(type, from);
    villagePlatform().reportEvent(Event::TroopResearch, row ? row->getName() : "", to);
}

// Spells are counted by type alone, with no units or per-level keys to move, so those already
// brewed take the new level as soon as it is raised.
void VillageResearch::finishSpellResearch(Building* laboratory, uint32_t type, bool report) {
    auto level = army_.spellLevels.find(static_cast<uint8_t>(type));
    if (level == army_.spellLevels.end()) {
        engine::log("not found troop type:%d\n", type);
    } else {
        ++level->second;
    }
    const uint16_t labId = laboratory ? laboratory->getId() : 0;
    if (report)
        sendRecord(protocol::troop_train_request{
            {4, protocol::MSG_FINISH_RESEARCH}, labId, static_cast<uint8_t>(type)});
    if (laboratory) laboratory->removeSpellResearch(type);
    notifyResearchComplete(labId, type, kKindSpell);
}

void VillageResearch::setUnlockLaboratory() {
    // The flag makes repeated calls harmless: once it is set, neither the request nor the event
    // goes out again.
    if ((record_.flags & VillagePlayer::kFlagUnlockLaboratory) != 0) return;
    record_.flags |= VillagePlayer::kFlagUnlockLaboratory;
    sendRecord(protocol::header_only{{4, protocol::MSG_UNLOCK_LABORATORY}});
    villagePlatform().reportEvent(Event::GemUnlockLaboratory, nullptr,
                                  static_cast<int>(kUnlockLaboratoryPrice));
}

// ---- events ----

void VillageResearch::notifyIncreaseTrainSpell(uint32_t buildingId, uint32_t type) {
    observers_.notify(&IVillageObserver::onIncreaseTrainSpell, buildingId, type);
}

void VillageResearch::notifyDecreaseTrainSpell(uint32_t buildingId, uint32_t type) {
    observers_.notify(&IVillageObserver::onDecreaseTrainSpell, buildingId, type);
}

void VillageResearch::notifyTrainSpellComplete(uint32_t buildingId) {
    observers_.notify(&IVillageObserver::onTrainSpellComplete, buildingId);
}

void VillageResearch::notifyResearchCountdown(uint32_t laboratoryId, uint32_t type, float secondsLeft,
                                              uint8_t kind) {
    // Rounds up, so 0.2 seconds left is shown as 1, and 0 appears when no time is left. Negative
    // values are caught first because casting them to an unsigned type is undefined.
    const uint32_t whole = secondsLeft > 0 ? static_cast<uint32_t>(std::ceil(secondsLeft)) : 0;
    observers_.notify(&IVillageObserver::onResearchCountdown, laboratoryId, type, whole, kind);
}

void VillageResearch::notifyIncreaseResearchTroop(uint32_t laboratoryId, uint32_t type, uint8_t kind) {
    observers_.notify(&IVillageObserver::onIncreaseResearchTroop, laboratoryId, type, kind);
}

void VillageResearch::notifyResearchComplete(uint32_t laboratoryId, uint32_t type, uint8_t kind) {
    observers_.notify(&IVillageObserver::onResearchItemComplete, laboratoryId, type, kind);
}

}  // namespace Game
