// The quests of the home village: the records from the server, whether a step's condition holds
// (read from the buildings, heroes, army, obstacles and clan), the quest dialog, the claims and
// the grants of their replies, and the events the server's quests count.
#pragma once

#include <cstdint>
#include <map>

#include "Base/ObserverList.h"
#include "Protocol/Home.h"
#include "Protocol/Quests.h"
#include "Village/IVillageObserver.h"
#include "Village/Ports/ResourcePort.h"
#include "Village/Ports/TroopPort.h"
#include "Village/State/Army.h"
#include "Village/State/BuildingSet.h"
#include "Village/State/ClanBook.h"
#include "Village/State/QuestBook.h"

namespace Game {

class Hero;
class Obstacle;

class VillageQuests {
public:
    // What a step's condition reads of the village.
    struct Facts {
        const BuildingSet& buildings;
        const std::map<uint16_t, Hero*>& heroes;
        const Army& army;
        const std::map<uint16_t, Obstacle*>& obstacles;
        const ClanBook& clan;
    };

    VillageQuests(QuestBook& book, protocol::user_record_entry& record, Facts facts,
                  Base::ObserverList<IVillageObserver>& observers, ResourcePort& resources, TroopPort& troops)
        : book_(book),
          record_(record),
          facts_(facts),
          observers_(observers),
          resources_(resources),
          troops_(troops) {}

    protocol::quest_record_entry* getQuest(uint32_t id, uint32_t step);
    // The record of a quest step that is not claimed yet; null with a log line, or with the
    // already-claimed warning.
    const protocol::quest_record_entry* getClaimableQuest(uint32_t id, uint32_t step);
    protocol::quest_record_entry* getQuestByType(uint8_t type);
    static uint32_t getQuestMaxNode(uint32_t id);
    bool checkQuestAccomplish(uint32_t id, uint32_t step);
    // The quests of a type (0: every type) whose current step is accomplished.
    uint32_t checkQuestAccomplish(uint8_t type);
    void showQuestDialog(bool onlyWhenDone);
    void receiveQuestReward(uint32_t id, uint32_t step);
    void receiveQuestRewardResponse(uint32_t id, uint32_t step, uint32_t gold, uint32_t elixir, uint32_t gems,
                                    uint32_t exp, uint32_t card);
    void unserializeQuest(const protocol::quest_record_entry* records, uint32_t count);
    // An event the server's quests count (0x0702).
    static void syncQuestEvent(uint32_t type, uint32_t argument, uint32_t value);
    void notifyQuestUpdate(uint32_t value);
    void notifyShowQuestUI();

private:
    QuestBook& book_;
    protocol::user_record_entry& record_;
    Facts facts_;
    Base::ObserverList<IVillageObserver>& observers_;
    ResourcePort& resources_;
    TroopPort& troops_;
};

}  // namespace Game
