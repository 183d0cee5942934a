// The prayer board and the settings window over the started game: opened from their HUD
// buttons, driven by touch on the virtual clock, the requests checked on the wire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CommerceAnswers.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Setting.h"
#include "DataManager/ShopTable.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "SceneManager/MainScene.h"
#include "Session/MessageParser.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/BuildMode/UISettingLayer.h"
#include "UI/Hero/UIPrayLayer.h"
#include "UI/MessageBox/DialogServices.h"
#include "Widgets/ControlButtons.h"
#include "engine/director.h"
#include "engine/fx/draw_context.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/test/tree.h"
#include "hud_fixture.h"
#include "platform/java.h"
#include "support/message_box.h"

namespace apptest {
namespace {

using Game::UIPrayLayer;
using Game::UISettingLayer;
using villagetest::Bytes;

// A message without payload. The first two bytes are the length of the whole message, header
// included, low byte first; the next two are the id, also low byte first. 0x0A05 gives {4, 0, 5,
// 0x0A}.
Bytes headerOnly(uint16_t id) {
    return {4, 0, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
}
// The 0x0A02 request: a length of 8, the id, then the slot as four bytes with the lowest first.
// Slot 2 gives {8, 0, 2, 0x0A, 2, 0, 0, 0}. The slot counts from zero here, while the entries that
// deal() sends are numbered from one.
Bytes removeSlot(uint32_t slot) {
    Bytes out{8, 0, 0x02, 0x0A};
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(slot >> (8 * i)));
    return out;
}

// The distinct texts of the labels under a node (an outlined label carries copies of its text).
std::vector<std::string> texts(engine::Node* node) {
    std::vector<std::string> out;
    for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(node))
        if (std::find(out.begin(), out.end(), l->string()) == out.end()) out.push_back(l->string());
    return out;
}
// Compares whole label texts, so a price of "2" is not found in a label reading "12". The message
// box checks search for a part of the text instead.
bool shows(engine::Node* node, const std::string& text) {
    const auto all = texts(node);
    return std::find(all.begin(), all.end(), text) != all.end();
}

class PrayBoardTest : public HudTest {
protected:
    // The mode hook and the gem box flag are static state that outlives the fixture. An ASSERT can
    // end a test with the box still up, and a flag left set would keep the next test's board from
    // closing.
    void TearDown() override {
        Game::popupServices().hudMode = nullptr;
        Game::Village::setGemDialogShowed(false);
        HudTest::TearDown();
    }
    Game::BuildUILayer* homeHud() { return dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)); }
    // Looks the board up by its tag on each call, so a null result is how the tests see that it
    // has closed. A window of another type under the same tag gives null as well.
    UIPrayLayer* board() {
        return dynamic_cast<UIPrayLayer*>(homeHud()->childByTag(Game::BuildUILayer::kListWindowTag));
    }
    // Calls the HUD button's handler directly, without a touch. The board it returns has already
    // asked for its list but holds no deal until notifyLotteryRewardList or exchange() brings one.
    UIPrayLayer* open() {
        homeHud()->onOpenPray(nullptr, engine::ui::ControlEvent::TouchUpInside);
        host.step();
        return board();
    }
    // The list of the deal: `removed` marks slots, the rows are 1, 3, 5, 8 and 15 (gold, elixir,
    // gems, barbarians with one star, an experience card).
    void deal(uint32_t made, uint32_t seconds, uint32_t drawn, std::vector<int> removed = {}) {
        // `made` is the number of prayers already made and `seconds` the wait before the next one.
        // `drawn` is the zero-based slot of a reward not yet claimed; the value 9 lies beyond the
        // five slots and leaves the board ready for a prayer.
        protocol::lottery_reward_entry slots[5] = {};
        const uint32_t rows[5] = {1, 3, 5, 8, 15};
        for (uint32_t i = 0; i < 5; ++i) slots[i] = {i + 1, 0, rows[i]};
        // `removed` holds zero-based indexes, not the entry numbers: {1, 3} marks the entries
        // numbered 2 and 4.
        for (int r : removed) slots[r].flag = 1;
        home()->notifyLotteryRewardList(made, seconds, drawn, slots, 5);
        host.advance(0.7);  // the flip
    }
    void tap(engine::Node* node) {
        // In a helper a failed ASSERT returns from the helper alone; the calling test goes on with
        // the failure recorded.
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    }
    // addGem takes a difference, so the target is reached from any balance: going from 100 to 2
    // adds -98.
    void setGems(int gems) { home()->addGem(gems - home()->getGem()); }
    void confirmBox() {
        testsupport::answerMessageBox(fingers, scene(), "confirm");
        host.step();
    }
    // The slot lit, -1 for none.
    static int lit(UIPrayLayer* b) {
        // Frames can be missing, since they go when the roulette stops, hence the null check. If
        // several were visible the highest slot would be returned.
        int out = -1;
        for (int s = 0; s < UIPrayLayer::kSlots; ++s)
            if (b->frame(s) && b->frame(s)->isVisible()) out = s;
        return out;
    }
    // A reference to the recorder's own list: clearing or swapping it changes what later checks
    // see.
    std::vector<Bytes>& sent() { return requests->sent; }
    double now() { return static_cast<double>(host.clock().monotonicMillis()) / 1000.0; }
    // The claim: its request, then the board closes.
    void claimAndClose(UIPrayLayer* b) {
        // Emptied first, so that the count of one below covers the claim alone and not the list
        // request or the prayer.
        sent().clear();
        tap(b->button("claimButton"));
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(sent()[0], headerOnly(0x0A05));
        host.advance(0.5);
        EXPECT_EQ(board(), nullptr);
    }
};

