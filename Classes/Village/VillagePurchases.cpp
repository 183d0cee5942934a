// The purchases of the home village for gems: shields, resource packs, cards and VIP levels; the
// receipt of a gem pack bought in the store, the store channels' product requests and the
// first-purchase reward. Refusals change nothing; payments follow judgeResource.
#include "Village/VillagePurchases.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "DataManager/VIPTable.h"
#include "Protocol/MessageIds.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillageDialogs.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/VillagePlayer.h"
#include "engine/log.h"

namespace Game {

namespace {

using Event = VillagePlatformPort::Event;

// The port takes a signed int, so a value above INT32_MAX is capped there; a plain cast would turn
// 3000000000 into a negative number.
void report(Event event, uint32_t value) {
    villagePlatform().reportEvent(event, nullptr, static_cast<int>(std::min<uint32_t>(value, INT32_MAX)));
}

// Fits the requests that vary in the head's id and productId alone; the value-initialised record
// leaves the other fields zero. Trevix and Hanvelot set one field more, so they build their own
// records.
template <class Request>
void sendProduct(protocol::MessageId id, uint32_t productId) {
    Request r{};
    r.head.id = id;
    r.productId = productId;
    sendRecord(r);
}

}  // namespace

// Callers ask this before they spend, so a refusal leaves the records untouched and sends nothing.
bool VillagePurchases::gemsHeld(uint32_t price) const {
    if (resources_.judgeResource(kResourceGem, price, true)) return true;
    engine::log("gem not enough, require:%d\n", price);
    return false;
}

// ---- shields ----

uint32_t VillagePurchases::calcShield(const protocol::user_record_entry& record, uint32_t seconds) {
    const ShieldEntry* row = findShield(seconds);
    if (!row) {
        engine::log("not exist shield entry, shield time:%d\n", seconds);
        return 0;
    }
    // A shield shorter than the running one is refused, an equal one is not: with 86400 held,
    // 43200 gives 0 and 86400 gives the row's price.
    if (seconds < record.shield) return 0;
    return row->Diamonds;
}

// The tests of calcShield stand here again because its 0 could mean a refusal or a row that costs
// nothing, and so cannot decide whether to go on.
void VillagePurchases::buyShield(uint32_t seconds) {
    const ShieldEntry* row = findShield(seconds);
    if (!row) {
        engine::log("not exist shield entry, shield time:%d\n", seconds);
        return;
    }
    if (seconds < record_.shield) return;
    const uint32_t price = row->Diamonds;
    if (!gemsHeld(price)) return;
    resources_.spendResource(kResourceGem, price, true);
    // The time is replaced, not added: 86400 bought with 3600 left gives 86400. It is stored
    // before the notice, so observers that read the record find the new shield.
    record_.shield = seconds;
    VillagePlayer(record_, observers_).notifyChangeShieldTime();
    sendRecord(protocol::buy_shield_request{{4, protocol::MSG_BUY_SHIELD}, seconds, price});
    report(Event::GemBuyShield, price);
}

// ---- resource packs ----

namespace {

// What a percentage of the storage gives: at most the free space.
uint32_t packAmount(uint32_t capacity, uint32_t current, uint32_t percentage) {
    // The current amount can exceed the capacity, since buyTreasureNumbers adds past it; the
    // unsigned subtraction would then wrap, so 1200 held of 1000 counts as 0 free.
    const uint32_t free = capacity > current ? capacity - current : 0;
    // The product needs 64 bits: 100 percent of 50000000 is 5000000000 before the division. The
    // division rounds down, so 10 percent of 1005 is 100.
    const auto share =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{percentage} * capacity / 100, UINT32_MAX));
    // With capacity 1000 and 800 held, 50 percent is 500 but 200 is free, so the pack gives 200;
    // 10 percent gives its whole 100.
    return std::min(share, free);
}

}  // namespace

