// The mail box over the started game: opened from the right panel, its badges and tabs, the log
// and inbox rows through the real layouts, the player bubble by touch, both ways of closing, a
// list that a message shortens while the box is open, and the log rows' replay, revenge and
// share buttons, troop strip and clan view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/Random.h"
#include "Base/TimeUtil.h"
#include "DataManager/CountDownText.h"
#include "DataManager/Localization.h"
#include "GameManager/BattleManager.h"
#include "Protocol/BattleLog.h"
#include "Protocol/MessageIds.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/UIClanViewLayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/UIOptionPopOutLayer.h"
#include "UI/Mail/UILogItemLayer.h"
#include "UI/Mail/UIMailLayer.h"
#include "UI/MessageBox/UIEditDialogueBoxLayer.h"
#include "Widgets/CursorTextInput.h"
#include "engine/test/tree.h"
#include "engine/ui/menu.h"
#include "hud_fixture.h"
#include "support/message_box.h"

namespace apptest {
namespace {

using Game::nowtime;
using Game::TabType_MAIL_Defense;
using Game::TabType_MAIL_Inbox;
using Game::TabType_MAIL_Offense;
using Game::UILogItemLayer;
using Game::UIMailLayer;
using Log = protocol::user_battle_log_record_entry;

// Copies text into a fixed-size record field, cut to the field's N bytes. No terminator is added:
// "Ironpine" leaves the rest of its field as it was, which is zero here because the callers
// value-initialise their records, while a text of N bytes or more fills the field to its last
// byte.
template <size_t N>
void put(char (&field)[N], const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Builds a log whose attacker uid follows from the log id: battle 2 comes from user 20002, always
// against defender 10001. The attacker's clan name and badge are filled even when attackerClan is
// 0, so only clanId tells whether he has a clan. The defender's clan id, the troops and the
// revenge byte stay zero.
Log battle(uint32_t id, uint8_t stars, uint32_t time, const std::string& attacker = "Raider",
           uint32_t attackerClan = 0) {
    Log l{};
    l.id = id;
    l.defender.uid = 10001;
    put(l.defender.name, "Keeper");
    l.defender.trophies = 800;
    l.attacker.uid = 20000 + id;
    put(l.attacker.name, attacker);
    l.attacker.trophies = 950;
    l.attacker.clanId = attackerClan;
    put(l.attacker.clanName, "Ironpine");
    l.attacker.clanBadge = 3;
    l.seed = 77;
    l.percent = 64;
    l.stars = stars;
    l.trophyChange = -12;
    l.gold = 12000;
    l.elixir = 9000;
    l.time = time;
    return l;
}

// An inbox record with fixed texts; only the time differs between calls.
protocol::clan_mail_record_entry mail(uint32_t time) {
    protocol::clan_mail_record_entry m{};
    put(m.name, "Ode");
    put(m.title, "War at dawn");
    put(m.body, "Bring dragons");
    m.time = time;
    return m;
}

// Fixture that gives the village three defence logs (ids 1 to 3), two attack logs (11 and 12) and
// an empty inbox before each test. Its helpers look up the box, its rows and the bubble afresh on
// each call, so they follow closings and recycled cells, where a pointer kept by a test does not.
class MailBoxTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the lines below would run on a village that may not be there.
        if (HasFatalFailure()) return;
        home()->resetLogoutTime();
        const uint32_t now = nowtime();
        // Row 0 is log 1 and so on. Only log 2 has an opponent with a clan, which the bubble and
        // clan view tests rely on when they touch row 1.
        defence = {battle(1, 2, now), battle(2, 0, now, "Mira", 6), battle(3, 3, now)};
        home()->unserializeDefenseBattleLog(defence.data(), static_cast<uint32_t>(defence.size()));
        attacks = {battle(11, 0, now - 100), battle(12, 1, now - 100)};
        home()->unserializeAttackBattleLog(attacks.data(), static_cast<uint32_t>(attacks.size()));
        home()->unserializeClanMail(nullptr, 0);
    }
    Game::BuildUILayer* homeHud() { return dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)); }
    // The assertion returns from this helper only, so a test goes on after a null node. The step
    // after the touch lets its effects take place before the next check.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    }
    // Searches the HUD on each call and gives null once the box is gone, which is how the tests
    // see that it closed.
    UIMailLayer* box() {
        auto all = engine::test::findAllOf<UIMailLayer>(homeHud());
        return all.empty() ? nullptr : all[0];
    }
    // Brings out the right panel first and gives it 0.15 seconds before touching the mail button
    // on it. The result is null if no box appeared, so callers assert on it before using it.
    UIMailLayer* open() {
        Game::UIRightPopOutLayer* r = homeHud()->rightPanel();
        tap(r->popButton());
        host.advance(0.15);
        tap(r->mailButton());
        return box();
    }
    // Null both when the table has no cell at that index and when the cell holds something other
    // than a log row, such as a mail. The box must be open.
    Game::UILogItemLayer* row(long i) {
        engine::ui::TableViewCell* cell = box()->table()->cellAtIndex(i);
        return cell ? dynamic_cast<UILogItemLayer*>(cell->childByTag(Game::kCellLayerTag)) : nullptr;
    }
    // The bubble is a direct child of the box under a fixed tag; null means that none is open. The
    // box itself must exist.
    engine::Node* bubble() { return box()->childByTag(Game::kOptionBubbleTag); }
    // A touch on the row at `x`; the bubble opens where it began.
    void touchRow(long i, float x = 60) {
        // The cell is used unchecked, so the row must be in the table. The point is given in the
        // row's own coordinates and turned into world ones, so the same x works wherever the row
        // lies.
        engine::Node* r = box()->table()->cellAtIndex(i)->childByTag(Game::kCellLayerTag);
        ASSERT_NE(r, nullptr);
        const engine::Vec2 p = r->convertToWorldSpace(engine::Vec2(x, 40));
        fingers.tap(p);
        host.step();
    }
    std::string text(const char* key) { return Game::uiLabelFind(key); }
    // The requests of `id` sent since the last clear.
    std::vector<villagetest::Bytes> sent(uint16_t id) {
        std::vector<villagetest::Bytes> out;
        // Bytes 2 and 3 of a frame hold the message id, low byte first. The size is tested before
        // they are read, so a shorter frame is passed over.
        for (const villagetest::Bytes& b : requests->sent)
            if (b.size() >= 4 && b[2] == (id & 0xFF) && b[3] == (id >> 8)) out.push_back(b);
        return out;
    }
    // Builds the expected frame: two length bytes, two id bytes, then each word as four bytes,
    // lowest first. For the words {20001, 1} that is 4 + 8 = 12 bytes, and 20001 (0x4E21) becomes
    // 21 4E 00 00.
    static villagetest::Bytes wire(uint16_t id, std::initializer_list<uint32_t> words) {
        villagetest::Bytes b = {0, 0, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
        // The length counts the header too and is known only once the words are in. Only the low
        // byte is written, so this helper suits frames below 256 bytes.
        b[0] = static_cast<uint8_t>(b.size());
        return b;
    }
    // An id of 0 stands for having no clan; the button test uses it to undo the membership of the
    // case before.
    void joinClan(uint32_t id) {
        protocol::clan_record_entry clan{};
        clan.id = id;
        home()->unserializeClanBase(clan);
        home()->setClanTitle(Game::ClanTitle_Leader);
    }
    // Names the logs that have a recording, one list for each tab. A call takes the place of the
    // earlier lists, so empty vectors take the recordings away again. Tests that open the box call
    // it first, as the rows get their buttons when they are filled.
    void tapes(std::vector<uint32_t> defenceIds, std::vector<uint32_t> attackIds) {
        home()->unserializeDefenseBattleTape(defenceIds.data(), static_cast<uint32_t>(defenceIds.size()));
        home()->unserializeAttackBattleTape(attackIds.data(), static_cast<uint32_t>(attackIds.size()));
    }
    // Kept after the set-up so that tests can send the same logs again, shorten the list, or
    // compare a sent log byte by byte.
    std::vector<Log> defence, attacks;
};