TEST_F(PrayBoardTest, OpensFromItsButtonAndDealsFreePrayers) {
    UIPrayLayer* b = open();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->zOrder(), Game::BuildUILayer::kWindowZ);
    // Opening alone sends the request for the list. Until its answer is dealt, the claim button
    // stays disabled and the number of prayers hidden.
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], headerOnly(0x0A00));
    EXPECT_EQ(b->text("titleLabel")->string(), Game::uiLabelFind("PRAY"));
    EXPECT_FALSE(b->button("claimButton")->isEnabled());
    EXPECT_FALSE(b->text("prayNum")->isVisible());
    // The layout's close button gives way to the board's own, served before the board.
    ASSERT_NE(b->ownCloseButton(), nullptr);
    EXPECT_FALSE(b->button("closeButton")->isVisible());
    EXPECT_EQ(b->ownCloseButton()->touchPriority(), -132);
    EXPECT_EQ(b->button("claimButton")->touchPriority(), -132);

    // Ten prayers are free, so three made leave 7 of 10. With no seconds to wait the claim button
    // works at once and no count-down shows.
    deal(3, 0, 9);
    EXPECT_EQ(b->text("prayNum")->string(), Game::formatLabel("PRAY_NUM", 7, 10));
    EXPECT_TRUE(b->prayMode());
    EXPECT_TRUE(b->button("claimButton")->isEnabled());
    EXPECT_FALSE(b->button("refreshButton")->isVisible());
    EXPECT_TRUE(shows(b->claimCaption(), Game::uiLabelFind("PRAY_BEGIN")));
    // The slots as dealt: icons, numbers, the troop's star, the book's experience.
    EXPECT_EQ(b->numberText(0)->string(), "X5000");
    EXPECT_EQ(b->iconSprite(2)->displayFrame()->name(), "lottery_gem.png");
    int stars = 0;
    // Counts star sprites by the name of their frame. A sprite may have no frame, so that is
    // tested before the name is read; each match adds one to the sum.
    for (engine::Sprite* sprite : engine::test::findAllOf<engine::Sprite>(b->card(3)))
        stars += sprite->displayFrame() && sprite->displayFrame()->name() == "star_bs.png";
    EXPECT_EQ(stars, 1);
    // Slot 4 holds row 15, whose reward is card 7, so the text is that card's experience with a
    // plus sign. Slot 0 has the same label, but hidden, because gold brings no experience.
    EXPECT_EQ(b->expText(4)->string(), "+" + std::to_string(Game::findCard(7)->Exp));
    EXPECT_FALSE(b->expText(0)->isVisible());
    EXPECT_EQ(b->backgroundSprite()->scale(), Game::dialogWindowScale());

    // A free prayer: no gem box, the prayer goes out and the claim waits.
    sent().clear();
    tap(b->button("claimButton"));
    EXPECT_EQ(testsupport::messageBox(scene()), nullptr);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], headerOnly(0x0A03));
    EXPECT_TRUE(b->spinning());
    EXPECT_FALSE(b->button("claimButton")->isEnabled());
    // The frames that take a touch for a removal are no longer ready once the roulette runs.
    EXPECT_FALSE(b->framesReady());
}

