// What a troop and a hero share on the map: position and height, facing and action state, the
// target and the path followed cell by cell, wall jumps, the home walk's update and what their
// views hear of it. `Figure` (Unit or Hero) gives what differs: its row, its flight, its animation
// rows, its searches and its state changes; `View` is its view's interface.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/IntPoint2D.h"
#include "Village/AnimationTiming.h"
#include "Village/Building/ITargetObject.h"
#include "Village/Directions.h"
#include "Village/Mobile/IMobileObserver.h"
#include "engine/geometry.h"
#include "engine/log.h"

namespace Game {

class Village;
struct SpellEntry;

enum UnitStateInBattle : int { UNIT_STATE_IN_BATTLE_NONE = 0 };

// What a kind reports when a search or a target question finds nothing to work on: the source
// its failed checks name, whether a search without a shown village is reported (troops), whether
// a question without a target is (heroes), and a line logged first when a found target is gone.
struct MobileChecks {
    const char* sourcePath;
    bool missingScene;
    bool missingTarget;
    const char* lostTargetLine;
};

template <class Figure, class View>
class Mobile : public ITargetObject {
public:
    virtual ~Mobile() = default;

    // ---- ITargetObject ----
    bool isDestroyed() const override { return currentHP_ == 0; }
    engine::Vec2 getMapPos() const override { return mapPos_; }
    float getZ() const override { return height_; }

    // ---- moves a kind may change ----
    virtual void takeStep(float dt);
    virtual void setJumpStartAndEnd(float speed, float startHeight, float endHeight);
    virtual engine::Vec2 getDirectionXY() const { return jumpDirection_; }
    virtual void setDirectionXY(engine::Vec2 d) { jumpDirection_ = d; }
    virtual float getSpeedXY() const { return jumpSpeed_; }
    virtual void setSpeedXY(float s) { jumpSpeed_ = s; }
    virtual UnitStateInBattle getStateInBattle() const { return stateInBattle_; }
    virtual void setStateInBattle(UnitStateInBattle s) { stateInBattle_ = s; }
    // At home: the idle search, the walk, the stand and the jump, each given the step.
    virtual void updateStateForBuild(float dt);
    virtual void updateStateIdleForBuild(float dt);
    // In a battle: a flyer's rise, then the update of the state, each given the step.
    virtual void updateStateForBattle(float dt);
    virtual void updateStateAttackStandByForBattle(float dt) { (void)dt; }
    // A flyer is in the air this long after its deployment before it looks for a target.
    static constexpr float kElevationSeconds = 0.3f;

    // ---- identity ----
    uint16_t getId() const { return id_; }
    uint8_t getLevel() const { return level_; }
    Village* getVillage() const { return village_; }
    unsigned getCurrentHP() const { return currentHP_; }

    // ---- position ----
    void setMapPos(engine::Vec2 p);
    void setMapPos(engine::Vec2 p, float height);
    float getHeight() const { return height_; }
    void setHeight(float h) { height_ = h; }
    Base::IntPoint2D getCurrentCell() const { return currentCell_; }

    // ---- facing and action state ----
    ActionState getActionState() const { return actionState_; }
    DirectionX getDirectionX() const { return directionX_; }
    DirectionY getDirectionY() const { return directionY_; }
    void setDirectionX(DirectionX x);
    void setDirectionY(DirectionY y);
    // The animation of the state and facing starts again, with or without a view.
    void notifyState();

    // ---- target and path ----
    ITargetObject* getTarget() const { return target_; }
    void setTarget(ITargetObject* target) { target_ = target; }
    void resetTarget();
    const std::vector<Base::IntPoint2D>& getPath() const { return path_; }
    int getPathIndex() const { return pathIndex_; }
    // The target is a unit or hero on the move.
    bool isTargetWalking() const;
    // True without a target; a destroyed target is forgotten.
    bool isTargetDestroyed();
    bool isTargetFullHP() const;
    // At home the build search, in a battle the attacker's or the defender's; the path follows.
    bool findTarget();
    bool findTargetForBattle();
    bool findTargetForBuild();
    // A building target hears that it was found.
    void onTouchFindTarget();
    void caculateAttackDirection();
    void planDirectionWithTarget();
    // After a walking unit or hero target: a new search once it walked out of reach.
    void caculateDistanceToHeroUnit();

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

