/*
 * Drives the message box, the scrolling notice and the text-entry dialogue with injected taps and
 * typing. Each test makes its own UiFixture first, because the boxes take their frames and texts
 * from what it sets up. A box is created, given its callback or function tag, put on the scene and
 * then touched. The outcome is read from three places: whether the box still has a parent, what
 * the fixture recorded in f.calls, and which sounds tickEffects() returns.
 */
#include <gtest/gtest.h>

#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/MessageBox/UIEditDialogueBoxLayer.h"
#include "Widgets/CursorTextInput.h"
#include "engine/director.h"
#include "engine/font_metrics.h"
#include "engine/label.h"
#include "engine/test/tree.h"
#include "engine/ui/touch_dispatcher.h"
#include "support/scoped_port.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using Game::MessageBoxLayer;
using ui_test::kClick;
using ui_test::UiFixture;

struct Receiver : RefCounted {
    void onClosed(Node* sender, void* data) {
        ++calls;
        // A null sender is stored as 0, which keeps it apart from the button tags 1 and 2 and from
        // the starting value -99, meaning never called.
        senderTag = sender ? sender->tag() : 0;
        lastData = data;
    }
    int calls = 0;
    int senderTag = -99;
    void* lastData = nullptr;
};

// Returns the first match, or null. Tag 2 can be shared by the cancel and close buttons, so it is
// no sure way to tell those two apart.
ui::Button* buttonWithTag(Node* root, int tag) {
    for (ui::Button* b : test::findAllOf<ui::Button>(root))
        if (b->tag() == tag) return b;
    return nullptr;
}

struct CloseCase {
    const char* how;
    int expectedTag;  // 0: null sender
};

class MessageBoxCloses : public ::testing::TestWithParam<CloseCase> {};

TEST_P(MessageBoxCloses, ExactlyOnceWithOneClick) {
    UiFixture f;
    RefPtr<Receiver> r(manage(new Receiver()));
    int data = 5;
    MessageBoxLayer* box = MessageBoxLayer::create("Really?", Game::MESSAGE_TYPE_CONFIRM);
    ASSERT_NE(box, nullptr);
    // The address of data must come back unchanged in the callback.
    box->setCallbackFunc(r.get(), &Receiver::onClosed, &data);
    f.scene->addChild(box);
    EXPECT_EQ(ui::touches().priorityOf(static_cast<ui::TargetedTouchHandler*>(box)), -170);
    std::string how = GetParam().how;
    ui::Button* confirm = buttonWithTag(box, 1);
    ui::Button* close = nullptr;
    for (ui::Button* b : test::findAllOf<ui::Button>(box))
        if (b->tag() == 2) close = b;
    ASSERT_TRUE(confirm && close);
    // One below the box, so the button gets a tap before the box around it can take it.
    EXPECT_EQ(ui::touches().priorityOf(confirm), -171);
    if (how == "confirm") f.touch.tapNode(confirm);
    if (how == "close") f.touch.tapNode(close);
    if (how == "outside") f.touch.tap(Vec2(5, 5));
    // Touches after closing reach nothing.
    f.touch.tap(Vec2(5, 5));
    // The extra tap in the corner would have counted as a second closing had the box still been
    // listening.
    EXPECT_EQ(r->calls, 1);
    EXPECT_EQ(r->senderTag, GetParam().expectedTag);
    EXPECT_EQ(r->lastData, &data);
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_EQ(f.tickEffects(), (std::vector<std::string>{kClick}));
    EXPECT_EQ(f.calls.gemFlags, (std::vector<bool>{false}));
}

// The last argument turns each case's how into the test name, so it may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(MessageBox, MessageBoxCloses,
                         ::testing::Values(CloseCase{"confirm", 1}, CloseCase{"close", 2},
                                           CloseCase{"outside", 0}),
                         [](const auto& info) { return std::string(info.param.how); });

TEST(MessageBox, TouchInsideTheBoxDoesNothing) {
    UiFixture f;
    MessageBoxLayer* box = MessageBoxLayer::create("Really?", Game::MESSAGE_TYPE_CANCEL_CONFIRM);
    ASSERT_NE(box, nullptr);
    f.scene->addChild(box);
    Size v = Director::instance().visibleSize();
    // The box is 270 high, so its upper edge lies 135 above the centre and a point 100 above it is
    // still inside.
    f.touch.tap(Vec2(v.width / 2, v.height / 2 + 100));  // inside 497 x 270, above the buttons
    EXPECT_EQ(box->parent(), f.scene);
    EXPECT_TRUE(f.tickEffects().empty());
}