// What a front card shows of its row: a card reward's experience (not for card 1), a troop's
// stars in a row across the card, the number; a removed slot is greyed with its caption.
TEST_F(PrayBoardTest, EachSlotShowsItsRowsReward) {
    UIPrayLayer* b = open();
    ASSERT_NE(b, nullptr);
    // Sent directly because deal() has fixed rows. Each entry is its number, its removed flag and
    // its table row, so the last one, row 6, arrives already removed.
    protocol::lottery_reward_entry slots[5] = {{1, 0, 13}, {2, 0, 10}, {3, 0, 20}, {4, 0, 7}, {5, 1, 6}};
    home()->notifyLotteryRewardList(0, 0, 9, slots, 5);
    host.advance(0.7);
    struct Case {
        int slot;
        uint32_t row;
        int stars;
        bool exp;
    };
    // Row 10 is the case with stars and row 20 the one with experience; the other three must show
    // neither, which catches a mark drawn on the wrong kind of reward.
    for (Case c : {Case{0, 13, 0, false}, Case{1, 10, 2, false}, Case{2, 20, 0, true}, Case{3, 7, 0, false},
                   Case{4, 6, 0, false}}) {
        SCOPED_TRACE(c.row);
        const Game::LotteryEntry* row = Game::findLottery(c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(b->iconSprite(c.slot)->displayFrame()->name(), row->Icon);
        EXPECT_EQ(b->numberText(c.slot)->string(), "X" + std::to_string(row->RewardNumber));
        EXPECT_EQ(b->expText(c.slot)->isVisible(), c.exp);
        if (c.exp) {
            EXPECT_EQ(b->expText(c.slot)->string(),
                      "+" + std::to_string(Game::findCard(static_cast<uint8_t>(row->RewardId))->Exp));
        }
        std::vector<float> xs;
        for (engine::Sprite* sprite : engine::test::findAllOf<engine::Sprite>(b->card(c.slot)))
            if (sprite->displayFrame() && sprite->displayFrame()->name() == "star_bs.png")
                xs.push_back(sprite->position().x);
        // The count must be right before the positions are indexed: with fewer stars than expected
        // the loop below would read past the end of xs.
        ASSERT_EQ(static_cast<int>(xs.size()), c.stars);
        // The first star stands at 26% of the card's width and each further one 9% to its right:
        // on a card 200 wide, two stars would be at 52 and 70.
        const float w = b->card(c.slot)->contentSize().width;
        for (int i = 0; i < c.stars; ++i)
            EXPECT_NEAR(xs[i], 0.26f * w + 0.09f * w * static_cast<float>(i), 0.01f);
    }
    EXPECT_TRUE(b->removedMark(4));
    EXPECT_EQ(b->removedCount(), 1);
    // The grey belongs to the removed card alone; its neighbour in slot 3 must keep its colours.
    EXPECT_TRUE(engine::fx::isGreyed(*b->card(4)));
    EXPECT_FALSE(engine::fx::isGreyed(*b->card(3)));
    EXPECT_TRUE(shows(b->card(4), Game::uiLabelFind("PRAY_REMOVE")));
}

TEST_F(PrayBoardTest, PaidPrayersAskTheirPriceAndAGemBox) {
    struct Case {
        uint32_t made;
        int price;
    };
    // Ten made is the first count with a price. It rises from 2 through 6 to 10 at fourteen made,
    // and twenty made shows that it stays at 10.
    for (Case c : {Case{10, 2}, Case{12, 6}, Case{14, 10}, Case{20, 10}}) {
        SCOPED_TRACE(c.made);
        UIPrayLayer* b = open();
        ASSERT_NE(b, nullptr);
        deal(c.made, 600, 9);
        EXPECT_EQ(UIPrayLayer::getGemCostForPray(static_cast<int>(c.made)), c.price);
        EXPECT_FALSE(b->text("prayNum")->isVisible());
        EXPECT_FALSE(b->button("refreshButton")->isVisible());  // no count-down once paid
        EXPECT_TRUE(shows(b->claimCaption(), Game::uiLabelFind("PRAY_ONE_MORE")));
        EXPECT_TRUE(shows(b->claimCaption(), std::to_string(c.price)));
        // Too few gems: a prompt, nothing sent.
        setGems(c.price - 1);
        sent().clear();
        tap(b->button("claimButton"));
        EXPECT_TRUE(shows(scene(), Game::uiLabelFind("WARNNING_GEM_NOT_ENOUGH")));
        EXPECT_TRUE(sent().empty());
        // Enough: the gem box with the price, then the prayer.
        setGems(c.price);
        tap(b->button("claimButton"));
        EXPECT_NE(testsupport::messageBoxText(scene()).find(std::to_string(c.price)), std::string::npos);
        // Its close paths wait for the box.
        ASSERT_TRUE(Game::Village::getGemDialogShowed());
        // The close handler is called directly while the gem box is up, and half a second is given
        // for a closing to finish, the same time claimAndClose() allows. The same board must still
        // be there.
        b->onClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
        host.advance(0.5);
        EXPECT_EQ(board(), b);
        confirmBox();
        // The prayer goes out once the box is confirmed; before that the board has only asked.
        ASSERT_FALSE(sent().empty());
        EXPECT_EQ(sent().back(), headerOnly(0x0A03));
        EXPECT_TRUE(b->spinning());
        // Takes the board away in the middle of its spin, so that the next case's open() starts
        // from a new one with no prayer running.
        b->removeFromParent();
        host.step();
    }
}

TEST_F(PrayBoardTest, TheRouletteSlowsByTheTableAndStopsOnTheDrawnSlotNeverOnARemovedOne) {
    UIPrayLayer* b = open();
    ASSERT_NE(b, nullptr);
    // Slots 0, 2 and 4 are left for the roulette to light.
    deal(0, 0, 9, {1, 3});
    tap(b->button("claimButton"));
    // Until the draw is known the steps come every 0.3 s.
    std::vector<double> steps;
    std::vector<int> litSlots;
    // start, t and last are shared by both calls of run(), so the second call continues the record
    // where the first ended, on the same time line.
    const double start = now();
    double t = 0;
    int last = lit(b);
    // A step lights another slot, or stops the spin (and the frames go).
    auto run = [&](double until) {
        while (t < until && b->spinning()) {
            host.step();
            t = now() - start;
            // This local hides the fixture's now() for the rest of the block, so the time has to
            // be read before it.
            const int now = lit(b);
            if (!b->spinning()) {
                // When the spin stops, no frame is lit any more and lit() gives -1, so the final
                // slot is taken from rouletteSlot() and the stop is recorded as a step of its own.
                steps.push_back(t);
                litSlots.push_back(b->rouletteSlot());
            } else if (now != last && now >= 0) {
                steps.push_back(t);
                litSlots.push_back(now);
            }
            // Kept even when it is -1: a slot that goes dark and lights again then counts as a new
            // step.
            last = now;
        }
    };
    run(1.0);
    // One second at 0.3 s a step has room for three steps, at about 0.3, 0.6 and 0.9, and the spin
    // is still waiting for its draw.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[1] - steps[0], 0.3, 0.02);
    EXPECT_NEAR(steps[2] - steps[1], 0.3, 0.02);
    // Stands for the server's answer. The draw is a zero-based slot and must be one that is still
    // in the game, here the third card.
    b->onLotteryResponse(2);
    // The number of steps so far is also the index of the first step after the draw: with three
    // recorded, that is steps[3].
    const size_t known = steps.size();
    run(20.0);
    ASSERT_FALSE(b->spinning());
    EXPECT_EQ(b->wonSlot(), 2);
    for (int s : litSlots) EXPECT_TRUE(s != 1 && s != 3) << s;
    // The step after the draw keeps the old interval; then the table.
    for (size_t i = 0; i + 1 < UIPrayLayer::kSteps && known + i + 1 < steps.size(); ++i)
        EXPECT_NEAR(steps[known + i + 1] - steps[known + i], UIPrayLayer::intervals_[i], 0.02) << i;
    // It stops on the drawn slot on the 18th step after the draw or later, and not before it
    // had the chance: three slots are left, so within three steps of the 18th.
    ASSERT_GE(steps.size(), known + UIPrayLayer::kSteps);
    EXPECT_LE(steps.size(), known + UIPrayLayer::kSteps + 3);
    EXPECT_EQ(litSlots.back(), 2);
    // Past the table's end the roulette goes on at 0.3 s a step until it reaches the drawn slot.
    for (size_t i = known + UIPrayLayer::kSteps; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i] - steps[i - 1], 0.3, 0.02);
    EXPECT_EQ(lit(b), -1);  // the frames go once it stops
    EXPECT_TRUE(b->rewardWon());
    EXPECT_TRUE(b->button("claimButton")->isEnabled());
    EXPECT_TRUE(shows(b->claimCaption(), Game::uiLabelFind("QUEST_CLAIM")));
    // The cards from 5 on are the large reveals, one for each slot: card 5 + s belongs to
    // zero-based slot s, so slot 2 uses card 7.
    EXPECT_TRUE(b->card(7)->isVisible());  // the reveal of slot 3
    EXPECT_EQ(b->numberText(7)->string(), "X10");
    claimAndClose(b);
}