TEST_F(MailBoxTest, OpensFromThePanelOnTheDefenceLogWithItsBadges) {
    UIMailLayer* b = open();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tabShown(), TabType_MAIL_Defense);
    ASSERT_NE(b->badge(TabType_MAIL_Defense), nullptr);
    EXPECT_EQ(b->badgeLabel(TabType_MAIL_Defense)->string(), "3");
    // The set-up sent no mail, so this badge is not merely hidden but was never made.
    EXPECT_EQ(b->badge(TabType_MAIL_Inbox), nullptr);
    // The tab being shown is the one whose item is disabled.
    EXPECT_FALSE(b->tabItem(TabType_MAIL_Defense)->isEnabled());
    EXPECT_TRUE(b->tabItem(TabType_MAIL_Offense)->isEnabled());
    EXPECT_EQ(b->label("opponentLabel")->string(), text("OPPONENT"));
    EXPECT_EQ(b->table()->usedCells().size(), 3u);

    // The badge stays until the defence tab is chosen again after another.
    tap(b->tabItem(TabType_MAIL_Offense));
    // Leaving the defence tab is not enough to clear its badge; it goes only when the tab is
    // chosen again below.
    EXPECT_TRUE(b->badge(TabType_MAIL_Defense)->isVisible());
    EXPECT_EQ(b->tabShown(), TabType_MAIL_Offense);
    tap(b->tabItem(TabType_MAIL_Inbox));
    EXPECT_FALSE(b->label("opponentLabel")->isVisible());
    EXPECT_FALSE(b->label("outcomeLabel")->isVisible());
    EXPECT_TRUE(b->table()->usedCells().empty());
    tap(b->tabItem(TabType_MAIL_Defense));
    EXPECT_FALSE(b->badge(TabType_MAIL_Defense)->isVisible());
    EXPECT_TRUE(b->label("opponentLabel")->isVisible());
}

