/*
 * Creates projectiles in pool slots, runs the life they share and passes their impacts on to the
 * battle. create picks the class by type, and the caller gives the result back with destroy. In
 * between, updateState moves the projectile until its kind reports the last step, then runs
 * impact() and marks it ended, which notifies the view. ProjectileRules is the thin layer that
 * sends impacts to the current battle, its ports or the platform.
 */
#include "Projectile/Projectile.h"

#include "DataManager/CharacterTable.h"
#include "DataManager/MapObjectTable.h"
#include "Misc/Singleton.h"
#include "Projectile/HeroShot.h"
#include "Projectile/IProjectileObserver.h"
#include "Projectile/ProjectileKinds.h"
#include "Projectile/ProjectileRules.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Battle/BattleRules.h"
#include "Village/Building/ITargetObject.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Unit/Unit.h"
#include "Village/VillageBattle.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kSourcePath = "jni/../../Classes/Projectile/Projectile.cpp";

// Looked up anew on each call, so no pointer to a battle's rules is kept between impacts.
VillageBattle* battle() { return &Battle::current().rules(); }

// A kind made in a pool slot and set up; a failed init gives the slot back.
template <class Kind>
Projectile* make(int level, engine::Vec2 point, float height) {
    Kind* p = ProjectilePool::getInstance()->alloc<Kind>();
    // This is the kind's own three-argument init; the slot is released on failure because the
    // caller gets null and would have nothing to destroy.
    if (!p->init(level, point, height)) {
        ProjectilePool::getInstance()->release(p);
        return nullptr;
    }
    return p;
}

}  // namespace

ProjectilePool* ProjectilePool::getInstance() {
    // Never destroyed: projectiles still listed at exit keep valid slots.
    static ProjectilePool* pool = new ProjectilePool();
    return pool;
}

// A new kind needs a case here and has to fit the pool's slot size. An unknown type takes no slot:
// it is logged, reported as a failed check and answered with null, so callers have to test the
// result.
Projectile* Projectile::create(ProjectileType type, int level, engine::Vec2 point, float height) {
    switch (type) {
        case kProjectileThunder:
            return make<ThunderMagicProjectile>(level, point, height);
        case kProjectileHeal:
            return make<HealMagicProjectile>(level, point, height);
        case kProjectileHaste:
            return make<HasteMagicProjectile>(level, point, height);
        case kProjectileJump:
            return make<JumpMagicProjectile>(level, point, height);
        case kProjectileArcherArrow:
            return make<ArcherProjectile>(level, point, height);
        case kProjectileArcherTowerArrow:
            return make<ArcherTowerProjectile>(level, point, height);
        case kProjectileWizardLightning:
            return make<WizardLightningProjectile>(level, point, height);
        case kProjectileWizardTowerShot:
            return make<WizardTowerProjectile>(level, point, height);
        case kProjectileHealer:
            return make<HealerProjectile>(level, point, height);
        case kProjectileBalloonBomb:
            return make<BalloonGoblinProjectile>(level, point, height);
        case kProjectileCannonBall:
            return make<CannonProjectile>(level, point, height);
        case kProjectileMortarShell:
            return make<MortarProjectile>(level, point, height);
        case kProjectileXBowBolt:
            return make<XBowProjectile>(level, point, height);
        case kProjectileRocket:
            return make<RocketProjectile>(level, point, height);
        case kProjectileTeslaBolt:
            return make<TeslaProjectile>(level, point, height);
        case kProjectileDragonBreath:
            return make<DragonProjectile>(level, point, height);
        case kProjectileHeroKotamir:
            return make<HeroKotamirProjectile>(level, point, height);
        case kProjectileHeroDoruven:
            return make<HeroDoruvenProjectile>(level, point, height);
        default:
            engine::log("projectile type %d: no such kind\n", static_cast<int>(type));
            engine::failedCheck(kSourcePath, "create", __LINE__);
            return nullptr;
    }
}

// Calls neither onHit nor onEnd; the view hears of an ending through setState.
void Projectile::destroy(Projectile* projectile) { ProjectilePool::getInstance()->release(projectile); }

