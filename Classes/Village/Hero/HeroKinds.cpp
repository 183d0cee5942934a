/*
 * Runs the attack side of the heroes: a standby that waits for the cool-down, then blows timed by
 * the attack animation, or by a plain interval when the frames give no timing. The fired flag
 * keeps a swing to one blow, and both timers restart at a blow and when the target is lost, after
 * which another target is sought. The shooter and the healer replace the direct hit with a
 * projectile taken from the battle's pools. The healer also has its own flight and leaves a
 * patient who is at full health. The interval is read in init, which must succeed before the first
 * update.
 */
#include "Village/Hero/HeroKinds.h"

#include "Base/Coordinates.h"
#include "DataManager/CharacterTable.h"
#include "Projectile/HeroShot.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Unit/Unit.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kRangedSourcePath = "jni/../../Classes/Village/Hero/HeroKoTaMir.cpp";
constexpr float kBoltHeight = 100;
constexpr float kHealShotLift = 200;
constexpr int kHealShotSound = 128;
constexpr int kHealLaunchSound = 17;
// Sums of 1/60 s steps land a hair off a cool-down; the step that reaches it counts.
constexpr float kTimerSlack = 1e-4f;

void play(int sound) {
    if (sound) villagePlatform().playEffect(sound);
}

// Chooses the flight of a bolt; a target that is neither unit nor hero counts as standing.
bool isWalking(ITargetObject* t) {
    if (Unit* u = t->asUnit()) return u->getActionState() == ACTION_STATE_WALK;
    if (Hero* h = t->asHero()) return h->getActionState() == ACTION_STATE_WALK;
    return false;
}

}  // namespace

bool HeroKind::init(Village* village, HeroType type, uint8_t level, engine::Vec2 mapPos) {
    if (!Hero::init(village, type, level, mapPos)) return false;
    cycleTimer_ = 0;
    // Kept from here on for the blows without frame timing, while standby asks for the cool-down
    // anew on each update.
    attackInterval_ = getHeroAiCDTime();
    return true;
}

void HeroKind::updateStateAttackStandByForBattle(float dt) {
    // Armed here, so the attack that follows can strike on its first fire frame.
    fired_ = false;
    if (!target_ || target_->isDestroyed()) {
        cycleTimer_ = 0;
        cdTimer_ = 0;
        changeTarget();
        return;
    }
    // Adds to the time already counted in idle and on the walk, so a hero that walked for long may
    // wait only briefly here.
    cdTimer_ += dt;
    if (cdTimer_ >= getHeroAiCDTime() - kTimerSlack) {
        caculateAttackDirection();
        setActionState(ACTION_STATE_ATTACK);
    }
}

void HeroKind::updateStateAttack(float dt) {
    if (!target_ || target_->isDestroyed()) {
        cycleTimer_ = 0;
        cdTimer_ = 0;
        changeTarget();
        return;
    }
    caculateDistanceToHeroUnit();
    strikeOnFrames();
    // Counted after the blow, so the blow's own update opens the new cycle: with a 1 s interval
    // and 1/60 s steps, a blow on update 1 is followed by the next on update 61.
    cycleTimer_ += dt;
}

void HeroKind::strikeOnFrames() {
    if (!strikesOnFrames()) {
        // No timing of the frames: a blow at once, then one every attack interval.
        if (fired_ && cycleTimer_ >= attackInterval_ - kTimerSlack) fired_ = false;
        if (!fired_) strike();
        return;
    }
    if (windUpSound() && isPlayingReadyProjectleAnimFrame()) play(windUpSound());
    // One animation frame can last several updates; without the flag each of them would strike.
    if (isPlayingFireProjectileAnimFrame() && !fired_) strike();
    if (isPlayingFireProjectielNextAnimFrame()) fired_ = false;
}

