// The purchases of the home village for gems: shields, resource packs, cards and VIP levels; the
// receipt of a gem pack bought in the store, the store channels' product requests and the
// first-purchase reward. Refusals change nothing; payments follow judgeResource.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "DataManager/VIPTable.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

using Event = VillagePlatformPort::Event;

void report(Event event, uint32_t value) {
    villagePlatform().reportEvent(event, nullptr, static_cast<int>(std::min<uint32_t>(value, INT32_MAX)));
}

bool gemsHeld(const Village& v, uint32_t price) {
    if (v.judgeResource(kResourceGem, price, true)) return true;
    engine::log("gem not enough, require:%d\n", price);
    return false;
}

template <class Request>
void sendProduct(protocol::MessageId id, uint32_t productId) {
    Request r{};
    r.head.id = id;
    r.productId = productId;
    sendRecord(r);
}

}  // namespace

// ---- shields ----

uint32_t Village::calcShield(uint32_t seconds) {
    const ShieldEntry* row = findShield(seconds);
    if (!row) {
        engine::log("not exist shield entry, shield time:%d\n", seconds);
        return 0;
    }
    if (seconds < getShieldTime()) return 0;
    return row->Diamonds;
}

void Village::buyShield(uint32_t seconds) {
    const ShieldEntry* row = findShield(seconds);
    if (!row) {
        engine::log("not exist shield entry, shield time:%d\n", seconds);
        return;
    }
    if (seconds < getShieldTime()) return;
    const uint32_t price = row->Diamonds;
    if (!gemsHeld(*this, price)) return;
    spendResource(kResourceGem, price, true);
    changeShieldTime(seconds);
    notifyChangeShieldTime();
    sendRecord(protocol::buy_shield_request{{4, protocol::MSG_BUY_SHIELD}, seconds, price});
    report(Event::GemBuyShield, price);
}

// ---- resource packs ----

namespace {

// What a percentage of the storage gives: at most the free space.
uint32_t packAmount(uint32_t capacity, uint32_t current, uint32_t percentage) {
    const uint32_t free = capacity > current ? capacity - current : 0;
    const auto share =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{percentage} * capacity / 100, UINT32_MAX));
    return std::min(share, free);
}

}  // namespace

void Village::calcTreasure(uint8_t type, uint32_t percentage, uint32_t& amount, uint32_t& price) {
    amount = 0;
    price = 0;
    if (!findTreasure(type, percentage)) {
        engine::log("not exist treasure entry, type:%d, percentage:%d\n", type, percentage);
        return;
    }
    if (type == kResourceGold) {
        if (goldCurrent_ >= goldCapacity_) return;
        amount = packAmount(goldCapacity_, goldCurrent_, percentage);
    } else if (type == kResourceElixir) {
        if (elixirCurrent_ >= elixirCapacity_) {
            showPrompt("%s", uiLabelFind("HINT_ELIXIR_STORAGE_FULL"));
            return;
        }
        amount = packAmount(elixirCapacity_, elixirCurrent_, percentage);
    } else {
        engine::log("can't buy res type:%d\n", type);
        return;
    }
    price = convertResToGem(amount);
}

void Village::buyTreasure(uint8_t type, uint32_t percentage) {
    const TreasureEntry* row = findTreasure(type, percentage);
    if (!row) {
        engine::log("not exist treasure entry, type:%d, percentage:%d\n", type, percentage);
        return;
    }
    const bool gold = type == kResourceGold;
    if (!gold && type != kResourceElixir) {
        engine::log("can't buy res type:%d\n", type);
        return;
    }
    const uint32_t capacity = gold ? goldCapacity_ : elixirCapacity_;
    const uint32_t current = gold ? goldCurrent_ : elixirCurrent_;
    if (current >= capacity) {
        showPrompt("%s", uiLabelFind(gold ? "HINT_GOLD_STORAGE_FULL" : "HINT_ELIXIR_STORAGE_FULL"));
        return;
    }
    const uint32_t amount = packAmount(capacity, current, percentage);
    const uint32_t price = convertResToGem(amount);
    if (!judgeResource(row->CostResource, price, true)) {
        engine::log("gem not enough, require:%d\n", price);
        return;
    }
    spendResource(row->CostResource, price, true);
    if (gold) {
        receiveGold(amount);
        notifyChangeGoldCurrent();
    } else {
        receiveElixir(amount);
        notifyChangeElixirCurrent();
    }
    report(gold ? Event::GemBuyGold : Event::GemBuyElixir, price);
    sendRecord(protocol::buy_treasure_request{{4, protocol::MSG_BUY_TREASURE}, type, percentage, price});
}

