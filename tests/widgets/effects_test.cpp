// Visual effect nodes: grey sprites, the shader modes of the grey batch, shakes, animated
// particles and the resolution set-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "Misc/GraySprite.h"
#include "Widgets/AnimParticleSystem.h"
#include "Widgets/GrayBatchNode.h"
#include "Widgets/ShakeNode.h"
#include "Widgets/UiResolutionSetup.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/fx/draw_context.h"
#include "engine/fx/image.h"
#include "engine/fx/shader_cache.h"
#include "engine/scene.h"
#include "engine/test/host.h"

namespace fx = engine::fx;

namespace {

// A resource root holding the game's shaders and a small picture.
struct Resources {
    // Created and filled by the constructor and deleted with all its contents by the destructor,
    // so this object must outlive the host that reads from it.
    std::filesystem::path dir;
    Resources() {
        // The process id keeps test programs that run at the same time from sharing or deleting
        // each other's files.
        dir = std::filesystem::temp_directory_path() / ("widgets_fx_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Shader");
        // Copying overwrites, so files left behind under the same process id do not make it throw.
        for (const char* f : {"Shader/GrayColorShader.fsh", "Shader/ShineColorShader.fsh"})
            std::filesystem::copy_file(std::filesystem::path(VILLAGE_RESOURCES_DIR) / f, dir / f,
                                       std::filesystem::copy_options::overwrite_existing);
        // The size matters to the particle test, which cuts this picture into frames of 8 x 8,
        // four across and two down.
        fx::Image img(32, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) img.set(x, y, {255, 128, 0, 255});
        fx::writePng((dir / "sheet.png").string(), img);
    }
    ~Resources() { std::filesystem::remove_all(dir); }
    engine::test::TestHost::Options options() const {
        engine::test::TestHost::Options o;
        o.resourceRoot = dir.string();
        return o;
    }
};

TEST(GraySpriteNode, DrawsWithTheGreyProgramAndIsNullWhenMissing) {
    Resources res;
    engine::test::TestHost host(res.options());
    EXPECT_EQ(GraySprite::create("missing.png"), nullptr);
    EXPECT_EQ(GraySprite::createWithSpriteFrameName("missing_frame.png"), nullptr);
    EXPECT_EQ(GraySprite::createWithTexture(nullptr), nullptr);
    GraySprite* s = GraySprite::create("sheet.png");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->shaderProgram(), nullptr);
    EXPECT_EQ(s->shaderProgram()->kind(), fx::ProgramKind::Grey);
    EXPECT_EQ(s->shaderProgram()->attributes().at("a_texCoord"), 2);
    auto* scene = engine::Scene::create();
    scene->addChild(s);
    // The draw list comes straight from the scene, so the choice of program can be checked without
    // a GL backend.
    fx::DrawList list = fx::buildDrawList(*scene);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.items()[0].program.get(), s->shaderProgram());
    EXPECT_EQ(list.items()[0].vertices.size(), 6u);  // one quad
}

class GrayBatch : public ::testing::Test {
protected:
    // The order of these two members counts: host_ takes its options from res_, so the files must
    // exist first, and they are deleted only after the host is gone.
    Resources res_;
    engine::test::TestHost host_{res_.options()};
};

