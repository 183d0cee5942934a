/*
 * Drives a one-line text field and a multi-line text area with a simulated keyboard and taps, then
 * reads back the stored text, the shown string, the geometry, the warnings and the log. With every
 * character 10 points wide, line breaks and cursor positions can be worked out by counting. The
 * field scrolls a long text sideways, while the area turns each full line into a label on the
 * shared panel and moves itself down. Typing needs an open keyboard, so the tests call openIME or
 * tap the input first. Refused text raises a warning through the fixture's fake services or leaves
 * a log line.
 */
#include <gtest/gtest.h>

#include "Widgets/CursorTextInput.h"
#include "engine/font_metrics.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/ime.h"
#include "engine/ui/touch_dispatcher.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using Base::CursorTextArea;
using Base::CursorTextField;
using engine::test::Keyboard;
using ui_test::UiFixture;

// Every character 10 points wide: widths are easy to count.
struct TenPoints : FontMetrics {
    float advance(char32_t, const std::string&, float) const override { return 10; }
};

// The fixture member comes first because members are built in order: the engine has to be running
// before the panel node is created.
struct Inputs : ::testing::Test {
    UiFixture f;
    TenPoints metrics;
    Node* panel = Node::create();
    void SetUp() override {
        setFontMetrics(&metrics);
        panel->setPosition(Vec2(100, 300));
        f.scene->addChild(panel);
    }
    // The engine holds a bare pointer to the metrics, which die with this object, so it is cleared
    // first.
    void TearDown() override { setFontMetrics(nullptr); }

    CursorTextField* field(Size size) {
        CursorTextField* t = CursorTextField::textFieldWithPlaceHolder("tap here", size, "main.ttf", 20);
        // The anchor is the middle of the left edge, so a point (50, 0) relative to it lies 50
        // points into the field.
        t->setAnchorPoint(Vec2(0, 0.5f));
        panel->addChild(t);
        t->setFieldVisible(true);
        return t;
    }
    CursorTextArea* area(Size size) {
        CursorTextArea* a = CursorTextArea::textAreaWithPlaceHolder("say", size, "main.ttf", 20);
        // With the anchor at the top left, the inside of the area lies at negative y. Its y starts
        // at 200 and drops as lines are finished.
        a->setAnchorPoint(Vec2(0, 1));
        a->setPosition(Vec2(0, 200));
        panel->addChild(a, 1);
        a->setAreaVisible(true);
        return a;
    }
};

TEST_F(Inputs, FieldLimitIsCheckedBeforeAdding) {
    CursorTextField* t = field(Size(400, 30));
    t->setLengthLimit(10);
    t->openIME();
    Keyboard::type("123456789");
    Keyboard::type("abcde");  // 9 bytes held: accepted although it ends at 14
    EXPECT_EQ(t->inputText(), "123456789abcde");
    EXPECT_TRUE(f.calls.warnings.empty());
    // Now 14 bytes are held, past the limit of 10, so even a single byte is refused.
    Keyboard::type("x");
    EXPECT_EQ(t->inputText(), "123456789abcde");
    EXPECT_EQ(f.calls.warnings, (std::vector<std::string>{"INPUT_TOO_LONG"}));
}

TEST_F(Inputs, FieldShowsTheRightEndOfALongText) {
    CursorTextField* t = field(Size(100, 30));
    t->openIME();
    EXPECT_TRUE(t->cursor()->isVisible());
    Keyboard::type("abcdefghijklmnopqrst");  // 200 points
    // The visible window starts at 200 - 100 = 100, so the last ten characters show and the cursor
    // stands at the right edge.
    EXPECT_EQ(t->textureRect(), Rect(100, 0, 100, 25));
    EXPECT_FLOAT_EQ(t->cursorPosition().x, 100);
    Keyboard::backspace(15);  // 50 points left
    EXPECT_EQ(t->inputText(), "abcde");
    // Text narrower than the field is not padded: 5 characters give 50 points, and the cursor
    // follows their end.
    EXPECT_FLOAT_EQ(t->contentSize().width, 50);
    EXPECT_FLOAT_EQ(t->cursorPosition().x, 50);
    Keyboard::backspace(5);
    EXPECT_FLOAT_EQ(t->cursorPosition().x, 0);
    EXPECT_EQ(t->string(), "tap here");
}