TEST(MessageBox, CancelButtonCarriesTag2AndNoCallbackClosesSilently) {
    UiFixture f;
    MessageBoxLayer* box = MessageBoxLayer::create("Really?", Game::MESSAGE_TYPE_CANCEL_CONFIRM);
    ASSERT_NE(box, nullptr);
    f.scene->addChild(box);
    auto buttons = test::findAllOf<ui::Button>(box);
    EXPECT_EQ(buttons.size(), 3u);  // cancel, confirm, close
    ui::Button* cancel = nullptr;
    // Cancel and close both carry tag 2; only the height separates them, with cancel in the lower
    // part of the box.
    for (ui::Button* b : buttons)
        if (b->tag() == 2 && b->position().y < 200) cancel = b;
    ASSERT_NE(cancel, nullptr);
    // No callback was set, so closing has to work with nobody to tell.
    f.touch.tapNode(cancel);
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_EQ(f.tickEffects(), (std::vector<std::string>{kClick}));
}

TEST(MessageBox, WideTextIsScaledDown) {
    UiFixture f;
    std::string text(50, 'x');  // 50 x 12.5 = 625 points at size 25
    MessageBoxLayer* box = MessageBoxLayer::create(text.c_str(), Game::MESSAGE_TYPE_CONFIRM);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), Size(497, 270));
    float w = box->textLabel()->contentSize().width;
    // 625 points do not fit into 497, so the text shrinks to the box width less a tenth: with w at
    // 625 that is 0.7952 - 0.1, about 0.695.
    EXPECT_FLOAT_EQ(box->textLabel()->scaleX(), 497.0f / w - 0.1f);
    MessageBoxLayer* narrow = MessageBoxLayer::create("short", Game::MESSAGE_TYPE_CONFIRM);
    // Five characters take about 62 points and fit, so the scale stays 1.
    EXPECT_FLOAT_EQ(narrow->textLabel()->scaleX(), 1.0f);
    EXPECT_EQ(box->opacity(), 160);
}

TEST(MessageBox, GemBoxShowsThePriceInNumbers) {
    UiFixture f;
    MessageBoxLayer* box = MessageBoxLayer::create("Gems", "Finish now?", 1250);
    ASSERT_NE(box, nullptr);
    auto prices = test::findAllOf<BitmapLabel>(box);
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0]->string(), "1250");
    // The price is drawn on the confirm button, which has tag 1.
    EXPECT_EQ(prices[0]->parent()->tag(), 1);
}

TEST(MessageBox, MissingBackgroundFrameGivesNoBox) {
    UiFixture f;
    spriteFrames().removeFrame("info_background9.png");
    // Creation fails as a whole instead of giving a box without a background, so callers must
    // expect null.
    EXPECT_EQ(MessageBoxLayer::create("x", Game::MESSAGE_TYPE_CONFIRM), nullptr);
}

// Every character 10 points wide, so the notice text has an exact width.
struct TenPoints : FontMetrics {
    float advance(char32_t, const std::string&, float) const override { return 10; }
};

TEST(MessageNotice, MarqueeScrollsAndWraps) {
    UiFixture f;
    TenPoints metrics;
    // Declared after metrics and therefore destroyed before it, while the object it was given
    // still exists.
    test_support::ScopedPort<const FontMetrics> metricsPort(setFontMetrics, &metrics);
    Game::MessageNoticeLayer* notice = Game::MessageNoticeLayer::create();
    ASSERT_NE(notice, nullptr);
    // 50 x 4 = 200: the text starts one background width away.
    EXPECT_FLOAT_EQ(notice->label()->textureRect().origin.x, -200);  // background 50 wide at scale 4
    notice->updateNotice(std::string(29, 'n').c_str());              // " " + 29 characters: 300 points
    EXPECT_EQ(notice->label()->string().size(), 30u);
    EXPECT_EQ(notice->label()->color(), (Color3B{255, 235, 99}));
    // A new text starts at -180, while a wrapped one goes back to -200.
    EXPECT_FLOAT_EQ(notice->label()->textureRect().origin.x, -180);
    // Each tick moves the text by 2 points: -180 + 239 x 2 = 298. The next would reach 300, the
    // full text width, and wraps instead.
    for (int i = 0; i < 239; ++i) notice->updateNoticeTTF();
    EXPECT_FLOAT_EQ(notice->label()->textureRect().origin.x, 298);
    notice->updateNoticeTTF();
    EXPECT_FLOAT_EQ(notice->label()->textureRect().origin.x, -200);
}

// ---- the text-entry dialogue ----

