#include "GameManager/BattleManager.h"

#include "AppDelegate/GameManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Audio/AudioManager.h"
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "Base/Random.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Misc/DeathSprite.h"
#include "GameObject/Misc/UnitRemains.h"
#include "Misc/Singleton.h"
#include "Projectile/Projectile.h"
#include "SceneManager/VillageLayer.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

// Nothing of the battle runs on the engine's frame time: the battle clock steps it.
void BattleManager::updateState(float) {}

void BattleManager::updateBattleFrame() { battleWorld().updateBattleFrame(clock_); }

void BattleManager::onBattleStageBegin() { clock_.restart(); }

BattleManager::~BattleManager() {
    // The battle's ports forget the mode that goes.
    if (&battleModePort() == this) setBattleModePort(nullptr);
    if (&battleProjectilePort() == this) setBattleProjectilePort(nullptr);
}

bool BattleManager::init() {
    selectedSpellType_ = kNoSpellSelected;
    selectedUnitType_ = UnitType{};
    selectedUnitLevel_ = 0;
    selectedSpellLevel_ = 0;
    selectedHeroType_ = HeroType{};
    selectedHeroLevel_ = 0;
    musicStarted_ = false;
    return true;
}

void BattleManager::onEnterMode() { engine::log("Battle: enter mode"); }
void BattleManager::onExitMode() { engine::log("Battle: exit mode"); }

void BattleManager::SelectTroop(UnitType type, int level) {
    selectedUnitType_ = type;
    selectedUnitLevel_ = level;
    selectedHeroType_ = HeroType{};
    selectedHeroLevel_ = 0;
}

void BattleManager::SelectSpell(ProjectileType type, int level) {
    selectedSpellType_ = type;
    selectedSpellLevel_ = level;
}

void BattleManager::SelectHero(HeroType type, int level) {
    selectedHeroType_ = type;
    selectedHeroLevel_ = level;
    selectedUnitType_ = UnitType{};
    selectedUnitLevel_ = 0;
}

// A battle that had begun ends with its own tune, played once.
void BattleManager::onEndBattle(bool victory) {
    if (battleWorld().getBattleBegan())
        AudioManager::audioPlayMusic(victory ? kMusicVictory : kMusicDefeat, false);
}

// The model's cursors first: the views show what the troops strike by.
void BattleManager::updateAnimationState() {
    battleWorld().updateAnimationState();
    GameEnginePlayerManager::getInstance()->step();
}

void BattleManager::updateProjectileState(float dt) {
    battleWorld().updateProjectileState(dt);
    stepCannonViews(dt);
}
// The fixed 1/60 s step of the battle clock comes in as dt.
void BattleManager::updateOffenceUnitState(float dt) { battleWorld().updateOffenceUnitState(dt); }
void BattleManager::updateDefenceBuildingState(float dt) { battleWorld().updateDefenceBuildingState(dt); }
void BattleManager::updateOffenceHeroState(float dt) { battleWorld().updateOffenceHeroState(dt); }
void BattleManager::updateDefensiveHeroState(float dt) { battleWorld().updateDefensiveHeroState(dt); }

Unit* BattleManager::expendUnit(UnitType type, int level, const engine::Vec2& point) {
    return battleWorld().expendUnit(type, level, point);
}

Hero* BattleManager::expendHero(HeroType type, int level, const engine::Vec2& point,
                                const Hero::Training& training) {
    return battleWorld().expendHero(type, level, point, training);
}

bool BattleManager::deployUnit(UnitType type, int level, const engine::Vec2& point) {
    TapeNode node{};
    node.kind = kTapeTroop;
    node.type = static_cast<uint32_t>(type);
    node.level = static_cast<uint32_t>(level);
    node.x = point.x;
    node.y = point.y;
    return battleWorld().queueDeployment(node);
}

bool BattleManager::deployHero(HeroType type, const engine::Vec2& point) {
    TapeNode node{};
    node.kind = kTapeHero;
    node.type = static_cast<uint32_t>(type);
    node.x = point.x;
    node.y = point.y;
    return battleWorld().queueDeployment(node);
}

void BattleManager::clear() {
    // The views go with the village layer's node tree, which the game manager clears with it.
    for (int side = 0; side < BattleDefences::kSides; ++side)
        for (int type = 0; type < BattleDefences::kLists; ++type)
            for (Projectile* p : battleDefences().projectiles(side, type)) p->setProjectileObserver(nullptr);
    battleWorld().clear();
    musicStarted_ = false;
}
void BattleManager::setIsPlayback(bool on) { battleWorld().setIsPlayback(on); }
bool BattleManager::getIsPlayback() const { return battleWorld().getIsPlayback(); }
void BattleManager::setBattleBegan(bool on) { battleWorld().setBattleBegan(on); }
bool BattleManager::getBattleBegan() const { return battleWorld().getBattleBegan(); }
bool BattleManager::getBattleEnded() const { return battleWorld().getBattleEnd(); }
int BattleManager::getupdateUnitNum() const { return battleWorld().getupdateUnitNum(); }
void BattleManager::setupdateUnitNum(int n) { battleWorld().setupdateUnitNum(n); }
std::vector<Unit*>& BattleManager::fetchOffensiveUnit(uint8_t type) {
    return battleWorld().fetchOffensiveUnit(type);
}
std::vector<Hero*>& BattleManager::fetchOffensiveHero() { return battleWorld().fetchOffensiveHero(); }
int BattleManager::fetchOffensiveCount() const { return battleWorld().fetchOffensiveCount(); }
int BattleManager::getUnitTypeNumExpended() const { return battleWorld().getUnitTypeNumExpended(); }
int BattleManager::getHeroTypeNumExpended() const { return battleWorld().getHeroTypeNumExpended(); }
bool BattleManager::isAttackerVillageAllHeroesExpended() const {
    return battleWorld().isAttackerVillageAllHeroesExpended(homeVillage);
}

Projectile* BattleManager::expendProjectile(int side, ProjectileType type, int level, engine::Vec2 position,
                                            float height, const std::string& name) {
    return battleDefences().expendProjectile(side, type, level, position, height, name);
}
void BattleManager::recycleProjectile(Projectile* projectile) {
    battleDefences().recycleProjectile(projectile);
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
uint32_t BattleManager::battleFrame() const { return battleWorld().getBattleFrameCount(); }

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
