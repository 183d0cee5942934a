// The view of a troop, builder or farmer on the map: one animated sprite of the troop's sheet
// chosen by action state and facing (mirrored when facing left), a hit-point bar that hides 3 s
// after the last change, an optional shadow, and the short effects the model asks for. The model
// holds the view as its IUnitObserver; the view keeps no pointer back.
#pragma once

#include "GameObject/Unit/MobileSprite.h"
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

class UnitSprite : public MobileSprite<IUnitObserver> {
public:
    static constexpr int kMaxShownLevel = 6;

    // False for a type outside 1..12 or without its sheet.
    virtual bool initWithUnitTypeLevel(UnitType type, int level);
    void addHitPointBar();

    // ---- what the model tells the view ----
    UnitType getUnitType() const override { return type_; }
    void onChangeLevel(int level, int previous) override;
    void onChangeHitPoint(int hp, int maxHp) override;
    void onSacrifice(const engine::Vec2& p, UnitType type) override;
    void onRemove() override;
    void onJumpScale(float duration) override;
    void onStopJumpScale() override;
    void onChangeUnitAnimationInCamp(UNIT_ANIM_TYPE type) override;
    void onShowSparkAnimation() override;

    // ---- the view's own ----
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

    UnitProcessBarLayer* getHitPointBar() const { return bar_; }

protected:
    AttackFrames strikeFrames() const override { return AnimationTiming::troopFrames(type_); }
    void showState() override { changeAnimation(dirX_, dirY_, state_); }
    // Shows the view and its shadow (when hidden), or hides both.
    void showWithShadow(bool visible);

private:
    void checkHitPointChange(float dt);
    void hideHitPointBar();
    void placeRemains(const engine::Vec2& p);

    UnitType type_{};
    int level_ = 1;
    float animScale_ = 1;
    UnitProcessBarLayer* bar_ = nullptr;
    bool watching_ = false;
    int lastSeenHp_ = 0, currentHp_ = 0, unchangedTicks_ = 0;
};

}  // namespace Game