bool Village::buyTreasureNumbers(uint8_t type, uint32_t amount) {
    const bool gold = type == kResourceGold;
    if (!gold && type != kResourceElixir) {
        engine::log("can't buy res type:%d\n", type);
        return false;
    }
    const uint32_t price = convertResToGem(amount);
    if (!gemsHeld(*this, price)) return false;
    spendResource(kResourceGem, price, true);
    // The whole amount, storage or not: what the buildings cannot hold is still counted, until
    // the server's records say otherwise.
    uint32_t& held = gold ? goldCurrent_ : elixirCurrent_;
    const uint32_t left = gold ? receiveGold(amount) : receiveElixir(amount);
    held = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{held} + left, UINT32_MAX));
    if (gold) {
        notifyChangeGoldCurrent();
    } else {
        notifyChangeElixirCurrent();
    }
    showPrompt(uiLabelFind(gold ? "HINT_GET_GOLD" : "HINT_GET_ELIXIR"), amount);
    report(gold ? Event::GemBuyGold : Event::GemBuyElixir, price);
    sendRecord(protocol::buy_treasure_request{{4, protocol::MSG_BUY_TREASURE}, type, 0, price});
    return true;
}

void Village::makeTreasureExhibit() {
    commerce_.treasureExhibits.clear();
    for (const auto& row : getTreasure()) commerce_.treasureExhibits.push_back({row.get(), 0, 0});
}

std::vector<TreasureExhibit>& Village::getTreasureExhibit() {
    if (commerce_.treasureExhibits.empty()) makeTreasureExhibit();
    for (TreasureExhibit& e : commerce_.treasureExhibits) {
        const bool gold = e.entry->SellResource == kResourceGold;
        if (!gold && e.entry->SellResource != kResourceElixir) continue;
        e.amount = gold ? packAmount(goldCapacity_, goldCurrent_, e.entry->SellPercentage)
                        : packAmount(elixirCapacity_, elixirCurrent_, e.entry->SellPercentage);
        e.price = convertResToGem(e.amount);
    }
    return commerce_.treasureExhibits;
}

TreasureExhibit* Village::findTreasureExhibit(uint32_t key) {
    for (TreasureExhibit& e : commerce_.treasureExhibits) {
        if ((uint32_t{e.entry->SellResource} << 24) + e.entry->SellPercentage == key) return &e;
    }
    return nullptr;
}

// ---- cards ----

bool Village::buyCard(uint32_t cardId) {
    const CardEntry* row = cardId <= 0xFF ? findCard(static_cast<uint8_t>(cardId)) : nullptr;
    if (!row) {
        engine::log("not exist card:%d", cardId);
        return false;
    }
    if (!gemsHeld(*this, row->Price)) return false;
    spendResource(kResourceGem, row->Price, true);
    sendRecord(protocol::buy_card_request{{4, protocol::MSG_BUY_CARD}, cardId});
    report(Event::GemBuyCard, row->Price);
    return true;
}

void Village::buyCardResponse(uint32_t, uint32_t result) {
    if (result != 0) showWarnning("%s", uiLabelFind("WARNNING_BUY_CARD_FAILURE"));
}

void Village::unserializeCard(const protocol::card_record_entry* records, uint32_t count) {
    commerce_.cards.clear();
    for (uint32_t i = 0; records && i < count; ++i) {
        const uint32_t id = records[i].id;
        // A card the table does not know has no screen to show it.
        if (id > 0xFF || !findCard(static_cast<uint8_t>(id))) {
            engine::log("not exist card:%d", id);
            continue;
        }
        if (!commerce_.cards.emplace(id, records[i]).second) engine::log("exist duplicate card:%d", id);
    }
}

const protocol::card_record_entry* Village::getCard(uint32_t cardId) const {
    auto it = commerce_.cards.find(cardId);
    return it == commerce_.cards.end() ? nullptr : &it->second;
}

const protocol::card_record_entry* Village::getCardForType(uint8_t kind) const {
    for (const auto& [id, card] : commerce_.cards) {
        const CardEntry* row = id <= 0xFF ? findCard(static_cast<uint8_t>(id)) : nullptr;
        if (row && row->Type == kind) return &card;
    }
    return nullptr;
}

void Village::enumCardForType(std::vector<const protocol::card_record_entry*>& out, uint8_t kind) const {
    for (const auto& [id, row] : getCardTable()) {
        if (row->Type != kind) continue;
        if (const protocol::card_record_entry* card = getCard(row->Id)) out.push_back(card);
    }
}

// ---- VIP ----

bool Village::buyVip(uint32_t level) {
    const VIPEntry* vip = findVIP(level);
    if (!vip) {
        engine::log("not exist vip:%d", level);
        return false;
    }
    const AndroidPayEntry* pack = findAndroidPay(vip->BuyId);
    if (!pack) {
        engine::log("not found buyid:%d", vip->BuyId);
        return false;
    }
    if (pack->BuyGemNumber == 0) {
        engine::log("not experience vip:%d", level);
        return false;
    }
    if (!judgeResource(kResourceGem, pack->BuyGemNumber, false)) {
        showWarnning("%s", uiLabelFind("WARNNING_GEM_NOT_ENOUGH"));
        return false;
    }
    sendRecord(protocol::buy_vip_request{{4, protocol::MSG_BUY_VIP}, level});
    return true;
}