TEST_F(PrayBoardTest, RemovalsCostTwoFourAndSixAndAFourthIsRefused) {
    UIPrayLayer* b = open();
    ASSERT_NE(b, nullptr);
    deal(0, 0, 9);
    // Removals are taken only while the frames are ready, which the deal and its flip have brought
    // about; without this the taps below would test nothing.
    ASSERT_TRUE(b->framesReady());
    // More than the 2 + 4 + 6 = 12 gems the three removals cost, so no prompt about gems gets in
    // the way.
    setGems(100);
    sent().clear();
    // The slots are removed in order, so slot n is also removal n + 1 and the price is 2 * (slot +
    // 1). The requests are not cleared in between, hence the growing count.
    for (int slot : {0, 1, 2}) {
        SCOPED_TRACE(slot);
        tap(b->card(slot));
        EXPECT_NE(testsupport::messageBoxText(scene()).find(std::to_string(2 * (slot + 1))),
                  std::string::npos);
        confirmBox();
        ASSERT_EQ(sent().size(), static_cast<size_t>(slot + 1));
        EXPECT_EQ(sent().back(), removeSlot(static_cast<uint32_t>(slot)));
        EXPECT_TRUE(b->removedMark(slot));
        EXPECT_TRUE(engine::fx::isGreyed(*b->card(slot)));
        EXPECT_TRUE(shows(b->card(slot), Game::uiLabelFind("PRAY_REMOVE")));
    }
    EXPECT_EQ(b->removedCount(), 3);
    // Three removals are already used up here, yet a removed card still gives its own message:
    // that check comes before the limit.
    tap(b->card(0));
    EXPECT_TRUE(shows(scene(), Game::uiLabelFind("PRAY_REMOVE_ALREADY")));
    // A card still in play meets the limit instead. The refusal comes at once, with no box asking
    // for gems and no fourth request.
    tap(b->card(4));
    EXPECT_TRUE(shows(scene(), Game::uiLabelFind("PRAY_REMOVE_WARNING")));
    EXPECT_EQ(testsupport::messageBox(scene()), nullptr);
    EXPECT_EQ(sent().size(), 3u);
    // The gems are checked against the first removal's price only.
    b->removeFromParent();
    host.step();
    b = open();
    // One slot is already removed, so the next removal is priced at 4. Two gems still open the
    // box, since they cover the first price of 2; one gem does not.
    deal(0, 0, 9, {0});
    setGems(2);
    tap(b->card(1));
    EXPECT_NE(testsupport::messageBoxText(scene()).find("4"), std::string::npos);
    // Answers with the box's other button, so slot 1 stays in play and can be tapped again with
    // fewer gems.
    testsupport::answerMessageBox(fingers, scene(), "other");
    host.step();
    setGems(1);
    tap(b->card(1));
    EXPECT_TRUE(shows(scene(), Game::uiLabelFind("WARNNING_GEM_NOT_ENOUGH")));
    EXPECT_EQ(testsupport::messageBox(scene()), nullptr);
}

