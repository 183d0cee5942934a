// The mail box over the started game: opened from the right panel, its badges and tabs, the log
// and inbox rows through the real layouts, the player bubble by touch, both ways of closing, and
// a list that a message shortens while the box is open.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/TimeUtil.h"
#include "DataManager/CountDownText.h"
#include "DataManager/Localization.h"
#include "Protocol/BattleLog.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/UIOptionPopOutLayer.h"
#include "UI/Mail/UILogItemLayer.h"
#include "UI/Mail/UIMailLayer.h"
#include "engine/test/tree.h"
#include "engine/ui/menu.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::nowtime;
using Game::TabType_MAIL_Defense;
using Game::TabType_MAIL_Inbox;
using Game::TabType_MAIL_Offense;
using Game::UILogItemLayer;
using Game::UIMailLayer;
using Log = protocol::user_battle_log_record_entry;

template <size_t N>
void put(char (&field)[N], const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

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

protocol::clan_mail_record_entry mail(uint32_t time) {
    protocol::clan_mail_record_entry m{};
    put(m.name, "Ode");
    put(m.title, "War at dawn");
    put(m.body, "Bring dragons");
    m.time = time;
    return m;
}

class MailBoxTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) return;
        home()->resetLogoutTime();
        const uint32_t now = nowtime();
        defence = {battle(1, 2, now), battle(2, 0, now, "Mira", 6), battle(3, 3, now)};
        home()->unserializeDefenseBattleLog(defence.data(), static_cast<uint32_t>(defence.size()));
        attacks = {battle(11, 0, now - 100), battle(12, 1, now - 100)};
        home()->unserializeAttackBattleLog(attacks.data(), static_cast<uint32_t>(attacks.size()));
        home()->unserializeClanMail(nullptr, 0);
    }
    Game::BuildUILayer* homeHud() { return dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)); }
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    }
    UIMailLayer* box() {
        auto all = engine::test::findAllOf<UIMailLayer>(homeHud());
        return all.empty() ? nullptr : all[0];
    }
    UIMailLayer* open() {
        Game::UIRightPopOutLayer* r = homeHud()->rightPanel();
        tap(r->popButton());
        host.advance(0.15);
        tap(r->mailButton());
        return box();
    }
    Game::UILogItemLayer* row(long i) {
        engine::ui::TableViewCell* cell = box()->table()->cellAtIndex(i);
        return cell ? dynamic_cast<UILogItemLayer*>(cell->childByTag(Game::kCellLayerTag)) : nullptr;
    }
    engine::Node* bubble() { return box()->childByTag(Game::kOptionBubbleTag); }
    // A touch on the row at `x`; the bubble opens where it began.
    void touchRow(long i, float x = 60) {
        engine::Node* r = box()->table()->cellAtIndex(i)->childByTag(Game::kCellLayerTag);
        ASSERT_NE(r, nullptr);
        const engine::Vec2 p = r->convertToWorldSpace(engine::Vec2(x, 40));
        fingers.tap(p);
        host.step();
    }
    std::string text(const char* key) { return Game::uiLabelFind(key); }
    std::vector<Log> defence, attacks;
};

TEST_F(MailBoxTest, OpensFromThePanelOnTheDefenceLogWithItsBadges) {
    UIMailLayer* b = open();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tabShown(), TabType_MAIL_Defense);
    ASSERT_NE(b->badge(TabType_MAIL_Defense), nullptr);
    EXPECT_EQ(b->badgeLabel(TabType_MAIL_Defense)->string(), "3");
    EXPECT_EQ(b->badge(TabType_MAIL_Inbox), nullptr);
    EXPECT_FALSE(b->tabItem(TabType_MAIL_Defense)->isEnabled());
    EXPECT_TRUE(b->tabItem(TabType_MAIL_Offense)->isEnabled());
    EXPECT_EQ(b->label("opponentLabel")->string(), text("OPPONENT"));
    EXPECT_EQ(b->table()->usedCells().size(), 3u);

    // The badge stays until the defence tab is chosen again after another.
    tap(b->tabItem(TabType_MAIL_Offense));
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
        b->removeFromParent();
        const uint32_t now = nowtime();
        for (Log& l : defence) l.time = now;
    }
}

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
        UILogItemLayer* r = UILogItemLayer::initUILogItemLayer(l, c.tab, b);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->sprite("backgroundSprite")->displayName(),
                  c.lost ? UILogItemLayer::kLossBackground : UILogItemLayer::kWinBackground);
        EXPECT_EQ(r->sprite("outcomeLabelSprite")->displayName(),
                  c.lost ? UILogItemLayer::kLossText : UILogItemLayer::kWinText);
        EXPECT_EQ(r->getUserID(), c.tab == TabType_MAIL_Defense ? l.attacker.uid : l.defender.uid);
        engine::Node* stars = r->childByTag(UILogItemLayer::kStarsTag);
        ASSERT_NE(stars, nullptr);
        ASSERT_EQ(stars->children().size(), 3u);
        int shown = 0;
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

    l.trophyChange = 0;
    l.attacker.clanId = 0;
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
    touchRow(0);
    ASSERT_NE(dynamic_cast<Game::UIOptionPopOutLayer*>(bubble()), nullptr);
    EXPECT_TRUE(b->bubbleOpen());
    touchRow(0, 700);  // beside the bubble
    EXPECT_EQ(bubble(), nullptr);
    touchRow(1);  // an opponent with a clan: the bubble with his clan
    EXPECT_NE(dynamic_cast<Game::UIOptionPopOutLayer2*>(bubble()), nullptr);
    touchRow(0);  // another row moves it there
    EXPECT_NE(dynamic_cast<Game::UIOptionPopOutLayer*>(bubble()), nullptr);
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
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->getLogID(), 1u);
    // A message replaces the defence logs by a shorter list while the tab is shown.
    home()->unserializeDefenseBattleLog(defence.data(), 1);
    b->table()->reloadData();
    EXPECT_EQ(row(0)->getLogID(), 1u);
    EXPECT_EQ(row(2), nullptr);
    ASSERT_NE(b->table()->cellAtIndex(2), nullptr);
}

}  // namespace
}  // namespace apptest
