// Particle files and the particle simulation.
#include <gtest/gtest.h>

#include "engine/fx/particle_config.h"
#include "engine/fx/particle_sim.h"

namespace fx = engine::fx;

namespace {

// Emitting 20 a second for 0.5 s makes 10 particles, exactly the capacity, so neither limit cuts
// the other short, and the frame counts in the tests below follow from these values. The comment
// key is one the parser has no use for; a file that carries it must still load.
const char* kBurst = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>texture</key><string>spark.png</string>
    <key>capacity</key><integer>10</integer>
    <key>duration</key><real>0.5</real>
    <key>emissionRate</key><real>20</real>
    <key>life</key><real>1.0</real>
    <key>angle</key><real>90</real>
    <key>speed</key><real>100</real>
    <key>gravity.y</key><real>-50</real>
    <key>startSize</key><real>8</real>
    <key>endSize</key><real>0</real>
    <key>startColor.a</key><real>1</real>
    <key>endColor.a</key><real>0</real>
    <key>positionType</key><string>grouped</string>
    <key>blend</key><string>additive</string>
    <key>comment</key><string>ignored</string>
</dict>
</plist>
)";

// Covers one value of each kind the parser converts: a string, an integer, reals, a dotted key
// that lands in a vector member, and two words that become enum or blend values.
TEST(ParticleFile, ReadsOurKeys) {
    std::string error;
    auto c = fx::parseParticleConfig(kBurst, &error);
    ASSERT_TRUE(c.has_value()) << error;
    EXPECT_EQ(c->texture, "spark.png");
    EXPECT_EQ(c->capacity, 10);
    EXPECT_FLOAT_EQ(c->duration, 0.5f);
    EXPECT_FLOAT_EQ(c->gravity.y, -50.0f);
    EXPECT_EQ(c->positionType, fx::ParticlePositionType::Grouped);
    EXPECT_EQ(c->blend, fx::Blend::additive());
    EXPECT_FLOAT_EQ(c->endSize, 0.0f);
}