void Village::buyVipResponse(uint32_t, uint32_t result) {
    if (result != 0) {
        showWarnning("%s", uiLabelFind("WARNNING_BUY_VIP_FAILURE"));
    } else {
        showPrompt("%s", uiLabelFind("WARNNING_BUY_VIP_SUCCESS"));
    }
}

bool Village::receiveVipRewardGem() {
    if (commerce_.vip.level == 0 || commerce_.vip.seconds == 0) return false;
    if (commerce_.vip.dailyGems == 0) {
        showWarnning("%s", uiLabelFind("WARNNING_VIP_RECEIVE_GEM_EXPIRE"));
        return false;
    }
    sendRecord(protocol::header_only{{4, protocol::MSG_VIP_RECEIVE_GEMS}});
    return true;
}

void Village::receiveVipRewardGemResponse(uint32_t gems, uint32_t result) {
    if (result != 0) {
        showWarnning("%s", uiLabelFind("WARNNING_VIP_RECEIVE_GEM_FAILURE"));
        return;
    }
    notifyChangeGem();
    showPrompt(uiLabelFind("WARNNING_VIP_RECEIVE_GEM_SUCCESS"), gems);
}

void Village::unserializeVipData(const protocol::vip_record_entry& vip) {
    commerce_.vip = vip;
    notifyVipDataUpdate();
}

void Village::notifyVipDataUpdate() { observers_.notify(&IVillageObserver::onRefreshVIPState); }

// ---- gems from the store ----

void Village::syncPurchaseGemRequest(uint32_t buyId, uint32_t result, const std::string& receipt) {
    using Head = protocol::purchase_gem_head;
    // The receipt and its zero must fit the frame.
    const size_t n = std::min(receipt.size(), size_t{protocol::kFrameMax} - sizeof(Head) - 1);
    if (n < receipt.size()) engine::log("purchase receipt cut to %zu bytes\n", n);
    std::vector<char> frame(sizeof(Head) + n + 1, '\0');
    Head head{{static_cast<uint16_t>(frame.size()), protocol::MSG_PURCHASE_GEM},
              buyId,
              result,
              static_cast<uint16_t>(n + 1)};
    std::memcpy(frame.data(), &head, sizeof head);
    std::memcpy(frame.data() + sizeof head, receipt.data(), n);
    requestSink().sendRequest(frame.data(), frame.size());
}

void Village::buyProductForAndroidTrevix(uint32_t productId) {
    protocol::trevix_product_request r{};
    r.head.id = protocol::MSG_TREVIX_PRODUCT;
    r.productId = productId;
    const std::string account = villagePlatform().channelAccount();
    std::memcpy(r.account, account.data(), std::min(account.size(), sizeof r.account - 1));
    sendRecord(r);
}

void Village::buyProductForAndroidPellorin(uint32_t productId) {
    sendProduct<protocol::product_request>(protocol::MSG_PELLORIN_PRODUCT, productId);
}

void Village::buyProductForAndroidTebbin(uint32_t productId) {
    sendProduct<protocol::product_request>(protocol::MSG_TEBBIN_PRODUCT, productId);
}

void Village::buyProductForAndroidOrlak(uint32_t productId) {
    sendProduct<protocol::product_request>(protocol::MSG_ORLAK_PRODUCT, productId);
}

void Village::buyProductForAndroidQuorbel(uint32_t productId) {
    sendProduct<protocol::product_request>(protocol::MSG_QUORBEL_PRODUCT, productId);
}

void Village::buyProductForAndroidHanvelot(uint32_t productId) {
    sendRecord(protocol::hanvelot_product_request{{4, protocol::MSG_HANVELOT_PRODUCT}, productId, 5});
}

void Village::buyProductForAndroidMova(uint32_t productId) {
    sendProduct<protocol::product_request>(protocol::MSG_MOVA_PRODUCT, productId);
}

// ---- first purchase ----

void Village::receiveChargeReward() {
    setReceiveChargeReward();
    sendRecord(protocol::header_only{{4, protocol::MSG_CHARGE_REWARD}});
}

void Village::receiveChargeRewardResponse() {
    const ChargeRewardEntry* row = getChargeRewardEntry();
    if (!row) {
        engine::log("not exist charge reward entry\n");
        return;
    }
    const std::pair<uint32_t, uint32_t> cards[] = {{row->RewardExpCardId, row->RewardExpCardNumber},
                                                   {row->RewardProCardId, row->RewardProCardNumber}};
    for (const auto& [id, count] : cards) {
        if (const CardEntry* card = id <= 0xFF ? findCard(static_cast<uint8_t>(id)) : nullptr)
            showPrompt(uiLabelFind("HINT_RECEIVE_REWARD_CARD"), count, card->getName());
    }
    if (row->RewardGem != 0) showPrompt(uiLabelFind("HINT_GET_GEM"), row->RewardGem);
    if (const HeroEntry* hero =
            row->RewardHero <= 0xFF ? findHero(static_cast<uint8_t>(row->RewardHero), 1) : nullptr)
        showPrompt(uiLabelFind("HINT_RECEIVE_HERO"), hero->getName());
}

}  // namespace Game
