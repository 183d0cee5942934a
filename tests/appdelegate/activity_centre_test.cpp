// The activity centre over the started game: its column by the player's state, the seven login
// days, the offer pages, the invitation code and the announcements, driven by touch with the
// requests checked on the wire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "DataManager/ShopTable.h"
#include "UI/ActivityCenter/LoginRewardList.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/ActivityCenter/UIAnnouncementLayer.h"
#include "UI/ActivityCenter/UIFirstRecharge.h"
#include "UI/ActivityCenter/UIInvitationCodeEx.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/Shop/ShopLayer.h"
#include "UI/Shop/ShopStore.h"
#include "engine/fx/particle_system.h"
#include "engine/label.h"
#include "engine/test/tree.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"
#include "hud_fixture.h"
#include "support/message_box.h"

namespace apptest {
namespace {

using Game::UIActivityCenter;
using villagetest::Bytes;

// An 8-byte request with a single number, low byte first: id 0x0121 with value 1 is 08 00 21 01 01
// 00 00 00.
Bytes u32Frame(uint16_t id, uint32_t value) {
    Bytes b{8, 0, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return b;
}

// Matches the name of the node, not the text it shows, so the count does not depend on the
// language. Each match adds 1 to the sum.
size_t labelsNamed(engine::Node* node, const std::string& name) {
    size_t n = 0;
    for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(node)) n += l->name() == name;
    return n;
}

// Starts each test with the first-purchase page and the invitation code's button available; a test
// then takes away what it wants gone before it opens the centre.
class ActivityCentreTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) return;
        // Either flag would change the first-purchase page: one swaps its caption and the action
        // of its button, the other removes the page.
        home()->record().flags &=
            ~(Game::Village::kFlagFirstCharge | Game::Village::kFlagReceiveChargeReward);
        home()->setActivityFlag(1);
        // The store is one shared object, so a purchase left in progress by one test would still
        // be there in the next.
        Game::ShopStore::sharedShopStore()->setPurchaseInProgress(false);
    }
    void TearDown() override {
        // The dialog flag is static and the store is shared, so neither goes away with the fixture
        // and both are reset by hand.
        Game::Village::setGemDialogShowed(false);
        Game::ShopStore::sharedShopStore()->setPurchaseInProgress(false);
        HudTest::TearDown();
    }
    Game::BuildUILayer* homeHud() { return dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)); }
    std::vector<UIActivityCenter*> centres() { return engine::test::findAllOf<UIActivityCenter>(homeHud()); }
    // The centre opened by the HUD's activity button (any earlier one removed first).
    UIActivityCenter* open() {
        // centres() returns a list of its own, so removing the windows does not disturb the loop.
        for (UIActivityCenter* c : centres()) c->removeFromParent();
        host.step();
        fingers.tapNode(homeHud()->activityButton());
        host.step();
        auto all = centres();
        // Null unless exactly one centre is up, so a press that opened none, or two, fails the
        // caller's assertion.
        return all.size() == 1 ? all[0] : nullptr;
    }
    void tap(engine::Node* n) {
        fingers.tapNode(n);
        host.step();
    }
    // Login day `reached`, with the listed days claimed, all on the village's hall level.
    void loginDays(uint32_t reached, std::vector<uint32_t> claimed) {
        protocol::login_reward_entry table[7] = {};
        // Days count from 1 and slots from 0: loginDays(3, {1, 2}) marks slots 0 and 1 as claimed
        // and leaves the third day open.
        for (uint32_t d = 1; d <= 7; ++d) {
            table[d - 1].hallLevel = home()->getTownHallLevel();
            table[d - 1].claimed = std::count(claimed.begin(), claimed.end(), d) ? 1 : 0;
        }
        home()->unserializeLoginReward(reached, table);
    }
    // Owning the hero of type 5 is what takes the hero offer, page 4, out of the column.
    void giveHeroFive() {
        protocol::hero_record_entry r{};
        r.type = 5;
        r.level = 1;
        home()->unserializeHero(&r, 1);
    }
    // Only adds thrones and never removes any, so a test that needs several counts must ask for
    // them in rising order.
    void setThrones(int n) {
        uint16_t id = 9000;
        // Runs until the village itself reports n, so each record must count as a throne for the
        // loop to end. The rising id keeps the buildings of one call distinct.
        while (home()->getThroneBuildingNumber() < n) {
            protocol::building_record_entry b{id++, 19, 1, 0, 0};
            home()->unserializeBuilding(&b, 1);
        }
    }
    size_t sentWith(uint16_t id) {
        size_t n = 0;
        for (const Bytes& b : sentRequests()) n += b.size() >= 4 && (b[2] | b[3] << 8) == id;
        return n;
    }
    // The buttons that show, from the column's top.
    static std::vector<engine::ui::Button*> column(UIActivityCenter* c) {
        std::vector<engine::ui::Button*> shown;
        for (int p = 0; p < UIActivityCenter::kPages; ++p)
            if (engine::ui::Button* b = c->pageButton(p); b && b->isVisible()) shown.push_back(b);
        // Positions grow upwards, so the greatest y is the top of the column and comes first.
        std::sort(shown.begin(), shown.end(),
                  [](auto* a, auto* b) { return a->position().y > b->position().y; });
        return shown;
    }
    // The mark's centre below the column's top, less half its height.
    static float markDepth(UIActivityCenter* c) {
        // The depth is 10 for the first place and 93 more for each one below: 10, 103, 196, 289,
        // 382.
        const float top = c->leftBackground()->contentSize().height;
        return top - c->mark()->position().y - c->mark()->contentSize().height / 2;
    }
};

