/*
 * Gives callers one village object and hands its work to concern classes such as VillageArmy or
 * VillageQuests, which operate on fields the village owns. A typical changing call builds a
 * short-lived Concerns, takes a concern from it and forwards the arguments; the concern reaches
 * back through small port adapters instead of knowing the whole village. Calls on a const village
 * and the path and target searches use static functions or views over the fields instead. Matches,
 * playbacks and visits are started here, with an empty village put in the manager and a request
 * sent.
 */
#include "Village/Village.h"

#include <cstring>

#include "Misc/Singleton.h"
#include "Protocol/Battle.h"
#include "Protocol/MessageIds.h"
#include "Village/Building/Building.h"
#include "Village/GemPrices.h"
#include "Village/Ports/ArmyUnitPort.h"
#include "Village/Ports/ConstructionPort.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/ResourcePort.h"
#include "Village/Ports/TrainingPort.h"
#include "Village/Ports/TroopPort.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/ResearchRules.h"
#include "Village/VillageAccount.h"
#include "Village/VillageArmy.h"
#include "Village/VillageBattleEvents.h"
#include "Village/VillageClan.h"
#include "Village/VillageConstruction.h"
#include "Village/VillageGrid.h"
#include "Village/VillageLogs.h"
#include "Village/VillageManager.h"
#include "Village/VillageObservers.h"
#include "Village/VillagePaths.h"
#include "Village/VillagePlayer.h"
#include "Village/VillagePurchases.h"
#include "Village/VillageQuests.h"
#include "Village/VillageResearch.h"
#include "Village/VillageResources.h"
#include "Village/VillageRewards.h"
#include "Village/VillageShop.h"
#include "Village/VillageTargets.h"
#include "engine/log.h"

namespace Game {

namespace {

using protocol::id_request;
using protocol::playback_request;

// For messages whose id says everything: nothing follows the header.
void sendHeader(uint16_t id) { sendRecord(protocol::nullmsg{4, id}); }

void sendId(uint16_t id, uint32_t value) { sendRecord(id_request{{4, id}, value}); }

}  // namespace

// The body runs after the fields are initialised, so the concern can make the exhibit of a village
// that has received nothing yet.
Village::Village() { makeTreasureExhibit(); }

Village::~Village() {
    // The handles hear of it first: a window that unregisters later must not reach this village.
    observers_.close();
    releaseContents();  // the grid goes with the village
}

// A one-way flag. The early return keeps a village that already reports it from sending the
// message again, and the OR leaves the record's other flags as they are.
void Village::setFinishPlayCG() {
    if (getFinishPlayCG()) return;
    record_.flags |= kFlagFinishPlayCG;
    sendHeader(protocol::MSG_FINISH_CG);
}

void Village::registerVillageObserver(IVillageObserver* observer) {
    engine::log("register village observer:%p\n", static_cast<void*>(observer));
    observers_.add(observer);
}

// remove() returns how many entries it took out, and there is one ok line per entry: an observer
// found twice logs two, an unknown one logs none.
void Village::unregisterVillageObserver(IVillageObserver* observer) {
    engine::log("unregister village observer:%p\n", static_cast<void*>(observer));
    const size_t removed = observers_.remove(observer);
    for (size_t i = 0; i < removed; ++i) {
        engine::log("\tunregister village observer:%p ok\n", static_cast<void*>(observer));
    }
}

// A new match replaces a standing opponent, where playbackBattle() would refuse. Deleting a null
// pointer does nothing, so the first match needs no check. The fresh village is in the manager
// before the request goes out, and the uid sent is this village's own.
void Village::matchOpponent() {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    delete vm->getOpponentVillage();
    vm->setOpponentVillage(new Village());
    sendId(protocol::MSG_MATCH_REQUEST, getUID());
}

// Refuses silently while an opponent village stands, so the old one has to be cleared first. A
// leftover challenger is no obstacle: it is deleted and replaced. Both sides of the playback thus
// start from new villages. The three numbers pass into the request unchanged.
void Village::playbackBattle(uint32_t a, uint32_t b, uint32_t c) {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    if (vm->getOpponentVillage()) return;
    vm->setOpponentVillage(new Village());
    sendRecord(playback_request{{4, protocol::MSG_PLAYBACK_REQUEST}, a, b, c});
    delete vm->getChallengerVillage();
    vm->setChallengerVillage(new Village());
}

// One visit at a time: while a player village stands, neither a village is made nor a request
// sent. Here uid is the player to visit, unlike matchOpponent(), which sends its own.
void Village::visitUser(uint32_t uid) {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    if (vm->getPlayerVillage()) return;
    vm->setPlayerVillage(new Village());
    sendId(protocol::MSG_VISIT_REQUEST, uid);
}

// ---- the concerns ----

struct Village::Concerns {
    // The resources and the army as the concerns see them.
    class Resources final : public ResourcePort {
    public:
        // Like the adapters below, this one holds nothing but a reference to the village, so it
        // allocates nothing and must not outlive the village.
        explicit Resources(Village& village) : v_(village) {}
        bool judgeResource(uint8_t type, uint32_t amount, bool prompt) const override {
            return v_.judgeResource(type, amount, prompt);
        }
        bool spendResource(uint8_t type, uint32_t amount, bool prompt) override {
            return v_.spendResource(type, amount, prompt);
        }
        // Goes back through the village, where a second Concerns builds the purse. The chain ends
        // there, because purse() is made without ports.
        uint32_t receiveGold(uint32_t amount) override { return v_.receiveGold(amount); }
        uint32_t receiveElixir(uint32_t amount) override { return v_.receiveElixir(amount); }
        uint32_t getGoldCurrent() const override { return v_.goldCurrent_; }
        uint32_t getElixirCurrent() const override { return v_.elixirCurrent_; }
        // Writes the amount and tells nobody. The notice is a separate call below, so a concern
        // that sets an amount has to send the notice itself, after the write, because the notice
        // reads the field.
        void changeGoldCurrent(uint32_t v) override { v_.goldCurrent_ = v; }
        void changeElixirCurrent(uint32_t v) override { v_.elixirCurrent_ = v; }
        uint32_t getGoldCapacity() const override { return v_.goldCapacity_; }
        uint32_t getElixirCapacity() const override { return v_.elixirCapacity_; }
        void notifyChangeGoldCurrent() override { v_.notifyChangeGoldCurrent(); }
        void notifyChangeElixirCurrent() override { v_.notifyChangeElixirCurrent(); }
        // The same function as Village::convertResToGem(), so a gem price is worked out one way
        // whoever asks.
        uint32_t convertResToGem(uint32_t amount) const override { return gemsForResources(amount); }

    private:
        Village& v_;
    };

    class Troops final : public TroopPort {
    public:
        explicit Troops(Village& village) : v_(village) {}
        // Housing questions end in the army view, which reads army_ and the buildings as they are
        // at the time of the call.
        uint32_t getTotalHouseingSpace() const override { return v_.getTotalHouseingSpace(); }
        uint32_t getFreeHouseingSpace() const override { return v_.getFreeHouseingSpace(); }
        void grantRewardTroops(uint32_t type, uint32_t level, uint32_t count) override {
            v_.grantRewardTroops(type, level, count);
        }
        void destroyUnit(UnitType type, unsigned level) override { v_.destroyUnit(type, level); }

    private:
        Village& v_;
    };

