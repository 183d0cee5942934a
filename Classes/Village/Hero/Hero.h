// A hero of a village: its type and level, hit points and trained extras, the throne it guards,
// where it stands, its facing and action state, and the regeneration at home. Heroes are single
// heap objects (not pooled) made by create, one class per kind (HeroKinds.h).
#pragma once

#include <cstdint>
#include <vector>

#include "Base/GameTypes.h"
#include "Base/IntPoint2D.h"
#include "Village/Building/ITargetObject.h"
#include "Village/Directions.h"
#include "Village/Hero/IHeroObserver.h"
#include "Village/Mobile/Mobile.h"
#include "Village/Unit/Unit.h"
#include "engine/geometry.h"

namespace Game {

class Village;
struct HeroEntry;
struct SpellEntry;

class Hero : public Mobile<Hero, IHeroObserver> {
public:
    static constexpr MobileChecks kChecks{"jni/../../Classes/Village/Hero/Hero.cpp", false, true, nullptr};

    // A hero of the type (1..5) at the level, or null: another type, or a (type, level) without a
    // table row (the failed check "init" is logged).
    static Hero* create(Village* village, HeroType type, int level, engine::Vec2 mapPos);
    virtual ~Hero() = default;

    // ---- ITargetObject ----
    int getSelfTargetObjectType() const override { return kHero; }
    Hero* asHero() override { return this; }

    virtual bool init(Village* village, HeroType type, uint8_t level, engine::Vec2 mapPos);

    // ---- state machine (HeroBehaviour.cpp); each is given the step in seconds ----
    virtual void updateStateIdleForBattle(float dt);
    virtual void updateStateWalkForBattle(float dt);
    virtual void updateStateAttack(float dt);
    virtual void updateStateWalkForBuild(float dt);
    virtual void updateStateStand(float dt);
    virtual void updateStateJump(float dt);
    // The generic strike of the melee heroes: through the battle's rules, by target kind.
    virtual void attackTarget();

    // ---- target and path ----
    bool findPathForBattle();
    bool findPathForBuild();
    void planWalkStepsToTarget();
    // A new search (unless a flyer of the attacker is still rising), then walking or idle.
    void changeTarget();
    // Without a target: a unit or hero found in reach turns the hero to it (true).
    bool checkAttackTargetInRange();
    // "AttackRange" / 50 cells (at least 1), tripled for heroes 1 and 2 against goblins, wall
    // breakers and wizards.
    bool checkAttackRange(engine::Vec2 p) const;
    // A defender: the hero's village is the one the battle is fought in.
    bool isDefender() const;
    // An attacker's flyer is in the air this long after its deployment before it searches.
    bool isElevationFinished() const;
    // A patrol goal near the throne: a free cell within "PatrolRadius" drawn from the battle's
    // generator (ten tries), else the throne's centre; false without a throne.
    bool patrolGoal(Village* village, Base::IntPoint2D& goal) const;
    float getStandTimer() const { return standTimer_; }
    float getCdTimer() const { return cdTimer_; }

    // ---- identity and row ----
    HeroType getType() const { return type_; }
    HeroEntry* getEntry() const { return entry_; }
    // The row's name in the current language.
    const char* getName() const;
    // One level up: the row is read again (a missing row is logged), the view and analytics hear.
    void addLevel();
    int getDamageOfOneHit() const;
    // "AttackSpeed" / 1000 seconds.
    float getHeroAiCDTime() const;
    bool getIsFlying() const;
    // An attacker's hero: its village is the home village.
    bool isOffensiveHero() const;
    uint32_t getExp() const { return exp_; }
    void setExp(uint32_t exp) { exp_ = exp; }
    void addExp(uint32_t amount) { exp_ += amount; }

    // ---- hit points ----
    // Capped at the maximum; a death reaches the view only in a battle or a replay.
    void setCurrentHP(unsigned hp);
    // "Maxhp" + the trained extra hit points.
    unsigned getMaxHP() const;
    bool getIsFullHP() const { return currentHP_ >= getMaxHP(); }
    unsigned getBeforePlayBackHp() const { return beforePlayBackHp_; }
    void setBeforePlayBackHp(unsigned hp) { beforePlayBackHp_ = hp; }