TEST_F(ActivityCentreTest, EveryPageGivesFiveButtonsHeroOfferFirst) {
    // Two of the five pages depend on the village and the tables: the hero offer needs the hero to
    // be missing, and the announcements need at least one entry.
    ASSERT_EQ(home()->getHero(5), nullptr);
    ASSERT_GT(Game::getAnnouncementTable().size(), 0u);
    UIActivityCenter* c = open();
    ASSERT_NE(c, nullptr);
    // Page numbers are not places in the column. From the top the order is 4, 0, 1, 3, 2.
    EXPECT_EQ(column(c),
              (std::vector<engine::ui::Button*>{c->pageButton(4), c->pageButton(0), c->pageButton(1),
                                                c->pageButton(3), c->pageButton(2)}));
    // The step is a fraction of the background's height. Five buttons have four gaps, hence 4 *
    // step between the first and the last.
    const float step = UIActivityCenter::kButtonStep * c->leftBackground()->contentSize().height;
    for (int p : {0, 1, 3})
        EXPECT_NEAR(c->pageButton(p)->position().x, c->pageButton(2)->position().x, 0.01f);
    EXPECT_NEAR(c->pageButton(4)->position().y - c->pageButton(2)->position().y, 4 * step, 0.01f);
    // The centre opens on the topmost button's page, here the hero offer. The button of the
    // current page is disabled until another page is chosen.
    EXPECT_EQ(c->getCurRightLayer(), Game::curButton_HeroComeBack);
    EXPECT_FALSE(c->pageButton(4)->isEnabled());
    EXPECT_TRUE(c->page(4)->isVisible());
    EXPECT_NEAR(markDepth(c), 10, 0.01f);
    // By touch: the announcements, then the login days; the mark follows 93 units a step.
    tap(c->pageButton(0));
    EXPECT_EQ(c->getCurRightLayer(), 0);
    EXPECT_FALSE(c->pageButton(0)->isEnabled());
    EXPECT_TRUE(c->pageButton(4)->isEnabled());
    EXPECT_NEAR(markDepth(c), 103, 0.01f);
    tap(c->pageButton(3));
    EXPECT_EQ(c->getCurRightLayer(), 3);
    EXPECT_TRUE(c->loginRewardView()->isVisible());
    EXPECT_FALSE(c->page(0)->isVisible());
    // Page 3 has the fourth place, so the mark is at 10 + 3 * 93 = 289.
    EXPECT_NEAR(markDepth(c), 289, 0.01f);
    tap(c->pageButton(2));
    EXPECT_NEAR(markDepth(c), 382, 0.01f);
    // The opener's registration and the two offer pages' each.
    EXPECT_EQ(c->villageRegistrations(), 3u);
}

