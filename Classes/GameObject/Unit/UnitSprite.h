// The view of a troop, builder or farmer on the map: one animated sprite of the troop's sheet
// chosen by action state and facing (mirrored when facing left), a hit-point bar that hides 3 s
// after the last change, an optional shadow, and the short effects the model asks for. The model
// holds the view as its IUnitObserver; the view keeps no pointer back.
#pragma once

#include "GameObject/Unit/FigureSprite.h"
#include "Village/AnimationTiming.h"
#include "Village/Unit/IUnitObserver.h"

namespace engine {
class Sprite;
}

namespace Game {

class AnimSprite;
class UnitProcessBarLayer;

// The animation of a state by y-direction; -1 shows none (the last frame stays).
int getUnitAnimationType(ActionState state, DirectionY y);
int getBuilderAnimationType(BuilderActionState state, DirectionY y);
int getFarmerAnimationType(FarmerActionState state, DirectionY y);
// Facing left (0) is the mirror image; 2 counts as right.
inline bool isMirroredDirection(DirectionX x) { return x == DIRECTION_X_LEFT; }

class UnitSprite : public FigureSprite, public IUnitObserver {
public:
    static constexpr int kMaxShownLevel = 6;

    // False for a type outside 1..12 or without its sheet.
    virtual bool initWithUnitTypeLevel(UnitType type, int level);
    void addHitPointBar();

    // ---- what the model tells the view ----
    UnitType getUnitType() const override { return type_; }
    void onChangeMapPos(const engine::Vec2& p, float height, bool flying) override;
    void onChangeMapPos(const engine::Vec2& p, float height) override;
    void onChangeLevel(int level, int previous) override;
    void onChangeHitPoint(int hp, int maxHp) override;
    void onSacrifice(const engine::Vec2& p, UnitType type) override;
    void onChangeState(DirectionX x, DirectionY y, ActionState state) override;
    void onRemove() override;
    void onHealed() override;
    void onHasted(int spellLevel) override;
    void onJumped() override;
    void onSpelledEnd() override;
    void onJumpScale(float duration) override;
    void onStopJumpScale() override;
    void onExpendScale() override;
    void onElevate(const engine::Vec2& p, float height) override;
    bool onElevationFinished() override { return elevationFinished_; }
    void onChangeUnitAnimationInCamp(UNIT_ANIM_TYPE type) override;
    void onChangGameMode() override { onRemove(); }
    void onShowSparkAnimation() override;
    // The attack animation shows the kind's fire or re-arm frame, as the model's timing counts it.
    bool isPlayingFireProjectileAnimFrame() override;
    bool isPlayingFireProjectielNextAnimFrame() override;

    // ---- the view's own ----
    virtual void changeState(DirectionX x, DirectionY y, ActionState state);
    virtual void changeDirectionX(DirectionX x);
    virtual void changeDirectionY(DirectionY y);
    virtual void changeState(ActionState state);
    // Plays the state's animation once (towers); changeAnimation loops it.
    void playDefenceUnitAnimation(DirectionX x, DirectionY y, ActionState state);
    void changeAnimation(DirectionX x, DirectionY y, ActionState state);
    // Shows an animation (-1: stops, the last frame stays); the running looping one asked again
    // keeps running.
    void changeUnitAnimation(int index, bool mirrored, bool loop);

    void setUnitLevel(int level) { level_ = level; }
    int getUnitLevel() const { return level_; }
    void setUnitAnimScale(float s);
    float getUnitAnimScale() const { return animScale_; }
    void onSetTowerUnitScale(float s);

    ActionState getState() const { return state_; }
    UnitProcessBarLayer* getHitPointBar() const { return bar_; }

protected:
    // The kind's strike frames; none for a kind that strikes without them.
    virtual AttackFrames strikeFrames() const { return AnimationTiming::troopFrames(type_); }
    // Shows the view and its shadow (when hidden), or hides both.
    void showWithShadow(bool visible);

private:
    void checkHitPointChange(float dt);
    void hideHitPointBar();
    void placeRemains(const engine::Vec2& p);

    UnitType type_{};
    ActionState state_ = ACTION_STATE_WALK;
    DirectionX dirX_ = DIRECTION_X_LEFT;
    DirectionY dirY_ = DIRECTION_Y_DOWN;
    int level_ = 1;
    float animScale_ = 1;
    UnitProcessBarLayer* bar_ = nullptr;
    bool watching_ = false;
    int lastSeenHp_ = 0, currentHp_ = 0, unchangedTicks_ = 0;
};

}  // namespace Game