// Runs once for each way of closing, sending the logs anew each time so that there is a count to
// reset.
TEST_F(MailBoxTest, BothClosePathsResetTheCountsAndAReopenShowsNoBadges) {
    for (bool outside : {true, false}) {
        SCOPED_TRACE(outside);
        home()->unserializeDefenseBattleLog(defence.data(), static_cast<uint32_t>(defence.size()));
        UIMailLayer* b = open();
        ASSERT_NE(b, nullptr);
        host.advance(2);  // the box closes after the battles
        if (outside) {
            fingers.tap(engine::Vec2(5, 5));
            host.step();
        } else {
            tap(b->closeButton());
        }
        EXPECT_EQ(box(), nullptr);
        host.advance(2);
        EXPECT_EQ(home()->newDefenseBattleLog(), 0u);
        EXPECT_EQ(home()->newMailLog(), 0u);
        b = open();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->badge(TabType_MAIL_Defense), nullptr);
        EXPECT_EQ(b->badge(TabType_MAIL_Inbox), nullptr);
        // Takes the reopened box out of the tree directly. A box left there would be found next to
        // the next round's one, and box() returns just the first.
        b->removeFromParent();
        const uint32_t now = nowtime();
        // The next round sends these logs again, now with a time taken after this round's closing.
        for (Log& l : defence) l.time = now;
    }
}

