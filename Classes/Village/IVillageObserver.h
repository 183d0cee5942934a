// What a village tells the user interface. Every event has an empty body; an observer overrides
// the ones it shows. The order of the operations is the order of the interface's slots.
#pragma once

#include <cstdint>

namespace protocol {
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

class IVillageObserver {
public:
    virtual ~IVillageObserver() = default;

    virtual void onChangeName(const char*) {}
    virtual void onChangeNotice(const char*, float) {}
    virtual void onChangeGender(int, int) {}
    virtual void onChangeLevel(int, int) {}
    virtual void onChangeExp(int, int) {}
    virtual void onChangePoint(int, int) {}
    virtual void onChangeTotalBuilder(int, int) {}
    virtual void onChangeIdleBuilder(int, int) {}
    virtual void onChangeShieldTime(int, int) {}
    virtual void onChangeGoldCapacity(int, int) {}
    virtual void onChangeGoldCurrent(int, int) {}
    virtual void onChangeElixirCapacity(int, int) {}
    virtual void onChangeElixirCurrent(int, int) {}
    virtual void onChangeGem(int, int) {}
    virtual void onMailNotify(int) {}
    virtual void onLeagueNotify(int) {}
    virtual void onShopNotify(int) {}
    virtual void onChatNotify(int) {}
    virtual void onAchieveNotify(int) {}
    virtual void onBattleWaitingCountdown(int) {}
    virtual void onBattleCountdown(int) {}
    virtual void onBattleChangeProgress(int) {}
    virtual void onBattleChangeStar(int) {}
    virtual void onBattleChangeTroopCamp(int, int, int) {}
    virtual void onBattleExpendHero(int) {}
    virtual void onBattleExpendTroopClan() {}
    virtual void onBattleChangeAvailableLootGold(int, int) {}
    virtual void onBattleChangeAvailableLootElixir(int, int) {}
    virtual void onBattleReady() {}
    virtual void onBattleBegin() {}
    virtual void onBattleEnd() {}
    virtual void onTrainCountdown(uint32_t, uint32_t, uint32_t) {}
    virtual void onIncreaseTrainTroop(uint32_t, uint32_t) {}
    virtual void onDecreaseTrainTroop(uint32_t, uint32_t) {}
    virtual void onTrainTroopComplete(uint32_t, Unit*) {}
    virtual void onCloseTrainLayer() {}
    virtual void onCampFullTrainStop(uint32_t) {}
    virtual void onIncreaseTrainSpell(uint32_t, uint32_t) {}
    virtual void onDecreaseTrainSpell(uint32_t, uint32_t) {}
    virtual void onTrainSpellComplete(uint32_t) {}
    virtual void onResearchCountdown(uint32_t, uint32_t, uint32_t, uint8_t) {}
    virtual void onIncreaseResearchTroop(uint32_t, uint32_t, uint8_t) {}
    virtual void onResearchItemComplete(uint32_t, uint32_t, uint8_t) {}
    virtual void onClanUpdate(protocol::clan_record_entry*) {}
    virtual void onClanEvent(protocol::clan_history_record_entry*) {}
    virtual void onClanEventHistory(protocol::clan_history_record_entry*, uint32_t) {}
    virtual void onClanMemberResponse(uint32_t, protocol::clan_member_record_entry*, uint32_t) {}
    virtual void onClanGoogleResponse(uint32_t, protocol::clan_summary_record_entry*, uint32_t) {}
    virtual void onClanEventHistoryUpdate(protocol::clan_history_record_entry*) {}
    virtual void onClanEventHistoryDelete(uint32_t) {}
    virtual void onRankUserResponse(protocol::user_rank_record_entry*, uint32_t) {}
    virtual void onRankClanResponse(protocol::clan_rank_record_entry*, uint32_t) {}
    virtual void onReceiveBillboard(const char*, uint32_t) {}
    virtual void onQuestUpdate(uint32_t) {}
    virtual void onShopUpdate(uint32_t) {}
    virtual void onMailUpdate(uint32_t) {}
    virtual void onHeroGuard(uint32_t, Hero*) {}
    virtual void onLotteryRewardList(uint32_t, uint32_t, uint32_t, protocol::lottery_reward_entry*, uint32_t) {}
    virtual void onLotteryResponse(uint32_t) {}
    virtual void onUpdateLoginReward(uint32_t) {}
    virtual void onShowLoginRewardUI() {}
    virtual void onShowQuestUI() {}
    virtual void onRefreshVIPState() {}
};

}  // namespace Game
