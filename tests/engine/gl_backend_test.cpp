// The OpenGL ES 2 backend over EGL: programs compiled for real, draw lists rendered to pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/files.h"
#include "engine/fx/draw_context.h"
#include "engine/fx/draw_list.h"
#include "engine/fx/gl_context.h"
#include "engine/fx/image.h"
#include "engine/fx/renderer.h"
#include "engine/fx/shader.h"
#include "engine/fx/shader_cache.h"
#include "engine/log.h"
#include "support/fixture.h"
#include "support/gl_host.h"

namespace fx = engine::fx;

namespace {

// Reads a shader source from the resource directory. A file that cannot be read gives an empty
// string, so a caller that wants a clear failure checks for that before compiling.
std::string resource(const char* name) {
    auto text = engine::readFile(std::string(VILLAGE_RESOURCES_DIR) + "/" + name);
    return text ? std::string(text->begin(), text->end()) : std::string();
}

fx::Vertex vtx(float x, float y, float u, float v, fx::Pixel c = {255, 255, 255, 255}) {
    return fx::makeVertex({x, y}, u, v, engine::Color4B(c.r, c.g, c.b, c.a));
}

// The corners go in as bottom-left, bottom-right, top-left, top-right, the order addQuad expects.
// World y grows upwards while image rows run down, so v is 1 at the bottom and 0 at the top, which
// shows a picture upright. The default texture reference means a plain coloured quad.
void addRect(fx::DrawList& list, float x, float y, float w, float h, fx::Pixel c,
             const fx::TextureRef& tex = {}, fx::ShaderProgram* program = nullptr) {
    fx::Vertex q[4] = {vtx(x, y, 0, 1, c), vtx(x + w, y, 1, 1, c), vtx(x, y + h, 0, 0, c),
                       vtx(x + w, y + h, 1, 0, c)};
    list.addQuad(q, tex, program, fx::Blend::normal(), "test");
}

class GlBackend : public testsupport::Fixture<testsupport::GlHost> {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test of this fixture runs its
    // GL calls without a context.
    void SetUp() override { ASSERT_NE(context_, nullptr); }
};

// Uses plain TEST instead of the fixture, so that no context exists. Linking then still succeeds,
// and attributes, uniform locations and uniform values can be used, but the GL program name stays
// 0.
TEST(ShaderData, ProgramsStayDataWithoutAContext) {
    ASSERT_FALSE(fx::hasGlContext());
    fx::ShaderProgram* p = fx::ShaderProgram::createWithSources(fx::positionTextureColorVertexSource(),
                                                                resource("Shader/ShineColorShader.fsh"));
    p->bindStandardAttributes();
    EXPECT_TRUE(p->link());
    p->updateUniforms();
    EXPECT_EQ(p->glProgram(), 0u);
    EXPECT_EQ(p->attributes().at("a_position"), 0);
    EXPECT_EQ(p->attributes().at("a_color"), 1);
    EXPECT_EQ(p->attributes().at("a_texCoord"), 2);
    int shine = p->uniformLocation("u_shine");
    int tag = p->uniformLocation("u_shineTag");
    EXPECT_GE(shine, 0);
    EXPECT_GE(tag, 0);
    // An unknown name gives -1, the same answer as glGetUniformLocation.
    EXPECT_EQ(p->uniformLocation("u_missing"), -1);
    p->setUniform1f(shine, 0.25f);
    p->setUniform1i(tag, 1);
    EXPECT_FLOAT_EQ(p->uniformValue("u_shine").f[0], 0.25f);
    EXPECT_EQ(p->uniformValue("u_shineTag").i, 1);
    fx::DrawList list;
    fx::GlRenderer renderer;
    // Without a context the renderer returns no picture at all, rather than a blank one.
    EXPECT_FALSE(renderer.render(list, 10, 10, 10, 10).has_value());
    // No test host runs frames here, so the pool is drained by hand to let go of the program.
    engine::FramePool::current().drain();
}

TEST_F(GlBackend, CompilesTheStandardAndTheGameShaders) {
    fx::ShaderProgram* standard = fx::shaders().programForKey(fx::kProgramPositionTextureColor);
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->isLinked());
    EXPECT_NE(standard->glProgram(), 0u);
    for (const char* file : {"Shader/GrayColorShader.fsh", "Shader/ShineColorShader.fsh"}) {
        std::string source = resource(file);
        // Stops at a shader file that is missing or empty, which would otherwise appear below as a
        // puzzling link failure.
        ASSERT_FALSE(source.empty()) << file;
        fx::ShaderProgram* p =
            fx::ShaderProgram::createWithSources(fx::positionTextureColorVertexSource(), source, file);
        p->bindStandardAttributes();
        EXPECT_TRUE(p->link()) << file << ": " << p->linkLog();
        p->updateUniforms();
        EXPECT_NE(p->glProgram(), 0u);
    }
}

