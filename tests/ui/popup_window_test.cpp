// The pop-up window pattern on a tiny window of its own: binding, the backdrop and the panel,
// modality by HUD mode, both close paths and the outside-touch box at three screen sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UI/Popup/PopupWindow.h"
#include "Village/Village.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/surface.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch_dispatcher.h"
#include "ui_fixture.h"

namespace {

// The window under test passes itself as the template argument, so openIn can hand its callback a
// UITinyPopupLayer&. IVillageObserver is a second base because the window subscribes itself to a
// village, as the observer-list test at the end needs.
class UITinyPopupLayer : public Game::PopupWindow<UITinyPopupLayer>, public Game::IVillageObserver {
public:
    // Spelled exactly as the class attribute of the color-layer in kLayout; change both together.
    static constexpr const char* kClassName = "UITinyPopupLayer";
    ENGINE_CREATE_FUNC(UITinyPopupLayer)
    static const engine::layout::Bindings<UITinyPopupLayer>& bindings();
    // Source line of the wrongKind row, kept so that the log check needs no hard-coded number. It
    // stays 0 until bindings() has run for the first time, so read it after a window has been
    // opened.
    static int bindingLine;

    // Creates the owner, stores the building in it, then lets openIn read the layout and run the
    // callback on the finished window. Both arguments may be null: the building is only passed on,
    // the village is checked. The result is null when the layout yields no window, so callers test
    // it before use.
    static Game::PopupOwner* initUITinyPopupLayer(Game::Building* building, Game::Village* village) {
        Game::PopupOwner* owner = Game::PopupOwner::create();
        if (owner) owner->setBuilding(building);
        return openIn(owner, "TinyPopupLayer.ccbi", [village](UITinyPopupLayer& w) {
            // The key leads to "Level %d" in the text table loaded by PopupTest, and 7 fills the
            // number, giving "Level 7".
            setLabel(w.titleLabel_.get(), true, "TINY_TITLE", 7);
            setLabel(w.wrongKind_.get(), false, "TINY_TITLE", 8);  // null: skipped
            // The registration returned by the village is handed to the window to hold, which ties
            // the subscription to the window and spares the closing code an explicit unsubscribe.
            if (village) w.holdVillageRegistration(village->subscribeVillageObserver(&w));
        });
    }
    // Counted per window, so that with two windows open a test can tell which one's button was
    // hit.
    void onOk(engine::RefCounted*, engine::ui::ControlEvent) { ++oks; }

    engine::RefPtr<engine::TextLabel> titleLabel_;
    engine::RefPtr<engine::ui::Button> okButton_;
    engine::RefPtr<engine::TextLabel> wrongKind_;  // the layout gives a sprite
    int oks = 0;
};

int UITinyPopupLayer::bindingLine = 0;

// The table is built once, on the first call, and shared by later windows. It starts from
// popupBindings(), which brings the rows for backgroundSprite, closeButton and onClose, so that
// just this class's own names are added here.
const engine::layout::Bindings<UITinyPopupLayer>& UITinyPopupLayer::bindings() {
    static const auto table = [] {
        auto t = popupBindings().member("titleLabel", &UITinyPopupLayer::titleLabel_);
        t.member("okButton", &UITinyPopupLayer::okButton_);
        // __LINE__ + 1 is the number of the line directly below, where the wrongKind row must
        // stay. A blank line or a comment put between the two makes the recorded number wrong and
        // fails the log check of the first test.
        bindingLine = __LINE__ + 1;
        t.member("wrongKind", &UITinyPopupLayer::wrongKind_);
        t.control("onOk", &UITinyPopupLayer::onOk);
        return t;
    }();
    return table;
}

// The title and the OK button are children of the background, so their positions count from its
// corner. The close button and wrongKind hang on the layer itself: at 1136x640 the close button at
// (50,50) lies well outside the background, which spans 368 to 768 by 170 to 470.
const char* kLayout =
    "<layout version=\"1\">"
    "<color-layer class=\"UITinyPopupLayer\" size=\"100%,100%\">"
    "<sprite name=\"backgroundSprite\" frame=\"tiny_panel.png\" position=\"50%,50%\" anchor=\"0.5,0.5\">"
    "<text-label name=\"titleLabel\" font=\"main.ttf\" font-size=\"20\" position=\"200,250\"/>"
    "<button name=\"okButton\" position=\"200,60\" on-touch-up-inside=\"onOk\">"
    "<background state=\"normal\" frame=\"button_normal.png\"/></button>"
    "</sprite>"
    "<button name=\"closeButton\" position=\"50,50\" on-touch-up-inside=\"onClose\">"
    "<background state=\"normal\" frame=\"button_close.png\"/></button>"
    "<sprite name=\"wrongKind\" frame=\"button_close.png\"/>"
    "</color-layer></layout>";

// One recorded call of showBuildingInfo: the HUD mode and the building it was given.
struct Shown {
    int mode;
    Game::Building* building;
};

// Replaces the process-wide popup services with recorders that write into this fixture. The HUD
// mode is read through a callback at the moment the window asks, so a test can change `mode` while
// a window is open.
struct PopupTest : ::testing::Test {
    ui_test::UiFixture f;
    int mode = 0;
    std::vector<Shown> shown;
    std::vector<int> effects;
    // Not owned here: the scene holds it as a child once the constructor has added it.
    engine::Node* hud = nullptr;