// The same stars mean opposite things on the two tabs: a defence is lost from one star up, an
// attack is lost only with none.
TEST_F(MailBoxTest, LogRowsShowTheOutcomeByTabAndStars) {
    UIMailLayer* b = open();
    ASSERT_NE(b, nullptr);
    struct Case {
        Game::TabType_MAIL tab;
        uint8_t stars;
        bool lost;
    };
    for (Case c : {Case{TabType_MAIL_Defense, 0, false}, Case{TabType_MAIL_Defense, 1, true},
                   Case{TabType_MAIL_Defense, 3, true}, Case{TabType_MAIL_Offense, 2, false},
                   Case{TabType_MAIL_Offense, 0, true}}) {
        Log l = battle(40, c.stars, nowtime() - 3600);
        // Rows can be built without the table, so each outcome is tried without sending a log list
        // to the village.
        UILogItemLayer* r = UILogItemLayer::initUILogItemLayer(l, c.tab, b);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->sprite("backgroundSprite")->displayName(),
                  c.lost ? UILogItemLayer::kLossBackground : UILogItemLayer::kWinBackground);
        EXPECT_EQ(r->sprite("outcomeLabelSprite")->displayName(),
                  c.lost ? UILogItemLayer::kLossText : UILogItemLayer::kWinText);
        // The row's user is the opponent: the attacker on the defence tab, the defender on the
        // offence tab.
        EXPECT_EQ(r->getUserID(), c.tab == TabType_MAIL_Defense ? l.attacker.uid : l.defender.uid);
        engine::Node* stars = r->childByTag(UILogItemLayer::kStarsTag);
        ASSERT_NE(stars, nullptr);
        ASSERT_EQ(stars->children().size(), 3u);
        int shown = 0;
        // There are three star sprites whatever the result, so the earned ones are told by their
        // frame name. Each match adds 1; the cast relies on the node holding sprites only.
        for (engine::Node* s : stars->children())
            shown += static_cast<engine::Sprite*>(s)->displayName() == UILogItemLayer::kStar;
        EXPECT_EQ(shown, c.stars);
    }
}