// Each case breaks one thing: cut-off XML, a missing capacity, a fraction where a whole number is
// needed, text where a number is needed, an unknown mode, no dict, a capacity over the limit, and
// the non-finite values nan and inf. The numeric cases after the first three carry a valid
// capacity, so that the error has to come from the key under test.
TEST(ParticleFile, RejectsBrokenFiles) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"<plist><dict><key>capacity</key>", "XML error"},
        {"<plist><dict><key>life</key><real>1</real></dict></plist>", "capacity"},
        {"<plist><dict><key>capacity</key><real>4.5</real></dict></plist>", "capacity"},
        {"<plist><dict><key>capacity</key><integer>4</integer><key>speed</key><string>x</string></dict></"
         "plist>",
         "speed"},
        {"<plist><dict><key>capacity</key><integer>4</integer><key>mode</key><string>spiral</string></dict></"
         "plist>",
         "mode"},
        {"<plist></plist>", "dict"},
        {"<plist><dict><key>capacity</key><integer>1e12</integer></dict></plist>", "above 100000"},
        {"<plist><dict><key>capacity</key><integer>4</integer><key>life</key><real>nan</real></dict></plist>",
         "life"},
        {"<plist><dict><key>capacity</key><integer>4</integer><key>speed</key><real>inf</real></dict></"
         "plist>",
         "speed"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(fx::parseParticleConfig(c.text, &error).has_value()) << c.text;
        // Only a fragment is matched, so a message may be reworded as long as it still names the
        // offending key or limit.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

// Turns the simulation's two hooks into text, so that tests can check their order and arguments.
// "+4" is a particle added at index 4; "-0<2" is the particle at index 0 removed and its slot
// filled from index 2.
struct Recorder : fx::ParticleSimulation {
    using ParticleSimulation::ParticleSimulation;
    std::vector<std::string> events;
    void onParticleAdded(int index) override { events.push_back("+" + std::to_string(index)); }
    void onParticleRemoved(int index, int movedFrom) override {
        events.push_back("-" + std::to_string(index) + "<" + std::to_string(movedFrom));
    }
};

TEST(ParticleSimulation, EmitsAtItsRateStopsAfterItsDurationAndRunsOut) {
    auto c = fx::parseParticleConfig(kBurst);
    ASSERT_TRUE(c.has_value());
    Recorder sim(*c);
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    int maxCount = 0;
    // The expected run is 0.5 s of emission plus 1 s of life, or 90 frames at 1/60 s. The 600
    // frame limit ends the loop if the simulation never finishes, so the test fails instead of
    // hanging.
    while (!sim.isFinished() && frames < 600) {
        sim.updateParticles(dt, {0, 0});
        maxCount = std::max(maxCount, sim.particleCount());
        ++frames;
    }
    EXPECT_TRUE(sim.isFinished());
    EXPECT_FALSE(sim.isActive());
    // 20 a second for 0.5 s: 10 particles (the capacity); the last dies one life later.
    EXPECT_EQ(maxCount, 10);
    // Five frames either side of 90 leave room for rounding in the summed time steps.
    EXPECT_GE(frames, 85);
    EXPECT_LE(frames, 95);
    EXPECT_EQ(std::count_if(sim.events.begin(), sim.events.end(), [](auto& e) { return e[0] == '+'; }), 10);
}

// Two simulations left on their default seed must agree bit for bit, hence EXPECT_EQ on floats
// rather than a tolerance. The variances matter: without them the seed would have nothing to
// change, and the third simulation could not differ.
TEST(ParticleSimulation, SameSeedSameParticles) {
    fx::ParticleConfig c;
    c.capacity = 50;
    c.life = 2;
    c.lifeVar = 0.5f;
    c.speed = 40;
    c.speedVar = 20;
    c.angleVar = 180;
    fx::ParticleSimulation a(c), b(c), other(c);
    // Set before the first update, so that the particles emitted from then on draw from the new
    // seed.
    other.setRandomSeed(7);
    for (int i = 0; i < 90; ++i) {
        a.updateParticles(1.0f / 60, {3, 4});
        b.updateParticles(1.0f / 60, {3, 4});
        other.updateParticles(1.0f / 60, {3, 4});
    }
    ASSERT_EQ(a.particleCount(), b.particleCount());
    ASSERT_GT(a.particleCount(), 0);
    bool differs = false;
    for (int i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].pos.x, b.particles()[i].pos.x);
        EXPECT_EQ(a.particles()[i].pos.y, b.particles()[i].pos.y);
        EXPECT_EQ(a.particles()[i].start.x, 3.0f);
        // The other seed may leave a different number of particles alive, so the index is checked
        // against its count before it is read.
        if (i < other.particleCount() && other.particles()[i].pos.x != a.particles()[i].pos.x) differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleSimulation, GravityMovesAndDeadParticlesAreReplacedByTheLast) {
    fx::ParticleConfig c;
    c.capacity = 3;
    c.life = 1;
    c.emissionRate = 1000;  // all three in the first step
    c.speed = 60;
    c.angle = 0;
    c.gravity = {0, -10};
    Recorder sim(c);
    // At 1000 a second, 0.1 s is due 100 particles, and the capacity cuts that to 3. They also
    // move within the step that emits them: x is 60 * 0.1 = 6 and the vertical speed is -10 * 0.1
    // = -1.
    sim.updateParticles(0.1f, {0, 0});
    ASSERT_EQ(sim.particleCount(), 3);
    EXPECT_NEAR(sim.particles()[0].pos.x, 6.0f, 1e-4);
    EXPECT_NEAR(sim.particles()[0].dir.y, -1.0f, 1e-4);
    sim.particles()[0].timeToLive = 0.05f;  // dies next step; the last takes its place
    // Without the stop, the emitter would refill the freed slot in the same step, and neither the
    // count of 2 nor the last event would hold.
    sim.stopSystem();
    sim.updateParticles(0.1f, {0, 0});
    EXPECT_EQ(sim.particleCount(), 2);
    EXPECT_EQ(sim.events.back(), "-0<2");
}

}  // namespace

#include "engine/fx/draw_context.h"
#include "engine/fx/particle_system.h"
#include "engine/scene.h"
#include "engine/test/host.h"

