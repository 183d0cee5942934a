// Battle and replay mode: the attacking troops and heroes, the projectiles and the defences of
// the attacked village, stepped by the battle clock (which the main scene's battle schedule
// feeds); its update*State steps run only from the clock, on the clock's fixed dt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Common/SingletonManager.h"
#include "Base/GameTypes.h"
#include "GameManager/GameModeSpecificManager.h"
#include "Village/Battle/BattleClock.h"
#include "Village/Battle/BattleModePort.h"
#include "engine/geometry.h"

namespace Game {

class Unit;
class Hero;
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
    // The battle stage begins: the clock's phase and seconds start again, the troops move.
    void onBattleStageBegin() override;
    void onEndBattle(bool victory) override;

    // Ends the battle state (began and ended flags, frame counters, replay flag).
    void clear();
    void setIsPlayback(bool on) { playback_ = on; }
    bool getIsPlayback() const { return playback_; }
    void setBattleBegan(bool on) { began_ = on; }
    bool getBattleBegan() const override { return began_; }
    bool getBattleEnded() const { return ended_; }
    // The battle's world in the model holds the deployed troops and heroes and the idle counter.
    int getupdateUnitNum() const;
    void setupdateUnitNum(int n);
    std::vector<Unit*>& fetchOffensiveUnit(uint8_t type);
    std::vector<Hero*>& fetchOffensiveHero();
    int fetchOffensiveCount() const;
    unsigned battleFrame() const { return battleFrame_; }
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
    bool playback_ = false;
    bool began_ = false;
    bool ended_ = false;
    unsigned battleFrame_ = 0;
};

}  // namespace Game