    class Training final : public TrainingPort {
    public:
        explicit Training(Village& village) : v_(village) {}
        // Research works through this port. Levels, gem payments, refunds and the countdown lead
        // through the village to the army code, so troop training and research share one
        // implementation of them.
        uint8_t getTroopLevel(uint8_t type) const override { return v_.getTroopLevel(type); }
        bool payGemsToFinish(uint32_t price) override { return v_.payGemsToFinish(price); }
        bool refundTraining(uint8_t resource, uint32_t cost) override {
            return v_.refundTraining(resource, cost);
        }
        uint32_t convertTimeToGem(uint32_t seconds) const override {
            // The qualifier matters: a bare convertTimeToGem() would find this adapter's own
            // method and call itself without end.
            return Village::convertTimeToGem(seconds);
        }
        Unit* addArmyUnit(uint32_t type, uint8_t level, engine::Vec2 mapPos, Building* camp) override {
            return v_.addArmyUnit(type, level, mapPos, camp);
        }
        void releaseArmyUnit(Unit* unit) override { v_.releaseArmyUnit(unit); }
        void notifyTrainCountdown(uint32_t buildingId, float current, float total) override {
            v_.notifyTrainCountdown(buildingId, current, total);
        }

    private:
        Village& v_;
    };

    class ArmyUnits final : public ArmyUnitPort {
    public:
        // The army's own, narrower port, for adding and releasing units. Payments, refunds and the
        // countdown are absent because VillageArmy carries them out itself; through a port they
        // would come straight back to it.
        explicit ArmyUnits(Village& village) : v_(village) {}
        Unit* addArmyUnit(uint32_t type, uint8_t level, engine::Vec2 mapPos, Building* camp) override {
            return v_.addArmyUnit(type, level, mapPos, camp);
        }
        void releaseArmyUnit(Unit* unit) override { v_.releaseArmyUnit(unit); }

    private:
        Village& v_;
    };

    class Construction final : public ConstructionPort {
    public:
        explicit Construction(Village& village) : v_(village) {}
        Building* makeBuilding(BuildingType type, const Base::IntPoint2D& tile) override {
            // The id comes first, and 0 means none could be had: no building is made then and the
            // caller gets null. Adding the building to the village is a separate call,
            // addBuilding().
            const uint16_t id = allocateBuildingId(&v_);
            // Tile coordinates are narrowed to short here, so they must fit one.
            return id ? Building::create(&v_, id, type, 0, static_cast<short>(tile.x),
                                         static_cast<short>(tile.y))
                      : nullptr;
        }
        bool addBuilding(Building* building) override { return v_.addBuilding(building); }
        void createBuilderUnit(Building* hut) override { v_.createBuilderUnit(hut); }
        uint32_t getBuilderPrice() const override { return v_.getBuilderPrice(); }
        uint32_t getThronePrice() const override { return v_.getThronePrice(); }
        int64_t homeNeedResNumber(const BuildingEntry* row) override {
            // The home village answers even when this adapter belongs to another one, such as an
            // opponent; without a home village the adapter's own village answers. The question
            // starts a new Concerns there.
            return (homeVillage ? homeVillage : &v_)->getNeedResNumber(row);
        }
        void recalcResourceCapacity() override { v_.recalcResourceCapacity(); }
        // Qualified for the same reason as convertTimeToGem() above: unqualified, it would call
        // itself.
        uint64_t nextBuildingsRevision() override { return Village::nextBuildingsRevision(); }

    private:
        Village& v_;
    };

    // Made anew by the forwarding methods and gone at the end of their statement. It allocates
    // nothing, being a reference and five adapters of one reference each. Concerns that are given
    // these adapters must not be kept longer than the object they came from. It needs a changeable
    // village, which is why const methods turn to the static functions.
    explicit Concerns(Village& village)
        : v(village),
          resources(village),
          troops(village),
          training(village),
          armyUnits(village),
          construction(village) {}

    // The camps' VIP housing is the home village's.
    static uint32_t homeVipLevel(const Village& village) {
        // Without a home village the given village counts with its own VIP level.
        return (homeVillage ? homeVillage : &village)->getVipLevel();
    }
    // Static and on a const village, so the getters can ask about the army without a Concerns. The
    // home VIP level is looked up again at each call rather than kept, so a change shows at once.
    static ArmyView armyView(const Village& village) {
        return {village.army_, village.buildingSet_, homeVipLevel(village)};
    }
    // The changing counterpart of armyView(): it takes the same three inputs and adds the units,
    // the record, the observers and two ports.
    VillageArmy army() {
        return {v.army_,   v.buildingSet_, v.units_,  homeVipLevel(v),
                v.record_, v.observers_,   resources, armyUnits};
    }

    // The logout time is taken as it stands when the concern is made.
    VillageLogs logs() { return {v.clanBook_, v.getLogoutTime(), v.observers_}; }
    VillageAccount account() { return {v.record_, v.observers_}; }
    VillagePlayer player() { return {v.record_, v.observers_}; }
    // No port for money here: itemCanBuy() passes the shop a function that judges the price
    // instead.
    VillageShop shop() { return {v.shop_, v.buildingSet_}; }
    VillagePurchases purchases() { return {v.commerce_, v.record_, v.observers_, resources}; }
    // The inner braces bundle five parts of the village into one argument; their order has to
    // match that argument's fields.
    VillageQuests quests() {
        return {v.questBook_, v.record_, {v.buildingSet_, v.heroes_, v.army_, v.obstacles_, v.clanBook_},
                v.observers_, resources, troops};
    }
    VillageClan clan() {
        return {v.clanBook_, v.record_, v.buildingSet_, v.army_, v.observers_, resources, troops};
    }
    // Troop and spell data share army_, so research works on the same field the army concern does.
    VillageResearch research() {
        return {v.army_, v.buildingSet_, v.units_, v.record_, v.observers_, resources, training};
    }
    // The four amounts go in as capacity then current, gold before elixir; a swapped pair could
    // still compile. No port is passed, since the purse is where the resource port's spending and
    // receiving end up.
    VillageResources purse() {
        return {{v.goldCapacity_, v.goldCurrent_, v.elixirCapacity_, v.elixirCurrent_},
                v.buildingSet_,
                v.record_,
                v.observers_};
    }
    // A view over the village's tiles, buildings and obstacles. The path and target searches are
    // built on it too, so they see the same grid as hasBuilding() and its neighbours.
    static GridView grid(const Village& village) {
        return {village.tiles_, village.buildingSet_.buildings, village.obstacles_};
    }
    // The battle asks these every few frames per troop: no ports to make.
    static VillagePaths paths(Village& village) {
        return {village.pathFinder_, village.pathScratch_, grid(village), village.buildingSet_};
    }
    // Target searches carry a path search with them, over the same finder and scratch space as
    // direct path calls, so searches in one village should run one after another.
    static VillageTargets targets(Village& village) {
        return {village.buildingSet_, village.heroes_, village.obstacles_, village.builderUnits_,
                paths(village)};
    }
    VillageConstruction construct() {
        return {v.tiles_,         v.buildingSet_, v.obstacles_, v.army_,   v.shop_,     v.builderUnits_,
                v.townHallLevel_, v.record_,      v.observers_, resources, construction};
    }
    // Works on the same questBook_ as quests(), so what one stores there the other can see.
    VillageRewards rewards() { return {v.questBook_, v.record_, v.observers_, resources, troops}; }

