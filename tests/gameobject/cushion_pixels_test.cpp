// The placement cushion: its plain picture where the building can be dropped, red-tinted by
// its colour program where it cannot (drawn through the GLES 2 backend); the program is made
// once and kept.
#include <gtest/gtest.h>

#include <memory>

#include "GameObject/Misc/CushionSprite.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "engine/sprite_frame.h"
#include "gameobject/shipped_scene.h"

namespace fx = engine::fx;

namespace {

class CushionPixels : public testsupport::ShippedScene {
protected:
    CushionPixels() : ShippedScene(options(600, 400)) {}
    void SetUp() override {
        backend = fx::GlBackend::create();
        ASSERT_NE(backend, nullptr);
        loadShipped();
        ASSERT_TRUE(engine::spriteFrames().addSheet("UI/build_mode.plist"));
    }
    fx::Pixel centre() {
        auto image = backend->render(*scene, {0, 0, 0, 255});
        EXPECT_TRUE(image.has_value());
        return image ? image->at(300, image->height - 1 - 200) : fx::Pixel{};
    }
    std::unique_ptr<fx::GlBackend> backend;
};

TEST_F(CushionPixels, RedWhereTheBuildingCannotBeDropped) {
    Game::CushionSprite* cushion = Game::CushionSprite::create(3);
    ASSERT_NE(cushion, nullptr);
    cushion->setPosition(300, 200);
    scene->addChild(cushion);
    EXPECT_TRUE(cushion->getCanDrop());
    const fx::Pixel plain = centre();
    EXPECT_GT(plain.g, 100);
    EXPECT_NEAR(plain.r, plain.g, 20);

    cushion->setCanDropStatus(false);
    ASSERT_NE(cushion->colourProgram(), nullptr);
    EXPECT_EQ(cushion->shaderProgram(), cushion->colourProgram());
    const fx::Pixel red = centre();
    EXPECT_GT(red.r, red.g + 60);
    EXPECT_GT(red.r, red.b + 60);

    engine::fx::ShaderProgram* program = cushion->colourProgram();
    cushion->setCanDropStatus(true);
    EXPECT_EQ(cushion->shaderProgram(), nullptr);
    const fx::Pixel again = centre();
    EXPECT_EQ(again.r, plain.r);
    EXPECT_EQ(again.g, plain.g);
    cushion->setCanDropStatus(false);
    EXPECT_EQ(cushion->shaderProgram(), program);        // made once
    EXPECT_EQ(Game::CushionSprite::create(9), nullptr);  // no frame of that width
}

}  // namespace