TEST_F(Inputs, LineFeedClosesTheKeyboardAndCallsTheTargetOnlyWithText) {
    CursorTextField* t = field(Size(200, 30));
    int ended = 0;
    RefPtr<Node> target(Node::create());
    t->setTargetAndSelector(target.get(), [&] { ++ended; });
    t->openIME();
    // Return closes the keyboard even with nothing typed; only the callback depends on there being
    // text.
    Keyboard::pressReturn();
    EXPECT_FALSE(Keyboard::isOpen());
    EXPECT_EQ(ended, 0);  // empty text
    EXPECT_EQ(t->inputText(), "");
    t->openIME();
    Keyboard::type("hi");
    Keyboard::pressReturn();
    EXPECT_FALSE(Keyboard::isOpen());
    EXPECT_EQ(ended, 1);
    // The line feed itself is not stored.
    EXPECT_EQ(t->inputText(), "hi");
}

TEST_F(Inputs, TouchInsideOpensOutsideCloses) {
    CursorTextField* t = field(Size(200, 30));
    f.touch.tap(t->convertToWorldSpaceAR(Vec2(50, 0)));
    EXPECT_TRUE(Keyboard::isOpen());
    f.touch.tap(Vec2(900, 50));
    EXPECT_FALSE(Keyboard::isOpen());
    // A hidden field ignores the same tap that opened it before.
    t->setFieldVisible(false);
    f.touch.tap(t->convertToWorldSpaceAR(Vec2(50, 0)));
    EXPECT_FALSE(Keyboard::isOpen());
}

TEST_F(Inputs, AreaLimitCountsTheWholeText) {
    CursorTextArea* a = area(Size(400, 200));
    a->setLengthLimit(32);
    a->openIME();
    Keyboard::type(std::string(30, 'a'));
    // A piece that does not fit is refused whole, not cut, and the 30 bytes held stay as they
    // were.
    Keyboard::type("\xE4\xB8\xAD");  // 3 bytes: 33 > 32
    EXPECT_EQ(a->getTextAreaString().size(), 30u);
    EXPECT_EQ(f.calls.warnings, (std::vector<std::string>{"INPUT_TOO_LONG"}));
    // The limit is inclusive, and an earlier refusal does not block a shorter piece: 30 + 2 = 32.
    Keyboard::type("\xC3\xA9");  // 2 bytes: 32
    EXPECT_EQ(a->getTextAreaString().size(), 32u);
}