    Village& v;
    Resources resources;
    Troops troops;
    Training training;
    ArmyUnits armyUnits;
    Construction construction;
};

// ---- battle logs, tapes and clan mail ----

void Village::unserializeAttackBattleLog(const BattleLog* logs, uint32_t count) {
    // The Concerns lives to the end of this statement, so its adapters are still there for the
    // whole call. The methods below that start with Concerns(*this) rely on the same thing.
    Concerns(*this).logs().unserializeAttackBattleLog(logs, count);
}
void Village::unserializeDefenseBattleLog(const BattleLog* logs, uint32_t count) {
    Concerns(*this).logs().unserializeDefenseBattleLog(logs, count);
}
void Village::unserializeAttackBattleTape(const uint32_t* ids, uint32_t count) {
    Concerns(*this).logs().unserializeAttackBattleTape(ids, count);
}
void Village::unserializeDefenseBattleTape(const uint32_t* ids, uint32_t count) {
    Concerns(*this).logs().unserializeDefenseBattleTape(ids, count);
}
void Village::unserializeClanMail(const ClanMail* mails, uint32_t count) {
    Concerns(*this).logs().unserializeClanMail(mails, count);
}
void Village::receiveClanMail(const ClanMail& mail) { Concerns(*this).logs().receiveClanMail(mail); }
void Village::notifyMailUpdate(uint32_t count) { Concerns(*this).logs().notifyMailUpdate(count); }
// The two arguments say it all: no field of this village is passed, so no Concerns is made.
void Village::revengeUser(uint32_t uid, uint32_t logId) { VillageLogs::revengeUser(uid, logId); }

// ---- account and profile ----

bool Village::changeName(const char* text) { return Concerns(*this).account().changeName(text); }
void Village::changeGender(uint32_t gender) { Concerns(*this).account().changeGender(gender); }
void Village::syncChangeName() { Concerns(*this).account().syncChangeName(); }
void Village::syncChangeGender() { Concerns(*this).account().syncChangeGender(); }
// Passes the three texts and nothing of this village, whereas bindPassport() and changeUUID() work
// with its record.
void Village::registerPassport(const char* account, const char* password, const char* phone) {
    VillageAccount::registerPassport(account, password, phone);
}
void Village::bindPassport(const char* account, const char* password) {
    Concerns(*this).account().bindPassport(account, password);
}
void Village::changeUUID(const char* account, const char* password) {
    Concerns(*this).account().changeUUID(account, password);
}
void Village::unserializeBillboard(const char* text, uint32_t length) {
    Concerns(*this).account().unserializeBillboard(text, length);
}
void Village::notifyChangeName() { Concerns(*this).account().notifyChangeName(); }
void Village::notifyChangeGender() { Concerns(*this).account().notifyChangeGender(); }

// ---- player record and builders ----

uint32_t Village::nextLevelExp() const { return VillagePlayer::nextLevelExp(record_); }
void Village::resetLogoutTime() { Concerns(*this).player().resetLogoutTime(); }
void Village::setPassport(const char* text) { Concerns(*this).player().setPassport(text); }
void Village::setFinishGuide() { Concerns(*this).player().setFinishGuide(); }
// The delta is signed, here and in addGem(), so a caller can pass a loss as well as a gain.
// addExp() takes an unsigned amount.
void Village::addPoint(int delta) { Concerns(*this).player().addPoint(delta); }
void Village::addGem(int delta) { Concerns(*this).player().addGem(delta); }
void Village::unserializeUpdateGem(uint32_t gems) { Concerns(*this).player().unserializeUpdateGem(gems); }
void Village::addExp(uint32_t amount) { Concerns(*this).player().addExp(amount); }
void Village::hireBuilder() { Concerns(*this).player().hireBuilder(); }
void Village::allocateBuilder() { Concerns(*this).player().allocateBuilder(); }
void Village::releaseBuilder() { Concerns(*this).player().releaseBuilder(); }
// A const method cannot build a Concerns, so it hands the record to a static function. Other const
// getters here do likewise with the fields they need, or use a view.
uint32_t Village::getBuilderPrice() const { return VillagePlayer::getBuilderPrice(record_); }
// Unlike the builder price, this does not come from record_: it takes heroFiveBought_, where a
// nonzero value counts as true, and the throne count.
uint32_t Village::getThronePrice() const {
    return VillagePlayer::getThronePrice(heroFiveBought_ != 0, getThroneBuildingNumber());
}
// A builder finds its hut through this when it takes a job, finishes one or sleeps. It copes with
// null in all three places, so a unit without a hut is a legal case.
Building* Village::getBuilderBuilding(uint32_t unitId) const {
    return VillagePlayer::getBuilderBuilding(buildingSet_, unitId);
}
void Village::syncBuildingCurrentValue(const Building* building) {
    VillagePlayer::syncBuildingCurrentValue(building);
}
void Village::notifyChangeGem() { Concerns(*this).player().notifyChangeGem(); }
void Village::notifyChangeLevel() { Concerns(*this).player().notifyChangeLevel(); }
void Village::notifyChangeExp() { Concerns(*this).player().notifyChangeExp(); }
void Village::notifyChangePoint() { Concerns(*this).player().notifyChangePoint(); }
void Village::notifyChangeTotalBuilder() { Concerns(*this).player().notifyChangeTotalBuilder(); }
void Village::notifyChangeIdleBuilder() { Concerns(*this).player().notifyChangeIdleBuilder(); }
void Village::notifyChangeShieldTime() { Concerns(*this).player().notifyChangeShieldTime(); }

// ---- shop exhibits ----

void Village::makeBuildingExhibit() { Concerns(*this).shop().makeBuildingExhibit(); }
void Village::makeBuildingExhibit(uint8_t type) { Concerns(*this).shop().makeBuildingExhibit(type); }
// The reference outlives the temporary concern, so it has to lead into shop_ and not into the
// concern. Callers hold a live list, which making the exhibits again may change under them.
BuildingExhibitList& Village::getBuildingExhibit(uint8_t group) {
    return Concerns(*this).shop().getBuildingExhibit(group);
}
BuildingExhibit* Village::findBuildingExhibit(uint8_t type, BuildingExhibitList& list) {
    return VillageShop::findBuildingExhibit(type, list);
}
uint32_t Village::openBuildingNumber() { return Concerns(*this).shop().openBuildingNumber(); }
// The overload by group is const and reads shop_ alone; the one without arguments is not const and
// goes through the concern.
uint32_t Village::openBuildingNumber(uint8_t group) const {
    return VillageShop::openBuildingNumber(shop_, group);
}
BuildingExhibitList& Village::getNextLevelBuildingExhibit() {
    return Concerns(*this).shop().getNextLevelBuildingExhibit();
}
bool Village::itemCanBuy(uint8_t type) {
    // The shop has no resource port, so the price check comes in as a function. It captures this
    // village by pointer and is meant for the length of the call. The prompt flag is passed on, so
    // judgeResource() decides what to do with it.
    return Concerns(*this).shop().itemCanBuy(type, [this](uint8_t resource, uint32_t amount, bool prompt) {
        return judgeResource(resource, amount, prompt);
    });
}

// ---- purchases ----

uint32_t Village::calcShield(uint32_t seconds) { return VillagePurchases::calcShield(record_, seconds); }
void Village::buyShield(uint32_t seconds) { Concerns(*this).purchases().buyShield(seconds); }
// Both answers come back through the last two arguments, amount first and price second; they have
// the same type.
void Village::calcTreasure(uint8_t type, uint32_t percentage, uint32_t& amount, uint32_t& price) {
    Concerns(*this).purchases().calcTreasure(type, percentage, amount, price);
}
void Village::buyTreasure(uint8_t type, uint32_t percentage) {
    Concerns(*this).purchases().buyTreasure(type, percentage);
}
bool Village::buyTreasureNumbers(uint8_t type, uint32_t amount) {
    return Concerns(*this).purchases().buyTreasureNumbers(type, amount);
}
void Village::makeTreasureExhibit() { Concerns(*this).purchases().makeTreasureExhibit(); }
// As with the shop, the reference has to lead into the village's own list, which the constructor
// already made once.
std::vector<TreasureExhibit>& Village::getTreasureExhibit() {
    return Concerns(*this).purchases().getTreasureExhibit();
}
TreasureExhibit* Village::findTreasureExhibit(uint32_t key) {
    return Concerns(*this).purchases().findTreasureExhibit(key);
}
bool Village::buyCard(uint32_t cardId) { return Concerns(*this).purchases().buyCard(cardId); }
// The result comes last here and in the VIP responses below. The login reward response takes it
// first, so the order cannot be copied from one to the other.
void Village::buyCardResponse(uint32_t cardId, uint32_t result) {
    VillagePurchases::buyCardResponse(cardId, result);
}
void Village::unserializeCard(const protocol::card_record_entry* records, uint32_t count) {
    Concerns(*this).purchases().unserializeCard(records, count);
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
bool Village::buyVip(uint32_t level) { return Concerns(*this).purchases().buyVip(level); }
void Village::buyVipResponse(uint32_t level, uint32_t result) {
    VillagePurchases::buyVipResponse(level, result);
}
bool Village::receiveVipRewardGem() { return Concerns(*this).purchases().receiveVipRewardGem(); }
// Unlike the card and VIP purchase responses, this one goes through the concern, which has the
// record and the resources.
void Village::receiveVipRewardGemResponse(uint32_t gems, uint32_t result) {
    Concerns(*this).purchases().receiveVipRewardGemResponse(gems, result);
}
void Village::unserializeVipData(const protocol::vip_record_entry& vip) {
    Concerns(*this).purchases().unserializeVipData(vip);
}
void Village::notifyVipDataUpdate() { Concerns(*this).purchases().notifyVipDataUpdate(); }
void Village::syncPurchaseGemRequest(uint32_t buyId, uint32_t result, const std::string& receipt) {
    VillagePurchases::syncPurchaseGemRequest(buyId, result, receipt);
}
// The seven product calls pass the product id and no village data, to one static function per
// call. Adding another takes a method here and one in VillagePurchases.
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
void Village::receiveChargeReward() { Concerns(*this).purchases().receiveChargeReward(); }
void Village::receiveChargeRewardResponse() { VillagePurchases::receiveChargeRewardResponse(); }

// ---- quests ----

protocol::quest_record_entry* Village::getQuest(uint32_t id, uint32_t step) {
    return Concerns(*this).quests().getQuest(id, step);
}
// Gives a const record for reading, where getQuest() above gives one that can be changed in place.
const protocol::quest_record_entry* Village::getClaimableQuest(uint32_t id, uint32_t step) {
    return Concerns(*this).quests().getClaimableQuest(id, step);
}
protocol::quest_record_entry* Village::getQuestByType(uint8_t type) {
    return Concerns(*this).quests().getQuestByType(type);
}
uint32_t Village::getQuestMaxNode(uint32_t id) const { return VillageQuests::getQuestMaxNode(id); }
bool Village::checkQuestAccomplish(uint32_t id, uint32_t step) {
    return Concerns(*this).quests().checkQuestAccomplish(id, step);
}
// Returns a number where the overload above returns a bool; a lone argument selects this one.
uint32_t Village::checkQuestAccomplish(uint8_t type) {
    return Concerns(*this).quests().checkQuestAccomplish(type);
}
void Village::showQuestDialog(bool onlyWhenDone) { Concerns(*this).quests().showQuestDialog(onlyWhenDone); }
void Village::receiveQuestReward(uint32_t id, uint32_t step) {
    Concerns(*this).quests().receiveQuestReward(id, step);
}
// Seven numbers of one type in a row: a swapped pair compiles, so their order has to match the
// caller's.
void Village::receiveQuestRewardResponse(uint32_t id, uint32_t step, uint32_t gold, uint32_t elixir,
                                         uint32_t gems, uint32_t exp, uint32_t card) {
    Concerns(*this).quests().receiveQuestRewardResponse(id, step, gold, elixir, gems, exp, card);
}
void Village::unserializeQuest(const protocol::quest_record_entry* records, uint32_t count) {
    Concerns(*this).quests().unserializeQuest(records, count);
}
void Village::syncQuestEvent(uint32_t type, uint32_t argument, uint32_t value) {
    VillageQuests::syncQuestEvent(type, argument, value);
}
void Village::notifyQuestUpdate(uint32_t value) { Concerns(*this).quests().notifyQuestUpdate(value); }
void Village::notifyShowQuestUI() { Concerns(*this).quests().notifyShowQuestUI(); }

// ---- rewards ----

void Village::unserializeLoginReward(uint32_t day, const protocol::login_reward_entry* table) {
    Concerns(*this).rewards().unserializeLoginReward(day, table);
}
protocol::login_reward_entry* Village::getLoginReward(uint32_t day) {
    return Concerns(*this).rewards().getLoginReward(day);
}
void Village::receiveLoginReward(uint32_t day) { Concerns(*this).rewards().receiveLoginReward(day); }
void Village::receiveLoginRewardResponse(uint32_t result, uint32_t day) {
    Concerns(*this).rewards().receiveLoginRewardResponse(result, day);
}
void Village::showLoginRewardDialog() { Concerns(*this).rewards().showLoginRewardDialog(); }
void Village::notifyLoginRewardUpdate(uint32_t day) {
    Concerns(*this).rewards().notifyLoginRewardUpdate(day);
}
void Village::notifyShowLoginRewardUI() { Concerns(*this).rewards().notifyShowLoginRewardUI(); }
void Village::requestLotteryRewardList() { Concerns(*this).rewards().requestLotteryRewardList(); }
void Village::beginLottery() { Concerns(*this).rewards().beginLottery(); }
void Village::cleanLotteryCountdown() { Concerns(*this).rewards().cleanLotteryCountdown(); }
void Village::removeRewardSlot(uint32_t slot) { Concerns(*this).rewards().removeRewardSlot(slot); }
void Village::receiveLotteryReward() { Concerns(*this).rewards().receiveLotteryReward(); }
void Village::receiveLotteryRewardResponse(uint32_t id) {
    Concerns(*this).rewards().receiveLotteryRewardResponse(id);
}
void Village::notifyLotteryRewardList(uint32_t prayers, uint32_t seconds, uint32_t drawn,
                                      protocol::lottery_reward_entry* list, uint32_t count) {
    Concerns(*this).rewards().notifyLotteryRewardList(prayers, seconds, drawn, list, count);
}
void Village::notifyLotteryResponse(uint32_t result) {
    Concerns(*this).rewards().notifyLotteryResponse(result);
}
void Village::applyRewardCode(const char* code) { Concerns(*this).rewards().applyRewardCode(code); }
void Village::applyRewardCodeResponse(uint32_t result, const protocol::present_reward_entry* records,
                                      uint32_t count) {
    Concerns(*this).rewards().applyRewardCodeResponse(result, records, count);
}

// ---- clan ----

uint32_t Village::clanRights(uint8_t title) { return VillageClan::clanRights(title); }
// Takes the right to test and reads the rest from clanBook_; clanRights() above works from a title
// alone.
bool Village::clanAllows(uint32_t right) const { return VillageClan::clanAllows(clanBook_, right); }
void Village::googleClan(const char* name, uint32_t code) { Concerns(*this).clan().googleClan(name, code); }
void Village::findClan(uint32_t a, uint32_t b) { Concerns(*this).clan().findClan(a, b); }
void Village::listClanMember(uint32_t clanId, uint32_t code) {
    Concerns(*this).clan().listClanMember(clanId, code);
}
void Village::requestClanHistory() { Concerns(*this).clan().requestClanHistory(); }
// The two rank requests need nothing of the village, so they are static calls.
void Village::requestUserRank() { VillageClan::requestUserRank(); }
void Village::requestClanRank() { VillageClan::requestClanRank(); }
void Village::joinClan(uint32_t clanId) { Concerns(*this).clan().joinClan(clanId); }
void Village::approvalInviteClan(uint32_t id, bool yes) {
    Concerns(*this).clan().approvalInviteClan(id, yes);
}
void Village::exitClan() { Concerns(*this).clan().exitClan(); }
bool Village::establishClan(const char* name, uint8_t badge, const char* desc, uint8_t joinType,
                            uint32_t trophies) {
    return Concerns(*this).clan().establishClan(name, badge, desc, joinType, trophies);
}
void Village::editClan(uint8_t badge, const char* desc, uint8_t joinType, uint32_t trophies) {
    Concerns(*this).clan().editClan(badge, desc, joinType, trophies);
}
void Village::approvalJoinClan(uint32_t uid, bool yes) { Concerns(*this).clan().approvalJoinClan(uid, yes); }
void Village::inviteJoinClan(uint32_t uid) { Concerns(*this).clan().inviteJoinClan(uid); }
void Village::kickoutMember(uint32_t uid) { Concerns(*this).clan().kickoutMember(uid); }
void Village::promoteMember(uint32_t uid, uint8_t title) { Concerns(*this).clan().promoteMember(uid, title); }
void Village::demoteMember(uint32_t uid, uint8_t title) { Concerns(*this).clan().demoteMember(uid, title); }
void Village::clanChat(const char* text) { Concerns(*this).clan().clanChat(text); }
void Village::clanDonateRequest(const char* text) { Concerns(*this).clan().clanDonateRequest(text); }
void Village::clanShareAttackReplay(uint32_t logId, const char* comment) {
    Concerns(*this).clan().clanShareAttackReplay(logId, comment);
}
void Village::clanShareDefenseReplay(uint32_t logId, const char* comment) {
    Concerns(*this).clan().clanShareDefenseReplay(logId, comment);
}
void Village::sendClanMail(const char* title, const char* body) {
    Concerns(*this).clan().sendClanMail(title, body);
}
void Village::clanDonate(uint32_t requestEventId, uint8_t type) {
    Concerns(*this).clan().clanDonate(requestEventId, type);
}
void Village::clanDonateConfirm(uint8_t type, uint8_t level) {
    Concerns(*this).clan().clanDonateConfirm(type, level);
}
void Village::clanDonateReceive(const char* donorName, uint8_t type, uint8_t level) {
    Concerns(*this).clan().clanDonateReceive(donorName, type, level);
}
void Village::unserializeClanBase(const protocol::clan_record_entry& clan) {
    Concerns(*this).clan().unserializeClanBase(clan);
}
void Village::unserializeClanTroops(const protocol::clan_troop_record_entry* records, uint32_t count) {
    Concerns(*this).clan().unserializeClanTroops(records, count);
}
void Village::unserializeClanDonateCountdown(uint32_t lastRequest) {
    Concerns(*this).clan().unserializeClanDonateCountdown(lastRequest);
}
void Village::quitClan() { Concerns(*this).clan().quitClan(); }
// Clan troops are kept in army_ with the village's own, which is why the clan concern is given
// that field.
void Village::addClanTroop(uint8_t type, uint8_t level) { Concerns(*this).clan().addClanTroop(type, level); }
void Village::destroyClanUnit(uint8_t type, uint8_t level) {
    Concerns(*this).clan().destroyClanUnit(type, level);
}
// Used space is counted from army_ alone; checkClanCastleFull() below also needs the buildings.
uint32_t Village::getClanTroopHouseingSpace() const { return VillageClan::getClanTroopHouseingSpace(army_); }
bool Village::checkClanCastleFull() const { return VillageClan::checkClanCastleFull(buildingSet_, army_); }
// This player's uid goes in with the request, so the answer depends on who is asking.
uint32_t Village::getClanDonatorNumber(const protocol::clan_history_record_entry& request) const {
    return VillageClan::getClanDonatorNumber(record_.uid, request);
}
void Village::notifyClanBase() { Concerns(*this).clan().notifyClanBase(); }
void Village::notifyClanEvent(protocol::clan_history_record_entry& event) {
    Concerns(*this).clan().notifyClanEvent(event);
}
void Village::notifyClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count) {
    Concerns(*this).clan().notifyClanEventHistory(events, count);
}
void Village::notifyClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members,
                                       uint32_t count) {
    Concerns(*this).clan().notifyClanMemberResponse(code, members, count);
}
void Village::notifyClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans,
                                       uint32_t count) {
    Concerns(*this).clan().notifyClanGoogleResponse(code, clans, count);
}
void Village::notifyClanEventHistoryUpdate(protocol::clan_history_record_entry& event) {
    Concerns(*this).clan().notifyClanEventHistoryUpdate(event);
}
void Village::notifyClanEventHistoryDelete(uint32_t eventId) {
    Concerns(*this).clan().notifyClanEventHistoryDelete(eventId);
}
void Village::notifyUserRank(protocol::user_rank_record_entry* ranks, uint32_t count) {
    Concerns(*this).clan().notifyUserRank(ranks, count);
}
void Village::notifyClanRank(protocol::clan_rank_record_entry* ranks, uint32_t count) {
    Concerns(*this).clan().notifyClanRank(ranks, count);
}

