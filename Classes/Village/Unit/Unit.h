// One troop, builder or farmer on the map of a village: its row of the troop table, position and
// height, facing, action state, target and path, and the timers of its state machine (battle and
// home, UnitBehaviour.cpp). Every unit lives in a slot of the unit pool and is made by create.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/GameTypes.h"
#include "Base/IntPoint2D.h"
#include "Village/AnimationTiming.h"
#include "Village/Building/ITargetObject.h"
#include "Village/Building/ObjectPool.h"
#include "Village/Directions.h"
#include "Village/Mobile/Mobile.h"
#include "Village/Unit/IUnitObserver.h"
#include "engine/geometry.h"

namespace Game {

class Village;
struct CharacterEntry;
struct SpellEntry;

enum SpelledState : uint16_t { SPELLED_HEAL = 1, SPELLED_HASTE = 2, SPELLED_JUMP = 4 };
// The spelled-state bit of the heal, haste and jump spells; 0 for any other type.
uint16_t spelledStateOf(ProjectileType type);

class Unit : public Mobile<Unit, IUnitObserver> {
public:
    static constexpr MobileChecks kChecks{"jni/../../Classes/Village/Unit/Unit.cpp", true, false,
                                          "attack target should not null"};

    // A unit of the type (1..12) in a slot of the unit pool, or null: any other type takes no slot;
    // a unit without a table row for (type, level) is not made (one log line).
    static Unit* create(Village* village, UnitType type, int level, engine::Vec2 mapPos);
    // Returns a unit made by create to the pool (its destructor runs).
    static void destroy(Unit* unit);

    // ---- ITargetObject ----
    int getSelfTargetObjectType() const override { return kUnit; }
    Unit* asUnit() override { return this; }

    virtual ~Unit() = default;
    virtual bool init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos);
    virtual float getpathfindWaitTime() const { return pathfindWaitTime_; }
    virtual void setpathfindWaitTime(float seconds) { pathfindWaitTime_ = seconds; }

    // ---- state machine (UnitBehaviour.cpp); each is given the step in seconds ----
    // The attack timer runs on every step; the step is counted.
    void updateStateForBattle(float dt) override;
    virtual void updateStateIdleForBattle(float dt);
    virtual void updateStateWalkForBattle(float dt);
    virtual void updateStateAttack(float dt);
    virtual void updateStateShakeMove(float dt) { setUnitPositionAfterShake(dt); }
    virtual void updateStateWalkForBuild(float dt);
    virtual void updateStateStand(float dt);
    virtual void updateStateJump(float dt);
    virtual void updateStateFlick(float dt) { (void)dt; }
    // The generic strike: through the battle's rules, by target kind.
    virtual void attackTarget();

    // ---- identity and row ----
    UnitType getType() const { return type_; }
    CharacterEntry* getEntry() const { return entry_; }
    const char* getName() const;
    // One level up; the row is read again (a missing row is logged).
    void addLevel();
    int getDamageOfOneHit() const;
    bool getIsFlying() const;
    bool getIsFullHP() const;
    // An attacker's unit: its village is the home village.
    bool isOffensiveUnit() const;

    // ---- hit points: 0 is death, told to the view once (onSacrifice, then onRemove) ----
    void setCurrentHP(unsigned hp);

    // ---- facing and action state ----
    void setActionState(ActionState state);
    // Builders and farmers tell their own states.
    void setDirection(DirectionX x, DirectionY y);

    // ---- target and path ----
    uint16_t getArmyCampId() const { return armyCamp_; }
    void setArmyCampId(uint16_t id) { armyCamp_ = id; }
    bool findPathForBattle();
    bool findPathForBuild();
    void planWalkStepsToTarget();
    void onTouchUnitCamp();

    // ---- facing rules ----
    bool checkAttackRange(engine::Vec2 p) const;

    // ---- push-back ----
    void pushBack(engine::Vec2 source);
    void setUnitPositionAfterShake(float dt);
    float getPushStrength() const { return pushStrength_; }

    // ---- spells ----
    void setSpelledState(SpelledState bit) { spelledState_ = static_cast<uint16_t>(spelledState_ | bit); }
    bool onSpellChecked(ProjectileType type) const;
    void onSpelledEnded(ProjectileType type);
    void onSpellHealed();
    void onSpellHasted();
    void onSpellJumped();

    // ---- the rise of a flyer after its deployment, counted on the battle tick ----
    bool isElevationFinished() const;

    // ---- timers ----
    float getAttackInterval() const { return attackInterval_; }
    int getBattleUpdateCount() const { return battleUpdateCount_; }

    // ---- the animation shown, counted in the model (views show the same cursor) ----
    // One tick of the 1/24 s animation clock.
    void updateAnimation();
    // The animation of a state in a y-direction (-1: none, the last frame stays).
    static int animationFor(ActionState state, DirectionY y);
    // The current frame is the one the kind's blow lands or shot leaves on, or the one after it
    // that re-arms the next blow.
    bool isPlayingFireProjectileAnimFrame() const;
    bool isPlayingFireProjectielNextAnimFrame() const;
    // The kind strikes on its frames and the loading gave its sheet's timing; else it strikes
    // on its attack interval.
    bool strikesOnFrames() const;

protected:
    friend class Mobile<Unit, IUnitObserver>;
    Unit() = default;

    void battleIdleStep(float dt);
    void battleShakeStep(float dt) { updateStateShakeMove(dt); }

    // Walks on after a step: a jump over a wall of `wallVillage`, or the next step.
    void startJumpOrStep(Village* wallVillage, Village* passVillage, float jumpSpeed);
    // The home walk's step: walks on while the step runs, else moves to the next cell.
    enum class Walk { kStepping, kPathEnded, kNextCell };
    Walk walkStep(float dt);
    // The attack state of the kinds that strike on their frames (`follow`: after a walking unit
    // or hero target first) and of those that strike on the attack timer (`resetTimer`: the
    // state starts the timer again, not the strike).
    void attackOnFrames(bool follow);
    // The blow itself: on the fire frame once, re-armed by the next frame.
    void strikeOnFrames();
    void attackOnTimer(bool resetTimer);
    // The sheet of the row's "Animation" in the timing service (null when loading gave none).
    void takeSheetTiming();

    UnitType type_ = kUnitBarbarian;
    CharacterEntry* entry_ = nullptr;
    float pathfindWaitTime_ = 0;
    uint16_t armyCamp_ = 0;
    float attackInterval_ = 0;
    int battleUpdateCount_ = 0;
    ActionState stateBeforePush_ = ACTION_STATE_IDLE;
    engine::Vec2 pushOrigin_;
    engine::Vec2 pushSource_;
    float pushStrength_ = 0;
    float pushElapsed_ = 0;
    int standCounter_ = 0;
};

// The Euclidean distance of two map points.
float COST(engine::Vec2 a, engine::Vec2 b);
float COST(const Base::IntPoint2D& a, const Base::IntPoint2D& b);

// Every kind fits a slot (checked where the kinds are made).
inline constexpr size_t kUnitSlotSize = 384;

// The pool of every unit; lives for the whole process, so no village can outlive its slots.
class UnitPool : public ObjectPoolWithSize<kUnitSlotSize, 64> {
public:
    static UnitPool* getInstance();
};

// The counter the next unit id is taken from (for tests and logs).
uint16_t nextUnitId();

}  // namespace Game