TEST_F(ActivityCentreTest, TheReducedStateShowsOnlyTheLoginDaysAtTheHeroButtonsPlace) {
    // Each of these four lines takes one button away: the hero offer, the first purchase, the
    // invitation code and the announcements. They have to come before open(), which builds the
    // pages.
    giveHeroFive();
    home()->setReceiveChargeReward();
    home()->setActivityFlag(0);
    Game::purgeAnnoucementTable();
    UIActivityCenter* c = open();
    ASSERT_NE(c, nullptr);
    const auto shown = column(c);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c->pageButton(3));
    // The hidden hero button still has its place at the top, so it can serve as the measure for
    // where the remaining one has moved.
    EXPECT_NEAR(shown[0]->position().y, c->pageButton(4)->position().y, 0.01f);
    EXPECT_EQ(c->getCurRightLayer(), 3);
    // The code's page is built even though its button is hidden; the other three pages are not
    // built at all.
    EXPECT_TRUE(c->pageBuilt(2));
    EXPECT_FALSE(c->pageBuilt(0));
    EXPECT_FALSE(c->pageBuilt(1));
    EXPECT_FALSE(c->pageBuilt(4));
    EXPECT_NEAR(markDepth(c), 10, 0.01f);
    // Only the opener's registration is left, because neither offer page exists.
    EXPECT_EQ(c->villageRegistrations(), 1u);
}

TEST_F(ActivityCentreTest, WithoutTheHeroOfferTheInvitationCodeMarkIs289Down) {
    giveHeroFive();
    UIActivityCenter* c = open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getCurRightLayer(), 0);
    // Without the hero button the order is 0, 1, 3, 2. The code moves up from the fifth place to
    // the fourth, from 382 to 289.
    tap(c->pageButton(2));
    EXPECT_EQ(c->getCurRightLayer(), 2);
    EXPECT_NEAR(markDepth(c), 289, 0.01f);
}

TEST_F(ActivityCentreTest, TheShopOpensItOnTheFirstPurchasePage) {
    UIActivityCenter* c = UIActivityCenter::InitActivityCenterLayer();
    ASSERT_NE(c, nullptr);
    // The page is chosen before the centre joins the HUD. The hero is still missing here, so
    // without this call the centre would start on page 4, which the last check shows hidden.
    c->setCurRightLayer(1);
    homeHud()->addChild(c, Game::ShopLayer::kZ);
    host.step();
    EXPECT_EQ(c->getCurRightLayer(), 1);
    EXPECT_FALSE(c->pageButton(1)->isEnabled());
    EXPECT_TRUE(c->page(1)->isVisible());
    EXPECT_FALSE(c->page(4)->isVisible());
}

TEST_F(ActivityCentreTest, EveryWayOfClosingRecountsTheHudBadge) {
    // Three days reached and one claimed leave two to collect, so the badge shows at the start.
    loginDays(3, {1});
    homeHud()->setGiftCodeNumber();
    ASSERT_TRUE(homeHud()->activityBadge()->isVisible());
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "outside" : "close button");
        UIActivityCenter* c = open();
        ASSERT_NE(c, nullptr);
        // A touch inside the panel that hits nothing leaves it open.
        tap(c->mark());  // over the current, disabled button
        ASSERT_EQ(centres().size(), 1u);
        // The remaining days become claimed while the centre is open, and the test does not
        // recount the badge itself. If it is hidden afterwards, closing did it.
        loginDays(3, {1, 2, 3});
        if (outside) {
            fingers.tap(testsupport::offTheBox());
            host.step();
        } else {
            tap(c->closeButton());
        }
        EXPECT_TRUE(centres().empty());
        EXPECT_FALSE(homeHud()->activityBadge()->isVisible());
        // Brings the unclaimed days and the visible badge back, so that the second way of closing
        // starts from the same state.
        loginDays(3, {1});
        homeHud()->setGiftCodeNumber();
    }
}

TEST_F(ActivityCentreTest, TheLoginDaysByStateWithTheirScrollOffsets) {
    struct Case {
        uint32_t reached;
        std::vector<uint32_t> claimed;
        int claimable;  // the day with the claim button (0: none)
        int row;        // the row the view starts at
    };
    // The starting row is 7 less the day reached, but not under 2: day 1 gives 6, day 3 gives 4,
    // and day 7 gives 2 instead of 0.
    const Case cases[] = {{1, {}, 1, 6}, {3, {1, 2}, 3, 4}, {7, {1, 2, 3, 4, 5, 6}, 7, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reached);
        loginDays(k.reached, k.claimed);
        UIActivityCenter* c = open();
        ASSERT_NE(c, nullptr);
        for (int d = 1; d <= 7; ++d) {
            engine::Node* cell = c->dayCell(d);
            ASSERT_NE(cell, nullptr) << d;
            // Just one cell has a claim button. Days already claimed carry the label instead, and
            // days to come have neither.
            EXPECT_EQ(c->claimButton(d) != nullptr, d == k.claimable) << d;
            EXPECT_EQ(labelsNamed(cell, "HAVE_RECEIVED"),
                      std::count(k.claimed.begin(), k.claimed.end(), d) ? 1u : 0u)
                << d;
        }
        // The content is placed so that rows 0 to k.row end at the top of the view. Row 4 means
        // five cell steps: the view's height less five times the step.
        const float offset = UIActivityCenter::kViewHeight - Game::LoginRewardList::kCellHeight *
                                                                 Game::LoginRewardList::kCellStep *
                                                                 static_cast<float>(k.row + 1);
        EXPECT_NEAR(c->loginRewardView()->contentOffset().y, offset, 0.01f);
        // Days reached less days claimed, for instance 3 - 2 = 1; all three cases come to 1.
        const int badge = static_cast<int>(k.reached) - static_cast<int>(k.claimed.size());
        ASSERT_NE(c->badge(), nullptr);
        EXPECT_EQ(c->badgeLabel()->string(), std::to_string(badge));
    }
}

