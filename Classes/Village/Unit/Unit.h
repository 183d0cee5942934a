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
#include "Village/Unit/IUnitObserver.h"
#include "engine/geometry.h"

namespace Game {

class Village;
struct CharacterEntry;
struct SpellEntry;

enum SpelledState : uint16_t { SPELLED_HEAL = 1, SPELLED_HASTE = 2, SPELLED_JUMP = 4 };
// The spelled-state bit of the heal, haste and jump spells; 0 for any other type.
uint16_t spelledStateOf(ProjectileType type);
enum UnitStateInBattle : int { UNIT_STATE_IN_BATTLE_NONE = 0 };

class Unit : public ITargetObject {
public:
    // A unit of the type (1..12) in a slot of the unit pool, or null: any other type takes no slot;
    // a unit without a table row for (type, level) is not made (one log line).
    static Unit* create(Village* village, UnitType type, int level, engine::Vec2 mapPos);
    // Returns a unit made by create to the pool (its destructor runs).
    static void destroy(Unit* unit);

    // ---- ITargetObject ----
    int getSelfTargetObjectType() const override { return kUnit; }
    Unit* asUnit() override { return this; }
    bool isDestroyed() const override { return currentHP_ == 0; }
    engine::Vec2 getMapPos() const override { return mapPos_; }
    float getZ() const override { return height_; }

    virtual ~Unit() = default;
    virtual bool init(Village* village, UnitType type, uint8_t level, engine::Vec2 mapPos);
    virtual float getpathfindWaitTime() const { return pathfindWaitTime_; }
    virtual void setpathfindWaitTime(float seconds) { pathfindWaitTime_ = seconds; }

    // ---- state machine (UnitBehaviour.cpp); each is given the step in seconds ----
    virtual void updateStateForBattle(float dt);
    virtual void updateStateForBuild(float dt);
    virtual void updateStateIdleForBattle(float dt);
    virtual void updateStateWalkForBattle(float dt);
    virtual void updateStateAttackStandByForBattle(float dt) { (void)dt; }
    virtual void updateStateAttack(float dt);
    virtual void updateStateShakeMove(float dt) { setUnitPositionAfterShake(dt); }
    virtual void updateStateIdleForBuild(float dt);
    virtual void updateStateWalkForBuild(float dt);
    virtual void updateStateStand(float dt);
    virtual void updateStateJump(float dt);
    virtual void updateStateFlick(float dt) { (void)dt; }
    virtual void takeStep(float dt);
    // The generic strike: through the battle's rules, by target kind.
    virtual void attackTarget();
    virtual void setJumpStartAndEnd(float speed, float startHeight, float endHeight);
    virtual engine::Vec2 getDirectionXY() const { return jumpDirection_; }
    virtual void setDirectionXY(engine::Vec2 d) { jumpDirection_ = d; }
    virtual float getSpeedXY() const { return jumpSpeed_; }
    virtual void setSpeedXY(float s) { jumpSpeed_ = s; }
    virtual UnitStateInBattle getStateInBattle() const { return stateInBattle_; }
    virtual void setStateInBattle(UnitStateInBattle s) { stateInBattle_ = s; }

    // ---- identity and row ----
    uint16_t getId() const { return id_; }
    UnitType getType() const { return type_; }
    uint8_t getLevel() const { return level_; }
    Village* getVillage() const { return village_; }
    CharacterEntry* getEntry() const { return entry_; }
    const char* getName() const;
    // One level up; the row is read again (a missing row is logged).
    void addLevel();
    int getDamageOfOneHit() const;
    bool getIsFlying() const;
    bool getIsFullHP() const;
    bool isTargetFullHP() const;
    // An attacker's unit: its village is the home village.
    bool isOffensiveUnit() const;

    // ---- hit points: 0 is death, told to the view once (onSacrifice, then onRemove) ----
    unsigned getCurrentHP() const { return currentHP_; }
    void setCurrentHP(unsigned hp);

    // ---- position ----
    void setMapPos(engine::Vec2 p);
    void setMapPos(engine::Vec2 p, float height);
    float getHeight() const { return height_; }
    void setHeight(float h) { height_ = h; }
    Base::IntPoint2D getCurrentCell() const { return currentCell_; }

