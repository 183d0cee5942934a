// The rewards of the home village beside its quests: the seven login days, the prayer board and
// the one-off reward codes.
#pragma once

#include <cstdint>

#include "Base/ObserverList.h"
#include "Protocol/Home.h"
#include "Protocol/Quests.h"
#include "Protocol/Shop.h"
#include "Village/IVillageObserver.h"
#include "Village/Ports/ResourcePort.h"
#include "Village/Ports/TroopPort.h"
#include "Village/State/QuestBook.h"

namespace Game {

// Carries rewards from the player's claim to the village's stock and army. A claim or a draw goes
// out as a request, and the matching response method applies the server's answer: storages and
// troops through the two ports, the claimed mark in the quest book, the used-code flag in the user
// record. unserializeLoginReward has to fill the book before login days can be claimed. Views
// learn of changes through the shared observer list.
class VillageRewards {
public:
    VillageRewards(QuestBook& book, protocol::user_record_entry& record,
                   Base::ObserverList<IVillageObserver>& observers, ResourcePort& resources,
                   TroopPort& troops)
        : book_(book), record_(record), observers_(observers), resources_(resources), troops_(troops) {}

    void unserializeLoginReward(uint32_t day, const protocol::login_reward_entry* table);
    protocol::login_reward_entry* getLoginReward(uint32_t day);
    void receiveLoginReward(uint32_t day);
    void receiveLoginRewardResponse(uint32_t result, uint32_t day);
    void showLoginRewardDialog();
    void notifyLoginRewardUpdate(uint32_t day);
    void notifyShowLoginRewardUI();
    void requestLotteryRewardList();
    void beginLottery();
    void cleanLotteryCountdown();
    void removeRewardSlot(uint32_t slot);
    void receiveLotteryReward();
    void receiveLotteryRewardResponse(uint32_t id);
    void notifyLotteryRewardList(uint32_t prayers, uint32_t seconds, uint32_t drawn,
                                 protocol::lottery_reward_entry* rewards, uint32_t count);
    void notifyLotteryResponse(uint32_t result);
    void applyRewardCode(const char* code);
    void applyRewardCodeResponse(uint32_t result, const protocol::present_reward_entry* records,
                                 uint32_t count);

private:
    // All five members are references to objects owned elsewhere, which must outlive this one.
    // Writes to the book and the record are therefore seen by their other holders at once.
    QuestBook& book_;
    protocol::user_record_entry& record_;
    Base::ObserverList<IVillageObserver>& observers_;
    ResourcePort& resources_;
    TroopPort& troops_;
};

}  // namespace Game
