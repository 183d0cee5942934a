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
#include "Village/Battle/BattleClock.h"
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
                      public BattleModePort {
public:
    void updateState(float dt) override;
    void updateProjectileState(float dt) override;
    void updateOffenceUnitState(float dt) override;
    void updateDefenceBuildingState(float dt) override;
    void updateOffenceHeroState(float dt) override;
    void updateDefensiveHeroState(float dt) override;
    void updateBattleFrame() override;
    void updateAnimationState() override;

    BattleClock& clock() { return clock_; }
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
    void expendProjectileAfterAnimtation(int side, ProjectileType type, int level, engine::Vec2 position,
                                         float height, ITargetObject* target);

    // The remains of a fallen building, from the view factory, on the village layer's ground.
    void loadBuildingRelicSprite(const engine::Vec2& mapPos, BuildingType type, int level);
    // Where a troop fell: the blood and the ghost at that point and z, the tombstone on its tile.
    void loadDeathSprite(const engine::Vec2& mapPos, int z);
    void loadUnitGhostSprite(const engine::Vec2& mapPos, int z);
    void loadUnitTombStoneSprite(const engine::Vec2& mapPos) override;
    // The clan-castle troops' drop point.
    void loadClanTowerSprite(const engine::Vec2& mapPos);
    void shakeVillage();

private:
    BattleClock clock_;
};

}  // namespace Game
