/*
 * Runs the attack cycles of the village's defences. For the kinds with loaded_, clearing it starts
 * a cycle and doneLoading() ends it; updateStateForBattle() does nothing while it is set. The
 * moment of the shot differs: air defense and tesla tower fire in defend() and then reload, the
 * mortar waits first and fires last, the towers fire on an animation tick, and the cannon's ball
 * waits for stepBarrel(). Range tests read the kept enemy, so setEnemyObject() must come before
 * them. Shots come from battleDefences(); observer_ may be null and only shows what the model
 * decided.
 */
#include "Village/Building/DefenceBuildings.h"

#include <cmath>

#include "Base/Coordinates.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Projectile/ProjectileKinds.h"
#include "Projectile/ProjectileRules.h"
#include "Village/AnimationTiming.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/CosmeticRandom.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/IUnitObserver.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

float squared(float v) { return v * v; }
// Table times are in milliseconds while dt is in seconds: 1500 gives 1.5.
float seconds(uint16_t milliseconds) { return static_cast<float>(milliseconds) / 1000.0f; }

// A target walking gets a homing arrow; one standing (attacking) a fixed one.
bool isWalking(ITargetObject* target) {
    // A target that is neither a unit nor a hero counts as standing.
    if (Unit* u = target->asUnit()) return u->getActionState() == ACTION_STATE_WALK;
    if (Hero* h = target->asHero()) return h->getActionState() == ACTION_STATE_WALK;
    return false;
}

// Animation ticks until one pass of `anim` is over, as the player's cursor steps it.
int ticksUntilOver(const SheetTiming& sheet, int anim) {
    // Steps a cursor of its own and counts, so no view is needed. The cap of 24 * 60 = 1440 ticks
    // ends the loop for an animation that never gets over; 1440 is then the result.
    AnimationCursor c;
    c.timing = &sheet;
    c.start(anim, 1);
    int ticks = 0;
    constexpr int kLongest = 24 * 60;
    while (!c.isOver() && ticks < kLongest) {
        c.advance(1, [](int, int) {});
        ++ticks;
    }
    return ticks;
}

// The attack animation of a troop facing `y` (down, middle, up).
int attackAnimation(DirectionY y) { return y == DIRECTION_Y_UP ? 0 : (y == DIRECTION_Y_MIDDLE ? 1 : 2); }

}  // namespace

bool isDefenceBuildingType(int type) {
    switch (type) {
        case kBuildingCannon:
        case kBuildingArcherTower:
        case kBuildingWizardTower:
        case kBuildingAirDefense:
        case kBuildingMortar:
        case kBuildingXBow:
        case kBuildingTeslaTower:
            return true;
        default:
            return false;
    }
}

// Compare the result with squared ranges only: a target 300 and 400 away on the two axes gives
// 250000, which is a distance of 500. Height plays no part.
float squaredDistance(const Building& building, const ITargetObject& target) {
    return (target.getMapPos() - building.getMapPos()).lengthSquared();
}

// A target exactly at the range is outside. A destroyed enemy still passes here, so defend() and
// the towers' update ask isDestroyed() themselves.
template <BuildingType T>
bool LoadedDefence<T>::ifTargetWithinRange() const {
    const ITargetObject* e = this->getEnemyObject();
    return e && squaredDistance(*this, *e) < rangeSquared_;
}

// The template's body is in this file alone, so the kinds that use it are instantiated here for
// other files to link. Cannon and mortar bring their own test.
template class LoadedDefence<kBuildingArcherTower>;
template class LoadedDefence<kBuildingWizardTower>;
template class LoadedDefence<kBuildingAirDefense>;
template class LoadedDefence<kBuildingTeslaTower>;

// ---- cannon ----

bool CannonBuilding::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    // Leaves before getEntry() is dereferenced when the base init fails.
    if (!BuildingOfType::init(village, id, level, x, y)) return false;
    loaded_ = true;
    angle_ = 0;
    cannonState_ = 0;
    reloadTimer_ = 0;
    // Squared once here; the range test reads this copy, so a later change of the entry does not
    // reach it by itself.
    rangeSquared_ = squared(getEntry()->AttackRange);
    return true;
}

bool CannonBuilding::ifTargetWithinRange() const {
    const ITargetObject* e = getEnemyObject();
    return e && !e->isDestroyed() && squaredDistance(*this, *e) < rangeSquared_;
}

void CannonBuilding::doneLoading() {
    loaded_ = true;
    reloadTimer_ = 0;
}

