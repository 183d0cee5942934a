/*
 * Checks the layer in which a player picks a name and a gender, together with the random-name
 * function and the word tables behind it. Tests of the layer create a UiFixture, open the layer on
 * its scene, act by touch or direct call, and then read what the fixture recorded: random draws,
 * dialogs, names, genders, guide steps and click effects. Opening the layer already draws a name,
 * so values queued in f.calls.randoms must be set before open(). The parameterized suite runs the
 * boy button over a table of names, and single tests cover the girl button, a refused name, the
 * dice and touch handling.
 */
#include <gtest/gtest.h>

#include "Base/Random.h"
#include "Base/TextConvert.h"
#include "UI/MessageBox/NicknameTables.h"
#include "UI/MessageBox/UISetNameLayer.h"
#include "Widgets/GrayBatchNode.h"
#include "engine/label.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch_dispatcher.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using Game::UISetNameLayer;
using ui_test::kClick;
using ui_test::UiFixture;

// Returns null if the layer can't be made, so callers check before use. The scene takes the layer
// as a child and the returned pointer is a plain one.
UISetNameLayer* open(UiFixture& f) {
    UISetNameLayer* layer = UISetNameLayer::initSetingLayer();
    if (layer) f.scene->addChild(layer, 4);
    return layer;
}

TEST(SetName, OpensWithARandomNameAndItsPriorities) {
    UiFixture f;
    f.calls.randoms = {2, 5, 7};  // gender, family, given
    UISetNameLayer* layer = open(f);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->nameField() && layer->boyButton() && layer->girlButton() && layer->diceButton());
    // Both ends of each range can be drawn: 0 to 321 covers the 322 family words and 0 to 212 the
    // 213 female words. The first draw, 2, is what selected the female table.
    EXPECT_EQ(f.calls.randomCalls, (std::vector<std::pair<int, int>>{{1, 2}, {0, 321}, {0, 212}}));
    EXPECT_EQ(layer->nameField()->text(), std::string(Game::first_name[5]) + Game::female_second_name[7]);
    EXPECT_EQ(layer->titleLabel()->string(), "Your name");
    EXPECT_EQ(ui::touches().priorityOf(static_cast<ui::TargetedTouchHandler*>(layer)), -128);
    EXPECT_EQ(ui::touches().priorityOf(layer->boyButton()), -129);
    EXPECT_EQ(ui::touches().priorityOf(layer->diceButton()), -129);
    // The text field is asked before the buttons at -129, and these before the layer at -128,
    // which swallows the touches it gets.
    EXPECT_EQ(ui::touches().priorityOf(layer->nameField()), -140);
    EXPECT_EQ(layer->boyButton()->contentSize(), Size(150, 60));  // the size of "dialogue_confirm.png"
    // The boy and girl backgrounds draw through a batch that can turn grey.
    ui::NineSlice* bg = layer->girlButton()->backgroundForState(ui::ControlState::Normal);
    ASSERT_NE(bg, nullptr);
    EXPECT_NE(dynamic_cast<GrayBatchNode*>(bg->batchNode()), nullptr);
    EXPECT_EQ(bg->contentSize(), Size(150, 60));
    // Gender 2 was drawn for the name, yet the choice stays on boy: the draw doesn't touch it.
    EXPECT_TRUE(layer->isBoyChosen());
}

// One input for the boy button and its outcome. The title becomes part of the test's name, so it
// must be unique and made of letters and digits. An empty dialog with `sent` false means a silent
// refusal.
struct NameCase {
    const char* title;
    std::string name;
    std::string dialog;  // "" for none
    bool sent;
};

class SetNameChecks : public ::testing::TestWithParam<NameCase> {};

