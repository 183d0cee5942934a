// The generated sheets drawn for real through the GLES 2 backend: a troop and its mirror image,
// frames that change the picture, the gray and tint modes, and the building families side by
// side in their colours (written as building_families.png in the test's build directory).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

#include "Asprite/AnimSprite.h"
#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "DataManager/GameTables.h"
#include "GameObject/OnMapSprite.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "engine/scene.h"
#include "engine/test/host.h"
#include "gameobject/shipped_scene.h"

namespace fx = engine::fx;

namespace {

using Game::AnimSprite;
using Game::GameEnginePlayerManager;

int level(fx::Pixel p) { return p.r + p.g + p.b; }

class SheetPixels : public testsupport::ShippedScene {
protected:
    SheetPixels() : ShippedScene(options(900, 640)) {}
    void SetUp() override {
        // The context first: pictures are made for the textures as they are drawn.
        backend = fx::GlBackend::create();
        ASSERT_NE(backend, nullptr);
        loadShipped();
    }
    void TearDown() override {
        for (AnimSprite* s : sprites) GameEnginePlayerManager::getInstance()->removeAsprite(s, true);
        sprites.clear();
        ShippedScene::TearDown();
    }
    // A barbarian walking (level row), its batch at (x, y).
    AnimSprite* troop(float x, float y, int transform) {
        AnimSprite* s =
            GameEnginePlayerManager::getInstance()->addUnitAnimSpriteForInit(Game::kUnitBarbarian, 1);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        sprites.push_back(s);
        s->SetTransform(transform);
        s->SetAnim(4, 0, false);
        s->render();
        s->getBatchNode()->setPosition(x, y);
        scene->addChild(s->getBatchNode());
        return s;
    }
    fx::Image frame() {
        auto image = backend->render(*scene, {0, 0, 0, 255});
        EXPECT_TRUE(image.has_value());
        return image ? *image : fx::Image();
    }
    // A picture point at scene (x, y) (y up).
    static fx::Pixel at(const fx::Image& image, float x, float y) {
        return image.at(static_cast<int>(x), image.height - 1 - static_cast<int>(y));
    }

    std::unique_ptr<fx::GlBackend> backend;
    std::vector<AnimSprite*> sprites;
};

TEST_F(SheetPixels, ATroopAndItsMirrorImage) {
    troop(200, 100, 0);
    troop(600, 100, ASprite::kTransformMirrorX);
    fx::Image image = frame();
    int figure = 0, mismatched = 0;
    for (int dy = -10; dy < 70; ++dy) {
        for (int dx = -40; dx < 40; ++dx) {
            fx::Pixel drawn = at(image, 200 + dx + 0.5f, 100 + dy + 0.5f);
            fx::Pixel mirrored = at(image, 600 - dx - 0.5f, 100 + dy + 0.5f);
            if (level(drawn) > 0) ++figure;
            if (std::abs(level(drawn) - level(mirrored)) > 6) ++mismatched;
        }
    }
    EXPECT_GT(figure, 400);  // the figure and its facing mark
    EXPECT_EQ(mismatched, 0);
    // The facing mark is on the right as drawn: more of the picture right of the origin.
    int right = 0, left = 0;
    for (int dy = 0; dy < 60; ++dy)
        for (int dx = 1; dx < 40; ++dx) {
            right += level(at(image, 200 + dx, 100 + dy)) > 600;
            left += level(at(image, 200 - dx, 100 + dy)) > 600;
        }
    EXPECT_GT(right, left);
}

TEST_F(SheetPixels, APlayingAnimationChangesThePicture) {
    AnimSprite* s = troop(300, 100, 0);
    ASSERT_NE(s, nullptr);
    fx::Image before = frame();
    const int first = s->getPlayer()->GetFrame();
    host.advance(4.0 / 24);
    ASSERT_NE(s->getPlayer()->GetFrame(), first);
    fx::Image after = frame();
    EXPECT_NE(before.rgba, after.rgba);
}

TEST_F(SheetPixels, GrayHasEqualChannelsAndTheTintIsBrighter) {
    Game::OnMapSprite2* hall = Game::OnMapSprite2::create();
    hall->createBuildingAnimation(Game::kBuildingTownHall, 1);
    hall->setPosition(450, 100);
    scene->addChild(hall);
    const engine::Rect r = hall->getFrameRect();
    // The lit left face, away from the pips and the marker.
    const float x = 450 - r.size.width / 4, y = 100 + r.size.height * 0.3f;
    const fx::Pixel normal = at(frame(), x, y);
    ASSERT_GT(level(normal), 0);
    EXPECT_FALSE(normal.r == normal.g && normal.g == normal.b);

    hall->changeBuildingAnimationColorToGray();
    const fx::Pixel gray = at(frame(), x, y);
    EXPECT_EQ(gray.r, gray.g);
    EXPECT_EQ(gray.g, gray.b);
    EXPECT_GT(gray.r, 0);

    hall->changeBuildingAnimationColorToTint(Game::ShaderColor());
    host.advance(4.0 / 24);  // the pulse rises for 4 steps
    const fx::Pixel tint = at(frame(), x, y);
    EXPECT_GT(tint.g, normal.g);
    EXPECT_GT(tint.b, normal.b);
    EXPECT_GE(tint.r, normal.r);

    hall->changeBuildingAnimationColorToNormal();
    EXPECT_EQ(at(frame(), x, y), normal);
}

TEST_F(SheetPixels, BuildingFamiliesSideBySideInTheirColours) {
    // One type of each sheet family (the spell forge shares the laboratory's).
    const int types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 21};
    const float scale = 0.3f, cellW = 180, cellH = 160;
    std::vector<std::tuple<int, float, float>> samples;
    int i = 0;
    for (int type : types) {
        Game::OnMapSprite2* b = Game::OnMapSprite2::create();
        b->createBuildingAnimation(static_cast<Game::BuildingType>(type), 1);
        ASSERT_NE(b->getAnimSprite(), nullptr) << type;
        b->setBatchNodeScale(scale);
        const float ox = cellW / 2 + cellW * static_cast<float>(i % 5),
                    oy = 10 + cellH * static_cast<float>(i / 5);
        b->setPosition(ox, oy);
        scene->addChild(b);
        // The lit left face of the block, or of a wall's post (24 x 40, standing w / 4 above
        // the bottom, centred), in picture coordinates (y down from the top of the frame).
        const engine::Rect r = b->getFrameRect();
        const float w = r.size.width, h = r.size.height;
        float px = w / 4, py = w / 4 + w / 8 + (h - w / 2) / 2;
        if (type == Game::kBuildingWall) px = w / 2 - 6, py = h - w / 4 - 17;
        samples.emplace_back(type, ox + (px - w / 2) * scale, oy + (h - py) * scale);
        ++i;
    }
    fx::Image image = frame();
    EXPECT_TRUE(fx::writePng("building_families.png", image));
    std::set<std::tuple<int, int, int>> colours;
    for (const auto& [type, x, y] : samples) {
        fx::Pixel p = at(image, x, y);
        EXPECT_GT(level(p), 0) << "type " << type;
        colours.emplace(p.r, p.g, p.b);
    }
    EXPECT_EQ(colours.size(), std::size(types));
}

}  // namespace