// Only time counts here; the target is not looked at. Time past the reload is dropped: with
// AttackSpeed 1000 and dt 0.3 the fourth call loads at 1.2 s, and the next reload starts from 0,
// not 0.2.
void CannonBuilding::updateStateForBattle(float dt) {
    if (loaded_) return;
    reloadTimer_ += dt;
    if (reloadTimer_ >= seconds(getEntry()->AttackSpeed)) doneLoading();
}

void CannonBuilding::caculateCannonRotateAngleInAttack(engine::Vec2 from, engine::Vec2 to) {
    angle_ = barrelAngleDegrees(from, to);
    if (observer_) {
        observer_->setCannonRotateAngle(angle_);
        observer_->playCannonAnimation();
    }
    // Kept apart from the enemy, because the ball may leave several steps later, when the enemy
    // has been cleared. Without an enemy the former barrel target stays.
    if (getEnemyObject()) barrelTarget_ = getEnemyObject();
    // The barrel turns one direction a step the shorter way, then the ball leaves.
    aimDirection_ = AnimationTiming::cannonDirection(angle_ >= 360 ? angle_ - 360 : angle_);
    // Direction 0 takes the planned way even when the barrel already points there; any other
    // matching direction fires within this call.
    if (aimDirection_ != barrelDirection_ || aimDirection_ == 0) {
        const auto plan = AnimationTiming::cannonTurnPlan(barrelDirection_, aimDirection_, true);
        // Set to the plan's end at once, so during the turn getBarrelDirection() tells where the
        // barrel will stop, not where it is.
        if (!plan.empty()) barrelDirection_ = plan.back();
        // One step more than the plan: three planned directions make the ball leave on the fourth
        // stepBarrel(), and an empty plan on the first. Aiming again during a turn replaces the
        // count, so the two aims give one ball.
        turnSteps_ = static_cast<int>(plan.size()) + 1;
    } else {
        turnSteps_ = 0;
        fireBall();
    }
}

void CannonBuilding::stepBarrel() {
    // Without this guard the count would go below zero after the turn; so the ball leaves just
    // once, on the step that reaches 0.
    if (turnSteps_ <= 0) return;
    if (--turnSteps_ == 0) fireBall();
}

void CannonBuilding::fireBall() {
    // Settles the barrel on the aim, also when the plan was empty and left it unchanged.
    barrelDirection_ = aimDirection_;
    battleDefences().expendProjectileAfterAnimtation(BATTLE_SIDE_DEFENDER, kProjectileCannonBall, getLevel(),
                                                     getMapPos(), 10, barrelTarget_);
}

void CannonBuilding::setCannonState(int state) {
    // State 0 is ignored, so only init() brings it back; a repeated state does not restart the
    // animation.
    if (state == 0 || state == cannonState_) return;
    cannonState_ = state;
    if (!isConstructBuilding() && observer_) observer_->playCannonAnimation();
}

// ---- archer and wizard towers ----

template <BuildingType T>
bool TowerWithUnitOnTop<T>::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType<T>::init(village, id, level, x, y)) return false;
    this->loaded_ = true;
    // With turned_ false the first battle update turns the troop and plans the cycle, which sets
    // tick_, fireTicks_ and cycleTicks_ before they are read.
    fired_ = false;
    turned_ = false;
    facingX_ = DIRECTION_X_RIGHT;
    facingY_ = DIRECTION_Y_DOWN;
    this->rangeSquared_ = squared(this->getEntry()->AttackRange);
    return true;
}

// Firing is left to updateStateForBattle(); a good target only clears loaded_. The range test is
// on the kept enemy, so it must be the same object as `enemy`.
template <BuildingType T>
void TowerWithUnitOnTop<T>::defend(ITargetObject* enemy) {
    if (!enemy || enemy->isDestroyed() || !this->ifTargetWithinRange()) {
        this->setEnemyObject(nullptr);
        this->doneLoading();
        return;
    }
    this->setIsLoaded(false);
}