TEST_F(ActivityCentreTest, FourRewardsStandAFrameAndFourPercentApartAndATroopShowsItsStars) {
    // The table rows are changed in place, and this has to happen before open(), which builds the
    // day cells from them.
    Game::LoginRewardEntry* row = Game::findLoginReward(home()->getTownHallLevel());
    ASSERT_NE(row, nullptr);
    Game::LotteryEntry* troop = nullptr;
    // Any lottery row will do whose reward is a character found with 3 as the second key. The loop
    // does not stop at a match, so the last one is used.
    for (const auto& [id, l] : Game::getLotteryTable())
        if (l->RewardType == 1 && Game::findCharacter(static_cast<uint32_t>(l->RewardId), 3)) troop = l.get();
    ASSERT_NE(troop, nullptr);
    troop->RewardStar = 3;
    // Days counts from 0, so entry 1 is what dayCell(2) shows. The troop is put last, which makes
    // its frame frames[3].
    row->Days[1] = {4, {1, 3, 5, troop->Id}};
    loginDays(1, {});
    UIActivityCenter* c = open();
    ASSERT_NE(c, nullptr);
    std::vector<engine::Sprite*> frames;
    // Only direct children of the cell are looked at, in the order they were added, which the
    // spacing check below takes as left to right.
    for (engine::Node* n : c->dayCell(2)->children())
        if (auto* s = dynamic_cast<engine::Sprite*>(n); s && s->displayName() == "donate_avatar_bg.png")
            frames.push_back(s);
    ASSERT_EQ(frames.size(), 4u);
    const float w = frames[0]->contentSize().width;
    // With a frame width w the centres stand at 0.6w, 1.64w, 2.68w and 3.72w.
    EXPECT_NEAR(frames[0]->position().x, w * 0.6f, 0.01f);
    for (size_t j = 1; j < frames.size(); ++j)
        EXPECT_NEAR(frames[j]->position().x - frames[j - 1]->position().x, w * 1.04f, 0.01f);
    // The stars may sit at any depth inside the fourth frame. They are counted by picture name and
    // must match the RewardStar of 3 set above.
    size_t stars = 0;
    for (engine::Sprite* s : engine::test::findAllOf<engine::Sprite>(frames[3]))
        stars += s->displayName() == "mail_star.png";
    EXPECT_EQ(stars, 3u);
}

TEST_F(ActivityCentreTest, AClaimSendsItsDayAndThreeEventsLeaveOneClaimedLabel) {
    loginDays(1, {});
    UIActivityCenter* c = open();
    ASSERT_NE(c, nullptr);
    // Three registrations mean that one answer from the village reaches the centre three times;
    // this is what the single label further down is tested against.
    ASSERT_EQ(c->villageRegistrations(), 3u);
    tap(c->pageButton(3));
    // Forgets what opening the centre and changing the page may have sent, so that the exact
    // comparison below sees the claim alone.
    requests->sent.clear();
    home()->changeGoldCurrent(0);  // room for the gold of day 1
    tap(c->claimButton(1));
    ASSERT_EQ(sentRequests(), (std::vector<Bytes>{u32Frame(0x0121, 1)}));
    EXPECT_FALSE(engine::test::findAllOf<engine::fx::ParticleSystem>(c->claimButton(1)).empty());
    // The server's answer is played in by hand: result 0 for day 1. Until then the cell has only
    // sent its request.
    home()->receiveLoginRewardResponse(0, 1);
    EXPECT_EQ(labelsNamed(c->dayCell(1), "HAVE_RECEIVED"), 1u);
    EXPECT_FALSE(c->claimButton(1)->isVisible());
    EXPECT_FALSE(c->claimButton(1)->isEnabled());
    // One more event, given straight to the centre, must not add a second label either.
    c->onUpdateLoginReward(1);
    EXPECT_EQ(labelsNamed(c->dayCell(1), "HAVE_RECEIVED"), 1u);
    // Selecting the page again recounts its badge: nothing left.
    tap(c->pageButton(0));
    tap(c->pageButton(3));
    EXPECT_FALSE(c->badge()->isVisible());
}

