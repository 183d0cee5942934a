// The VIP window over the started game: its purchase groups by the player's level, the gem and
// money purchases, the daily present and the drag rule, driven by touch with the requests
// checked on the wire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataManager/ShopTable.h"
#include "DataManager/VIPTable.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/Shop/ShopStore.h"
#include "UI/VIP/VIPLayer.h"
#include "engine/label.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"
#include "hud_fixture.h"
#include "support/message_box.h"

namespace apptest {
namespace {

using Game::VIPLayer;
using villagetest::Bytes;

// The tests put a VIP record into the home village, open the window from the home HUD and then
// work its controls by touch or call its methods directly. What they check is the visibility and
// text of named nodes, the log, or the list of sent requests, which is cleared just before the tap
// under test so that earlier traffic does not count. Calling setVip() again while the window is
// open plays the part of the server's answer. The gem dialog and purchase flags live outside the
// fixture, so they are put back after each test.
class VipWindowTest : public HudTest {
protected:
    // Both flags belong to shared objects and would carry over: a money purchase left running here
    // would block the next test's tap. They are reset before the base class takes the application
    // down.
    void TearDown() override {
        Game::Village::setGemDialogShowed(false);
        Game::ShopStore::sharedShopStore()->setPurchaseInProgress(false);
        HudTest::TearDown();
    }
    Game::BuildUILayer* homeHud() { return dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)); }
    // Goes in through the same record the village unserializes, so fields not named here arrive as
    // zero.
    void setVip(uint32_t level, uint32_t seconds, uint32_t dailyGems) {
        protocol::vip_record_entry vip{};
        vip.level = level;
        vip.seconds = seconds;
        vip.dailyGems = dailyGems;
        home()->unserializeVipData(vip);
    }
    // Calls the icon's handler directly, then runs a frame. The result is null both when no window
    // came up and when more than one did, so a test must remove an old window before opening
    // again.
    VIPLayer* open() {
        homeHud()->addVIPIcon(nullptr, engine::ui::ControlEvent::TouchUpInside);
        host.step();
        auto all = engine::test::findAllOf<VIPLayer>(homeHud());
        return all.size() == 1 ? all[0] : nullptr;
    }
    void tap(engine::Node* n) {
        fingers.tapNode(n);
        host.step();
    }
    bool isOpen() { return !engine::test::findAllOf<VIPLayer>(homeHud()).empty(); }
};

TEST_F(VipWindowTest, ThePurchaseGroupsFollowThePlayersLevel) {
    const auto levels = static_cast<uint32_t>(Game::findVIPTable().size());
    // Level 3 is used as the current level below, and at least one level above it is needed.
    ASSERT_GE(levels, 4u);
    for (uint32_t current : {0u, 3u}) {
        SCOPED_TRACE(current);
        setVip(current, current ? 3600 : 0, 10);
        VIPLayer* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->node("m_vipstate_node")->isVisible(), current != 0);
        EXPECT_EQ(w->numberOfCellsInTableView(w->table()), static_cast<long>(levels));
        for (uint32_t level = 1; level <= levels; ++level) {
            w->getVIPInfo(level);
            const Game::AndroidPayEntry* row = Game::findAndroidPay(Game::findVIP(level)->BuyId);
            ASSERT_NE(row, nullptr);
            // With current level 3, levels 1 and 2 hide the money group while 3 and above show it;
            // with level 0 no level is hidden.
            EXPECT_EQ(w->node("m_buy_cash_node")->isVisible(), level >= current) << level;
            EXPECT_EQ(w->node("m_buy_gem_node")->isVisible(), level >= current && row->BuyGemNumber != 0)
                << level;
            EXPECT_EQ(w->text("m_cash_label")->string(), std::to_string(row->CostMoney) + "￥");
        }
        // Without this the second round's open() would find two windows and return null.
        w->removeFromParent();
        host.step();
    }
}

TEST_F(VipWindowTest, TouchingARowSelectsItsLevelAndItsLines) {
    setVip(0, 0, 0);
    VIPLayer* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->selectedLevel(), 1u);
    // Cells count from 0 and levels from 1, so cell 1 is level 2.
    engine::ui::TableViewCell* second = w->table()->cellAtIndex(1);
    ASSERT_NE(second, nullptr);
    fingers.tap(second->convertToWorldSpace(engine::Vec2(VIPLayer::kRowWidth / 2, VIPLayer::kRowHeight / 2)));
    host.step();
    EXPECT_EQ(w->selectedLevel(), 2u);
    const size_t lines = Game::findVIPDesc(2).size();
    // Each description line is built from three labels, so four lines would give twelve.
    EXPECT_EQ(engine::test::findAllOf<engine::TextLabel>(w->infoArea()->container()).size(), 3 * lines);
}

