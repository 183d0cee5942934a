// The two-level shop frame's grid and flip on the virtual clock, its first level's buttons, and
// the screen mask stretched over the visible area.
#include <gtest/gtest.h>

#include <cmath>

#include "UI/MaskLayer.h"
#include "UI/Shop/UIShopLayer.h"
#include "engine/director.h"
#include "engine/surface.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using Game::UIShopLevel2Item;
using Game::UIShopScrollView;
using ui_test::UiFixture;

// Rows and height go into setScrollSize. Column and row are the expected place of `index`: column
// is index / rows, row is the remainder, so index 5 with 2 rows gives column 2, row 1.
struct GridCase {
    int rows;
    float height;
    int index, column, row;
};

TEST(ShopFrame, TheGridPlacesItemsColumnByColumnWithRowZeroOnTop) {
    UiFixture f;
    for (const GridCase& c :
         {GridCase{2, 230, 0, 0, 0}, GridCase{2, 230, 1, 0, 1}, GridCase{2, 230, 5, 2, 1},
          GridCase{3, 345, 4, 1, 1}, GridCase{3, 345, 8, 2, 2}, GridCase{1, 115, 3, 3, 0}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, index " + std::to_string(c.index));
        UIShopScrollView* v = UIShopScrollView::create(Size(600, c.height));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->getRowCount(), 2);  // the default
        v->setScrollSize(c.rows, Size(600, c.height));
        const float r = static_cast<float>(c.rows);
        // The height is shared among the rows and rows + 1 gaps of 0.15 item height each. For 2
        // rows in 230 that is 230 / 2.45, about 93.9, which makes an item about 125.2 wide.
        const float h = c.height / (r + 0.15f * (r + 1));
        EXPECT_FLOAT_EQ(v->getItemHeight(), h);
        EXPECT_FLOAT_EQ(v->getItemWidth(), h / 0.75f);
        EXPECT_FLOAT_EQ(v->getPaddingX(), 0.15f * h);
        // Vertical gaps are 0.85 of the horizontal ones, so the rows don't quite fill the height:
        // 2 items and 3 gaps take about 223.7 of 230.
        EXPECT_FLOAT_EQ(v->getPaddingY(), 0.15f * h * 0.85f);
        EXPECT_EQ(v->getCellSize(), Size(h / 0.75f, h));
        EXPECT_EQ(v->indexToColRow(c.index), (std::pair<int, int>{c.column, c.row}));
        const Vec2 p = v->indexToPosition(c.index);
        EXPECT_FLOAT_EQ(p.x, v->getPaddingX() + c.column * (v->getPaddingX() + v->getItemWidth()));
        // y counts from the bottom, so the row is turned round: with 2 rows, row 0 lies one step
        // up at about 117.8 and row 1 at the bottom gap, about 12.0.
        EXPECT_FLOAT_EQ(p.y,
                        v->getPaddingY() + (c.rows - 1 - c.row) * (v->getPaddingY() + v->getItemHeight()));
    }
    // Each added item widens the content to hold its column.
    UIShopScrollView* v = UIShopScrollView::create(Size(600, 230));
    v->setScrollSize(2, Size(600, 230));
    const float step = v->getPaddingX() + v->getItemWidth();
    // With 2 rows the first two items share column 0 and the third opens column 1, so the width
    // stays at about 153.3 and then grows to 292.6.
    const float widths[] = {step + v->getPaddingX(), step + v->getPaddingX(), 2 * step + v->getPaddingX()};
    for (float width : widths) {
        Node* item = Node::create();
        v->addItem(item);
        EXPECT_FLOAT_EQ(v->contentSize().width, width);
        EXPECT_EQ(item->position(), v->indexToPosition(static_cast<int>(v->items().size()) - 1));
    }
    EXPECT_EQ(v->items().size(), 3u);
}

