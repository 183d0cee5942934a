// What a village tells the user interface. Every event has an empty body; an observer overrides
// the ones it shows. The order of the operations is the order of the interface's slots. Paired
// values are (new, previous); the player-record notifications pass the current value as both.
#pragma once

#include <cstdint>

namespace protocol {
// Declarations are enough because the records pass only as pointers; an observer that reads a
// record's fields must include its definition.
struct clan_record_entry;
struct clan_history_record_entry;
struct clan_member_record_entry;
struct clan_summary_record_entry;
struct user_rank_record_entry;
struct clan_rank_record_entry;
struct lottery_reward_entry;
}  // namespace protocol

namespace Game {

class Unit;
class Hero;

// Overrides should carry the override keyword: with a signature that differs slightly, an observer
// would still compile, but its function would never be called and the empty body here would run.
// ITrainObserver and IResearchedObserver redeclare some of these events as pure, so a changed
// signature must be changed there too.
class IVillageObserver {
public:
    // Virtual, so an observer may be deleted through a pointer to this interface.
    virtual ~IVillageObserver() = default;

    virtual void onChangeName(const char* name) {}
    virtual void onChangeNotice(const char* text, float length) {}
    virtual void onChangeGender(int gender, int previous) {}
    // IMobileObserver has an event of the same name and parameters; a class derived from both
    // would answer both with a single override.
    virtual void onChangeLevel(int level, int previous) {}
    virtual void onChangeExp(int exp, int previous) {}
    virtual void onChangePoint(int points, int previous) {}
    virtual void onChangeTotalBuilder(int total, int previous) {}
    virtual void onChangeIdleBuilder(int idle, int previous) {}
    virtual void onChangeShieldTime(int seconds, int previous) {}
    virtual void onChangeGoldCapacity(int capacity, int previous) {}
    // With a true pair the difference is the change: (500, 800) means 300 less. Where the current
    // value is passed as both, as in (500, 500), the difference is 0 and does not show that
    // nothing changed, so a display should use the first value.
    virtual void onChangeGoldCurrent(int gold, int previous) {}
    virtual void onChangeElixirCapacity(int capacity, int previous) {}
    virtual void onChangeElixirCurrent(int elixir, int previous) {}
    virtual void onChangeGem(int gems, int previous) {}
    virtual void onMailNotify(int count) {}
    virtual void onLeagueNotify(int count) {}
    virtual void onShopNotify(int count) {}
    virtual void onChatNotify(int count) {}
    virtual void onAchieveNotify(int count) {}
    // The countdowns carry only the remaining time, without a previous value.
    virtual void onBattleWaitingCountdown(int secondsLeft) {}
    virtual void onBattleCountdown(int secondsLeft) {}
    virtual void onBattleChangeProgress(int progress) {}
    virtual void onBattleChangeStar(int stars) {}
    virtual void onBattleChangeTroopCamp(int type, int level, int count) {}
    virtual void onBattleExpendHero(int heroType) {}
    virtual void onBattleExpendTroopClan() {}
    virtual void onBattleChangeAvailableLootGold(int gold, int previous) {}
    virtual void onBattleChangeAvailableLootElixir(int elixir, int previous) {}
    virtual void onBattleReady() {}
    virtual void onBattleBegin() {}
    virtual void onBattleEnd() {}
    // ITrainObserver makes this event and the training events after it pure, so a new one added
    // here reaches its observers as an empty body until it is redeclared there.
    virtual void onTrainCountdown(uint32_t buildingId, uint32_t currentSeconds, uint32_t totalSeconds) {}
    virtual void onIncreaseTrainTroop(uint32_t buildingId, uint32_t troopType) {}
    virtual void onDecreaseTrainTroop(uint32_t buildingId, uint32_t troopType) {}
    virtual void onTrainTroopComplete(uint32_t barrackId, Unit* unit) {}
    virtual void onCloseTrainLayer() {}
    virtual void onCampFullTrainStop(uint32_t barrackId) {}
    virtual void onIncreaseTrainSpell(uint32_t buildingId, uint32_t spellType) {}
    virtual void onDecreaseTrainSpell(uint32_t buildingId, uint32_t spellType) {}
    virtual void onTrainSpellComplete(uint32_t buildingId) {}
    // Made pure again in IResearchedObserver, together with the two research events that follow.
    virtual void onResearchCountdown(uint32_t laboratoryId, uint32_t type, uint32_t secondsLeft,
                                     uint8_t kind) {}
    virtual void onIncreaseResearchTroop(uint32_t laboratoryId, uint32_t type, uint8_t kind) {}
    virtual void onResearchItemComplete(uint32_t laboratoryId, uint32_t type, uint8_t kind) {}
    virtual void onClanUpdate(protocol::clan_record_entry* clan) {}
    virtual void onClanEvent(protocol::clan_history_record_entry* event) {}
    // Takes the first of count records, where onClanEvent takes a single one; read no further than
    // count.
    virtual void onClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count) {}
    virtual void onClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members,
                                      uint32_t count) {}
    virtual void onClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans,
                                      uint32_t count) {}
    virtual void onClanEventHistoryUpdate(protocol::clan_history_record_entry* event) {}
    virtual void onClanEventHistoryDelete(uint32_t eventId) {}
    virtual void onRankUserResponse(protocol::user_rank_record_entry* ranks, uint32_t count) {}
    virtual void onRankClanResponse(protocol::clan_rank_record_entry* ranks, uint32_t count) {}
    virtual void onReceiveBillboard(const char* text, uint32_t length) {}
    virtual void onQuestUpdate(uint32_t value) {}
    virtual void onShopUpdate(uint32_t buildable) {}
    virtual void onMailUpdate(uint32_t count) {}
    virtual void onHeroGuard(uint32_t heroType, Hero* hero) {}
    // count gives the length of rewards and has nothing to do with drawnSlot, so check a slot
    // against it before using it as an index.
    virtual void onLotteryRewardList(uint32_t prayersMade, uint32_t secondsLeft, uint32_t drawnSlot,
                                     protocol::lottery_reward_entry* rewards, uint32_t count) {}
    virtual void onLotteryResponse(uint32_t result) {}
    virtual void onUpdateLoginReward(uint32_t day) {}
    // This event and the two after it carry no data; an observer has to fetch what it shows from
    // elsewhere.
    virtual void onShowLoginRewardUI() {}
    virtual void onShowQuestUI() {}
    virtual void onRefreshVIPState() {}
};

}  // namespace Game