    PopupTest() {
        // Has to be on disk before a window is opened; a test may overwrite it before its own
        // open().
        f.dir.write("layouts/TinyPopupLayer.layout", kLayout);
        engine::Texture2D* t = engine::textures().addImage(f.dir.file("ui.png"));
        // The 400x300 frame gives the background its size, and the expected panel size, panel
        // centre and outside-touch box all follow from it.
        engine::spriteFrames().addFrame(engine::SpriteFrame::create(t, engine::Rect(0, 0, 400, 300)),
                                        "tiny_panel.png");
        Game::uiLabelInitFromText(
            "<r><language name=\"Chinese\"><node key=\"TINY_TITLE\" value=\"Level %d\"/></language></r>");
        auto& s = Game::popupServices();
        s.hudMode = [this] { return mode; };
        s.showBuildingInfo = [this](int m, Game::Building* b) { shown.push_back({m, b}); };
        s.playEffect = [this](int e) { effects.push_back(e); };
        hud = engine::Node::create();
        f.scene->addChild(hud);
    }
    // The installed callbacks capture `this`, so they are replaced before the fixture goes; a
    // later call would otherwise reach a destroyed object.
    ~PopupTest() override { Game::popupServices() = Game::PopupServices(); }

    // Frame and design resolution get the same size, so one design unit is one screen unit and tap
    // coordinates can be worked out directly from w and h.
    void setScreen(float w, float h) {
        auto& surface = engine::Director::instance().surface();
        surface.setFrameSize(w, h);
        surface.setDesignResolution(w, h, engine::ResolutionPolicy::ExactFit);
    }
    // Opens the tiny window for `building` on the HUD at the bar's place and runs one frame.
    // Held here, so that a closed window can still be looked at.
    engine::RefPtr<Game::PopupOwner> open(Game::Building* building = nullptr,
                                          Game::Village* village = nullptr) {
        engine::RefPtr<Game::PopupOwner> owner = UITinyPopupLayer::initUITinyPopupLayer(building, village);
        // A null owner is not added to the HUD, but the frame still runs and null goes back to the
        // test.
        if (owner)
            hud->addChild(owner.get(), Game::PopupWindowBase::kBarWindowZ,
                          Game::PopupWindowBase::kBarWindowTag);
        f.host.step();
        return owner;
    }
};

TEST_F(PopupTest, OpeningBindsMembersDressesThePanelAndDimsTheBackdrop) {
    engine::LogCapture log;
    // Just an address to compare with, not a real building: nothing on the path of this test may
    // dereference it.
    auto* building = reinterpret_cast<Game::Building*>(0x10);
    engine::RefPtr<Game::PopupOwner> owner = open(building);
    ASSERT_TRUE(owner);
    // The owner wraps the window as its single child, which is why the tests reach the window
    // through children()[0].
    ASSERT_EQ(owner->children().size(), 1u);
    auto* w = dynamic_cast<UITinyPopupLayer*>(owner->children()[0]);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->zOrder(), 1);
    // 128 of 255, so the backdrop is about half transparent.
    EXPECT_EQ(w->opacity(), 128);
    // The building was given to the owner, not to the window, so this shows that the window finds
    // it through its owner.
    EXPECT_EQ(w->ownerBuilding(), building);
    ASSERT_NE(w->backgroundSprite(), nullptr);
    ASSERT_NE(w->closeButton(), nullptr);
    ASSERT_NE(w->titleLabel_, nullptr);
    ASSERT_NE(w->okButton_, nullptr);
    EXPECT_EQ(w->titleLabel_->string(), "Level 7");
    EXPECT_EQ(w->titleLabel_->fontName(), "main.ttf");
    EXPECT_FALSE(w->titleLabel_->children().empty()) << "the black outline";