TEST_F(PrayBoardTest, AWaitingRewardFlipsThenShowsItsSlotAndOffersOnlyTheClaim) {
    UIPrayLayer* b = open();
    ASSERT_NE(b, nullptr);
    // A drawn slot of 3 is within the five, so the board leaves its prayer mode. The 300 seconds
    // of waiting are passed too, but show no count-down while a reward is unclaimed.
    deal(4, 300, 3);
    EXPECT_FALSE(b->prayMode());
    EXPECT_FALSE(b->button("refreshButton")->isVisible());
    // The time inside deal() covers the flip alone; the selection is a second timeline after it.
    // Its name counts from one, so zero-based slot 3 plays "select4".
    host.advance(0.7);  // "select4"
    EXPECT_EQ(engine::layout::timelines(b)->lastCompleted(), "select4");
    EXPECT_TRUE(b->card(8)->isVisible());
    // Card 5 + 3 reveals the reward. Its number has no "X" here, unlike the reveal at the end of a
    // spin.
    EXPECT_EQ(b->numberText(8)->string(), "10");
    EXPECT_TRUE(b->button("claimButton")->isEnabled());
    EXPECT_TRUE(shows(b->claimCaption(), Game::uiLabelFind("QUEST_CLAIM")));
    EXPECT_FALSE(b->framesReady());  // no removals
    sent().clear();
    // Tapping a card must not offer a removal now, and the claim button sends the claim straight
    // away, with no roulette.
    tap(b->card(0));
    EXPECT_EQ(testsupport::messageBox(scene()), nullptr);
    tap(b->button("claimButton"));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], headerOnly(0x0A05));
}

TEST_F(PrayBoardTest, TheCountDownRunsOutOrIsSkippedForGems) {
    UIPrayLayer* b = open();
    ASSERT_NE(b, nullptr);
    deal(1, 3, 9);
    EXPECT_TRUE(b->button("refreshButton")->isVisible());
    EXPECT_TRUE(b->text("refreshTime")->isVisible());
    // The price to skip the wait comes from the seconds left and must also be what the button's
    // own caption shows.
    EXPECT_EQ(b->refreshPrice(), static_cast<int>(Game::Village::convertTimeToGem(3)));
    EXPECT_TRUE(shows(b->button("refreshButton"), std::to_string(b->refreshPrice())));
    EXPECT_FALSE(b->button("claimButton")->isEnabled());
    EXPECT_TRUE(b->framesReady());  // removals while counting down
    // Slightly more than the three seconds dealt, so the count-down is over however much of it the
    // flip used.
    host.advance(3.1);
    EXPECT_FALSE(b->button("refreshButton")->isVisible());
    EXPECT_FALSE(b->text("refreshTime")->isVisible());
    EXPECT_TRUE(b->button("claimButton")->isEnabled());

    b->removeFromParent();
    host.step();
    b = open();
    deal(1, 3600, 9);
    // Exactly the price must be enough. The request goes out only after the box is confirmed.
    setGems(b->refreshPrice());
    sent().clear();
    tap(b->button("refreshButton"));
    EXPECT_TRUE(sent().empty());
    confirmBox();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], headerOnly(0x0A07));
    // No answer has been dispatched to the client, so the board ends its wait by itself as soon as
    // the request is sent.
    EXPECT_FALSE(b->button("refreshButton")->isVisible());
    EXPECT_TRUE(b->button("claimButton")->isEnabled());
}

TEST_F(PrayBoardTest, AnOutsideTouchDuringTheSpinClosesAndSendsNothing) {
    UIPrayLayer* b = open();
    ASSERT_NE(b, nullptr);
    deal(0, 0, 9);
    tap(b->button("claimButton"));
    // Well into the spin: no draw has been given, so the roulette is still running when the
    // touches come.
    host.advance(0.7);
    sent().clear();
    // Outside the home mode the board takes no touch.
    Game::popupServices().hudMode = [] { return 1; };
    // A point four units inside the visible corner, outside the board's window.
    fingers.tap(engine::Director::instance().visibleOrigin() + engine::Vec2(4, 4));
    host.advance(0.5);
    EXPECT_EQ(board(), b);
    Game::popupServices().hudMode = nullptr;
    sent().clear();  // what the map under it made of the touch
    fingers.tap(engine::Director::instance().visibleOrigin() + engine::Vec2(4, 4));
    host.advance(0.5);
    EXPECT_EQ(board(), nullptr);
    EXPECT_TRUE(sent().empty());
}

