/*
 * Picks targets for the defender's towers and owns the projectiles of both sides from launch to
 * removal. On a defence tick each working tower goes to the rule for its type, which keeps, drops
 * or finds a target. Cannon and mortar rules only turn the barrel; their shot is made by a
 * separate call to expendProjectileAfterAnimtation. Projectiles are filed by side and type,
 * stepped on the projectile tick and destroyed once ended. Troop scans mostly read
 * Battle::current() while ports are reached through battle_, so the owning battle must be the
 * current one while it is stepped.
 */
#include "Village/Battle/BattleDefences.h"

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/MapObjectTable.h"
#include "Misc/Singleton.h"
#include "Projectile/IProjectileObserver.h"
#include "Projectile/ProjectileKinds.h"
#include "Projectile/ProjectileRules.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/DefenceBuildings.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kSourcePath = "jni/../../Classes/GameManager/BattleManager.cpp";

float squared(float v) { return v * v; }

// The attacking troops in scan order (types 1 to 12, each in deployment order), then the heroes
// in deployment order; `visit` returns false to stop the scan.
template <class UnitVisit>
void forEachTroop(UnitVisit&& visit) {
    for (uint8_t type = 1; type <= 12; ++type) {
        for (Unit* u : Battle::current().world().fetchOffensiveUnit(type)) {
            // Returning here leaves both loops, so no later type is scanned once the visitor has
            // what it wants.
            if (!u->isDestroyed() && !visit(u)) return;
        }
    }
}
template <class HeroVisit>
void forEachHero(HeroVisit&& visit) {
    for (Hero* h : Battle::current().world().fetchOffensiveHero()) {
        if (!h->isDestroyed() && !visit(h)) return;
    }
}

// Whether a troop type flies (its level-1 row), looked up once per type for one tower's scan.
class TroopFlight {
public:
    bool operator()(const Unit* u) {
        const auto type = static_cast<size_t>(u->getType());
        // A type beyond the table is looked up afresh each time instead of being cached.
        if (type >= flies_.size()) return unitTypeIsFlying(u->getType(), 1);
        if (flies_[type] < 0) flies_[type] = unitTypeIsFlying(u->getType(), 1) ? 1 : 0;
        return flies_[type] != 0;
    }

private:
    // Each entry is -1 for not yet asked, 0 for ground and 1 for flying. The fill is needed
    // because a zeroed table would read as every type being on the ground.
    std::array<int8_t, BattleWorld::kUnitLists + 1> flies_ = [] {
        std::array<int8_t, BattleWorld::kUnitLists + 1> unknown{};
        unknown.fill(-1);
        return unknown;
    }();
};

bool heroFlies(const Hero* h) { return heroTypeIsFlying(h->getType(), 1); }

// Squared map distances from one tower, its position read once.
class FromTower {
public:
    explicit FromTower(const Building& tower) : at_(tower.getMapPos()) {}
    // Left squared so that a scan needs no square roots; callers must compare it with a squared
    // range.
    float operator()(const ITargetObject& t) const { return (t.getMapPos() - at_).lengthSquared(); }

private:
    engine::Vec2 at_;
};

// The first alive troop (for which `accept` holds) strictly inside the squared range.
template <class Accept>
ITargetObject* firstTroop(const FromTower& d2, float range2, Accept&& accept) {
    ITargetObject* found = nullptr;
    forEachTroop([&](Unit* u) {
        // Scan order decides, not distance. The comparison is strict: with a range of 50, a troop
        // offset by (30, 40) gives 2500, which is not below 2500, so it is left out.
        if (accept(u) && d2(*u) < range2) found = u;
        return found == nullptr;
    });
    return found;
}
template <class Accept>
ITargetObject* firstHero(const FromTower& d2, float range2, Accept&& accept) {
    ITargetObject* found = nullptr;
    forEachHero([&](Hero* h) {
        if (accept(h) && d2(*h) < range2) found = h;
        return found == nullptr;
    });
    return found;
}