TEST_F(GrayBatch, ShineFlashesElevenStepsUpAndReturnsToNormalAfterTwentyOne) {
    GrayBatchNode* batch = GrayBatchNode::create("sheet.png");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->capacity(), 255u);
    auto* scene = engine::Scene::create();
    host_.runScene(scene);
    scene->addChild(batch);
    batch->useColorShaderToShine();
    fx::ShaderProgram* program = batch->shaderProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->uniformValue("u_shineTag").i, 1);
    EXPECT_GE(batch->shineLocation(), 0);
    int steps = 0;
    float peak = 0;
    // The flash is over when the batch gives up the shine program, so the loop watches for that
    // change. The limit of 100 ends the loop if it never comes.
    while (batch->shaderProgram() == program && steps < 100) {
        batch->shineStep(1.0f / 24);
        ++steps;
        peak = std::max(peak, program->uniformValue("u_shine").f[0]);
    }
    // Eleven steps lead up to the peak and ten more end the flash. A peak of 0.363 after 11 steps
    // means 0.033 a step.
    EXPECT_EQ(steps, 21);
    EXPECT_NEAR(peak, 0.363f, 1e-5);
    EXPECT_EQ(batch->shaderProgram(), fx::shaders().programForKey(fx::kProgramPositionTextureColor));
    EXPECT_EQ(batch->shineTag(), 0);
    // On the scheduler: 21 steps of 1/24 s, about 0.875 s.
    batch->useColorShaderToShine();
    // 0.85 s falls just short of 21 / 24 = 0.875 s and the further 0.05 s goes just past it, so
    // the two checks enclose the moment of the change.
    host_.advance(0.85);
    EXPECT_NE(batch->shaderProgram(), fx::shaders().programForKey(fx::kProgramPositionTextureColor));
    host_.advance(0.05);
    EXPECT_EQ(batch->shaderProgram(), fx::shaders().programForKey(fx::kProgramPositionTextureColor));
}

TEST_F(GrayBatch, TintIsATriangleWaveOfFortySixStepsUntilAnotherModeIsChosen) {
    GrayBatchNode* batch = GrayBatchNode::create("sheet.png");
    ASSERT_NE(batch, nullptr);
    batch->useColorShaderToTint(Game::ShaderColor{});
    fx::ShaderProgram* program = batch->shaderProgram();
    std::vector<float> values;
    for (int i = 0; i < 100; ++i) {
        batch->tintStep(1.0f / 24);
        values.push_back(program->uniformValue("u_shine").f[0]);
    }
    // Index i holds the value after i + 1 steps of 0.016 each. Four steps up give 0.064, 23 steps
    // down give 0.064 - 23 x 0.016 = -0.304, and 23 steps up lead back to 0.064. A full wave is
    // thus 46 steps, and 100 steps cover two of them.
    EXPECT_NEAR(values[3], 0.064f, 1e-5);    // 4 steps up
    EXPECT_NEAR(values[26], -0.304f, 1e-5);  // 23 steps down
    EXPECT_NEAR(values[49], 0.064f, 1e-5);   // 23 steps up
    EXPECT_NEAR(values[72], -0.304f, 1e-5);
    EXPECT_NEAR(values[95], 0.064f, 1e-5);
    EXPECT_EQ(batch->shaderProgram(), program);  // never stops by itself
    // Up to here the steps were made by hand. On a running scene the scheduler drives the tint as
    // well, so the checks after useNormalShader also show that a tint in progress is stopped.
    auto* scene = engine::Scene::create();
    host_.runScene(scene);
    scene->addChild(batch);
    host_.advance(0.5);
    // Besides changing the program, this clears the value and the tick counter, so nothing of the
    // old wave is left over for the next mode.
    batch->useNormalShader();
    EXPECT_FLOAT_EQ(batch->shineValue(), 0.0f);
    EXPECT_EQ(batch->tickCounter(), 0);
    EXPECT_FALSE(batch->isScheduled("GrayBatchNode::tint"));
    EXPECT_EQ(batch->shaderProgram(), fx::shaders().programForKey(fx::kProgramPositionTextureColor));
}

TEST(GrayBatchNoFiles, AMissingGreyShaderFileIsAFailedCheck) {
    // The host gets no resource root here, so the shader file cannot be found.
    engine::test::TestHost host;
    auto* batch = new GrayBatchNode();
    engine::manage(batch);
    batch->useGrayShaderToGray();
    EXPECT_EQ(batch->shaderProgram(), nullptr);
    bool failedCheck = false;
    // A failed check does not end the process. It leaves a log record with this tag, so the test
    // searches the records for one.
    for (const auto& r : host.log().records()) failedCheck |= r.tag == "engine_assert";
    EXPECT_TRUE(failedCheck);
}