TEST_F(PrayBoardTest, UnreachableDrawsStopTheRouletteWithTheClaimOffered) {
    struct Case {
        std::vector<int> removed;
        int response;  // -1: none comes
        const char* logged;
    };
    // Three ways the roulette can have no slot to stop on: none left to light, a draw of 7 with
    // only five slots, and a draw of slot 1 after its removal. Each must end the spin early, or
    // the board would turn forever.
    for (const Case& c : {Case{{0, 1, 2, 3, 4}, -1, "every slot is removed"},
                          Case{{}, 7, "cannot be reached"}, Case{{1}, 1, "cannot be reached"}}) {
        SCOPED_TRACE(c.logged);
        UIPrayLayer* b = open();
        ASSERT_NE(b, nullptr);
        deal(0, 0, 9, c.removed);
        tap(b->button("claimButton"));
        if (c.response >= 0) b->onLotteryResponse(static_cast<uint32_t>(c.response));
        // One second is far less than a full run of the table, so a spin that has ended by now was
        // stopped by the check and not by its own end.
        host.advance(1.0);
        EXPECT_FALSE(b->spinning());
        EXPECT_TRUE(host.log().contains(c.logged));
        EXPECT_TRUE(b->button("claimButton")->isEnabled());
        // Also leaves no board behind, which the next case's open() needs.
        claimAndClose(b);
    }
}

// Requests to the development server's prayer board, its answers dispatched to the client.
TEST_F(PrayBoardTest, AgainstTheDevelopmentServerAPrayerRunsFromTheDealToTheClaim) {
    // Lives for the whole test, so the prayer made in the first round is still counted when the
    // board is opened again.
    devserver::PrayerBoard server;
    auto exchange = [&] {
        std::vector<Bytes> out;
        // Swapping takes the requests out before the answers are handled. What the client sends in
        // reply goes to the emptied list and waits for the next exchange(), and the loop's own
        // list does not change under it.
        out.swap(sent());
        for (const Bytes& request : out) {
            // The id's high byte is at index 3, so the length is tested first. Requests from other
            // parts of the game are dropped without an answer.
            if (request.size() < 4 || request[3] != 0x0A) continue;  // the prayer board's only
            std::vector<devserver::StreamFrame> answers;
            std::string line;
            ASSERT_TRUE(devserver::prayerAnswer(request, server, answers, line)) << line;
            for (const auto& a : answers) {
                // Rebuilds the message as it would arrive: the length in the header includes its
                // own four bytes, so a payload of 6 gives 10. The client's own parser then reads
                // it, in place of the direct calls of the other tests.
                Bytes whole(4 + a.payload.size());
                whole[0] = static_cast<uint8_t>(whole.size() & 0xFF);
                whole[1] = static_cast<uint8_t>(whole.size() >> 8);
                whole[2] = static_cast<uint8_t>(a.id & 0xFF);
                whole[3] = static_cast<uint8_t>(a.id >> 8);
                std::copy(a.payload.begin(), a.payload.end(), whole.begin() + 4);
                Game::MessageParser::msgParser(whole.data(), whole.size());
            }
        }
    };
    UIPrayLayer* b = open();
    ASSERT_NE(b, nullptr);
    // Answers the request for the list that open() has sent; the flip follows.
    exchange();
    host.advance(0.7);
    EXPECT_EQ(b->text("prayNum")->string(), Game::formatLabel("PRAY_NUM", 10, 10));
    tap(b->button("claimButton"));
    exchange();
    // The drawn slot is known as soon as the answer is parsed, while the reward counts as won only
    // when the roulette has stopped on it.
    EXPECT_EQ(b->wonSlot(), 0);
    host.advance(8);
    EXPECT_TRUE(b->rewardWon());
    // The first slot's row: 5000 gold, as much as the storages hold.
    const uint32_t gold = home()->getGoldCurrent();
    tap(b->button("claimButton"));
    exchange();
    EXPECT_EQ(home()->getGoldCurrent(), std::min(gold + 5000, home()->getGoldCapacity()));
    host.advance(0.5);
    EXPECT_EQ(board(), nullptr);
    // The next deal counts the prayer and its wait.
    b = open();
    // One prayer is now on the server's count, so 9 of 10 are left and the wait before the next
    // one shows its skip button.
    exchange();
    host.advance(0.7);
    EXPECT_EQ(b->text("prayNum")->string(), Game::formatLabel("PRAY_NUM", 9, 10));
    EXPECT_TRUE(b->button("refreshButton")->isVisible());
}

// ---- the settings window ----