TEST_F(ActivityCentreTest, AFullStorageSendsNothingAndKeepsTheDayClaimable) {
    loginDays(1, {});
    Game::LoginRewardEntry* row = Game::findLoginReward(home()->getTownHallLevel());
    ASSERT_NE(row, nullptr);
    row->Days[0] = {1, {1}};  // gold
    // Filled to the brim before the press, so the day's gold has no room.
    home()->changeGoldCurrent(home()->getGoldCapacity());
    UIActivityCenter* c = open();
    ASSERT_NE(c, nullptr);
    tap(c->pageButton(3));
    requests->sent.clear();
    tap(c->claimButton(1));
    EXPECT_TRUE(sentRequests().empty());
    // The button still plays its effect although the claim is refused, so the effect is no sign
    // that something was sent.
    EXPECT_FALSE(engine::test::findAllOf<engine::fx::ParticleSystem>(c->claimButton(1)).empty());
    EXPECT_TRUE(c->claimButton(1)->isVisible());
    // The button must stay usable, so that the player can claim the day after making room.
    EXPECT_TRUE(c->claimButton(1)->isEnabled());
}

TEST_F(ActivityCentreTest, TheFirstPurchasePageCaptionsAndItsTwoPaths) {
    // Before the first purchase: the shop on its gem packs, nothing sent.
    UIActivityCenter* c = open();
    ASSERT_NE(c, nullptr);
    auto* page = dynamic_cast<Game::UIFirstRecharge*>(c->page(1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->caption()->displayName(), "payMoney_String.png");
    tap(c->pageButton(1));
    requests->sent.clear();
    tap(page->payButton());
    EXPECT_TRUE(sentRequests().empty());
    EXPECT_TRUE(centres().empty());
    auto shops = engine::test::findAllOf<Game::ShopLayer>(homeHud());
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->openCategory(), Game::ShopLayer::kTreasure);
    // The shop is taken off the HUD so that it does not cover the activity button that open()
    // touches next.
    shops[0]->removeFromParent();
    host.step();

    // After it: the claim goes out once and the centre closes; the next centre has no page 1.
    home()->setFirstCharge();
    // Opened anew, because the page of the earlier centre went away with it and `page` no longer
    // points to a window in use.
    c = open();
    ASSERT_NE(c, nullptr);
    page = dynamic_cast<Game::UIFirstRecharge*>(c->page(1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->caption()->displayName(), "getPackage_String.png");
    tap(c->pageButton(1));
    requests->sent.clear();
    tap(page->payButton());
    // A bare header: length 4, id 0x0A10 and no fields.
    EXPECT_EQ(sentRequests(), (std::vector<Bytes>{{4, 0, 0x10, 0x0A}}));
    EXPECT_TRUE(centres().empty());
    c = open();
    ASSERT_NE(c, nullptr);
    // No answer from the server has been played in, so sending the claim is by itself enough to
    // remove the page from the next centre.
    EXPECT_FALSE(c->pageBuilt(1));
    EXPECT_FALSE(c->pageButton(1)->isVisible());
}

TEST_F(ActivityCentreTest, TheHeroOfferBuysItsPackagesByThrones) {
    for (uint32_t id :
         {Game::UIHeroComeBack::kHeroAndExpPackage, Game::UIHeroComeBack::kHeroAndThronePackage}) {
        const Game::AndroidPayEntry* row = Game::findAndroidPay(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->ShopShow, 0u) << id;
    }
    struct Case {
        int thrones;
        const char* answer;  // "" no question
        uint32_t bought;     // 0: nothing
        bool closed;
    };
    // With two thrones the hero button buys package 15 at once. With three it asks first:
    // confirming buys 13, and the other answer buys nothing and leaves the centre open. The case
    // with two must come first, as setThrones() cannot take a throne away.
    const Case cases[] = {{2, "", 15, true}, {3, "confirm", 13, true}, {3, "other", 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.thrones) + k.answer);
        setThrones(k.thrones);
        // Cleared for each case, so that the purchase of the case before cannot stand in the way
        // of this one.
        Game::ShopStore::sharedShopStore()->setPurchaseInProgress(false);
        UIActivityCenter* c = open();
        ASSERT_NE(c, nullptr);
        auto* page = dynamic_cast<Game::UIHeroComeBack*>(c->page(4));
        ASSERT_NE(page, nullptr);
        requests->sent.clear();
        tap(page->heroButton());
        // An empty answer means that no question is expected. Otherwise the box must be up and
        // nothing sent until it has been answered.
        if (*k.answer) {
            EXPECT_NE(testsupport::messageBoxText(scene()).find(Game::uiLabelFind("BUY_FENTOR_PROMPT")),
                      std::string::npos);
            EXPECT_TRUE(sentRequests().empty());
            testsupport::answerMessageBox(fingers, scene(), k.answer);
            host.step();
        }
        const std::vector<Bytes> bought =
            k.bought ? std::vector<Bytes>{u32Frame(0x0B52, k.bought)} : std::vector<Bytes>{};
        EXPECT_EQ(sentRequests(), bought);
        EXPECT_EQ(centres().empty(), k.closed);
    }
    // The experience package never asks.
    Game::ShopStore::sharedShopStore()->setPurchaseInProgress(false);
    UIActivityCenter* c = open();
    ASSERT_NE(c, nullptr);
    requests->sent.clear();
    // The village still has three thrones, the state in which the hero button asked, so the
    // missing question belongs to this button.
    tap(dynamic_cast<Game::UIHeroComeBack*>(c->page(4))->expButton());
    EXPECT_EQ(sentRequests(), (std::vector<Bytes>{u32Frame(0x0B52, 13)}));
    EXPECT_TRUE(centres().empty());
}

