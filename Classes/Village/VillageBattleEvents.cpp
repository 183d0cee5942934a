// The village's battle notifications, heard by the battle HUD and the result screens.
#include "Village/VillageBattleEvents.h"

namespace Game {

// Forwards each battle occurrence to the shared observer list, pairing one IVillageObserver member
// pointer with the arguments exactly as given. Nothing is stored, checked or filtered on the way,
// so the caller alone decides when a notification is due and in what order the countdowns, begin,
// changes and end arrive.
void VillageBattleEvents::notifyBattleWaitingCountdown(int s) {
    observers_.notify(&IVillageObserver::onBattleWaitingCountdown, s);
}
void VillageBattleEvents::notifyBattleCountdown(int s) {
    observers_.notify(&IVillageObserver::onBattleCountdown, s);
}
void VillageBattleEvents::notifyBattleChangeProgress(int p) {
    observers_.notify(&IVillageObserver::onBattleChangeProgress, p);
}
void VillageBattleEvents::notifyBattleChangeStar(int n) {
    observers_.notify(&IVillageObserver::onBattleChangeStar, n);
}
// The old amount travels with the new one, so an observer can work out the change, 300 for a fall
// from 800 to 500, without keeping its own copy.
void VillageBattleEvents::notifyBattleChangeAvailableLootGold(int gold, int previous) {
    observers_.notify(&IVillageObserver::onBattleChangeAvailableLootGold, gold, previous);
}
void VillageBattleEvents::notifyBattleChangeAvailableLootElixir(int elixir, int previous) {
    observers_.notify(&IVillageObserver::onBattleChangeAvailableLootElixir, elixir, previous);
}
void VillageBattleEvents::notifyBattleReady() { observers_.notify(&IVillageObserver::onBattleReady); }
void VillageBattleEvents::notifyBattleBegin() { observers_.notify(&IVillageObserver::onBattleBegin); }
void VillageBattleEvents::notifyBattleEnd() { observers_.notify(&IVillageObserver::onBattleEnd); }
void VillageBattleEvents::notifyBattleExpendHero(int heroType) {
    observers_.notify(&IVillageObserver::onBattleExpendHero, heroType);
}

void VillageBattleEvents::notifyBattleChangeTroopCamp(int type, int level, int count) {
    observers_.notify(&IVillageObserver::onBattleChangeTroopCamp, type, level, count);
}
void VillageBattleEvents::notifyBattleExpendTroopClan() {
    observers_.notify(&IVillageObserver::onBattleExpendTroopClan);
}

}  // namespace Game
