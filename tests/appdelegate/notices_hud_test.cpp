// The attacks-while-away list over the started game: the village's summary shows it on the main
// scene above the HUD, which it keeps from every touch, and its confirm leads to the home
// village's start-of-game dialogs.
#include <gtest/gtest.h>

#include "Base/TimeUtil.h"
#include "UI/FightCollect/UIFightCollectLayer.h"
#include "Village/Ports/VillageUIPort.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"
#include "engine/ui/touch_dispatcher.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

struct StartDialogs final : Game::IVillageObserver {
    int rewards = 0;
    void onShowLoginRewardUI() override { ++rewards; }
};

struct Lower : engine::ui::TargetedTouchHandler {
    int began = 0;
    bool onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) override { return ++began, true; }
};

class FightCollectHud : public HudTest {};

TEST_F(FightCollectHud, TheListHoldsTheHudAndItsConfirmShowsTheStartOfGameDialogs) {
    StartDialogs heard;
    Base::ObserverRegistration registration = home()->subscribeVillageObserver(&heard);
    Lower lower;
    engine::ui::touches().addTargeted(&lower, -1, true);
    const uint32_t now = Game::nowtime();
    Game::villageUI().showFightCollect({{"Raider", 7, -12, now - 90}, {"Pillager", 9, 5, now - 30}});
    auto layers = engine::test::findAllOf<Game::UIFightCollectLayer>(scene());
    ASSERT_EQ(layers.size(), 1u);
    const engine::RefPtr<Game::UIFightCollectLayer> list(layers[0]);
    EXPECT_EQ(list->zOrder(), 65535);
    EXPECT_EQ(list->total(), -7);
    EXPECT_EQ(list->rows().size(), 2u);

    fingers.tap(engine::Vec2(100, 100));
    EXPECT_EQ(lower.began, 0);
    EXPECT_EQ(heard.rewards, 0);
    auto* confirm = dynamic_cast<engine::ui::Button*>(
        list->children().front()->childByTag(Game::UIFightCollectLayer::kConfirmTag));
    ASSERT_NE(confirm, nullptr);
    fingers.tapNode(confirm);
    EXPECT_EQ(list->parent(), nullptr);
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    // The start-of-game dialogs: the login reward of a new day (the fixture's quests are done).
    EXPECT_EQ(heard.rewards, 1);
    host.step();
    // The new day's activity centre holds every touch while open; without it the touch goes below.
    closeDailyActivityCentre();
    fingers.tap(engine::Vec2(100, 100));
    EXPECT_EQ(lower.began, 1);
    engine::ui::touches().remove(&lower);
}

}  // namespace
}  // namespace apptest
