// One village of the model: the player record, the observers of the user interface and the
// requests that start the other game modes. Its state lies in plain components (Village/State:
// the tile grid, the building set, the army, commerce, the clan book, the quests) that the
// concern files work on; the village keeps the functions and forwards to them. The home village, an opponent,
// the two villages of a replay and a visited village are all of this class (Game::VillageManager names their
// roles).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Base/GameTypes.h"
#include "Base/IntPoint2D.h"
#include "Base/ObserverList.h"
#include "DataManager/LabelFormat.h"
#include "Protocol/Army.h"
#include "Protocol/Battle.h"
#include "Protocol/BattleLog.h"
#include "Protocol/Clan.h"
#include "Protocol/Heroes.h"
#include "Protocol/Home.h"
#include "Protocol/Quests.h"
#include "Protocol/Ranks.h"
#include "Protocol/Shop.h"
#include "Village/BuildingExhibit.h"
#include "Village/IVillageObserver.h"
#include "Village/Ports/VillageDialogs.h"
#include "Village/Ports/VillageUIPort.h"
#include "Village/SpriteDelegates.h"
#include "Village/State/Army.h"
#include "Village/State/BuildingSet.h"
#include "Village/State/ClanBook.h"
#include "Village/State/Commerce.h"
#include "Village/State/QuestBook.h"
#include "Village/State/TileGrid.h"
#include "Village/VillageClan.h"
#include "Village/VillageGrid.h"
#include "Village/VillagePaths.h"
#include "Village/VillagePlayer.h"
#include "engine/geometry.h"

namespace Game {

class Building;
class Obstacle;
class Unit;
class ITargetObject;
class Hero;
struct CharacterEntry;

class Village {
public:
    Village();
    ~Village();
    Village(const Village&) = delete;
    Village& operator=(const Village&) = delete;

    // ---- player record ----
    const char* getUUID() const { return record_.uuid; }
    uint32_t getUID() const { return record_.uid; }
    const char* getName() const { return record_.name; }
    protocol::user_record_entry& record() { return record_; }
    const protocol::user_record_entry& record() const { return record_; }
    bool getFinishPlayCG() const { return (record_.flags & kFlagFinishPlayCG) != 0; }
    // Sets the opening cut-scene flag once and tells the server (0x012A).
    void setFinishPlayCG();
    int getLevel() const { return record_.level; }
    int getGender() const { return record_.gender; }
    int getExp() const { return record_.exp; }
    int getPoint() const { return record_.point; }
    int getGem() const { return record_.gem; }
    uint32_t getShieldTime() const { return record_.shield; }
    int getTotalBuilder() const { return record_.totalBuilder; }
    int getIdleBuilder() const { return record_.idleBuilder; }
    uint32_t getLoginTime() const { return record_.loginTime; }
    uint32_t getLogoutTime() const { return record_.logoutTime; }
    const char* getPassport() const { return record_.passport; }
    // The experience the current level needs to level up; 0 at the top level.
    uint32_t nextLevelExp() const;
    int getLeague() const { return 0; }
    void resetLogoutTime();
    // At most 95 characters and the terminating zero.
    void setPassport(const char* text);
    bool getUnlockLaboratory() const { return (record_.flags & kFlagUnlockLaboratory) != 0; }
    bool getFinishGuide() const { return (record_.flags & kFlagFinishGuide) != 0; }
    bool getFirstCharge() const { return (record_.flags & kFlagFirstCharge) != 0; }
    bool getReceiveChargeReward() const { return (record_.flags & kFlagReceiveChargeReward) != 0; }
    bool getUseRewardCode() const { return (record_.flags & kFlagUseRewardCode) != 0; }
    void setFirstCharge() { record_.flags |= kFlagFirstCharge; }
    void setReceiveChargeReward() { record_.flags |= kFlagReceiveChargeReward; }
    void setUseRewardCode() { record_.flags |= kFlagUseRewardCode; }
    // Sets the guide-finished flag once and tells the server (0x011F).
    void setFinishGuide();
    // Trophies and gems never go below 0. Neither notifies.
    void addPoint(int delta);
    void addGem(int delta);
    // The gem balance from the server (0x0102), then notifyChangeGem.
    void unserializeUpdateGem(uint32_t gems);
    // Experience with the level-ups it makes: one onChangeLevel however many levels it spans.
    void addExp(uint32_t amount);
    void changeShieldTime(uint32_t seconds) { record_.shield = seconds; }

    // ---- clan record ----
    protocol::clan_record_entry& clanRecord() { return clanBook_.clan; }
    bool hasClan() const { return clanBook_.clan.id != 0; }
    uint32_t getClanId() const { return clanBook_.clan.id; }
    // The record's texts, read within their fields (a full field has no terminating zero).
    std::string getClanName() const {
        return std::string(clanBook_.clan.name, strnlen(clanBook_.clan.name, sizeof clanBook_.clan.name));
    }
    int getClanSymbol() const { return clanBook_.clan.symbol; }
    std::string getClanDesc() const {
        return std::string(clanBook_.clan.desc, strnlen(clanBook_.clan.desc, sizeof clanBook_.clan.desc));
    }
    int getClanJoinType() const { return clanBook_.clan.joinType; }
    int getClanTotalPoint() const { return clanBook_.clan.totalPoint; }
    int getClanMemberCurrent() const { return clanBook_.clan.memberCurrent; }
    int getClanMemberCapacity() const { return clanBook_.clan.memberCapacity; }
    std::string getClanLeader() const {
        return std::string(clanBook_.clan.leader,
                           strnlen(clanBook_.clan.leader, sizeof clanBook_.clan.leader));
    }
    uint8_t getClanTitle() const { return clanBook_.clanTitle; }
    void setClanTitle(uint8_t title) { clanBook_.clanTitle = title; }

