/*
 * Drives buttons and menus with injected touches and checks what they report. A fixture puts a
 * button or a menu into a running scene; the injector then sends the phases of a touch through the
 * engine's dispatcher, and the test compares the recorded event codes or item names, in order,
 * with the expected list. Other tests check sizes, nine-slice patches and which picture is
 * visible. A host must exist before any node is created and must outlive it, so it comes first in
 * each fixture and test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/test/host.h"
#include "engine/test/touch_injector.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"
#include "engine/ui/nine_slice.h"

namespace {

using namespace engine;
using namespace engine::ui;
using engine::test::TestHost;
using engine::test::TouchInjector;

// One 100 x 40 button in a running scene, with its events recorded in order. The callback holds
// this, so the fixture has to stay where it was built.
struct Fixture {
    TestHost host;
    Scene* scene = Scene::create();
    // Each event is one bit, so a mask can select several: 1 down, 2 drag inside, 4 drag outside,
    // 8 drag enter, 16 drag exit, 32 up inside, 64 up outside, 128 cancel.
    std::vector<unsigned> events;
    Button* button = nullptr;

    Fixture() {
        host.runScene(scene);
        button = Button::create(NineSlice::createWithSize(Size(100, 40)));
        button->setPosition(Vec2(200, 200));  // box 150..250 x 180..220
        button->addTarget(
            nullptr, [this](RefCounted*, ControlEvent e) { events.push_back(static_cast<unsigned>(e)); },
            kAllControlEvents);
        scene->addChild(button);
    }
};

TEST(Controls, TapSendsTouchDownThenTouchUpInside) {
    Fixture f;
    TouchInjector in;
    in.begin(0, Vec2(200, 200));
    EXPECT_TRUE(f.button->isHighlighted());
    EXPECT_EQ(f.button->state(), ControlState::Highlighted);
    in.end(0);
    EXPECT_EQ(f.events, (std::vector<unsigned>{1, 32}));
    EXPECT_FALSE(f.button->isHighlighted());
    EXPECT_EQ(f.button->state(), ControlState::Normal);
}

// Off the stage a pressed control never hears its touch end: it must not come back pressed.
TEST(Controls, LeavingTheStageMidTouchReleasesTheControl) {
    Fixture f;
    // The scene gives up its reference on removal; this one keeps the button alive so that it can
    // be examined and added again.
    RefPtr<Button> keep(f.button);
    TouchInjector in;
    in.begin(0, Vec2(200, 200));
    ASSERT_TRUE(f.button->isPushed());
    f.button->removeFromParent();
    EXPECT_FALSE(f.button->isPushed());
    EXPECT_FALSE(f.button->isHighlighted());
    in.end(0);
    // The late touch end adds nothing, neither an up inside nor a cancel: only the touch down was
    // reported.
    EXPECT_EQ(f.events, (std::vector<unsigned>{1}));
    f.scene->addChild(f.button);
    EXPECT_EQ(f.button->state(), ControlState::Normal);
}

// The button spans x 150..250. Crossing its edge sends exit or enter once, and further moves send
// a drag event for the side they are on: 205 gives 2, 400 gives 16, 410 gives 4, and the return to
// 200 gives 8.
TEST(Controls, DragOutAndBackIn) {
    Fixture f;
    TouchInjector in;
    in.begin(0, Vec2(200, 200));
    in.move(0, Vec2(205, 200));  // inside
    in.move(0, Vec2(400, 200));  // leaves
    in.move(0, Vec2(410, 200));  // still outside
    in.move(0, Vec2(200, 210));  // back
    in.end(0);
    EXPECT_EQ(f.events, (std::vector<unsigned>{1, 2, 16, 4, 8, 32}));
}

// Where the finger is at the end decides the last event: 64 outside, although the touch began
// inside. A cancelled touch sends 128 and no up event, and it must also clear the pushed state.
TEST(Controls, ReleaseOutsideAndCancel) {
    Fixture f;
    TouchInjector in;
    in.begin(0, Vec2(200, 200));
    in.move(0, Vec2(400, 200));
    in.end(0);
    EXPECT_EQ(f.events, (std::vector<unsigned>{1, 16, 64}));
    f.events.clear();
    in.begin(1, Vec2(200, 200));
    in.cancel(1);
    EXPECT_EQ(f.events, (std::vector<unsigned>{1, 128}));
    EXPECT_FALSE(f.button->isPushed());
}

// Three taps are refused, for a point outside, a disabled button and a hidden scene. The last tap
// shows that the same button answers again once both settings are restored.
TEST(Controls, TouchIsClaimedOnlyInsideEnabledVisibleButtons) {
    Fixture f;
    TouchInjector in;
    in.tap(Vec2(10, 10));
    EXPECT_TRUE(f.events.empty());
    f.button->setEnabled(false);
    in.tap(Vec2(200, 200));
    EXPECT_TRUE(f.events.empty());
    f.button->setEnabled(true);
    f.scene->setVisible(false);  // an invisible ancestor
    in.tap(Vec2(200, 200));
    EXPECT_TRUE(f.events.empty());
    f.scene->setVisible(true);
    in.tap(Vec2(200, 200));
    EXPECT_EQ(f.events, (std::vector<unsigned>{1, 32}));
}

TEST(Controls, ButtonZoomsOnTouchDownAndBack) {
    Fixture f;
    TouchInjector in;
    in.begin(0, Vec2(200, 200));
    // The comparison is with the exact end scale, so the zoom has to be finished within four
    // frames, about 0.067 s.
    f.host.step(4);
    EXPECT_FLOAT_EQ(f.button->scaleX(), Button::kZoomScale);
    in.end(0);
    f.host.step(4);
    EXPECT_FLOAT_EQ(f.button->scaleX(), 1.0f);
}

// A new priority has to reach the dispatcher for a button that is already registered, and leaving
// the scene has to take the registration away.
TEST(Controls, TouchPriorityMovesTheRegistration) {
    Fixture f;
    EXPECT_EQ(touches().priorityOf(f.button), 0);
    f.button->setTouchPriority(-171);
    EXPECT_EQ(touches().priorityOf(f.button), -171);
    f.button->removeFromParent();
    EXPECT_FALSE(touches().isRegistered(static_cast<TargetedTouchHandler*>(f.button)));
}

TEST(Controls, ButtonSizeFollowsTheBackgroundOrTheTitle) {
    TestHost host;
    Button* fixed = Button::create(NineSlice::createWithSize(Size(80, 30)));
    EXPECT_EQ(fixed->contentSize(), Size(80, 30));
    // With a fixed size the background is stretched along with the button, so the picture and the
    // content size stay equal.
    fixed->setPreferredSize(Size(120, 50));
    EXPECT_EQ(fixed->contentSize(), Size(120, 50));
    EXPECT_EQ(fixed->currentBackground()->contentSize(), Size(120, 50));
    // Adjusted: the title (10 characters of size 20 = 100 x 25) plus the margins, at least the preferred
    // size.
    Button* titled = Button::create("abcdefghij", NineSlice::createWithSize(Size(10, 10)));
    titled->setMargins(10, 5);
    // A preferred size of zero leaves the title and its margins to decide. Each margin counts on
    // both sides: 10 adds 20 to the width and 5 adds 10 to the height. The expected size is built
    // from the measured title, so it does not depend on font metrics.
    titled->setPreferredSize(Size(0, 0));
    Size s = titled->contentSize();
    Size title = titled->titleLabel()->contentSize();
    EXPECT_EQ(s, Size(title.width + 20, title.height + 10));
}

// Exactly one background is shown at a time. A state without a picture of its own falls back to
// the normal one, so a new state must never leave the button blank.
TEST(Controls, HighlightedBackgroundShowsWhilePressed) {
    Fixture f;
    NineSlice* normal = f.button->currentBackground();
    NineSlice* pressed = NineSlice::createWithSize(Size(100, 40));
    f.button->setBackgroundForState(pressed, ControlState::Highlighted);
    EXPECT_EQ(f.button->currentBackground(), normal);
    TouchInjector in;
    in.begin(0, Vec2(200, 200));
    EXPECT_EQ(f.button->currentBackground(), pressed);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    in.end(0);
    EXPECT_EQ(f.button->currentBackground(), normal);
    f.button->setEnabled(false);
    EXPECT_EQ(f.button->state(), ControlState::Disabled);
    EXPECT_EQ(f.button->currentBackground(), normal);  // no disabled picture: the normal one
}

// Patches are numbered row by row from the top left, with y pointing up, so the top row starts at
// 100 - 20 = 80. Caps keep their size and the centre takes the rest: 200 - 30 - 30 = 140 by 100 -
// 20 - 20 = 60.
TEST(Controls, NineSlicePatches) {
    TestHost host;
    // A 90 x 60 picture with the centre (30, 20, 30, 20): caps 30 left and right, 20 top and bottom.
    NineSlice* s = NineSlice::createWithSize(Size(90, 60), Rect(30, 20, 30, 20));
    s->setPreferredSize(Size(200, 100));
    EXPECT_EQ(s->patchRect(0), Rect(0, 80, 30, 20));    // top-left
    EXPECT_EQ(s->patchRect(4), Rect(30, 20, 140, 60));  // centre
    EXPECT_EQ(s->patchRect(8), Rect(170, 0, 30, 20));   // bottom-right
    // Without a centre rectangle the picture is cut into thirds: 90 / 3 = 30 and 60 / 3 = 20.
    NineSlice* thirds = NineSlice::createWithSize(Size(90, 60));
    EXPECT_FLOAT_EQ(thirds->capLeft(), 30);
    EXPECT_FLOAT_EQ(thirds->capTop(), 20);
    EXPECT_FLOAT_EQ(thirds->capBottom(), 20);
    EXPECT_EQ(NineSlice::createWithFrameName("no-such-frame.png"), nullptr);
}

// A menu in a running scene whose items add their name to fired. Items are 100 x 100 around their
// position, so one at x = 100 spans 50..150.
struct MenuFixture {
    TestHost host;
    Scene* scene = Scene::create();
    std::vector<std::string> fired;
    Menu* menu = nullptr;

    // Needs the menu to exist, so it can be called only after the constructor has run. A higher z
    // lies on top.
    MenuItem* item(const std::string& name, Vec2 pos, int z) {
        MenuItem* it = MenuItem::create([this, name](RefCounted*) { fired.push_back(name); });
        it->setContentSize(Size(100, 100));
        it->setPosition(pos);
        menu->addChild(it, z);
        return it;
    }
    MenuFixture() {
        host.runScene(scene);
        menu = Menu::create();
        menu->setPosition(Vec2(0, 0));
        scene->addChild(menu);
    }
};

// At x = 130 the three items overlap. The disabled one on top is passed over rather than blocking
// the touch, so the next highest, middle, is selected at touch down and fires at the end.
TEST(Menus, OnlyTheTopmostEnabledItemFiresOnTouchEnd) {
    MenuFixture f;
    f.item("bottom", Vec2(100, 100), 0);
    f.item("middle", Vec2(120, 100), 1);
    MenuItem* top = f.item("top", Vec2(140, 100), 2);
    top->setEnabled(false);
    TouchInjector in;
    in.begin(0, Vec2(130, 100));  // under all three
    EXPECT_TRUE(f.fired.empty());
    EXPECT_TRUE(f.menu->selectedItem() && f.menu->selectedItem()->isSelected());
    in.end(0);
    EXPECT_EQ(f.fired, (std::vector<std::string>{"middle"}));
}

// Selection follows the finger: 250 lies between a (50..150) and b (350..450), so nothing is
// selected there, and at 410 it moves to b. The item under the finger at the end fires, not the
// one where the touch began.
TEST(Menus, MovingOffTheItemFiresNothing) {
    MenuFixture f;
    MenuItem* a = f.item("a", Vec2(100, 100), 0);
    f.item("b", Vec2(400, 100), 0);
    TouchInjector in;
    in.begin(0, Vec2(100, 100));
    in.move(0, Vec2(250, 100));
    EXPECT_FALSE(a->isSelected());
    in.move(0, Vec2(410, 100));
    in.end(0);
    EXPECT_EQ(f.fired, (std::vector<std::string>{"b"}));
    in.tap(Vec2(700, 500));  // no item: the menu declines
    EXPECT_EQ(f.fired.size(), 1u);
}

// Lower numbers are asked first, so the menu sees a touch before the handler at 0. A touch on an
// item is swallowed and seen stays 0; a touch beside it is declined and travels on.
TEST(Menus, MenuRegistersAtMinus128Swallowing) {
    MenuFixture f;
    f.item("a", Vec2(100, 100), 0);
    EXPECT_EQ(touches().priorityOf(static_cast<TargetedTouchHandler*>(f.menu)), Menu::kDefaultPriority);
    struct Below : TargetedTouchHandler {
        bool onTouchBegan(Touch*, TouchEvent*) override {
            ++seen;
            return true;
        }
        int seen = 0;
    } below;
    touches().addTargeted(&below, 0, false);
    TouchInjector in;
    in.tap(Vec2(100, 100));
    EXPECT_EQ(below.seen, 0);
    in.tap(Vec2(700, 500));
    EXPECT_EQ(below.seen, 1);
}

// A menu taken off the stage in the middle of a touch never hears that touch end; back on the
// stage it must answer the next touch.
TEST(Menus, LeavingTheStageMidTouchDropsTheTouch) {
    MenuFixture f;
    MenuItem* a = f.item("a", Vec2(100, 100), 0);
    // Keeps the menu and its item alive between the removal and the second addChild.
    RefPtr<Menu> keep(f.menu);
    TouchInjector in;
    in.begin(0, Vec2(100, 100));
    ASSERT_TRUE(f.menu->isTracking());
    f.menu->removeFromParent();
    EXPECT_FALSE(f.menu->isTracking());
    EXPECT_FALSE(a->isSelected());
    in.end(0);
    EXPECT_TRUE(f.fired.empty());
    f.scene->addChild(f.menu);
    // A menu that still believed it was tracking the old touch would refuse this one.
    in.tap(Vec2(100, 100));
    EXPECT_EQ(f.fired, (std::vector<std::string>{"a"}));
}

// Only the normal picture has a size, so the item's 40 x 20 must come from it. One picture is
// visible at a time, and the item is unselected before it is disabled so that each state is
// checked alone.
TEST(Menus, SpriteItemShowsThePictureOfItsState) {
    TestHost host;
    Node* normal = Node::create();
    Node* selected = Node::create();
    Node* disabled = Node::create();
    normal->setContentSize(Size(40, 20));
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    EXPECT_EQ(item->contentSize(), Size(40, 20));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    item->selected();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    item->unselected();
    item->setEnabled(false);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(disabled->isVisible());
}

}  // namespace
