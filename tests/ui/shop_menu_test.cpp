// The shop menu fires an item only for a finger that stayed within 20 whole points of where it
// went down, and lets a scroll strip behind it drag.
#include <gtest/gtest.h>

#include "UI/Battle/ShopMenu.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;

// The tests add the menu to the scene themselves, so each one can choose its parent: the scene
// directly or a scroll strip. The item's callback captures this fixture, so the fixture has to
// outlive any touch that can fire it.
struct MenuFixture : ui_test::UiFixture {
    Game::ShopMenu* menu = nullptr;
    engine::ui::MenuItem* item = nullptr;
    int fired = 0;

    MenuFixture() {
        menu = Game::ShopMenu::create();
        item = engine::ui::MenuItem::create([this](engine::RefCounted*) { ++fired; });
        item->setContentSize(engine::Size(200, 200));
        item->setPosition(Vec2(300, 300));
        menu->addChild(item);
        menu->setPosition(Vec2(0, 0));
    }
    // Down at the item's centre, one move by (dx, dy), up there.
    void drag(float dx, float dy) {
        const Vec2 at = engine::test::TouchInjector::worldCentre(item);
        touch.begin(0, at);
        touch.move(0, at + Vec2(dx, dy));
        touch.end(0);
    }
};

TEST(ShopMenu, AFingerMovedLessThanTwentyWholePointsFiresTheItem) {
    MenuFixture f;
    f.scene->addChild(f.menu);
    f.host.step();
    struct Case {
        float dx, dy;
        int fires;
    };
    // The limit is exclusive: 19.9 still fires and 20 does not, on either axis and in the negative
    // direction too.
    for (const Case& c :
         {Case{19.9f, 0, 1}, Case{0, -19.9f, 1}, Case{20, 0, 0}, Case{0, -20, 0}, Case{-25, 5, 0}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // The cases share one fixture, so the count starts again from zero for each.
        f.fired = 0;
        f.drag(c.dx, c.dy);
        EXPECT_EQ(f.fired, c.fires);
        // Fired or not, the menu must let go of the item, or the next case would start from a
        // leftover selection.
        EXPECT_FALSE(f.item->isSelected());
        EXPECT_FALSE(f.menu->isTracking());
    }
}

TEST(ShopMenu, ATapWithoutAMoveFiresWhereverItEnds) {
    MenuFixture f;
    f.scene->addChild(f.menu);
    f.host.step();
    const Vec2 at = engine::test::TouchInjector::worldCentre(f.item);
    // The handlers are called directly, without the injector, so the finger can end 60 points away
    // with no move reported. The item still fires, which shows that the end position alone does
    // not cancel it.
    engine::RefPtr<engine::ui::Touch> down(engine::ui::Touch::create(0, at));
    engine::RefPtr<engine::ui::Touch> up(engine::ui::Touch::create(0, at + Vec2(60, 0)));
    ASSERT_TRUE(f.menu->onTouchBegan(down.get(), nullptr));
    f.menu->onTouchEnded(up.get(), nullptr);
    EXPECT_EQ(f.fired, 1);
}

TEST(ShopMenu, TheDefaultLetsAScrollViewBehindDragAndTheStoredPriorityWaitsForTheNextRegistration) {
    MenuFixture f;
    EXPECT_EQ(f.menu->storedTouchPriority(), -128);
    EXPECT_FALSE(f.menu->storedSwallow());
    auto* strip = engine::ui::ScrollView::create(engine::Size(600, 600));
    strip->setDirection(engine::ui::ScrollDirection::Horizontal);
    strip->setContentSize(engine::Size(2000, 600));
    strip->container()->addChild(f.menu);
    f.scene->addChild(strip);
    f.host.step();
    const float before = strip->contentOffset().x;
    const Vec2 at = engine::test::TouchInjector::worldCentre(f.item);
    f.touch.begin(0, at);
    // Twenty points is also where the menu gives up its item, so this drag scrolls and fires
    // nothing.
    f.touch.move(0, at + Vec2(-20, 0));  // past the strip's threshold
    f.touch.move(0, at + Vec2(-80, 0));
    f.touch.end(0);
    f.host.step();
    EXPECT_EQ(f.fired, 0);
    // The finger travels 80 points left; asking for more than 40 leaves room for the part spent
    // before the strip starts to follow.
    EXPECT_LT(strip->contentOffset().x, before - 40);
    // A new priority is used only when the menu registers again.
    f.menu->setTouchPriority(-200);
    EXPECT_EQ(engine::ui::touches().priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(f.menu)), -128);
    // Keeps the menu alive between leaving its parent and being added again.
    engine::RefPtr<Game::ShopMenu> hold(f.menu);
    f.menu->removeFromParent();
    strip->container()->addChild(f.menu);
    f.host.step();
    EXPECT_EQ(engine::ui::touches().priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(f.menu)), -200);
}

}  // namespace