TEST_F(GlBackend, ASourceWithAnErrorIsAFailedLinkWithItsLog) {
    // Has to exist before link() is called, as the failure message is logged there.
    engine::LogCapture capture;
    fx::ShaderProgram* p =
        fx::ShaderProgram::createWithSources(fx::positionTextureColorVertexSource(),
                                             "void main() { gl_FragColor = undefined_thing; }\n", "broken");
    p->bindStandardAttributes();
    EXPECT_FALSE(p->link());
    EXPECT_TRUE(p->linkFailed());
    EXPECT_NE(p->linkLog().find("fragment shader"), std::string::npos) << p->linkLog();
    EXPECT_TRUE(capture.contains("ShaderProgram broken: link failed"));
    // Drawing with it is skipped, not fatal.
    fx::DrawList list;
    addRect(list, 0, 0, 4, 4, {255, 0, 0, 255}, {}, p);
    fx::GlRenderer renderer;
    auto img = renderer.render(list, 4, 4, 4, 4);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(renderer.stats().programsFailed, 1);
    // The red quad covers the whole 4 x 4 picture, so opaque black here is the cleared background
    // and proves that nothing was drawn. The frame itself still succeeds, and the failure is only
    // counted in the stats.
    EXPECT_EQ(img->at(1, 1), (fx::Pixel{0, 0, 0, 255}));
}