    // ---- facing and action state ----
    ActionState getActionState() const { return actionState_; }
    void setActionState(ActionState state);
    DirectionX getDirectionX() const { return directionX_; }
    DirectionY getDirectionY() const { return directionY_; }
    void setDirection(DirectionX x, DirectionY y);
    void setDirectionX(DirectionX x);
    void setDirectionY(DirectionY y);
    void notifyState();

    // ---- target and path ----
    ITargetObject* getTarget() const { return target_; }
    void setTarget(ITargetObject* target) { target_ = target; }
    // True without a target; a destroyed target is forgotten.
    bool isTargetDestroyed();
    void resetTarget();
    const std::vector<Base::IntPoint2D>& getPath() const { return path_; }
    int getPathIndex() const { return pathIndex_; }
    uint16_t getArmyCampId() const { return armyCamp_; }
    void setArmyCampId(uint16_t id) { armyCamp_ = id; }
    bool findTarget();
    bool findTargetForBattle();
    bool findTargetForBuild();
    bool findPathForBattle();
    bool findPathForBuild();
    void planWalkStepsToTarget();
    void onTouchFindTarget();
    void onTouchUnitCamp();

    // ---- facing rules ----
    void caculateAttackDirection();
    void planDirectionWithTarget();
    bool checkAttackRange(engine::Vec2 p) const;
    void caculateDistanceToHeroUnit();
    // The target is a unit or hero on the move.
    bool isTargetWalking() const;

    // ---- jumps ----
    void takeJumpStep();
    int getJumpStepCount() const { return jumpStepCount_; }
    float getJumpDuration() const { return jumpDuration_; }
    engine::Vec2 getJumpEnd() const { return jumpEnd_; }
    // Where the next jump starts and lands; setJumpStartAndEnd then plans it.
    void setJumpPoints(engine::Vec2 start, engine::Vec2 end) {
        jumpStart_ = start;
        jumpEnd_ = end;
    }

    // ---- push-back ----
    void pushBack(engine::Vec2 source);
    void setUnitPositionAfterShake(float dt);
    float getPushStrength() const { return pushStrength_; }

    // ---- spells ----
    uint16_t getSpelledState() const { return spelledState_; }
    void setSpelledState(SpelledState bit) { spelledState_ = static_cast<uint16_t>(spelledState_ | bit); }
    bool onSpellChecked(ProjectileType type) const;
    void onSpelledEnded(ProjectileType type);
    void onSpellHealed();
    void onSpellHasted();
    void onSpellJumped();
    SpellEntry* getAttachedSpell() const { return attachedSpell_; }
    void setAttachedSpell(SpellEntry* spell) { attachedSpell_ = spell; }
    int getHasteSpeedBoost() const { return hasteSpeedBoost_; }
    unsigned getHasteDamageBoost() const { return hasteDamageBoost_; }

    // ---- the rise of a flyer after its deployment, counted on the battle tick ----
    bool isElevationFinished() const;
    // A flyer is in the air this long after its deployment before it looks for a target.
    static constexpr float kElevationSeconds = 0.3f;

    // ---- timers ----
    float getAttackTimer() const { return attackTimer_; }
    float getAttackInterval() const { return attackInterval_; }
    int getBattleUpdateCount() const { return battleUpdateCount_; }
    bool getFired() const { return fired_; }
    void setFired(bool fired) { fired_ = fired; }

    // ---- the animation shown, counted in the model (views show the same cursor) ----
    // One tick of the 1/24 s animation clock.
    void updateAnimation();
    const AnimationCursor& getAnimation() const { return animation_; }
    // The animation of a state in a y-direction (-1: none, the last frame stays).
    static int animationFor(ActionState state, DirectionY y);
    // The current frame is the one the kind's blow lands or shot leaves on, or the one after it
    // that re-arms the next blow.
    bool isPlayingFireProjectileAnimFrame() const;
    bool isPlayingFireProjectielNextAnimFrame() const;
    // The kind strikes on its frames and the loading gave its sheet's timing; else it strikes
    // on its attack interval.
    bool strikesOnFrames() const;