// A quote that spends nothing. Both outputs are zeroed first, so each early return leaves 0 and 0
// whatever the caller passed in.
void VillagePurchases::calcTreasure(uint8_t type, uint32_t percentage, uint32_t& amount, uint32_t& price) {
    amount = 0;
    price = 0;
    if (!findTreasure(type, percentage)) {
        engine::log("not exist treasure entry, type:%d, percentage:%d\n", type, percentage);
        return;
    }
    if (type == kResourceGold) {
        if (resources_.getGoldCurrent() >= resources_.getGoldCapacity()) return;
        amount = packAmount(resources_.getGoldCapacity(), resources_.getGoldCurrent(), percentage);
    } else if (type == kResourceElixir) {
        if (resources_.getElixirCurrent() >= resources_.getElixirCapacity()) {
            dialogs::showPrompt("%s", uiLabelFind("HINT_ELIXIR_STORAGE_FULL"));
            return;
        }
        amount = packAmount(resources_.getElixirCapacity(), resources_.getElixirCurrent(), percentage);
    } else {
        engine::log("can't buy res type:%d\n", type);
        return;
    }
    // Priced from the amount already trimmed to the free space, not from the nominal percentage.
    price = resources_.convertResToGem(amount);
}

// The amount and price are worked out afresh from the storage of this moment; figures shown
// earlier by calcTreasure or the exhibits may be out of date when the player confirms.
void VillagePurchases::buyTreasure(uint8_t type, uint32_t percentage) {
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
    const uint32_t capacity = gold ? resources_.getGoldCapacity() : resources_.getElixirCapacity();
    const uint32_t current = gold ? resources_.getGoldCurrent() : resources_.getElixirCurrent();
    if (current >= capacity) {
        dialogs::showPrompt("%s", uiLabelFind(gold ? "HINT_GOLD_STORAGE_FULL" : "HINT_ELIXIR_STORAGE_FULL"));
        return;
    }
    const uint32_t amount = packAmount(capacity, current, percentage);
    const uint32_t price = resources_.convertResToGem(amount);
    // The row names the resource that pays, so this test and the spending below must both use
    // CostResource; gemsHeld would ask for gems whatever the row says.
    if (!resources_.judgeResource(row->CostResource, price, true)) {
        engine::log("gem not enough, require:%d\n", price);
        return;
    }
    resources_.spendResource(row->CostResource, price, true);
    // The amount was cut to the free space above, so what receiveGold or receiveElixir returns is
    // not needed here, unlike in buyTreasureNumbers.
    if (gold) {
        resources_.receiveGold(amount);
        resources_.notifyChangeGoldCurrent();
    } else {
        resources_.receiveElixir(amount);
        resources_.notifyChangeElixirCurrent();
    }
    report(gold ? Event::GemBuyGold : Event::GemBuyElixir, price);
    sendRecord(protocol::buy_treasure_request{{4, protocol::MSG_BUY_TREASURE}, type, percentage, price});
}

// Buys an exact amount without a treasure row or a full-storage refusal. True tells the caller
// that the price was paid and the resource added.
bool VillagePurchases::buyTreasureNumbers(uint8_t type, uint32_t amount) {
    const bool gold = type == kResourceGold;
    if (!gold && type != kResourceElixir) {
        engine::log("can't buy res type:%d\n", type);
        return false;
    }
    const uint32_t price = resources_.convertResToGem(amount);
    if (!gemsHeld(price)) return false;
    resources_.spendResource(kResourceGem, price, true);
    // The whole amount, storage or not: what the buildings cannot hold is still counted, until
    // the server's records say otherwise.
    const uint32_t left = gold ? resources_.receiveGold(amount) : resources_.receiveElixir(amount);
    if (gold) {
        // The current total is read after receiveGold has run, and the rest is added to it. The
        // sum is made in 64 bits and capped, so it cannot wrap round to a small total.
        resources_.changeGoldCurrent(static_cast<uint32_t>(
            std::min<uint64_t>(uint64_t{resources_.getGoldCurrent()} + left, UINT32_MAX)));
        resources_.notifyChangeGoldCurrent();
    } else {
        resources_.changeElixirCurrent(static_cast<uint32_t>(
            std::min<uint64_t>(uint64_t{resources_.getElixirCurrent()} + left, UINT32_MAX)));
        resources_.notifyChangeElixirCurrent();
    }
    dialogs::showPrompt(uiLabelFind(gold ? "HINT_GET_GOLD" : "HINT_GET_ELIXIR"), amount);
    report(gold ? Event::GemBuyGold : Event::GemBuyElixir, price);
    // The percentage field is 0 because no treasure row was chosen; the request carries the price,
    // not the amount.
    sendRecord(protocol::buy_treasure_request{{4, protocol::MSG_BUY_TREASURE}, type, 0, price});
    return true;
}