TEST_P(SetNameChecks, BoyButtonChecksTheName) {
    UiFixture f;
    UISetNameLayer* layer = open(f);
    ASSERT_NE(layer, nullptr);
    const NameCase& c = GetParam();
    // Overwrites the random name drawn on opening.
    layer->nameField()->setText(c.name);
    f.touch.tapNode(layer->boyButton());
    // One click sounds whatever the check decides.
    EXPECT_EQ(f.tickEffects(), (std::vector<std::string>{kClick}));
    if (c.dialog.empty())
        EXPECT_TRUE(f.calls.dialogs.empty());
    else
        EXPECT_EQ(f.calls.dialogs, (std::vector<std::string>{c.dialog}));
    // An accepted name goes out unchanged, followed by gender 1 and guide step 6, and the layer
    // leaves the scene. Otherwise nothing is sent and the layer stays with the typed text, ready
    // for correction.
    if (c.sent) {
        EXPECT_EQ(f.calls.names, (std::vector<std::string>{c.name}));
        EXPECT_EQ(f.calls.genders, (std::vector<int>{1}));
        EXPECT_EQ(f.calls.guideSteps, (std::vector<unsigned>{6}));
        EXPECT_EQ(layer->parent(), nullptr);
    } else {
        EXPECT_TRUE(f.calls.names.empty());
        EXPECT_EQ(layer->parent(), f.scene);
        EXPECT_EQ(layer->nameField()->text(), c.name);
    }
}

// Separates characters from bytes: one of these is 3 bytes long but still refused as shorter than
// 2, and eight of them, 24 bytes, still pass the limit of 8.
const std::string kChinese = "\xE4\xB8\xAD";  // one three-byte character

// Spaces are treated unevenly: " ab" is refused with a dialog, while "ab " is sent with its space.
// The empty name is refused without any dialog, unlike "a".
INSTANTIATE_TEST_SUITE_P(SetName, SetNameChecks,
                         ::testing::Values(NameCase{"LeadingSpace", " ab", "no leading space", false},
                                           NameCase{"TrailingSpace", "ab ", "", true},
                                           NameCase{"Empty", "", "", false},
                                           NameCase{"OneLetter", "a", "at least 2", false},
                                           NameCase{"OneChineseCharacter", kChinese, "at least 2", false},
                                           NameCase{"Two", "ab", "", true},
                                           NameCase{"Eight", "abcdefgh", "", true},
                                           NameCase{"Nine", "abcdefghi", "at most 8", false},
                                           NameCase{"EightThreeByteCharacters",
                                                    kChinese + kChinese + kChinese + kChinese + kChinese +
                                                        kChinese + kChinese + kChinese,
                                                    "", true}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(SetName, GirlButtonSendsGender2) {
    UiFixture f;
    UISetNameLayer* layer = open(f);
    ASSERT_NE(layer, nullptr);
    layer->nameField()->setText("Lina");
    f.touch.tapNode(layer->girlButton());
    EXPECT_EQ(f.calls.genders, (std::vector<int>{2}));
    EXPECT_FALSE(layer->isBoyChosen());
}

TEST(SetName, RefusedNameKeepsTheDialog) {
    UiFixture f;
    // The name still reaches the service, which turns it down. Gender and guide step must then
    // stay unsent, so they depend on the acceptance.
    f.calls.acceptName = false;
    UISetNameLayer* layer = open(f);
    ASSERT_NE(layer, nullptr);
    layer->nameField()->setText("badword");
    f.touch.tapNode(layer->boyButton());
    EXPECT_EQ(f.calls.names, (std::vector<std::string>{"badword"}));
    EXPECT_TRUE(f.calls.genders.empty());
    EXPECT_TRUE(f.calls.guideSteps.empty());
    EXPECT_EQ(layer->parent(), f.scene);
}

TEST(SetName, DiceDrawsAnotherName) {
    UiFixture f;
    // Two rounds of gender, family, given. Opening uses 1, 0, 1 and shows first_name[0] with
    // male_second_name[1]; the dice uses 1, 3, 4 and shows first_name[3] with male_second_name[4].
    f.calls.randoms = {1, 0, 1, 1, 3, 4};
    UISetNameLayer* layer = open(f);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->nameField()->text(), std::string(Game::first_name[0]) + Game::male_second_name[1]);
    // Drops the three draws made on opening, so that the comparison below sees the dice's own.
    f.calls.randomCalls.clear();
    f.touch.tapNode(layer->diceButton());
    EXPECT_EQ(f.calls.randomCalls, (std::vector<std::pair<int, int>>{{1, 2}, {0, 321}, {0, 434}}));
    EXPECT_EQ(layer->nameField()->text(), std::string(Game::first_name[3]) + Game::male_second_name[4]);
    EXPECT_TRUE(layer->isBoyChosen());  // the dice's gender only picks the word table
    EXPECT_EQ(f.tickEffects(), (std::vector<std::string>{kClick}));
}

TEST(SetName, RandomNameOfAnUnknownGender) {
    UiFixture f;
    f.calls.randoms = {2};
    // With a gender that has no word table the name is the family word alone, so a single draw is
    // made and the problem is logged.
    EXPECT_STREQ(Game::randomName(7), Game::first_name[2]);
    EXPECT_TRUE(f.host.log().contains("unknown gender type:7"));
    EXPECT_EQ(f.calls.randomCalls.size(), 1u);
}

TEST(SetName, RandomNameDrawsTwiceFromTheSeededGenerator) {
    UiFixture f;
    Game::dialogServices().randomBetween = nullptr;  // the real generator
    Game::setSeed(1234);
    std::string a = Game::randomName(1);
    unsigned after = Game::getSeed();
    Game::setSeed(1234);
    // Repeats by hand the two draws expected of randomName(1), family then given word. Equal
    // generator states afterwards show that it draws exactly these; the gender is passed in and
    // costs no draw.
    Game::randomBetween(0, 321);
    Game::randomBetween(0, 434);
    EXPECT_EQ(Game::getSeed(), after);
    Game::setSeed(1234);
    EXPECT_EQ(Game::randomName(1), a);
}

TEST(SetName, WordTablesHaveTheirSizes) {
    // Each size is one more than the upper bound of the matching draw: 321, 434 and 212. Changing
    // a table means changing its bound as well.
    EXPECT_EQ(std::size(Game::first_name), 322u);
    EXPECT_EQ(std::size(Game::male_second_name), 435u);
    EXPECT_EQ(std::size(Game::female_second_name), 213u);
    int empty = 0;
    for (const char* w : Game::male_second_name) empty += (*w == '\0');
    // One male word is empty, so a drawn name can consist of the family word alone.
    EXPECT_EQ(empty, 1);
    for (const char* w : Game::first_name) {
        int n = getUTF8Length(w);
        EXPECT_TRUE(n >= 1 && n <= 5) << w;
    }
}

TEST(SetName, TouchesAreSwallowed) {
    UiFixture f;
    UISetNameLayer* layer = open(f);
    ASSERT_NE(layer, nullptr);
    struct Below : ui::TargetedTouchHandler {
        bool onTouchBegan(ui::Touch*, ui::TouchEvent*) override {
            ++seen;
            return true;
        }
        int seen = 0;
    } below;
    ui::touches().addTargeted(&below, 0, false);
    // A tap in the corner must not reach the handler at priority 0, nor may it close the layer.
    f.touch.tap(Vec2(5, 5));
    EXPECT_EQ(below.seen, 0);
    EXPECT_EQ(layer->parent(), f.scene);
}

}  // namespace

