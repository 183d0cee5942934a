// The purchases of the home village for gems: shields, resource packs, cards and VIP levels; the
// receipt of a gem pack bought in the store, the store channels' product requests and the
// first-purchase reward.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/ObserverList.h"
#include "Protocol/Home.h"
#include "Protocol/Shop.h"
#include "Village/IVillageObserver.h"
#include "Village/Ports/ResourcePort.h"
#include "Village/State/Commerce.h"

namespace Game {

class VillagePurchases {
public:
    VillagePurchases(Commerce& commerce, protocol::user_record_entry& record,
                     Base::ObserverList<IVillageObserver>& observers, ResourcePort& resources)
        : commerce_(commerce), record_(record), observers_(observers), resources_(resources) {}

    // The gem price of a shield; 0 when the current one lasts longer or no row exists.
    static uint32_t calcShield(const protocol::user_record_entry& record, uint32_t seconds);
    void buyShield(uint32_t seconds);
    void calcTreasure(uint8_t type, uint32_t percentage, uint32_t& amount, uint32_t& price);
    void buyTreasure(uint8_t type, uint32_t percentage);
    bool buyTreasureNumbers(uint8_t type, uint32_t amount);
    void makeTreasureExhibit();
    std::vector<TreasureExhibit>& getTreasureExhibit();
    // Keyed by type x 2^24 + percentage.
    TreasureExhibit* findTreasureExhibit(uint32_t key);
    bool buyCard(uint32_t cardId);
    static void buyCardResponse(uint32_t cardId, uint32_t result);
    void unserializeCard(const protocol::card_record_entry* records, uint32_t count);
    static const protocol::card_record_entry* getCard(const Commerce& commerce, uint32_t cardId);
    static const protocol::card_record_entry* getCardForType(const Commerce& commerce, uint8_t kind);
    static void enumCardForType(const Commerce& commerce,
                                std::vector<const protocol::card_record_entry*>& out, uint8_t kind);
    bool buyVip(uint32_t level);
    static void buyVipResponse(uint32_t level, uint32_t result);
    bool receiveVipRewardGem();
    void receiveVipRewardGemResponse(uint32_t gems, uint32_t result);
    void unserializeVipData(const protocol::vip_record_entry& vip);
    void notifyVipDataUpdate();
    // A paid gem pack: its buy id, the result code and the store's receipt (0x0B00).
    static void syncPurchaseGemRequest(uint32_t buyId, uint32_t result, const std::string& receipt);
    static void buyProductForAndroidTrevix(uint32_t productId);
    static void buyProductForAndroidPellorin(uint32_t productId);
    static void buyProductForAndroidTebbin(uint32_t productId);
    static void buyProductForAndroidOrlak(uint32_t productId);
    static void buyProductForAndroidQuorbel(uint32_t productId);
    static void buyProductForAndroidHanvelot(uint32_t productId);
    static void buyProductForAndroidMova(uint32_t productId);
    void receiveChargeReward();
    static void receiveChargeRewardResponse();

private:
    bool gemsHeld(uint32_t price) const;

    Commerce& commerce_;
    protocol::user_record_entry& record_;
    Base::ObserverList<IVillageObserver>& observers_;
    ResourcePort& resources_;
};

}  // namespace Game
