// The home HUD over the started game: made with the scene as the mode-0 HUD, laid out and filled
// from the home village, its live values (shield, experience, badges) and its touch delegate;
// the server's notice reaches the scene in every mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/TextConvert.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/QuestTable.h"
#include "Protocol/Quests.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/Resource/AddButton.h"
#include "UI/Resource/UserResourceLayer.h"
#include "Village/Guide/GameGuideManager.h"
#include "engine/label.h"
#include "engine/progress_node.h"
#include "engine/ui/control.h"
#include "engine/ui/touch_dispatcher.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

// Adds a typed accessor to the HUD fixture. SetUp in HudTest starts a game and loads a village
// before each test body, so the tests here write into the village record and switch modes without
// undoing it, except where they touch state that outlives the fixture.
class HomeHudTest : public HudTest {
protected:
    // The cast gives null when mode 0 holds a layer of another type. The first test asserts
    // against that; the others use the pointer unchecked and rely on it.
    Game::BuildUILayer* homeHud() { return dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)); }
};

TEST_F(HomeHudTest, TheHomeHudIsModeZerosAndShowsTheVillage) {
    Game::BuildUILayer* h = homeHud();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(hud()->getCurUILayer(), h);
    EXPECT_EQ(hud()->getModeInfoBar(0), h->getBuildingInfoLayer());
    ASSERT_NE(h->getBuildingInfoLayer(), nullptr);
    EXPECT_EQ(h->getBuildingInfoLayer()->tag(), Game::BuildingInfoLayer::kTag);
    // 640 is the fixture's default height, so the scale here is about 0.833. Groups of the HUD are
    // laid out with this factor, as the check on userInfoNode below shows.
    EXPECT_FLOAT_EQ(h->layoutScale(), 640.0f / 768.0f);
    EXPECT_EQ(h->nameLabel()->string(), home()->getName());
    EXPECT_EQ(h->levelLabel()->string(), std::to_string(home()->getLevel()));
    EXPECT_EQ(h->pointLabel()->string(), std::to_string(home()->getPoint()));
    EXPECT_EQ(h->expLabel()->string(), std::to_string(home()->getExp()));
    EXPECT_EQ(h->builderBadgeLabel()->string(), std::to_string(home()->getIdleBuilder()));
    EXPECT_EQ(h->shieldLabel()->string(), Game::BuildUILayer::shieldText(home()->getShieldTime()));
    EXPECT_EQ(h->resourceBar()->gemLabel()->string(), std::to_string(home()->getGem()));
    // The caption is expected to be empty while a newbie quest exists, so the expectation depends
    // on which quests the fixture village carries.
    EXPECT_EQ(h->questLabel()->string(),
              home()->getQuestByType(protocol::kNewbieQuest) ? "" : Game::uiLabelFind("QUEST"));
    // The fixed captions, the pray button built but never shown, the hidden notice bar.
    EXPECT_EQ(h->prayButton()->parent(), nullptr);
    EXPECT_NE(h->shieldAddButton(), nullptr);
    EXPECT_NE(h->userIcon(), nullptr);
    EXPECT_FALSE(h->shopBadge()->isVisible());
    // The groups scaled by the screen height, the shop group at the right edge.
    EXPECT_FLOAT_EQ(h->userInfoNode()->scaleX(), h->layoutScale());
    // 1136 is the fixture's default width, so the group sits at x = 1126, ten units in from the
    // right edge. A test class built with another width would need another number.
    EXPECT_EQ(h->shopGroup()->position(), engine::Vec2(1136 - 10, 0));
    EXPECT_EQ(h->attackButton()->position(), engine::Vec2(10, 10));
}

TEST_F(HomeHudTest, TheShieldShowsItsLargestUnits) {
    struct Case {
        unsigned seconds;
        std::string text;
    };
    // Two neighbouring units are shown and the rest dropped: 90060 s is 86400 + 3600 + 60, so 1
    // day and 1 hour, without the minute. 3599 s is 59 * 60 + 59. The exact multiples 120 and 7200
    // keep their zero second part, 59 falls to seconds alone, and 0 gives a bare "0" with no unit.
    for (const Case& c : {Case{90060, Game::formatLabel("DAY_HOUR", 1, 1)},
                          Case{3599, Game::formatLabel("MINUTE_SECOND", 59, 59)},
                          Case{120, Game::formatLabel("MINUTE_SECOND", 2, 0)},
                          Case{7200, Game::formatLabel("HOUR_MINUTE", 2, 0)},
                          Case{59, Game::formatLabel("SECOND", 59)}, Case{0, "0"}}) {
        SCOPED_TRACE(c.seconds);
        homeHud()->updateShieldTime(c.seconds);
        EXPECT_EQ(homeHud()->shieldLabel()->string(), c.text);
        // The outline shows up as child nodes of the label, so a label without children would have
        // lost it when its text was replaced.
        EXPECT_FALSE(homeHud()->shieldLabel()->children().empty()) << "outlined";
    }
}