// One call is one tick; dt is not used. With fireTicks_ 5 and cycleTicks_ 12, call 1 turns at tick
// 0, call 6 shoots, call 13 ends the cycle and call 14 turns again. loaded_ stays false between
// cycles, so the tower keeps its enemy until that is lost.
template <BuildingType T>
void TowerWithUnitOnTop<T>::updateStateForBattle(float) {
    if (this->loaded_) return;
    ITargetObject* enemy = this->getEnemyObject();
    // Checked on every tick, so an enemy lost between turn and shot cancels the shot and frees the
    // tower at once.
    if (!enemy || enemy->isDestroyed() || !this->ifTargetWithinRange()) {
        this->setEnemyObject(nullptr);
        this->doneLoading();
        fired_ = false;
        turned_ = false;
        if (this->observer_) this->observer_->onSetUnitDirectionAndStateOnTop(facingX_, facingY_);
        return;
    }
    if (!turned_) {
        turned_ = true;
        // Must come before planCycle(), which picks the attack animation by the new facingY_.
        setDirectionAndState(enemy->getMapPos());
        tick_ = 0;
        planCycle();
    } else {
        ++tick_;
    }
    // Tested before the end of the cycle: when both fall on the same tick, the shot still leaves.
    if (!fired_ && tick_ >= fireTicks_) {
        fired_ = true;
        fireProjectile();
    }
    if (tick_ >= cycleTicks_) {
        fired_ = false;
        turned_ = false;
    }
}

template <BuildingType T>
void TowerWithUnitOnTop<T>::planCycle() {
    // The troop on top plays its attack animation once from the turn: the shot leaves on its
    // fire frame and the next cycle starts when it is over, as the view shows it.
    const TowerTop top = AnimationTiming::towerTop(T);
    const BuildingEntry* row = this->getEntry();
    // A table level below 1 is looked up as level 1.
    const int unitLevel = row->UnitOnTopLevel < 1 ? 1 : static_cast<int>(row->UnitOnTopLevel);
    const CharacterEntry* unit = findCharacter(top.unit, static_cast<uint8_t>(unitLevel));
    const SheetTiming* sheet =
        unit ? AnimationTiming::instance().sheet(std::string(unit->Animation) + ".bin") : nullptr;
    const int anim = attackAnimation(facingY_);
    if (sheet) {
        const int fire = AnimationTiming::ticksUntilFrame(*sheet, anim, top.frames.fire);
        const int over = ticksUntilOver(*sheet, anim);
        // A negative fire tick or an empty animation cannot time a cycle, so these fall through to
        // the table's rate.
        if (fire >= 0 && over > 0) {
            fireTicks_ = fire;
            // The cycle may not end before the shot, or the flags would be cleared first and the
            // shot lost: fire 20 and over 15 give a cycle of 20.
            cycleTicks_ = over < fire ? fire : over;
            return;
        }
    }
    // No sheet to time it by (a headless battle without animation files): the table's rate.
    static bool logged = false;
    // The flag is static in a template member, so each tower type logs once, not each tower.
    if (!logged) {
        engine::log("tower %d: no attack animation of its top troop; it fires at its AttackSpeed\n",
                    static_cast<int>(T));
        logged = true;
    }
    // The fire frame now serves directly as a tick, held within 0 and cycleTicks_ - 1: a cycle of
    // 10 ticks with fire frame 14 shoots at tick 9. The minimum of 1 keeps that range from being
    // empty.
    cycleTicks_ = AnimationTiming::ticksFor(row->AttackSpeed);
    if (cycleTicks_ < 1) cycleTicks_ = 1;
    fireTicks_ =
        top.frames.fire < cycleTicks_ ? (top.frames.fire < 0 ? 0 : top.frames.fire) : cycleTicks_ - 1;
}

template <BuildingType T>
void TowerWithUnitOnTop<T>::setDirectionAndState(engine::Vec2 target) {
    // The facing comes from the difference in small tiles, not from the raw map points.
    const Base::IntPoint2D a = transformMapPosToSmallTilePos(target);
    const Base::IntPoint2D b = transformMapPosToSmallTilePos(this->getMapPos());
    caculateDirection(Base::IntPoint2D(a.x - b.x, a.y - b.y), facingX_, facingY_);
    if (this->observer_) this->observer_->onSetUnitDirectionAndAttackOnTop(facingX_, facingY_);
}

template <BuildingType T>
void TowerWithUnitOnTop<T>::resetUnitOnTop() {
    if (this->observer_) this->observer_->onResetUnitOnTop();
}

template class TowerWithUnitOnTop<kBuildingArcherTower>;
template class TowerWithUnitOnTop<kBuildingWizardTower>;