// ---- the army ----

uint8_t Village::getTroopLevel(uint8_t type) const { return Concerns::armyView(*this).getTroopLevel(type); }
uint32_t Village::getTroopNumber(uint32_t type, uint8_t level) const {
    return Concerns::armyView(*this).getTroopNumber(type, level);
}
uint32_t Village::getTroopNumber(uint32_t type) const {
    return Concerns::armyView(*this).getTroopNumber(type);
}
uint32_t Village::getCurrentHouseingSpace() const {
    return Concerns::armyView(*this).getCurrentHouseingSpace();
}
uint32_t Village::getTotalHouseingSpace() const { return Concerns::armyView(*this).getTotalHouseingSpace(); }
uint32_t Village::getTotalTrainingHouseingSpace() const {
    return Concerns::armyView(*this).getTotalTrainingHouseingSpace();
}
uint32_t Village::getFreeHouseingSpace() const { return Concerns::armyView(*this).getFreeHouseingSpace(); }
void Village::getAllTroopArray(std::map<uint32_t, uint32_t>& levels) const {
    Concerns::armyView(*this).getAllTroopArray(levels);
}
// Reads the barrack it is given and no village field, so the static function is enough.
void Village::getTroopLevelArray(const Building* barrack, std::map<uint32_t, uint32_t>& levels) const {
    ArmyView::getTroopLevelArray(barrack, levels);
}
Building* Village::getMaxLevelBarrack() const { return Concerns::armyView(*this).getMaxLevelBarrack(); }
// The two overloads differ by pointer type alone, so a call with a bare nullptr does not compile.
Building* Village::allocateTroopArmy(const CharacterEntry* row) const {
    return Concerns::armyView(*this).allocateTroopArmy(row);
}
Building* Village::allocateTroopArmy(const Unit* unit) const {
    return Concerns::armyView(*this).allocateTroopArmy(unit);
}
// Research arrives here too, by way of the training port, as it does at refundTraining() below.
bool Village::payGemsToFinish(uint32_t price) { return Concerns(*this).army().payGemsToFinish(price); }
bool Village::refundTraining(uint8_t resource, uint32_t cost) {
    return Concerns(*this).army().refundTraining(resource, cost);
}
bool Village::increaseTroopTrain(Building* barrack, uint8_t type) {
    return Concerns(*this).army().increaseTroopTrain(barrack, type);
}
bool Village::decreaseTroopTrain(Building* barrack, uint8_t type) {
    return Concerns(*this).army().decreaseTroopTrain(barrack, type);
}
bool Village::gemTroopTrain(Building* barrack) { return Concerns(*this).army().gemTroopTrain(barrack); }
bool Village::freeTroopTrain(Building* barrack) { return Concerns(*this).army().freeTroopTrain(barrack); }
void Village::finishTrainTroop(Building* barrack, uint32_t type, bool reported) {
    Concerns(*this).army().finishTrainTroop(barrack, type, reported);
}
bool Village::saveTroopTrainTemplate() { return Concerns(*this).army().saveTroopTrainTemplate(); }
// Const, so it reads through the view, while saving and building the template change the army and
// go through the concern.
uint32_t Village::getTroopTrainTemplateCost(uint8_t resource) const {
    return Concerns::armyView(*this).getTroopTrainTemplateCost(resource);
}
bool Village::buildTroopTrainTemplate() { return Concerns(*this).army().buildTroopTrainTemplate(); }
// records has to hold at least count entries, here and in the array methods below, since the
// length comes from count alone.
void Village::unserializeTroops(const protocol::troops_record_entry* records, uint32_t count) {
    Concerns(*this).army().unserializeTroops(records, count);
}
void Village::unserializeTroopsLevel(const protocol::troops_level_record_entry* records, uint32_t count) {
    Concerns(*this).army().unserializeTroopsLevel(records, count);
}
void Village::unserializeTroopsTrain(uint16_t barrackId, uint32_t startTime,
                                     const protocol::troops_record_entry* records, uint32_t count) {
    Concerns(*this).army().unserializeTroopsTrain(barrackId, startTime, records, count);
}
void Village::unserializeTroopsTrainTemplate(const protocol::troops_record_entry* records, uint32_t count) {
    Concerns(*this).army().unserializeTroopsTrainTemplate(records, count);
}
void Village::unserializeTroopsResearch(const protocol::troops_research_record_entry* records,
                                        uint32_t count) {
    Concerns(*this).army().unserializeTroopsResearch(records, count);
}
void Village::notifyTrainCountdown(uint32_t buildingId, float current, float total) {
    Concerns(*this).army().notifyTrainCountdown(buildingId, current, total);
}
void Village::notifyIncreaseTrainTroop(uint32_t buildingId, uint32_t type) {
    Concerns(*this).army().notifyIncreaseTrainTroop(buildingId, type);
}
void Village::notifyDecreaseTrainTroop(uint32_t buildingId, uint32_t type) {
    Concerns(*this).army().notifyDecreaseTrainTroop(buildingId, type);
}
void Village::notifyTrainTroopComplete(uint32_t barrackId, Unit* unit) {
    Concerns(*this).army().notifyTrainTroopComplete(barrackId, unit);
}
void Village::notifyCloseTrainLayer() { Concerns(*this).army().notifyCloseTrainLayer(); }
void Village::notifyCampFullTrainStop(uint32_t barrackId) {
    Concerns(*this).army().notifyCampFullTrainStop(barrackId);
}

