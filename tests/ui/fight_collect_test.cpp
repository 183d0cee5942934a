// The summary of the attacks suffered while away: the running total of every attack, a row for
// the first three only, and how long ago each was.
#include <gtest/gtest.h>

#include "Base/TimeUtil.h"
#include "UI/FightCollect/UIFightCollectLayer.h"
#include "engine/label.h"
#include "ui_fixture.h"

namespace {

using Game::UIFightCollectLayer;

struct FightCollect : ::testing::Test {
    FightCollect() {
        Game::uiLabelInitFromText(
            "<r><language name=\"Chinese\">"
            "<node key=\"FIGHT_COLLECT_POINT\" value=\"Trophies\"/><node key=\"NOW_STRING\" value=\"now\"/>"
            "<node key=\"DAY_STRING\" value=\"d\"/><node key=\"HOUR_STRING\" value=\"h\"/>"
            "<node key=\"MINUTE_STRING\" value=\"m\"/><node key=\"SECOND_STRING\" value=\"s\"/>"
            "</language></r>");
    }
    ui_test::UiFixture ui;
};

TEST_F(FightCollect, TheTotalCountsEveryAttackAndTheRowsOnlyTheFirstThree) {
    UIFightCollectLayer* layer = UIFightCollectLayer::create();
    ASSERT_NE(layer, nullptr);
    ui.scene->addChild(layer, 65535);
    ASSERT_NE(layer->totalLabel(), nullptr);
    EXPECT_EQ(layer->totalLabel()->string(), "Trophies");
    const uint32_t now = Game::nowtime();
    const int changes[] = {-12, -7, 3, -20};
    for (int i = 0; i < 4; ++i)
        layer->addFighting(("raider" + std::to_string(i)).c_str(), 5 + i, changes[i], now);
    EXPECT_EQ(layer->total(), -36);
    EXPECT_EQ(layer->totalLabel()->string(), "Trophies: -36");
    ASSERT_EQ(layer->rows().size(), UIFightCollectLayer::kShownRows);
    EXPECT_EQ(layer->rows()[2].name, "raider2");
    EXPECT_EQ(layer->rows()[2].value, 7u);
    EXPECT_EQ(layer->rows()[0].age, "now");
}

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
    EXPECT_EQ(UIFightCollectLayer::ageText(now + 50, now), "now");  // a time in the future
}

}  // namespace
