// Battle and replay mode: the attacking troops and heroes, the projectiles and the defences of
// the attacked village, stepped by the battle clock (which the main scene's battle schedule
// feeds); its update*State steps run only from the clock, on the clock's fixed dt. What the
// battle does lives in the model's battle world; this mode keeps the names and adds the views.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Common/SingletonManager.h"
#include "Base/GameTypes.h"
#include "GameManager/GameModeSpecificManager.h"
#include "GameObject/MapPorts.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleClock.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Battle/BattleModePort.h"
#include "Village/Hero/Hero.h"
#include "engine/geometry.h"

namespace Game {

class Unit;
class Projectile;
class ITargetObject;

class BattleManager : public Base::Singleton<BattleManager>,
                      public GameModeSpecificManager,
                      public BattleSteps,
                      public BattleModePort,
                      public BattleProjectilePort,
                      public IBattleRemains {
public:
    static constexpr ProjectileType kNoSpellSelected = static_cast<ProjectileType>(-1);
    // The battle's tune from the first deployment, then the end's.
    static constexpr int kMusicBattle = 0;
    static constexpr int kMusicDefeat = 3;
    static constexpr int kMusicVictory = 5;

    ~BattleManager() override;

    // Nothing selected (the spell -1): run once by the singleton on creation.
    bool init() override;
    void onEnterMode() override;
    void onExitMode() override;

    // What the next touch deploys. A troop and a hero exclude each other; the spell is apart.
    void SelectTroop(UnitType type, int level);
    void SelectSpell(ProjectileType type, int level);
    void SelectHero(HeroType type, int level);
    UnitType getSelectedUnitType() const { return selectedUnitType_; }
    void setSelectedUnitType(UnitType type) { selectedUnitType_ = type; }
    int getSelectedUnitLevel() const { return selectedUnitLevel_; }
    void setSelectedUnitLevel(int level) { selectedUnitLevel_ = level; }
    ProjectileType getSelectedSpellType() const { return selectedSpellType_; }
    void setSelectedSpellType(ProjectileType type) { selectedSpellType_ = type; }
    int getSelectedSpellLevel() const { return selectedSpellLevel_; }
    void setSelectedSpellLevel(int level) { selectedSpellLevel_ = level; }
    HeroType getSelectedHeroType() const { return selectedHeroType_; }
    void setSelectedHeroType(HeroType type) { selectedHeroType_ = type; }
    int getSelectedHeroLevel() const { return selectedHeroLevel_; }
    void setSelectedHeroLevel(int level) { selectedHeroLevel_ = level; }
    // The battle log a replay came from (1 or 2) and its id, for the replay's result screen.
    int getReplayLogType() const { return replayLogType_; }
    void setReplayLogType(int type) { replayLogType_ = type; }
    uint32_t getReplayLogID() const { return replayLogId_; }
    void setReplayLogID(uint32_t id) { replayLogId_ = id; }

    // What the battle asks of the scene: the music and the battle HUD at a deployment, the
    // projectiles' views.
    void onDeployment() override;
    IProjectileObserver* loadProjectileSprite(ProjectileType type, int level, const std::string& name,
                                              engine::Vec2 position, float height) override;
    IProjectileObserver* loadSpellProjectileSprite(ProjectileType type, int level,
                                                   engine::Vec2 position) override;
    void removeProjectileSprite(IProjectileObserver* view) override;

    void updateState(float dt) override;
    void updateProjectileState(float dt) override;
    void updateOffenceUnitState(float dt) override;
    void updateDefenceBuildingState(float dt) override;
    void updateOffenceHeroState(float dt) override;
    void updateDefensiveHeroState(float dt) override;
    void updateBattleFrame() override;
    void updateAnimationState() override;

    // The battle this mode plays; current for the mode's lifetime.
    Battle& battle() { return battle_; }
    BattleClock& clock() { return battle_.clock(); }
    // The battle stage begins: the clock's phase and seconds start again.
    void onBattleStageBegin() override;
    void onEndBattle(bool victory) override;

    // Places a troop (13: the clan castle's troops) or a hero now, with its view.
    Unit* expendUnit(UnitType type, int level, const engine::Vec2& point);
    Hero* expendHero(HeroType type, int level, const engine::Vec2& point, const Hero::Training& training);
    // The player's touch deployments: carried out at the start of the next 1/60 s step, stamped
    // with that frame; refused with a log line while no battle runs.
    bool deployUnit(UnitType type, int level, const engine::Vec2& point);
    bool deployHero(HeroType type, const engine::Vec2& point);

    // Ends the battle state (began and ended flags, frame counters, replay flag) and returns
    // every deployed troop and hero to its pool.
    void clear();
    void setIsPlayback(bool on);
    bool getIsPlayback() const;
    void setBattleBegan(bool on);
    bool getBattleBegan() const override;
    bool getBattleEnded() const;
    int getupdateUnitNum() const;
    void setupdateUnitNum(int n);
    std::vector<Unit*>& fetchOffensiveUnit(uint8_t type);
    std::vector<Hero*>& fetchOffensiveHero();
    int fetchOffensiveCount() const;
    int getUnitTypeNumExpended() const;
    int getHeroTypeNumExpended() const;
    bool isAttackerVillageAllHeroesExpended() const;
    uint32_t battleFrame() const;
    // Shots and spells in flight are the battle's defences' in the model.
    Projectile* expendProjectile(int side, ProjectileType type, int level, engine::Vec2 position,
                                 float height, const std::string& name);
    void expendSpell(int side, ProjectileType type, int level, engine::Vec2 position, float height);
    void recycleProjectile(Projectile* projectile);
    void expendProjectileAfterAnimtation(int side, ProjectileType type, int level, engine::Vec2 position,
                                         float height, ITargetObject* target);

    // The remains of a fallen building, from the view factory, on the village layer's ground.
    void loadBuildingRelicSprite(const engine::Vec2& mapPos, BuildingType type, int level) override;
    // Where a troop fell: the blood and the ghost at that point and z, the tombstone on its tile.
    void loadDeathSprite(const engine::Vec2& mapPos, int z) override;
    void loadUnitGhostSprite(const engine::Vec2& mapPos, int z) override;
    void loadUnitTombStoneSprite(const engine::Vec2& mapPos) override;
    // The clan-castle troops' drop point.
    void loadClanTowerSprite(const engine::Vec2& mapPos);
    void shakeVillage() override;

private:
    // The defender's cannon views turn on the projectile step, with their models' barrels.
    void stepCannonViews(float dt);

    Battle battle_;
    Battle::Current current_{battle_};
    UnitType selectedUnitType_{};
    int selectedUnitLevel_ = 0;
    int replayLogType_ = 0;
    uint32_t replayLogId_ = 0;
    ProjectileType selectedSpellType_{};
    int selectedSpellLevel_ = 0;
    HeroType selectedHeroType_{};
    int selectedHeroLevel_ = 0;
    bool musicStarted_ = false;
};

}  // namespace Game
