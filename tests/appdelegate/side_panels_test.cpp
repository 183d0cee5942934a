// The home HUD's side panels over the started game: the clan chat panel (slides, the cells of a
// history by event type and rank, live lines and the badge, troop-request updates, the reload
// after a delete, send, the badge frames, its touch rule) and the right-side panel (badges, the
// mail box, ranks and settings, its touch rule).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GameManager/GuideManager.h"
#include "Protocol/Clan.h"
#include "Protocol/MessageIds.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/Chat/UICommentCellLayer.h"
#include "UI/BuildMode/Chat/UIJoinClanRequestCellLayer.h"
#include "UI/BuildMode/Chat/UIShareCellLayer.h"
#include "UI/BuildMode/Chat/UITroopRequestCellLayer.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/BuildMode/UISettingLayer.h"
#include "UI/Clan/UIClanLayer.h"
#include "UI/Clan/UINoClanLayer.h"
#include "UI/Mail/UIMailLayer.h"
#include "UI/Rank/UIRankLayer.h"
#include "Widgets/GameServices.h"
#include "engine/label.h"
#include "engine/test/tree.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch_dispatcher.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::UILeftPopOutLayer;
using Game::UIRightPopOutLayer;

// A targeted handler below the panels that counts the touches it is offered.
struct LowerHandler : engine::ui::TargetedTouchHandler {
    int began = 0;
    // The handler is in the dispatcher for exactly its own lifetime: the constructor registers it
    // and the destructor takes it out, so a local one in a test leaves no dangling pointer for the
    // touches of the next test.
    LowerHandler() { engine::ui::touches().addTargeted(this, 0, false); }
    ~LowerHandler() override { engine::ui::touches().remove(this); }
    // The comma expression counts the touch first and then claims it by returning true. A count of
    // 0 after a tap therefore means that something above took the touch before it came down here.
    bool onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) override { return ++began, true; }
};

// Builds a history entry from zeroed memory, so whatever a test does not set reads as 0, the
// housing byte of a troop request included. The text copy stops at 40 bytes and leaves the body
// behind it zero, which is why a test can set body[48] afterwards without touching the text.
protocol::clan_history_record_entry record(uint8_t type, uint32_t uid, const char* text = "hi") {
    protocol::clan_history_record_entry r{};
    r.type = type;
    r.uid = uid;
    std::strncpy(r.name, "Rook", sizeof r.name);
    std::strncpy(reinterpret_cast<char*>(r.body), text, 40);
    return r;
}

class SidePanelsTest : public HudTest {
protected:
    // Mode 0 is the home HUD. The cast gives null for another kind of layer, and left() and
    // right() use the result unchecked, so these helpers need the started game with its home HUD
    // in place.
    Game::BuildUILayer* homeHud() { return dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)); }
    UILeftPopOutLayer* left() { return homeHud()->leftPanel(); }
    UIRightPopOutLayer* right() { return homeHud()->rightPanel(); }
    // Writes the membership straight into the village's record and sends no clan event. The panel
    // can only pick it up when it next reads the village, so this has to come before the press or
    // the history that a test is about. The title is the rank that decides whether join requests
    // get a cell.
    void joinClan(uint8_t title) {
        protocol::clan_record_entry& clan = home()->clanRecord();
        clan.id = 77;
        clan.symbol = 3;
        std::strncpy(clan.name, "Oak Hill", sizeof clan.name);
        home()->setClanTitle(title);
    }
    // A failed assertion leaves only this helper, not the test that called it. The single step
    // after the touch lets the press take effect without letting a 0.1 s slide run to its end,
    // which the tests with two quick presses rely on.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    }
    // Collects the cells from the scroll view's container and passes over children of other kinds.
    // Before the first history there is no list and the result is empty. The order matters to
    // callers, since they compare it with the order of the records they sent.
    std::vector<Game::UILeftPopCellNode*> cells() {
        std::vector<Game::UILeftPopCellNode*> out;
        if (left()->chatList())
            for (engine::Node* n : left()->chatList()->container()->children())
                if (auto* c = dynamic_cast<Game::UILeftPopCellNode*>(n)) out.push_back(c);
        // In the order they came: a history's cells count their z down.
        std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->zOrder() > b->zOrder(); });
        return out;
    }
    // Counts the frames equal to a bare four-byte header: the length 4 and then the message id
    // 0x0217, both low byte first. The whole frame is compared, so a longer one with the same id
    // would not count.
    int historyRequests() const {
        const std::vector<uint8_t> request = {4, 0, 0x17, 0x02};
        int n = 0;
        for (const auto& s : requests->sent) n += s == request;
        return n;
    }
};

