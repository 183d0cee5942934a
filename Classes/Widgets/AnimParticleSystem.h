// A particle system whose particles each play a sprite-sheet animation: the texture is a grid
// of frames, and every particle steps through it at its own phase.
#pragma once

#include <string>
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/sprite_frame.h"

namespace Game {

// Entry i of states_ belongs to particle i of the base class. That pairing holds only while every
// add and remove passes through the two hooks below.
class AnimParticleSystem : public engine::fx::ParticleSystem {
public:
    // Column and row hold whole frame numbers, as floats because they go straight into the texture
    // coordinates. `elapsed` is the seconds gathered towards the next frame and may start below
    // zero.
    struct AnimState {
        float column = 0, row = 0, elapsed = 0;
    };

    static AnimParticleSystem* create(const std::string& file);

    bool getNeedsToRemoveParticleAfterAniamtion() const { return removeAfterAnimation_; }
    // When set, a particle dies after one pass through the grid; otherwise it starts again at the
    // first frame.
    void setNeedsToRemoveParticleAfterAniamtion(bool v) { removeAfterAnimation_ = v; }

    // Frame sizes are in texture pixels, as they are divided into the texture's pixel size.
    void setTextureWithRectForAnimation(engine::Texture2D* texture, const engine::Rect& rect, int frameWidth,
                                        int frameHeight, int framesPerSecond);
    void setDisplayFrameForAnimation(engine::SpriteFrame* frame, int frameWidth, int frameHeight,
                                     int framesPerSecond);

    void update(float dt) override;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    float secondsPerFrame() const { return secondsPerFrame_; }
    const std::vector<AnimState>& states() const { return states_; }
    bool isAnimated() const { return animated_; }

protected:
    void onParticleAdded(int index) override;
    void onParticleRemoved(int index, int movedFrom) override;
    void updateQuad(engine::fx::Particle& particle, int index, engine::fx::QuadUV& uv, float dt) override;

private:
    bool removeAfterAnimation_ = false;
    float stepDt_ = 0;
    int columns_ = 0, rows_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    float emissionAccumulator_ = 0;
    float textureWidth_ = 0, textureHeight_ = 0;
    float secondsPerFrame_ = 0;
    bool animated_ = false;
    // Used to notice a change of texture, so the size is measured again only then; this class
    // takes no reference on it.
    const engine::Texture2D* texture_ = nullptr;
    std::vector<AnimState> states_;
};

}  // namespace Game