// The entries point at the table's rows and do not own them; amount and price stay 0 until
// getTreasureExhibit fills them. Clearing the list invalidates pointers that findTreasureExhibit
// gave out before.
void VillagePurchases::makeTreasureExhibit() {
    commerce_.treasureExhibits.clear();
    for (const auto& row : getTreasure()) commerce_.treasureExhibits.push_back({row.get(), 0, 0});
}

// The list is built once, but its figures are recomputed at every call because the storage changes
// in between. The caller gets the shared list itself, not a copy.
std::vector<TreasureExhibit>& VillagePurchases::getTreasureExhibit() {
    if (commerce_.treasureExhibits.empty()) makeTreasureExhibit();
    for (TreasureExhibit& e : commerce_.treasureExhibits) {
        const bool gold = e.entry->SellResource == kResourceGold;
        // A row that sells anything but gold or elixir stays in the list with amount and price 0.
        if (!gold && e.entry->SellResource != kResourceElixir) continue;
        e.amount = gold ? packAmount(resources_.getGoldCapacity(), resources_.getGoldCurrent(),
                                     e.entry->SellPercentage)
                        : packAmount(resources_.getElixirCapacity(), resources_.getElixirCurrent(),
                                     e.entry->SellPercentage);
        e.price = resources_.convertResToGem(e.amount);
    }
    return commerce_.treasureExhibits;
}

// Searches the list as it stands, without building or refreshing it: call getTreasureExhibit
// first, or the result is null or carries old figures.
TreasureExhibit* VillagePurchases::findTreasureExhibit(uint32_t key) {
    for (TreasureExhibit& e : commerce_.treasureExhibits) {
        // The type sits in the top byte: type 2 with 50 percent is 33554432 + 50 = 33554482.
        if ((uint32_t{e.entry->SellResource} << 24) + e.entry->SellPercentage == key) return &e;
    }
    return nullptr;
}

// ---- cards ----

bool VillagePurchases::buyCard(uint32_t cardId) {
    // The range test must precede the cast, as 257 cut to 8 bits would find card 1.
    const CardEntry* row = cardId <= 0xFF ? findCard(static_cast<uint8_t>(cardId)) : nullptr;
    if (!row) {
        engine::log("not exist card:%d", cardId);
        return false;
    }
    if (!gemsHeld(row->Price)) return false;
    // The gems go at once, but the card is not added to commerce_.cards here; unserializeCard
    // fills that map from records.
    resources_.spendResource(kResourceGem, row->Price, true);
    sendRecord(protocol::buy_card_request{{4, protocol::MSG_BUY_CARD}, cardId});
    report(Event::GemBuyCard, row->Price);
    return true;
}

void VillagePurchases::buyCardResponse(uint32_t, uint32_t result) {
    if (result != 0) dialogs::showWarnning("%s", uiLabelFind("WARNNING_BUY_CARD_FAILURE"));
}

// The records replace the whole set, so a null or empty list leaves no cards.
void VillagePurchases::unserializeCard(const protocol::card_record_entry* records, uint32_t count) {
    commerce_.cards.clear();
    for (uint32_t i = 0; records && i < count; ++i) {
        const uint32_t id = records[i].id;
        // A card the table does not know has no screen to show it.
        if (id > 0xFF || !findCard(static_cast<uint8_t>(id))) {
            engine::log("not exist card:%d", id);
            continue;
        }
        // emplace keeps the first record of an id: of two records with id 7, the later one is
        // logged and dropped.
        if (!commerce_.cards.emplace(id, records[i]).second) engine::log("exist duplicate card:%d", id);
    }
}

// The pointer leads into the map and dies when unserializeCard clears it, so it must not be kept
// across an update.
const protocol::card_record_entry* VillagePurchases::getCard(const Commerce& commerce, uint32_t cardId) {
    auto it = commerce.cards.find(cardId);
    return it == commerce.cards.end() ? nullptr : &it->second;
}