// If the second press were accepted it would turn the slide round, and the panel would not be
// active afterwards. The request count guards the same rule from the other side: two presses may
// ask for the clan's history only once.
TEST_F(SidePanelsTest, TheChatPanelSlidesInOnceForTwoQuickPresses) {
    UILeftPopOutLayer* p = left();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->zOrder(), Game::BuildUILayer::kPanelZ);
    EXPECT_EQ(p->position(), p->closedPosition());
    EXPECT_EQ(p->opacity(), UILeftPopOutLayer::kBackdropOpacity);
    joinClan(1);
    tap(p->popButton());
    tap(p->popButton());  // within the 0.1 s slide: ignored
    EXPECT_TRUE(p->isActive());
    // 0.15 s outlasts the 0.1 s slide, so the panel is at rest and accepts presses again.
    // Positions are compared with a small tolerance because the slide brings the panel there in
    // steps.
    host.advance(0.15);
    EXPECT_FALSE(p->isBusy());
    EXPECT_NEAR(p->position().x, p->openPosition().x, 1e-3);
    EXPECT_TRUE(p->popNode()->isVisible());
    EXPECT_EQ(historyRequests(), 1);
    EXPECT_EQ(p->clanName()->string(), "Oak Hill");
    EXPECT_TRUE(p->clanLogoSprite()->isVisible());
    EXPECT_TRUE(host.log().contains("LeftPopOutLayer activated tag is 0"));
    tap(p->infoButton());
    auto owners = engine::test::findAllOf<Game::UIClanNode>(homeHud());
    ASSERT_EQ(owners.size(), 1u);
    // The clan window is taken off by hand before the closing half, so that the next tap finds the
    // HUD as it was when the panel opened.
    owners[0]->removeFromParent();

    tap(p->popButton());
    host.advance(0.15);
    EXPECT_FALSE(p->isActive());
    EXPECT_FALSE(p->popNode()->isVisible());
    EXPECT_NEAR(p->position().x, p->closedPosition().x, 1e-3);
}

// The counterpart of the clan case: the same press and slide, but the hint layer stands at the
// panel's origin, the logo stays hidden and no history is requested, as there is no clan to ask
// about. The castle's button then leads to the window for players without a clan.
TEST_F(SidePanelsTest, WithoutAClanThePanelShowsTheHintAndTheCastle) {
    UILeftPopOutLayer* p = left();
    ASSERT_FALSE(home()->hasClan());
    tap(p->popButton());
    host.advance(0.15);
    EXPECT_EQ(p->noClanLayer()->position(), engine::Vec2(0, 0));
    EXPECT_EQ(p->noClanHint()->string(), Game::uiLabelFind("NO_CLAN_HINT"));
    EXPECT_EQ(p->castleSprite()->children().size(), 1u);
    EXPECT_FALSE(p->clanLogoSprite()->isVisible());
    EXPECT_EQ(historyRequests(), 0);
    tap(p->castleButton());
    const auto windows = engine::test::findAllOf<Game::UINoClanNode>(homeHud());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->zOrder(), UILeftPopOutLayer::kWindowZ);
    EXPECT_EQ(engine::test::findAllOf<Game::UINoClanLayer>(windows[0]).size(), 1u);
}