Game::UIEditDialogueBoxLayer* openDialogue(UiFixture& f, int tag) {
    auto* d = Game::UIEditDialogueBoxLayer::initUIEditDialogueBoxLayer("TROOP_REQUEST");
    if (!d) return nullptr;
    // The tag decides what the confirm button does with the text, so it is set before the dialogue
    // can be touched.
    d->setFunctionTag(tag);
    f.scene->addChild(d, 3);
    return d;
}

TEST(EditDialogue, ReadsItsLayoutAndSetsItUp) {
    UiFixture f;
    auto* d = openDialogue(f, 1);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->backgroundSprite() && d->titleLabel() && d->editAreaSprite() && d->cancelButton() &&
                d->confirmButton());
    EXPECT_EQ(d->titleLabel()->string(), "Request troops");
    EXPECT_EQ(d->opacity(), 128);
    ASSERT_NE(d->textArea(), nullptr);
    EXPECT_EQ(d->textArea()->string(), "say something");
    EXPECT_EQ(ui::touches().priorityOf(static_cast<ui::TargetedTouchHandler*>(d)), -132);
    EXPECT_EQ(ui::touches().priorityOf(d->confirmButton()), -133);
    // The text area shares the button's priority, one ahead of the dialogue at -132, which would
    // otherwise take the tap meant for it.
    EXPECT_EQ(ui::touches().priorityOf(static_cast<ui::TargetedTouchHandler*>(d->textArea())), -133);
}

TEST(EditDialogue, ConfirmTroopRequestSendsTheText) {
    UiFixture f;
    auto* d = openDialogue(f, Game::TAG_EDIT_DIALOGUE_TROOP_REQUEST);
    ASSERT_NE(d, nullptr);
    // The keyboard must be open on this text area before typing can reach it.
    d->textArea()->openIME();
    test::Keyboard::type("archers please");
    f.touch.tapNode(d->confirmButton());
    EXPECT_EQ(f.calls.donations, (std::vector<std::string>{"archers please"}));
    EXPECT_EQ(d->parent(), nullptr);
    // Closing the dialogue also puts the keyboard away.
    EXPECT_FALSE(test::Keyboard::isOpen());
    EXPECT_EQ(f.tickEffects(), (std::vector<std::string>{kClick}));
}

TEST(EditDialogue, ShareOfAnUnknownKindSendsNothingButCloses) {
    UiFixture f;
    auto* d = openDialogue(f, Game::TAG_EDIT_DIALOGUE_SHARE_REPLAY);
    ASSERT_NE(d, nullptr);
    d->setShareKind(3);
    f.touch.tapNode(d->confirmButton());
    EXPECT_TRUE(f.calls.shares.empty());
    // An unknown share kind still closes the dialogue, unlike an unknown function tag.
    EXPECT_EQ(d->parent(), nullptr);
}

TEST(EditDialogue, ShareOfAnAttackLog) {
    UiFixture f;
    auto* d = openDialogue(f, Game::TAG_EDIT_DIALOGUE_SHARE_REPLAY);
    ASSERT_NE(d, nullptr);
    d->setShareKind(2);
    f.touch.tapNode(d->confirmButton());
    // Nothing was typed, and the record ends at the colon: the hint "say something" is not sent as
    // text.
    EXPECT_EQ(f.calls.shares, (std::vector<std::string>{"attack:"}));
}

TEST(EditDialogue, UnknownFunctionTagStaysOpen) {
    UiFixture f;
    auto* d = openDialogue(f, 0);
    ASSERT_NE(d, nullptr);
    f.touch.tapNode(d->confirmButton());
    // With tag 0 there is nothing to carry out, so the dialogue stays, though the button still
    // clicks.
    EXPECT_EQ(d->parent(), f.scene);
    EXPECT_EQ(f.tickEffects(), (std::vector<std::string>{kClick}));
}

TEST(EditDialogue, CancelAndOutsideTouchClose) {
    UiFixture f;
    auto* d = openDialogue(f, 1);
    ASSERT_NE(d, nullptr);
    f.touch.tapNode(d->cancelButton());
    EXPECT_EQ(d->parent(), nullptr);
    auto* e = openDialogue(f, 1);
    ASSERT_NE(e, nullptr);
    // A tap on the background is inside and keeps the dialogue open; only the one near the corner
    // closes it.
    f.touch.tap(test::TouchInjector::worldCentre(e->backgroundSprite()));
    EXPECT_EQ(e->parent(), f.scene);
    f.touch.tap(Vec2(3, 3));
    EXPECT_EQ(e->parent(), nullptr);
}

}  // namespace
