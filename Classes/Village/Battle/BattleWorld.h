// The battle's world in the model: the attacking troops by type and the attacking heroes now on
// the map, in deployment order, and the counter that spreads the idle units' target searches.
// The battle manager keeps its operations' names and forwards to this.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace Game {

class Unit;
class Hero;
class Village;
class HeroShot;

class BattleWorld {
public:
    BattleWorld() = default;
    BattleWorld(const BattleWorld&) = delete;
    BattleWorld& operator=(const BattleWorld&) = delete;
    ~BattleWorld();

    // The attacking troops of a type (1..13, 13 the clan castle's), in deployment order; any
    // other type gives an empty list.
    std::vector<Unit*>& fetchOffensiveUnit(uint8_t type);
    std::vector<Hero*>& fetchOffensiveHero() { return heroes_; }
    // Attacking troops and heroes that are not destroyed.
    int fetchOffensiveCount() const;
    // The attacking troops (type order, then deployment order) and heroes not yet destroyed whose
    // map distance to `point` is below `radius` and who fly exactly when `flying`.
    std::vector<Unit*> rangeOffensiveUnit(engine::Vec2 point, float radius, bool flying);
    std::vector<Hero*> rangeOffensiveHero(engine::Vec2 point, float radius, bool flying);
    // The defending village's ground heroes in the same range.
    std::vector<Hero*> rangeDefensiveHero(const Village& defender, engine::Vec2 point, float radius);
    // Takes a deployed troop or hero (owned from now on: clear returns it).
    void addOffensiveUnit(Unit* unit);
    void addOffensiveHero(Hero* hero);

    // The idle-update counter: of eleven idle updates in a row, one is skipped.
    int getupdateUnitNum() const { return updateUnitNum_; }
    void setupdateUnitNum(int n) { updateUnitNum_ = n; }

    // Ticks every live troop, list by list in type order and in deployment order within a list.
    void updateOffenceUnitState(float dt);
    // Ticks the attacker's live heroes in deployment order.
    void updateOffenceHeroState(float dt);
    // Ticks the defender's live guarding heroes in type order, with a view or without one.
    void updateDefensiveHeroState(Village& defender, float dt);
    // The heroes' shots in flight (owned): each flies on the projectile step until it ends.
    // PENDING: the shots join the battle's pooled projectile lists when those are built.
    void addHeroShot(std::unique_ptr<HeroShot> shot);
    const std::vector<std::unique_ptr<HeroShot>>& heroShots() const { return heroShots_; }
    void updateHeroShotState(float dt);
    // Every troop and hero goes back to its pool; the counter returns to 0.
    void clear();

    static constexpr uint8_t kUnitLists = 13;

private:
    std::array<std::vector<Unit*>, kUnitLists + 1> units_{};  // [0] stays empty
    std::vector<Hero*> heroes_;
    std::vector<std::unique_ptr<HeroShot>> heroShots_;
    std::vector<Unit*> none_;
    int updateUnitNum_ = 0;
};

// The battle's world of this process.
BattleWorld& battleWorld();

}  // namespace Game