void ArcherTowerBuilding::archerProjectileFire() {
    const engine::Vec2 centre = getMapPos();
    Projectile* p = battleDefences().expendProjectile(BATTLE_SIDE_DEFENDER, kProjectileArcherTowerArrow,
                                                      getLevel(), centre, 350, getEntry()->Projectile);
    if (!p) {
        engine::failedCheck("jni/../../Classes/Village/Building/ArcherTowerBuilding.cpp",
                            "archerProjectileFire", __LINE__);
        return;
    }
    ITargetObject* enemy = getEnemyObject();
    if (!enemy) return;
    // The cast relies on the kind asked for above; change both together.
    auto* arrow = static_cast<ArcherTowerProjectile*>(p);
    const float speed = arrow->getEntrySpeed();
    arrow->setTargetObject(enemy);
    // A homing arrow gets no destination, only its target; a fixed one gets the target's place and
    // height at launch, which holds because the target stands still.
    if (isWalking(enemy)) {
        arrow->setFlyingType(PROJECTILE_FLYING_HOMING);
        arrow->setInitalProjectile(speed, centre, 1000, 350);
    } else {
        arrow->setFlyingType(PROJECTILE_FLYING_FIXED);
        arrow->setSourceAndDestination(speed, centre, 350, enemy->getMapPos(), enemy->getZ());
    }
    projectileRules().playEffect(18);
}

void WizardTowerBuilding::wizardFireProjectile() {
    const engine::Vec2 launch = getMapPos() + engine::Vec2(-169.2f, 169.2f);
    Projectile* p = battleDefences().expendProjectile(BATTLE_SIDE_DEFENDER, kProjectileWizardTowerShot,
                                                      getLevel(), launch, getZ(), getEntry()->Projectile);
    if (!p) {
        engine::failedCheck("jni/../../Classes/Village/Building/WizardTowerBuilding.cpp",
                            "wizardFireProjectile", __LINE__);
        return;
    }
    ITargetObject* enemy = getEnemyObject();
    auto* shot = static_cast<WizardTowerProjectile*>(p);
    shot->setAttackObject(this);
    shot->setWizardTowerID(getId());
    shot->setEffectEntryWithName(getEntry()->HitEffect);
    shot->setTargetObject(enemy);
    shot->setFlyingType(PROJECTILE_FLYING_FIXED);
    // The shot flies to the target's place at launch even if it walks, and at a set speed of 900,
    // where the archer's arrow takes its entry's speed. Without an enemy no path is set.
    if (enemy) shot->setSourceAndDestination(900, launch, getZ(), enemy->getMapPos(), enemy->getZ());
    projectileRules().playEffect(18);
}

// ---- air defense ----

bool AirDefenseBuilding::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType::init(village, id, level, x, y)) return false;
    loaded_ = true;
    reloadTimer_ = 0;
    shotInterval_ = seconds(getEntry()->AttackSpeed);
    rangeSquared_ = squared(getEntry()->AttackRange);
    return true;
}

void AirDefenseBuilding::doneLoading() {
    loaded_ = true;
    reloadTimer_ = 0;
}

// The rocket leaves at once and the reload follows. If no projectile is to be had, the defence
// stays unloaded and waits out the reload before it can try again.
void AirDefenseBuilding::defend(ITargetObject* enemy) {
    if (!enemy || enemy->isDestroyed() || !ifTargetWithinRange()) {
        setEnemyObject(nullptr);
        doneLoading();
        setAttackSatate(ATTACK_STATE_IDLE);
        return;
    }
    setIsLoaded(false);
    setAttackSatate(ATTACK_STATE_ATTACKING);
    // Repeats the test against the entry's present range, where the one above used the square kept
    // by init(). If it fails, the next update finds no enemy and loads at once.
    if (squaredDistance(*this, *enemy) >= squared(getEntry()->AttackRange)) {
        setEnemyObject(nullptr);
        return;
    }
    const engine::Vec2 centre = getMapPos();
    Projectile* p = battleDefences().expendProjectile(BATTLE_SIDE_DEFENDER, kProjectileRocket, getLevel(),
                                                      centre, 240, getEntry()->Projectile);
    if (!p) return;
    auto* rocket = static_cast<RocketProjectile*>(p);
    rocket->setFlyingType(PROJECTILE_FLYING_FIXED);
    rocket->setTargetObject(enemy);
    rocket->setAirDefenceId(getId());
    rocket->setSourceAndDestination(rocket->getEntrySpeed(), centre, 240, enemy->getMapPos(),
                                    enemy->getZ() + 50);
    projectileRules().playEffect(87);
}

// The state is not stored; it goes straight to the view as the animation index. Other values are
// ignored.
void AirDefenseBuilding::setAttackSatate(int state) {
    if ((state == ATTACK_STATE_IDLE || state == ATTACK_STATE_ATTACKING) && observer_)
        observer_->changeDefenceAnimationWithIndex(state);
}

