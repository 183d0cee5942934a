/*
 * Builds particle effects from plist files, either as a self-removing system inside a batch or as
 * a bare system for the caller to attach.
 */
#include "GameObject/ParticleUtil.h"

#include "engine/fx/particle_system.h"
#include "engine/log.h"

namespace Game {

namespace fx = engine::fx;

fx::ParticleBatch* createParticleBatchNode(const std::string& plist) {
    fx::ParticleSystem* system = fx::ParticleSystem::create(plist);
    if (!ENGINE_CHECK(system)) return nullptr;
    system->setPositionType(fx::ParticlePositionType::Grouped);
    // Set on the system, not on the batch that holds it.
    system->setAutoRemoveOnFinish(true);
    // The batch needs the system's texture, so the system has to be made first.
    fx::ParticleBatch* batch = fx::ParticleBatch::createWithTexture(system->texture(), 500);
    if (!ENGINE_CHECK(batch)) return nullptr;
    batch->addChild(system);
    return batch;
}

fx::ParticleSystem* createRelativeParticleEmitter(const std::string& plist) {
    fx::ParticleSystem* system = fx::ParticleSystem::create(plist);
    if (!ENGINE_CHECK(system)) return nullptr;
    system->setPositionType(fx::ParticlePositionType::Relative);
    return system;
}

}  // namespace Game