// The type argument goes unused, since getType() of the concrete class answers for it. The
// observer, the id and the table row are not touched here.
bool Projectile::init(ProjectileType, int level, engine::Vec2 point, float height) {
    level_ = level;
    mapPos_ = point;
    height_ = height;
    state_ = PROJECTILE_STATE_FLYING;
    // No flight kind is chosen yet; a kind that needs one sets it after this call, as
    // HeroShot::init does.
    flyingType_ = PROJECTILE_FLYING_NONE;
    return true;
}

void Projectile::setBuildingEntryWithName(const std::string& name) { entry_ = findProjectile(name); }

void Projectile::setEffectEntryWithName(const std::string& name) {
    // The name is not stored, so the observer has to be attached first or the name is lost.
    if (observer_) observer_->setEffectEntryWithName(name);
}

void Projectile::setState(ProjectileState state) {
    // Stored before the callbacks, so a view that asks isEnded() from onHit or onEnd already gets
    // true. Ending twice would notify the view twice.
    state_ = state;
    if (state_ == PROJECTILE_STATE_ENDED && observer_) {
        observer_->onHit();
        observer_->onEnd();
    }
}

void Projectile::updateState(float) {
    // Together with the state change below, this keeps the impact to one per flight, even if the
    // battle goes on updating an ended projectile.
    if (isEnded()) return;
    // Tested before moving, so the update that strikes does not move: a flight of three steps
    // strikes on the fourth update. A kind that leaves isTheLastStep as it is strikes on its
    // first.
    if (isTheLastStep()) {
        // Runs while the state is still flying; the view is told of the hit only after the rules
        // have been applied.
        impact();
        setState(PROJECTILE_STATE_ENDED);
    } else {
        takeStep();
    }
}

void Projectile::setMapPos(engine::Vec2 p, float z) {
    // The view is told before mapPos_ changes, so during the callback getMapPos() still returns
    // the previous point. z goes to the view alone; a kind that tracks its height stores it
    // itself.
    if (observer_) observer_->onChangeMapPos(p, z);
    mapPos_ = p;
}

// Without a row the speed is 0, so a caller that divides by it has to handle that case.
float Projectile::getEntrySpeed() const { return entry_ ? static_cast<float>(entry_->Speed) : 0.0f; }

void Projectile::abandon(const char* why) {
    engine::log("projectile %d: %s; it ends without a hit\n", static_cast<int>(getType()), why);
    // Skips impact(), so the rules see no hit, but the view still gets onHit and onEnd from
    // setState.
    setState(PROJECTILE_STATE_ENDED);
}

// ---- the rules impacts ask for ----

void ProjectileRules::attackObjectByBuilding(engine::Vec2 point, ITargetObject* target, ProjectileType type,
                                             int level) {
    // Hits of the building kind and spells go to the battle's rules(), while the two ByUnit calls
    // below go to its hitRules().
    battle()->attackObjectByBuilding(point, target, type, level);
}
void ProjectileRules::attackObjectByBuilding(engine::Vec2 point, ProjectileType type, int level,
                                             bool flying) {
    battle()->attackObjectByBuilding(point, type, level, flying);
}
void ProjectileRules::attackBuildingByUnit(Building* building, UnitType type, int level, float boostPercent) {
    Battle::current().hitRules().attackBuildingByUnit(building, type, level, boostPercent);
}
void ProjectileRules::attackHeroByUnit(Hero* hero, UnitType type, int level) {
    Battle::current().hitRules().attackHeroByUnit(hero, type, level);
}
void ProjectileRules::spellUnit(engine::Vec2 point, ProjectileType type, int level) {
    battle()->spellUnit(point, type, level);
}
void ProjectileRules::stopUnitSpellState(ProjectileType type) { battle()->stopUnitSpellState(type); }
void ProjectileRules::shakeVillage() { Battle::current().projectilePort().shakeVillage(); }
void ProjectileRules::playEffect(int effect) { villagePlatform().playEffect(effect); }

// Units are tried first, then heroes, and the level is passed along with the type in both cases. A
// null target, a building or anything else counts as not flying.
bool targetIsFlying(ITargetObject* target) {
    if (!target) return false;
    if (Unit* u = target->asUnit()) return unitTypeIsFlying(u->getType(), u->getLevel());
    if (Hero* h = target->asHero()) return heroTypeIsFlying(h->getType(), h->getLevel());
    return false;
}

}  // namespace Game