void AirDefenseBuilding::updateStateForBattle(float dt) {
    if (loaded_) return;
    // With no enemy left the rest of the reload is skipped, so a new target need not wait.
    if (!getEnemyObject()) {
        doneLoading();
        return;
    }
    reloadTimer_ += dt;
    if (reloadTimer_ >= shotInterval_) doneLoading();
}

// ---- mortar ----

bool MortarBuilding::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType::init(village, id, level, x, y)) return false;
    // rangeSquared_ is not set for the mortar: its range test squares both bounds from the entry.
    loaded_ = true;
    timer_ = 0;
    return true;
}

// Too near is out of range too: with bounds of 400 and 1100, a target at 300 fails (90000 <
// 160000), while one at exactly 1100 passes.
bool MortarBuilding::ifTargetWithinRange() const {
    const ITargetObject* e = getEnemyObject();
    if (!e || e->isDestroyed()) return false;
    const float d2 = squaredDistance(*this, *e);
    return squared(getEntry()->MinAttackRange) <= d2 && d2 <= squared(getEntry()->AttackRange);
}

void MortarBuilding::doneLoading() {
    loaded_ = true;
    timer_ = 0;
}

int MortarBuilding::caculateMortarRotateAngleInAttack(engine::Vec2 target) {
    const engine::Vec2 d = target - getMapPos();
    int index = -1;
    // The order settles the axes: (0, 5) and (5, 0) give 0, (-5, 0) gives 2, (0, -5) gives 4. The
    // index stays -1 only when the comparisons fail, as with NaN.
    if (d.x >= 0 && d.y >= 0) {
        index = 0;
    } else if (d.x <= 0) {
        index = d.y >= 0 ? 2 : 4;
    } else if (d.y < 0) {
        index = 6;
    }
    if (observer_) observer_->changeMortarAnimationWithEndIndex(index, true);
    return index;
}

void MortarBuilding::updateStateForBattle(float dt) {
    if (loaded_) return;
    timer_ += dt;
    // Comes before the time test, so no shell is fired at a target that died or left during the
    // wait; the mortar is then ready at once.
    if (!ifTargetWithinRange()) {
        doneLoading();
        return;
    }
    if (timer_ < seconds(getEntry()->AttackSpeed)) return;
    if (observer_) observer_->playMortarAttackAnimation();
    battleDefences().expendProjectileAfterAnimtation(BATTLE_SIDE_DEFENDER, kProjectileMortarShell, getLevel(),
                                                     getMapPos(), 10, getEnemyObject());
    doneLoading();
}

void MortarBuilding::updateStateForBuild(float dt) {
    // Tested before dt is added, so the turn comes on the call after the timer reached 5. A
    // fraction of 0.5 gives index 3. The number is drawn even without a view.
    if (timer_ >= 5) {
        const int index = static_cast<int>(std::floor(cosmeticRandom().fraction() * 7));
        if (observer_) observer_->changeMortarAnimationWithEndIndex(index, false);
        timer_ = 0;
    }
    timer_ += dt;
}

// ---- x-bow ----

bool XBowBuilding::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType::init(village, id, level, x, y)) return false;
    mode_ = XBOW_ATTACK_GROUND;
    rangeSquared_ = squared(getEntry()->AttackRange);
    return true;
}

bool XBowBuilding::ifTargetWithinRange() const {
    const ITargetObject* e = getEnemyObject();
    return e && squaredDistance(*this, *e) < rangeSquared_;
}

bool XBowBuilding::isXbowBulletFull() const { return getCurrentValue() >= getEntry()->AmmoCount; }

unsigned XBowBuilding::getUploadResourceNumber() const {
    const uint32_t count = getEntry()->AmmoCount;
    // Avoids dividing by zero for an entry without ammunition.
    if (count == 0) return 0;
    // Capped so that the unsigned difference below cannot wrap. A cost of 1000 for 1500 bullets
    // with 500 left gives 1000 * 1000 / 1500, cut to 666.
    const unsigned bullets = getCurrentValue() < count ? getCurrentValue() : count;
    return static_cast<unsigned>(static_cast<float>(getEntry()->AmmoCost) *
                                 static_cast<float>(count - bullets) / static_cast<float>(count));
}

