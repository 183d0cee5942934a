// Build mode drawn for real through the GLES 2 backend: a dragged building's colours move with
// it, a building let go where it does not fit stands on the red cushion, a selected row of walls
// is tinted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "build_mode_fixture.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"

namespace fx = engine::fx;

namespace {

using engine::Vec2;

class BuildModePixels : public buildmode_test::BuildModeTest {
protected:
    void beforeLoad() override {
        backend = fx::GlBackend::create();
        ASSERT_NE(backend, nullptr);
    }
    fx::Image frame() {
        auto image = backend->render(*scene, {0, 0, 0, 255});
        EXPECT_TRUE(image.has_value());
        return image ? *image : fx::Image();
    }
    static fx::Pixel pixel(const fx::Image& image, Vec2 world) {
        return image.at(static_cast<int>(world.x), image.height - 1 - static_cast<int>(world.y));
    }
    static int distance(fx::Pixel a, fx::Pixel b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    static bool isRed(fx::Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }
    // Red pixels over the middles of the small tiles of a footprint of w x w tiles at a tile.
    int redOver(const fx::Image& image, Base::IntPoint2D tile, int w) {
        int red = 0;
        for (int x = 0; x < 2 * w; ++x)
            for (int y = 0; y < 2 * w; ++y)
                red += isRed(pixel(image, at(Game::getMapPosOfSmallTileCenter(
                                              Base::IntPoint2D(2 * tile.x + x, 2 * tile.y + y)))));
        return red;
    }

    std::unique_ptr<fx::GlBackend> backend;
};

TEST_F(BuildModePixels, ADraggedBuildingsColourMovesWithIt) {
    Game::Building* vault = add(Game::kBuildingGoldStorage, -2, -2);
    host.step();
    const Vec2 old = vault->getMapPos();
    const fx::Image before = frame();
    const fx::Pixel building = pixel(before, at(old));
    const fx::Pixel ground = pixel(before, at(old + Vec2(600, 0)));
    ASSERT_GT(distance(building, ground), 60);

    build()->selectBuilding(vault);
    drag(at(old), at(old + Vec2(620, 20)));
    ASSERT_EQ(vault->getTilePos().x, 4);
    build()->unselectBuilding();
    host.advance(0.5);
    const fx::Image after = frame();
    // The picture is sampled at another sub-pixel place: it differs from the ground, not the old pixel.
    EXPECT_GT(distance(pixel(after, at(vault->getMapPos())), ground), 60);
    EXPECT_LT(distance(pixel(after, at(old)), ground), 40);
}

TEST_F(BuildModePixels, ABuildingLetGoWhereItDoesNotFitStandsOnTheRedCushion) {
    Game::Building* vault = add(Game::kBuildingGoldStorage, -2, -2);
    add(Game::kBuildingTownHall, 4, -2);
    build()->selectBuilding(vault);
    host.step();
    EXPECT_EQ(redOver(frame(), Base::IntPoint2D(-2, -2), 3), 0);
    drag(at(vault->getMapPos()), at(vault->getMapPos() + Vec2(620, 20)));
    ASSERT_EQ(layer->getDragState(), Game::VillageLayer::kDragDangling);
    host.step();
    EXPECT_GT(redOver(frame(), Base::IntPoint2D(4, -2), 3), 4);
}

TEST_F(BuildModePixels, ASelectedRowOfWallsIsTinted) {
    std::vector<Game::Building*> walls;
    for (int x = 0; x < 3; ++x) walls.push_back(add(Game::kBuildingWall, x, 0));
    host.step();
    const fx::Image before = frame();
    build()->selectBuilding(walls[1]);
    build()->selectWallsInARow();
    host.advance(0.3);
    const fx::Image tinted = frame();
    for (Game::Building* w : walls)
        EXPECT_GT(distance(pixel(tinted, at(w->getMapPos())), pixel(before, at(w->getMapPos()))), 30);
}

}  // namespace