TEST_F(SidePanelsTest, AHistoryGivesItsCellsByTypeAndRankStacked) {
    struct Kind {
        uint8_t type;
        const char* rank1;  // the cell a member of rank 1 sees ("" none)
        const char* rank2;
    };
    // Types 4 and 1 give no cell for either rank and type 7 gives one only for rank 2. The twelve
    // records therefore become nine cells for rank 1 (six comments, two shares, one troop request)
    // and ten for rank 2, where the join cell comes first after the comment of type 3.
    const std::vector<Kind> kinds = {
        {3, "comment", "comment"},
        {4, "", ""},
        {7, "", "join"},
        {8, "comment", "comment"},
        {9, "comment", "comment"},
        {10, "comment", "comment"},
        {11, "comment", "comment"},
        {12, "comment", "comment"},
        {13, "share", "share"},
        {14, "share", "share"},
        {15, "troops", "troops"},
        {1, "", ""},
    };
    // Names a cell by its class, so the cells can be compared with the table as plain strings. A
    // class outside the four gives "?", which matches no row and fails the comparison instead of
    // being skipped.
    auto kindOf = [](Game::UILeftPopCellNode* c) -> std::string {
        if (dynamic_cast<Game::UICommentCellNode*>(c)) return "comment";
        if (dynamic_cast<Game::UIJoinClanRequestCellNode*>(c)) return "join";
        if (dynamic_cast<Game::UIShareCellNode*>(c)) return "share";
        if (dynamic_cast<Game::UITroopRequestCellNode*>(c)) return "troops";
        return "?";
    };
    // Both ranks run on the same panel without closing it. The second history thus meets the cells
    // of the first and has to replace them; if it were appended, both the cell list and the
    // heights below would be wrong.
    for (uint8_t rank : {1, 2}) {
        SCOPED_TRACE(int(rank));
        joinClan(rank);
        std::vector<protocol::clan_history_record_entry> history;
        std::vector<std::string> expected;
        for (const Kind& k : kinds) {
            // The user id follows the type, for example 107 for type 7, so no two records of a
            // history share a user.
            history.push_back(record(k.type, 100 + k.type));
            const std::string cell = rank == 1 ? k.rank1 : k.rank2;
            if (!cell.empty()) expected.push_back(cell);
        }
        home()->notifyClanEventHistory(history.data(), static_cast<uint32_t>(history.size()));
        // One list, however many histories came.
        EXPECT_EQ(engine::test::findAllOf<engine::ui::ScrollView>(left()->popNode()).size(), 1u);
        std::vector<std::string> got;
        // The sum of the heights so far is where the next cell must stand: the first at 0, the
        // second at the height of the first, and so on. After the last cell the same sum has to
        // equal the panel's running height and the height of the scrolled content, or the list
        // would scroll too far or too short.
        float y = 0;
        for (Game::UILeftPopCellNode* c : cells()) {
            got.push_back(kindOf(c));
            EXPECT_FLOAT_EQ(c->position().y, y);
            y += c->getCellHeight();
        }
        EXPECT_EQ(got, expected);
        EXPECT_FLOAT_EQ(left()->runningHeight(), y);
        EXPECT_FLOAT_EQ(left()->chatList()->container()->contentSize().height, y);
    }
}

TEST_F(SidePanelsTest, ALiveLineWhileClosedShowsTheBadgeUntilThePanelOpens) {
    joinClan(1);
    UILeftPopOutLayer* p = left();
    std::vector<protocol::clan_history_record_entry> history = {record(3, 5)};
    // A history comes first so that a list with one cell exists. The live line then has something
    // to be appended to, and its place can be checked against the height of the cell before it.
    home()->notifyClanEventHistory(history.data(), 1);
    auto line = record(3, 6, "a new line");
    home()->notifyClanEvent(line);
    EXPECT_TRUE(p->badge()->isVisible());
    EXPECT_EQ(p->badgeLabel()->string(), "!");
    ASSERT_EQ(cells().size(), 2u);
    EXPECT_FLOAT_EQ(cells()[1]->position().y, cells()[0]->getCellHeight());

    // The badge is checked one step after the press, while the panel is still sliding: opening
    // clears it at once and does not wait for the slide to finish. The label is emptied along with
    // it.
    tap(p->popButton());
    EXPECT_FALSE(p->badge()->isVisible());
    EXPECT_EQ(p->badgeLabel()->string(), "");
    // Open, a join request for a rank-1 member adds nothing and shows no badge.
    auto join = record(7, 9);
    home()->notifyClanEvent(join);
    EXPECT_FALSE(p->badge()->isVisible());
    EXPECT_EQ(cells().size(), 2u);
    // The slide has to be over before the closing press further down, which would otherwise be
    // ignored like any press during a slide.
    host.advance(0.15);
    // The option flag lives on the layer inside the cell, found by its tag, not on the cell node
    // itself. The result is used unchecked, so every cell in this test must have its layer.
    auto layerOf = [](Game::UILeftPopCellNode* c) {
        return dynamic_cast<Game::UILeftPopOutCell*>(c->childByTag(Game::kCellLayerTag));
    };
    // Every bubble is opened first, since otherwise the check after closing would hold without
    // anything having been closed.
    for (Game::UILeftPopCellNode* c : cells()) layerOf(c)->setoptionPop(true);
    tap(p->popButton());  // closing closes the cells' option bubbles
    for (Game::UILeftPopCellNode* c : cells()) EXPECT_FALSE(layerOf(c)->getoptionPop());
}

