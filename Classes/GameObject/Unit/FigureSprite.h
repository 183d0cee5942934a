// What troop and hero views share: one animated sprite of the figure's sheet (registered with the
// player manager), an optional shadow, the scale the effects start from, and the effects drawn
// alike (spell flashes, the rise of a flyer, the tesla spark, the deployment pop).
#pragma once

#include "GameObject/OnMapSprite.h"

namespace engine {
class Sprite;
}

namespace Game {

class AnimSprite;

class FigureSprite : public OnMapSprite {
public:
    static constexpr int kIdleAnimation = 8;
    static constexpr int kTagJumpScale = 1;
    static constexpr float kRiseSeconds = 0.3f;
    // A raised figure's shadow lies this far toward the map origin.
    static const engine::Vec2 kRaisedShadowOffset;

    ~FigureSprite() override;

    virtual OnMapSprite* getShadow() const { return shadow_; }
    // Retained until the view goes.
    virtual void setShadow(OnMapSprite* shadow);
    virtual float getOriginalScale() const { return baseScale_; }
    virtual void setOriginalScale(float s) { baseScale_ = s; }

    engine::Size getFrameSize() const;
    bool isUnitAnimOver() const;
    void changeUnitAnimationColorToShine(ShaderColor colour);
    void changeUnitAnimationColorToNormal();

    AnimSprite* getAnimSprite() const override { return anim_; }
    int getCurrentAnimation() const { return current_; }
    engine::Sprite* getSpark() const { return spark_; }

protected:
    // Takes the figure's animated sprite (false without one): the idle animation looping and
    // painted, its batch at z 1 scaled to `scale`.
    bool initFigure(AnimSprite* anim, float scale);
    // Another sheet plays the current animation looping at `scale`; without one none shows.
    void replaceAnimation(AnimSprite* anim, float scale);
    void dropAnimation();
    // The player shows this frame of its animation; never for -1.
    bool playsFrame(int frame) const;
    // A heal, haste or jump flashes; haste also takes a tick off every frame until the spells end.
    void flash();
    void haste();
    void endSpells();
    // In 0.3 s to the point at `height`; the shadow (when shown, with the quality setting on) to
    // the ground below meanwhile. Finished when the shadow arrives, else when the view does: a
    // figure without a shadow still rises and finishes.
    void rise(const engine::Vec2& p, float height);
    // The tesla's spark: made on first use at `position` (additive, z 2), played once, then
    // hidden; each time a burst of particles at z 3 as well.
    void showSpark(const engine::Vec2& position, float scale);
    // Stretched to 1.5 x 1.8 of the base scale, back to it in 0.3 s.
    void pop();
    // The shadow, the animated sprite and every child go, then the view itself.
    void removeFigure();

    AnimSprite* anim_ = nullptr;
    int current_ = kIdleAnimation;
    OnMapSprite* shadow_ = nullptr;
    engine::Sprite* spark_ = nullptr;
    float baseScale_ = 1;
    bool elevationFinished_ = false;
};

}  // namespace Game
