// The part of a troop's or a hero's view that answers the model alike: position, spell flashes,
// the rise of a flyer, the pop, the removal on a mode change, the strike frames and the state and
// facing that choose the animation. `Observer` is the model's observer of the kind (troop or hero);
// the kinds show a state and answer what they tell beyond it.
#pragma once

#include "Base/Coordinates.h"
#include "GameObject/Unit/FigureSprite.h"
#include "Village/AnimationTiming.h"
#include "Village/Mobile/IMobileObserver.h"

namespace Game {

template <class Observer>
class MobileSprite : public FigureSprite, public Observer {
public:
    // ---- what the model tells the view ----
    void onChangeMapPos(const engine::Vec2& p, float height, bool flying) override {
        if (flying) {
            setMapPosition(p, height);
            if (shadow_) shadow_->setMapPosition(p - flyingShadowOffset(), 0);
        } else {
            setMapPosition(p);
            if (shadow_) shadow_->setPosition(position());
        }
    }
    void onChangeMapPos(const engine::Vec2& p, float height) override {
        setMapPosition(p, height);
        if (shadow_) shadow_->setPosition(transformMapPosToCCNodePos(p - kRaisedShadowOffset));
    }
    void onChangeState(DirectionX x, DirectionY y, ActionState state) override { changeState(x, y, state); }
    void onHealed() override { flash(); }
    void onHasted(int) override { haste(); }
    void onJumped() override { flash(); }
    void onSpelledEnd() override { endSpells(); }
    void onExpendScale() override { pop(); }
    void onElevate(const engine::Vec2& p, float height) override { rise(p, height); }
    bool onElevationFinished() override { return elevationFinished_; }
    void onChangGameMode() override { this->onRemove(); }
    // The attack animation shows the kind's fire or re-arm frame, as the model's timing counts it.
    bool isPlayingFireProjectileAnimFrame() override { return playsFrame(strikeFrames().fire); }
    bool isPlayingFireProjectielNextAnimFrame() override { return playsFrame(strikeFrames().rearm); }

    // ---- the view's own ----
    virtual void changeState(DirectionX x, DirectionY y, ActionState state) {
        dirX_ = x, dirY_ = y, state_ = state;
        showState();
    }
    virtual void changeDirectionX(DirectionX x) {
        dirX_ = x;
        showState();
    }
    virtual void changeDirectionY(DirectionY y) {
        dirY_ = y;
        showState();
    }
    virtual void changeState(ActionState state) {
        state_ = state;
        showState();
    }

    ActionState getState() const { return state_; }

protected:
    // The kind's strike frames; none for a kind that strikes without them.
    virtual AttackFrames strikeFrames() const = 0;
    // Where a flyer's shadow lies from the point below it.
    virtual engine::Vec2 flyingShadowOffset() const { return kRaisedShadowOffset; }
    // Shows the animation of the current state and facing.
    virtual void showState() = 0;

    ActionState state_ = ACTION_STATE_WALK;
    DirectionX dirX_ = DIRECTION_X_LEFT;
    DirectionY dirY_ = DIRECTION_Y_DOWN;
};

}  // namespace Game
