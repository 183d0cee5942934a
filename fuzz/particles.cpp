// Fuzz target: any bytes as a particle plist. A refused file says why; an accepted one runs a
// few steps of its simulation, emitting and ageing its particles.
#include <cstddef>
#include <cstdint>
#include <string>

#include <engine/fx/particle_config.h>
#include <engine/fx/particle_sim.h>
#include <engine/log.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setStderrLogging(false), true);
    (void)quiet;
    std::string error;
    const auto config =
        engine::fx::parseParticleConfig(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!config) return 0;
    engine::fx::ParticleSimulation sim(*config);
    for (int step = 0; step < 8; ++step) sim.updateParticles(0.25f, {10, 20});
    sim.stopSystem();
    sim.updateParticles(1.0f, {0, 0});
    return 0;
}
