// Animated particles. The per-particle states follow the engine's particle array through its
// add and remove hooks, so a dying particle's state is replaced by the last one exactly as the
// particle itself is.
#include "Widgets/AnimParticleSystem.h"

namespace Game {

AnimParticleSystem* AnimParticleSystem::create(const std::string& file) {
    auto* p = new AnimParticleSystem();
    if (!p->initWithFile(file)) {
        delete p;
        return nullptr;
    }
    return engine::manage(p);
}

// Sets the texture and works out the frame grid. A null texture keeps the size measured from the
// last one.
void AnimParticleSystem::setTextureWithRectForAnimation(engine::Texture2D* texture, const engine::Rect& rect,
                                                        int frameWidth, int frameHeight,
                                                        int framesPerSecond) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    if (texture && texture != texture_) {
        texture_ = texture;
        textureWidth_ = static_cast<float>(texture->pixelsWide());
        textureHeight_ = static_cast<float>(texture->pixelsHigh());
    }
    setTextureWithRect(texture, rect);
    // A frame size or rate below 1 turns the animation off before it can be used as a divisor;
    // updateQuad then leaves the coordinates as they came.
    animated_ = !(frameWidth < 1 || frameHeight < 1 || framesPerSecond < 1);
    if (!animated_) return;
    // Only whole frames count: a 256 pixel wide texture with 60 pixel frames has 4 columns, and
    // the last 16 pixels are unused.
    columns_ = static_cast<int>(textureWidth_ / static_cast<float>(frameWidth));
    rows_ = static_cast<int>(textureHeight_ / static_cast<float>(frameHeight));
    secondsPerFrame_ = 1.0f / static_cast<float>(framesPerSecond);
}

void AnimParticleSystem::setDisplayFrameForAnimation(engine::SpriteFrame* frame, int frameWidth,
                                                     int frameHeight, int framesPerSecond) {
    if (!frame) return;
    setTextureWithRectForAnimation(frame->texture(), frame->rect(), frameWidth, frameHeight, framesPerSecond);
}

void AnimParticleSystem::update(float dt) {
    // Stored before the base update because updateQuad ages the animation by this value and
    // ignores its own dt argument.
    stepDt_ = dt;
    if (isActive() && emissionRate() > 0) emissionAccumulator_ += dt;
    engine::fx::ParticleSystem::update(dt);
}

// At 10 frames a second, a start of 0.35 skips three frames on the first step, while -0.35 holds
// the first frame about that much longer.
void AnimParticleSystem::onParticleAdded(int) {
    // Each particle starts at its own phase: up to a second early or late.
    states_.push_back({0, 0, random().minus1To1()});
    if (emissionRate() > 0) emissionAccumulator_ -= 1.0f / emissionRate();
}

// Removing particle 1 of 4 with movedFrom 3 copies state 3 into slot 1 and drops the last slot.
// When the dying particle is itself the last, nothing is copied.
void AnimParticleSystem::onParticleRemoved(int index, int movedFrom) {
    if (index < 0 || index >= static_cast<int>(states_.size())) return;
    if (movedFrom != index && movedFrom < static_cast<int>(states_.size()))
        states_[static_cast<size_t>(index)] = states_[static_cast<size_t>(movedFrom)];
    states_.pop_back();
}

void AnimParticleSystem::updateQuad(engine::fx::Particle& particle, int index, engine::fx::QuadUV& uv,
                                    float) {
    if (!animated_ || index >= static_cast<int>(states_.size()) || textureWidth_ <= 0 || textureHeight_ <= 0)
        return;
    AnimState& s = states_[static_cast<size_t>(index)];
    s.elapsed += stepDt_;
    // A loop, since one slow step can cover several frames: 0.25 seconds at 0.1 a frame moves on
    // two and keeps 0.05 for the next step. The test above zero stops it from running forever.
    while (secondsPerFrame_ > 0 && s.elapsed >= secondsPerFrame_) {
        s.elapsed -= secondsPerFrame_;
        s.column += 1;
        if (s.column >= static_cast<float>(columns_)) {
            s.column = 0;
            s.row += 1;
            if (s.row >= static_cast<float>(rows_)) {
                s.row = 0;
                // Only the lifetime is ended here; states_ must not shrink while `s` still refers
                // into it.
                if (removeAfterAnimation_) particle.timeToLive = 0;
            }
        }
    }
    float fw = static_cast<float>(frameWidth_), fh = static_cast<float>(frameHeight_);
    // Frame position as a fraction of the texture: 64 pixel frames in a 256 pixel texture put
    // column 2 at 0.5 to 0.75.
    uv.u0 = fw * s.column / textureWidth_;
    uv.u1 = uv.u0 + fw / textureWidth_;
    uv.v0 = fh * s.row / textureHeight_;
    uv.v1 = uv.v0 + fh / textureHeight_;
}

}  // namespace Game