TEST_F(HomeHudTest, TheExperienceBarIsAWholePercentageAndFullWithoutANextLevel) {
    struct Case {
        unsigned exp, next;
        int percent;
    };
    // The division truncates: 99 of 200 is 49.5 and gives 49. A next value of 0 stands for no
    // further level and must give 100 without dividing by zero.
    for (const Case& c :
         {Case{0, 100, 0}, Case{55, 100, 55}, Case{99, 200, 49}, Case{100, 100, 100}, Case{5, 0, 100}})
        EXPECT_EQ(Game::BuildUILayer::expPercent(c.exp, c.next), c.percent) << c.exp << "/" << c.next;
    // The record is written directly, which tells the HUD nothing, so the refresh has to be called
    // by hand. It is passed 0 while the label must read "7": the value comes from the village, not
    // from the argument.
    home()->record().exp = 7;
    homeHud()->updateExp(0);
    host.step();
    EXPECT_EQ(homeHud()->expLabel()->string(), "7");
    // The expected figure comes from the same helper that the table above checks, so this line
    // tests that the percentage reaches the bar, not the arithmetic.
    EXPECT_FLOAT_EQ(homeHud()->expProgress()->percentage(),
                    static_cast<float>(Game::BuildUILayer::expPercent(7, home()->nextLevelExp())));
}

TEST_F(HomeHudTest, TheShopBadgeShowsANonZeroCountOutsideTheGuide) {
    Game::BuildUILayer* h = homeHud();
    h->showShopNew(3);
    EXPECT_TRUE(h->shopBadge()->isVisible());
    EXPECT_TRUE(h->shopBadgeLabel()->isVisible());
    EXPECT_EQ(h->shopBadgeLabel()->string(), "3");
    h->onShopUpdate(0);
    EXPECT_FALSE(h->shopBadge()->isVisible());
    EXPECT_FALSE(h->shopBadgeLabel()->isVisible());
    // During the new-player guide nothing changes.
    Game::GameGuideManager::getInstance()->setInGuideState(true);
    ASSERT_TRUE(Game::GameGuideManager::getInstance()->checkIsInGuideState());
    h->showShopNew(5);
    EXPECT_FALSE(h->shopBadge()->isVisible());
    // The "0" was written by the earlier onShopUpdate(0), which sets the text even as it hides the
    // badge. Seeing it here, not "5", shows that the guarded call left the label alone too.
    EXPECT_EQ(h->shopBadgeLabel()->string(), "0");
    // The guide manager is a singleton that outlives this fixture, so the flag is put back;
    // otherwise later tests in the same process would start inside the guide.
    Game::GameGuideManager::getInstance()->setInGuideState(false);
}

// Quest records of the shipped table: reached and open, reached and claimed, one short.
std::vector<protocol::quest_record_entry> questRecords(bool withNewbie) {
    std::vector<protocol::quest_record_entry> out;
    for (const auto& [key, q] : Game::getQuestTable()) {
        // Newbie quests would switch off the badge updates, and a quest with a condition of 0
        // could not be made one short, since its progress would become -1.
        if (q->QType == protocol::kNewbieQuest || q->QConditionNumber == 0) continue;
        protocol::quest_record_entry r{};
        r.id = q->QId;
        r.step = q->QNode;
        r.type = static_cast<uint8_t>(q->QType);
        // The index is taken before the push, so it is this record's own place in the list. The
        // special cases below and the expected count in the badge test depend on it.
        const size_t n = out.size();
        // Places 2 and 5 end one below their condition and place 1 is marked claimed. That leaves
        // 0, 3 and 4 reached and unclaimed, the three that the badge has to show.
        r.progress = static_cast<int32_t>(q->QConditionNumber) - (n == 2 || n == 5 ? 1 : 0);
        r.claimed = n == 1 ? 1 : 0;
        out.push_back(r);
        if (out.size() == 6) break;
    }
    // The newbie record goes in last, so the places of the six ordinary records stay the same with
    // or without it.
    if (withNewbie)
        for (const auto& [key, q] : Game::getQuestTable())
            if (q->QType == protocol::kNewbieQuest) {
                protocol::quest_record_entry r{};
                r.id = q->QId;
                r.step = q->QNode;
                r.type = protocol::kNewbieQuest;
                out.push_back(r);
                break;
            }
    return out;
}