class SettingsWindowTest : public HudTest {
protected:
    explicit SettingsWindowTest(float width = 1136, float height = 640) : HudTest(width, height) {}
    void SetUp() override {
        HudTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        saved = Game::settingServices();
        // The original is copied into the closure; reading the service again inside would find
        // this wrapper and call itself without end.
        Game::settingServices().relogin = [this, forward = saved.relogin] {
            ++relogins;
            if (forward) forward();
        };
    }
    void TearDown() override {
        // Restored before the base tears down, because the wrapper holds a pointer to this
        // fixture.
        Game::settingServices() = saved;
        HudTest::TearDown();
    }
    Game::BuildUILayer* homeHud() { return dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)); }
    // Searches the whole scene rather than the HUD and takes the last match; null means that no
    // settings window is open.
    UISettingLayer* window() {
        auto all = engine::test::findAllOf<UISettingLayer>(scene());
        return all.empty() ? nullptr : all.back();
    }
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    }
    // The right panel slid out and its settings button touched.
    UISettingLayer* open() {
        // A second open() in the same test can find the panel already out, and then goes straight
        // to the settings button.
        Game::UIRightPopOutLayer* r = homeHud()->rightPanel();
        if (!r->isActive()) {
            tap(r->popButton());
            host.advance(0.5);
        }
        tap(r->settingButton());
        // Drops the sounds of the way here, so that played() afterwards speaks only of what the
        // test itself did.
        clearSounds();
        return window();
    }
    Game::Setting& setting() { return *Misc::Singleton<Game::Setting>::Instance(); }

    Game::SettingServices saved;
    int relogins = 0;
};

TEST_F(SettingsWindowTest, MusicAndEffectSwitchesNameWhatAPressDoesAndStoreAtOnce) {
    // Playback and the stored settings are kept separately, so both are switched on to give the
    // presses below a known start.
    Game::AudioManager::resumePlayMusic();
    Game::AudioManager::resumePlayEffect();
    setting().setMusicSetting(true);
    setting().setSoundSetting(true);
    UISettingLayer* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->zOrder(), Game::UIRightPopOutLayer::kWindowZ);
    EXPECT_EQ(w->text("titleLabel")->string(), Game::uiLabelFind("SETTING"));
    EXPECT_EQ(w->text("musicLabel")->string(), Game::uiLabelFind("MUSIC"));
    EXPECT_EQ(w->text("languageLabel")->string(), "ID:");
    EXPECT_EQ(w->text("qualityLabel")->string(), Game::uiLabelFind("DISPLAY_QUALITY"));
    EXPECT_EQ(w->button("musicButton")->touchPriority(), -131);
    struct Case {
        engine::ui::Button* button;
        engine::TextLabel* state;
        bool (*playing)();
        const char* key;
    };
    for (const Case& c :
         {Case{w->button("musicButton"), w->musicText(), &Game::AudioManager::isPlayMusic, "music"},
          Case{w->button("effectButton"), w->effectText(), &Game::AudioManager::isPlayEffect, "sound"}}) {
        SCOPED_TRACE(c.key);
        // The caption names the next press: while the music plays it reads OFF, and after the
        // press it reads ON.
        EXPECT_EQ(c.state->string(), Game::uiLabelFind("OFF"));
        tap(c.button);
        EXPECT_FALSE(c.playing());
        EXPECT_EQ(c.state->string(), Game::uiLabelFind("ON"));
        // A second Setting object, not the shared one, so the value it gives must have been stored
        // and is not just held in the singleton's memory.
        Game::Setting reread;
        EXPECT_FALSE(std::string(c.key) == "music" ? reread.getMusicSetting() : reread.getSoundSetting());
        tap(c.button);
        EXPECT_TRUE(c.playing());
        EXPECT_EQ(c.state->string(), Game::uiLabelFind("OFF"));
        EXPECT_TRUE(std::string(c.key) == "music" ? Game::Setting().getMusicSetting()
                                                  : Game::Setting().getSoundSetting());
    }
    EXPECT_EQ(window(), w);
    EXPECT_EQ(relogins, 0);
}

TEST_F(SettingsWindowTest, QualityTakesEffectThroughARestartOnlyWhenChanged) {
    // With no stored value the window opens on high quality, whatever an earlier test left behind.
    engine::userSettings().remove("Display_Quality");
    UISettingLayer* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->qualityAtOpening());
    EXPECT_EQ(w->qualityText()->string(), Game::uiLabelFind("HIGH"));
    tap(w->button("qualityButton"));
    EXPECT_EQ(w->qualityText()->string(), Game::uiLabelFind("LOW"));
    EXPECT_FALSE(engine::userSettings().getBool("Display_Quality", true));
    // Two presses bring the quality back to what it was at opening, so closing must not restart:
    // the values are compared, not the presses counted.
    tap(w->button("qualityButton"));
    EXPECT_EQ(w->qualityText()->string(), Game::uiLabelFind("HIGH"));
    tap(w->button("closeButton"));
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(relogins, 0);

    // Once, then a touch outside the panel: closed, and the loading sequence runs again.
    w = open();
    ASSERT_NE(w, nullptr);
    // A single press leaves low against the high of the opening. It is stored at once, but the
    // restart waits for the window to close.
    tap(w->button("qualityButton"));
    EXPECT_FALSE(engine::userSettings().getBool("Display_Quality", true));
    fingers.tap(engine::Director::instance().visibleOrigin() + engine::Vec2(4, 4));
    host.step();
    EXPECT_EQ(relogins, 1);
    EXPECT_TRUE(host.log().contains("RELOGIN"));
    EXPECT_NE(scene()->childByTag(Game::MainScene::kLoadingTag), nullptr);
    EXPECT_FALSE(engine::userSettings().getBool("Display_Quality", true));
}