// ---- spells and laboratory research ----

uint8_t Village::getSpellLevel(uint8_t type) const { return VillageResearch::getSpellLevel(army_, type); }
// Spells are stored in army_ beside the troops, so their level, number and housing getters need
// that field alone.
uint8_t Village::getSpellNumber(uint8_t type) const { return VillageResearch::getSpellNumber(army_, type); }
uint32_t Village::getSpellHouseingSpace() const { return VillageResearch::getSpellHouseingSpace(army_); }
void Village::getAllSpellArray(std::map<uint32_t, uint32_t>& levels) const {
    VillageResearch::getAllSpellArray(army_, levels);
}
void Village::getSpellLevelArray(const Building* forge) {
    Concerns(*this).research().getSpellLevelArray(forge);
}
Building* Village::getMaxLevelSpellFactory() const {
    return VillageResearch::getMaxLevelSpellFactory(buildingSet_);
}
bool Village::increaseSpellTrain(Building* forge, uint8_t type) {
    return Concerns(*this).research().increaseSpellTrain(forge, type);
}
bool Village::decreaseSpellTrain(Building* forge, uint8_t type) {
    return Concerns(*this).research().decreaseSpellTrain(forge, type);
}
bool Village::gemTrainSpell(Building* forge) { return Concerns(*this).research().gemTrainSpell(forge); }
void Village::finishSpellTrain(Building* forge, uint32_t type) {
    Concerns(*this).research().finishSpellTrain(forge, type);
}
// The free flag exists for troops and not for spells; researchSpellLevel() below has no such
// argument.
bool Village::researchTroopLevel(Building* laboratory, uint8_t type, bool free) {
    return Concerns(*this).research().researchTroopLevel(laboratory, type, free);
}
bool Village::researchSpellLevel(Building* laboratory, uint8_t type) {
    return Concerns(*this).research().researchSpellLevel(laboratory, type);
}
bool Village::gemResearchTroopLevel(Building* laboratory, uint8_t type) {
    return Concerns(*this).research().gemResearchTroopLevel(laboratory, type);
}
bool Village::gemResearchSpellLevel(Building* laboratory, uint8_t type) {
    return Concerns(*this).research().gemResearchSpellLevel(laboratory, type);
}
void Village::finishTroopResearch(Building* laboratory, uint32_t type, bool report) {
    Concerns(*this).research().finishTroopResearch(laboratory, type, report);
}
void Village::finishSpellResearch(Building* laboratory, uint32_t type, bool report) {
    Concerns(*this).research().finishSpellResearch(laboratory, type, report);
}
void Village::setUnlockLaboratory() { Concerns(*this).research().setUnlockLaboratory(); }
void Village::notifyIncreaseTrainSpell(uint32_t buildingId, uint32_t type) {
    Concerns(*this).research().notifyIncreaseTrainSpell(buildingId, type);
}
void Village::notifyDecreaseTrainSpell(uint32_t buildingId, uint32_t type) {
    Concerns(*this).research().notifyDecreaseTrainSpell(buildingId, type);
}
void Village::notifyTrainSpellComplete(uint32_t buildingId) {
    Concerns(*this).research().notifyTrainSpellComplete(buildingId);
}
void Village::notifyResearchCountdown(uint32_t laboratoryId, uint32_t type, float secondsLeft, uint8_t kind) {
    Concerns(*this).research().notifyResearchCountdown(laboratoryId, type, secondsLeft, kind);
}
void Village::notifyIncreaseResearchTroop(uint32_t laboratoryId, uint32_t type, uint8_t kind) {
    Concerns(*this).research().notifyIncreaseResearchTroop(laboratoryId, type, kind);
}
void Village::notifyResearchComplete(uint32_t laboratoryId, uint32_t type, uint8_t kind) {
    Concerns(*this).research().notifyResearchComplete(laboratoryId, type, kind);
}