TEST_F(SidePanelsTest, ATroopRequestUpdateReachesEveryCellOfItsUser) {
    joinClan(1);
    // User 42 has two troop requests and one plain comment, and user 43 has a request of his own.
    // An update for 42 must therefore match on the cell's kind as well as on the user, and must
    // not stop at the first hit.
    std::vector<protocol::clan_history_record_entry> history = {record(15, 42), record(3, 42), record(15, 43),
                                                                record(15, 42)};
    home()->notifyClanEventHistory(history.data(), 4);
    auto update = record(15, 42, "more please");
    update.body[48] = 7;  // byte 92: the housing held
    home()->notifyClanEventHistoryUpdate(update);
    int updated = 0;
    for (Game::UILeftPopCellNode* c : cells()) {
        auto* troops = dynamic_cast<Game::UITroopRequestCellNode*>(c);
        if (!troops) continue;
        ASSERT_NE(troops->cellLayer(), nullptr);
        const bool his = troops->getUserID() == 42;
        EXPECT_EQ(troops->cellLayer()->filled(), his ? 7 : 0);
        // The whole record is compared, not just the count shown: a cell of user 42 must hold the
        // update itself, while the cell of user 43 must still hold the third record of the
        // history, whose housing is 0 because record() zeroes it.
        EXPECT_EQ(std::memcmp(&troops->getRecord(), his ? &update : &history[2], sizeof update), 0);
        updated += his;
    }
    // Without this count the loop would also pass if the update had removed the cells or if none
    // had been built.
    EXPECT_EQ(updated, 2);
}

TEST_F(SidePanelsTest, ADeleteReloadsTheHistoryIntoOneNewList) {
    joinClan(1);
    std::vector<protocol::clan_history_record_entry> first = {record(3, 1), record(3, 2)};
    home()->notifyClanEventHistory(first.data(), 2);
    // Earlier frames are dropped so that the count after the delete can only come from the delete.
    requests->sent.clear();
    home()->notifyClanEventHistoryDelete(1);
    EXPECT_EQ(historyRequests(), 1);
    std::vector<protocol::clan_history_record_entry> fresh = {record(13, 2)};
    // Plays the answer to that request. It carries one record of type 13, so a single share cell
    // must be left; any comment cell still there would be from the list that was to be replaced.
    home()->notifyClanEventHistory(fresh.data(), 1);
    EXPECT_EQ(engine::test::findAllOf<engine::ui::ScrollView>(left()->popNode()).size(), 1u);
    ASSERT_EQ(cells().size(), 1u);
    EXPECT_NE(dynamic_cast<Game::UIShareCellNode*>(cells()[0]), nullptr);
}