TEST_F(MailBoxTest, LogRowTextsNameAndButtonsPlaces) {
    Log l = battle(41, 1, nowtime() - 3600, "ABCDEFGHIJKLMNOPQRSTUVWXY", 6);  // 25 bytes, no terminator
    l.unread327 = 1;                                                          // revenge gone
    UILogItemLayer* r = UILogItemLayer::initUILogItemLayer(l, TabType_MAIL_Defense, nullptr);
    ASSERT_NE(r, nullptr);
    // The name fills its field to the end, so reading must stop at the field's size; a read up to
    // a zero byte would run on into the data behind it.
    EXPECT_EQ(r->opponentName(), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(r->label("opponentNameLabel")->string(), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_TRUE(r->sprite("clanLogoSprite")->isVisible());
    EXPECT_EQ(r->label("opponentClanName")->string(), "Ironpine");
    EXPECT_EQ(r->getPopOutType(), Game::PopOutType_Clan);
    EXPECT_EQ(r->bitmap("pointLootedLabelBm")->string(), "-12");
    EXPECT_EQ(r->bitmap("opponentPointLabelBm")->string(), "950");
    EXPECT_EQ(r->bitmap("sunLootedLabelBm")->string(), "12000");
    EXPECT_EQ(r->bitmap("waterLootedLabelBm")->string(), "9000");
    EXPECT_EQ(r->label("percentageLabel")->string(), "64%");
    EXPECT_EQ(r->label("timeLabel")->string(), Game::ageText(l.time, nowtime(), 512));
    EXPECT_NE(r->label("timeLabel")->string().find(text("AGO")), std::string::npos);
    EXPECT_EQ(r->label("replayButtonLabel")->string(), text("REPLAY_NOT_AVAILABLE"));
    EXPECT_EQ(r->label("revengeButtonLabel")->string(), text("REVENGE_NOT_AVAILABLE"));

    // Fills the same row a second time, as a recycled cell would be. What the first log showed,
    // the clan logo and the revenge text, has to be taken back.
    l.trophyChange = 0;
    l.attacker.clanId = 0;
    // The tab is set before the data because it decides which side of the log is the opponent.
    r->setTabType(TabType_MAIL_Offense);
    r->setItemData(l);
    EXPECT_EQ(r->bitmap("pointLootedLabelBm")->string(), "0");
    EXPECT_EQ(r->label("revengeButtonLabel")->string(), "");  // attack logs never offer revenge
    EXPECT_EQ(r->getPopOutType(), Game::PopOutType_Player);   // the defender has no clan
    EXPECT_FALSE(r->sprite("clanLogoSprite")->isVisible());
    EXPECT_EQ(Game::ageText(100, 50, 512), Game::ageText(100, 100, 512));  // a future time is 0
}

TEST_F(MailBoxTest, ARowTouchOpensTheBubbleAndASecondTouchOrAScrollClosesIt) {
    UIMailLayer* b = open();
    ASSERT_NE(b, nullptr);
    // Log 1 has no attacker clan, so the bubble is the plain one.
    touchRow(0);
    ASSERT_NE(dynamic_cast<Game::UIOptionPopOutLayer*>(bubble()), nullptr);
    EXPECT_TRUE(b->bubbleOpen());
    touchRow(0, 480);  // beside the bubble, clear of the buttons
    EXPECT_EQ(bubble(), nullptr);
    touchRow(1);  // an opponent with a clan: the bubble with his clan
    EXPECT_NE(dynamic_cast<Game::UIOptionPopOutLayer2*>(bubble()), nullptr);
    touchRow(0);  // another row moves it there
    EXPECT_NE(dynamic_cast<Game::UIOptionPopOutLayer*>(bubble()), nullptr);
    // Calls the table's scroll callback directly, standing in for a drag.
    b->scrollViewDidScroll(b->table());
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_FALSE(b->bubbleOpen());
}

TEST_F(MailBoxTest, RowsSwapKindsOnRecyclingAndAShortenedListIsNotReadPast) {
    const uint32_t now = nowtime();
    std::vector<protocol::clan_mail_record_entry> mails = {mail(now), mail(now)};
    home()->unserializeClanMail(mails.data(), static_cast<uint32_t>(mails.size()));
    UIMailLayer* b = open();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->badgeLabel(TabType_MAIL_Inbox)->string(), "2");
    tap(b->tabItem(TabType_MAIL_Inbox));
    ASSERT_EQ(b->table()->usedCells().size(), 2u);
    for (engine::ui::TableViewCell* cell : b->table()->usedCells()) {
        auto* r = dynamic_cast<Game::UIMailItemLayer*>(cell->childByTag(Game::kCellLayerTag));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->label("title")->string(), "War at dawn");
        EXPECT_EQ(r->label("from")->string(), "Ode");
        EXPECT_EQ(r->label("fromLabel")->string(), text("INBOX_FROM"));
    }
    touchRow(0);  // the inbox opens no bubble
    EXPECT_EQ(bubble(), nullptr);

    tap(b->tabItem(TabType_MAIL_Defense));
    // These cells may have held mails a moment ago; a non-null result shows that the row inside is
    // a log row again.
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->getLogID(), 1u);
    // A message replaces the defence logs by a shorter list while the tab is shown.
    home()->unserializeDefenseBattleLog(defence.data(), 1);
    // The village now has one log, while the table was filled for three.
    b->table()->reloadData();
    EXPECT_EQ(row(0)->getLogID(), 1u);
    // Index 2 still has a cell, as the next check shows, but no log row in it, because there is no
    // third log left to fill one.
    EXPECT_EQ(row(2), nullptr);
    ASSERT_NE(b->table()->cellAtIndex(2), nullptr);
}