    // ---- view ----
    IUnitObserver* getObserver() const { return observer_; }
    void setObserver(IUnitObserver* observer) { observer_ = observer; }

protected:
    Unit() = default;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // The facing of a cell delta from the unit's current facing; stored, told when `notify`.
    void faceCellDelta(const Base::IntPoint2D& delta, bool notify);
    // Walks on after a step: a jump over a wall of `wallVillage`, or the next step.
    void startJumpOrStep(Village* wallVillage, Village* passVillage, float jumpSpeed);
    void startPath();
    void goForTarget(bool strikeAtOnce);
    bool stepFinished() const { return stepElapsed_ > stepDuration_; }
    // The home walk's step: walks on while the step runs, else moves to the next cell.
    enum class Walk { kStepping, kPathEnded, kNextCell };
    Walk walkStep(float dt);
    // After a successful search: the target hears of it once; the walk starts from here.
    bool pathFound();
    // The attack state of the kinds that strike on their frames (`follow`: after a walking unit
    // or hero target first) and of those that strike on the attack timer (`resetTimer`: the
    // state starts the timer again, not the strike).
    void attackOnFrames(bool follow);
    // The blow itself: on the fire frame once, re-armed by the next frame.
    void strikeOnFrames();
    void attackOnTimer(bool resetTimer);
    // The sheet of the row's "Animation" in the timing service (null when loading gave none).
    void takeSheetTiming();

    Village* village_ = nullptr;
    uint16_t id_ = 0;
    UnitType type_ = kUnitBarbarian;
    uint8_t level_ = 1;
    unsigned currentHP_ = 0;
    CharacterEntry* entry_ = nullptr;
    SpellEntry* attachedSpell_ = nullptr;
    IUnitObserver* observer_ = nullptr;
    engine::Vec2 mapPos_;
    float height_ = 0;
    float pathfindWaitTime_ = 0;
    engine::Vec2 jumpDirection_;
    float jumpSpeed_ = 0;
    float jumpDistance_ = 0;
    float jumpDuration_ = 0;
    float jumpLift_ = 0;
    int jumpStepCount_ = 0;
    int jumpStepIndex_ = 0;
    engine::Vec2 jumpStart_;
    float jumpStartHeight_ = 0;
    engine::Vec2 jumpEnd_;
    float jumpEndHeight_ = 0;
    uint16_t armyCamp_ = 0;
    UnitStateInBattle stateInBattle_ = UNIT_STATE_IN_BATTLE_NONE;
    float attackInterval_ = 0;
    DirectionX directionX_ = DIRECTION_X_RIGHT;
    DirectionY directionY_ = DIRECTION_Y_DOWN;
    ActionState actionState_ = ACTION_STATE_IDLE;
    uint16_t spelledState_ = 0;
    ITargetObject* target_ = nullptr;
    std::vector<Base::IntPoint2D> path_;
    int pathIndex_ = 0;
    Base::IntPoint2D currentCell_;
    float stepDuration_ = 0;
    float stepElapsed_ = 0;
    engine::Vec2 stepStart_;
    engine::Vec2 stepEnd_;
    float attackTimer_ = 0;
    int battleUpdateCount_ = 0;
    ActionState stateBeforePush_ = ACTION_STATE_IDLE;
    engine::Vec2 pushOrigin_;
    engine::Vec2 pushSource_;
    float pushStrength_ = 0;
    float pushElapsed_ = 0;
    bool targetMarked_ = false;
    int standCounter_ = 0;
    int hasteSpeedBoost_ = 0;
    unsigned hasteDamageBoost_ = 0;
    bool fired_ = false;
    float retargetTimer_ = 0;
    float elevationElapsed_ = 0;
    AnimationCursor animation_;
};

// The facing of a cell delta; a zero delta logs and keeps the facing passed in.
void caculateDirection(const Base::IntPoint2D& delta, DirectionX& x, DirectionY& y);
// The counter-clockwise angle from a to b in degrees, in [0, 360).
double caculateRotateAngle(engine::Vec2 a, engine::Vec2 b);
// The facing of a troop or hero at `from` turned to strike at `to`.
void caculateAttackFacing(engine::Vec2 from, engine::Vec2 to, DirectionX& x, DirectionY& y);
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
