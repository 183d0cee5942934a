/*
 * Runs the battle mode by passing the clock's steps and the callers' requests on to the battle's
 * world and defences, which hold the battle state. What it keeps itself is the player's selection,
 * the replay log reference and whether the battle tune has started. Player deployments become tape
 * nodes handed to the battle, while the expend calls act on the model directly. The load functions
 * at the end create views through the object manager and attach them to the village layer, if
 * there is one.
 */
#include "GameManager/BattleManager.h"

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
#include "Widgets/GameServices.h"
#include "engine/log.h"

namespace Game {

// Nothing of the battle runs on the engine's frame time: the battle clock steps it.
void BattleManager::updateState(float) {}

void BattleManager::updateBattleFrame() { battle_.world().updateBattleFrame(battle_.clock()); }

void BattleManager::onBattleStageBegin() { battle_.clock().restart(); }

// Each port is reset only while it still points at this object, so a port that another object has
// taken over is left alone. This has to happen here: battle_ is a member and outlives the
// destructor body, and would otherwise keep a pointer to a mode already being destroyed.
BattleManager::~BattleManager() {
    // The battle's ports forget the mode that goes.
    if (&battle_.modePort() == this) battle_.setModePort(nullptr);
    if (&battle_.projectilePort() == this) battle_.setProjectilePort(nullptr);
}

// The spell's field initialiser is the zero value, not -1, so "no spell" holds only once this has
// run. The replay log type and id are left untouched.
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

// Clears the hero choice in the same call, so the two are never both set through here.
// setSelectedUnitType changes its one field only and does not keep that rule.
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
    // Reads the began flag, so this must run before clear() resets the world; after that no end
    // tune would play.
    if (battle_.world().getBattleBegan())
        AudioManager::audioPlayMusic(victory ? kMusicVictory : kMusicDefeat, false);
}

// The model's cursors first: the views show what the troops strike by.
void BattleManager::updateAnimationState() {
    battle_.world().updateAnimationState();
    GameEnginePlayerManager::getInstance()->step();
}

// The world takes its projectile step first, then the cannon views turn by the same dt.
// stepCannonViews returns at once before the battle has begun and after it has ended.
void BattleManager::updateProjectileState(float dt) {
    battle_.world().updateProjectileState(dt);
    stepCannonViews(dt);
}
// The fixed 1/60 s step of the battle clock comes in as dt.
void BattleManager::updateOffenceUnitState(float dt) { battle_.world().updateOffenceUnitState(dt); }
void BattleManager::updateDefenceBuildingState(float dt) { battle_.world().updateDefenceBuildingState(dt); }
void BattleManager::updateOffenceHeroState(float dt) { battle_.world().updateOffenceHeroState(dt); }
void BattleManager::updateDefensiveHeroState(float dt) { battle_.world().updateDefensiveHeroState(dt); }

// Goes straight to the world without building a tape node, unlike deployUnit.
Unit* BattleManager::expendUnit(UnitType type, int level, const engine::Vec2& point) {
    return battle_.world().expendUnit(type, level, point);
}

Hero* BattleManager::expendHero(HeroType type, int level, const engine::Vec2& point,
                                const Hero::Training& training) {
    return battle_.world().expendHero(type, level, point, training);
}

// Describes the touch as a tape node and lets the battle decide; the result is the battle's
// answer, and no troop is returned because none is placed by this call itself. The node is
// value-initialised, so fields not set here keep their defaults.
bool BattleManager::deployUnit(UnitType type, int level, const engine::Vec2& point) {
    TapeNode node{};
    node.kind = kTapeTroop;
    node.type = static_cast<uint32_t>(type);
    node.level = static_cast<uint32_t>(level);
    node.x = point.x;
    node.y = point.y;
    return battle_.deploy(node);
}

// Takes no level, unlike deployUnit and expendHero: node.level keeps its default for a hero.
bool BattleManager::deployHero(HeroType type, const engine::Vec2& point) {
    TapeNode node{};
    node.kind = kTapeHero;
    node.type = static_cast<uint32_t>(type);
    node.x = point.x;
    node.y = point.y;
    return battle_.deploy(node);
}

