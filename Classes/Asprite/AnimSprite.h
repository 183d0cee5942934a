// One animated picture on the map: a gray-capable sprite batch over its sheet's texture, into
// which its player paints the current frame, and the batch's colour modes. Not a node: views
// put the batch in their tree; the player manager ticks the animated sprite.
#pragma once

#include <memory>

#include "Asprite/GameEnginePlayer.h"
#include "Widgets/GrayBatchNode.h"
#include "engine/ref.h"

class ASprite;

namespace Game {

class AnimSprite {
public:
    static constexpr unsigned kBatchCapacity = 100;

    // Null ("asprite invalid!") without a sheet.
    static AnimSprite* create(ASprite* sheet, int x, int y, bool gray);
    ~AnimSprite();
    AnimSprite(const AnimSprite&) = delete;
    AnimSprite& operator=(const AnimSprite&) = delete;

    // The last argument has no effect.
    bool initWithAsprite(ASprite* sheet, int x, int y, engine::SpriteBatch* unused = nullptr);

    void SetAnim(int anim, int count, bool loop);
    // Plays the start animation (animation 0, for ever).
    void startAnim();
    void pause();
    void resume();
    void SetTransform(int transform);
    int GetTransform() const;
    void SetPos(int x, int y);
    void setDecreaseTimeNumber(int n);
    void setAsprite(ASprite* sheet);

    // Changes the transform only when the x-direction differs from the last one given.
    void setTransformWithDirxForUnit(int transform, int dirx);
    void setUnitDirecX(int dirx) { unitDirX_ = dirx; }
    int unitDirecX() const { return unitDirX_; }

    void update();
    void render();
    bool isAnimationOver() const;
    int getCurAnimationFrameCont() const;
    engine::Rect getCurFrameRect() const;
    engine::Rect getFirstFrameRect() const;

    GrayBatchNode* getBatchNode() const { return player_ ? batch_.get() : nullptr; }
    GameEnginePlayer* getPlayer() const { return player_.get(); }
    bool isGray() const { return gray_; }

    void changeColorToShine();
    void changeColorToTint(ShaderColor colour);
    void changeColorToNormal();
    void changeColorToGray();

    void setEndActionWithTarget(GameEnginePlayer::EndCallback fn, void* data);
    void setTimeActionWithTarget(GameEnginePlayer::TimeCallback fn);

    // The parent sprite is always null: nothing to change.
    void SetOpacity(int) {}
    void setTag(int tag);

private:
    AnimSprite() = default;

    std::unique_ptr<GameEnginePlayer> player_;
    // Held as long as the player paints into it, whether or not a view still shows it.
    engine::RefPtr<GrayBatchNode> batch_;
    int startAnim_ = 0, startCount_ = 0;
    bool startLoop_ = false;
    bool gray_ = false;
    int unitDirX_ = -1;
};

}  // namespace Game