    // Wrong kind: null, and the failed check names the table row in this file.
    EXPECT_EQ(w->wrongKind_, nullptr);
    EXPECT_TRUE(log.contains("tests/ui/popup_window_test function:bindMember line:" +
                             std::to_string(UITinyPopupLayer::bindingLine)))
        << log.joined();

    // The panel: the frame stretched to the background's size at its centre, behind it.
    auto* panel = dynamic_cast<engine::ui::NineSlice*>(w->panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), w->backgroundSprite());
    EXPECT_EQ(panel->zOrder(), -1);
    EXPECT_EQ(panel->contentSize(), engine::Size(400, 300));
    // Half of 400x300, in the background's own coordinates.
    EXPECT_EQ(panel->position(), engine::Vec2(200, 150));
    EXPECT_FLOAT_EQ(w->backgroundSprite()->scaleX(), Game::dialogWindowScale());
}

TEST_F(PopupTest, TwoReadsGiveIndependentWindows) {
    engine::RefPtr<Game::PopupOwner> a = open();
    engine::RefPtr<Game::PopupOwner> b = open();
    ASSERT_TRUE(a && b);
    auto* wa = dynamic_cast<UITinyPopupLayer*>(a->children()[0]);
    auto* wb = dynamic_cast<UITinyPopupLayer*>(b->children()[0]);
    ASSERT_TRUE(wa && wb);
    EXPECT_NE(wa, wb);
    EXPECT_NE(wa->titleLabel_.get(), wb->titleLabel_.get());
    EXPECT_NE(wa->closeButton(), wb->closeButton());
    // Both windows are open on the same HUD with their OK buttons at the same spot. The tap must
    // reach the one opened last and stop there, leaving the count of the first at 0.
    f.touch.tapNode(wb->okButton_.get());
    EXPECT_EQ(wa->oks, 0);
    EXPECT_EQ(wb->oks, 1);
}

TEST_F(PopupTest, ALayoutThatYieldsNoWindowAddsNothing) {
    engine::LogCapture log;
    // Replaces the good layout written by the constructor with one whose root is a plain node, so
    // there is no UITinyPopupLayer to hand out.
    f.dir.write("layouts/TinyPopupLayer.layout", "<layout><node/></layout>");
    EXPECT_FALSE(open());
    EXPECT_EQ(hud->childByTag(Game::PopupWindowBase::kBarWindowTag), nullptr);
    EXPECT_TRUE(log.contains("TinyPopupLayer.ccbi yields no window")) << log.joined();
}

TEST_F(PopupTest, EnteringRegistersAtItsPriorityAndLowersItsControls) {
    engine::RefPtr<Game::PopupOwner> owner = open();
    auto* w = dynamic_cast<UITinyPopupLayer*>(owner->children()[0]);
    auto& touches = engine::ui::touches();
    // Lower numbers are asked first. The controls sit at -129, one ahead of the window's -128;
    // since the window swallows what it claims, its own buttons would get no touches if they came
    // after it.
    EXPECT_EQ(touches.priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(w)), -128);
    EXPECT_TRUE(touches.findTargeted(w)->swallows);
    EXPECT_EQ(touches.priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(w->closeButton())), -129);
    EXPECT_EQ(touches.priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(w->okButton_.get())), -129);
}

// A handler below the window: what a claimed touch keeps from the village and the HUD.
struct Below : engine::ui::TargetedTouchHandler {
    int began = 0;
    // The comma expression counts the touch and then returns true, claiming it.
    bool onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) override { return ++began, true; }
};