TEST_F(VipWindowTest, ALevelWithoutItsStoreRowHidesTheGemGroupAndKeepsThePrices) {
    setVip(0, 0, 0);
    Game::VIPEntry* two = Game::findVIP(2);
    ASSERT_NE(two, nullptr);
    // Changes the table entry itself, so the window's own lookup meets the id that has no store
    // row.
    two->BuyId = 999;
    VIPLayer* w = open();
    ASSERT_NE(w, nullptr);
    // Taken while level 1 is selected: the failed lookup for level 2 must leave this text
    // standing.
    const std::string cash = w->text("m_cash_label")->string();
    host.log().clear();
    w->getVIPInfo(2);
    EXPECT_FALSE(w->node("m_buy_gem_node")->isVisible());
    EXPECT_TRUE(host.log().contains("invalid buy id:999"));
    EXPECT_EQ(w->text("m_cash_label")->string(), cash);
}

TEST_F(VipWindowTest, TheGemDialogBuysOnlyOnConfirmAndHoldsTheWindowOpen) {
    setVip(0, 0, 0);
    // A large balance keeps the price from deciding the outcome.
    home()->record().gem = 1000000;
    VIPLayer* w = open();
    ASSERT_NE(w, nullptr);
    requests->sent.clear();
    tap(w->button("m_buy_gem"));
    ASSERT_TRUE(Game::Village::getGemDialogShowed());
    // The handler is called while the gem dialog is up, and the window has to ignore it.
    w->onClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(isOpen());
    testsupport::answerMessageBox(fingers, scene(), "other");
    host.step();
    EXPECT_TRUE(sentRequests().empty());
    tap(w->button("m_buy_gem"));
    testsupport::answerMessageBox(fingers, scene(), "confirm");
    host.step();
    EXPECT_EQ(sentRequests(), (std::vector<Bytes>{{8, 0, 0x50, 0x05, 1, 0, 0, 0}}));
}

TEST_F(VipWindowTest, TheMoneyPriceBuysThroughTheStoreOnce) {
    setVip(0, 0, 0);
    VIPLayer* w = open();
    ASSERT_NE(w, nullptr);
    requests->sent.clear();
    tap(w->button("m_buy_cash"));
    tap(w->button("m_buy_cash"));  // a second tap while the first runs starts nothing
    const uint32_t id = Game::findVIP(1)->BuyId;
    // The id is expected in a single byte followed by zeros, which holds for ids up to 255.
    EXPECT_EQ(sentRequests(), (std::vector<Bytes>{{8, 0, 0x52, 0x0B, static_cast<uint8_t>(id), 0, 0, 0}}));
}

TEST_F(VipWindowTest, ThePresentIsCollectedAndThenShownAsTaken) {
    setVip(3, 3600, 10);
    VIPLayer* w = open();
    ASSERT_NE(w, nullptr);
    // The label shows the gem count from the level's table row, not the 10 in the record.
    EXPECT_EQ(w->text("m_get_label")->string(), "X" + std::to_string(Game::findVIP(3)->Gem));
    EXPECT_FALSE(w->text("m_vip_tips")->isVisible());
    EXPECT_TRUE(w->button("m_get_button")->isEnabled());
    requests->sent.clear();
    tap(w->button("m_get_button"));
    EXPECT_EQ(sentRequests(), (std::vector<Bytes>{{4, 0, 0x52, 0x05}}));
    // A record with no daily gems left stands in for the reply, and the open window must follow it
    // without being reopened.
    setVip(3, 3600, 0);
    EXPECT_FALSE(w->button("m_get_button")->isEnabled());
    EXPECT_EQ(w->button("m_get_button")->titleForState(engine::ui::ControlState::Disabled),
              Game::uiLabelFind("VIP_PRESENT_ALREADY_GET"));
}

TEST_F(VipWindowTest, ADragToTheLeftOutsideThePanelLeavesItOpen) {
    setVip(0, 0, 0);
    for (float dx : {-6.0f, 6.0f}) {
        VIPLayer* w = open();
        ASSERT_NE(w, nullptr);
        // Starting 20 to the right means that the drag to the left still ends 14 right of the
        // point known to be off the box.
        const engine::Vec2 from = testsupport::offTheBox() + engine::Vec2(20, 0);
        fingers.begin(1, from);
        host.step();
        fingers.move(1, from + engine::Vec2(dx, 0));
        fingers.end(1);
        host.step();
        EXPECT_EQ(isOpen(), dx < 0) << dx;
        if (isOpen()) w->removeFromParent();
        host.step();
    }
}

}  // namespace
}  // namespace apptest
