// The particle simulation of a quad particle system, apart from the node that draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/fx/particle_config.h"

namespace engine::fx {

struct Particle {
    ParticleVec pos;    // relative to the emitter position at emission
    ParticleVec start;  // the emitter position at emission (world, parent or zero, by position type)
    ParticleColor color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // Gravity mode.
    ParticleVec dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode.
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

// Texture coordinates of one particle's quad (v = 0 at the image's top).
struct QuadUV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Small deterministic generator of one particle system; never the battle generator.
class ParticleRandom {
public:
    explicit ParticleRandom(uint32_t seed = 0x2545F491u) { setSeed(seed); }
    void setSeed(uint32_t seed) { state_ = seed ? seed : 0x2545F491u; }
    uint32_t next();
    float unit();       // [0, 1)
    float minus1To1();  // [-1, 1)

private:
    uint32_t state_;
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(const ParticleConfig& config = {});
    virtual ~ParticleSimulation() = default;

    const ParticleConfig& config() const { return config_; }
    void setConfig(const ParticleConfig& config);

    // One step: emission, ageing, motion, removal of the dead, the quad hook.
    // `emitterPosition` is where a new particle starts (world, parent or zero by position type).
    virtual void updateParticles(float dt, ParticleVec emitterPosition);

    void stopSystem();   // stop emitting; live particles run out
    void resetSystem();  // start again, all particles restarted
    bool isActive() const { return active_; }
    // No more emission and no live particle.
    bool isFinished() const { return !active_ && particleCount() == 0; }

    int totalParticles() const { return config_.capacity; }
    void setTotalParticles(int n);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float emissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float elapsed() const { return elapsed_; }

    std::vector<Particle>& particles() { return particles_; }
    const std::vector<Particle>& particles() const { return particles_; }
    const std::vector<QuadUV>& quadUVs() const { return uvs_; }
    // The quad's default coordinates (the texture rectangle).
    void setDefaultUV(QuadUV uv) { defaultUV_ = uv; }
    const QuadUV& defaultUV() const { return defaultUV_; }

    ParticleRandom& random() { return random_; }
    void setRandomSeed(uint32_t seed) { random_.setSeed(seed); }

protected:
    // A particle was added at `index` (always the end).
    virtual void onParticleAdded(int index) {}
    // The particle at `index` died; the particle from `movedFrom` now sits in its place
    // (movedFrom == index when it was the last one).
    virtual void onParticleRemoved(int index, int movedFrom) {}
    // Sets the texture coordinates of a live particle's quad after its motion step; the
    // default keeps the texture rectangle. Setting timeToLive to 0 lets it die next step.
    virtual void updateQuad(Particle& particle, int index, QuadUV& uv, float dt) {}

    bool addParticle(ParticleVec emitterPosition);

private:
    void initParticle(Particle& p, ParticleVec emitterPosition);

    ParticleConfig config_;
    std::vector<Particle> particles_;
    std::vector<QuadUV> uvs_;
    QuadUV defaultUV_;
    ParticleRandom random_;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
};

}  // namespace engine::fx