// Returns the first match in the map's order; enumCardForType gathers all the held cards of a
// kind.
const protocol::card_record_entry* VillagePurchases::getCardForType(const Commerce& commerce, uint8_t kind) {
    for (const auto& [id, card] : commerce.cards) {
        const CardEntry* row = id <= 0xFF ? findCard(static_cast<uint8_t>(id)) : nullptr;
        if (row && row->Type == kind) return &card;
    }
    return nullptr;
}

void VillagePurchases::enumCardForType(const Commerce& commerce,
                                       std::vector<const protocol::card_record_entry*>& out, uint8_t kind) {
    // Walking the table instead of the held cards gives the result the table's order. Matches are
    // appended, so the caller must pass an empty vector if it wants nothing else in it.
    for (const auto& [id, row] : getCardTable()) {
        if (row->Type != kind) continue;
        if (const protocol::card_record_entry* card = getCard(commerce, row->Id)) out.push_back(card);
    }
}

// ---- VIP ----

bool VillagePurchases::buyVip(uint32_t level) {
    const VIPEntry* vip = findVIP(level);
    if (!vip) {
        engine::log("not exist vip:%d", level);
        return false;
    }
    // The price is found in two steps: the VIP row's BuyId picks a pay row, and that row's
    // BuyGemNumber is the gems needed.
    const AndroidPayEntry* pack = findAndroidPay(vip->BuyId);
    if (!pack) {
        engine::log("not found buyid:%d", vip->BuyId);
        return false;
    }
    // A level with no gem price is refused here; otherwise a requirement of 0 would go on to the
    // gem check.
    if (pack->BuyGemNumber == 0) {
        engine::log("not experience vip:%d", level);
        return false;
    }
    if (!resources_.judgeResource(kResourceGem, pack->BuyGemNumber, false)) {
        dialogs::showWarnning("%s", uiLabelFind("WARNNING_GEM_NOT_ENOUGH"));
        return false;
    }
    // Unlike buyCard, this spends no gems and reports no event. True means that the request was
    // sent, not that the level is granted.
    sendRecord(protocol::buy_vip_request{{4, protocol::MSG_BUY_VIP}, level});
    return true;
}

void VillagePurchases::buyVipResponse(uint32_t, uint32_t result) {
    if (result != 0) {
        dialogs::showWarnning("%s", uiLabelFind("WARNNING_BUY_VIP_FAILURE"));
    } else {
        dialogs::showPrompt("%s", uiLabelFind("WARNNING_BUY_VIP_SUCCESS"));
    }
}

bool VillagePurchases::receiveVipRewardGem() {
    // With no VIP level or no time left the refusal is silent; a running VIP with no daily gems
    // gets a warning.
    if (commerce_.vip.level == 0 || commerce_.vip.seconds == 0) return false;
    if (commerce_.vip.dailyGems == 0) {
        dialogs::showWarnning("%s", uiLabelFind("WARNNING_VIP_RECEIVE_GEM_EXPIRE"));
        return false;
    }
    sendRecord(protocol::header_only{{4, protocol::MSG_VIP_RECEIVE_GEMS}});
    return true;
}

void VillagePurchases::receiveVipRewardGemResponse(uint32_t gems, uint32_t result) {
    if (result != 0) {
        dialogs::showWarnning("%s", uiLabelFind("WARNNING_VIP_RECEIVE_GEM_FAILURE"));
        return;
    }
    VillagePlayer(record_, observers_).notifyChangeGem();
    dialogs::showPrompt(uiLabelFind("WARNNING_VIP_RECEIVE_GEM_SUCCESS"), gems);
}

void VillagePurchases::unserializeVipData(const protocol::vip_record_entry& vip) {
    // Stored before the notice, so observers that refresh on it read the new state.
    commerce_.vip = vip;
    notifyVipDataUpdate();
}

void VillagePurchases::notifyVipDataUpdate() { observers_.notify(&IVillageObserver::onRefreshVIPState); }

// ---- gems from the store ----

