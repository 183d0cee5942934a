// The view of a hero on the map: one animated sprite of the hero's sheet chosen by action state
// and facing (mirrored when facing left; the jump shows the idle row), a hit-point bar that stays
// with the user icon and the hero's level beside it, an optional shadow, the spell flashes, the
// spark, a squash for jumps that is never cut short, and the fall. The model holds the view as
// its IHeroObserver; the view keeps no pointer back.
#pragma once

#include "GameObject/Unit/MobileSprite.h"
#include "Village/Hero/IHeroObserver.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

namespace Game {

class UnitProcessBarLayer;

// The animation of a hero's state by y-direction: the troops' table, with the jump on the idle row.
int getHeroAnimationType(ActionState state, DirectionY y);

class HeroSprite : public MobileSprite<IHeroObserver> {
public:
    // The fall: the picture goes after 0.1 s, the view after 0.5 s.
    static constexpr float kFallHideSeconds = 0.1f;
    static constexpr float kFallRemoveSeconds = 0.5f;

    // The kind's view at the level with its bar; null for another type or without the sheet.
    static HeroSprite* create(HeroType type, int level);
    // False for a type outside 1..5 or without its sheet.
    virtual bool initWithHeroTypeLevel(HeroType type, int level);
    void addHitPointBar();

    // ---- what the model tells the view ----
    HeroType getHeroType() const override { return type_; }
    void onChangeLevel(int level, int previous) override;
    void onChangeHitPoint(int hp, int maxHp) override;
    void onSacrifice(const engine::Vec2& p, HeroType type) override;
    void onRemove() override;
    void onJumpScale(float duration) override;
    void onStopJumpScale() override;
    void onShowSparkAnimation() override;
    // The attack animation's wind-up frame, as the model's timing counts it.
    bool isPlayingReadyProjectleAnimFrame() override;
    // The hit picture on the victim's view, a third of its height up.
    void onPlayAttackEffect(ITargetObject* victim) override;

    // ---- the view's own ----
    // Shows an animation; the running looping one asked again keeps running.
    void changeHeroAnimation(int index, bool mirrored, bool loop);

    void setHeroLevel(int level) { level_ = level; }
    int getHeroLevel() const { return level_; }

    UnitProcessBarLayer* getHitPointBar() const { return bar_; }
    engine::Sprite* getUserIcon() const { return icon_; }
    engine::TextLabel* getLevelLabel() const { return label_; }
    // True while no squash for a jump runs.
    bool isJumpOver() const { return jumpOver_; }

protected:
    HeroSprite() = default;
    AttackFrames strikeFrames() const override { return AnimationTiming::heroFrames(type_); }
    void showState() override;
    // Straight below the hero, unlike the troops' and the two-argument form.
    engine::Vec2 flyingShadowOffset() const override { return engine::Vec2(); }

private:
    void showLevel();

    HeroType type_{};
    int level_ = 1;
    UnitProcessBarLayer* bar_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::TextLabel* label_ = nullptr;
    bool jumpOver_ = true;
};

}  // namespace Game