TEST_F(PopupTest, TouchesAreClaimedOnlyInTheHomeAndVisitModes) {
    setScreen(1136, 640);
    Below below;
    // Priority 0 comes after the window's -128, so `below` sees just the touches that the window
    // lets through.
    engine::ui::touches().addTargeted(&below, 0, false);
    engine::RefPtr<Game::PopupOwner> owner = open();
    ASSERT_TRUE(owner);
    // Modes 0 and 3 are claimed by the window and leave the count at 0; modes 1 and 2 let the tap
    // pass and give 1. The same window serves all four, which shows that the mode is asked for at
    // each touch and not fixed on opening.
    for (int m : {0, 1, 2, 3}) {
        SCOPED_TRACE(m);
        mode = m;
        below.began = 0;
        f.touch.tap(engine::Vec2(568, 320));  // on the panel: the window stays
        EXPECT_EQ(below.began, (m == 0 || m == 3) ? 0 : 1);
    }
    EXPECT_EQ(owner->parent(), hud);
    // `below` lives on the stack, so its registration has to end before the function returns.
    engine::ui::touches().remove(&below);
}

TEST_F(PopupTest, BothClosePathsReturnToTheModesBar) {
    setScreen(1136, 640);
    auto* building = reinterpret_cast<Game::Building*>(0x20);
    struct Case {
        int mode;
        bool button;
        std::vector<int> shownModes, effects;
    };
    // Fields are HUD mode, button or outside touch, expected modes shown, expected effects. The
    // button plays effect 40 in each mode tried, an outside touch plays none. In mode 1 the button
    // closes the window without showing the building info, and there is no outside case because
    // such a touch isn't claimed in that mode.
    for (const Case& c : {Case{0, false, {0}, {}}, Case{3, false, {3}, {}}, Case{0, true, {0}, {40}},
                          Case{3, true, {3}, {40}}, Case{1, true, {}, {40}}}) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.button ? " button" : " outside"));
        mode = c.mode;
        shown.clear();
        effects.clear();
        engine::RefPtr<Game::PopupOwner> owner = open(building);
        ASSERT_TRUE(owner);
        auto* w = dynamic_cast<UITinyPopupLayer*>(owner->children()[0]);
        if (c.button)
            w->onClose(w->closeButton(), engine::ui::ControlEvent::TouchUpInside);
        else
            f.touch.tap(engine::Vec2(10, 630));
        // The tag must be free again, as the next case opens its window under the same one.
        EXPECT_EQ(hud->childByTag(Game::PopupWindowBase::kBarWindowTag), nullptr);
        std::vector<int> modes;
        for (const Shown& s : shown) {
            modes.push_back(s.mode);
            EXPECT_EQ(s.building, building);
        }
        EXPECT_EQ(modes, c.shownModes);
        EXPECT_EQ(effects, c.effects);
        f.host.step();
    }
}

TEST_F(PopupTest, TheCloseButtonAnswersItsTouch) {
    setScreen(1136, 640);
    engine::RefPtr<Game::PopupOwner> owner = open();
    auto* w = dynamic_cast<UITinyPopupLayer*>(owner->children()[0]);
    // Goes through the dispatcher and the layout's onClose row, where the test above calls the
    // method directly. The button lies outside the background's box, so had the window taken the
    // touch first it would have closed silently; effect 40 proves that the button answered.
    f.touch.tapNode(w->closeButton());
    EXPECT_EQ(effects, std::vector<int>{40});
    EXPECT_EQ(owner->parent(), nullptr);
    ASSERT_EQ(shown.size(), 1u);
}

TEST_F(PopupTest, WithoutAParentTheCloseButtonOnlyClicks) {
    engine::RefPtr<UITinyPopupLayer> w = UITinyPopupLayer::openAlone("TinyPopupLayer.ccbi");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->opacity(), 128);
    w->onClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(effects, std::vector<int>{40});
    // Mode 0 would normally bring the building info back, but with no parent there is nothing to
    // close and so nothing to return to.
    EXPECT_TRUE(shown.empty());
}