TEST_F(Inputs, AreaWrapsAndDeletesAcrossLines) {
    // Only whole lines count: 80 / 25 = 3.2 gives 3.
    CursorTextArea* a = area(Size(100, 80));  // 3 lines of 25 points
    EXPECT_EQ(a->lineLimit(), 3);
    a->openIME();
    for (char c : std::string("abcdefghij")) Keyboard::type(std::string(1, c));
    // The tenth character reaches the width: the line without it is finished.
    EXPECT_EQ(a->lineIndex(), 1);
    EXPECT_EQ(a->currentLine(), "j");
    EXPECT_EQ(a->getTextAreaString(), "abcdefghij");
    // A finished line is a child of the panel, not of the area, and the first one carries tag 1.
    auto* first = dynamic_cast<TextLabel*>(panel->childByTag(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->string(), "abcdefghi");
    EXPECT_EQ(first->position(), Vec2(0, 200));
    EXPECT_FLOAT_EQ(a->position().y, 175);
    // The rect keeps the full 80 points of height but is raised by the finished line: it runs from
    // -55 to 25, making up for the 25 points the area moved down.
    EXPECT_EQ(a->getRect(), Rect(0, 25 - 80, 100, 80));
    // Deleting the second line pulls the first back into the input.
    Keyboard::backspace();
    EXPECT_EQ(a->lineIndex(), 0);
    EXPECT_EQ(a->currentLine(), "abcdefghi");
    EXPECT_EQ(panel->childByTag(1), nullptr);
    EXPECT_FLOAT_EQ(a->position().y, 200);
    // Deleting the last character of the first line shows the place-holder.
    Keyboard::backspace(9);
    EXPECT_EQ(a->currentLine(), "");
    EXPECT_EQ(a->getTextAreaString(), "");
    EXPECT_EQ(a->string(), "say");
    EXPECT_EQ(a->lineIndex(), 0);
}

TEST_F(Inputs, FullAreaStoresNoMoreText) {
    CursorTextArea* a = area(Size(100, 50));  // 2 lines
    a->openIME();
    for (int i = 0; i < 25; ++i) Keyboard::type("x");
    EXPECT_EQ(a->lineIndex(), 1);
    // 9 finish the first line, 9 more fit the last; the one that reaches its width is not stored.
    EXPECT_EQ(a->getTextAreaString().size(), 18u);
}

// What the full area refuses is not shown either, so deleting removes what the player sees and
// the stored text keeps matching the lines on screen.
TEST_F(Inputs, FullAreaShowsWhatItStores) {
    CursorTextArea* a = area(Size(100, 50));  // 2 lines
    a->openIME();
    // Distinct letters show which ones are kept: a to i on the first line, j to r on the last, and
    // everything from s on is refused.
    for (char c : std::string("abcdefghijklmnopqrstuvwxy")) Keyboard::type(std::string(1, c));
    EXPECT_EQ(a->getTextAreaString(), "abcdefghijklmnopqr");
    EXPECT_EQ(a->currentLine(), "jklmnopqr");
    EXPECT_EQ(a->string(), "jklmnopqr");
    // This must remove the r on screen, not one of the refused letters.
    Keyboard::backspace();
    EXPECT_EQ(a->currentLine(), "jklmnopq");
    EXPECT_EQ(a->getTextAreaString(), "abcdefghijklmnopq");
}

TEST_F(Inputs, DefaultStringStopsShowingAtTheFullArea) {
    CursorTextArea* a = area(Size(100, 50));  // 2 lines
    // A text set in one call breaks and stops at the same places as one typed letter by letter: 9
    // + 9 of the 25 letters.
    a->setDefaultString("abcdefghijklmnopqrstuvwxy", "main.ttf", 20);
    EXPECT_EQ(a->getTextAreaString(), "abcdefghijklmnopqr");
    EXPECT_EQ(a->currentLine(), "jklmnopqr");
    EXPECT_EQ(a->string(), "jklmnopqr");
}

TEST_F(Inputs, LeavingTheStageEmptiesTheArea) {
    CursorTextArea* a = area(Size(400, 200));
    // The panel's reference goes with the removal, so this one keeps the area alive for the checks
    // after it.
    RefPtr<CursorTextArea> keep(a);
    a->openIME();
    Keyboard::type("hello");
    a->removeFromParent();
    EXPECT_EQ(a->getTextAreaString(), "");
    EXPECT_EQ(a->currentLine(), "");
    EXPECT_FALSE(Keyboard::isOpen());
}

TEST_F(Inputs, AreaNeverClaimsTheTouch) {
    CursorTextArea* a = area(Size(200, 100));
    struct Below : ui::TargetedTouchHandler {
        bool onTouchBegan(ui::Touch*, ui::TouchEvent*) override {
            ++seen;
            return false;
        }
        int seen = 0;
    } below;
    ui::touches().addTargeted(&below, 0, false);
    // The point is 20 points in from the top left corner. The area opens the keyboard, yet the
    // handler still sees the touch.
    f.touch.tap(a->convertToWorldSpaceAR(Vec2(20, -20)));
    EXPECT_TRUE(Keyboard::isOpen());
    EXPECT_EQ(below.seen, 1);
}

TEST_F(Inputs, DefaultStringFillsLines) {
    CursorTextArea* a = area(Size(100, 80));
    a->setDefaultString("abcdefghijkl", "main.ttf", 20);
    EXPECT_EQ(a->lineIndex(), 1);
    EXPECT_EQ(a->currentLine(), "jkl");
    EXPECT_EQ(a->getTextAreaString(), "abcdefghijkl");
}

// A masked field shows one bullet a character and logs none of its text; a secret area neither.
TEST_F(Inputs, MaskedAndSecretInputsShowAndLogNoText) {
    engine::LogCapture log;
    CursorTextField* t = field(Size(400, 30));
    t->setMasked(true);
    EXPECT_TRUE(t->isSecret());
    t->openIME();
    Keyboard::type("zq\xC3\xA9");  // three characters, four bytes
    EXPECT_EQ(t->inputText(), "zq\xC3\xA9");
    EXPECT_EQ(t->string(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    // One backspace removes a whole character, here both bytes of the last one, and so exactly one
    // bullet.
    Keyboard::backspace();
    EXPECT_EQ(t->string(), "\xE2\x80\xA2\xE2\x80\xA2");
    t->closeIME();
    CursorTextArea* a = area(Size(400, 200));
    a->setSecret(true);
    a->openIME();
    Keyboard::type("k9x7w2");
    Keyboard::backspace();
    EXPECT_EQ(a->getTextAreaString(), "k9x7w");
    // Both searched strings are beginnings of what was typed, so they would match a logged text
    // from before or after the backspace.
    EXPECT_FALSE(log.contains("zq")) << log.joined();
    EXPECT_FALSE(log.contains("k9x7w")) << log.joined();
    // Wiping empties the text and shows the place-holder again.
    t->wipeText();
    EXPECT_EQ(t->inputText(), "");
    EXPECT_EQ(t->string(), "tap here");
}

TEST_F(Inputs, ControlCharactersAndLettersInDigitsAreRefused) {
    engine::LogCapture log;
    CursorTextField* t = field(Size(400, 30));
    t->openIME();
    // One control character refuses the whole piece: the letters typed around it are missing from
    // the text too, and each refused piece logs once.
    Keyboard::type("a\tb");
    Keyboard::type(std::string("c\x7F", 2));
    Keyboard::type("ok");
    EXPECT_EQ(t->inputText(), "ok");
    EXPECT_EQ(log.count("a control character is refused"), 2u);
    t->closeIME();
    CursorTextField* phone = field(Size(400, 30));
    phone->setDigitsOnly(true);
    phone->openIME();
    // Despite the name, plus, space and hyphen pass as well, so a phone number can be typed; only
    // the x is dropped.
    for (const char* piece : {"+49", "x", " 30-1"}) Keyboard::type(piece);
    EXPECT_EQ(phone->inputText(), "+49 30-1");
    EXPECT_TRUE(log.contains("only digits are taken here"));
    CursorTextArea* a = area(Size(400, 200));
    a->openIME();
    Keyboard::type("\x1B[2J");
    EXPECT_EQ(a->getTextAreaString(), "");
}

TEST_F(Inputs, TouchPriorityCanBeSetBeforeAndAfterEntering) {
    CursorTextField* t = CursorTextField::textFieldWithPlaceHolder("", Size(100, 30), "main.ttf", 20);
    t->setTouchPriority(-140);
    panel->addChild(t);
    // Unlike the shop menu, the field passes a new priority to the dispatcher at once, with no
    // need to leave and enter again.
    EXPECT_EQ(ui::touches().priorityOf(static_cast<ui::TargetedTouchHandler*>(t)), -140);
    t->setTouchPriority(-141);
    EXPECT_EQ(ui::touches().priorityOf(static_cast<ui::TargetedTouchHandler*>(t)), -141);
    EXPECT_EQ(t->touchPriority(), -141);
}

}  // namespace
