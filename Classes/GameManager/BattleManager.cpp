#include "GameManager/BattleManager.h"

#include "AppDelegate/GameManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "Base/Random.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Misc/DeathSprite.h"
#include "GameObject/Misc/UnitRemains.h"
#include "Misc/Singleton.h"
#include "SceneManager/VillageLayer.h"
#include "Village/Battle/BattleDefences.h"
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
    battleDefences().begin(getSeed());
}

// PENDING: the victory and defeat music come with the battle scene.
void BattleManager::onEndBattle(bool) { ended_ = true; }

void BattleManager::updateAnimationState() { GameEnginePlayerManager::getInstance()->step(); }

void BattleManager::updateProjectileState(float dt) {
    if (began_ && !ended_)
        battleDefences().updateProjectileState(Misc::Singleton<VillageBattle>::Instance()->getDefender(), dt);
}
// The fixed 1/60 s step of the battle clock comes in as dt.
void BattleManager::updateOffenceUnitState(float dt) {
    if (began_ && !ended_) battleWorld().updateOffenceUnitState(dt);
}
void BattleManager::updateDefenceBuildingState(float dt) {
    if (began_ && !ended_)
        battleDefences().updateDefenceBuildingState(Misc::Singleton<VillageBattle>::Instance()->getDefender(),
                                                    dt);
}
// PENDING: the heroes come with the battle simulation.
void BattleManager::updateOffenceHeroState(float) {}
void BattleManager::updateDefensiveHeroState(float) {}

int BattleManager::getupdateUnitNum() const { return battleWorld().getupdateUnitNum(); }
void BattleManager::setupdateUnitNum(int n) { battleWorld().setupdateUnitNum(n); }
std::vector<Unit*>& BattleManager::fetchOffensiveUnit(uint8_t type) {
    return battleWorld().fetchOffensiveUnit(type);
}
std::vector<Hero*>& BattleManager::fetchOffensiveHero() { return battleWorld().fetchOffensiveHero(); }
int BattleManager::fetchOffensiveCount() const { return battleWorld().fetchOffensiveCount(); }

Projectile* BattleManager::expendProjectile(int side, ProjectileType type, int level, engine::Vec2 position,
                                            float height, const std::string& name) {
    return battleDefences().expendProjectile(side, type, level, position, height, name);
}
void BattleManager::expendSpell(int side, ProjectileType type, int level, engine::Vec2 position,
                                float height) {
    battleDefences().expendSpell(side, type, level, position, height);
}
void BattleManager::expendProjectileAfterAnimtation(int side, ProjectileType type, int level,
                                                    engine::Vec2 position, float height,
                                                    ITargetObject* target) {
    battleDefences().expendProjectileAfterAnimtation(side, type, level, position, height, target);
}

void BattleManager::clear() {
    // Projectiles first: they point at the troops they fly to.
    battleDefences().clear();
    battleWorld().clear();
    began_ = false;
    ended_ = false;
    playback_ = false;
    battleFrame_ = 0;
}

void BattleManager::loadBuildingRelicSprite(const engine::Vec2& mapPos, BuildingType type, int level) {
    engine::Sprite* relic = GameObjectManager::getInstance()->createBuildingRelic(type, level);
    if (!GAME_CHECK_MSG(relic, "loadBuildingRelicSprite")) return;
    if (VillageLayer* layer = GameManager::getInstance()->getVillageLayer())
        layer->AddBuildingRelicSprite(relic, transformMapPosToCCNodePos(mapPos));
}

void BattleManager::loadDeathSprite(const engine::Vec2& mapPos, int z) {
    DeathSprite* blood = GameObjectManager::getInstance()->createDeathSprite();
    if (!GAME_CHECK_MSG(blood, "loadDeathSprite")) return;
    if (VillageLayer* layer = GameManager::getInstance()->getVillageLayer())
        layer->AddDeathSprite(blood, transformMapPosToCCNodePos(mapPos), z);
}

void BattleManager::loadUnitGhostSprite(const engine::Vec2& mapPos, int z) {
    UnitGhostSprite* ghost = GameObjectManager::getInstance()->createUnitGhost();
    if (!GAME_CHECK_MSG(ghost, "loadUnitGhostSprite")) return;
    if (VillageLayer* layer = GameManager::getInstance()->getVillageLayer())
        layer->AddUnitGhostSprite(ghost, transformMapPosToCCNodePos(mapPos), z);
}

void BattleManager::loadUnitTombStoneSprite(const engine::Vec2& mapPos) {
    UnitTombStoneSprite* tomb = GameObjectManager::getInstance()->createUnitTombStone();
    if (!GAME_CHECK_MSG(tomb, "loadUnitTombStoneSprite")) return;
    if (VillageLayer* layer = GameManager::getInstance()->getVillageLayer())
        layer->AddUnitTombStoneSprite(tomb, mapPos);
}

void BattleManager::loadClanTowerSprite(const engine::Vec2& mapPos) {
    if (VillageLayer* layer = GameManager::getInstance()->getVillageLayer()) layer->AddClanTowerAnim(mapPos);
}

void BattleManager::shakeVillage() {
    if (VillageLayer* layer = GameManager::getInstance()->getVillageLayer()) layer->startShake();
}

}  // namespace Game
