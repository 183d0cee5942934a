#include "GameManager/BattleManager.h"

#include "Asprite/GameEnginePlayerManager.h"
#include "Misc/Singleton.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/VillageBattle.h"

namespace Game {

// Nothing of the battle runs on the engine's frame time: the battle clock steps it.
void BattleManager::updateState(float) {}

// PENDING: the tape issue comes with replay playback.
void BattleManager::updateBattleFrame() {
    VillageBattle* rules = Misc::Singleton<VillageBattle>::Instance();
    // The battle's seconds (the wait, the limit, a replay's length) are the clock's.
    rules->tickClock(clock_.seconds());
    if (began_ && !ended_) {
        ++battleFrame_;
        rules->updateFrame(0);
    }
}

void BattleManager::onBattleStageBegin() {
    clock_.restart();
    began_ = true;
}

// PENDING: the victory and defeat music come with the battle scene.
void BattleManager::onEndBattle(bool) { ended_ = true; }

// The model's cursors first: the views show what the troops strike by.
void BattleManager::updateAnimationState() {
    battleWorld().updateAnimationState();
    GameEnginePlayerManager::getInstance()->step();
}

// PENDING: the projectiles, defences and heroes come with the battle simulation.
void BattleManager::updateProjectileState(float) {}
// The fixed 1/60 s step of the battle clock comes in as dt.
void BattleManager::updateOffenceUnitState(float dt) {
    if (began_ && !ended_) battleWorld().updateOffenceUnitState(dt);
}
void BattleManager::updateDefenceBuildingState(float) {}
void BattleManager::updateOffenceHeroState(float) {}
void BattleManager::updateDefensiveHeroState(float) {}

int BattleManager::getupdateUnitNum() const { return battleWorld().getupdateUnitNum(); }
void BattleManager::setupdateUnitNum(int n) { battleWorld().setupdateUnitNum(n); }
std::vector<Unit*>& BattleManager::fetchOffensiveUnit(uint8_t type) {
    return battleWorld().fetchOffensiveUnit(type);
}
std::vector<Hero*>& BattleManager::fetchOffensiveHero() { return battleWorld().fetchOffensiveHero(); }
int BattleManager::fetchOffensiveCount() const { return battleWorld().fetchOffensiveCount(); }

void BattleManager::clear() {
    battleWorld().clear();
    began_ = false;
    ended_ = false;
    playback_ = false;
    battleFrame_ = 0;
}

}  // namespace Game
