// The grey sprite and the shine batch drawn for real through the GLES 2 backend.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Misc/GraySprite.h"
#include "Widgets/GrayBatchNode.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "engine/scene.h"
#include "engine/test/host.h"

namespace fx = engine::fx;

namespace {

// Draws a grey sprite and a shining batch side by side into a small frame and checks one pixel of
// each. Both use the same picture of a single colour, so the expected values follow from one
// pixel. The picture and the shader files go into a temporary directory named after the process
// id, which must be filled before the host uses it as its resource root. Host and backend live in
// an inner block, so they are gone before the directory is deleted.
TEST(EffectsOnGl, GreySpriteAndShiningBatchPixels) {
    auto dir = std::filesystem::temp_directory_path() / ("widgets_gl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Shader");
    for (const char* f : {"Shader/GrayColorShader.fsh", "Shader/ShineColorShader.fsh"})
        std::filesystem::copy_file(std::filesystem::path(VILLAGE_RESOURCES_DIR) / f, dir / f,
                                   std::filesystem::copy_options::overwrite_existing);
    fx::Image img(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) img.set(x, y, {255, 128, 0, 255});
    ASSERT_TRUE(fx::writePng((dir / "orange.png").string(), img));

    engine::test::TestHost::Options o;
    o.frameWidth = 32;
    o.frameHeight = 16;
    o.resourceRoot = dir.string();
    {
        engine::test::TestHost host(o);
        auto backend = fx::GlBackend::create();
        ASSERT_NE(backend, nullptr);
        auto* scene = engine::Scene::create();
        GraySprite* grey = GraySprite::create("orange.png");
        ASSERT_NE(grey, nullptr);
        // Scaled by 4, the 4 x 4 picture covers 16 x 16. Centred at (8, 8) it fills the left half
        // of the frame, and the batch's child at (24, 8) fills the right.
        grey->setScale(4);
        grey->setPosition(8, 8);
        scene->addChild(grey);
        GrayBatchNode* batch = GrayBatchNode::create("orange.png");
        ASSERT_NE(batch, nullptr);
        auto* child = engine::Sprite::createWithTexture(batch->texture());
        child->setScale(4);
        child->setPosition(24, 8);
        batch->addChild(child);
        scene->addChild(batch);
        host.runScene(scene);
        batch->useColorShaderToShine();
        for (int i = 0; i < 11; ++i) batch->shineStep(1.0f / 24);  // the peak: +0.363
        auto frame = backend->render(*scene);
        ASSERT_TRUE(frame.has_value());
        fx::Pixel g = frame->at(8, 8);
        // 76.2 + 75.1 = 151.4, and blue is 0, so it adds nothing.
        EXPECT_NEAR(g.r, 151, 3);  // 0.299 x 255 + 0.587 x 128
        EXPECT_EQ(g.r, g.g);
        EXPECT_EQ(g.g, g.b);
        fx::Pixel s = frame->at(24, 8);
        // Red is full already and is clamped at 255, so the shine shows only in green and blue.
        EXPECT_EQ(s.r, 255);
        EXPECT_NEAR(s.g, 128 + 93, 3);  // 0.363 x 255 added
        EXPECT_NEAR(s.b, 93, 3);
        EXPECT_EQ(backend->renderer().stats().programsFailed, 0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