TEST_F(ActivityCentreTest, TheInvitationCodeSendsItsFirstSixteenBytes) {
    UIActivityCenter* c = open();
    ASSERT_NE(c, nullptr);
    tap(c->pageButton(2));
    auto* page = dynamic_cast<UIInvitationCodeEx*>(c->page(2));
    ASSERT_NE(page, nullptr);
    // Builds the expected request: a length of 20, id 0x0127 and 16 bytes of code, padded with
    // zeros. It is the same request that the code dialog on the HUD sends.
    auto code = [](const std::string& text) {
        Bytes b{20, 0, 0x27, 0x01};
        for (size_t i = 0; i < 16; ++i) b.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        return b;
    };
    struct Case {
        std::string typed, sent;
    };
    // One code longer than the field, one that fills it exactly and so has no zero at the end, and
    // one that is padded.
    const Case cases[] = {{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
                          {"0123456789ABCDEF", "0123456789ABCDEF"},
                          {"GIFT7", "GIFT7"}};
    for (const Case& k : cases) {
        requests->sent.clear();
        page->input()->setText(k.typed);
        // Cleared right before the press, so that the search covers the redemption itself and not
        // what came before it.
        host.log().clear();
        tap(page->redeemButton());
        EXPECT_EQ(sentRequests(), (std::vector<Bytes>{code(k.sent)})) << k.typed;
        EXPECT_EQ(page->input()->text(), "");
        EXPECT_FALSE(host.log().contains(k.sent)) << "no code in the log";
    }
    // A second quick press finds the input empty.
    requests->sent.clear();
    // The last redemption emptied the input, so this press has no code to send; the log must show
    // the warning instead.
    tap(page->redeemButton());
    EXPECT_TRUE(sentRequests().empty());
    EXPECT_TRUE(host.log().contains(Game::uiLabelFind("WARNNING_NEED_INPUT_REWARD_CODE")));
    // Control characters are refused.
    page->input()->setText("AB\nCD");
    tap(page->redeemButton());
    EXPECT_TRUE(sentRequests().empty());
    EXPECT_EQ(page->input()->text(), "");
}

TEST_F(ActivityCentreTest, TheInvitationFlagAloneHidesTheCodesButton) {
    // Everything else stays as SetUp left it, so the hidden button can only come from this flag.
    // The page behind it is still built.
    home()->setActivityFlag(0);
    UIActivityCenter* c = open();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->pageBuilt(2));
    EXPECT_FALSE(c->pageButton(2)->isVisible());
}

}  // namespace
}  // namespace apptest
