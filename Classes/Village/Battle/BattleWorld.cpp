#include "Village/Battle/BattleWorld.h"

#include "DataManager/CharacterTable.h"
#include "Projectile/HeroShot.h"
#include "Village/Battle/BattleRules.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

BattleRules* installedRules = nullptr;

}  // namespace

// PENDING: the damage resolution comes with the battle's rules; until then a strike is logged.
void BattleRules::attackBuildingByUnit(Building*, UnitType type, int level, float) {
    engine::log("battle rules: a strike of unit %d level %d on a building is not resolved\n", type, level);
}
void BattleRules::attackUnitByUnit(Unit*, UnitType type, int level) {
    engine::log("battle rules: a strike of unit %d level %d on a unit is not resolved\n", type, level);
}
void BattleRules::attackHeroByUnit(Hero*, UnitType type, int level) {
    engine::log("battle rules: a strike of unit %d level %d on a hero is not resolved\n", type, level);
}
void BattleRules::attackBuildingByHero(Building*, HeroType type, int level, float) {
    engine::log("battle rules: a strike of hero %d level %d on a building is not resolved\n", type, level);
}
void BattleRules::attackUnitByHero(Unit*, HeroType type, int level) {
    engine::log("battle rules: a strike of hero %d level %d on a unit is not resolved\n", type, level);
}
void BattleRules::attackHeroByHero(Hero*, HeroType type, int level) {
    engine::log("battle rules: a strike of hero %d level %d on a hero is not resolved\n", type, level);
}
void BattleRules::attackObjectByBuilding(engine::Vec2, ProjectileType type, int level, bool) {
    engine::log("battle rules: shot %d level %d on an area is not resolved\n", type, level);
}
void BattleRules::attackObjectByHealerTarget(engine::Vec2, ProjectileType type, int level, bool) {
    engine::log("battle rules: shot %d level %d on a patient is not resolved\n", type, level);
}
void BattleRules::damageBuilding(Building*, int damage, int) {
    engine::log("battle rules: damage %d to a building is not resolved\n", damage);
}
void BattleRules::damageUnit(Unit*, int damage) {
    engine::log("battle rules: damage %d to a unit is not resolved\n", damage);
}
void BattleRules::damageHero(Hero*, int damage) {
    engine::log("battle rules: damage %d to a hero is not resolved\n", damage);
}

BattleRules& battleRules() {
    static BattleRules unresolved;
    return installedRules ? *installedRules : unresolved;
}
void setBattleRules(BattleRules* rules) { installedRules = rules; }

BattleWorld& battleWorld() {
    // Never destroyed: units still listed at exit keep valid pool slots.
    static BattleWorld* world = new BattleWorld();
    return *world;
}

BattleWorld::~BattleWorld() { clear(); }

std::vector<Unit*>& BattleWorld::fetchOffensiveUnit(uint8_t type) {
    if (type == 0 || type > kUnitLists) {
        none_.clear();
        return none_;
    }
    return units_[type];
}

int BattleWorld::fetchOffensiveCount() const {
    int n = 0;
    for (const auto& list : units_) {
        for (const Unit* u : list) n += !u->isDestroyed();
    }
    for (const Hero* h : heroes_) n += !h->isDestroyed();
    return n;
}

std::vector<Unit*> BattleWorld::rangeOffensiveUnit(engine::Vec2 point, float radius, bool flying) {
    std::vector<Unit*> found;
    for (const auto& list : units_) {
        for (Unit* u : list) {
            if (u->isDestroyed() || unitTypeIsFlying(u->getType(), u->getLevel()) != flying) continue;
            if (u->getMapPos().distance(point) < radius) found.push_back(u);
        }
    }
    return found;
}

namespace {
bool heroInRange(const Hero* h, engine::Vec2 point, float radius, bool flying) {
    return !h->isDestroyed() && heroTypeIsFlying(h->getType(), h->getLevel()) == flying &&
           h->getMapPos().distance(point) < radius;
}
}  // namespace

std::vector<Hero*> BattleWorld::rangeOffensiveHero(engine::Vec2 point, float radius, bool flying) {
    std::vector<Hero*> found;
    for (Hero* h : heroes_) {
        if (heroInRange(h, point, radius, flying)) found.push_back(h);
    }
    return found;
}

std::vector<Hero*> BattleWorld::rangeDefensiveHero(const Village& defender, engine::Vec2 point,
                                                   float radius) {
    std::vector<Hero*> found;
    for (const auto& [type, h] : defender.heroes()) {
        if (heroInRange(h, point, radius, false)) found.push_back(h);
    }
    return found;
}

void BattleWorld::addOffensiveUnit(Unit* unit) {
    if (!unit) return;
    const int type = unit->getType();
    if (type <= 0 || type > kUnitLists) {
        engine::log("addOffensiveUnit: unit type %d has no list\n", type);
        return;
    }
    units_[static_cast<size_t>(type)].push_back(unit);
}

void BattleWorld::addOffensiveHero(Hero* hero) {
    if (hero) heroes_.push_back(hero);
}

void BattleWorld::updateOffenceUnitState(float dt) {
    for (auto& list : units_) {
        // By index: a tick may deploy (append) but never removes.
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]->isDestroyed()) list[i]->updateStateForBattle(dt);
        }
    }
}

void BattleWorld::updateOffenceHeroState(float dt) {
    for (size_t i = 0; i < heroes_.size(); ++i) {
        if (!heroes_[i]->isDestroyed()) heroes_[i]->updateStateForBattle(dt);
    }
}

void BattleWorld::updateDefensiveHeroState(Village& defender, float dt) {
    for (const auto& [type, h] : defender.heroes()) {
        if (!h->isDestroyed() && h->getThroneID() != 0) h->updateStateForBattle(dt);
    }
}

void BattleWorld::addHeroShot(std::unique_ptr<HeroShot> shot) {
    if (shot) heroShots_.push_back(std::move(shot));
}

void BattleWorld::updateHeroShotState(float dt) {
    for (size_t i = 0; i < heroShots_.size(); ++i) heroShots_[i]->updateState(dt);
    std::erase_if(heroShots_, [](const std::unique_ptr<HeroShot>& s) { return s->isEnded(); });
}

void BattleWorld::clear() {
    for (auto& list : units_) {
        for (Unit* u : list) Unit::destroy(u);
        list.clear();
    }
    for (Hero* h : heroes_) delete h;
    heroes_.clear();
    heroShots_.clear();
    updateUnitNum_ = 0;
}

}  // namespace Game