namespace {

TEST(SetName, GuideArrowBouncesOnTheNameNode) {
    UiFixture f;
    UISetNameLayer* layer = open(f);
    ASSERT_NE(layer, nullptr);
    // Taken first because the node may already have children of its own.
    size_t before = layer->nameNode()->childCount();
    layer->addGameGuideArrow();
    layer->addGameGuideArrow();  // once only
    ASSERT_EQ(layer->nameNode()->childCount(), before + 1);
    Node* arrow = layer->nameNode()->children().back();
    EXPECT_FLOAT_EQ(arrow->rotation(), 45);
    // A second call must not stack another bounce on the arrow either.
    EXPECT_EQ(arrow->runningActionCount(), 1u);
}

TEST(SetName, OlderConfirmChecksOnlyTheLeadingSpace) {
    UiFixture f;
    UISetNameLayer* layer = open(f);
    ASSERT_NE(layer, nullptr);
    layer->nameField()->setText("a");  // too short for the checks of the buttons, fine here
    // Called directly with a null sender, so the handler must not depend on the control.
    layer->onConfirmButtonSelected(nullptr, ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(f.calls.names, (std::vector<std::string>{"a"}));
    EXPECT_EQ(f.calls.guideSteps, (std::vector<unsigned>{6}));
}

}  // namespace