void HeroKind::strike() {
    cycleTimer_ = 0;
    cdTimer_ = 0;
    // KoTaMir's sound comes before his bolt is made, the others' after the blow has been dealt.
    if (type_ == kHeroKoTaMir) play(strikeSound());
    attackTarget();
    if (type_ != kHeroKoTaMir) play(strikeSound());
    fired_ = true;
}

void HeroNeBoDar::updateStateAttack(float dt) {
    // The base class resets the timers for a lost target but not this flag, so it is cleared
    // before the search for the next one.
    if (!target_ || target_->isDestroyed()) fired_ = false;
    HeroKind::updateStateAttack(dt);
}

void HeroKoTaMir::attackTarget() {
    if (!target_) return;
    // On the battle's pooled lists, side 0 (the shots of the army's side), without a row name.
    Projectile* made = Battle::current().defences().expendProjectile(
        BATTLE_SIDE_ATTACKER, kProjectileHeroKotamir, level_, mapPos_, kBoltHeight, "");
    // Without a projectile the blow is dropped; strike still marks it as fired, so the next
    // attempt waits for the next cycle.
    if (!made) {
        engine::failedCheck(kRangedSourcePath, "attackTarget", __LINE__);
        return;
    }
    // The cast relies on the projectile type requested above yielding this class; change the two
    // together.
    auto* bolt = static_cast<HeroKotamirProjectile*>(made);
    const float speed = entry_ ? static_cast<float>(entry_->AttackSpeed) : 0.0f;
    bolt->setTargetObject(target_);
    if (target_->asBuilding()) {
        bolt->setFlight(HeroShot::kFixed);
        bolt->setSourceAndDestination(speed, mapPos_, kBoltHeight, target_->getMapPos(), target_->getZ());
    } else if (isWalking(target_)) {
        // A walker would have left a fixed destination before the bolt arrived, so this flight
        // gets no end point and follows the target.
        bolt->setFlight(HeroShot::kHoming);
        bolt->setInitalProjectile(speed, mapPos_, 0, kBoltHeight);
    } else {
        bolt->setFlight(HeroShot::kFixed);
        bolt->setSourceAndDestination(speed, mapPos_, kBoltHeight, target_->getMapPos(), target_->getZ());
    }
}

// ---- DoRuVen ----

bool HeroDoRuVen::init(Village* village, HeroType type, uint8_t level, engine::Vec2 mapPos) {
    if (!HeroKind::init(village, type, level, mapPos)) return false;
    height_ = kFlightHeight;
    return true;
}

void HeroDoRuVen::findHealingTarget() {
    // A healer still rising stands by, and standby calls this again on later updates.
    if (!isElevationFinished()) {
        setActionState(ACTION_STATE_ATTACK_STANDBY);
        return;
    }
    if (!findTarget()) {
        if (!target_) setActionState(ACTION_STATE_ATTACK_STANDBY);
        return;
    }
    // A patient found without a path leaves the state as it is.
    if (!path_.empty()) startPath();
}

void HeroDoRuVen::takeStepForBattle() {
    if (!target_) return;
    const engine::Vec2 d = target_->getMapPos() - mapPos_;
    const float length = d.length();
    // Whole units per update, not per second: a MoveSpeed of 200 gives 6, since the division drops
    // the rest. The frame time plays no part, so the speed depends on the fixed update rate.
    const float step = static_cast<float>(entry_ ? entry_->MoveSpeed / 30 : 0);
    // The last step lands exactly on the target instead of passing it, and a tiny length never
    // reaches the division below.
    if (length <= step || length < 0.02f) {
        setMapPos(target_->getMapPos());
        return;
    }
    setMapPos(mapPos_ + d * (step / length));
}

