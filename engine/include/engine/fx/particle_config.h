// Particle files ("particle/*.plist"): an XML property list of our own keys, documented in
// engine/README.md.
#pragma once

#include <optional>
#include <string>

#include "engine/fx/draw_list.h"

namespace engine::fx {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleVec {
    float x = 0, y = 0;
};

enum class EmitterMode { Gravity = 0, Radius = 1 };
// Free: particles stay where they were emitted in the world; Relative: they stay in the
// emitter's parent; Grouped: they move with the emitter.
enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };

struct ParticleConfig {
    std::string texture;  // image file, relative to the particle file's directory or the search paths
    int capacity = 0;
    float duration = -1;     // seconds of emission; -1 forever
    float emissionRate = 0;  // particles a second; 0: capacity / life
    EmitterMode mode = EmitterMode::Gravity;
    ParticlePositionType positionType = ParticlePositionType::Free;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;  // degrees, counter-clockwise from +x
    ParticleVec sourcePosition, sourceVar;
    float startSize = 1, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // -1: keep the start size
    ParticleColor startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees
    // Gravity mode.
    ParticleVec gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = -1, endRadiusVar = 0;  // -1: keep the start radius
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    Blend blend = Blend::normal();

    float effectiveEmissionRate() const;
};

// Parses the text of a particle file; nullopt with the reason in `error` on malformed XML, a
// missing or non-positive capacity, or a value of the wrong type. Unknown keys are ignored.
std::optional<ParticleConfig> parseParticleConfig(const std::string& xml, std::string* error = nullptr);
// Reads a file through the engine's file utilities (logged and nullopt when missing or broken).
std::optional<ParticleConfig> loadParticleConfig(const std::string& file);

}  // namespace engine::fx