// Order matters: each projectile on every side and list loses its observer before the world is
// cleared, so the model cannot call into a view that is going away with the node tree. The
// player's selection is not reset here.
void BattleManager::clear() {
    // The views go with the village layer's node tree, which the game manager clears with it.
    for (int side = 0; side < BattleDefences::kSides; ++side)
        for (int type = 0; type < BattleDefences::kLists; ++type)
            for (Projectile* p : battle_.defences().projectiles(side, type))
                p->setProjectileObserver(nullptr);
    battle_.world().clear();
    // Lets the first deployment of the next battle start the tune again.
    musicStarted_ = false;
}
// This flag and the began and ended flags live in the world, not in this class, so there is no
// second copy to keep in step.
void BattleManager::setIsPlayback(bool on) { battle_.world().setIsPlayback(on); }
bool BattleManager::getIsPlayback() const { return battle_.world().getIsPlayback(); }
void BattleManager::setBattleBegan(bool on) { battle_.world().setBattleBegan(on); }
bool BattleManager::getBattleBegan() const { return battle_.world().getBattleBegan(); }
bool BattleManager::getBattleEnded() const { return battle_.world().getBattleEnd(); }
int BattleManager::getupdateUnitNum() const { return battle_.world().getupdateUnitNum(); }
void BattleManager::setupdateUnitNum(int n) { battle_.world().setupdateUnitNum(n); }
// Passes on the world's reference, so callers work on that vector itself, not on a copy. Take care
// when looping over it while troops are being placed or cleared.
std::vector<Unit*>& BattleManager::fetchOffensiveUnit(uint8_t type) {
    return battle_.world().fetchOffensiveUnit(type);
}
std::vector<Hero*>& BattleManager::fetchOffensiveHero() { return battle_.world().fetchOffensiveHero(); }
int BattleManager::fetchOffensiveCount() const { return battle_.world().fetchOffensiveCount(); }
int BattleManager::getUnitTypeNumExpended() const { return battle_.world().getUnitTypeNumExpended(); }
int BattleManager::getHeroTypeNumExpended() const { return battle_.world().getHeroTypeNumExpended(); }
// The attacker is taken to be homeVillage, whichever battle is being played.
bool BattleManager::isAttackerVillageAllHeroesExpended() const {
    return battle_.world().isAttackerVillageAllHeroesExpended(homeVillage);
}

Projectile* BattleManager::expendProjectile(int side, ProjectileType type, int level, engine::Vec2 position,
                                            float height, const std::string& name) {
    return battle_.defences().expendProjectile(side, type, level, position, height, name);
}
void BattleManager::recycleProjectile(Projectile* projectile) {
    battle_.defences().recycleProjectile(projectile);
}
void BattleManager::expendSpell(int side, ProjectileType type, int level, engine::Vec2 position,
                                float height) {
    battle_.defences().expendSpell(side, type, level, position, height);
}
void BattleManager::expendProjectileAfterAnimtation(int side, ProjectileType type, int level,
                                                    engine::Vec2 position, float height,
                                                    ITargetObject* target) {
    battle_.defences().expendProjectileAfterAnimtation(side, type, level, position, height, target);
}
uint32_t BattleManager::battleFrame() const { return battle_.world().getBattleFrameCount(); }

// The position comes in map coordinates and is converted here to the layer's node coordinates. The
// relic is created and checked first, so a failed creation ends the call before the layer is asked
// for.
void BattleManager::loadBuildingRelicSprite(const engine::Vec2& mapPos, BuildingType type, int level) {
    engine::Sprite* relic = GameObjectManager::getInstance()->createBuildingRelic(type, level);
    if (!GAME_CHECK_MSG(relic, "loadBuildingRelicSprite")) return;
    if (VillageLayer* layer = serviceVillageLayer())
        layer->AddBuildingRelicSprite(relic, transformMapPosToCCNodePos(mapPos));
}

// Follows the same path as the relic, with z handed to the layer along with the converted point.
void BattleManager::loadDeathSprite(const engine::Vec2& mapPos, int z) {
    DeathSprite* blood = GameObjectManager::getInstance()->createDeathSprite();
    if (!GAME_CHECK_MSG(blood, "loadDeathSprite")) return;
    if (VillageLayer* layer = serviceVillageLayer())
        layer->AddDeathSprite(blood, transformMapPosToCCNodePos(mapPos), z);
}

void BattleManager::loadUnitGhostSprite(const engine::Vec2& mapPos, int z) {
    UnitGhostSprite* ghost = GameObjectManager::getInstance()->createUnitGhost();
    if (!GAME_CHECK_MSG(ghost, "loadUnitGhostSprite")) return;
    if (VillageLayer* layer = serviceVillageLayer())
        layer->AddUnitGhostSprite(ghost, transformMapPosToCCNodePos(mapPos), z);
}

// Unlike the blood and the ghost, the tombstone is given to the layer with the map position
// unconverted and without a z.
void BattleManager::loadUnitTombStoneSprite(const engine::Vec2& mapPos) {
    UnitTombStoneSprite* tomb = GameObjectManager::getInstance()->createUnitTombStone();
    if (!GAME_CHECK_MSG(tomb, "loadUnitTombStoneSprite")) return;
    if (VillageLayer* layer = serviceVillageLayer()) layer->AddUnitTombStoneSprite(tomb, mapPos);
}

// Creates no sprite here: the layer gets only the map position. Without a layer the call does
// nothing.
void BattleManager::loadClanTowerSprite(const engine::Vec2& mapPos) {
    if (VillageLayer* layer = serviceVillageLayer()) layer->AddClanTowerAnim(mapPos);
}

void BattleManager::shakeVillage() {
    if (VillageLayer* layer = serviceVillageLayer()) layer->startShake();
}

}  // namespace Game