void HeroDoRuVen::updateStateWalkForBattle(float dt) {
    if (target_) {
        cdTimer_ += dt;
    } else {
        cdTimer_ = 0;
    }
    // An attacking healer flies straight at its patient and ignores the path; a defending one
    // follows the path below.
    if (!isDefender()) {
        if (!target_ || target_->isDestroyed()) {
            path_.clear();
            setActionState(ACTION_STATE_IDLE);
            return;
        }
        // The attack starts 10 units inside the range: with an AttackRange of 300 the distance
        // must be below 290. It enters ATTACK directly, without standby.
        const int range = entry_ ? entry_->AttackRange - 10 : 0;
        if (static_cast<int>(mapPos_.distance(target_->getMapPos())) < range) {
            caculateAttackDirection();
            setActionState(ACTION_STATE_ATTACK);
        } else {
            takeStepForBattle();
        }
        return;
    }
    if (target_) {
        if (target_->isDestroyed()) {
            setActionState(ACTION_STATE_STAND);
            return;
        }
        retargetTimer_ += dt;
    }
    if (!stepFinished()) {
        if (retargetTimer_ > 0.5f) {
            // The current step again from where it stands; no new search.
            currentCell_ = transformMapPosToSmallTilePos(mapPos_);
            planWalkStepsToTarget();
            retargetTimer_ = 0;
        }
        takeStep(dt);
        return;
    }
    ++pathIndex_;
    if (pathIndex_ < static_cast<int>(path_.size())) {
        planWalkStepsToTarget();
        takeStep(dt);
        return;
    }
    if (!target_ || target_->isDestroyed()) {
        setActionState(ACTION_STATE_STAND);
    } else {
        caculateAttackDirection();
        setActionState(ACTION_STATE_ATTACK_STANDBY);
    }
}

void HeroDoRuVen::updateStateAttackStandByForBattle(float dt) {
    fired_ = false;
    // Unlike the other heroes, the healer also checks the range here, and a patient who has moved
    // off leads to a new search instead of a wait.
    if (target_ && !target_->isDestroyed() && checkAttackRange(target_->getMapPos())) {
        cdTimer_ += dt;
        if (cdTimer_ >= getHeroAiCDTime() - kTimerSlack) {
            caculateAttackDirection();
            setActionState(ACTION_STATE_ATTACK);
        }
        return;
    }
    cycleTimer_ = 0;
    cdTimer_ = 0;
    findHealingTarget();
}

void HeroDoRuVen::updateStateAttack(float dt) {
    bool done = !target_ || target_->isDestroyed();
    // Only heroes and units can be finished by full health; any other target is kept until
    // destroyed.
    if (!done && (target_->asHero() || target_->asUnit())) done = isTargetFullHP();
    if (done) {
        fired_ = false;
        cycleTimer_ = 0;
        cdTimer_ = 0;
        findHealingTarget();
        return;
    }
    caculateDistanceToHeroUnit();
    strikeOnFrames();
    cycleTimer_ += dt;
}

void HeroDoRuVen::strike() {
    cycleTimer_ = 0;
    cdTimer_ = 0;
    play(kHealShotSound);
    attackTarget();
    fired_ = true;
}

void HeroDoRuVen::attackTarget() {
    Projectile* made = Battle::current().defences().expendProjectile(
        BATTLE_SIDE_ATTACKER, kProjectileHeroDoruven, level_, mapPos_, height_ + kHealShotLift,
        entry_ ? entry_->Animation : "");
    if (!made) return;
    auto* shot = static_cast<HeroDoruvenProjectile*>(made);
    shot->setIsOffence(isOffensiveHero());
    if (entry_) shot->setEffectEntryWithName(entry_->HitEffect);
    play(kHealLaunchSound);
    if (target_) {
        shot->setTargetObject(target_);
        shot->setFlight(HeroShot::kFixed);
        const float speed = entry_ ? static_cast<float>(entry_->AttackSpeed) : 0.0f;
        // The shot goes to the ground (height 0) where the patient stands at launch and does not
        // follow. From the flight height of 180 it starts at 180 + 200 = 380.
        shot->setSourceAndDestination(speed, mapPos_, height_ + kHealShotLift, target_->getMapPos(), 0);
    }
}

}  // namespace Game
