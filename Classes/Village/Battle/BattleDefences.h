// The defender's side of a battle in the model: every defence tick it picks or re-checks the
// target of each tower of the attacked village (ascending id) and runs its cycle; it fires the
// x-bow, the cannon's ball and the mortar's shell; it owns every projectile and spell in flight,
// in one list per side and type, steps them on the projectile tick and returns the ended ones
// to the pool. The battle manager keeps the operations' names and forwards here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/GameTypes.h"
#include "engine/geometry.h"

namespace Game {

class Building;
class CannonBuilding;
class ArcherTowerBuilding;
class WizardTowerBuilding;
class AirDefenseBuilding;
class MortarBuilding;
class XBowBuilding;
class TeslaTowerBuilding;
class PumpkinBombGroupBuilding;
class IProjectileObserver;
class ITargetObject;
class Projectile;
class Village;

enum BattleSide : int { BATTLE_SIDE_ATTACKER = 0, BATTLE_SIDE_DEFENDER = 1 };

// The views of projectiles, as the battle scene makes and removes them; the default makes none.
class BattleProjectilePort {
public:
    virtual ~BattleProjectilePort() = default;
    // A shot's or a spell's view, added to the village layer; null for none.
    virtual IProjectileObserver* loadProjectileSprite(ProjectileType type, int level, const std::string& name,
                                                      engine::Vec2 position, float height) {
        (void)type, (void)level, (void)name, (void)position, (void)height;
        return nullptr;
    }
    virtual IProjectileObserver* loadSpellProjectileSprite(ProjectileType type, int level,
                                                           engine::Vec2 position) {
        (void)type, (void)level, (void)position;
        return nullptr;
    }
    // An ended projectile's view leaves the layer.
    virtual void removeProjectileSprite(IProjectileObserver* view) { (void)view; }
    // A mortar shell's or a lightning's impact shakes the village.
    virtual void shakeVillage() {}
};

BattleProjectilePort& battleProjectilePort();
void setBattleProjectilePort(BattleProjectilePort* port);

class BattleDefences {
public:
    static constexpr int kSides = 2;
    static constexpr int kLists = 23;

    BattleDefences() = default;
    BattleDefences(const BattleDefences&) = delete;
    BattleDefences& operator=(const BattleDefences&) = delete;

    // The battle begins: the x-bow's spread is seeded from the battle's seed.
    void begin(unsigned battleSeed);

    // A shot of `side`, named by the projectile table, with its view; null (a failed check)
    // for a type without a kind or a side other than 0 and 1. A name the table lacks ends it,
    // unless the kind flies without a row (the heroes' shots).
    Projectile* expendProjectile(int side, ProjectileType type, int level, engine::Vec2 position,
                                 float height, const std::string& name);
    // A spell cast at `position`.
    void expendSpell(int side, ProjectileType type, int level, engine::Vec2 position, float height);
    // The cannon's ball at the end of its barrel's turn, the mortar's shell after its reload;
    // other types do nothing.
    void expendProjectileAfterAnimtation(int side, ProjectileType type, int level, engine::Vec2 position,
                                         float height, ITargetObject* target);

    // The defence tick of `defender`'s towers.
    void updateDefenceBuildingState(Village* defender, float dt);
    // The projectile tick: the cannons' barrels of `defender` turn a step, then the projectiles
    // of side 0 and side 1, type by type, each side cleaned up after its pass.
    void updateProjectileState(Village* defender, float dt);
    void cleanUpEndedProjectiles(int side);
    // Every projectile back to the pool, views removed.
    void clear();

    const std::vector<Projectile*>& projectiles(int side, int type) const;
    size_t projectileCount() const;

    // One tower's targeting step.
    void updateCannon(CannonBuilding& cannon);
    void updateArcherTower(ArcherTowerBuilding& tower);
    void updateWizardTower(WizardTowerBuilding& tower);
    void updateAirDefence(AirDefenseBuilding& tower);
    void updateMortar(MortarBuilding& mortar);
    void updateXBow(XBowBuilding& xbow);
    void updateTeslaTowerDefence(TeslaTowerBuilding& tower);
    // The dormant pumpkin trap's trigger step (the defence tick has no such trap to call it on):
    // neither damaged nor triggered, it triggers when an alive troop, then an alive hero, is
    // within its trigger range.
    void updatePumpkinBombGroupDefence(PumpkinBombGroupBuilding& trap);
    // A projectile done with: nothing yet, its pool slot comes back in the clean-up.
    void recycleProjectile(Projectile* projectile) { (void)projectile; }

private:
    // The defender's towers (every type with a targeting step) and its cannons, in id order, as
    // drawn from its buildings at `revision`.
    struct Towers {
        uint64_t revision = 0;
        std::vector<Building*> all;
        std::vector<CannonBuilding*> cannons;
    };
    const Towers& towersOf(const Village& defender);
    void store(int side, Projectile* projectile);
    void fireXBow(XBowBuilding& xbow, ITargetObject* target);

    Towers towers_;

    std::array<std::array<std::vector<Projectile*>, kLists>, kSides> lists_{};
};

// The battle's defences of this process.
BattleDefences& battleDefences();

}  // namespace Game