TEST_F(SettingsWindowTest, LogoutKeepsTheWindowOpenAndTheInertButtonsNeverAct) {
    // Above 2147483647, the largest signed 32-bit value, so an id shown as a signed number would
    // come out negative.
    Misc::Singleton<Game::NetManager>::Instance()->setUserId(0, 3000000000u);
    platform::java::simulatedJava().clearCalls();
    UISettingLayer* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->userIdText()->string(), "3000000000");
    EXPECT_FALSE(w->button("languageButton")->isVisible());
    // Switching the account goes out as one Java call; the window itself does not close.
    tap(w->button("switchButton"));
    EXPECT_EQ(window(), w);
    EXPECT_EQ(platform::java::simulatedJava().callsOf("userLogout").size(), 1u);
    for (const char* name : {"bindButton", "registerButton"}) {
        SCOPED_TRACE(name);
        engine::ui::Button* b = w->button(name);
        EXPECT_FALSE(b->isEnabled());
        // Looks for the grey colour on the labels inside the button, any one of which is enough;
        // the disabled state is checked separately.
        bool grey = false;
        for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(b))
            grey = grey || l->color() == engine::Color3B{166, 166, 166};
        EXPECT_TRUE(grey);
        tap(b);
        EXPECT_EQ(window(), w);
    }
    // Where the hidden reset button lies: nothing (no click, no dialog, no restart).
    clearSounds();
    // The touch goes to the place of a button that is hidden, so neither its handler nor its click
    // may run.
    tap(w->button("languageButton"));
    EXPECT_EQ(window(), w);
    EXPECT_EQ(testsupport::messageBox(scene()), nullptr);
    EXPECT_EQ(relogins, 0);
    EXPECT_FALSE(played(static_cast<Game::AudioEffectIndex>(40)));
}

// The account reset behind the hidden button, as its callback runs: a fresh device id, the
// dialog, the restart.
TEST_F(SettingsWindowTest, TheResetCallbackRenewsTheDeviceIdAndRestarts) {
    int resets = 0;
    // Counts the call instead of renewing a real id. TearDown puts the original service back along
    // with the restart.
    Game::settingServices().resetDeviceId = [&resets] { ++resets; };
    UISettingLayer* w = open();
    ASSERT_NE(w, nullptr);
    // Called directly because the hidden button takes no touch. The sound checked below is the one
    // that must stay silent when its place is tapped.
    w->onLanguage(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(relogins, 1);
    EXPECT_TRUE(played(static_cast<Game::AudioEffectIndex>(40)));
}

TEST_F(SettingsWindowTest, TextsComeFromTheLabelsInBothLanguages) {
    // The language is a global, so it is put back at the end for the tests that follow.
    const Game::LANGUAGE before = currentLanguage;
    std::vector<std::string> titles;
    for (Game::LANGUAGE lang : {Game::LANGUAGE_ENGLISH, Game::LANGUAGE_SIMPLIFIED_CHINESE}) {
        currentLanguage = lang;
        // Opened anew in each language, since the window is closed at the end of each round and
        // takes its texts when it is built.
        UISettingLayer* w = open();
        ASSERT_NE(w, nullptr);
        for (const char* key :
             {"SETTING", "MUSIC", "EFFECT", "DISPLAY_QUALITY", "INDULGING_QUERY", "REALNAME_REG", "SWITCH"}) {
            // The label must have a text at all; otherwise the next check could be met by any
            // empty label in the window.
            EXPECT_STRNE(Game::uiLabelFind(key), "") << key;
            EXPECT_TRUE(shows(w, Game::uiLabelFind(key))) << key;
        }
        titles.push_back(w->text("titleLabel")->string());
        tap(w->button("closeButton"));
    }
    currentLanguage = before;
    // Had the switch had no effect, each round would still match its own labels; two different
    // titles show that the language did change.
    EXPECT_NE(titles[0], titles[1]);
}

// A frame narrower than 900 stores a low quality at start, which the window shows.
class SmallScreenSettingsTest : public SettingsWindowTest {
protected:
    // 800 is below the limit of 900, and the size has to go in through the constructor because the
    // start-up reads it during SetUp.
    SmallScreenSettingsTest() : SettingsWindowTest(800, 480) {}
};

TEST_F(SmallScreenSettingsTest, StartUpStoresALowQuality) {
    // Nothing in the test writes this value, so finding it shows that the start-up did. The window
    // then opens on low, which is also what it compares with when it closes.
    EXPECT_TRUE(engine::userSettings().has("Display_Quality"));
    UISettingLayer* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->qualityAtOpening());
    EXPECT_EQ(w->qualityText()->string(), Game::uiLabelFind("LOW"));
}

}  // namespace
}  // namespace apptest