    // ---- spells ----
    uint16_t getSpelledState() const { return spelledState_; }
    SpellEntry* getAttachedSpell() const { return attachedSpell_; }
    void setAttachedSpell(SpellEntry* spell) { attachedSpell_ = spell; }
    int getHasteSpeedBoost() const { return hasteSpeedBoost_; }
    unsigned getHasteDamageBoost() const { return hasteDamageBoost_; }

    // ---- timers and the animation counted in the model (views show the same cursor) ----
    float getAttackTimer() const { return attackTimer_; }
    bool getFired() const { return fired_; }
    void setFired(bool fired) { fired_ = fired; }
    const AnimationCursor& getAnimation() const { return animation_; }

    // ---- view ----
    View* getObserver() const { return observer_; }
    void setObserver(View* observer) { observer_ = observer; }

protected:
    Mobile() = default;
    Mobile(const Mobile&) = delete;
    Mobile& operator=(const Mobile&) = delete;

    Figure& self() { return static_cast<Figure&>(*this); }
    const Figure& self() const { return static_cast<const Figure&>(*this); }

    // The battle's idle, push-back and stand steps; a kind hides those it takes otherwise.
    void battleIdleStep(float dt) { self().updateStateIdleForBattle(dt); }
    void battleShakeStep(float dt) { (void)dt; }
    void battleStandStep(float dt) { (void)dt; }
    // One level up, `next` the row of the new level: taken with its sheet's timing (a missing
    // row is reported and the old one kept); the view hears.
    template <class Row>
    void takeLevelRow(Row*& row, Row* next) {
        if (next) {
            row = next;
            const SheetTiming* before = animation_.timing;
            self().takeSheetTiming();
            animation_.restartOnNewSheet(before);
        } else {
            engine::failedCheck(Figure::kChecks.sourcePath, "addLevel", __LINE__);
        }
        if (observer_) observer_->onChangeLevel(level_, level_ - 1);
    }

    // The facing of a cell delta from the current facing; stored, told when `notify`.
    void faceCellDelta(const Base::IntPoint2D& delta, bool notify);
    void startPath();
    // After a search: the walk starts, or with nothing to walk the figure turns to its target
    // and waits for its blow, or (`strikeAtOnce`, a spell's reaction) strikes at once.
    void goForTarget(bool strikeAtOnce);
    bool stepFinished() const { return stepElapsed_ > stepDuration_; }
    // After a successful search: the target hears of it once; the walk starts from here.
    bool pathFound();
    // A new path to the walking target: true when the figure is in reach already (it turned to
    // its target and waits for its blow), else it walks on along the new path.
    bool repathToTarget();
    // The sheet of the row's animation in the timing service, with the kind's strike frames on
    // the three attack rows (null when loading gave none); `maxReduction` 1 for hasted troops.
    void takeStrikeTiming(const char* animation, const AttackFrames& frames, int maxReduction,
                          const char* who);
    // One tick of the 1/24 s animation clock; `who` names the kind in the log of an empty frame.
    void tickAnimation(const char* who);

    Village* village_ = nullptr;
    uint16_t id_ = 0;
    uint8_t level_ = 1;
    unsigned currentHP_ = 0;
    SpellEntry* attachedSpell_ = nullptr;
    View* observer_ = nullptr;
    engine::Vec2 mapPos_;
    float height_ = 0;
    UnitStateInBattle stateInBattle_ = UNIT_STATE_IN_BATTLE_NONE;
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
    bool targetMarked_ = false;
    int hasteSpeedBoost_ = 0;
    unsigned hasteDamageBoost_ = 0;
    bool fired_ = false;
    float retargetTimer_ = 0;
    float elevationElapsed_ = 0;
    AnimationCursor animation_;
};

// The small tile a map point lies on.
Base::IntPoint2D mapCellOf(engine::Vec2 p);
// The village the scene shows, as the current battle's questions answer.
Village* shownVillage();
// A standing wall of the village on the cell.
bool standingWall(Village* v, const Base::IntPoint2D& cell);

// The facing of a cell delta; a zero delta logs and keeps the facing passed in.
void caculateDirection(const Base::IntPoint2D& delta, DirectionX& x, DirectionY& y);
// The counter-clockwise angle from a to b in degrees, in [0, 360).
double caculateRotateAngle(engine::Vec2 a, engine::Vec2 b);
// The facing of a troop or hero at `from` turned to strike at `to`.
void caculateAttackFacing(engine::Vec2 from, engine::Vec2 to, DirectionX& x, DirectionY& y);

}  // namespace Game