namespace {

TEST(ParticleSystemNode, AutoRemovedOnTheFrameItsLastParticleDies) {
    engine::test::TestHost host;
    auto c = fx::parseParticleConfig(kBurst);
    ASSERT_TRUE(c.has_value());
    auto* scene = engine::Scene::create();
    host.runScene(scene);
    fx::ParticleSystem* system = fx::ParticleSystem::createWithConfig(*c);
    ASSERT_NE(system, nullptr);
    system->setAutoRemoveOnFinish(true);
    system->setPosition(100, 100);
    scene->addChild(system);
    // The scene drops its reference when the node removes itself. This one keeps the node alive,
    // so that the loop condition and the checks after it can still read it.
    engine::RefPtr<fx::ParticleSystem> keep(system);
    int frames = 0;
    while (system->parent() && frames < 600) {
        host.step();
        ++frames;
        if (frames == 20) {
            // The particle system is the only thing in the scene that draws, and it gives one item
            // per live particle, so the two counts must match.
            fx::DrawList list = fx::buildDrawList(*scene);
            ASSERT_EQ(static_cast<int>(list.size()), system->particleCount());
            // Grouped particles move with the node: the first rose above its emitter.
            EXPECT_GT(list.items()[0].vertices[0].y, 100.0f - 8.0f);
            EXPECT_EQ(list.items()[0].blend, fx::Blend::additive());
        }
    }
    EXPECT_EQ(system->parent(), nullptr);
    // The seed fixes the frame; emission stops after 0.5 s and the last particle lives 1 s.
    EXPECT_EQ(frames, 90);
    EXPECT_FALSE(system->isRunning());
}

TEST(ParticleSystemNode, StopSystemLetsTheLastParticlesDie) {
    engine::test::TestHost host;
    fx::ParticleConfig c;
    c.capacity = 20;
    c.life = 0.5f;
    auto* scene = engine::Scene::create();
    host.runScene(scene);
    auto* system = fx::ParticleSystem::createWithConfig(c);
    scene->addChild(system);
    // 30 frames are 0.5 s, one full life, so particles are alive when emission stops. The 41
    // frames after the stop outlast that life, and so the count must reach zero.
    host.step(30);
    int live = system->particleCount();
    EXPECT_GT(live, 0);
    system->stopSystem();
    host.step(1);
    EXPECT_LE(system->particleCount(), live);
    host.step(40);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_EQ(system->parent(), scene);  // no auto-remove asked
}

// Failure to load is reported by a null result and a log line that names the path, not by an
// exception or an empty node.
TEST(ParticleSystemNode, MissingFileGivesNull) {
    engine::test::TestHost host;
    EXPECT_EQ(fx::ParticleSystem::create("particle/missing.plist"), nullptr);
    EXPECT_TRUE(host.log().contains("particle file particle/missing.plist"));
}

}  // namespace

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/fx/image.h"

namespace {

TEST(ParticleSystemNode, ReadsItsFileAndTheTextureBesideIt) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    auto dir = std::filesystem::temp_directory_path() / ("fx_particles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "particle");
    fx::Image img(8, 4);
    ASSERT_TRUE(fx::writePng((dir / "particle" / "spark.png").string(), img));
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir / "particle" / "burst.plist") << kBurst;
    engine::test::TestHost::Options o;
    o.resourceRoot = dir.string();
    {
        // The host lives in an inner scope so that it is gone before the directory it reads from
        // is deleted.
        engine::test::TestHost host(o);
        fx::ParticleSystem* system = fx::ParticleSystem::create("particle/burst.plist");
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->file(), "particle/burst.plist");
        EXPECT_EQ(system->totalParticles(), 10);
        // The plist names just spark.png, yet the image lies in particle/, so a non-zero key shows
        // that the name was resolved against the plist's own directory.
        EXPECT_NE(system->texture().key, 0u);
        EXPECT_EQ(system->textureRect(), engine::Rect(0, 0, 8, 4));
        EXPECT_TRUE(system->isBlendAdditive());
        EXPECT_EQ(system->positionType(), fx::ParticlePositionType::Grouped);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
