// The summary of the attacks suffered while away: the running total of every attack, a row for
// the first three only, and how long ago each was.
#include <gtest/gtest.h>

#include "Base/TimeUtil.h"
#include "UI/FightCollect/UIFightCollectLayer.h"
#include "engine/label.h"
#include "engine/sprite_frame.h"
#include "engine/ui/control.h"
#include "engine/ui/touch_dispatcher.h"
#include "ui_fixture.h"

namespace {

using Game::UIFightCollectLayer;

// Gives each test a fresh scene, a small text table and one 40 x 40 icon frame. The strings
// expected below are put together from this table, so a changed value here, such as "Trophies",
// changes them too.
struct FightCollect : ::testing::Test {
    FightCollect() {
        Game::uiLabelInitFromText(
            "<r><language name=\"Chinese\">"
            "<node key=\"FIGHT_COLLECT_POINT\" value=\"Trophies\"/><node key=\"NOW_STRING\" value=\"now\"/>"
            "<node key=\"DAY_STRING\" value=\"d\"/><node key=\"HOUR_STRING\" value=\"h\"/>"
            "<node key=\"MINUTE_STRING\" value=\"m\"/><node key=\"SECOND_STRING\" value=\"s\"/>"
            "<node key=\"FIGHT_COLLECT_TITLE\" value=\"Away\"/><node key=\"FIGHT_COLLECT_TEXT\" "
            "value=\"raids\"/>"
            "<node key=\"CONFIRM\" value=\"OK\"/>"
            "</language></r>");
        // The member ui is fully built before this body runs, so its directory can already be used
        // here.
        engine::Texture2D* t = engine::textures().addImage(ui.dir.file("ui.png"));
        engine::spriteFrames().addFrame(engine::SpriteFrame::create(t, engine::Rect(0, 0, 40, 40)),
                                        "icon_user.png");
    }
    // The layer on the scene with four attacks, the first 90 s ago.
    UIFightCollectLayer* addWithFights() {
        UIFightCollectLayer* layer = UIFightCollectLayer::create();
        if (!layer) return nullptr;
        const uint32_t now = Game::nowtime();
        // Each attack changes the total by -3, so four give -12, and the values run from 5 to 8.
        // Only the first is 90 s old and reads 1m30s; the others read "now".
        for (int i = 0; i < 4; ++i)
            layer->addFighting(("raider" + std::to_string(i)).c_str(), 5 + i, -3, now - (i == 0 ? 90 : 0));
        // The callback only counts, which lets closeByTouch tell a single call from none or two.
        layer->setClosed([this] { ++dialogs; });
        ui.scene->addChild(layer, 65535);
        ui.host.step();
        return layer;
    }
    // The texts drawn on the form, in order.
    static std::vector<std::string> formTexts(UIFightCollectLayer* layer) {
        std::vector<std::string> out;
        for (engine::Node* n : layer->form()->children()) {
            // A label directly on the form is taken as it is. A label inside another kind of child
            // gets the prefix, so the value 5 on an icon reads "icon 5".
            if (auto* l = dynamic_cast<engine::TextLabel*>(n)) out.push_back(l->string());
            for (engine::Node* c : n->children())
                if (auto* v = dynamic_cast<engine::TextLabel*>(c); v && !dynamic_cast<engine::TextLabel*>(n))
                    out.push_back("icon " + v->string());
        }
        return out;
    }
    // Every touch the layer lets through reaches this one.
    struct Lower : engine::ui::TargetedTouchHandler {
        int began = 0;
        // Returning true claims the touch, and began counts those that came this far.
        bool onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) override { return ++began, true; }
    };
    // Taps outside the button, then the button: the layer goes and the dialogs follow.
    void closeByTouch(UIFightCollectLayer* layer) {
        // Closing takes the layer off its parent, which may drop the last other reference. This
        // one keeps it readable for the parent() check below.
        const engine::RefPtr<UIFightCollectLayer> held(layer);
        Lower lower;
        engine::ui::touches().addTargeted(&lower, 0, true);
        ui.touch.tap(engine::Vec2(20, 20));
        ui.touch.tap(ui_test_centre(layer));
        // Neither the tap in the corner nor the one on the panel may pass through the layer.
        EXPECT_EQ(lower.began, 0);
        auto* confirm = dynamic_cast<engine::ui::Button*>(layer->children().front()->childByTag(1));
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(engine::ui::touches().priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(confirm)),
                  UIFightCollectLayer::kConfirmPriority);
        // Still 0: the two taps before this one were swallowed without closing anything.
        EXPECT_EQ(dialogs, 0);
        ui.touch.tapNode(confirm);
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(layer->parent(), nullptr);
        EXPECT_EQ(ui.tickEffects(), std::vector<std::string>{ui_test::kClick});
        ui.host.step();
        // The same corner tap now gets through, so the closed layer no longer holds touches back.
        ui.touch.tap(engine::Vec2(20, 20));
        EXPECT_EQ(lower.began, 1);
        // The handler lives on this stack frame and must leave the dispatcher before the function
        // returns.
        engine::ui::touches().remove(&lower);
    }
    // Takes the centre of the panel, the layer's first child, not that of the layer itself.
    static engine::Vec2 ui_test_centre(engine::Node* layer) {
        return engine::test::TouchInjector::worldCentre(layer->children().front());
    }
    ui_test::UiFixture ui;
    int dialogs = 0;
};

