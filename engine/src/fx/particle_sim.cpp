// Particle motion: emission at a fixed rate, gravity or radius mode, linear colour, size and
// spin over the life; all randomness from the system's own generator.
#include "engine/fx/particle_sim.h"

#include <algorithm>
#include <cmath>

namespace engine::fx {

namespace {
// Advances a particle system step by step. updateParticles first emits what the elapsed time
// allows, then ages and moves the live particles and removes the dead. particles_ and uvs_ run in
// parallel: index i means the same particle in both, so they grow, shrink and swap together.
// onParticleAdded, updateQuad and onParticleRemoved report the changes by index, so data kept
// elsewhere can follow the same order.
constexpr float kDegToRad = 0.017453292519943295f;
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// The state must not be zero, since the shifts would then give zero for ever.
uint32_t ParticleRandom::next() {
    // xorshift32: small, fast and the same on every platform.
    uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}

// Keeps the upper 24 bits, which a float holds exactly, so the result runs from 0 to just below 1.
// The largest is 16777215 / 16777216; dividing all 32 bits could round up to 1.
float ParticleRandom::unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
float ParticleRandom::minus1To1() { return unit() * 2.0f - 1.0f; }

ParticleSimulation::ParticleSimulation(const ParticleConfig& config) { setConfig(config); }

void ParticleSimulation::setConfig(const ParticleConfig& config) {
    config_ = config;
    emissionRate_ = config_.effectiveEmissionRate();
    particles_.clear();
    uvs_.clear();
    // Room for the full capacity, so emitting does not reallocate.
    particles_.reserve(static_cast<size_t>(std::max(config_.capacity, 0)));
    emitCounter_ = 0;
    elapsed_ = 0;
    active_ = true;
}

// Takes surplus particles from the end, so no other particle changes its index.
void ParticleSimulation::setTotalParticles(int n) {
    config_.capacity = std::max(n, 0);
    while (particleCount() > config_.capacity) {
        int last = particleCount() - 1;
        particles_.pop_back();
        uvs_.pop_back();
        onParticleRemoved(last, last);
    }
}

// Ends emission only; live particles go on until their time runs out.
void ParticleSimulation::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSimulation::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    // Not cleared here, so that onParticleRemoved is still called for each of them.
    for (auto& p : particles_) p.timeToLive = 0;  // they die on the next step
}

// The draws from random_ happen in a fixed order. Adding, dropping or moving one changes the
// values that follow for the same starting state.
void ParticleSimulation::initParticle(Particle& p, ParticleVec origin) {
    const ParticleConfig& c = config_;
    ParticleRandom& r = random_;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * r.minus1To1());
    p.pos.x = c.sourcePosition.x + c.sourceVar.x * r.minus1To1();
    p.pos.y = c.sourcePosition.y + c.sourceVar.y * r.minus1To1();
    p.start = origin;
    auto color = [&](const ParticleColor& base, const ParticleColor& var) {
        // Braces evaluate from left to right, so the channels are drawn in the order r, g, b, a on
        // any compiler.
        return ParticleColor{clamp01(base.r + var.r * r.minus1To1()), clamp01(base.g + var.g * r.minus1To1()),
                             clamp01(base.b + var.b * r.minus1To1()),
                             clamp01(base.a + var.a * r.minus1To1())};
    };
    ParticleColor start = color(c.startColor, c.startColorVar);
    ParticleColor end = color(c.endColor, c.endColorVar);
    p.color = start;
    // Avoids dividing by zero for a particle born with no time to live.
    float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    // Change per second: red going from 1 to 0 in 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * r.minus1To1());
    p.size = startSize;
    // A negative end size means the start size is kept, and no random number is drawn for it.
    if (c.endSize < 0) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * r.minus1To1());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = c.startSpin + c.startSpinVar * r.minus1To1();
    float endSpin = c.endSpin + c.endSpinVar * r.minus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    float angle = (c.angle + c.angleVar * r.minus1To1()) * kDegToRad;
    if (c.mode == EmitterMode::Gravity) {
        float speed = c.speed + c.speedVar * r.minus1To1();
        p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = c.radialAccel + c.radialAccelVar * r.minus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * r.minus1To1();
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * r.minus1To1();
        p.radius = startRadius;
        // Likewise, a negative end radius keeps the radius constant.
        p.deltaRadius =
            c.endRadius < 0 ? 0 : (c.endRadius + c.endRadiusVar * r.minus1To1() - startRadius) / life;
        p.angle = angle;
        // Holds radians per second despite its name, matching p.angle.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * r.minus1To1()) * kDegToRad;
    }
}

bool ParticleSimulation::addParticle(ParticleVec origin) {
    if (particleCount() >= config_.capacity) return false;
    particles_.emplace_back();
    uvs_.push_back(defaultUV_);
    initParticle(particles_.back(), origin);
    // Called once the particle is filled in and counted, so the hook can read it at that index.
    onParticleAdded(particleCount() - 1);
    return true;
}

void ParticleSimulation::updateParticles(float dt, ParticleVec origin) {
    if (active_ && emissionRate_ > 0) {
        float interval = 1.0f / emissionRate_;
        // While the system is full no time is saved up, so a freed place does not set off a burst.
        if (particleCount() < config_.capacity) emitCounter_ += dt;
        // What is left over carries to the next step: at 10 per second a step of 0.25 from zero
        // emits two particles and keeps 0.05.
        while (particleCount() < config_.capacity && emitCounter_ >= interval) {
            addParticle(origin);
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // A negative duration never ends.
        if (config_.duration >= 0 && config_.duration < elapsed_) stopSystem();
    }
    int i = 0;
    // i moves on only past a survivor; after a removal the slot holds another particle, which
    // still needs its step.
    while (i < particleCount()) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            if (config_.mode == EmitterMode::Gravity) {
                float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
                ParticleVec radial{0, 0};
                // The radial direction leads away from (0, 0), where it is undefined and stays
                // zero.
                if (len > 0) radial = {p.pos.x / len, p.pos.y / len};
                // The radial direction turned by 90 degrees: (1, 0) gives (0, 1). It must be
                // computed before the next line scales radial.
                ParticleVec tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
                radial = {radial.x * p.radialAccel, radial.y * p.radialAccel};
                p.dir.x += (radial.x + tangential.x + config_.gravity.x) * dt;
                p.dir.y += (radial.y + tangential.y + config_.gravity.y) * dt;
                // Uses the speed just updated; moving first would change the paths.
                p.pos.x += p.dir.x * dt;
                p.pos.y += p.dir.y * dt;
            } else {
                p.angle += p.degreesPerSecond * dt;
                p.radius += p.deltaRadius * dt;
                // Replaces the position set at birth, so the source position has no effect in this
                // mode. Angle 0 lies to the left: radius 10 gives (-10, 0).
                p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
            }
            p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
            p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
            p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
            p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
            p.size = std::max(0.0f, p.size + p.deltaSize * dt);
            p.rotation += p.deltaRotation * dt;
            updateQuad(p, i, uvs_[static_cast<size_t>(i)], dt);
            ++i;
        } else {
            int last = particleCount() - 1;
            // The last particle fills the gap, so removal costs the same at any index but order is
            // not kept. With five particles, removing index 1 moves index 4 there and reports (1,
            // 4).
            if (i != last) {
                particles_[static_cast<size_t>(i)] = particles_[static_cast<size_t>(last)];
                uvs_[static_cast<size_t>(i)] = uvs_[static_cast<size_t>(last)];
            }
            particles_.pop_back();
            uvs_.pop_back();
            onParticleRemoved(i, last);
        }
    }
}

}  // namespace engine::fx