TEST(GrayBatchNoFiles, AMissingShineShaderFileLeavesTheSharedProgramAlone) {
    engine::test::TestHost host;
    auto* batch = new GrayBatchNode();
    engine::manage(batch);
    batch->useNormalShader();
    fx::ShaderProgram* shared = batch->shaderProgram();
    ASSERT_NE(shared, nullptr);
    // auto makes a copy, so the comparison below is with the uniforms as they were before the two
    // calls.
    auto values = shared->uniformValues();
    // Without the shader file neither mode may start. The batch still holds the standard program,
    // which other nodes use too, so writing the shine uniforms to it would reach beyond this
    // batch.
    batch->useColorShaderToTint(Game::ShaderColor{});
    batch->useColorShaderToShine();
    EXPECT_FALSE(batch->isScheduled("GrayBatchNode::tint"));
    EXPECT_FALSE(batch->isScheduled("GrayBatchNode::shine"));
    EXPECT_EQ(batch->shaderProgram(), shared);
    // An equal count shows that no uniform was added. The loop then compares the types of those
    // that were there, not their values.
    EXPECT_EQ(shared->uniformValues().size(), values.size());
    for (const auto& [name, v] : values) EXPECT_EQ(shared->uniformValue(name).type, v.type) << name;
}

TEST_F(GrayBatch, GreyModeLinksTheFileProgram) {
    GrayBatchNode* batch = GrayBatchNode::create("sheet.png");
    batch->useGrayShaderToGray();
    ASSERT_NE(batch->shaderProgram(), nullptr);
    EXPECT_TRUE(batch->shaderProgram()->isLinked());
    // 0.299 is the weight of red in the grey formula, so finding it in the source shows that the
    // program was built from the grey shader file.
    EXPECT_NE(batch->shaderProgram()->fragmentSource().find("0.299"), std::string::npos);
}

TEST(Shakes, ShakeNodeKeepsItsFirstSavedPositionAndComesBack) {
    engine::test::TestHost host;
    auto* scene = engine::Scene::create();
    host.runScene(scene);
    // The shake lasts 0.5 s and moves the node by up to 10 points in x and 6 in y.
    Base::ShakeNode* node = Base::ShakeNode::create(0.5f, 10, 6);
    node->setPosition(100, 50);
    scene->addChild(node);
    node->safeStartShake();
    host.step(10);
    EXPECT_NE(node->position(), engine::Vec2(100, 50));
    // Called in mid-shake, when the node is off its place. Saving the position again now would
    // make the shaken one the place it returns to.
    node->safeStartShake();  // restart: time reset, shaken position not saved
    EXPECT_EQ(node->getOriginalPos(), engine::Vec2(100, 50));
    EXPECT_FLOAT_EQ(node->getShakingTime(), 0.0f);
    // Starts above the largest possible bound of 10, so the last check passes only if the loop ran
    // and the bound shrank.
    float lastAmplitude = 11;
    for (int i = 0; i < 40 && node->getIsShaking(); ++i) {
        host.step();
        engine::Vec2 d = node->position() - engine::Vec2(100, 50);
        EXPECT_LE(std::fabs(d.x), 10.0f);
        EXPECT_LE(std::fabs(d.y), 6.0f);
        // The reach falls in a straight line to 0 over the 0.5 s. One frame is added back because
        // the time read here may already include the step just drawn. At 0.25 s the bound is 10 x
        // (0.25 + 0.0167) / 0.5, about 5.33.
        float bound = 10 * std::max(0.5f - node->getShakingTime() + 1.0f / 60, 0.0f) / 0.5f + 1e-3f;
        EXPECT_LE(std::fabs(d.x), bound);
        lastAmplitude = bound;
    }
    EXPECT_FALSE(node->getIsShaking());
    EXPECT_EQ(node->position(), engine::Vec2(100, 50));
    EXPECT_LT(lastAmplitude, 1.0f);
}

