// The under-attack notice: its panel and lines, the remaining time in minutes or seconds,
// counted down by the clock (also across a sleep), and the end of the wait called once.
#include <gtest/gtest.h>

#include "Base/TimeUtil.h"
#include "UI/Attacked/UIAttackedLayer.h"
#include "engine/label.h"
#include "engine/test/tree.h"
#include "ui_fixture.h"

namespace {

using Game::UIAttackedLayer;

// The constructor body runs after `ui` is built, so these short label texts are the ones in force
// when a test makes its layer. The formats take minutes and seconds, or seconds alone, which makes
// the shown numbers easy to compare.
struct Attacked : ::testing::Test {
    Attacked() {
        Game::uiLabelInitFromText(
            "<r><language name=\"Chinese\">"
            "<node key=\"ATTACKED_WARN\" value=\"warn\"/><node key=\"ATTACKED_TEXT_1\" value=\"one\"/>"
            "<node key=\"ATTACKED_TEXT_2\" value=\"two\"/><node key=\"ATTACKED_WAIT_TIME\" value=\"wait\"/>"
            "<node key=\"MINUTE_TIME\" value=\"M %d %d\"/><node key=\"SECOND_TIME\" value=\"S %d\"/>"
            "</language></r>");
    }
    // Sets the time and the callback before the layer joins the scene, so no frame runs without
    // them. The callback captures the fixture and counts its calls in `over`.
    UIAttackedLayer* add(unsigned seconds) {
        UIAttackedLayer* layer = UIAttackedLayer::create();
        if (!layer) return nullptr;
        layer->setFightTime(seconds);
        layer->setTimeOver([this] { ++over; });
        ui.scene->addChild(layer, 1, 20);
        return layer;
    }
    std::string text(UIAttackedLayer* layer) {
        return layer->timeLabel() ? layer->timeLabel()->string() : "";
    }

    ui_test::UiFixture ui;
    int over = 0;
};

TEST_F(Attacked, TheRemainingTimeInMinutesFromAMinuteUp) {
    UIAttackedLayer* layer = UIAttackedLayer::create();
    ASSERT_NE(layer, nullptr);
    // A layer that was given no time yet shows the minute format with zeros, unlike one that has
    // counted down to zero, which shows "S 0".
    EXPECT_EQ(text(layer), "M 0 0");
    // The format changes at 60: 61 is 1 minute 1 second, 60 is still "M 1 0", 59 is seconds alone.
    // 3599 is 59 * 60 + 59.
    const struct {
        unsigned seconds;
        const char* shown;
    } cases[] = {{61, "M 1 1"}, {60, "M 1 0"}, {59, "S 59"}, {3599, "M 59 59"}, {1, "S 1"}};
    for (const auto& c : cases) {
        layer->setFightTime(c.seconds);
        EXPECT_EQ(text(layer), c.shown) << c.seconds;
    }
}

TEST_F(Attacked, ThePanelHoldsThePictureAndTheLines) {
    UIAttackedLayer* layer = add(90);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->children().size(), 1u);
    engine::Node* panel = layer->children().front();
    EXPECT_EQ(panel->contentSize(), engine::Size(684, 520));
    std::vector<std::string> lines;
    // Filled in step with `lines`, so one index names both a label's text and its height.
    std::vector<float> heights;
    bool picture = false;
    for (engine::Node* n : panel->children()) {
        if (auto* l = dynamic_cast<engine::TextLabel*>(n)) {
            lines.push_back(l->string());
            heights.push_back(l->position().y);
        } else if (dynamic_cast<engine::Sprite*>(n)) {
            picture = true;
        }
    }
    EXPECT_TRUE(picture);
    // The order is that of the panel's children; 90 seconds give "M 1 30".
    EXPECT_EQ(lines, (std::vector<std::string>{"warn", "one", "two", "wait", "M 1 30"}));
    // The lines stand under each other, the time label last and red.
    for (size_t i = 1; i < heights.size(); ++i) EXPECT_LT(heights[i], heights[i - 1]) << lines[i];
    EXPECT_EQ(layer->timeLabel()->color(), (engine::Color3B{255, 0, 0}));
}

TEST_F(Attacked, CountsDownByTheClockAndEndsTheWaitOnce) {
    UIAttackedLayer* layer = add(5);
    ASSERT_NE(layer, nullptr);
    ui.host.advance(2.0f);
    // Two of five seconds have passed, which leaves 3; 4 is accepted too, as the last whole second
    // may not have been counted yet.
    EXPECT_GE(layer->fightTime(), 3u);
    EXPECT_LE(layer->fightTime(), 4u);
    // A sleep longer than the attack: the next frame ends the wait.
    ui.host.jumpWallClock(60);
    ui.host.step();
    EXPECT_EQ(layer->fightTime(), 0u);
    EXPECT_EQ(text(layer), "S 0");
    EXPECT_EQ(over, 1);
    // More frames after the end show that the callback is not repeated.
    ui.host.advance(5.0f);
    EXPECT_EQ(over, 1);
}

TEST_F(Attacked, WithoutItsPictureTheNoticeStillCountsDown) {
    assets_test::TempDir empty;
    // The empty root must be set before add(), because the picture is looked up when the layer is
    // made.
    ui.host.setResourceRoot(empty.str());
    UIAttackedLayer* layer = add(2);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(ui.host.log().contains("attacked_role.png is missing"));
    // Runs well past the 2 seconds, so the end is reached whatever the rounding of the last
    // second.
    ui.host.advance(3.5f);
    EXPECT_EQ(over, 1);
}

}  // namespace