// Sharing needs a recording and a clan, replaying needs only the recording, and revenge needs the
// defence tab and a zero revenge byte. In the second case the recording without a clan leaves
// replay and revenge but no share.
TEST_F(MailBoxTest, LogRowButtonsFollowTheTapeTheClanAndTheRevengeByte) {
    struct Case {
        Game::TabType_MAIL tab;
        bool tape, clan;
        uint8_t revengeGone;
        bool share, replay, revenge;
    };
    const Case cases[] = {
        {TabType_MAIL_Defense, true, true, 0, true, true, true},
        {TabType_MAIL_Defense, true, false, 0, false, true, true},
        {TabType_MAIL_Defense, false, true, 1, false, false, false},
        {TabType_MAIL_Offense, true, true, 0, true, true, false},
        {TabType_MAIL_Offense, false, false, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        joinClan(c.clan ? 5 : 0);
        Log l = battle(1, 1, nowtime());
        l.unread327 = c.revengeGone;
        // Id 1 goes into both lists, so the recording counts on whichever tab the case uses.
        tapes(c.tape ? std::vector<uint32_t>{1} : std::vector<uint32_t>{},
              c.tape ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
        UILogItemLayer* r = UILogItemLayer::initUILogItemLayer(l, c.tab, nullptr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->shareButton() != nullptr, c.share);
        EXPECT_EQ(r->replayButton() != nullptr, c.replay);
        EXPECT_EQ(r->revengeButton() != nullptr, c.revenge);
        // Each flag counts as 0 or 1, so the first case expects three buttons and the third none.
        // This also catches a button the three getters don't report.
        EXPECT_EQ(r->childByTag(UILogItemLayer::kButtonsTag)->children().size(),
                  size_t{c.share} + size_t{c.replay} + size_t{c.revenge});
        EXPECT_EQ(r->label("replayButtonLabel")->string(), c.replay ? "" : text("REPLAY_NOT_AVAILABLE"));
        // Only a defence log explains a missing revenge; on the offence tab the label stays empty
        // whatever the byte says.
        const bool revengeGoneText = c.tab == TabType_MAIL_Defense && c.revengeGone;
        EXPECT_EQ(r->label("revengeButtonLabel")->string(),
                  revengeGoneText ? text("REVENGE_NOT_AVAILABLE") : "");
        if (r->replayButton()) {
            // The button takes the place of the label that would otherwise say there is no replay.
            EXPECT_EQ(r->replayButton()->position(), r->label("replayButtonLabel")->position());
            EXPECT_EQ(engine::test::findAllOf<engine::TextLabel>(r->replayButton())[0]->string(),
                      text("REPLAY"));
        }
    }
}

TEST_F(MailBoxTest, TheTroopStripScrollsAboveTenTilesAndAMissingUnitsTileIsCoveredByTheNext) {
    for (int troops : {9, 10}) {
        SCOPED_TRACE(troops);
        Log l = battle(1, 1, nowtime());
        // The index is the unit's type, the first value its level and the last its count. Type 1
        // gets a count of 2, hence the "X2" on the first tile.
        for (int u = 1; u <= troops; ++u) l.troops[u] = {1, 0, static_cast<uint16_t>(u + 1)};
        // The hero adds one more tile, placed last, and shows his level in place of a count.
        l.heroes[0] = {2, 0, Game::kHeroPavoLoSet};
        UILogItemLayer* r = UILogItemLayer::initUILogItemLayer(l, TabType_MAIL_Defense, nullptr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->troopTiles(), troops + 1);
        // Nine troops and a hero make 10 tiles, which stay still; ten and a hero make 11, which
        // scroll.
        EXPECT_EQ(r->troopStrip()->isTouchEnabled(), troops + 1 > 10);
        EXPECT_EQ(r->troopStrip()->container(), r->troopContainer());
        engine::Node* first = r->troopContainer()->children().front();
        EXPECT_EQ(engine::test::findAllOf<engine::TextLabel>(first)[0]->string(), "X2");
        EXPECT_EQ(
            engine::test::findAllOf<engine::TextLabel>(r->troopContainer()->children().back())[0]->string(),
            "Lv 2");
    }
    Log l = battle(1, 1, nowtime());
    l.troops[1] = {99, 0, 4};  // no table row at this level
    l.troops[2] = {2, 0, 3};
    UILogItemLayer* r = UILogItemLayer::initUILogItemLayer(l, TabType_MAIL_Defense, nullptr);
    ASSERT_NE(r, nullptr);
    // The unit without a table row still leaves an empty node in the container but isn't counted
    // as a tile, so the next unit lands on the same position.
    ASSERT_EQ(r->troopContainer()->children().size(), 2u);
    EXPECT_EQ(r->troopTiles(), 1);
    engine::Node* empty = r->troopContainer()->children()[0];
    engine::Node* archer = r->troopContainer()->children()[1];
    EXPECT_TRUE(empty->children().empty());
    EXPECT_EQ(archer->position(), empty->position());
    int stars = 0;
    for (engine::Node* n : archer->children())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(n))
            stars += sprite->displayName() == UILogItemLayer::kTileStar;
    EXPECT_EQ(stars, 2);  // one per level
    EXPECT_FALSE(r->troopStrip()->isTouchEnabled());
}

TEST_F(MailBoxTest, AReplayClosesTheBoxAndStartsFromTheLogsSeedTypeAndId) {
    tapes({1, 2, 3}, {11});
    UIMailLayer* b = open();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(row(0)->replayButton(), nullptr);
    requests->sent.clear();
    // A seed unlike the log's 77, so that the value read after the tap can only come from the log.
    Game::setBattleSeed(1);
    tap(row(0)->replayButton());
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(Game::getBattleSeed(), 77);
    Game::BattleManager* manager = Game::BattleManager::getInstance();
    EXPECT_EQ(manager->getReplayLogType(), 1);
    EXPECT_EQ(manager->getReplayLogID(), 1u);
    host.advance(2.5);  // the clouds close
    // The words are the attacker's uid, the defender's uid and the log id.
    EXPECT_EQ(sent(protocol::MSG_PLAYBACK_REQUEST),
              (std::vector<villagetest::Bytes>{wire(protocol::MSG_PLAYBACK_REQUEST, {20001, 10001, 1})}));
}

TEST_F(MailBoxTest, AReplayOfAVanishedLogClosesTheBoxAndSaysSo) {
    tapes({1, 2, 3}, {});
    UIMailLayer* b = open();
    ASSERT_NE(b, nullptr);
    // Holds a reference because the tap closes the box that contains this row.
    engine::RefPtr<UILogItemLayer> r(row(0));
    ASSERT_NE(r->replayButton(), nullptr);
    // Skips the first record and sends logs 2 and 3. The table is not reloaded, so the row on
    // screen still offers the replay of log 1.
    home()->unserializeDefenseBattleLog(defence.data() + 1, 2);  // log 1 is gone
    requests->sent.clear();
    tap(r->replayButton());
    EXPECT_EQ(box(), nullptr);
    EXPECT_NE(testsupport::messageBoxText(scene()).find(text("HINT_NOT_EXIST_BATTLE_TAPE")),
              std::string::npos);
    // Waits as long as the successful replay needs to send its request, so that an empty list
    // means it was not sent.
    host.advance(2.5);
    EXPECT_TRUE(sent(protocol::MSG_PLAYBACK_REQUEST).empty());
}

TEST_F(MailBoxTest, RevengeUnderAShieldGoesOnlyOnTheWarningsConfirm) {
    home()->changeShieldTime(3600);
    UIMailLayer* b = open();
    ASSERT_NE(b, nullptr);
    requests->sent.clear();
    // The confirming answer comes last and the requests are not cleared in between, so finding
    // exactly one afterwards proves that the first two answers sent nothing.
    for (const char* answer : {"other", "outside", "confirm"}) {
        SCOPED_TRACE(answer);
        ASSERT_NE(row(0)->revengeButton(), nullptr);
        tap(row(0)->revengeButton());
        EXPECT_NE(testsupport::messageBoxText(scene()).find(text("WARNNING_UNDER_SHIELD")),
                  std::string::npos);
        EXPECT_TRUE(sent(protocol::MSG_REVENGE_REQUEST).empty());
        testsupport::answerMessageBox(fingers, scene(), answer);
        host.step();
        EXPECT_EQ(testsupport::messageBox(scene()), nullptr);
    }
    // The attacker's user id, then the log id; the box stays open.
    EXPECT_EQ(sent(protocol::MSG_REVENGE_REQUEST),
              (std::vector<villagetest::Bytes>{wire(protocol::MSG_REVENGE_REQUEST, {20001, 1})}));
    EXPECT_NE(box(), nullptr);

    home()->changeShieldTime(0);
    requests->sent.clear();
    // Without a shield the request goes at once, with no warning. Row 1 is log 2, so the user is
    // 20002.
    tap(row(1)->revengeButton());
    EXPECT_EQ(testsupport::messageBox(scene()), nullptr);
    EXPECT_EQ(sent(protocol::MSG_REVENGE_REQUEST),
              (std::vector<villagetest::Bytes>{wire(protocol::MSG_REVENGE_REQUEST, {20002, 2})}));
}

TEST_F(MailBoxTest, ShareSendsTheLogWithTheCommentOfTheDialogue) {
    joinClan(5);
    tapes({1, 2, 3}, {11, 12});
    UIMailLayer* b = open();
    ASSERT_NE(b, nullptr);
    for (auto [tab, id] : {std::pair{TabType_MAIL_Defense, protocol::MSG_CLAN_SHARE_DEFENSE},
                           std::pair{TabType_MAIL_Offense, protocol::MSG_CLAN_SHARE_ATTACK}}) {
        SCOPED_TRACE(static_cast<int>(tab));
        // The box opens on the defence tab, whose item is then disabled, so only the other tab is
        // tapped.
        if (b->tabShown() != tab) tap(b->tabItem(tab));
        requests->sent.clear();
        ASSERT_NE(row(0)->shareButton(), nullptr);
        tap(row(0)->shareButton());
        // The dialogue is searched for under the home HUD, not inside the box.
        auto dialogues = engine::test::findAllOf<Game::UIEditDialogueBoxLayer>(homeHud());
        ASSERT_EQ(dialogues.size(), 1u);
        Game::UIEditDialogueBoxLayer* d = dialogues[0];
        EXPECT_EQ(d->getShareKind(), static_cast<int>(tab));
        EXPECT_EQ(d->titleLabel()->string(), text("SHARE_REPLAY"));
        d->textArea()->setTextAreaString("look");
        // A message replacing the lists while the dialogue is open changes nothing of the share.
        home()->unserializeAttackBattleLog(attacks.data(), static_cast<uint32_t>(attacks.size()));
        tap(d->confirmButton());
        const std::vector<villagetest::Bytes> shares = sent(id);
        ASSERT_EQ(shares.size(), 1u);
        // The frame has 4 header bytes and the comment from byte 4. The log starts at byte 36,
        // which leaves 364 - 36 = 328 bytes for it.
        ASSERT_EQ(shares[0].size(), 364u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&shares[0][4])), "look");
        // The share must carry the record exactly as the village received it, so it is compared
        // with the fixture's own copy.
        const Log& shown = tab == TabType_MAIL_Defense ? defence[0] : attacks[0];
        EXPECT_EQ(std::memcmp(&shares[0][36], &shown, sizeof(Log)), 0);
    }
}

