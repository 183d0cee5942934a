// Home building views drawn through the GLES 2 backend: a storage's fill shows, the collect icon
// stands over a full collector until it is collected, an upgrade bar fills from the left with its
// count-down, and the full sign stands over every camp.
#include <gtest/gtest.h>

#include <memory>

#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "gameobject/home_views_fixture.h"

namespace fx = engine::fx;

namespace {

using Game::BuildingSprite;

// Used as the screen size when centring and when choosing rectangles, so it has to match the size
// of the picture that is drawn.
constexpr float kWidth = 1136, kHeight = 640;

// Draws the scene before and after a change and counts the pixels that differ inside a rectangle.
// No stored pictures are compared, so the tests hold as long as the change itself is visible.
class HomeViewPixels : public testsupport::HomeViewsScene {
protected:
    void SetUp() override {
        backend = fx::GlBackend::create();
        ASSERT_NE(backend, nullptr);
        HomeViewsScene::SetUp();
    }
    // The view in the middle of the screen.
    void centre(engine::Node* view) {
        const engine::Vec2 at = view->convertToWorldSpaceAR(engine::Vec2(0, 0));
        // Moves the layer and not the view, so the map position stays as set. A view seen at (300,
        // 200) shifts the layer by (268, 120).
        layer->setPosition(layer->position() + engine::Vec2(kWidth / 2, kHeight / 2) - at);
    }
    fx::Image render() {
        auto image = backend->render(*scene);
        EXPECT_TRUE(image.has_value());
        // A failed drawing is reported above, and an empty picture stands in for it because the
        // function has to return one.
        return image ? *image : fx::Image{};
    }
    // How many pixels of a screen rectangle (y up) differ between two pictures.
    static int changed(const fx::Image& a, const fx::Image& b, engine::Rect r) {
        int n = 0;
        for (int y = static_cast<int>(r.origin.y); y < static_cast<int>(r.origin.y + r.size.height); ++y)
            for (int x = static_cast<int>(r.origin.x); x < static_cast<int>(r.origin.x + r.size.width); ++x) {
                // Parts of the rectangle outside the picture are skipped. The limits are those of
                // the first picture, so both have to be of one size.
                if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
                // Screen y runs upwards and picture rows run downwards. With a height of 640, y =
                // 0 is read from row 639.
                const fx::Pixel p = a.at(x, a.height - 1 - y), q = b.at(x, b.height - 1 - y);
                // A pixel counts once, however many of its colours differ.
                n += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        return n;
    }
    // The rectangle of a node on the screen.
    static engine::Rect onScreen(engine::Node* n) {
        const engine::Vec2 a = n->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 b =
            n->convertToWorldSpace(engine::Vec2(n->contentSize().width, n->contentSize().height));
        // The smaller corner and the absolute size are taken, so a mirrored node still gives a
        // rectangle with positive sides.
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    std::unique_ptr<fx::GlBackend> backend;
};

TEST_F(HomeViewPixels, AnEmptyAndAFullStorageLookDifferent) {
    BuildingSprite* storage = view(Game::kBuildingGoldStorage, 3);
    storage->onChangeMapPosition(engine::Vec2(1000, 1000));
    centre(storage);
    const float h = storage->getFrameRect().size.height;
    // Wider than the building and reaching further up than down. For a frame height of 100 it
    // covers x from 468 to 668 and y from 270 to 420.
    const engine::Rect body(kWidth / 2 - h, kHeight / 2 - h / 2, 2 * h, 1.5f * h);
    storage->onCurrentStorage(0, 0, 1000);
    host.step();
    const fx::Image empty = render();
    storage->onCurrentStorage(1000, 0, 1000);
    host.step();
    const fx::Image full = render();
    EXPECT_GT(changed(empty, full, body), 20);
}

TEST_F(HomeViewPixels, TheCollectIconStandsOverAFullCollectorUntilCollected) {
    BuildingSprite* mine = view(Game::kBuildingGoldCollector, 2);
    mine->onChangeMapPosition(engine::Vec2(1000, 1000));
    centre(mine);
    const fx::Image bare = render();
    mine->onPopCollectIcon(Game::kResourceGold, false);
    mine->onBeginFadeInResourceCollectIcon();
    // Gives the fade-in time to bring the icon out before the picture is taken.
    host.advance(0.3);
    const fx::Image shown = render();
    const engine::Rect icon = onScreen(mine->getCollectIcon()->getButton());
    ASSERT_GT(icon.size.width, 10);
    // At least a quarter of the button's rectangle must differ from the bare picture, so a faint
    // trace or a stray edge is not enough. After hiding, fewer than 10 pixels may still differ.
    EXPECT_GT(changed(bare, shown, icon), static_cast<int>(icon.size.width * icon.size.height / 4));
    mine->onHideResourceCollectIcon();
    host.step();
    EXPECT_LT(changed(bare, render(), icon), 10);
}

TEST_F(HomeViewPixels, AnUpgradeBarFillsFromTheLeftWithItsCountDown) {
    BuildingSprite* cannon = view(Game::kBuildingCannon, 1);
    cannon->onChangeMapPosition(engine::Vec2(1000, 1000));
    centre(cannon);
    Game::UnitProcessBarLayer* bar = attachBar(cannon);
    // Given a second time because the first call came before the bar was attached, and the bar is
    // placed through the building.
    cannon->onChangeMapPosition(engine::Vec2(1000, 1000));
    cannon->onUpgrade(5400, 75);  // a quarter done
    cannon->setVisibleOnUpgrade(5400);
    host.step();
    const fx::Image image = render();
    engine::Node* back = bar->getProcessBackNode();
    ASSERT_NE(back, nullptr);
    const engine::Rect r = onScreen(back);
    ASSERT_GT(r.size.width, 20);
    // The row through the middle of the bar, turned from screen y to a picture row as in
    // changed().
    const int y = image.height - 1 - static_cast<int>(r.origin.y + r.size.height / 2);
    // Left of the quarter mark the fill's colour, right of it the dark back.
    const fx::Pixel left = image.at(static_cast<int>(r.origin.x + r.size.width * 0.12f), y);
    // The samples lie at 12 and 70 percent of the width, one on each side of the mark at 25. A bar
    // that filled from the right would turn the comparison below around.
    const fx::Pixel right = image.at(static_cast<int>(r.origin.x + r.size.width * 0.7f), y);
    EXPECT_GT(left.r + left.g + left.b, right.r + right.g + right.b + 120);
    // The count-down text is drawn over the bar.
    engine::TextLabel* text = bar->getLabel();
    ASSERT_NE(text, nullptr);
    ASSERT_FALSE(text->string().empty());
    // The text is hidden and the scene drawn again. Pixels that change within its rectangle prove
    // that it was really drawn, which a filled string alone would not.
    bar->getLabel()->setVisible(false);
    host.step();
    EXPECT_GT(changed(image, render(), onScreen(text)), 5);
}

TEST_F(HomeViewPixels, TheFullSignStandsOverEveryCamp) {
    std::vector<BuildingSprite*> camps;
    for (float x : {800.0f, 1200.0f}) {
        BuildingSprite* camp = view(Game::kBuildingArmyCamp, 1);
        camp->onChangeMapPosition(engine::Vec2(x, 1000));
        camps.push_back(camp);
    }
    centre(camps[0]);
    // Shifts the layer left by half the distance between the camps, so that they stand evenly
    // about the middle, and down by a third of the screen, about 213, to leave room for the signs
    // above them.
    layer->setPosition(layer->position() +
                       engine::Vec2(-(camps[1]->position().x - camps[0]->position().x) / 2, -kHeight / 3));
    const fx::Image before = render();
    for (BuildingSprite* camp : camps) camp->onPopCampFullSprite();
    host.step();
    const fx::Image after = render();
    for (BuildingSprite* camp : camps) {
        engine::Node* sign = camp->childByTag(BuildingSprite::kTagCampFull);
        ASSERT_NE(sign, nullptr);
        const engine::Rect r = onScreen(sign);
        // Each sign must change a third of its own rectangle. Measuring them one by one keeps a
        // large change over one camp from making up for a missing sign over the other.
        EXPECT_GT(changed(before, after, r), static_cast<int>(r.size.width * r.size.height / 3))
            << r.origin.x << "," << r.origin.y << " " << r.size.width << "x" << r.size.height;
    }
}

}  // namespace