void VillagePurchases::syncPurchaseGemRequest(uint32_t buyId, uint32_t result, const std::string& receipt) {
    using Head = protocol::purchase_gem_head;
    // The receipt and its zero must fit the frame.
    const size_t n = std::min(receipt.size(), size_t{protocol::kFrameMax} - sizeof(Head) - 1);
    if (n < receipt.size()) engine::log("purchase receipt cut to %zu bytes\n", n);
    // The buffer starts as zeros and is one byte longer than its contents, so the receipt is
    // terminated without a separate write.
    std::vector<char> frame(sizeof(Head) + n + 1, '\0');
    // The receipt length counts the zero: a receipt of 10 bytes is announced as 11.
    Head head{{static_cast<uint16_t>(frame.size()), protocol::MSG_PURCHASE_GEM},
              buyId,
              result,
              static_cast<uint16_t>(n + 1)};
    std::memcpy(frame.data(), &head, sizeof head);
    std::memcpy(frame.data() + sizeof head, receipt.data(), n);
    requestSink().sendRequest(frame.data(), frame.size());
}

void VillagePurchases::buyProductForAndroidTrevix(uint32_t productId) {
    protocol::trevix_product_request r{};
    r.head.id = protocol::MSG_TREVIX_PRODUCT;
    r.productId = productId;
    const std::string account = villagePlatform().channelAccount();
    // One byte of the field is left uncopied, so the zero from the initialised record still ends
    // the text; a longer account is cut.
    std::memcpy(r.account, account.data(), std::min(account.size(), sizeof r.account - 1));
    sendRecord(r);
}

void VillagePurchases::buyProductForAndroidPellorin(uint32_t productId) {
    sendProduct<protocol::product_request>(protocol::MSG_PELLORIN_PRODUCT, productId);
}

void VillagePurchases::buyProductForAndroidTebbin(uint32_t productId) {
    sendProduct<protocol::product_request>(protocol::MSG_TEBBIN_PRODUCT, productId);
}

void VillagePurchases::buyProductForAndroidOrlak(uint32_t productId) {
    sendProduct<protocol::product_request>(protocol::MSG_ORLAK_PRODUCT, productId);
}

void VillagePurchases::buyProductForAndroidQuorbel(uint32_t productId) {
    sendProduct<protocol::product_request>(protocol::MSG_QUORBEL_PRODUCT, productId);
}

void VillagePurchases::buyProductForAndroidHanvelot(uint32_t productId) {
    sendRecord(protocol::hanvelot_product_request{{4, protocol::MSG_HANVELOT_PRODUCT}, productId, 5});
}

void VillagePurchases::buyProductForAndroidMova(uint32_t productId) {
    sendProduct<protocol::product_request>(protocol::MSG_MOVA_PRODUCT, productId);
}

// ---- first purchase ----

void VillagePurchases::receiveChargeReward() {
    // The flag is raised as the request leaves, without waiting for the reply; the or keeps the
    // other flags.
    record_.flags |= VillagePlayer::kFlagReceiveChargeReward;
    sendRecord(protocol::header_only{{4, protocol::MSG_CHARGE_REWARD}});
}

// The reply brings no data, so the prompts are made from the table row. Nothing is granted here:
// no gem, card or hero is added to the state.
void VillagePurchases::receiveChargeRewardResponse() {
    const ChargeRewardEntry* row = getChargeRewardEntry();
    if (!row) {
        engine::log("not exist charge reward entry\n");
        return;
    }
    const std::pair<uint32_t, uint32_t> cards[] = {{row->RewardExpCardId, row->RewardExpCardNumber},
                                                   {row->RewardProCardId, row->RewardProCardNumber}};
    for (const auto& [id, count] : cards) {
        // An id out of range or not in the table is passed over, and the other card is still
        // announced.
        if (const CardEntry* card = id <= 0xFF ? findCard(static_cast<uint8_t>(id)) : nullptr)
            dialogs::showPrompt(uiLabelFind("HINT_RECEIVE_REWARD_CARD"), count, card->getName());
    }
    if (row->RewardGem != 0) dialogs::showPrompt(uiLabelFind("HINT_GET_GEM"), row->RewardGem);
    if (const HeroEntry* hero =
            row->RewardHero <= 0xFF ? findHero(static_cast<uint8_t>(row->RewardHero), 1) : nullptr)
        dialogs::showPrompt(uiLabelFind("HINT_RECEIVE_HERO"), hero->getName());
}

}  // namespace Game