// The price is written in two classes. Changing one of them alone stops the build here.
static_assert(Village::getUnlockLaboratoryPrice() == VillageResearch::kUnlockLaboratoryPrice);

// Works on a const village, so no Concerns can be made; the troop level is supplied as a function
// instead. The lambda refers to the village and must not be kept after the village is gone.
bool canResearchTroopLevel(const Village& village, const Building* laboratory, uint8_t type) {
    return VillageResearch::canResearchTroopLevel(laboratory, type,
                                                  [&village](uint8_t t) { return village.getTroopLevel(t); });
}

// ---- battle events ----

void Village::notifyBattleWaitingCountdown(int secondsLeft) {
    // The battle notices need the observer list and nothing else, so the helper is built straight
    // over it, without a Concerns or its adapters.
    VillageBattleEvents(observers_).notifyBattleWaitingCountdown(secondsLeft);
}
void Village::notifyBattleCountdown(int secondsLeft) {
    VillageBattleEvents(observers_).notifyBattleCountdown(secondsLeft);
}
void Village::notifyBattleChangeProgress(int progress) {
    VillageBattleEvents(observers_).notifyBattleChangeProgress(progress);
}
void Village::notifyBattleChangeStar(int stars) {
    VillageBattleEvents(observers_).notifyBattleChangeStar(stars);
}
// Carries the new amount first and the one before it second, both int; the elixir notice below has
// the same order.
void Village::notifyBattleChangeAvailableLootGold(int gold, int previous) {
    VillageBattleEvents(observers_).notifyBattleChangeAvailableLootGold(gold, previous);
}
void Village::notifyBattleChangeAvailableLootElixir(int elixir, int previous) {
    VillageBattleEvents(observers_).notifyBattleChangeAvailableLootElixir(elixir, previous);
}
void Village::notifyBattleReady() { VillageBattleEvents(observers_).notifyBattleReady(); }
void Village::notifyBattleBegin() { VillageBattleEvents(observers_).notifyBattleBegin(); }
void Village::notifyBattleEnd() { VillageBattleEvents(observers_).notifyBattleEnd(); }
void Village::notifyBattleChangeTroopCamp(int type, int level, int count) {
    VillageBattleEvents(observers_).notifyBattleChangeTroopCamp(type, level, count);
}
void Village::notifyBattleExpendHero(int heroType) {
    VillageBattleEvents(observers_).notifyBattleExpendHero(heroType);
}
void Village::notifyBattleExpendTroopClan() { VillageBattleEvents(observers_).notifyBattleExpendTroopClan(); }