// A tower with a kept target attacks it (or drops it) through its own defend; true when it had one.
template <class Tower>
bool defendKept(Tower& tower) {
    // The answer rests on the pointer read before defend runs. A tower whose defend drops its
    // target still reports true, so its caller does not look for a new one until a later defence
    // tick.
    ITargetObject* kept = tower.getEnemyObject();
    if (kept) tower.defend(kept);
    return kept != nullptr;
}

// The first alive troop in range, else the first alive hero, flying or not.
ITargetObject* firstInRange(const Building& tower, float range2) {
    const FromTower d2(tower);
    ITargetObject* t = firstTroop(d2, range2, [](Unit*) { return true; });
    // A hero is considered only when no troop is in range, however close the hero stands.
    return t ? t : firstHero(d2, range2, [](Hero*) { return true; });
}

}  // namespace

void BattleDefences::begin(unsigned battleSeed) { xbowSpread_.seed(battleSeed); }

// ---- projectiles ----

void BattleDefences::store(int side, Projectile* projectile) {
    // The side indexes the array directly, so callers must have checked it first, as both do.
    lists_[static_cast<size_t>(side)][static_cast<size_t>(projectile->getType())].push_back(projectile);
}

// Creates a shot, files it under its side and attaches a view if the port supplies one. Returns
// null for an unknown side or a failed creation. The lists keep ownership: the pointer is good
// only until the clean-up that follows the shot's end, so callers should set it up at once and not
// hold on to it.
Projectile* BattleDefences::expendProjectile(int side, ProjectileType type, int level, engine::Vec2 position,
                                             float height, const std::string& name) {
    if (side != BATTLE_SIDE_ATTACKER && side != BATTLE_SIDE_DEFENDER) {
        engine::log("expendProjectile: side %d\n", side);
        engine::failedCheck(kSourcePath, "expendProjectile", __LINE__);
        return nullptr;
    }
    Projectile* p = Projectile::create(type, level, position, height);
    if (!p) {
        engine::failedCheck(kSourcePath, "expendProjectile", __LINE__);
        return nullptr;
    }
    // Must come before the row check below, which asks whether this name led to a table entry.
    p->setBuildingEntryWithName(name);
    store(side, p);
    IProjectileObserver* view =
        battle_->projectilePort().loadProjectileSprite(type, level, name, position, height);
    if (view) p->setProjectileObserver(view);
    if (!p->getProjectileEntry() && p->readsProjectileRow()) {
        // Without its row the shot has no speed to fly at.
        engine::log("projectile \"%s\": not in the projectile table; it ends at once\n", name.c_str());
        // Ended rather than destroyed, so the caller still gets a valid pointer to finish setting
        // up; the next clean-up removes the shot together with its view.
        p->setState(PROJECTILE_STATE_ENDED);
    }
    return p;
}

// Follows the same path as expendProjectile but sets no name and checks no table row. Nothing is
// returned, so the caller has no handle for aiming the spell afterwards.
void BattleDefences::expendSpell(int side, ProjectileType type, int level, engine::Vec2 position,
                                 float height) {
    if (side != BATTLE_SIDE_ATTACKER && side != BATTLE_SIDE_DEFENDER) {
        engine::log("expendSpell: side %d\n", side);
        engine::failedCheck(kSourcePath, "expendSpell", __LINE__);
        return;
    }
    Projectile* p = Projectile::create(type, level, position, height);
    if (!p) {
        engine::failedCheck(kSourcePath, "expendSpell", __LINE__);
        return;
    }
    store(side, p);
    if (IProjectileObserver* view =
            battle_->projectilePort().loadSpellProjectileSprite(type, level, position))
        p->setProjectileObserver(view);
}

