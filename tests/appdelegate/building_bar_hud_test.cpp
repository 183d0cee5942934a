// The building button bar on the started game's home HUD: a barrack of the login village selected,
// its row slides up under it, and each of its buttons opens its window on the HUD by touch, one at
// a time; a message box of the bar is answered by touch.
#include <gtest/gtest.h>

#include "GameManager/BuildManager.h"
#include "UI/BuildingInfo/BarButtonNodes.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Info/InfoWindows.h"
#include "UI/Training/TrainFrameLayer.h"
#include "UI/Upgrade/UpgradeWindows.h"
#include "Village/Building/Building.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

class BuildingBarHudTest : public HudTest {
protected:
    // A finished barrack with nothing running, below its top level.
    Game::Building* idleBarrack() {
        for (const auto& [id, b] : home()->buildings())
            if (b->getType() == Game::kBuildingBarrack && !b->isConstructBuilding() && !b->getUpgradeTag() &&
                b->getUpgradeCountdown() == 0 && b->getLevel() < b->getTopLevel())
                return b;
        return nullptr;
    }
    Game::BuildingInfoLayer* bar() { return hud()->getCurUILayer()->getBuildingInfoLayer(); }
    engine::Node* window() {
        return hud()->getCurUILayer()->childByTag(Game::BuildingInfoLayer::kBuildWindowTag);
    }
    void press(int tag) {
        for (engine::Node* n : bar()->buttons())
            if (auto* node = dynamic_cast<Game::BarButtonNode*>(n); node && node->button()->tag() == tag) {
                fingers.tapNode(node->button());
                host.step();
                return;
            }
        ADD_FAILURE() << "no button " << tag;
    }
};

TEST_F(BuildingBarHudTest, ABarracksButtonsOpenTheirWindowsOnTheHomeHud) {
    Game::Building* barrack = idleBarrack();
    ASSERT_NE(barrack, nullptr);
    Game::BuildManager::getInstance()->selectBuilding(barrack);
    host.advance(0.5);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->getBuilding(), barrack);
    std::vector<int> tags;
    for (engine::Node* n : bar()->buttons()) tags.push_back(n->tag());
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 6}));
    // Slid up: every button stands on the screen.
    for (engine::Node* n : bar()->buttons()) EXPECT_TRUE(engine::test::isShown(n));

    struct Case {
        int tag;
        const char* window;
    };
    for (const Case& c :
         {Case{1, "UIWallInfoLayer"}, Case{2, "UIBarrackUpgradeLayer"}, Case{6, "TrainFrameLayer"}}) {
        SCOPED_TRACE(c.tag);
        Game::BuildManager::getInstance()->showBuildingInfo(barrack);
        host.advance(0.5);
        clearSounds();
        press(c.tag);
        engine::Node* w = window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->zOrder(), Game::BuildingInfoLayer::kBuildWindowZ);
        if (auto* upgrade = dynamic_cast<Game::UIBarrackUpgradeLayerNode*>(w)) {
            EXPECT_EQ(upgrade->getBuilding(), barrack);
        } else if (auto* info = dynamic_cast<Game::UIWallInfoLayerNode*>(w)) {
            EXPECT_EQ(info->getBuilding(), barrack);
        } else {
            auto* train = dynamic_cast<Game::TrainFrameLayer*>(w);
            ASSERT_NE(train, nullptr) << c.window;
            EXPECT_EQ(train->getBuilding(), barrack);
        }
        EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
        // A second press while the window is up opens nothing.
        const size_t before = hud()->getCurUILayer()->children().size();
        bar()->onSelected(c.tag);
        EXPECT_EQ(hud()->getCurUILayer()->children().size(), before);
        w->removeFromParent();
        host.step();
    }
}

TEST_F(BuildingBarHudTest, AnUpgradeIsCancelledThroughTheBarsMessageBox) {
    Game::Building* upgrading = idleBarrack();
    ASSERT_NE(upgrading, nullptr);
    home()->addGem(100000);
    ASSERT_TRUE(home()->upgradeBuilding(upgrading) || home()->upgradeBuilding(upgrading));
    ASSERT_GT(upgrading->getUpgradeCountdown(), 0u);
    Game::BuildManager::getInstance()->selectBuilding(upgrading);
    host.advance(0.5);
    requests->sent.clear();
    press(3);
    engine::ui::Button* confirm = nullptr;
    for (engine::ui::Button* b : engine::test::findAllOf<engine::ui::Button>(scene()))
        if (b->tag() == 1 && b->touchPriority() < -160) confirm = b;  // the message box's, over the bar
    ASSERT_NE(confirm, nullptr);
    fingers.tapNode(confirm);
    host.step();
    const villagetest::Bytes expected = {6,
                                         0,
                                         0x0B,
                                         0x01,
                                         static_cast<uint8_t>(upgrading->getId() & 0xFF),
                                         static_cast<uint8_t>(upgrading->getId() >> 8)};
    // The cancel, then the refund's storages reported.
    ASSERT_FALSE(requests->sent.empty());
    EXPECT_EQ(requests->sent.front(), expected);
    EXPECT_EQ(upgrading->getUpgradeCountdown(), 0u);
}

}  // namespace
}  // namespace apptest