// ---- observers ----

Base::ObserverRegistration Village::subscribeVillageObserver(IVillageObserver* observer) {
    // Gives back a registration handle, where registerVillageObserver() leaves the removal to a
    // matching unregister call. The handle may outlive the village, because the destructor closes
    // observers_ first.
    return VillageObservers(observers_).subscribeVillageObserver(observer);
}
void Village::showVillageObserver() const { VillageObservers::showVillageObserver(observers_); }
// The four amount notices read the field when they are sent, so the field has to be written first;
// a notice sent earlier carries the old amount.
void Village::notifyChangeGoldCapacity() {
    VillageObservers(observers_).notifyChangeGoldCapacity(goldCapacity_);
}
void Village::notifyChangeGoldCurrent() {
    VillageObservers(observers_).notifyChangeGoldCurrent(goldCurrent_);
}
void Village::notifyChangeElixirCapacity() {
    VillageObservers(observers_).notifyChangeElixirCapacity(elixirCapacity_);
}
void Village::notifyChangeElixirCurrent() {
    VillageObservers(observers_).notifyChangeElixirCurrent(elixirCurrent_);
}
// Unlike the amounts above, this number comes from the caller.
void Village::notifyShopUpdate(uint32_t buildable) {
    VillageObservers(observers_).notifyShopUpdate(buildable);
}

// ---- resources ----

bool Village::judgeResource(uint8_t type, uint32_t amount, bool prompt) const {
    // Hands over what the judgement needs: gold, elixir and the record's gems. Nothing is taken
    // from the village here; spendResource() below is the call that goes through the purse to do
    // that.
    return VillageResources::judgeResource(goldCurrent_, elixirCurrent_, record_.gem, type, amount, prompt);
}
bool Village::spendResource(uint8_t type, uint32_t amount, bool prompt) {
    return Concerns(*this).purse().spendResource(type, amount, prompt);
}
uint32_t Village::receiveGold(uint32_t amount) { return Concerns(*this).purse().receiveGold(amount); }
uint32_t Village::receiveElixir(uint32_t amount) { return Concerns(*this).purse().receiveElixir(amount); }
void Village::reconfigGoldCurrent() { Concerns(*this).purse().reconfigGoldCurrent(); }
void Village::reconfigElixirCurrent() { Concerns(*this).purse().reconfigElixirCurrent(); }
// Building work reaches this through the construction port. The purse is given the building set,
// so the set has to be up to date before the call.
void Village::recalcResourceCapacity() { Concerns(*this).purse().recalcResourceCapacity(); }
bool Village::collectResource(Building* collector) {
    return Concerns(*this).purse().collectResource(collector);
}
// One building needs nothing else from the village; the overload with a factor alone goes through
// the purse, which has the building set.
std::pair<uint32_t, uint32_t> Village::getAvailableLootResource(Building* building, float factor) {
    return VillageResources::getAvailableLootResource(building, factor);
}
std::pair<uint32_t, uint32_t> Village::getAvailableLootResource(float factor) {
    return Concerns(*this).purse().getAvailableLootResource(factor);
}
void Village::changeGoldCapacity(uint32_t v) { Concerns(*this).purse().changeGoldCapacity(v); }
void Village::changeElixirCapacity(uint32_t v) { Concerns(*this).purse().changeElixirCapacity(v); }

// ---- grid ----

bool Village::hasBuilding(const Base::IntPoint2D& tile) const {
    // A view is made for the question and then dropped. It is built from the current tiles, so
    // nothing has to be refreshed after a building moves.
    return Concerns::grid(*this).hasBuilding(tile);
}
bool Village::hasTomb(const Base::IntPoint2D& tile) const { return Concerns::grid(*this).hasTomb(tile); }
// The view is made from a const village, so the tomb is written straight into tiles_. The Game::
// qualifier is needed, because a bare setTomb() would find this method.
void Village::setTomb(const Base::IntPoint2D& tile, bool tomb) { Game::setTomb(tiles_, tile, tomb); }
// Null means no building there: the builder's jump follows its path until this gives null to find
// where to land.
Building* Village::getBuilding(int x, int y) const { return Concerns::grid(*this).getBuilding(x, y); }
Building* Village::getBuilding(const engine::Vec2& mapPos) const {
    return Concerns::grid(*this).getBuilding(mapPos);
}
Building* Village::getBuilding(const Base::IntPoint2D& tile) const {
    return Concerns::grid(*this).getBuilding(tile);
}
Obstacle* Village::getObstacle(int x, int y) const { return Concerns::grid(*this).getObstacle(x, y); }
Obstacle* Village::getObstacle(const engine::Vec2& mapPos) const {
    return Concerns::grid(*this).getObstacle(mapPos);
}
int Village::getWallBuildingShape(Building* building) const {
    return Concerns::grid(*this).getWallBuildingShape(building);
}
void Village::notifyWallBuildingShape(Building* building) {
    Concerns::grid(*this).notifyWallBuildingShape(building);
}
void Village::updateWallArroundShape(const Base::IntPoint2D& tile) {
    Concerns::grid(*this).updateWallArroundShape(tile);
}
bool Village::canDeployUnit(const engine::Vec2& mapPos) const {
    return Concerns::grid(*this).canDeployUnit(mapPos);
}