// Launches the shot of a cannon or mortar; other types are ignored. The building is looked up by
// its map position in the rules' defender, so with no defender or no building there the shot is
// only logged and dropped.
void BattleDefences::expendProjectileAfterAnimtation(int side, ProjectileType type, int level,
                                                     engine::Vec2 position, float, ITargetObject* target) {
    if (type != kProjectileCannonBall && type != kProjectileMortarShell) return;
    Village* defender = battle_->rules().getDefender();
    Building* building = defender ? defender->getBuilding(position) : nullptr;
    if (!building) {
        engine::log("expendProjectileAfterAnimtation: no building at (%.1f, %.1f)\n",
                    static_cast<double>(position.x), static_cast<double>(position.y));
        return;
    }
    const BuildingEntry* row = building->getEntry();
    if (type == kProjectileCannonBall) {
        if (!target) return;
        // The ball starts at an offset from the building: a cannon at (1000, 500) launches from
        // (910, 590). updateCannon uses the same two offsets for its angle, so a change here must
        // be made there too or the barrel will point away from the ball's path.
        const engine::Vec2 launch = position + engine::Vec2(-90, 90);
        Projectile* p = expendProjectile(side, type, level, launch, 0, row->Projectile);
        if (!p) return;
        auto* ball = static_cast<CannonProjectile*>(p);
        ball->setCannonId(building->getId());
        ball->setSourceAndDestination(ball->getEntrySpeed(), launch, 0,
                                      target->getMapPos() + engine::Vec2(-70.5f, 70.5f), target);
        battle_->projectileRules().playEffect(41);
        return;
    }
    // A mortar shoots at the target it holds now, not at the one passed in, and takes its level
    // from the building as well.
    ITargetObject* kept = building->getEnemyObject();
    if (!kept) {
        // The target was lost before the launch. No shell is made, and the mortar is told its
        // loading is done.
        building->setEnemyObject(nullptr);
        if (building->getBuildingType() == kBuildingMortar)
            static_cast<MortarBuilding*>(building)->doneLoading();
        return;
    }
    const engine::Vec2 launch = building->getMapPos() + engine::Vec2(-80, 80);
    Projectile* p = expendProjectile(side, type, building->getLevel(), launch, 10, row->Projectile);
    if (!p) return;
    auto* shell = static_cast<MortarProjectile*>(p);
    shell->setEffectEntryWithName(row->HitEffect);
    // Only the target's position at this moment is handed over, not the target itself as for the
    // cannon ball, so the shell is aimed at a spot on the map.
    shell->setSourceAndDestination(shell->getEntrySpeed(), launch, 10, kept->getMapPos(), 10);
    shell->setFlyingType(PROJECTILE_FLYING_FIXED);
    battle_->projectileRules().playEffect(87);
}

// Without a defender only the barrels are skipped; projectiles of both sides still move and are
// cleaned up.
void BattleDefences::updateProjectileState(Village* defender, float dt) {
    if (defender) {
        // Fallen cannons too: a turn that was running when one fell still ends.
        for (CannonBuilding* cannon : towersOf(*defender).cannons) cannon->stepBarrel();
    }
    for (int side = 0; side < kSides; ++side) {
        // The size is read again on each pass, so a shot appended to the list being stepped, or to
        // a later one, moves in this same tick. One appended to a list already passed on this side
        // waits for the next tick.
        for (auto& list : lists_[static_cast<size_t>(side)]) {
            // By index: an impact may fire more (appended), never removes.
            for (size_t i = 0; i < list.size(); ++i) list[i]->updateState(dt);
        }
        // Cleaning waits until the whole side has stepped, because erasing from a list during its
        // loop would shift the indexes and skip shots.
        cleanUpEndedProjectiles(side);
    }
}