TEST_F(GlBackend, RendersColouredAndTexturedQuadsToPixels) {
    // Each texel has a colour of its own, so a flip or a swap of the axes would change at least
    // one of the samples below.
    auto checker = std::make_shared<fx::Image>(2, 2);
    checker->set(0, 0, {255, 0, 0, 255});
    checker->set(1, 0, {0, 255, 0, 255});
    checker->set(0, 1, {0, 0, 255, 255});
    checker->set(1, 1, {255, 255, 255, 255});
    fx::TextureRef tex{fx::newTextureKey(), checker, false};

    fx::DrawList list;
    addRect(list, 0, 0, 32, 32, {0, 0, 255, 255});           // full-screen blue
    addRect(list, 8, 8, 16, 16, {255, 255, 255, 255}, tex);  // the texture, 8 px per texel
    fx::GlRenderer renderer;
    auto img = renderer.render(list, 32, 32, 32, 32);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(renderer.stats().drawCalls, 2);
    EXPECT_EQ(img->at(2, 2), (fx::Pixel{0, 0, 255, 255}));
    // Image rows are top-down; world y grows upwards: the texture's top-left texel is at the
    // top-left of the quad.
    EXPECT_EQ(img->at(10, 10), (fx::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(img->at(20, 10), (fx::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(img->at(10, 20), (fx::Pixel{0, 0, 255, 255}));
    EXPECT_EQ(img->at(20, 20), (fx::Pixel{255, 255, 255, 255}));

    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() / ("fx_gl_backend_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "quads.png").string();
    ASSERT_TRUE(fx::writePng(path, *img));
    auto bytes = engine::readFile(path);
    ASSERT_TRUE(bytes.has_value());
    auto back = fx::decodePng(*bytes);
    ASSERT_TRUE(back.has_value());
    // PNG is lossless, so writing, reading and decoding must give back the same bytes, not merely
    // similar colours.
    EXPECT_EQ(back->rgba, img->rgba);
    std::filesystem::remove_all(dir);
}

TEST_F(GlBackend, GreyAndShinePrograms) {
    auto red = std::make_shared<fx::Image>(1, 1);
    red->set(0, 0, {255, 0, 0, 255});
    fx::TextureRef tex{fx::newTextureKey(), red, false};
    fx::ShaderProgram* grey = fx::ShaderProgram::createWithSources(fx::positionTextureColorVertexSource(),
                                                                   resource("Shader/GrayColorShader.fsh"));
    grey->bindStandardAttributes();
    ASSERT_TRUE(grey->link());
    grey->updateUniforms();
    fx::ShaderProgram* shine = fx::ShaderProgram::createWithSources(fx::positionTextureColorVertexSource(),
                                                                    resource("Shader/ShineColorShader.fsh"));
    shine->bindStandardAttributes();
    ASSERT_TRUE(shine->link());
    shine->updateUniforms();
    shine->setUniform1i(shine->uniformLocation("u_shineTag"), 1);
    // The shine value is added to the channels: 0.2 x 255 = 51 for green and blue, while red is
    // already full and stays at 255.
    shine->setUniform1f(shine->uniformLocation("u_shine"), 0.2f);

    fx::DrawList list;
    addRect(list, 0, 0, 4, 4, {255, 255, 255, 255}, tex, grey);
    addRect(list, 4, 0, 4, 4, {255, 255, 255, 255}, tex, shine);
    // Changed after the quad was recorded but before rendering. If the list looked up the uniform
    // only when drawn, green and blue would come out as 0 instead of 51.
    shine->setUniform1f(shine->uniformLocation("u_shine"), -0.2f);  // the list keeps the value of its time
    fx::GlRenderer renderer;
    auto img = renderer.render(list, 8, 4, 8, 4);
    ASSERT_TRUE(img.has_value());
    fx::Pixel g = img->at(1, 1);
    // Full red weighted by 0.299 gives 76.2. The tolerance of 2 leaves room for rounding in the
    // shader and the frame buffer.
    EXPECT_NEAR(g.r, 76, 2);  // 0.299 x 255
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    fx::Pixel s = img->at(5, 1);
    EXPECT_EQ(s.r, 255);
    EXPECT_NEAR(s.g, 51, 2);
    EXPECT_NEAR(s.b, 51, 2);
}

TEST_F(GlBackend, ScissorAndRenderTargets) {
    fx::DrawList list;
    // Limits the red square to the left half of the 8 x 8 frame. It has to be popped before the
    // last quad, which lies wholly in the right half and would be clipped away.
    list.pushScissor({0, 0, 4, 8});
    addRect(list, 0, 0, 8, 8, {255, 0, 0, 255});
    list.popScissor();
    uint64_t key = fx::newTextureKey();
    list.beginTarget(key, 4, 4);
    addRect(list, 0, 0, 4, 2, {0, 255, 0, 255});  // lower half of the target
    list.endTarget(key);
    // The reference carries no image, only the target's key, through which the renderer finds what
    // was drawn into the target. The target must therefore be recorded earlier in the list than
    // this quad.
    addRect(list, 4, 0, 4, 4, {255, 255, 255, 255}, fx::TextureRef{key, nullptr, false});
    fx::GlRenderer renderer;
    auto img = renderer.render(list, 8, 8, 8, 8);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->at(1, 1), (fx::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(img->at(6, 1), (fx::Pixel{0, 0, 0, 255}));  // clipped
    // The target's lower half (GL rows first) shows at the quad's top: a target's picture is
    // upside down until its sprite is flipped.
    EXPECT_EQ(img->at(5, 4), (fx::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(img->at(5, 7), (fx::Pixel{0, 0, 0, 255}));
    auto target = renderer.targetPixels(key);
    ASSERT_TRUE(target.has_value());
    // Pixels read back from a target are top-down like any image, so the green lower half is found
    // in the last row, 3.
    EXPECT_EQ(target->at(0, 3), (fx::Pixel{0, 255, 0, 255}));
}

}  // namespace

#include "engine/fx/gl_backend.h"
#include "engine/fx/render_target.h"
#include "engine/fx/shape_node.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/test/host.h"

namespace {

TEST(GlScene, RendersAColourLayerAndASpriteOfTheRunningScene) {
    auto dir = std::filesystem::temp_directory_path() / ("fx_gl_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    fx::Image tile(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tile.set(x, y, y < 2 ? fx::Pixel{255, 255, 0, 255} : fx::Pixel{0, 255, 255, 255});
    ASSERT_TRUE(fx::writePng((dir / "tile.png").string(), tile));

    engine::test::TestHost::Options options;
    options.frameWidth = 64;
    options.frameHeight = 32;
    // The host looks up "tile.png" below this directory, so the file is written before the sprite
    // is created.
    options.resourceRoot = dir.string();
    engine::test::TestHost host(options);
    auto backend = fx::GlBackend::create();
    ASSERT_NE(backend, nullptr);
    // Installed before the first step, so that the frame drawn there ends up in lastFrame().
    backend->install();

    auto* scene = engine::Scene::create();
    auto* layer = engine::ColorLayer::create(engine::Color4B(200, 0, 0, 255));
    scene->addChild(layer);
    engine::Sprite* sprite = engine::Sprite::create("tile.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(4);  // 16 x 16 points, centred on (32, 16)
    sprite->setPosition(32, 16);
    scene->addChild(sprite, 1);
    auto* shape = fx::ShapeNode::create();
    shape->drawPolygon({{0, 0}, {8, 0}, {8, 8}, {0, 8}}, engine::Color4F(0, 0, 1, 1), 0, {});
    scene->addChild(shape, 2);
    host.runScene(scene);
    host.step();

    ASSERT_TRUE(backend->lastFrame().has_value());
    const fx::Image& img = *backend->lastFrame();
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 32);
    EXPECT_EQ(img.at(60, 2), (fx::Pixel{200, 0, 0, 255}));     // the colour layer
    // The sprite covers image rows 8 to 23 at 4 pixels per texel. Row 11 is still in texel row 0,
    // which is yellow; row 20 is in texel row 3, which is cyan.
    EXPECT_EQ(img.at(32, 11), (fx::Pixel{255, 255, 0, 255}));  // sprite, upper half (image rows top-down)
    EXPECT_EQ(img.at(32, 20), (fx::Pixel{0, 255, 255, 255}));  // sprite, lower half
    EXPECT_EQ(img.at(2, 29), (fx::Pixel{0, 0, 255, 255}));     // the shape at the lower-left corner
    EXPECT_TRUE(backend->writeLastFrame((dir / "frame.png").string()));
    EXPECT_TRUE(std::filesystem::exists(dir / "frame.png"));
    // The backend is taken out before it is destroyed, while the host is still alive; the host
    // goes only at the end of the test.
    backend->uninstall();
    backend.reset();
    std::filesystem::remove_all(dir);
}

TEST(RenderTargetNode, CapturesDrawsAndFailsWhenToldTo) {
    engine::test::TestHost host;
    fx::RenderTarget::setFailCreation(true);
    EXPECT_EQ(fx::RenderTarget::create(10, 10), nullptr);
    // The switch is static, so it must be turned off again or later create() calls would go on
    // failing.
    fx::RenderTarget::setFailCreation(false);
    EXPECT_EQ(fx::RenderTarget::create(0, 10), nullptr);
    fx::RenderTarget* target = fx::RenderTarget::create(10, 10);
    ASSERT_NE(target, nullptr);
    auto* dot = fx::ShapeNode::create();
    dot->drawDot({0, 0}, 2, engine::Color4F(1, 1, 1, 1));
    dot->setPosition(5, 5);
    target->begin();
    // Drawing into a target goes between begin() and end(), and is recorded in the target's own
    // list rather than in the scene's.
    target->drawNode(*dot);
    target->end();
    ASSERT_EQ(target->draws().size(), 1u);
    // A dot of radius 2 centred at x = 5 starts at 5 - 2 = 3, which shows that the node's position
    // was applied.
    EXPECT_FLOAT_EQ(target->draws().items()[0].vertices[0].x, 3.0f);
    // Drawing the target's sprite puts the picture into the list once, before the quad.
    auto* scene = engine::Scene::create();
    scene->addChild(target->sprite());
    fx::DrawList list = fx::buildDrawList(*scene);
    // The four items are the target's begin, the recorded dot, the target's end and the sprite's
    // quad. The quad refers to the target through the same key.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.items()[0].kind, fx::DrawKind::TargetBegin);
    EXPECT_EQ(list.items()[2].kind, fx::DrawKind::TargetEnd);
    EXPECT_EQ(list.items()[3].texture.key, list.items()[0].targetKey);
}

TEST_F(GlBackend, TexturesAndTargetsNoLongerDrawnAreFreed) {
    auto picture = std::make_shared<fx::Image>(2, 2);
    fx::DrawList shown;
    addRect(shown, 0, 0, 4, 4, {255, 255, 255, 255}, fx::TextureRef{fx::newTextureKey(), picture, false});
    uint64_t target = fx::newTextureKey();
    shown.beginTarget(target, 4, 4);
    addRect(shown, 0, 0, 4, 4, {0, 255, 0, 255});
    shown.endTarget(target);
    addRect(shown, 4, 0, 4, 4, {255, 255, 255, 255}, fx::TextureRef{target, nullptr, false});
    fx::GlRenderer renderer;
    ASSERT_TRUE(renderer.render(shown, 8, 8, 8, 8).has_value());
    // One entry is the picture and the other the target's texture. Rendering the same list again
    // must neither add entries nor upload the picture a second time.
    EXPECT_EQ(renderer.cachedTextures(), 2u);
    ASSERT_TRUE(renderer.render(shown, 8, 8, 8, 8).has_value());
    EXPECT_EQ(renderer.cachedTextures(), 2u);
    EXPECT_EQ(renderer.stats().texturesUploaded, 0);  // the same picture stays on the GPU
    fx::DrawList plain;
    addRect(plain, 0, 0, 8, 8, {255, 0, 0, 255});
    ASSERT_TRUE(renderer.render(plain, 8, 8, 8, 8).has_value());
    // One frame that uses neither is enough to free both, after which the target's pixels can no
    // longer be read back.
    EXPECT_EQ(renderer.cachedTextures(), 0u);
    EXPECT_FALSE(renderer.targetPixels(target).has_value());
}

TEST(GlScene, ATextureIsUploadedOncePerReloadAndANewOneShowsItsOwnPixels) {
    auto dir = std::filesystem::temp_directory_path() / ("fx_gl_upload_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    fx::Image red(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) red.set(x, y, fx::Pixel{255, 0, 0, 255});
    ASSERT_TRUE(fx::writePng((dir / "red.png").string(), red));

    engine::test::TestHost::Options options;
    options.frameWidth = 16;
    options.frameHeight = 16;
    options.resourceRoot = dir.string();
    engine::test::TestHost host(options);
    auto backend = fx::GlBackend::create();
    ASSERT_NE(backend, nullptr);
    backend->install();
    // Refers into the backend, so it must not be used after backend.reset() below.
    fx::GlRenderer& renderer = backend->renderer();

    auto* scene = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::create("red.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(4);  // fills the frame
    sprite->setPosition(8, 8);
    scene->addChild(sprite);
    host.runScene(scene);
    host.step();
    ASSERT_TRUE(backend->lastFrame().has_value());
    EXPECT_EQ(backend->lastFrame()->at(8, 8), (fx::Pixel{255, 0, 0, 255}));
    // The stats describe the latest frame only, which is why the same counter is expected to be 0
    // in the following frames.
    EXPECT_EQ(renderer.stats().texturesUploaded, 1);
    // A bare address, kept only to check that later calls return the same picture object.
    const fx::Image* picture = fx::imageOfTexture(*sprite->texture()).get();
    for (int frame = 0; frame < 3; ++frame) {
        host.step();
        EXPECT_EQ(renderer.stats().texturesUploaded, 0) << "frame " << frame;
        EXPECT_EQ(renderer.cachedTextures(), 1u);
        EXPECT_EQ(backend->lastFrame()->at(8, 8), (fx::Pixel{255, 0, 0, 255}));
    }
    EXPECT_EQ(fx::imageOfTexture(*sprite->texture()).get(), picture);  // shared, not copied per frame

    // A reload (lost context) gives the texture a new key: uploaded again, the old one freed.
    uint64_t before = fx::textureKeyOf(sprite->texture());
    engine::textures().reloadAll();
    EXPECT_NE(fx::textureKeyOf(sprite->texture()), before);
    host.step();
    EXPECT_EQ(renderer.stats().texturesUploaded, 1);
    EXPECT_EQ(renderer.cachedTextures(), 1u);
    EXPECT_EQ(backend->lastFrame()->at(8, 8), (fx::Pixel{255, 0, 0, 255}));
    host.step();
    EXPECT_EQ(renderer.stats().texturesUploaded, 0);

    // The texture freed and a new one made (perhaps at the same address): its own pixels show.
    uint64_t oldKey = fx::textureKeyOf(sprite->texture());
    sprite->removeFromParent();
    engine::textures().removeAllTextures();
    // The node tree, the texture cache and the frame pool may each hold a reference, so all three
    // are cleared to have the old texture freed before the new one is made.
    engine::FramePool::current().drain();
    std::vector<uint8_t> blue(4 * 4 * 4);
    // The vector starts zeroed, so setting bytes 2 and 3 of each RGBA pixel gives opaque blue.
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    // Holds a reference of the test's own, so the texture stays alive through the frames and
    // checks that follow.
    engine::RefPtr<engine::Texture2D> fresh(
        engine::Texture2D::createWithPixels(4, 4, engine::PixelFormat::RGBA8888, blue.data(), blue.size()));
    ASSERT_NE(fresh, nullptr);
    // A key derived from the address could repeat here and make the renderer show the old red
    // picture.
    EXPECT_NE(fx::textureKeyOf(fresh.get()), oldKey);
    engine::Sprite* other = engine::Sprite::createWithTexture(fresh.get());
    ASSERT_NE(other, nullptr);
    other->setScale(4);
    other->setPosition(8, 8);
    scene->addChild(other);
    host.step();
    EXPECT_EQ(renderer.stats().texturesUploaded, 1);
    EXPECT_EQ(backend->lastFrame()->at(8, 8), (fx::Pixel{0, 0, 255, 255}));

    // Render targets keep keys of their own, apart from texture keys.
    fx::RenderTarget* target = fx::RenderTarget::create(4, 4);
    ASSERT_NE(target, nullptr);
    // Target keys start at 2^62 and texture keys stay below it, so the two can share one key space
    // in the renderer without colliding.
    EXPECT_GE(target->textureKey(), 1ULL << 62);
    EXPECT_LT(fx::textureKeyOf(target->texture()), 1ULL << 62);

    backend->uninstall();
    backend.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