    // ---- trained extras ----
    unsigned getExtraDamage() const { return extraDamage_; }
    void setExtraDamage(unsigned v) { extraDamage_ = v; }
    unsigned getExtraHP() const { return extraHP_; }
    // A full hero stays full at the new maximum; a hurt one only gets the new maximum.
    void setExtraHitpoint(unsigned v);
    unsigned getExtraDamageResource() const { return extraDamageResource_; }
    void setExtraDamageResource(unsigned v) { extraDamageResource_ = v; }
    unsigned getExtraDamageDefense() const { return extraDamageDefense_; }
    void setExtraDamageDefense(unsigned v) { extraDamageDefense_ = v; }
    unsigned getExtraDamageHero() const { return extraDamageHero_; }
    void setExtraDamageHero(unsigned v) { extraDamageHero_ = v; }
    // The extra against a target: resource buildings (class 3), defences (class 4), heroes.
    unsigned getExtraDamage(ITargetObject* target) const;
    // The trained abilities a deployment carries (the tape's order).
    struct Training {
        uint32_t extraDamage = 0;
        uint32_t extraHp = 0;
        uint32_t extraVsHero = 0;
        uint32_t extraVsDefence = 0;
        uint32_t extraVsResource = 0;
    };
    Training getTraining() const {
        return {extraDamage_, extraHP_, extraDamageHero_, extraDamageDefense_, extraDamageResource_};
    }
    // A full hero stays full at the new maximum.
    void setTraining(const Training& t);

    // ---- throne, battle flag and deployed mark ----
    // Onto a free cell beside its throne, drawn from the generator; a throne id that names no
    // building of its village is logged and cleared (false).
    bool standBesideThrone();
    uint16_t getThroneID() const { return throneId_; }
    // A hero guarding a throne is able to fight (its battle flag follows the throne id).
    void setThroneID(uint16_t id);
    // Able to fight in a battle: only a guarding hero is deployed or defends.
    bool getIsBattle() const { return battle_; }
    void setIsBattle(bool battle) { battle_ = battle; }
    // Deployed in the current battle; cleared when the battle counts the heroes able to fight.
    bool getIsDeployed() const { return deployed_; }
    void setIsDeployed(bool deployed) { deployed_ = deployed; }

    // ---- facing and action state ----
    // A guard's timer starts again when it turns to wait for its blow.
    void setActionState(ActionState state);
    void setActionState(int state) { setActionState(static_cast<ActionState>(state)); }
    void setDirection(DirectionX x, DirectionY y);

    // ---- regeneration at home ----
    // One step of the village's once-a-second update (0x0911 when hit points were healed).
    void updateForResume();
    void resetLastUpdateTime();
    uint32_t getLastUpdateTime() const { return lastUpdateTime_; }
    float getResumeRemainder() const { return resumeRemainder_; }
    // Gems to heal fully now: 0 when full, at least 1 while hurt.
    uint32_t getResumeNeedGem() const;

    // ---- the animation shown, counted in the model (views show the same cursor) ----
    // One tick of the 1/24 s animation clock.
    void updateAnimation();
    // The animation of a state in a y-direction: the sheets of heroes are laid out as the
    // troops', and a jump shows the idle row as the views do (-1: none, the last frame stays).
    static int animationFor(ActionState state, DirectionY y) {
        return Unit::animationFor(state == ACTION_STATE_JUMP ? ACTION_STATE_IDLE : state, y);
    }
    // The frames the kind's blow lands (or shot leaves) on, re-arms on and winds up on.
    AttackFrames getStrikeFrames() const { return AnimationTiming::heroFrames(type_); }
    // The current frame is the blow's, the wind-up's or the one after the blow that re-arms it.
    bool isPlayingFireProjectileAnimFrame() const;
    bool isPlayingReadyProjectleAnimFrame() const;
    bool isPlayingFireProjectielNextAnimFrame() const;
    // The kind strikes on its frames and the loading gave its sheet's timing; else it strikes
    // on its attack interval.
    bool strikesOnFrames() const;

protected:
    friend class Mobile<Hero, IHeroObserver>;
    Hero() = default;

    // A guard standing in a battle looks around for intruders.
    void battleStandStep(float dt) { updateStateStand(dt); }

    // At the end of a step with cells left: over a standing wall of the village, else the next step.
    void jumpOrStep(Village* wallVillage, float jumpSpeed);

    // Hit points per second at home: 0 for a row without regeneration time.
    float regenerationRate() const;
    // The sheet of the row's "Animation" in the timing service (null when loading gave none, or
    // when its attack animations lack the kind's frames).
    void takeSheetTiming();

    unsigned beforePlayBackHp_ = 0;
    uint32_t exp_ = 0;
    HeroType type_ = kHeroPavoLoSet;
    HeroEntry* entry_ = nullptr;
    unsigned extraDamage_ = 0;
    unsigned extraHP_ = 0;
    unsigned extraDamageResource_ = 0;
    unsigned extraDamageDefense_ = 0;
    unsigned extraDamageHero_ = 0;
    uint32_t lastUpdateTime_ = 0;
    float resumeRemainder_ = 0;
    uint16_t throneId_ = 0;
    float standTimer_ = 0;
    float cdTimer_ = 0;
    // Not in the server's records: a guarding hero fights; a deployed one is spent for the battle.
    bool battle_ = false;
    bool deployed_ = false;
};

}  // namespace Game