// A window read without an owner and added straight to the HUD goes alone; the HUD stays.
TEST_F(PopupTest, AWindowWithoutAnOwnerClosesItselfOnly) {
    // The reference keeps the window alive after it leaves the HUD, so its parent can still be
    // read.
    engine::RefPtr<UITinyPopupLayer> w = UITinyPopupLayer::openAlone("TinyPopupLayer.ccbi");
    ASSERT_TRUE(w);
    hud->addChild(w.get());
    f.host.step();
    w->onClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(w->parent(), nullptr);
    // With an owner, closing takes the owner off the HUD. Here the window's parent is the HUD
    // itself, which must not be removed in the owner's place.
    EXPECT_EQ(hud->parent(), f.scene);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(PopupTest, TheOutsideBoxIsTheUnscaledBackgroundAtEverySize) {
    struct Screen {
        float w, h;
    };
    for (Screen s : {Screen{800, 480}, Screen{1136, 640}, Screen{1024, 768}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.w)));
        setScreen(s.w, s.h);
        engine::RefPtr<Game::PopupOwner> owner = open();
        ASSERT_TRUE(owner);
        auto* w = dynamic_cast<UITinyPopupLayer*>(owner->children()[0]);
        engine::Vec2 c(s.w / 2, s.h / 2);
        // The box is 400x300 around the screen centre whatever the scale. At 800x480 the centre is
        // (400,240) and the box starts at (200,90), while at scale 0.75 the panel is drawn just
        // 300x225.
        EXPECT_EQ(w->outsideTouchBox(), engine::Rect(c.x - 200, c.y - 150, 400, 300));
        if (s.w == 800) {
            EXPECT_FLOAT_EQ(w->backgroundSprite()->scaleX(), 0.75f) << "drawn smaller than its box";
        }
        engine::Vec2 origin = engine::Director::instance().visibleOrigin();
        // One unit inside each edge: 199 of 200 sideways, 149 of 150 up and down. At 800x480 the
        // drawn half-width is 150, so the side taps miss the picture and must still leave the
        // window open.
        for (engine::Vec2 inside : {c + engine::Vec2(-199, 0), c + engine::Vec2(199, 0),
                                    c + engine::Vec2(0, 149), c + engine::Vec2(0, -149)}) {
            f.touch.tap(origin + inside);
            EXPECT_EQ(owner->parent(), hud) << inside.x << "," << inside.y;
        }
        EXPECT_TRUE(shown.empty());
        // One unit above the top edge, which is enough to close.
        f.touch.tap(origin + c + engine::Vec2(0, 151));
        EXPECT_EQ(owner->parent(), nullptr);
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_TRUE(effects.empty()) << "an outside touch plays nothing";
        shown.clear();
        f.host.step();
        // The first window is gone, so the left edge needs a fresh one; 201 is one unit past its
        // 200.
        engine::RefPtr<Game::PopupOwner> again = open();
        auto* w2 = dynamic_cast<UITinyPopupLayer*>(again->children()[0]);
        f.touch.tap(origin + c + engine::Vec2(-201, 0));
        EXPECT_EQ(again->parent(), nullptr);
        (void)w2;
        shown.clear();
        f.host.step();
    }
}

TEST_F(PopupTest, EveryWayOfGoingLeavesTheObserverListAsBefore) {
    setScreen(1136, 640);
    auto village = std::make_unique<Game::Village>();
    const size_t before = village->observers().size();
    // Outside touch, close button, leaving the scene.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        engine::RefPtr<Game::PopupOwner> owner = open(nullptr, village.get());
        ASSERT_TRUE(owner);
        auto* w = dynamic_cast<UITinyPopupLayer*>(owner->children()[0]);
        EXPECT_EQ(village->observers().size(), before + 1);
        if (way == 0) f.touch.tap(engine::Vec2(5, 5));
        if (way == 1) f.touch.tapNode(w->closeButton());
        // Takes the owner off the HUD without either close path, so the subscription has to end
        // through leaving the scene alone.
        if (way == 2) owner->removeFromParentAndCleanup(true);
        // Compared while `owner` is still held and before the next frame, so the count must not
        // wait for the owner to be destroyed.
        EXPECT_EQ(village->observers().size(), before);
        f.host.step();
    }
    // A window outliving its village.
    engine::RefPtr<Game::PopupOwner> owner = open(nullptr, village.get());
    auto* w = dynamic_cast<UITinyPopupLayer*>(owner->children()[0]);
    EXPECT_TRUE(w->observesVillage());
    // The village goes first here. The window has to learn that its registration is void, or the
    // close below would reach into a destroyed village.
    village.reset();
    EXPECT_FALSE(w->observesVillage());
    f.touch.tap(engine::Vec2(5, 5));
    EXPECT_EQ(owner->parent(), nullptr);
    f.host.step();
}

}  // namespace