void BattleDefences::cleanUpEndedProjectiles(int side) {
    if (side < 0 || side >= kSides) return;
    for (auto& list : lists_[static_cast<size_t>(side)]) {
        // Most of the lists are empty on most ticks.
        if (list.empty()) continue;
        // Live shots are moved down over ended ones in one pass, keeping their order. With A and C
        // ended in [A, B, C, D], B and D move to the front, kept is 2 and the two leftover slots
        // are erased.
        size_t kept = 0;
        for (Projectile* p : list) {
            if (!p->isEnded()) {
                list[kept++] = p;
                continue;
            }
            // The view goes first, since it can be reached only through the projectile about to be
            // destroyed.
            if (IProjectileObserver* view = p->getProjectileObserver())
                battle_->projectilePort().removeProjectileSprite(view);
            Projectile::destroy(p);
        }
        if (kept != list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
    }
}

// Destroys every projectile, ended or not. Views are handed back through the port, so an installed
// port must still be alive when this runs.
void BattleDefences::clear() {
    for (auto& side : lists_) {
        for (auto& list : side) {
            for (Projectile* p : list) {
                if (IProjectileObserver* view = p->getProjectileObserver())
                    battle_->projectilePort().removeProjectileSprite(view);
                Projectile::destroy(p);
            }
            list.clear();
        }
    }
}

// Out-of-range indexes get a shared empty list. Otherwise the reference is to the live list, whose
// contents change as shots are fired and cleaned up.
const std::vector<Projectile*>& BattleDefences::projectiles(int side, int type) const {
    static const std::vector<Projectile*> none;
    if (side < 0 || side >= kSides || type < 0 || type >= kLists) return none;
    return lists_[static_cast<size_t>(side)][static_cast<size_t>(type)];
}

size_t BattleDefences::projectileCount() const {
    size_t n = 0;
    for (const auto& side : lists_)
        for (const auto& list : side) n += list.size();
    return n;
}

// ---- the defence tick ----

const BattleDefences::Towers& BattleDefences::towersOf(const Village& defender) {
    // The lists are rebuilt only when the revision differs. They hold raw pointers, so the
    // revision must change whenever a building is added or removed, or towers would be missed or
    // dangling pointers followed.
    if (towers_.revision == defender.buildingsRevision()) return towers_;
    towers_.revision = defender.buildingsRevision();
    towers_.all.clear();
    towers_.cannons.clear();
    for (const auto& [id, b] : defender.buildings()) {
        const int type = b->getBuildingType();
        if (!isDefenceBuildingType(type)) continue;
        towers_.all.push_back(b);
        // Cannons are listed a second time so that the projectile tick can step their barrels
        // without going through every tower.
        if (type == kBuildingCannon) towers_.cannons.push_back(static_cast<CannonBuilding*>(b));
    }
    return towers_;
}

// Towers act in the order of the defender's building map. A rule may return early, for instance
// while its tower is not loaded, and the tower's own state update still follows.
void BattleDefences::updateDefenceBuildingState(Village* defender, float dt) {
    if (!defender) return;
    for (Building* b : towersOf(*defender).all) {
        // A tower being upgraded (or built) neither targets nor fires; a ruin neither.
        if (b->getUpgradeCountdown() != 0 || b->isDestroyed()) continue;
        switch (b->getBuildingType()) {
            case kBuildingCannon:
                updateCannon(*static_cast<CannonBuilding*>(b));
                break;
            case kBuildingArcherTower:
                updateArcherTower(*static_cast<ArcherTowerBuilding*>(b));
                break;
            case kBuildingWizardTower:
                updateWizardTower(*static_cast<WizardTowerBuilding*>(b));
                break;
            case kBuildingAirDefense:
                updateAirDefence(*static_cast<AirDefenseBuilding*>(b));
                break;
            case kBuildingMortar:
                updateMortar(*static_cast<MortarBuilding*>(b));
                break;
            case kBuildingXBow:
                updateXBow(*static_cast<XBowBuilding*>(b));
                break;
            case kBuildingTeslaTower:
                updateTeslaTowerDefence(*static_cast<TeslaTowerBuilding*>(b));
                break;
            default:
                // This continues the tower loop, so a defence type without a rule here skips the
                // state update below as well.
                continue;
        }
        // Runs after the rule, so the tower's state step already sees the target chosen or dropped
        // in this tick.
        b->updateStateForBattle(dt);
    }
}

// Finding a target and turning towards it take separate ticks: one call stores the target, and a
// later one checks it again and starts the turn. Dropping a target also uses up the tick.
void BattleDefences::updateCannon(CannonBuilding& cannon) {
    if (!cannon.getIsLoaded()) return;
    if (ITargetObject* kept = cannon.getEnemyObject()) {
        if (kept->isDestroyed() || !cannon.ifTargetWithinRange()) {
            cannon.setEnemyObject(nullptr);
            return;
        }
        // Clearing the flag makes the following ticks return at the top, so the turn is not
        // started again until the cannon is loaded.
        cannon.setIsLoaded(false);
        cannon.caculateCannonRotateAngleInAttack(cannon.getMapPos() + engine::Vec2(-90, 90),
                                                 kept->getMapPos() + engine::Vec2(-70.5f, 70.5f));
        return;
    }
    const float r2 = cannon.getRangeSquared();
    const FromTower d2(cannon);
    TroopFlight flies;
    ITargetObject* t = firstTroop(d2, r2, [&](Unit* u) { return !flies(u); });
    // Flying heroes are passed over like flying troops, and a ground hero is tried only when no
    // ground troop is in range.
    if (!t) t = firstHero(d2, r2, [](Hero* h) { return !heroFlies(h); });
    if (t) cannon.setEnemyObject(t);
}

// Unlike the cannon, a mortar that finds a target starts turning in the same tick. A target it
// already holds is checked again before each turn.
void BattleDefences::updateMortar(MortarBuilding& mortar) {
    if (!mortar.getIsLoaded()) return;
    if (ITargetObject* kept = mortar.getEnemyObject()) {
        if (kept->isDestroyed() || !mortar.ifTargetWithinRange()) {
            mortar.setEnemyObject(nullptr);
            return;
        }
        mortar.setIsLoaded(false);
        mortar.caculateMortarRotateAngleInAttack(kept->getMapPos());
        return;
    }
    const float min2 = squared(mortar.getEntry()->MinAttackRange);
    const float max2 = squared(mortar.getEntry()->AttackRange);
    // Every candidate inside the ring is taken in turn: the last one in scan order stays.
    const FromTower distance2(mortar);
    TroopFlight flies;
    auto take = [&](ITargetObject* t) {
        const float d2 = distance2(*t);
        // Both edges of the ring are excluded. With a ring from 4 to 11 the bounds are 16 and 121:
        // an offset of (3, 4) gives 25 and is taken, while (0, 4) gives 16 and is too close.
        if (min2 < d2 && d2 < max2) {
            mortar.setEnemyObject(t);
            mortar.setIsLoaded(false);
            mortar.caculateMortarRotateAngleInAttack(t->getMapPos());
        }
    };
    forEachTroop([&](Unit* u) {
        if (!flies(u)) take(u);
        // The scan never stops early, so each later match replaces the target and the angle set by
        // the one before.
        return true;
    });
    // Heroes are scanned only when this check fails, so a troop held in range keeps the mortar off
    // them.
    if (mortar.ifTargetWithinRange()) return;
    forEachHero([&](Hero* h) {
        if (!heroFlies(h)) take(h);
        return true;
    });
}

// Prefers the nearest troop where the other towers go by scan order. The nearest is found first
// and only then held against the range.
void BattleDefences::updateArcherTower(ArcherTowerBuilding& tower) {
    if (!tower.getIsLoaded() || defendKept(tower)) return;
    const float r2 = tower.getRangeSquared();
    const FromTower distance2(tower);
    ITargetObject* nearest = nullptr;
    float best = 0;
    forEachTroop([&](Unit* u) {
        const float d2 = distance2(*u);
        // The null test admits the first troop, since best is still 0 then. Being strict, the
        // comparison leaves a tie with the troop scanned earlier.
        if (!nearest || d2 < best) {
            nearest = u;
            best = d2;
        }
        return true;
    });
    // The bound is what a hero has to beat. With a squared range of 100 and a troop taken at 49, a
    // hero at 36 wins and one at 49 does not; without a troop in range the bound stays 100. The
    // first hero in deployment order under the bound is taken, even if a later one is nearer.
    float bound = r2;
    if (nearest && best < r2) {
        tower.setEnemyObject(nearest);
        bound = best;
    }
    // A hero strictly nearer than the troop taken (or in range without one) takes the target.
    if (ITargetObject* h = firstHero(distance2, bound, [](Hero*) { return true; })) tower.setEnemyObject(h);
}

void BattleDefences::updateWizardTower(WizardTowerBuilding& tower) {
    if (!tower.getIsLoaded() || defendKept(tower)) return;
    // The target is only stored here; defendKept acts on it from the next defence tick on which
    // the tower is loaded.
    if (ITargetObject* t = firstInRange(tower, tower.getRangeSquared())) tower.setEnemyObject(t);
}

void BattleDefences::updateAirDefence(AirDefenseBuilding& tower) {
    if (!tower.getIsLoaded() || defendKept(tower)) return;
    const float r2 = tower.getRangeSquared();
    const FromTower d2(tower);
    TroopFlight flies;
    // Type by type: the troop found in the highest flying type with one in range stays.
    for (uint8_t type = 1; type <= 12; ++type) {
        const std::vector<Unit*>& troops = battle_->world().fetchOffensiveUnit(type);
        // Each list holds a single type, so its first troop answers for the whole list, even if
        // that troop is destroyed.
        if (troops.empty() || !flies(troops.front())) continue;
        for (Unit* u : troops) {
            if (!u->isDestroyed() && d2(*u) < r2) {
                tower.setEnemyObject(u);
                // Leaves only the inner loop, so higher types are still scanned. If types 5 and 8
                // both fly and have a troop in range, the one of type 8 ends up as the target.
                break;
            }
        }
    }
    // A flying hero in range replaces the troop chosen above, whatever their distances.
    if (ITargetObject* h = firstHero(d2, r2, [](Hero* hero) { return heroFlies(hero); }))
        tower.setEnemyObject(h);
}

void BattleDefences::updateTeslaTowerDefence(TeslaTowerBuilding& tower) {
    if (!tower.getIsLoaded() || defendKept(tower)) return;
    ITargetObject* t = firstInRange(tower, tower.getRangeSquared());
    if (!t) return;
    // The tesla fires on the tick it finds its target.
    tower.setEnemyObject(t);
    tower.defend(t);
}

// A range of zero or less, a damaged trap or one already triggered does nothing. The troop or hero
// found serves only as a yes or no; it is not kept as a target.
void BattleDefences::updatePumpkinBombGroupDefence(PumpkinBombGroupBuilding& trap) {
    const int range = trap.getTriggerRange();
    if (range <= 0 || trap.getIsDamage() || trap.getIsTriggered()) return;
    if (firstInRange(trap, squared(static_cast<float>(range))))
        trap.setBombTrapState(PumpkinBombGroupBuilding::kTriggered);
}

void BattleDefences::updateXBow(XBowBuilding& xbow) {
    // With no bullet left the x-bow does nothing at all, not even drop its target.
    if (!xbow.canFireBullet()) return;
    // There is no loaded check as in the other towers: while bullets can be fired and the target
    // stays in range, a bolt leaves on every defence tick, 24 times a second.
    if (ITargetObject* kept = xbow.getEnemyObject()) {
        if (kept->isDestroyed() || !xbow.ifTargetWithinRange()) {
            xbow.setEnemyObject(nullptr);
            return;
        }
        fireXBow(xbow, kept);
        return;
    }
    const float r2 = squared(xbow.getAttackRange());
    // In any mode but ground, flying troops are accepted too.
    const bool air = xbow.getBowAttackMode() != XBOW_ATTACK_GROUND;
    const FromTower d2(xbow);
    TroopFlight flies;
    ITargetObject* t = firstTroop(d2, r2, [&](Unit* u) { return air || !flies(u); });
    if (!t) t = firstHero(d2, r2, [](Hero*) { return true; });
    // The new target is fired at from the next defence tick, after its range has been checked
    // again.
    if (t) xbow.setEnemyObject(t);
}

// The target must be alive and in range, which updateXBow has just checked. The effect and the
// bullet are spent even when no projectile could be created.
void BattleDefences::fireXBow(XBowBuilding& xbow, ITargetObject* target) {
    Projectile* p = expendProjectile(BATTLE_SIDE_DEFENDER, kProjectileXBowBolt, xbow.getLevel(),
                                     xbow.getMapPos(), 45, xbow.getEntry()->Projectile);
    if (p) static_cast<XBowProjectile*>(p)->setSpeedAndTarget(60, 45, target);
    battle_->projectileRules().playEffect(87);
    xbow.minusBulletFromBulletContainer();
}

}  // namespace Game
