// The rules of one battle between an attacking and a defending village: its stages, stakes,
// stars, progress and loot. The same object runs a replay, which sends nothing. Its seconds are
// the battle clock's (see tickClock), never the wall clock's.
#pragma once

#include <cstdint>

#include "Base/GameTypes.h"
#include "Village/Battle/BattleRules.h"
#include "engine/geometry.h"

namespace Game {

class Village;
class Building;
class Unit;
class Hero;
class ITargetObject;
struct SpellEntry;
struct HeroEntry;

// The battle's rules are the units', heroes' and projectiles' BattleRules (Battle::hitRules()).
class VillageBattle final : public BattleRules {
public:
    static constexpr int kStageIdle = 0;
    static constexpr int kStageWaiting = 1;
    static constexpr int kStageBattle = 2;
    static constexpr uint32_t kWaitingSeconds = 30;
    static constexpr uint32_t kBattleSeconds = 180;

    // A search, a revenge or a replay is asked for: the previous battle is forgotten.
    void matchBegin() { reset(); }
    // Both villages are there: a live battle (with its waiting stage) or a replay of `seconds`.
    void matchEnd(Village* attacker, Village* defender, bool playback, uint32_t seconds);
    // Whole battle seconds elapsed since the last call.
    void update(unsigned seconds);
    // The battle clock's whole seconds since its last restart; hands each new second to update.
    void tickClock(unsigned clockSeconds);
    // One 1/60 s step of a begun battle.
    void updateFrame(float unused);
    void beginBattle();
    void endBattle();
    // A deployment the player made, after the battle mode placed it: the waiting stage ends, the
    // army gives the troop (or hero) up and the server hears of it with the current frame. False,
    // with a log line, while no battle runs.
    bool expendUnit(engine::Vec2 point, UnitType type, int level);
    bool expendHero(engine::Vec2 point, HeroType type, int level);

    // 0 idle, 1 waiting for the first deployment, 2 battle; derived, never stored.
    int getBattleStage() const;
    bool canExpendUnit() const { return getBattleStage() != kStageIdle; }
    bool existAliveUnit() const;

    Village* getAttacker() const { return attacker_; }
    Village* getDefender() const { return defender_; }
    Village* getDefenserVillage() const { return defender_; }
    bool isPlayback() const { return replay_; }
    bool isMatched() const { return attacker_ && defender_; }
    uint32_t getPlaybackTime() const { return replay_ ? playbackTime_ : 0; }
    uint32_t getCountDown() const { return countDown_; }
    uint32_t getFrameCounter() const { return frameCounter_; }
    bool getDeployed() const { return deployed_; }
    float getLootFactor() const { return lootFactor_; }
    int getAttackerConquerPoint() const { return conquerPoints_; }
    int getAttackerDefeatPoint() const { return defeatPoints_; }
    uint32_t getDefenserAvailableLootGold() const { return availableGold_; }
    uint32_t getDefenserAvailableLootElixir() const { return availableElixir_; }
    uint32_t getAttackerLootGold() const { return lootedGold_; }
    uint32_t getAttackerLootElixir() const { return lootedElixir_; }
    uint32_t getDefenserBuildingTotal() const { return total_; }
    uint32_t getDefenserBuildingDestroy() const { return destroyed_; }
    // destroyed x 100 / total, truncated; 0 for a defender without a non-wall building.
    uint32_t getAttackerProgress() const;
    uint32_t getAttackerStar() const { return stars_; }
    // The trophy change this result gives the attacker.
    int getAttackerPoint() const;

    // Loot bookkeeping: the attacker stores what a larger total adds (a replay only counts it);
    // the defender's observers hear the new and the old available amount.
    void setAttackerLootGold(uint32_t v);
    void setAttackerLootElixir(uint32_t v);
    void setDefenserAvailableLootGold(uint32_t v);
    void setDefenserAvailableLootElixir(uint32_t v);
    void setAttackerStar(uint32_t n);
    void setDefenserBuildingDestroy(uint32_t n);
    // The first deployment the player makes: it decides whether trophies change.
    void setDeployed() { deployed_ = true; }
    // The trophy stakes the battle-point row gave at the match (tools and tests set their own).
    void setTrophyStakes(int conquerPoints, int defeatPoints) {
        conquerPoints_ = conquerPoints;
        defeatPoints_ = defeatPoints;
    }

    // The battle's reports to the server (0x0410-0x0413); a replay sends none of them.
    void syncBeginBattle();
    void syncEndBattle();
    void syncExpendTroop(float x, float y, uint8_t type, uint8_t level);
    void syncExpendHero(float x, float y, const Hero* hero);
    void syncBattleProgress(uint32_t building, uint32_t gold, uint32_t elixir, uint32_t lootedGold,
                            uint32_t lootedElixir, uint32_t progress, uint32_t stars);

