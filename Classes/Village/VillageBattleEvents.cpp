// The village's battle notifications, heard by the battle HUD and the result screens.
#include "Village/IVillageObserver.h"
#include "Village/Village.h"

namespace Game {

void Village::notifyBattleWaitingCountdown(int s) { observers_.notify(&IVillageObserver::onBattleWaitingCountdown, s); }
void Village::notifyBattleCountdown(int s) { observers_.notify(&IVillageObserver::onBattleCountdown, s); }
void Village::notifyBattleChangeProgress(int p) { observers_.notify(&IVillageObserver::onBattleChangeProgress, p); }
void Village::notifyBattleChangeStar(int n) { observers_.notify(&IVillageObserver::onBattleChangeStar, n); }
void Village::notifyBattleChangeAvailableLootGold(int gold, int previous) {
    observers_.notify(&IVillageObserver::onBattleChangeAvailableLootGold, gold, previous);
}
void Village::notifyBattleChangeAvailableLootElixir(int elixir, int previous) {
    observers_.notify(&IVillageObserver::onBattleChangeAvailableLootElixir, elixir, previous);
}
void Village::notifyBattleReady() { observers_.notify(&IVillageObserver::onBattleReady); }
void Village::notifyBattleBegin() { observers_.notify(&IVillageObserver::onBattleBegin); }
void Village::notifyBattleEnd() { observers_.notify(&IVillageObserver::onBattleEnd); }

}  // namespace Game
