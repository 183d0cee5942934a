// The quad particle system node: a particle file's simulation stepped every frame and drawn
// as one quad per particle; and the batch node that groups systems over one texture.
#pragma once

#include <string>

#include "engine/fx/draw_list.h"
#include "engine/fx/particle_sim.h"
#include "engine/node.h"
#include "engine/texture.h"

namespace engine::fx {

class ParticleSystem : public Node, public ParticleSimulation {
public:
    // From a particle file ("particle/death_blood.plist"); null (logged) when the file is
    // missing or broken. A missing texture leaves plain quads.
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    ParticleSystem() = default;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithConfig(const ParticleConfig& config);

    const std::string& file() const { return file_; }
    // Removed from its parent (with clean-up) once it stopped emitting and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    ParticlePositionType positionType() const { return positionType_; }
    void setPositionType(ParticlePositionType t) { positionType_ = t; }
    void setBlendFunc(BlendFunc f) { blend_ = f; }
    BlendFunc blendFunc() const;
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;

    // The texture and the rectangle of it that every quad shows (pixels).
    virtual void setTextureWithRect(const TextureRef& texture, const Rect& rect);
    void setTexture(const TextureRef& texture);
    // An engine texture (its pixels copied for the draw list).
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    const TextureRef& texture() const { return texture_; }
    const Rect& textureRect() const { return textureRect_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawContext& ctx) override;
    void describe(std::string& out) const override;

    // The emitter position handed to new particles for the current position type.
    Vec2 emitterOrigin() const;
    // Where a particle's centre lies in this node's space.
    Vec2 particleCenter(const Particle& p) const;

private:
    std::string file_;
    TextureRef texture_;
    Rect textureRect_;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    bool autoRemove_ = false;
    bool blendSet_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

// Groups particle systems that share one texture (draw order as children; the capacity is
// kept for inspection). A system with another texture is refused with a log line.
class ParticleBatch : public Node {
public:
    static ParticleBatch* createWithTexture(const TextureRef& texture, int capacity = 500);
    bool initWithTexture(const TextureRef& texture, int capacity);
    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;
    int capacity() const { return capacity_; }
    const TextureRef& texture() const { return texture_; }

private:
    TextureRef texture_;
    int capacity_ = 0;
};

// The draw-list texture of an engine texture (see imageOfTexture).
TextureRef textureRefFromTexture(Texture2D* texture);

}  // namespace engine::fx