TEST_F(FightCollect, TheTotalCountsEveryAttackAndTheRowsOnlyTheFirstThree) {
    UIFightCollectLayer* layer = UIFightCollectLayer::create();
    ASSERT_NE(layer, nullptr);
    ui.scene->addChild(layer, 65535);
    ASSERT_NE(layer->totalLabel(), nullptr);
    // Before the first attack the label is the bare word, without a colon or a zero.
    EXPECT_EQ(layer->totalLabel()->string(), "Trophies");
    const uint32_t now = Game::nowtime();
    const int changes[] = {-12, -7, 3, -20};
    for (int i = 0; i < 4; ++i)
        layer->addFighting(("raider" + std::to_string(i)).c_str(), 5 + i, changes[i], now);
    // -12 - 7 + 3 - 20 = -36: the fourth attack counts although it gets no row.
    EXPECT_EQ(layer->total(), -36);
    EXPECT_EQ(layer->totalLabel()->string(), "Trophies: -36");
    ASSERT_EQ(layer->rows().size(), UIFightCollectLayer::kShownRows);
    EXPECT_EQ(layer->rows()[2].name, "raider2");
    // The third row holds the third attack: 5 + 2 = 7.
    EXPECT_EQ(layer->rows()[2].value, 7u);
    EXPECT_EQ(layer->rows()[0].age, "now");
}

// Below a day the smaller units are written even when zero, so 3600 gives 1h0m0s. From a day on
// the seconds are dropped: 86400 + 3660 is one day, one hour and one minute.
TEST_F(FightCollect, TheAgeInItsLargestUnits) {
    const uint32_t now = 1000000;
    const struct {
        uint32_t ago;
        const char* text;
    } cases[] = {
        {0, "now"},
        {59, "now"},
        {60, "1m0s"},
        {3599, "59m59s"},
        {3600, "1h0m0s"},
        {86399, "23h59m59s"},
        {86400 + 3660, "1d1h1m"},
    };
    for (const auto& c : cases) EXPECT_EQ(UIFightCollectLayer::ageText(now - c.ago, now), c.text) << c.ago;
    // In uint32_t the plain difference would wrap to 4294967246 s, so a later time has to be
    // caught before it is split into units.
    EXPECT_EQ(UIFightCollectLayer::ageText(now + 50, now), "now");  // a time in the future
}

TEST_F(FightCollect, ThePanelShowsThreeRowsAndTheTotalAndClosesByItsButton) {
    UIFightCollectLayer* layer = addWithFights();
    ASSERT_NE(layer, nullptr);
    engine::Node* panel = layer->children().front();
    EXPECT_EQ(panel->contentSize(), engine::Size(684, 520));
    ASSERT_NE(dynamic_cast<engine::Sprite*>(layer->form()), nullptr);
    EXPECT_EQ(layer->form()->contentSize(), engine::Size(400, 360));
    // The icons at z 0 under the texts at z 1; the fourth attack counts in the total only.
    EXPECT_EQ(formTexts(layer),
              (std::vector<std::string>{"icon 5", "icon 6", "icon 7", "Away", "raids", "Trophies: -12",
                                        "raider0", "1m30s", "raider1", "now", "raider2", "now"}));
    closeByTouch(layer);
}

TEST_F(FightCollect, WithoutItsPicturesTheListStillLeadsToTheDialogs) {
    assets_test::TempDir empty;
    // The root is emptied before the layer is created, so its pictures cannot be found.
    ui.host.setResourceRoot(empty.str());
    UIFightCollectLayer* layer = addWithFights();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(ui.host.log().contains("attacked_form.png is missing"));
    EXPECT_TRUE(ui.host.log().contains("attacked_role.png is missing"));
    // The same twelve texts as with pictures: three icon values, the title, the line under it, the
    // total, and a name and an age for each of three rows.
    EXPECT_EQ(formTexts(layer).size(), 12u);
    closeByTouch(layer);
}

}  // namespace