    // ---- clan (VillageClan.cpp) ----
    // What a title allows, a bit per operation.
    using ClanRight = VillageClan::ClanRight;
    using enum VillageClan::ClanRight;
    // The rights of a title (0 no clan .. 4 leader); a title outside that allows nothing.
    static uint32_t clanRights(uint8_t title);
    bool clanAllows(uint32_t right) const;
    // The requests: each sends nothing when the player's clan or title does not allow it.
    void googleClan(const char* name, uint32_t code);
    void findClan(uint32_t a, uint32_t b);
    void listClanMember(uint32_t clanId, uint32_t code);
    void requestClanHistory();
    void requestUserRank();
    void requestClanRank();
    void joinClan(uint32_t clanId);
    void approvalInviteClan(uint32_t id, bool yes);
    void exitClan();
    // Pays the founding gold first; false when refused.
    bool establishClan(const char* name, uint8_t badge, const char* desc, uint8_t joinType,
                       uint32_t trophies);
    void editClan(uint8_t badge, const char* desc, uint8_t joinType, uint32_t trophies);
    void approvalJoinClan(uint32_t uid, bool yes);
    void inviteJoinClan(uint32_t uid);
    void kickoutMember(uint32_t uid);
    void promoteMember(uint32_t uid, uint8_t title);
    void demoteMember(uint32_t uid, uint8_t title);
    void clanChat(const char* text);
    void clanDonateRequest(const char* text);
    void clanShareAttackReplay(uint32_t logId, const char* comment);
    void clanShareDefenseReplay(uint32_t logId, const char* comment);
    void sendClanMail(const char* title, const char* body);
    // Offers the highest level held of a troop type to a clan-mate's request.
    void clanDonate(uint32_t requestEventId, uint8_t type);
    // The server took the donated troop / a clan-mate's troop arrived.
    void clanDonateConfirm(uint8_t type, uint8_t level);
    void clanDonateReceive(const char* donorName, uint8_t type, uint8_t level);
    // The server's clan records.
    void unserializeClanBase(const protocol::clan_record_entry& clan);
    void unserializeClanTitle(uint8_t title) { clanBook_.clanTitle = title; }
    void unserializeClanTroops(const protocol::clan_troop_record_entry* records, uint32_t count);
    // The time of the last troop request becomes the wait until the next one.
    void unserializeClanDonateCountdown(uint32_t lastRequest);
    void quitClan();
    void addClanTroop(uint8_t type, uint8_t level);
    void destroyClanUnit(uint8_t type, uint8_t level);
    // Housing of the clan troops held; whether that fills the castle.
    uint32_t getClanTroopHouseingSpace() const;
    bool checkClanCastleFull() const;
    // The troops this player already gave to a troop request.
    uint32_t getClanDonatorNumber(const protocol::clan_history_record_entry& request) const;
    void notifyClanBase();
    void notifyClanEvent(protocol::clan_history_record_entry& event);
    void notifyClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count);
    // Sorts the members by their order number (stable), then notifies.
    void notifyClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members, uint32_t count);
    void notifyClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans, uint32_t count);
    void notifyClanEventHistoryUpdate(protocol::clan_history_record_entry& event);
    void notifyClanEventHistoryDelete(uint32_t eventId);
    void notifyUserRank(protocol::user_rank_record_entry* ranks, uint32_t count);
    void notifyClanRank(protocol::clan_rank_record_entry* ranks, uint32_t count);

    // ---- battle logs, tapes and clan mail (VillageLogs.cpp) ----
    using BattleLog = protocol::user_battle_log_record_entry;
    using ClanMail = protocol::clan_mail_record_entry;
    // Each message replaces its list; the defence logs and the mails then badge the new ones.
    void unserializeAttackBattleLog(const BattleLog* logs, uint32_t count);
    void unserializeDefenseBattleLog(const BattleLog* logs, uint32_t count);
    void unserializeAttackBattleTape(const uint32_t* ids, uint32_t count);
    void unserializeDefenseBattleTape(const uint32_t* ids, uint32_t count);
    void unserializeClanMail(const ClanMail* mails, uint32_t count);
    // One more mail, without a badge.
    void receiveClanMail(const ClanMail& mail);
    const BattleLog* getAttackBattleLog(uint32_t id) const { return clanBook_.attackLog(id); }
    const BattleLog* getDefenseBattleLog(uint32_t id) const { return clanBook_.defenseLog(id); }
    bool hasAttackBattleTape(uint32_t id) const { return clanBook_.hasAttackTape(id); }
    bool hasDefenseBattleTape(uint32_t id) const { return clanBook_.hasDefenseTape(id); }
    // The last id of the attack tape list; 0 when it is empty.
    uint32_t getLastAttackBattleLogId() const { return clanBook_.lastAttackTapeId(); }
    const std::vector<BattleLog>& attackBattleLogs() const { return clanBook_.attackLogs; }
    const std::vector<BattleLog>& defenseBattleLogs() const { return clanBook_.defenseLogs; }
    const std::vector<ClanMail>& clanMails() const { return clanBook_.clanMails; }
    // Entries not before the player's logout time.
    uint32_t newAttackBattleLog() const { return clanBook_.newAttackLogs(getLogoutTime()); }
    uint32_t newDefenseBattleLog() const { return clanBook_.newDefenseLogs(getLogoutTime()); }
    uint32_t newMailLog() const { return clanBook_.newMails(getLogoutTime()); }
    // The mail badge: new defence logs and new mails.
    uint32_t openMailNumber() const { return clanBook_.openMailNumber(getLogoutTime()); }
    void notifyMailUpdate(uint32_t count);
    // Attacks back the attacker of a defence log.
    void revengeUser(uint32_t uid, uint32_t logId);

    // ---- builders ----
    void hireBuilder();
    void allocateBuilder();
    void releaseBuilder();
    // Gem price of the next builder hut, by the builders owned.
    uint32_t getBuilderPrice() const;
    // Gem price of the next hero throne (free once the fifth hero is owned).
    uint32_t getThronePrice() const;
    int getThroneBuildingNumber() const { return getBuildingCount(kBuildingHeroThrone); }
    // The builder hut whose builder is the unit.
    Building* getBuilderBuilding(uint32_t unitId) const;
    // The builder unit whose job the building is, or null.
    Unit* getBuilderUnit(const Building* building) const;
    // The first builder unit in id order without a job, or null.
    Unit* getBuilderUnit() const;
    uint32_t getHeroFiveBought() const { return heroFiveBought_; }
    void setHeroFiveBought(uint32_t v) { heroFiveBought_ = v; }

    // ---- heroes (VillageHeroes.cpp) ----
    // The hero records of a stream: new heroes are made, every value replaced; a record of an
    // unknown type or of a level without a row is skipped with a log line.
    void unserializeHero(const protocol::hero_record_entry* records, uint32_t count);
    // Buys a hero (0x090F); false, with a prompt for a missing throne or resource, when refused.
    bool buyHero(uint32_t type);
    void syncBuyHero(uint32_t type, uint32_t price);
    // The hero guards the throne (any other hero guarding it steps off), its view comes (0x0900).
    void guardHero(uint32_t type, uint32_t throneId);
    void syncHeroGuard(uint32_t type, uint32_t throneId);
    // A hero card used on the hero (0x0901), paid in gems when asked; the level comes back.
    bool upgradeHero(uint32_t type, uint32_t cardId, bool payGems);
    // Trains one of the five extras (1 damage, 2 hit points, 3 against resources, 4 against
    // defences, 5 against heroes) below its limit (0x0902).
    void strengthenHero(uint32_t type, uint32_t kind);
    // The caller takes the gems; the heal comes back from the server (0x0912).
    void gemResumeHero(uint32_t type, uint32_t gems);
    // A level-1 hero at full hit points.
    void presentHero(uint32_t type);
    // The fifth hero's offer: bought (the throne is then free) and its tag.
    bool getIsBuyFenTor() const { return heroFiveBought_ != 0; }
    void isBuyFenTor(bool bought);
    void setIsBuyFenTor() { heroFiveBought_ = 0; }
    bool getFenTorTag() const { return heroFiveTag_ != 0; }
    void SetFenTorTag(bool tag);
    void notifyHeroGuard(uint32_t type, Hero* hero);

    // ---- battle events (VillageBattleEvents.cpp) ----
    void notifyBattleWaitingCountdown(int secondsLeft);
    void notifyBattleCountdown(int secondsLeft);
    void notifyBattleChangeProgress(int progress);
    void notifyBattleChangeStar(int stars);
    void notifyBattleChangeAvailableLootGold(int gold, int previous);
    void notifyBattleChangeAvailableLootElixir(int elixir, int previous);
    void notifyBattleReady();
    void notifyBattleBegin();
    void notifyBattleEnd();
    void notifyBattleChangeTroopCamp(int type, int level, int count);
    void notifyBattleExpendHero(int heroType);
    void notifyBattleExpendTroopClan();
    // A defending building's hit points reached 0: it leaves the class maps (it stays in the map
    // of all buildings) and no longer blocks ground troops.
    void destroyBuilding(Building* building);
    // An event the server's quests count (0x0702).
    void syncQuestEvent(uint32_t type, uint32_t argument, uint32_t value);
    // Clan troops for a battle by (type x 65536 + level).
    const std::map<uint32_t, uint32_t>& clanTroops() const { return army_.clanTroops; }
    std::map<uint32_t, uint32_t>& clanTroops() { return army_.clanTroops; }

    // ---- troops ----
    // Trained troops by (type x 65536 + level).
    std::map<uint32_t, uint32_t>& troops() { return army_.troops; }
    const std::map<uint32_t, uint32_t>& troops() const { return army_.troops; }

    // ---- the army: troop levels, training and the template (VillageArmy.cpp, forwarded) ----
    static constexpr uint32_t troopKey(uint32_t type, uint32_t level) { return Army::troopKey(type, level); }
    // 0 (logged) for a troop not unlocked.
    uint8_t getTroopLevel(uint8_t type) const;
    const std::map<uint8_t, uint8_t>& troopLevels() const { return army_.troopLevels; }
    uint32_t getTroopNumber(uint32_t type, uint8_t level) const;
    uint32_t getTroopNumber(uint32_t type) const;
    // Housing space of the trained troops, of the camps (built ones, plus the VIP level's
    // Population) and of what the barracks are training.
    uint32_t getCurrentHouseingSpace() const;
    uint32_t getTotalHouseingSpace() const;
    uint32_t getTotalTrainingHouseingSpace() const;
    // Room left in the camps, 0 when they are full.
    uint32_t getFreeHouseingSpace() const;
    void getAllTroopArray(std::map<uint32_t, uint32_t>& levels) const;
    void getTroopLevelArray(const Building* barrack, std::map<uint32_t, uint32_t>& levels) const;
    Building* getMaxLevelBarrack() const;
    // The camp a new troop of the row lives in: the first with room, else the first; null
    // without camps.
    Building* allocateTroopArmy(const CharacterEntry* row) const;
    Building* allocateTroopArmy(const Unit* unit) const;
    // The training pop-ups' requests; each true when done.
    bool increaseTroopTrain(Building* barrack, uint8_t type);
    bool decreaseTroopTrain(Building* barrack, uint8_t type);
    bool gemTroopTrain(Building* barrack);
    bool freeTroopTrain(Building* barrack);
    // One troop leaves a barrack's queue for the camps; `reported` when the server already has it
    // (the queue was finished for gems).
    void finishTrainTroop(Building* barrack, uint32_t type, bool reported);
    // Quick training refills the army to the template.
    bool buildTroopTrainTemplate();
    bool saveTroopTrainTemplate();
    uint32_t getTroopTrainTemplateCost(uint8_t resource) const;
    const std::map<uint32_t, uint32_t>& troopTrainTemplate() const { return army_.armyTemplate; }
    void notifyTrainCountdown(uint32_t buildingId, float current, float total);
    void notifyIncreaseTrainTroop(uint32_t buildingId, uint32_t type);
    void notifyDecreaseTrainTroop(uint32_t buildingId, uint32_t type);
    void notifyTrainTroopComplete(uint32_t barrackId, Unit* unit);
    void notifyCloseTrainLayer();
    void notifyCampFullTrainStop(uint32_t barrackId);
    // The army's records of the stream (a second troop record replaces the army).
    void unserializeTroops(const protocol::troops_record_entry* records, uint32_t count);
    void unserializeTroopsLevel(const protocol::troops_level_record_entry* records, uint32_t count);
    void unserializeTroopsTrain(uint16_t barrackId, uint32_t startTime,
                                const protocol::troops_record_entry* records, uint32_t count);
    void unserializeTroopsTrainTemplate(const protocol::troops_record_entry* records, uint32_t count);
    void unserializeTroopsResearch(const protocol::troops_research_record_entry* records, uint32_t count);
    // The VIP record's level (0: none), whose Population adds to the camps.
    uint32_t getVipLevel() const { return commerce_.vip.level; }
    void setVipLevel(uint32_t level) { commerce_.vip.level = level; }

    // ---- spells and laboratory research (VillageResearch.cpp) ----
    uint8_t getSpellLevel(uint8_t type) const;
    uint8_t getSpellNumber(uint8_t type) const;
    uint32_t getSpellHouseingSpace() const;
    const std::map<uint8_t, uint32_t>& spells() const { return army_.spells; }
    const std::map<uint8_t, uint8_t>& spellLevels() const { return army_.spellLevels; }
    void getAllSpellArray(std::map<uint32_t, uint32_t>& levels) const;
    // Level 1 for each spell the forge's level unlocks that has no level yet.
    void getSpellLevelArray(const Building* forge);
    Building* getMaxLevelSpellFactory() const;
    bool increaseSpellTrain(Building* forge, uint8_t type);
    bool decreaseSpellTrain(Building* forge, uint8_t type);
    bool gemTrainSpell(Building* forge);
    void finishSpellTrain(Building* forge, uint32_t type);
    bool researchTroopLevel(Building* laboratory, uint8_t type, bool free);
    bool researchSpellLevel(Building* laboratory, uint8_t type);
    bool gemResearchTroopLevel(Building* laboratory, uint8_t type);
    bool gemResearchSpellLevel(Building* laboratory, uint8_t type);
    void finishTroopResearch(Building* laboratory, uint32_t type, bool report);
    void finishSpellResearch(Building* laboratory, uint32_t type, bool report);
    static constexpr uint32_t getUnlockLaboratoryPrice() { return 650; }
    void setUnlockLaboratory();
    // The spells' records of the stream do nothing: the server's spells are not restored.
    void unserializeSpell() {}
    void unserializeSpellLevel() {}
    void unserializeSpellTrain() {}
    void unserializeSpellResearch() {}
    void notifyIncreaseTrainSpell(uint32_t buildingId, uint32_t type);
    void notifyDecreaseTrainSpell(uint32_t buildingId, uint32_t type);
    void notifyTrainSpellComplete(uint32_t buildingId);
    void notifyResearchCountdown(uint32_t laboratoryId, uint32_t type, float secondsLeft, uint8_t kind);
    void notifyIncreaseResearchTroop(uint32_t laboratoryId, uint32_t type, uint8_t kind);
    void notifyResearchComplete(uint32_t laboratoryId, uint32_t type, uint8_t kind);

    // ---- life cycle ----
    // The end of the login stream.
    void endLogin();
    bool loginEnded() const { return loginEnded_; }
    // ---- time (VillageTime.cpp) ----
    // Whole seconds elapsed since the last update: every count-down of the village moves on, in
    // one call however long the player was in a battle, a replay or a visit.
    void update(unsigned seconds);
    unsigned secondsUpdated() const { return secondsUpdated_; }
    // The shield has run out (0x011B).
    void syncChangeShieldTime();
    // The app goes to the background (local notifications of what will finish) or comes back.
    void onGamePause();
    void onGameResume();
    // The clan castle's troop-request wait, in seconds.
    uint32_t getTroopRequestCountdown() const { return clanBook_.troopRequestCountdown; }
    void setTroopRequestCountdown(uint32_t seconds) { clanBook_.troopRequestCountdown = seconds; }

    // ---- once per login (VillageTimeLogin.cpp) ----
    // Obstacles grown for the time since the logout, each reported (0x0120).
    void growObstacle();
    // One obstacle of a type at a tile; false when it has no row or does not fit.
    bool growObstacle(uint32_t type, const Base::IntPoint2D& tile);
    // A builder for one hut. Its view is made here only once the builders' views exist (a hut
    // finished in play); at login loadBuilderUnitSprite makes it, so no builder gets two.
    void createBuilderUnit(Building* hut);
    // A builder for every hut, then the busy ones sent to their buildings.
    void createBuilderUnit();

    // ---- observers ----
    void registerVillageObserver(IVillageObserver* observer);
    void unregisterVillageObserver(IVillageObserver* observer);
    // Registers and hands back the registration: destroying it unregisters, and it stays harmless
    // after the village is gone (a window that unregisters late holds one of these, not the village).
    [[nodiscard]] Base::ObserverRegistration subscribeVillageObserver(IVillageObserver* observer);
    void showVillageObserver() const;
    // The registered observers in order of registration.
    std::vector<IVillageObserver*> observers() const { return observers_.observers(); }
    // The first notifications after login, once the HUD observes the village.
    void flushNotification();
    void notifyChangeGem();
    void notifyChangeLevel();
    void notifyChangeExp();
    void notifyChangePoint();
    void notifyChangeTotalBuilder();
    void notifyChangeIdleBuilder();
    void notifyChangeShieldTime();
    void notifyChangeGoldCapacity();
    void notifyChangeGoldCurrent();
    void notifyChangeElixirCapacity();
    void notifyChangeElixirCurrent();
    void notifyShopUpdate(uint32_t buildable);

    // ---- views (VillageStream.cpp) ----
    // The views of the model objects, made by the mode manager acting as view factory.
    void loadBuildingSprites(IBuildingSpriteDelegate* delegate);
    void loadUnitSprites(IUnitSpriteDelegate* delegate);
    void loadBuilderUnitSprite(IUnitSpriteDelegate* delegate);
    void loadObstacleSprites(IObstacleSpriteDelegate* delegate);
    void loadHeroSprites(IHeroSpriteDelegate* delegate);
    void loadFarmerUnitSprite(IUnitSpriteDelegate* delegate);
    void loadUnitTombStoneSprites(IUnitSpriteDelegate* delegate);
    void removeAllBuildingObservers();
    void removeAllUnitObservers();
    void removeAllObstacleObservers();
    void removeAllHeroObservers();
    // The three farmers, on cells of the seeded generator (VillageTimeLogin.cpp).
    void createFarmerUnit();

    // ---- other modes (called on the home village; VillageRoles.cpp) ----
    void matchOpponent();
    // The server's answer to a revenge request: 0 starts it, 11 and 12 say why not.
    void revengeUserConfirm(uint32_t first, uint32_t second, uint32_t result);
    // Set on an opponent made for a revenge attack.
    uint8_t getRevenge() const { return revenge_; }
    void setRevenge(uint8_t revenge) { revenge_ = revenge; }
    void playbackBattle(uint32_t a, uint32_t b, uint32_t c);
    void visitUser(uint32_t uid);
    void saveHeroHitPointBefortPlayBack();
    void resetHeroHitPointAfterPlayBack();
    void showQuestDialog(bool show);
    // The length of the recorded battle of a replay (held by the attacker village).
    uint32_t getPlaybackBattleTime() const { return playbackBattleTime_; }
    void setPlaybackBattleTime(uint32_t seconds) { playbackBattleTime_ = seconds; }
    // A replay's tape (the challenger village's): the battle's length and its nodes, sorted
    // stably by frame.
    void unserializeBattleTapeNode(const protocol::user_tape_node_record_entry* nodes, uint32_t count,
                                   uint32_t seconds);
    const std::vector<protocol::user_tape_node_record_entry>& battleTape() const { return tape_; }

    // ---- battle side (VillageRoles.cpp) ----
    // Takes one troop of (type, level) out of the army (13: the clan castle's troops, all of them).
    void destroyUnit(UnitType type, unsigned level);
    // The attacker's hero of that type is out for this battle (marked deployed, then
    // notifyBattleExpendHero); nothing without one.
    void destroyHero(uint32_t type);
    // The deployed heroes' battle hit points go back to the village's heroes (0x0910 for a hurt one).
    void handleHeroEndBattle();

    // ---- resources (VillageResources.cpp) ----
    // The village holds at least the amount (100 gold, 101 elixir, 102 gems); only a gem
    // shortfall prompts, and only when asked to.
    bool judgeResource(uint8_t type, uint32_t amount, bool prompt) const;
    // Spends an amount, spreads what is left over the buildings again and notifies; false (and
    // the resource's prompt when asked for) when short.
    bool spendResource(uint8_t type, uint32_t amount, bool prompt);
    // Store an amount in the town hall, then evenly in the storages; the part that does not fit
    // is returned and not added. The amount held grows; nothing is notified.
    uint32_t receiveGold(uint32_t amount);
    uint32_t receiveElixir(uint32_t amount);
    void reconfigGoldCurrent();
    void reconfigElixirCurrent();
    // Both capacities and amounts summed from the buildings, then the four notifications.
    void recalcResourceCapacity();
    // Empties a collector into the storages (0x0107); false when there is nothing to collect.
    bool collectResource(Building* collector);
    // What an attacker may loot of a building (its stored value becomes that share) or of the
    // whole village: {gold, elixir}.
    std::pair<uint32_t, uint32_t> getAvailableLootResource(Building* building, float factor);
    std::pair<uint32_t, uint32_t> getAvailableLootResource(float factor);
    uint32_t getGoldCurrent() const { return goldCurrent_; }
    void changeGoldCurrent(uint32_t v) { goldCurrent_ = v; }
    uint32_t getElixirCurrent() const { return elixirCurrent_; }
    void changeElixirCurrent(uint32_t v) { elixirCurrent_ = v; }
    uint32_t getGoldCapacity() const { return goldCapacity_; }
    uint32_t getElixirCapacity() const { return elixirCapacity_; }
    // Store a capacity and report it to analytics; neither notifies.
    void changeGoldCapacity(uint32_t v);
    void changeElixirCapacity(uint32_t v);
    int getTownHallLevel() const { return townHallLevel_; }
    void setTownHallLevel(int level) { townHallLevel_ = level; }
    // A building's stored amount to the server (0x0111).
    void syncBuildingCurrentValue(const Building* building);

    // ---- login stream (VillageStream.cpp) ----
    // The records of the stream; every village role takes the same ones.
    void unserializeUserBase(const protocol::user_record_entry& user);
    void unserializeBuilding(const protocol::building_record_entry* records, uint32_t count);
    // At the end of a village's stream: the "not fully loaded" dialog when no town hall came,
    // also when no buildings frame was read at all (once: the buildings' reading may have shown it).
    void reportMissingTownHall();
    void unserializeObstacle(const protocol::obstacle_record_entry* records, uint32_t count);
    void unserializeBuildingConstruct(const protocol::building_construct_record_entry* records,
                                      uint32_t count);
    void unserializeBuildingUpgrade(const protocol::building_upgrade_record_entry* records, uint32_t count);
    void unserializeBuildingCurrentValue(const protocol::building_current_value_record_entry* records,
                                         uint32_t count);
    // The home village's start times become count-downs, the shield's end time seconds left.
    void convertElapseTime(uint32_t now);
    // Refills the class maps from the buildings map (VillageObjects.cpp).
    void reorderBuilding();
    // The daily dialogs after login; true when the login-reward dialog may follow.
    bool showInitDialog();

    // ---- construction and upgrades (VillageConstruction.cpp) ----
    static uint32_t convertTimeToGem(uint32_t seconds);
    static uint32_t convertResToGem(uint32_t amount);
    Building* constructBuilding(BuildingType type, const Base::IntPoint2D& tile, bool needBuilder);
    bool isNotEnoughResNumberWhenConstructing(BuildingType type, const Base::IntPoint2D& tile,
                                              bool needBuilder);
    // The missing amount of a row's gold or elixir cost (zero or negative when enough is held).
    int64_t getNeedResNumber(const BuildingEntry* row);
    void moveBuilding(Building* building, const Base::IntPoint2D& tile, bool onGrid);
    bool upgradeBuilding(Building* building);
    int64_t getUpdateNeedResNumber(Building* building);
    bool isCanUpdateBuildingAboutHallLevel(Building* building) const;
    uint32_t getNextHallLevelForBuilding(uint32_t type) const;
    bool cancelUpgradeBuilding(Building* building);
    bool gemUpgradeBuilding(Building* building);
    void finishUpgradeBuilding(Building* building, bool report, bool freeBuilder);
    uint32_t getMinCostBuilder() const;
    bool releaseMinCostBuilder();
    void deleteBuilding(Building* building);
    bool removeObstacle(Obstacle* obstacle);

    // ---- shop exhibits (VillageShop.cpp) ----
    void makeBuildingExhibit();
    void makeBuildingExhibit(uint8_t type);
    BuildingExhibitList& getBuildingExhibit(uint8_t group);
    static BuildingExhibit* findBuildingExhibit(uint8_t type, BuildingExhibitList& list);
    uint32_t openBuildingNumber();
    uint32_t openBuildingNumber(uint8_t group) const;
    BuildingExhibitList& getNextLevelBuildingExhibit();
    bool itemCanBuy(uint8_t type);
    // does nothing: there is no exhibit-sprite cache, so the getter gives null
    void cacheExhibitBuildingSprite() {}
    void* getExhibitBuildingSprite(BuildingType) const { return nullptr; }

    // ---- buildings and obstacles (VillageObjects.cpp) ----
    // Takes the building into the maps it belongs to (owned from now on); false, and nothing
    // taken, when its id is already held.
    bool addBuilding(Building* building);
    // Takes an obstacle (owned from now on); false, and nothing taken, when its id is held.
    bool addObstacle(Obstacle* obstacle);
    int getBuildingCount(uint8_t type) const;
    // The first building of a type in id order, or null.
    Building* getBuilding(BuildingType type) const;
    Building* getBuilding(uint16_t id) const;
    Hero* getHero(uint16_t type) const;
    // The first obstacle in id order, or null.
    Obstacle* getObstacle() const;
    Obstacle* getObstacle(uint16_t id) const;
    Building* getTownHall() const { return buildingSet_.townHall; }
    Building* getClanCastle() const { return buildingSet_.clanCastle; }
    const BuildingMap& buildings() const { return buildingSet_.buildings; }
    // Changes whenever a building joins or leaves buildings(), and never repeats within the
    // process (a new village starts with a new one): a battle keeps lists drawn from the map
    // while it stays the same.
    uint64_t buildingsRevision() const { return buildingSet_.buildingsRevision; }
    const std::map<uint16_t, Obstacle*>& obstacles() const { return obstacles_; }
    const BuildingMap& resBuildingArray() const { return buildingSet_.resBuildingArray; }
    const BuildingMap& defenseBuildingArray() const { return buildingSet_.defenseBuildingArray; }
    const BuildingMap& wallBuildingArray() const { return buildingSet_.wallBuildingArray; }
    const BuildingMap& nonWallBuildingArray() const { return buildingSet_.nonWallBuildingArray; }
    const BuildingMap& workerBuildingArray() const { return buildingSet_.workerBuildingArray; }
    const BuildingMap& wallBlockBuildingArray() const { return buildingSet_.wallBlockBuildingArray; }
    bool getThereIsBuildingLifted() const { return buildingLifted_; }
    // Also tells every collector and storage, whose collect icons hide while a building is carried.
    void setThereIsBuildingLifted(bool lifted);
    // Empties the village: its objects go back to their pools, records and grid are zeroed, the
    // observers are forgotten.
    void clean();
    uint32_t getActivityFlag() const { return activityFlag_; }
    void setActivityFlag(uint32_t flag) { activityFlag_ = flag; }

    // ---- grid (VillageGrid.cpp, forwarded): cells -44..43, tiles of 2 x 2 cells ----
    TileGrid& tileGrid() { return tiles_; }
    const TileGrid& tileGrid() const { return tiles_; }
    SmallTile* getSmallTile(int x, int y);
    const SmallTile* getSmallTile(int x, int y) const;
    SmallTile* getSmallTile(const Base::IntPoint2D& cell) { return getSmallTile(cell.x, cell.y); }
    // Whether the path finder may step on the cell (building cores only in mode 2).
    bool moveable(const Base::IntPoint2D& cell, unsigned mode) const;
    bool moveable(int x, int y, unsigned mode) const;
    static bool moveableTile(const SmallTile& cell, unsigned mode) {
        return TilePathFinder::moveableTile(cell, mode);
    }
    // The grid row by row from (-44, -44): the path finder steps through it without bounds checks.
    const SmallTile* smallTiles() const { return tiles_.cells.data(); }
    // The tile's first cell holds a building (core, margin or ruin). A tile off the grid is
    // refused with a log line (troops die anywhere, so the views ask about any tile).
    bool hasBuilding(const Base::IntPoint2D& tile) const;
    bool hasTomb(const Base::IntPoint2D& tile) const;
    void setTomb(const Base::IntPoint2D& tile, bool tomb);
    // Set when a troop's view first lays a tombstone in the village.
    bool isTombPlaced() const { return tombPlaced_ != 0; }
    void setTombPlaced(bool placed) { tombPlaced_ = placed ? 1 : 0; }
    // The building whose core covers the cell, or null.
    Building* getBuilding(int x, int y) const;
    Building* getBuilding(const engine::Vec2& mapPos) const;
    Building* getBuilding(const Base::IntPoint2D& tile) const;
    Obstacle* getObstacle(int x, int y) const;
    Obstacle* getObstacle(const engine::Vec2& mapPos) const;
    // 0 for anything but a wall; else 2 for a wall on the left, plus 1 for one above.
    int getWallBuildingShape(Building* building) const;
    void notifyWallBuildingShape(Building* building);
    // Tells the walls on and around a tile their shapes.
    void updateWallArroundShape(const Base::IntPoint2D& tile);
    // Whether a troop, spell or hero may be dropped at a map position.
    bool canDeployUnit(const engine::Vec2& mapPos) const;

    // ---- units and heroes (VillageUnits.cpp) ----
    // Takes a unit into the units map (owned from now on); false, and nothing taken, when its id
    // is already held.
    bool addUnit(Unit* unit);
    Unit* getUnit(uint16_t id) const;
    const std::map<uint16_t, Unit*>& units() const { return units_; }
    // The builders and farmers of the home village (owned).
    bool addBuilderUnit(Unit* builder);
    bool addFarmerUnit(Unit* farmer);
    const std::map<uint16_t, Unit*>& builderUnits() const { return builderUnits_; }
    const std::map<uint16_t, Unit*>& farmerUnits() const { return farmerUnits_; }
    // Takes a hero into the heroes map, keyed by its type (owned); false when the type is held.
    bool addHero(Hero* hero);
    const std::map<uint16_t, Hero*>& heroes() const { return heroes_; }

    // ---- paths (VillagePaths.cpp, forwarded) ----
    // The path finder over this village's grid.
    TilePathFinder& pathFinder() { return pathFinder_; }
    // Plans the walker's walk from its cell to the goal: true with the path (first step first,
    // neither the start nor the cell where the search stopped), false with the path untouched.
    bool findPath(ITargetObject* walker, Base::IntPoint2D goal, std::vector<Base::IntPoint2D>& path,
                  bool walkMode, bool exact);
    // A ground walker's walk to its target, cut before the first standing wall on it, which then
    // becomes the target (a defending hero's path is not cut).
    bool findPathForGroundUnit(ITargetObject* walker, ITargetObject*& target,
                               std::vector<Base::IntPoint2D>& path, bool walkMode);
    // The buildings no ground troop reaches from the grid's corner (opponent and challenger only).
    void regenerateWallBlockBuilding();

    // ---- targets (VillageTargets.cpp, forwarded) ----
    ITargetObject* findTargetForAttackUnit(ITargetObject* attacker);
    ITargetObject* findTargetForDefenseUnit(ITargetObject* defender);
    ITargetObject* findTargetForBuild(ITargetObject* walker);
    Building* findNearestBuildingInSet(ITargetObject* attacker, const BuildingMap& set) const;
    ITargetObject* findNearestDamagedFriendlyUnit(ITargetObject* healer) const;

    // ---- account and profile (VillageAccount.cpp) ----
    // The word filter refuses (a warning, false) or the name is cut to 25 bytes at a character
    // boundary, sent (0x0100) and told.
    bool changeName(const char* text);
    void changeGender(uint32_t gender);
    void syncChangeName();
    void syncChangeGender();
    void registerPassport(const char* account, const char* password, const char* phone);
    void bindPassport(const char* account, const char* password);
    void changeUUID(const char* account, const char* password);
    void unserializeBillboard(const char* text, uint32_t length);
    void notifyChangeName();
    void notifyChangeGender();

    // ---- purchases (VillagePurchases.cpp) ----
    // The gem price of a shield; 0 when the current one lasts longer or no row exists.
    uint32_t calcShield(uint32_t seconds);
    void buyShield(uint32_t seconds);
    void calcTreasure(uint8_t type, uint32_t percentage, uint32_t& amount, uint32_t& price);
    void buyTreasure(uint8_t type, uint32_t percentage);
    bool buyTreasureNumbers(uint8_t type, uint32_t amount);
    void makeTreasureExhibit();
    std::vector<TreasureExhibit>& getTreasureExhibit();
    // Keyed by type x 2^24 + percentage.
    TreasureExhibit* findTreasureExhibit(uint32_t key);
    bool buyCard(uint32_t cardId);
    void buyCardResponse(uint32_t cardId, uint32_t result);
    void unserializeCard(const protocol::card_record_entry* records, uint32_t count);
    const protocol::card_record_entry* getCard(uint32_t cardId) const;
    const protocol::card_record_entry* getCardForType(uint8_t kind) const;
    void enumCardForType(std::vector<const protocol::card_record_entry*>& out, uint8_t kind) const;
    bool buyVip(uint32_t level);
    void buyVipResponse(uint32_t level, uint32_t result);
    bool receiveVipRewardGem();
    void receiveVipRewardGemResponse(uint32_t gems, uint32_t result);
    void unserializeVipData(const protocol::vip_record_entry& vip);
    protocol::vip_record_entry& getVipData() { return commerce_.vip; }
    void notifyVipDataUpdate();
    // A paid gem pack: its buy id, the result code and the store's receipt (0x0B00).
    void syncPurchaseGemRequest(uint32_t buyId, uint32_t result, const std::string& receipt);
    void buyProductForAndroidTrevix(uint32_t productId);
    void buyProductForAndroidPellorin(uint32_t productId);
    void buyProductForAndroidTebbin(uint32_t productId);
    void buyProductForAndroidOrlak(uint32_t productId);
    void buyProductForAndroidQuorbel(uint32_t productId);
    void buyProductForAndroidHanvelot(uint32_t productId);
    void buyProductForAndroidMova(uint32_t productId);
    bool checkChargeRewardAvailable() const { return getFirstCharge() && !getReceiveChargeReward(); }
    void receiveChargeReward();
    void receiveChargeRewardResponse();

    // ---- quests (VillageQuests.cpp) and rewards (VillageRewards.cpp) ----
    const std::vector<protocol::quest_record_entry>& quests() const { return questBook_.quests; }
    // The list itself, which the quest window orders in place.
    std::vector<protocol::quest_record_entry>& questList() { return questBook_.quests; }
    protocol::quest_record_entry* getQuest(uint32_t id, uint32_t step);
    // The record of a quest step that is not claimed yet; null with a log line, or with the
    // already-claimed warning.
    const protocol::quest_record_entry* getClaimableQuest(uint32_t id, uint32_t step);
    protocol::quest_record_entry* getQuestByType(uint8_t type);
    uint32_t getQuestMaxNode(uint32_t id) const;
    bool checkQuestAccomplish(uint32_t id, uint32_t step);
    // The quests of a type (0: every type) whose current step is accomplished.
    uint32_t checkQuestAccomplish(uint8_t type);
    void receiveQuestReward(uint32_t id, uint32_t step);
    void receiveQuestRewardResponse(uint32_t id, uint32_t step, uint32_t gold, uint32_t elixir, uint32_t gems,
                                    uint32_t exp, uint32_t card);
    void unserializeQuest(const protocol::quest_record_entry* records, uint32_t count);
    void notifyQuestUpdate(uint32_t value);
    void notifyShowQuestUI();
    // does nothing on purpose
    void notifyChangeQuestNumber(uint32_t, uint32_t) {}
    void unserializeLoginReward(uint32_t day, const protocol::login_reward_entry* table);
    protocol::login_reward_entry* getLoginReward(uint32_t day);
    uint32_t getLoginRewardDay() const { return questBook_.loginRewardDay; }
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
    static uint32_t getRemoveSlotPrice() { return 2; }
    uint32_t getPrayerCount() const { return questBook_.prayerCount; }
    void setPrayerCount(uint32_t count) { questBook_.prayerCount = count; }
    void notifyLotteryRewardList(uint32_t prayers, uint32_t seconds, uint32_t drawn,
                                 protocol::lottery_reward_entry* rewards, uint32_t count);
    void notifyLotteryResponse(uint32_t result);
    void applyRewardCode(const char* code);
    void applyRewardCodeResponse(uint32_t result, const protocol::present_reward_entry* records,
                                 uint32_t count);

    // ---- dialogs (format a localised text and show it through the installed UI port) ----
    static void showMessageDlgText(engine::RefCounted* target, DialogCallback callback, void* data,
                                   const std::string& text) {
        dialogs::messageDlgText(target, callback, data, text);
    }
    static void showDialogText(const std::string& text) { dialogs::dialogText(text); }
    static void showWarnningText(const std::string& text) { dialogs::warnningText(text); }
    static void showPromptText(const std::string& text) { dialogs::promptText(text); }
    static void showPromptActionText(const std::string& text) { dialogs::promptActionText(text); }
    static void showNeedGemDialogText(engine::RefCounted* target, DialogCallback callback, void* data,
                                      uint32_t gems, const std::string& title, const std::string& text) {
        dialogs::needGemDialogText(target, callback, data, gems, title, text);
    }

    template <class... A>
    static void showMessageDlg(engine::RefCounted* target, DialogCallback callback, void* data,
                               const char* format, const A&... args) {
        dialogs::showMessageDlg(target, callback, data, format, args...);
    }
    // The gem-payment box; getGemDialogShowed() stays true until the box closes.
    template <class... A>
    static void showNeedGemDialog(engine::RefCounted* target, DialogCallback callback, void* data,
                                  uint32_t gems, const char* title, const char* format, const A&... args) {
        dialogs::showNeedGemDialog(target, callback, data, gems, title, format, args...);
    }
    template <class... A>
    static void showDialog(const char* format, const A&... args) {
        dialogs::showDialog(format, args...);
    }
    template <class... A>
    static void showWarnning(const char* format, const A&... args) {
        dialogs::showWarnning(format, args...);
    }
    template <class... A>
    static void showPrompt(const char* format, const A&... args) {
        dialogs::showPrompt(format, args...);
    }
    template <class... A>
    static void showPromptAction(const char* format, const A&... args) {
        dialogs::showPromptAction(format, args...);
    }

    static bool getGemDialogShowed() { return dialogs::gemDialogShowed; }
    static void setGemDialogShowed(bool shown) { dialogs::gemDialogShowed = shown; }

    static constexpr size_t kDialogBuffer = dialogs::kDialogBuffer;
    // The bits of the record's flags.
    static constexpr uint32_t kFlagUnlockLaboratory = VillagePlayer::kFlagUnlockLaboratory;
    static constexpr uint32_t kFlagFinishGuide = VillagePlayer::kFlagFinishGuide;
    static constexpr uint32_t kFlagUseRewardCode = VillagePlayer::kFlagUseRewardCode;
    static constexpr uint32_t kFlagFinishPlayCG = VillagePlayer::kFlagFinishPlayCG;
    static constexpr uint32_t kFlagFirstCharge = VillagePlayer::kFlagFirstCharge;
    static constexpr uint32_t kFlagReceiveChargeReward = VillagePlayer::kFlagReceiveChargeReward;