TEST_F(MailBoxTest, AnOpponentsClanViewTakesTheBoxsPlace) {
    UIMailLayer* b = open();
    ASSERT_NE(b, nullptr);
    touchRow(1);  // Mira of clan 6
    auto* bubble2 = dynamic_cast<Game::UIOptionPopOutLayer2*>(bubble());
    ASSERT_NE(bubble2, nullptr);
    requests->sent.clear();
    tap(bubble2->button("viewClanButton"));
    EXPECT_EQ(sent(protocol::MSG_CLAN_FIND_REQUEST),
              (std::vector<villagetest::Bytes>{
                  wire(protocol::MSG_CLAN_FIND_REQUEST, {6, Game::UIOptionPopOutLayer2::kViewClanTag})}));
    protocol::clan_summary_record_entry clan{};
    clan.id = 6;
    put(clan.name, "Ironpine");
    // Hands over the reply directly, under the tag the request carried, as if the server had
    // answered with one clan.
    home()->notifyClanGoogleResponse(Game::UIOptionPopOutLayer2::kViewClanTag, &clan, 1);
    host.step();
    // The box is gone here, so b and bubble2 must not be used any more.
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(engine::test::findAllOf<Game::UIClanViewLayer>(homeHud()).size(), 1u);
}

}  // namespace
}  // namespace apptest
