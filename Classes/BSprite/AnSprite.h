// Animated sprites of the second animation format. The sprite variant shows the first module
// of each frame; the batch variant draws every module of a frame as a sprite of its batch.
// Both switch shaders: normal, grey, a pulsing tint and a one-shot shine.
#pragma once

#include <memory>
#include <string>

#include "Misc/BSprite/BSpriteReader.h"
#include "Widgets/GrayBatchNode.h"
#include "engine/fx/draw_context.h"
#include "engine/sprite.h"

namespace Game {

class IAnSprite {
public:
    virtual ~IAnSprite() = default;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void setAnim(int anim) = 0;
    virtual void setIsLoop(bool loop) = 0;
    virtual void setFlipXForSprite(bool flip) = 0;
    virtual bool isAnimationOver() const = 0;
    // One tick of 1/24 s.
    virtual void updateState() = 0;
    virtual void refresh() = 0;
    virtual void setDecreaseFrameTime(float reduction) = 0;
    virtual engine::Rect getFirstFrameRect() const = 0;
    virtual engine::Node* asCCNode() = 0;
    virtual void useNormalShader() = 0;
    virtual void useGrayShaderToGray() = 0;
    virtual void useColorShaderToShine(ShaderColor colour) = 0;
    virtual void useColorShaderToTint(ShaderColor colour) = 0;
    virtual void resetShaderParmeters() = 0;
};

// `Base` is engine::Sprite or engine::SpriteBatch.
template <class Base>
class AnSpriteT : public Base, public engine::fx::ShaderProgramHolder, public IAnSprite {
public:
    static constexpr float kTimeUnit = 1.0f / 24.0f;
    static constexpr unsigned kBatchCapacity = 10;
    // Shine colours that also move colour channels.
    static constexpr int kShineLessGreen = 2;
    static constexpr int kShineLessRedAndBlue = 3;

    // Over the image (through the texture cache), anchored at (0.5, 0); nothing drawn yet. Null
    // without data or image.
    static AnSpriteT* create(std::shared_ptr<const BSpriteData> data, const std::string& imagePath);

    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }
    // Animation `anim` from its frame 0, not drawn until the next frame change or refresh.
    void setAnim(int anim) override;
    void setIsLoop(bool loop) override { loop_ = loop; }
    void setFlipXForSprite(bool flip) override;
    bool isAnimationOver() const override { return over_; }
    void updateState() override;
    void refresh() override { drawFrame(); }
    // Shortens frame n by n x reduction time units.
    void setDecreaseFrameTime(float reduction) override { reduction_ = reduction; }
    engine::Rect getFirstFrameRect() const override;
    engine::Node* asCCNode() override { return this; }
    void useNormalShader() override;
    void useGrayShaderToGray() override;
    void useColorShaderToShine(ShaderColor colour) override;
    void useColorShaderToTint(ShaderColor colour) override;
    void resetShaderParmeters() override;

    int anim() const { return anim_; }
    int frame() const { return frame_; }
    int tickCount() const { return ticks_; }
    bool isPaused() const { return paused_; }
    bool isLoop() const { return loop_; }
    const BSpriteData* data() const { return data_.get(); }

    // The pulse state and its two 1/24 s steps (scheduled by the colour modes).
    float shineValue() const { return shine_; }
    int shineTickCount() const { return shineTicks_; }
    int shineTag() const { return shineTag_; }
    float redOffset() const { return red_; }
    float greenOffset() const { return green_; }
    float blueOffset() const { return blue_; }
    void tintStep(float dt);
    void shineStep(float dt);

private:
    bool initWithData(std::shared_ptr<const BSpriteData> data, const std::string& imagePath);
    void drawFrame();
    bool linkShineProgram();
    void setUniform(const char* name, float value);

    std::shared_ptr<const BSpriteData> data_;
    bool paused_ = false;
    bool loop_ = true;
    int anim_ = 0;
    bool flip_ = false;
    int ticks_ = 0;
    int frame_ = 0;
    bool over_ = false;
    float reduction_ = 0;

    float shine_ = 0;
    int shineTicks_ = 0;
    int shineTag_ = 0;
    float red_ = 0, green_ = 0, blue_ = 0;
    ShaderColor colour_;
};

using AnSprite = AnSpriteT<engine::Sprite>;
using AnBatchSprite = AnSpriteT<engine::SpriteBatch>;

}  // namespace Game
