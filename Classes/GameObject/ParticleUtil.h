// The particle effects of the map.
#pragma once

#include <string>

namespace engine::fx {
class ParticleBatch;
class ParticleSystem;
}  // namespace engine::fx

namespace Game {

// A quad system from the file (grouped, removed when finished) in a new batch of capacity 500
// over its texture; null (a failed check) when the file gives no system.
engine::fx::ParticleBatch* createParticleBatchNode(const std::string& plist);
// A quad system from the file with position type relative; null (a failed check) without one.
engine::fx::ParticleSystem* createRelativeParticleEmitter(const std::string& plist);

}  // namespace Game