// These free functions unwrap the village into its tile grid and call the function of the same
// name that takes a grid. The first argument's type picks the overload, so they do not call
// themselves. The village is used unchecked and must not be null.
bool checkBuildingToTile(Village* village, Building* building) {
    return checkBuildingToTile(village->tileGrid(), building);
}
bool checkObstacleToTile(Village* village, Obstacle* obstacle) {
    return checkObstacleToTile(village->tileGrid(), obstacle);
}
bool addBuildingToTile(Village* village, Building* building) {
    return addBuildingToTile(village->tileGrid(), building);
}
bool addObstacleToTile(Village* village, Obstacle* obstacle) {
    return addObstacleToTile(village->tileGrid(), obstacle);
}
void removeBuildingFromTile(Village* village, Building* building) {
    removeBuildingFromTile(village->tileGrid(), building);
}
void removeObstacleFromTile(Village* village, Obstacle* obstacle) {
    removeObstacleFromTile(village->tileGrid(), obstacle);
}
void destroyBuildingFromTile(Village* village, Building* building) {
    destroyBuildingFromTile(village->tileGrid(), building);
}
bool checkBuildingOfTilePos(Village* village, Building* building, const Base::IntPoint2D& tile) {
    return checkBuildingOfTilePos(village->tileGrid(), building, tile);
}
// Two ints mean width and height. A building type held in a plain int also lands here instead of
// at the type overload below: (10, 1) is then a footprint 10 wide and 1 high, so a type has to be
// passed as a BuildingType.
bool checkBuildingOfTilePos(Village* village, int width, int height, const Base::IntPoint2D& tile) {
    return checkBuildingOfTilePos(village->tileGrid(), width, height, tile);
}
bool checkBuildingOfTilePos(Village* village, const BuildingEntry* entry, const Base::IntPoint2D& tile) {
    return checkBuildingOfTilePos(village->tileGrid(), entry, tile);
}
bool checkBuildingOfTilePos(Village* village, BuildingType type, int level, const Base::IntPoint2D& tile) {
    return checkBuildingOfTilePos(village->tileGrid(), type, level, tile);
}
bool checkBuildingOfTilePos(Village* village, BuildingType type, const Base::IntPoint2D& tile) {
    return checkBuildingOfTilePos(village->tileGrid(), type, tile);
}
bool checkBuildingOfTilePos(Village* village, Building* building, const Base::IntPoint2D& tile,
                            const std::vector<unsigned short>& ids) {
    return checkBuildingOfTilePos(village->tileGrid(), building, tile, ids);
}
bool checkObstacleOfTilePos(Village* village, int width, int height, const Base::IntPoint2D& tile) {
    return checkObstacleOfTilePos(village->tileGrid(), width, height, tile);
}
bool checkObstacleOfTilePos(Village* village, unsigned char obstacleType, const Base::IntPoint2D& tile) {
    return checkObstacleOfTilePos(village->tileGrid(), obstacleType, tile);
}

// ---- paths and targets ----

bool Village::findPath(ITargetObject* walker, Base::IntPoint2D goal, std::vector<Base::IntPoint2D>& path,
                       bool walkMode, bool exact) {
    // The cells found go into the caller's vector. walkMode and exact are neighbouring bools, so a
    // swapped pair would compile.
    return Concerns::paths(*this).findPath(walker, goal, path, walkMode, exact);
}
// target is a reference to a pointer: the search may point the caller's target at another object,
// so it has to be read again after the call.
bool Village::findPathForGroundUnit(ITargetObject* walker, ITargetObject*& target,
                                    std::vector<Base::IntPoint2D>& path, bool walkMode) {
    return Concerns::paths(*this).findPathForGroundUnit(walker, target, path, walkMode);
}
// Only an attacked village's troops walk into its walls.
void Village::regenerateWallBlockBuilding() {
    const auto* vm = Misc::Singleton<VillageManager>::Instance();
    // The test is by pointer against the manager, so a village has to be placed there before this
    // does anything for it. A home or visited village returns here.
    if (this != vm->getOpponentVillage() && this != vm->getChallengerVillage()) return;
    Concerns::paths(*this).regenerateWallBlockBuilding();
}
// Attack and defence searches are separate methods of one VillageTargets, which is given the
// buildings, heroes, obstacles, builders and paths.
ITargetObject* Village::findTargetForAttackUnit(ITargetObject* attacker) {
    return Concerns::targets(*this).findTargetForAttackUnit(attacker);
}
ITargetObject* Village::findTargetForDefenseUnit(ITargetObject* defender) {
    return Concerns::targets(*this).findTargetForDefenseUnit(defender);
}
ITargetObject* Village::findTargetForBuild(ITargetObject* walker) {
    return Concerns::targets(*this).findTargetForBuild(walker);
}
// The caller supplies the set to search; the village's own buildings do not come into it unless
// they are passed.
Building* Village::findNearestBuildingInSet(ITargetObject* attacker, const BuildingMap& set) const {
    return VillageTargets::findNearestBuildingInSet(attacker, set);
}
// No village field is passed; the search has the healer alone to start from.
ITargetObject* Village::findNearestDamagedFriendlyUnit(ITargetObject* healer) const {
    return VillageTargets::findNearestDamagedFriendlyUnit(healer);
}

// ---- construction and upgrades ----

uint32_t Village::convertTimeToGem(uint32_t seconds) { return gemsForSeconds(seconds); }
uint32_t Village::convertResToGem(uint32_t amount) { return gemsForResources(amount); }
// The concern does the work and comes back through its port to make the building, to add it to the
// village and to create the unit of a builder hut.
Building* Village::constructBuilding(BuildingType type, const Base::IntPoint2D& tile, bool needBuilder) {
    return Concerns(*this).construct().constructBuilding(type, tile, needBuilder);
}
bool Village::isNotEnoughResNumberWhenConstructing(BuildingType type, const Base::IntPoint2D& tile,
                                                   bool needBuilder) {
    return Concerns(*this).construct().isNotEnoughResNumberWhenConstructing(type, tile, needBuilder);
}
// Also asked through the construction port on the home village, so work in one village can rest on
// another village's answer. The number is signed and 64 bits wide.
int64_t Village::getNeedResNumber(const BuildingEntry* row) {
    return Concerns(*this).construct().getNeedResNumber(row);
}
void Village::moveBuilding(Building* building, const Base::IntPoint2D& tile, bool onGrid) {
    Concerns(*this).construct().moveBuilding(building, tile, onGrid);
}
bool Village::upgradeBuilding(Building* building) {
    return Concerns(*this).construct().upgradeBuilding(building);
}
int64_t Village::getUpdateNeedResNumber(Building* building) {
    return Concerns(*this).construct().getUpdateNeedResNumber(building);
}
// This and the next method read the building set alone, which keeps them callable on a const
// village.
bool Village::isCanUpdateBuildingAboutHallLevel(Building* building) const {
    return VillageConstruction::isCanUpdateBuildingAboutHallLevel(buildingSet_, building);
}
uint32_t Village::getNextHallLevelForBuilding(uint32_t type) const {
    return VillageConstruction::getNextHallLevelForBuilding(buildingSet_, type);
}
bool Village::cancelUpgradeBuilding(Building* building) {
    return Concerns(*this).construct().cancelUpgradeBuilding(building);
}
bool Village::gemUpgradeBuilding(Building* building) {
    return Concerns(*this).construct().gemUpgradeBuilding(building);
}
// Two neighbouring bools: a call that swaps report and freeBuilder still compiles, so the order
// needs care.
void Village::finishUpgradeBuilding(Building* building, bool report, bool freeBuilder) {
    Concerns(*this).construct().finishUpgradeBuilding(building, report, freeBuilder);
}
Unit* Village::getBuilderUnit() const { return VillageConstruction::getBuilderUnit(builderUnits_); }
// Answers from the building set and changes nothing; releaseMinCostBuilder() below goes through
// the full concern because it acts.
uint32_t Village::getMinCostBuilder() const { return VillageConstruction::getMinCostBuilder(buildingSet_); }
bool Village::releaseMinCostBuilder() { return Concerns(*this).construct().releaseMinCostBuilder(); }
// The concern is given the tiles and the building set together, so both can be updated in one
// call.
void Village::deleteBuilding(Building* building) { Concerns(*this).construct().deleteBuilding(building); }
bool Village::removeObstacle(Obstacle* obstacle) {
    return Concerns(*this).construct().removeObstacle(obstacle);
}

}  // namespace Game