    // ---- hits (only in the battle stage; destroyed targets are left alone) ----
    // A troop's or its projectile's strike: its row's hit, the preferred-class multiplier and
    // the spell's boost; a row with a damage radius splashes over every building in it.
    void attackBuildingByUnit(Building* building, UnitType type, int level, float bonusPercent) override;
    // A hero's strike with its trained extras; splashes as a troop's.
    void attackBuildingByHero(Building* building, HeroType type, int level, float bonusPercent) override;
    void attackUnitByUnit(Unit* target, UnitType type, int level) override;
    void attackHeroByUnit(Hero* target, UnitType type, int level) override;
    void attackUnitByHero(Unit* target, HeroType type, int level) override;
    void attackHeroByHero(Hero* target, HeroType type, int level) override;
    // A defence's single-target shot landing at `point`: a miss once the target stands more
    // than 200 away.
    void attackObjectByBuilding(engine::Vec2 point, ITargetObject* target, ProjectileType type,
                                int level) override;
    // An area shot on the attacking troops, then heroes, in the row's radius; the lightning
    // spell's strike falls on the defender's buildings.
    void attackObjectByBuilding(engine::Vec2 point, ProjectileType type, int level, bool flying) override;
    // The defending healing hero's shot on the defending ground heroes in its radius.
    void attackObjectByHealerTarget(engine::Vec2 point, ProjectileType type, int level, bool unused) override;
    // One pulse of the heal, haste or jump spell on the attacking ground troops in its radius.
    void spellUnit(engine::Vec2 point, ProjectileType type, int level) override;
    // A heal, haste or jump spell has ended: every deployed troop carrying it loses it.
    void stopUnitSpellState(ProjectileType type);
    // Hit points, loot, and on the fall progress, stars, experience, prompts and the end.
    void damageBuilding(Building* building, int damage, int unitType) override;
    // A negative damage heals, up to the target's maximum.
    void damageUnit(Unit* unit, int damage) override;
    // As above; a small ground troop that survives a real hit is pushed away from `point`.
    void damageUnit(Unit* unit, int damage, engine::Vec2 point);
    void damageHero(Hero* hero, int damage) override;
    // The attacking ground troops and heroes near a fallen building that aimed at it, or at a
    // wall, look for a new target.
    void resetUnitTarget(ITargetObject* target);
    // Damage per second x seconds between hits, truncated.
    static int hitDamage(int32_t damage, int attackSpeedMs);
    // A hero's hit on a target: (row damage + trained extra + the extra against the target) x
    // seconds between hits, truncated.
    static int heroHit(const HeroEntry& row, const Hero& hero, ITargetObject* target);
    // hp - damage, never below 0; a heal comes out above hp (the target caps it).
    static unsigned hitPointsAfter(unsigned hp, int damage);
    // What a lightning strike of the row does to each building in its radius: its damage for
    // every one of its hits, at once.
    static int lightningDamage(const SpellEntry& row);

    // The loot multiplier for attacker's minus defender's town-hall level.
    static float lootFactor(int levelDifference);
    // Trophies of a result: conquer x stars / 3 toward zero, or the defeat points without a star.
    static int trophyResult(int conquerPoints, int defeatPoints, uint32_t stars);
    // Stars the progress p0 -> p1 adds: 50 % gives one, 100 % another.
    static uint32_t progressStars(uint32_t p0, uint32_t p1);

private:
    // Every field back to its initial value (stage 0).
    void reset() { *this = VillageBattle(); }
    // A deployment's first step: refused (a log line) outside a battle; the waiting stage ends.
    bool enterDeployment(const char* what, int type);
    // Logs an internal check that failed and goes on.
    static void check(bool ok, const char* what);
    // A looted total `v` of one resource: what it adds goes into the attacker's storages.
    void addAttackerLoot(uint32_t v, uint32_t& looted, uint32_t (Village::*receive)(uint32_t),
                         void (Village::*notify)());
    // `damage` to every building of the defender nearer than `radius` to `centre`, in id order;
    // stops once the battle has ended.
    void splashBuildings(engine::Vec2 centre, float radius, int damage, int unitType);
    // The fall of a defending building that a hit brought to 0.
    void buildingDestroyed(Building* building);
    // The lightning spell's strike at `point`.
    void strikeLightning(engine::Vec2 point, int level);
    // The hero of that type whose strike this is: the attacker's, else (when asked) the defender's.
    Hero* strikingHero(HeroType type, bool orDefender) const;
    // The hero row of (type, level); a missing one is logged.
    static const HeroEntry* heroRow(HeroType type, int level);

    Village* attacker_ = nullptr;
    Village* defender_ = nullptr;
    uint32_t beginTime_ = 0;
    bool deployed_ = false;
    int conquerPoints_ = 0;
    int defeatPoints_ = 0;
    uint32_t availableGold_ = 0;
    uint32_t availableElixir_ = 0;
    uint32_t lootedGold_ = 0;
    uint32_t lootedElixir_ = 0;
    uint32_t total_ = 0;
    uint32_t destroyed_ = 0;
    uint32_t stars_ = 0;
    uint32_t countDown_ = 0;
    float lootFactor_ = 0;
    uint32_t frameCounter_ = 0;
    bool replay_ = false;
    uint32_t playbackTime_ = 0;
    // Whether the battle stage has begun (begin time may read 0 on a clock at 0).
    bool begun_ = false;
    unsigned clockSeconds_ = 0;
};

}  // namespace Game