TEST_F(HomeHudTest, TheQuestBadgeCountsReachedUnclaimedSteps) {
    std::vector<protocol::quest_record_entry> records = questRecords(false);
    // With fewer than six usable quests in the table, the records at places 3 to 5 would be
    // missing and the count of 3 below would not hold.
    ASSERT_EQ(records.size(), 6u);
    home()->unserializeQuest(records.data(), static_cast<uint32_t>(records.size()));
    ASSERT_EQ(home()->getQuestByType(protocol::kNewbieQuest), nullptr);
    Game::BuildUILayer* h = homeHud();
    h->onQuestUpdate(0);
    EXPECT_EQ(Game::BuildUILayer::finishedQuestCount(*home()), 3);
    EXPECT_TRUE(h->questBadge()->isVisible());
    EXPECT_EQ(h->questBadgeLabel()->string(), "3");
    // The quest list closed with nothing left: emptied and hidden.
    for (auto& r : records) r.claimed = 1;
    home()->unserializeQuest(records.data(), static_cast<uint32_t>(records.size()));
    h->setQuestNumber();
    EXPECT_FALSE(h->questBadge()->isVisible());
    EXPECT_EQ(h->questBadgeLabel()->string(), "");
    // With a newbie quest running, updates leave the badge as it is.
    records = questRecords(true);
    home()->unserializeQuest(records.data(), static_cast<uint32_t>(records.size()));
    ASSERT_NE(home()->getQuestByType(protocol::kNewbieQuest), nullptr);
    h->onQuestUpdate(0);
    // questRecords(true) built the six records anew, so the claimed marks set above are gone and
    // three are open again. A badge that is still hidden therefore shows that the update was
    // skipped.
    EXPECT_FALSE(h->questBadge()->isVisible());
}

TEST_F(HomeHudTest, TheLoginRewardBadgeCountsUnclaimedDaysUpToToday) {
    Game::BuildUILayer* h = homeHud();
    protocol::login_reward_entry table[7] = {};
    for (auto& d : table) d.hallLevel = 1;
    table[0].claimed = 1;
    home()->unserializeLoginReward(3, table);
    // Today is day 3 and day 1 is claimed, so days 2 and 3 remain. Days 4 to 7 are unclaimed as
    // well but lie ahead and do not count.
    EXPECT_EQ(Game::BuildUILayer::unclaimedRewardDays(*home()), 2);
    h->setGiftCodeNumber();
    ASSERT_NE(h->activityBadge(), nullptr);
    EXPECT_TRUE(h->activityBadge()->isVisible());
    EXPECT_EQ(h->activityBadgeLabel()->string(), "2");
    table[1].claimed = table[2].claimed = 1;
    home()->unserializeLoginReward(3, table);
    h->setGiftCodeNumber();
    ASSERT_NE(h->activityBadge(), nullptr) << "hidden, but kept";
    EXPECT_FALSE(h->activityBadge()->isVisible());
}

TEST_F(HomeHudTest, ComingBackHomeRefreshesTheResourcesAndTrophies) {
    Game::BuildUILayer* h = homeHud();
    hud()->changeMode(3);
    EXPECT_FALSE(h->isVisible());
    // Written straight into the record while the home HUD is hidden, so its trophy label stays old
    // until the change back to mode 0 refreshes it.
    home()->record().point = 1234;
    // The building bar is filled while the home HUD is away, and the next line makes sure of it;
    // without that, finding it empty after the return would prove nothing.
    h->getBuildingInfoLayer()->createUI(home()->getBuilding(Game::kBuildingTownHall));
    ASSERT_FALSE(h->getBuildingInfoLayer()->getIconNode()->children().empty());
    hud()->changeMode(0);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->pointLabel()->string(), "1234");
    EXPECT_TRUE(h->getBuildingInfoLayer()->getIconNode()->children().empty());
    EXPECT_EQ(h->resourceBar()->goldLabel()->string(),
              std::string(::convertDigital(
                  static_cast<int>(std::min(home()->getGoldCurrent(), home()->getGoldCapacity())))));
}

// Sees every touch after the HUD (a handler of a higher priority number).
struct Below : engine::ui::TargetedTouchHandler {
    int began = 0;
    // The comma operator counts the touch first and then returns true, which claims it.
    bool onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) override { return ++began, true; }
};

TEST_F(HomeHudTest, TheHudSeesEveryTouchFirstAndKeepsNone) {
    Game::BuildUILayer* h = homeHud();
    auto& touches = engine::ui::touches();
    EXPECT_EQ(touches.priorityOf(static_cast<engine::ui::TargetedTouchHandler*>(h)), -65535);
    EXPECT_FALSE(touches.findTargeted(h)->swallows);
    Below below;
    // Priority 5 comes after the HUD's -65535, so this handler sees a touch only if the HUD let it
    // pass.
    touches.addTargeted(&below, 5, false);
    fingers.tap(engine::Vec2(600, 300));
    EXPECT_EQ(below.began, 1);
    // The handler lives on this test's stack and the dispatcher was given its address, so it has
    // to be taken out before the function returns.
    touches.remove(&below);
}

TEST_F(HomeHudTest, TheServersNoticeReachesTheSceneInEveryMode) {
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        hud()->changeMode(mode);
        // The mode number makes each text different, so a notice left over from the previous mode
        // cannot satisfy the search below.
        const std::string text = "Maintenance at " + std::to_string(mode);
        home()->unserializeBillboard(text.c_str(), 30);
        ASSERT_NE(scene()->getNoticeLayer(), nullptr);
        ASSERT_NE(scene()->getNoticeLayer()->label(), nullptr);
        EXPECT_NE(scene()->getNoticeLayer()->label()->string().find(text), std::string::npos);
    }
    hud()->changeMode(0);
}

}  // namespace
}  // namespace apptest