TEST(Shakes, ShakeScalePulsesFiveTimes) {
    engine::test::TestHost host;
    auto* scene = engine::Scene::create();
    host.runScene(scene);
    Base::ShakeScale* node = Base::ShakeScale::create();
    node->setScale(2.0f);
    scene->addChild(node);
    auto run = [&] {
        std::vector<float> scales;
        node->safeStartShake();
        for (int i = 0; i < 5; ++i) {
            node->shakeStep(0.1f);
            // -1 marks an update after which the shake is over. The node then has its own scale
            // back, which is not a pulse value.
            scales.push_back(node->getIsShaking() ? node->scale() : -1);
        }
        return scales;
    };
    // The node is not stepped by the scheduler here (the test drives the steps).
    node->unscheduleAllSelectors();
    std::vector<float> first = run();
    // The pulses are scales near 1 and not multiples of the node's own 2.0, which returns only
    // when the shake ends.
    const float firstExpected[4] = {1.0f, 1.145f, 0.980f, 1.105f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(first[i], firstExpected[i], 1e-3) << i;
    EXPECT_EQ(first[4], -1);  // the fifth update ends the shake
    EXPECT_FLOAT_EQ(node->scale(), 2.0f);
    EXPECT_EQ(node->tickCounter(), 0);
    // The second run starts high where the first started low, and every pulse goes the other way.
    // The tick counter starts at 0 again, but the direction of the pulse carries over from one run
    // to the next, so the order of the runs matters to the expected values.
    std::vector<float> second = run();
    const float secondExpected[4] = {1.15f, 0.995f, 1.130f, 0.955f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(second[i], secondExpected[i], 1e-3) << i;
    // Through the scheduler: five 0.1 s updates, then back to the saved scale.
    node->safeStartShake();
    // 0.45 s lies between the fourth update at 0.4 s and the fifth at 0.5 s, so the shake still
    // runs. The next 0.1 s takes it past the fifth.
    host.advance(0.45);
    EXPECT_TRUE(node->getIsShaking());
    host.advance(0.1);
    EXPECT_FALSE(node->getIsShaking());
    EXPECT_FLOAT_EQ(node->scale(), 2.0f);
}

TEST(Shakes, ShakeActionJittersAroundTheStartAndRestoresIt) {
    engine::test::TestHost host;
    auto* scene = engine::Scene::create();
    host.runScene(scene);
    auto* node = engine::Node::create();
    node->setPosition(10, 10);
    scene->addChild(node);
    node->runAction(ShakeAction::create(0.2f, 3));
    // 0.2 s is 12 frames. After 3 the jitter is still running and must stay within its strength of
    // 3, and after 20 more it is over and the start position must be back exactly.
    host.step(3);
    engine::Vec2 d = node->position() - engine::Vec2(10, 10);
    EXPECT_LE(std::fabs(d.x), 3.0f);
    EXPECT_LE(std::fabs(d.y), 3.0f);
    host.step(20);
    EXPECT_EQ(node->position(), engine::Vec2(10, 10));
}

TEST(AnimParticles, EveryParticleStepsThroughTheFrameGrid) {
    Resources res;
    engine::test::TestHost host(res.options());
    fx::ParticleConfig c;
    // At 1000 particles a second the first frame of 1/60 s would bring about 16, so the capacity
    // of 5 is filled in one step. The short duration then keeps new particles from taking the
    // places of dead ones.
    c.capacity = 5;
    c.life = 10;
    c.duration = 0.05f;  // one burst
    c.emissionRate = 1000;
    auto* sys = new Game::AnimParticleSystem();
    engine::manage(sys);
    ASSERT_TRUE(sys->initWithConfig(c));
    engine::Texture2D* tex = engine::textures().addImage("sheet.png");
    ASSERT_NE(tex, nullptr);
    // Frames of 8 x 8 cut the 32 x 16 picture into 32 / 8 = 4 columns and 16 / 8 = 2 rows, and 10
    // frames a second make 0.1 s each.
    sys->setTextureWithRectForAnimation(tex, engine::Rect(0, 0, 32, 16), 8, 8, 10);
    EXPECT_EQ(sys->columns(), 4);
    EXPECT_EQ(sys->rows(), 2);
    EXPECT_FLOAT_EQ(sys->secondsPerFrame(), 0.1f);
    sys->setNeedsToRemoveParticleAfterAniamtion(true);
    auto* scene = engine::Scene::create();
    host.runScene(scene);
    scene->addChild(sys);
    host.step();
    ASSERT_EQ(sys->particleCount(), 5);
    ASSERT_EQ(sys->states().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Each particle has its own place in the grid, so the expected corner is taken from its
        // own state. One frame covers 8 / 32 = 0.25 of the width and 8 / 16 = 0.5 of the height.
        const auto& s = sys->states()[i];
        const auto& uv = sys->quadUVs()[i];
        EXPECT_FLOAT_EQ(uv.u0, 8 * s.column / 32);
        EXPECT_FLOAT_EQ(uv.u1 - uv.u0, 0.25f);
        EXPECT_FLOAT_EQ(uv.v0, 8 * s.row / 16);
        EXPECT_FLOAT_EQ(uv.v1 - uv.v0, 0.5f);
    }
    // Eight frames of 0.1 s (plus up to a second of phase): every particle has wrapped the grid
    // once and, with remove-after-animation, died well before its ten-second life.
    host.advance(2.5);
    EXPECT_EQ(sys->particleCount(), 0);
    // States are matched to particles by index, so a removed particle has to take its state with
    // it.
    EXPECT_EQ(sys->states().size(), static_cast<size_t>(sys->particleCount()));
}

TEST(Resolution, ScreenHeightPicksDesignSizeDirectoriesAndScale) {
    // Both screens 640 high use the same directory despite their different widths. The scale is 1
    // except at a width of 1136, where it is 960 / 1136, about 0.845.
    struct Case {
        float w, h;
        engine::Size design;
        std::vector<std::string> dirs;
        float scale;
    } cases[] = {
        {1136, 640, {1136, 640}, {"resources-iphonehd"}, 960.0f / 1136},
        {960, 640, {960, 640}, {"resources-iphonehd"}, 1.0f},
        {1024, 768, {1024, 768}, {"resources-ipad", "resources-iphonehd"}, 1.0f},
        {2048, 1536, {2048, 1536}, {"resources-ipadhd"}, 1.0f},
        {480, 320, {480, 320}, {"resources-iphone"}, 1.0f},
    };
    for (const auto& c : cases) {
        engine::test::TestHost::Options o;
        o.frameWidth = c.w;
        o.frameHeight = c.h;
        engine::test::TestHost host(o);
        // Emptied first, so that the order read back below can only come from the set-up object.
        engine::files().setSearchResolutionsOrder({});
        // The constructor does all the work. Nothing else is called on the object, and the checks
        // read the results from the engine.
        UiResolutionSetup setup;
        EXPECT_EQ(engine::Director::instance().winSize(), c.design) << c.w << "x" << c.h;
        EXPECT_EQ(engine::files().searchResolutionsOrder(), c.dirs);
        EXPECT_FLOAT_EQ(engine::Director::instance().contentScaleFactor(), c.scale);
        EXPECT_EQ(engine::Director::instance().surface().resolutionPolicy(),
                  engine::ResolutionPolicy::ExactFit);
        EXPECT_TRUE(host.log().contains("origScreenSize:     ("));
    }
    EXPECT_EQ(availableMemory(), 0u);
    // There is no result to compare here: the call only has to return.
    printFontList();
}

}  // namespace