void XBowBuilding::minusBulletFromBulletContainer() {
    // Keeps the count from going below zero; the view hears only of the last bullet.
    if (!canFireBullet()) return;
    setCurrentValue(getCurrentValue() - 1);
    if (getCurrentValue() == 0 && observer_) observer_->showXbowIceParticle(false);
}

float XBowBuilding::getAttackRange() const {
    return mode_ == XBOW_ATTACK_GROUND_AND_AIR ? static_cast<float>(getEntry()->AltAttackRange)
                                               : static_cast<float>(getEntry()->AttackRange);
}

void XBowBuilding::changeXBowAttackMode() {
    mode_ = mode_ == XBOW_ATTACK_GROUND ? XBOW_ATTACK_GROUND_AND_AIR : XBOW_ATTACK_GROUND;
}

// Only asks; nothing is spent. A full x-bow and a missing home village both give false.
bool XBowBuilding::canFullBulletContainer() const {
    return !isXbowBulletFull() && homeVillage &&
           homeVillage->judgeResource(getEntry()->AmmoResource, getUploadResourceNumber(), true);
}

bool XBowBuilding::fullBulletContainer() {
    // Taken before the bullets are filled, as the price would be 0 afterwards. A village that
    // cannot pay leaves both resource and bullets unchanged.
    const unsigned cost = getUploadResourceNumber();
    if (!homeVillage || !homeVillage->judgeResource(getEntry()->AmmoResource, cost, true)) return false;
    homeVillage->spendResource(getEntry()->AmmoResource, cost, true);
    setCurrentValue(getEntry()->AmmoCount);
    if (observer_) observer_->showXbowIceParticle(true);
    return true;
}

// ---- tesla tower ----

bool TeslaTowerBuilding::init(Village* village, unsigned short id, unsigned char level, short x, short y) {
    if (!BuildingOfType::init(village, id, level, x, y)) return false;
    loaded_ = true;
    teslaState_ = 0;
    reloadTimer_ = 0;
    rangeSquared_ = squared(getEntry()->AttackRange);
    return true;
}

void TeslaTowerBuilding::doneLoading() {
    loaded_ = true;
    reloadTimer_ = 0;
}

// The bolt leaves in this call and the reload follows, even when no projectile was to be had.
void TeslaTowerBuilding::defend(ITargetObject* enemy) {
    if (!enemy || enemy->isDestroyed() || !ifTargetWithinRange()) {
        setEnemyObject(nullptr);
        doneLoading();
        return;
    }
    setIsLoaded(false);
    const engine::Vec2 launch = getMapPos() + engine::Vec2(-211.5f, 211.5f);
    Projectile* p = battleDefences().expendProjectile(BATTLE_SIDE_DEFENDER, kProjectileTeslaBolt, getLevel(),
                                                      launch, 110, getEntry()->Projectile);
    if (!p) return;
    auto* bolt = static_cast<TeslaProjectile*>(p);
    bolt->setTargetObject(enemy);
    bolt->setSourceAndDestination(launch, 110, enemy->getMapPos(), enemy->getZ());
}

void TeslaTowerBuilding::setTeslaState(int state) {
    if (state != 0 && state != teslaState_) teslaState_ = state;
}

// Unlike the air defense, the tesla tower waits out its whole reload even when its enemy is gone.
void TeslaTowerBuilding::updateStateForBattle(float dt) {
    if (loaded_) return;
    reloadTimer_ += dt;
    if (reloadTimer_ >= seconds(getEntry()->AttackSpeed)) doneLoading();
}

// ---- the dormant pumpkin trap ----

// No table row names the trap's type: without one it has no range.
int PumpkinBombGroupBuilding::getTriggerRange() const { return getEntry() ? getEntry()->TriggerRadius : 0; }

// With dt 0.5 a triggered trap notifies at 0.5 and 1.0 s, turns to the flick on the third call and
// to damage on the fourth. From then on each call only repeats the damage notice; this method
// never leaves that state.
void PumpkinBombGroupBuilding::updateStateForBattle(float dt) {
    const BombTrapState state = getBombTrapState();
    if (state == kIdle) {
        notifyBombTrapState(kIdle);
    } else if (state == kTriggered) {
        trapTimer_ += dt;
        if (trapTimer_ <= 1) {
            notifyBombTrapState(kTriggered);
        } else {
            setBombTrapState(kExplosionFlick);
            trapTimer_ = 0;
        }
    } else if (state == kExplosionFlick) {
        setBombTrapState(kDamage);
    } else if (state == kDamage) {
        notifyBombTrapState(kDamage);
    }
}

}  // namespace Game
