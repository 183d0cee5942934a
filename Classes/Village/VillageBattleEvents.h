// The village's battle notifications, heard by the battle HUD and the result screens.
#pragma once

#include "Base/ObserverList.h"
#include "Village/IVillageObserver.h"

namespace Game {

// Offers one typed call for each battle notification on top of an observer list owned elsewhere,
// so a reporter of battle events need not know the handlers' names. The list must outlive this
// object.
class VillageBattleEvents {
public:
    explicit VillageBattleEvents(Base::ObserverList<IVillageObserver>& observers) : observers_(observers) {}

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

private:
    // Held by reference, so later changes to the list's observers count here too.
    Base::ObserverList<IVillageObserver>& observers_;
};

}  // namespace Game