TEST(ShopFrame, ABuildingCellFlipsInTwoTenthsOfASecond) {
    UiFixture f;
    auto* cell =
        dynamic_cast<Game::UIShopLevel2ItemBuilding*>(Game::readShopFrameLayout("ShopUILv2ItemBuilding"));
    ASSERT_NE(cell, nullptr);
    f.scene->addChild(cell);
    ASSERT_NE(cell->flipSideA(), nullptr);
    ASSERT_NE(cell->infoButton(), nullptr);
    using S = UIShopLevel2Item;
    EXPECT_EQ(cell->flipState(), S::kFront);
    // The states expected in the first half of a flip, in its second half and after it.
    struct Flip {
        S::FlipState out, in, end;
    };
    // Front to back by the info button; back to front (the button hidden there) by its callback.
    for (const Flip& c :
         {Flip{S::kFrontOut, S::kBackIn, S::kBack}, Flip{S::kBackOut, S::kFrontIn, S::kFront}}) {
        SCOPED_TRACE(static_cast<int>(c.end));
        // On the back the info button is hidden and can't be tapped, so the second flip calls the
        // handler itself.
        if (cell->infoButton()->isVisible())
            f.touch.tapNode(cell->infoButton());
        else
            cell->onInfoClicked(nullptr, ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(cell->flipState(), c.out);
        EXPECT_FLOAT_EQ(cell->flipClock(), 0);
        // The steps add up to 0.05, 0.11 and 0.21 seconds: before the halfway point at 0.1, just
        // past it, and past the end at 0.2. None falls on a boundary, where rounding could decide
        // the state.
        f.host.advance(0.05f);
        EXPECT_EQ(cell->flipState(), c.out);
        EXPECT_LT(cell->scaleX(), 1);
        f.host.advance(0.06f);
        EXPECT_EQ(cell->flipState(), c.in);
        f.host.advance(0.1f);
        EXPECT_EQ(cell->flipState(), c.end);
        EXPECT_FLOAT_EQ(cell->flipClock(), S::kFlipSeconds);  // held
        EXPECT_NEAR(cell->scaleX(), 1, 1e-5);
        const bool back = c.end == S::kBack;
        EXPECT_EQ(cell->flipSideA()->isVisible(), !back);
        EXPECT_EQ(cell->infoButton()->isVisible(), !back);
        f.host.advance(0.5);
        EXPECT_FLOAT_EQ(cell->flipClock(), S::kFlipSeconds);  // the update stopped
        EXPECT_EQ(cell->flipState(), c.end);
    }
    // Both flips pass through the same handler, one by the tap and one by the direct call.
    EXPECT_EQ(f.host.log().count("UIShopLevel2ItemBuilding::onInfoClicked"), 2u);
}

TEST(ShopFrame, EachCategoryButtonLeavesTheFirstLevel) {
    UiFixture f;
    const char* names[] = {"onTreasureClicked", "onResourcesClicked", "onHeroClicked",
                           "onArmyClicked",     "onDefensesClicked",  "onShieldClicked"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        // A new shop for each button, because a tap removes the first level and backToLevel1()
        // doesn't bring it back here.
        auto* shop = dynamic_cast<Game::UIShopLayer*>(Game::readShopFrameLayout("ShopUILayer"));
        ASSERT_NE(shop, nullptr);
        f.scene->addChild(shop);
        ASSERT_NE(shop->level1Part(), nullptr);
        EXPECT_EQ(shop->level1Part()->zOrder(), 2);
        // The order in which the buttons are found in the tree has to match `names`, since the
        // index links the two.
        auto buttons = test::findAllOf<ui::Button>(shop->level1Part());
        ASSERT_EQ(buttons.size(), 6u);
        f.touch.tapNode(buttons[static_cast<size_t>(i)]);
        f.host.step();
        EXPECT_EQ(shop->level1Part(), nullptr);
        EXPECT_TRUE(shop->children().empty());
        EXPECT_TRUE(f.host.log().contains(std::string("UIShopLayer::") + names[i]));
        shop->backToLevel1();  // nothing to go back from: the second level is never filled
        EXPECT_EQ(shop->level2Part(), nullptr);
        // Clears the scene so that the next shop's buttons are tapped without this one in the way.
        shop->removeFromParent();
    }
}

TEST(ScreenMask, TheSpriteCoversTheVisibleAreaWithAMargin) {
    UiFixture f;
    auto& surface = Director::instance().surface();
    surface.setFrameSize(1136, 640);
    surface.setDesignResolution(1136, 640, ResolutionPolicy::ExactFit);
    auto* mask = dynamic_cast<Game::MaskLayer*>(Game::MaskLayer::initMaskLayer());
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->maskSprite(), nullptr);
    EXPECT_EQ(mask->maskSprite()->contentSize(), Size(568, 320));
    // The sprite is half the screen in each direction, so a scale of 2 would just cover it. The
    // expected values add 5 units to each side length: 1136 + 5 = 1141 and 640 + 5 = 645.
    EXPECT_FLOAT_EQ(mask->maskSprite()->scaleX(), 1141.0f / 568);
    EXPECT_FLOAT_EQ(mask->maskSprite()->scaleY(), 645.0f / 320);
}

}  // namespace