private:
    // clean() without zeroing the grid: what the destructor needs.
    void releaseContents();
    // The concern files' classes, each made for one call with the components and ports it works
    // on (Village.cpp).
    struct Concerns;
    // growObstacle(type, tile) once its row was found and its footprint found free.
    bool plantObstacle(uint8_t type, const Base::IntPoint2D& tile);
    size_t cellIndex(int x, int y) const;
    // Units, builders and farmers go back to their pool, heroes are deleted; the maps are emptied.
    void releaseUnitsAndHeroes();
    // A troop of the army at a map position, taken into the units map and into the camp (found
    // for it when null); null (logged) when it cannot be made.
    Unit* addArmyUnit(uint32_t type, uint8_t level, engine::Vec2 mapPos, Building* camp);
    // A troop of the army leaves the units map and goes back to the pool (its view is told).
    void releaseArmyUnit(Unit* unit);
    // Gems paid to finish work at once; false, with the prompt, when the player has fewer.
    bool payGemsToFinish(uint32_t price);
    // A training cost given back in gold or elixir; false for any other resource (logged).
    bool refundTraining(uint8_t resource, uint32_t cost);

    bool buildingLifted_ = false;
    // Packed, yet kept 4-aligned: callers bind its 32-bit fields (flags) by reference.
    alignas(4) protocol::user_record_entry record_{};
    uint32_t goldCapacity_ = 0;
    uint32_t goldCurrent_ = 0;
    uint32_t elixirCapacity_ = 0;
    uint32_t elixirCurrent_ = 0;
    static uint64_t nextBuildingsRevision();
    TileGrid tiles_;
    // Its nodes and open list are made by the first search (most villages never search).
    TilePathFinder pathFinder_{tiles_};
    BuildingSet buildingSet_{.buildingsRevision = nextBuildingsRevision()};
    Army army_;
    Commerce commerce_;
    ClanBook clanBook_;
    QuestBook questBook_;
    std::map<uint16_t, Unit*> units_;
    std::map<uint16_t, Obstacle*> obstacles_;
    std::map<uint16_t, Hero*> heroes_;
    BuildingShop shop_;
    Base::ObserverList<IVillageObserver> observers_;
    std::map<uint16_t, Unit*> builderUnits_;
    std::map<uint16_t, Unit*> farmerUnits_;
    std::vector<Base::IntPoint2D> pathScratch_;
    uint8_t revenge_ = 0;
    uint8_t tombPlaced_ = 0;
    uint32_t heroFiveBought_ = 0;
    uint32_t heroFiveTag_ = 0;
    // Troops of a reward as units beside the town hall, in the army and in the camps.
    void grantRewardTroops(uint32_t type, uint32_t level, uint32_t count);
    // The factory of the builders' views once loadBuilderUnitSprite has made them (not owned).
    IUnitSpriteDelegate* builderViews_ = nullptr;
    uint32_t activityFlag_ = 0;
    int townHallLevel_ = 0;
    uint32_t playbackBattleTime_ = 0;
    bool missingTownHallShown_ = false;
    std::vector<protocol::user_tape_node_record_entry> tape_;
    unsigned secondsUpdated_ = 0;
    bool loginEnded_ = false;
};

inline size_t Village::cellIndex(int x, int y) const { return TileGrid::index(x, y); }

inline SmallTile* Village::getSmallTile(int x, int y) { return tiles_.at(x, y); }

inline const SmallTile* Village::getSmallTile(int x, int y) const { return tiles_.at(x, y); }

inline bool Village::moveable(int x, int y, unsigned mode) const {
    const SmallTile* cell = getSmallTile(x, y);
    return cell && moveableTile(*cell, mode);
}

inline bool Village::moveable(const Base::IntPoint2D& cell, unsigned mode) const {
    return moveable(cell.x, cell.y, mode);
}

}  // namespace Game
