#include "Village/Village.h"

#include <cstring>

#include "Misc/Singleton.h"
#include "Protocol/Battle.h"
#include "Protocol/MessageIds.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/ResourcePort.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/VillageAccount.h"
#include "Village/VillageLogs.h"
#include "Village/VillageManager.h"
#include "Village/VillagePlayer.h"
#include "Village/VillagePurchases.h"
#include "Village/VillageShop.h"
#include "engine/log.h"

namespace Game {

namespace {

using protocol::id_request;
using protocol::playback_request;

void sendHeader(uint16_t id) { sendRecord(protocol::nullmsg{4, id}); }

void sendId(uint16_t id, uint32_t value) { sendRecord(id_request{{4, id}, value}); }

}  // namespace

Village::Village() { makeTreasureExhibit(); }

Village::~Village() {
    // The handles hear of it first: a window that unregisters later must not reach this village.
    observers_.close();
    releaseContents();  // the grid goes with the village
}

void Village::setFinishPlayCG() {
    if (getFinishPlayCG()) return;
    record_.flags |= kFlagFinishPlayCG;
    sendHeader(protocol::MSG_FINISH_CG);
}

void Village::registerVillageObserver(IVillageObserver* observer) {
    engine::log("register village observer:%p\n", static_cast<void*>(observer));
    observers_.add(observer);
}

void Village::unregisterVillageObserver(IVillageObserver* observer) {
    engine::log("unregister village observer:%p\n", static_cast<void*>(observer));
    const size_t removed = observers_.remove(observer);
    for (size_t i = 0; i < removed; ++i) {
        engine::log("\tunregister village observer:%p ok\n", static_cast<void*>(observer));
    }
}

void Village::matchOpponent() {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    delete vm->getOpponentVillage();
    vm->setOpponentVillage(new Village());
    sendId(protocol::MSG_MATCH_REQUEST, getUID());
}

void Village::playbackBattle(uint32_t a, uint32_t b, uint32_t c) {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    if (vm->getOpponentVillage()) return;
    vm->setOpponentVillage(new Village());
    sendRecord(playback_request{{4, protocol::MSG_PLAYBACK_REQUEST}, a, b, c});
    delete vm->getChallengerVillage();
    vm->setChallengerVillage(new Village());
}

void Village::visitUser(uint32_t uid) {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    if (vm->getPlayerVillage()) return;
    vm->setPlayerVillage(new Village());
    sendId(protocol::MSG_VISIT_REQUEST, uid);
}

// ---- battle logs, tapes and clan mail ----

VillageLogs Village::logBook() { return {clanBook_, getLogoutTime(), observers_}; }

void Village::unserializeAttackBattleLog(const BattleLog* logs, uint32_t count) {
    logBook().unserializeAttackBattleLog(logs, count);
}
void Village::unserializeDefenseBattleLog(const BattleLog* logs, uint32_t count) {
    logBook().unserializeDefenseBattleLog(logs, count);
}
void Village::unserializeAttackBattleTape(const uint32_t* ids, uint32_t count) {
    logBook().unserializeAttackBattleTape(ids, count);
}
void Village::unserializeDefenseBattleTape(const uint32_t* ids, uint32_t count) {
    logBook().unserializeDefenseBattleTape(ids, count);
}
void Village::unserializeClanMail(const ClanMail* mails, uint32_t count) {
    logBook().unserializeClanMail(mails, count);
}
void Village::receiveClanMail(const ClanMail& mail) { logBook().receiveClanMail(mail); }
void Village::notifyMailUpdate(uint32_t count) { logBook().notifyMailUpdate(count); }
void Village::revengeUser(uint32_t uid, uint32_t logId) { VillageLogs::revengeUser(uid, logId); }

// ---- account and profile ----

VillageAccount Village::account() { return {record_, observers_}; }

bool Village::changeName(const char* text) { return account().changeName(text); }
void Village::changeGender(uint32_t gender) { account().changeGender(gender); }
void Village::syncChangeName() { account().syncChangeName(); }
void Village::syncChangeGender() { account().syncChangeGender(); }
void Village::registerPassport(const char* account, const char* password, const char* phone) {
    VillageAccount::registerPassport(account, password, phone);
}
void Village::bindPassport(const char* account, const char* password) {
    this->account().bindPassport(account, password);
}
void Village::changeUUID(const char* account, const char* password) {
    this->account().changeUUID(account, password);
}
void Village::unserializeBillboard(const char* text, uint32_t length) {
    account().unserializeBillboard(text, length);
}
void Village::notifyChangeName() { account().notifyChangeName(); }
void Village::notifyChangeGender() { account().notifyChangeGender(); }

// ---- player record and builders ----

VillagePlayer Village::player() { return {record_, observers_}; }

uint32_t Village::nextLevelExp() const { return VillagePlayer::nextLevelExp(record_); }
void Village::resetLogoutTime() { player().resetLogoutTime(); }
void Village::setPassport(const char* text) { player().setPassport(text); }
void Village::setFinishGuide() { player().setFinishGuide(); }
void Village::addPoint(int delta) { player().addPoint(delta); }
void Village::addGem(int delta) { player().addGem(delta); }
void Village::unserializeUpdateGem(uint32_t gems) { player().unserializeUpdateGem(gems); }
void Village::addExp(uint32_t amount) { player().addExp(amount); }
void Village::hireBuilder() { player().hireBuilder(); }
void Village::allocateBuilder() { player().allocateBuilder(); }
void Village::releaseBuilder() { player().releaseBuilder(); }
uint32_t Village::getBuilderPrice() const { return VillagePlayer::getBuilderPrice(record_); }
uint32_t Village::getThronePrice() const {
    return VillagePlayer::getThronePrice(heroFiveBought_ != 0, getThroneBuildingNumber());
}
Building* Village::getBuilderBuilding(uint32_t unitId) const {
    return VillagePlayer::getBuilderBuilding(buildingSet_, unitId);
}
void Village::syncBuildingCurrentValue(const Building* building) {
    VillagePlayer::syncBuildingCurrentValue(building);
}
void Village::notifyChangeGem() { player().notifyChangeGem(); }
void Village::notifyChangeLevel() { player().notifyChangeLevel(); }
void Village::notifyChangeExp() { player().notifyChangeExp(); }
void Village::notifyChangePoint() { player().notifyChangePoint(); }
void Village::notifyChangeTotalBuilder() { player().notifyChangeTotalBuilder(); }
void Village::notifyChangeIdleBuilder() { player().notifyChangeIdleBuilder(); }
void Village::notifyChangeShieldTime() { player().notifyChangeShieldTime(); }

// The capacities are the village's own: stored and reported to analytics.
void Village::changeGoldCapacity(uint32_t v) {
    goldCapacity_ = v;
    villagePlatform().reportCapacity(kResourceGold, v);
}

void Village::changeElixirCapacity(uint32_t v) {
    elixirCapacity_ = v;
    villagePlatform().reportCapacity(kResourceElixir, v);
}

// ---- shop exhibits ----

VillageShop Village::buildingShop() { return {shop_, buildingSet_}; }

void Village::makeBuildingExhibit() { buildingShop().makeBuildingExhibit(); }
void Village::makeBuildingExhibit(uint8_t type) { buildingShop().makeBuildingExhibit(type); }
BuildingExhibitList& Village::getBuildingExhibit(uint8_t group) {
    return buildingShop().getBuildingExhibit(group);
}
BuildingExhibit* Village::findBuildingExhibit(uint8_t type, BuildingExhibitList& list) {
    return VillageShop::findBuildingExhibit(type, list);
}
uint32_t Village::openBuildingNumber() { return buildingShop().openBuildingNumber(); }
uint32_t Village::openBuildingNumber(uint8_t group) const {
    return VillageShop::openBuildingNumber(shop_, group);
}
BuildingExhibitList& Village::getNextLevelBuildingExhibit() {
    return buildingShop().getNextLevelBuildingExhibit();
}
bool Village::itemCanBuy(uint8_t type) {
    return buildingShop().itemCanBuy(type, [this](uint8_t resource, uint32_t amount, bool prompt) {
        return judgeResource(resource, amount, prompt);
    });
}

// ---- the resources port ----

class Village::Resources final : public ResourcePort {
public:
    explicit Resources(Village& village) : v_(village) {}
    bool judgeResource(uint8_t type, uint32_t amount, bool prompt) const override {
        return v_.judgeResource(type, amount, prompt);
    }
    bool spendResource(uint8_t type, uint32_t amount, bool prompt) override {
        return v_.spendResource(type, amount, prompt);
    }
    uint32_t receiveGold(uint32_t amount) override { return v_.receiveGold(amount); }
    uint32_t receiveElixir(uint32_t amount) override { return v_.receiveElixir(amount); }
    uint32_t getGoldCurrent() const override { return v_.goldCurrent_; }
    uint32_t getElixirCurrent() const override { return v_.elixirCurrent_; }
    void changeGoldCurrent(uint32_t v) override { v_.goldCurrent_ = v; }
    void changeElixirCurrent(uint32_t v) override { v_.elixirCurrent_ = v; }
    uint32_t getGoldCapacity() const override { return v_.goldCapacity_; }
    uint32_t getElixirCapacity() const override { return v_.elixirCapacity_; }
    void notifyChangeGoldCurrent() override { v_.notifyChangeGoldCurrent(); }
    void notifyChangeElixirCurrent() override { v_.notifyChangeElixirCurrent(); }
    uint32_t convertResToGem(uint32_t amount) const override { return Village::convertResToGem(amount); }

private:
    Village& v_;
};

// ---- purchases ----

VillagePurchases Village::purchases(ResourcePort& resources) {
    return {commerce_, record_, observers_, resources};
}

uint32_t Village::calcShield(uint32_t seconds) { return VillagePurchases::calcShield(record_, seconds); }
void Village::buyShield(uint32_t seconds) {
    Resources resources(*this);
    purchases(resources).buyShield(seconds);
}
void Village::calcTreasure(uint8_t type, uint32_t percentage, uint32_t& amount, uint32_t& price) {
    Resources resources(*this);
    purchases(resources).calcTreasure(type, percentage, amount, price);
}
void Village::buyTreasure(uint8_t type, uint32_t percentage) {
    Resources resources(*this);
    purchases(resources).buyTreasure(type, percentage);
}
bool Village::buyTreasureNumbers(uint8_t type, uint32_t amount) {
    Resources resources(*this);
    return purchases(resources).buyTreasureNumbers(type, amount);
}
void Village::makeTreasureExhibit() {
    Resources resources(*this);
    purchases(resources).makeTreasureExhibit();
}
std::vector<TreasureExhibit>& Village::getTreasureExhibit() {
    Resources resources(*this);
    return purchases(resources).getTreasureExhibit();
}
TreasureExhibit* Village::findTreasureExhibit(uint32_t key) {
    Resources resources(*this);
    return purchases(resources).findTreasureExhibit(key);
}
bool Village::buyCard(uint32_t cardId) {
    Resources resources(*this);
    return purchases(resources).buyCard(cardId);
}
void Village::buyCardResponse(uint32_t cardId, uint32_t result) {
    VillagePurchases::buyCardResponse(cardId, result);
}
void Village::unserializeCard(const protocol::card_record_entry* records, uint32_t count) {
    Resources resources(*this);
    purchases(resources).unserializeCard(records, count);
}
const protocol::card_record_entry* Village::getCard(uint32_t cardId) const {
    return VillagePurchases::getCard(commerce_, cardId);
}
const protocol::card_record_entry* Village::getCardForType(uint8_t kind) const {
    return VillagePurchases::getCardForType(commerce_, kind);
}
void Village::enumCardForType(std::vector<const protocol::card_record_entry*>& out, uint8_t kind) const {
    VillagePurchases::enumCardForType(commerce_, out, kind);
}
bool Village::buyVip(uint32_t level) {
    Resources resources(*this);
    return purchases(resources).buyVip(level);
}
void Village::buyVipResponse(uint32_t level, uint32_t result) {
    VillagePurchases::buyVipResponse(level, result);
}
bool Village::receiveVipRewardGem() {
    Resources resources(*this);
    return purchases(resources).receiveVipRewardGem();
}
void Village::receiveVipRewardGemResponse(uint32_t gems, uint32_t result) {
    Resources resources(*this);
    purchases(resources).receiveVipRewardGemResponse(gems, result);
}
void Village::unserializeVipData(const protocol::vip_record_entry& vip) {
    Resources resources(*this);
    purchases(resources).unserializeVipData(vip);
}
void Village::notifyVipDataUpdate() {
    Resources resources(*this);
    purchases(resources).notifyVipDataUpdate();
}
void Village::syncPurchaseGemRequest(uint32_t buyId, uint32_t result, const std::string& receipt) {
    VillagePurchases::syncPurchaseGemRequest(buyId, result, receipt);
}
void Village::buyProductForAndroidTrevix(uint32_t productId) {
    VillagePurchases::buyProductForAndroidTrevix(productId);
}
void Village::buyProductForAndroidPellorin(uint32_t productId) {
    VillagePurchases::buyProductForAndroidPellorin(productId);
}
void Village::buyProductForAndroidTebbin(uint32_t productId) {
    VillagePurchases::buyProductForAndroidTebbin(productId);
}
void Village::buyProductForAndroidOrlak(uint32_t productId) {
    VillagePurchases::buyProductForAndroidOrlak(productId);
}
void Village::buyProductForAndroidQuorbel(uint32_t productId) {
    VillagePurchases::buyProductForAndroidQuorbel(productId);
}
void Village::buyProductForAndroidHanvelot(uint32_t productId) {
    VillagePurchases::buyProductForAndroidHanvelot(productId);
}
void Village::buyProductForAndroidMova(uint32_t productId) {
    VillagePurchases::buyProductForAndroidMova(productId);
}
void Village::receiveChargeReward() {
    Resources resources(*this);
    purchases(resources).receiveChargeReward();
}
void Village::receiveChargeRewardResponse() { VillagePurchases::receiveChargeRewardResponse(); }

}  // namespace Game