TEST_F(SidePanelsTest, SendTakesTheEditBoxTextToTheClanAndEmptiesIt) {
    joinClan(1);
    UILeftPopOutLayer* p = left();
    tap(p->popButton());
    host.advance(0.15);
    // Opening the panel has already asked for the history. Clearing here leaves the chat message
    // as the only frame to count.
    requests->sent.clear();
    ASSERT_NE(p->editBox(), nullptr);
    EXPECT_EQ(p->editBox()->placeHolder(), Game::uiLabelFind("HINT_CLAN_EDIT_FIELD"));
    // The box must be editing before text is typed, because the test keyboard's type() is given no
    // box and writes to the one that is open.
    p->editBox()->openKeyboard();
    engine::test::Keyboard::type("hello");
    tap(p->sendButton());
    const uint32_t uid = home()->getUID();
    // The length 16 covers the whole frame: 4 bytes of header, 4 of user id, 2 of text length and
    // 6 of text. The text length is 6 for "hello" because the closing zero is counted and sent.
    // Numbers go low byte first, so the id reads 0x0210.
    const std::vector<uint8_t> chat = {16,
                                       0,
                                       0x10,
                                       0x02,
                                       static_cast<uint8_t>(uid),
                                       static_cast<uint8_t>(uid >> 8),
                                       static_cast<uint8_t>(uid >> 16),
                                       static_cast<uint8_t>(uid >> 24),
                                       6,
                                       0,
                                       'h',
                                       'e',
                                       'l',
                                       'l',
                                       'o',
                                       0};
    ASSERT_EQ(requests->sent.size(), 1u);
    EXPECT_EQ(requests->sent[0], chat);
    EXPECT_EQ(p->editBox()->text(), "");
    EXPECT_TRUE(p->editBox()->isEditing());  // the send button keeps the keyboard

    engine::test::Keyboard::editBoxType(p->editBox(), "again");  // the return key sends too
    engine::test::Keyboard::editBoxReturn(p->editBox());
    EXPECT_EQ(requests->sent.size(), 2u);
    EXPECT_EQ(p->editBox()->text(), "");
}

TEST_F(SidePanelsTest, BadgeFramesRunDownwardsAndAnyOtherNumberIsBadgeOne) {
    char frame[16];
    // Numbers from 1 to 40 map to 41 minus the number, so 1 gives 40.png and 40 gives 1.png.
    // Numbers on either side of that range, here -3, 0, 41 and 255, are treated as 1 and give
    // 40.png too.
    for (auto [symbol, file] : {std::pair{0, "40.png"}, std::pair{41, "40.png"}, std::pair{255, "40.png"},
                                std::pair{1, "40.png"}, std::pair{40, "1.png"}, std::pair{-3, "40.png"}}) {
        UILeftPopOutLayer::getLogoFile(symbol, frame, sizeof frame);
        EXPECT_STREQ(frame, file) << symbol;
    }
}

TEST_F(SidePanelsTest, TheOpenChatPanelTakesOnlyTouchesOnItself) {
    joinClan(1);
    UILeftPopOutLayer* p = left();
    LowerHandler lower;
    // The first point is covered by the panel only while it is open and the second lies to the
    // right of it even then. The same point is tapped in both states, so the difference in the
    // count comes from the panel's state alone.
    const engine::Vec2 onPanel(100, 200), beside(700, 200);
    fingers.tap(onPanel);
    EXPECT_EQ(lower.began, 1) << "closed: the touch passes";
    tap(p->popButton());
    host.advance(0.15);
    // The press on the panel's button may have reached the lower handler as well, so the count
    // starts again from 0.
    lower.began = 0;
    fingers.tap(onPanel);
    EXPECT_EQ(lower.began, 0);
    fingers.tap(beside);
    EXPECT_EQ(lower.began, 1);
}

TEST_F(SidePanelsTest, TheRightPanelsBadgesCountMailsAndItsButtonsOpenTheirWindows) {
    UIRightPopOutLayer* r = right();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->position(), r->closedPosition());
    // One update from the HUD fills both badges, the one on the strip's button and the one on the
    // mail button. They part ways later: opening the strip hides the first, and only opening the
    // mail box hides the second.
    homeHud()->onMailUpdate(3);
    for (auto [badge, label] :
         {std::pair{r->popBadge(), r->popBadgeLabel()}, std::pair{r->mailBadge(), r->mailBadgeLabel()}}) {
        EXPECT_TRUE(badge->isVisible());
        EXPECT_EQ(label->string(), "3");
    }
    r->displayUpdate(0);
    EXPECT_EQ(r->popBadgeLabel()->string(), "0");  // shown as given, also for none

    tap(r->popButton());
    tap(r->popButton());  // within the slide: ignored
    host.advance(0.15);
    EXPECT_TRUE(r->isActive());
    EXPECT_EQ(r->position(), engine::Vec2(0, 0));
    EXPECT_FALSE(r->popBadge()->isVisible());
    EXPECT_TRUE(r->mailBadge()->isVisible());

    tap(r->mailButton());
    auto* mail = dynamic_cast<Game::UIMailLayer*>(homeHud()->childByTag(UIRightPopOutLayer::kMailTag));
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->zOrder(), UIRightPopOutLayer::kWindowZ);
    EXPECT_FALSE(r->mailBadge()->isVisible());
    // Each window is removed before the next button is tapped, so that it cannot lie over that
    // button and the search for the next window starts from a clear HUD.
    mail->removeFromParent();
    tap(r->leagueButton());
    ASSERT_EQ(engine::test::findAllOf<Game::UIRankLayer>(homeHud()).size(), 1u);
    engine::test::findAllOf<Game::UIRankLayer>(homeHud())[0]->removeFromParent();
    tap(r->settingButton());
    ASSERT_EQ(engine::test::findAllOf<Game::UISettingLayer>(homeHud()).size(), 1u);
    EXPECT_EQ(engine::test::findAllOf<Game::UISettingLayer>(homeHud())[0]->zOrder(),
              UIRightPopOutLayer::kWindowZ);
}

TEST_F(SidePanelsTest, TheOpenStripSwallowsTapsOnlyOnTheHomeVillage) {
    UIRightPopOutLayer* r = right();
    LowerHandler lower;
    // The open strip's lower end, clear of its buttons (the strip is off the edge while closed).
    const float f = 640.0f / UIRightPopOutLayer::kDesignHeight;
    // The centre is measured while the strip is closed. As its open position is (0, 0),
    // subtracting the closed offset gives the place where the centre will be once open: a strip
    // closed at x = 100 would have its open centre 100 further left. The tap then goes 150 design
    // units lower, scaled by f to the 640 units of the view.
    const engine::Vec2 strip = engine::test::TouchInjector::worldCentre(r->backgroundSprite()) +
                               engine::Vec2(-r->closedPosition().x, -150 * f);
    // Returns how many touches came through the strip in this one tap: 1 when it let the touch
    // pass, 0 when it swallowed it.
    auto tapStrip = [&] {
        lower.began = 0;
        fingers.tap(strip);
        return lower.began;
    };
    EXPECT_EQ(tapStrip(), 1) << "closed";
    tap(r->popButton());
    host.advance(0.15);
    EXPECT_EQ(tapStrip(), 0) << "open, home village";
    auto saved = Game::gameServices().villageInScene;
    Game::gameServices().villageInScene = []() -> Game::Village* { return nullptr; };  // a battle's village
    // The result is kept and the real service put back before anything is checked. The service is
    // shared by the whole program, so a replacement left in place would change the tests that run
    // afterwards.
    const int reached = tapStrip();
    Game::gameServices().villageInScene = saved;
    EXPECT_EQ(reached, 1) << "open, another village";
}

// The quest guide's places on the home HUD and its panels.
TEST_F(SidePanelsTest, TheQuestGuidePointsAtTheHudsPlaces) {
    Game::GuideManager* guide = Game::GuideManager::getInstance();
    struct Case {
        int place;
        engine::Node* node;
    };
    // Places 1 and 8 are groups on the HUD itself, while 18, 20 and 21 are buttons on the two side
    // panels. The guide hangs its arrow on the node as a child, so the arrow's parent tells which
    // place was chosen, and each new call has to move it.
    for (const Case& c :
         {Case{1, homeHud()->shopGroup()}, Case{8, homeHud()->attackGroup()}, Case{18, left()->popButton()},
          Case{20, right()->popButton()}, Case{21, right()->mailButton()}}) {
        SCOPED_TRACE(c.place);
        guide->notifyShowQuestGuideWithPosType(c.place);
        ASSERT_NE(guide->arrow(), nullptr);
        EXPECT_EQ(guide->arrow()->parent(), c.node);
    }
}

}  // namespace
}  // namespace apptest
