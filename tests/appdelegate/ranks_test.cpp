// The ranks window over the started game: opened from the right panel, both rankings asked for,
// the rows by tab with the own row and own clan highlighted, the bubbles by touch, a clan's
// detail and member list with back, and the join guards.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/VIPTable.h"
#include "Protocol/MessageIds.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/UIClanMemberLayer.h"
#include "UI/Clan/UIOptionPopOutLayer.h"
#include "UI/Rank/UIRankItemLayer.h"
#include "UI/Rank/UIRankLayer.h"
#include "engine/test/tree.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::UIRankItemLayer;
using Game::UIRankLayer;
using Bytes = villagetest::Bytes;

// Copies at most N bytes and adds no terminator. The records below start zeroed, so a shorter name
// still ends in a zero, while a text of N bytes or more fills the field and leaves none.
template <size_t N>
void put(char (&field)[N], const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Builds the exact bytes a request is expected to have: a length byte, a zero, the id low byte
// first, the 32-bit words low byte first, then the raw tail. With the words {6, 3} and no tail
// that is 4 + 8 = 12 bytes, so byte 0 holds 12.
Bytes wire(uint16_t id, std::initializer_list<uint32_t> words, const std::string& tail = "") {
    Bytes b = {0, 0, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
    b.insert(b.end(), tail.begin(), tail.end());
    // Set last because the length covers the header, the words and the tail. It is a single byte,
    // so this helper suits frames of up to 255 bytes.
    b[0] = static_cast<uint8_t>(b.size());
    return b;
}

// A clan of 0 stands for a player without a clan and leaves the clan name empty. Gender 2 is what
// the first test expects to see as girlIcon.png.
protocol::user_rank_record_entry player(uint32_t uid, const std::string& name, int16_t trophies,
                                        uint32_t clan = 0, uint16_t vip = 0) {
    protocol::user_rank_record_entry p{};
    p.uid = uid;
    put(p.name, name);
    p.level = 7;
    p.gender = 2;
    p.shown = trophies;
    p.clanId = clan;
    // The name is the same for every non-zero clan id. Player 500 is in clan 6 yet shows
    // "Oakshield", so a check on the row's clan text proves that it comes from the player's record
    // and not from the clan ranking.
    if (clan) put(p.clanName, "Oakshield");
    p.vipLevel = vip;
    return p;
}

// The symbol 3 and the 12 of 50 members are fixed here and are matched later by the logo file and
// the "12 / 50" text, so change them together.
protocol::clan_rank_record_entry clanRow(uint32_t id, const std::string& name, int32_t points) {
    protocol::clan_rank_record_entry c{};
    c.id = id;
    put(c.name, name);
    c.symbol = 3;
    c.totalPoint = points;
    c.memberCurrent = 12;
    c.memberCapacity = 50;
    return c;
}

// The defaults describe a clan that can be joined at once: join type 1 is shown as the free type,
// no trophies are required and 12 of 50 places are taken. The join test overrides the last three
// arguments to reach its guards.
protocol::clan_summary_record_entry summary(uint32_t id, const std::string& name, uint8_t joinType = 1,
                                            uint32_t required = 0, uint16_t members = 12) {
    protocol::clan_summary_record_entry s{};
    s.id = id;
    put(s.name, name);
    s.symbol = 3;
    put(s.desc, "We raid at dawn");
    s.joinType = joinType;
    s.requiredPoint = required;
    s.totalPoint = 8400;
    s.memberCurrent = members;
    s.memberCapacity = 50;
    return s;
}

// The value in order is what the member list is sorted by, highest first.
protocol::clan_member_record_entry member(uint32_t uid, const std::string& name, int16_t order) {
    protocol::clan_member_record_entry m{};
    m.uid = uid;
    put(m.name, name);
    m.level = 5;
    m.gender = 1;
    m.order = order;
    m.title = 1;
    return m;
}

// Drives the window by touches on the running HUD and answers its requests by calling the home
// village's notify methods directly. No reply arrives by itself: a table stays empty until a test
// delivers rows.
class RanksTest : public HudTest {
protected:
    Game::BuildUILayer* homeHud() { return dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)); }
    // The assertion leaves only this helper, not the calling test, so a null node is reported and
    // the test runs on. The step afterwards lets the game handle the touch before the caller
    // checks anything.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    }
    // Searches the tree afresh on every call, so it gives null once the window has been removed.
    // The closing test relies on that instead of on a pointer it kept.
    UIRankLayer* window() {
        auto all = engine::test::findAllOf<UIRankLayer>(homeHud());
        return all.empty() ? nullptr : all[0];
    }
    // Goes the player's way: pop the right panel out, give it time, then tap the league button.
    // The sent list is cleared just before that last tap, so what it holds afterwards was caused
    // by opening the window.
    UIRankLayer* open() {
        Game::UIRightPopOutLayer* r = homeHud()->rightPanel();
        tap(r->popButton());
        host.advance(0.15);
        requests->sent.clear();
        tap(r->leagueButton());
        return window();
    }
    // Picks the frames with this id out of all that was sent, comparing bytes 2 and 3 as wire()
    // lays them out. The size test comes first so that a shorter frame is not read past its end.
    std::vector<Bytes> sent(uint16_t id) {
        std::vector<Bytes> out;
        for (const Bytes& b : requests->sent)
            if (b.size() >= 4 && b[2] == (id & 0xFF) && b[3] == (id >> 8)) out.push_back(b);
        return out;
    }
    // Replies as the dispatcher hands them over: exact-size heap copies freed on return.
    template <class R>
    static std::unique_ptr<R[]> copy(const std::vector<R>& records) {
        auto c = std::make_unique<R[]>(records.size() ? records.size() : 1);
        std::copy(records.begin(), records.end(), c.get());
        return c;
    }
    void deliverPlayers(const std::vector<protocol::user_rank_record_entry>& rows) {
        // The temporary copy lives until the end of this full expression, so it is valid during
        // the call and gone right after it. A receiver has to copy the rows it wants to keep; a
        // stored pointer would dangle.
        home()->notifyUserRank(copy(rows).get(), static_cast<uint32_t>(rows.size()));
    }
    void deliverClans(const std::vector<protocol::clan_rank_record_entry>& rows) {
        home()->notifyClanRank(copy(rows).get(), static_cast<uint32_t>(rows.size()));
    }
    void deliverSummaries(const std::vector<protocol::clan_summary_record_entry>& rows) {
        // The 2 equals the word that the window's name search sends, just as the 3 in
        // deliverMembers equals the second word of its member request.
        home()->notifyClanGoogleResponse(2, copy(rows).get(), static_cast<uint32_t>(rows.size()));
    }
    void deliverMembers(const std::vector<protocol::clan_member_record_entry>& rows) {
        home()->notifyClanMemberResponse(3, copy(rows).get(), static_cast<uint32_t>(rows.size()));
    }
    void joinOwnClan(uint32_t id) {
        protocol::clan_record_entry clan{};
        clan.id = id;
        home()->unserializeClanBase(clan);
    }
    // The row's layer is a tagged child of the table cell. The result is null when the table has
    // no cell at that index, so callers first check the number of used cells.
    UIRankItemLayer* rankRow(long i) {
        engine::ui::TableViewCell* cell = window()->rankTable()->cellAtIndex(i);
        return cell ? dynamic_cast<UIRankItemLayer*>(cell->childByTag(Game::kCellLayerTag)) : nullptr;
    }
    // A touch on the row of `table` at `i`, at x in the row.
    void touchRow(engine::ui::TableView* table, long i, float x = 300) {
        engine::ui::TableViewCell* cell = table->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        // The point is converted from the cell's own space, so the touch lands on the row wherever
        // the table has placed it. A different x stays on the same row.
        fingers.tap(cell->convertToWorldSpace(engine::Vec2(x, 20)));
        host.step();
    }
    engine::Node* bubble() { return window()->childByTag(Game::kOptionBubbleTag); }
    std::string text(const char* key) { return Game::uiLabelFind(key); }
    // The players and clans of both rankings, the player's own among them.
    void fill() {
        // The own row stands in the middle, and the last player has neither clan nor VIP level.
        // Clan 5 comes second in the other ranking, which makes it the highlighted one when a test
        // has called joinOwnClan(5).
        deliverPlayers({player(500, "Top", 2000, 6, 1), player(home()->getUID(), "Me", 900),
                        player(501, "Low", 100, 0, 0)});
        deliverClans({clanRow(6, "Ironpine", 8400), clanRow(5, "Oakshield", 7000)});
    }
};

TEST_F(RanksTest, OpeningAsksForBothRankingsAndTheRowsHighlightTheOwnRowAndClan) {
    joinOwnClan(5);
    UIRankLayer* w = open();
    ASSERT_NE(w, nullptr);
    // Both rankings are requested at once, players first and without parameters, although only the
    // players' tab is showing.
    EXPECT_EQ(sentRequests(), (std::vector<Bytes>{wire(protocol::MSG_USER_RANK_REQUEST, {}),
                                                  wire(protocol::MSG_CLAN_RANK_REQUEST, {})}));
    EXPECT_EQ(w->currentTab(), Game::TabType_Rank_User);
    EXPECT_FALSE(w->tabItem(Game::TabType_Rank_User)->isEnabled());
    EXPECT_FALSE(w->member("backButton")->isVisible());
    EXPECT_FALSE(w->member("joinButton")->isVisible());  // the player has a clan
    EXPECT_TRUE(w->rankTable()->usedCells().empty());
    fill();
    ASSERT_EQ(w->rankTable()->usedCells().size(), 3u);
    // The own row's frame takes precedence over the alternating one. Counted from 1, rows 1 and 3
    // are odd and row 2 is the player's.
    const char* frames[] = {UIRankItemLayer::kOddFrame, UIRankItemLayer::kOwnFrame,
                            UIRankItemLayer::kOddFrame};
    for (long i = 0; i < 3; ++i)
        EXPECT_EQ(rankRow(i)->sprite("backgroundSprite")->displayName(), frames[i]) << i;
    EXPECT_EQ(rankRow(0)->label("indexLabel")->string(), "1.");
    EXPECT_EQ(rankRow(0)->label("cupNum")->string(), "2000");
    EXPECT_EQ(rankRow(0)->label("instructLabel")->string(), text("CLAN_CLAN"));
    EXPECT_EQ(rankRow(0)->label("contentLabel")->string(), "Oakshield");
    EXPECT_EQ(rankRow(0)->sprite("genderSprite")->displayName(), "girlIcon.png");
    EXPECT_FALSE(rankRow(2)->label("instructLabel")->isVisible());  // no clan: no caption, no name
    EXPECT_FALSE(rankRow(2)->label("contentLabel")->isVisible());

    // The clan reply came in while the players' tab was showing, so the window must have kept it:
    // the two rows are there right after the switch, with nothing delivered in between.
    tap(w->tabItem(Game::TabType_Rank_Clan));
    EXPECT_EQ(w->currentTab(), Game::TabType_Rank_Clan);
    ASSERT_EQ(w->rankTable()->usedCells().size(), 2u);
    EXPECT_EQ(rankRow(0)->sprite("backgroundSprite")->displayName(), UIRankItemLayer::kOddFrame);
    EXPECT_EQ(rankRow(1)->sprite("backgroundSprite")->displayName(), UIRankItemLayer::kOwnFrame);
    EXPECT_EQ(rankRow(0)->label("contentLabel")->string(), "12 / 50");
    EXPECT_EQ(rankRow(0)->label("cupNum")->string(), "8400");
    EXPECT_FALSE(rankRow(0)->label("levelLabel")->isVisible());
    EXPECT_EQ(rankRow(0)->sprite("distinctSprite")->displayName(), Game::getLogoFile(3));
}

TEST_F(RanksTest, ARecycledRowKeepsOneVipBadge) {
    ASSERT_NE(Game::findVIP(1), nullptr);
    const protocol::user_rank_record_entry vip = player(500, "Top", 2000, 0, 1),
                                           plain = player(501, "Low", 10);
    UIRankItemLayer* r = UIRankItemLayer::initUIRankItemLayer(&vip, nullptr, 1);
    ASSERT_NE(r, nullptr);
    // Counted after the row was built with its badge. Twenty refills must leave the number
    // unchanged; a refill that added a new badge would raise it.
    const size_t children = r->children().size();
    for (int i = 0; i < 20; ++i) {
        r->setSprites(&vip, nullptr, i);
        r->setStaticText(&vip, nullptr, i);
    }
    EXPECT_EQ(r->children().size(), children);
    ASSERT_NE(r->vipBadge(), nullptr);
    EXPECT_TRUE(r->vipBadge()->isVisible());
    // A player without a VIP level hides the badge rather than removing it, so the same node can
    // serve the next VIP that lands on this row.
    r->setStaticText(&plain, nullptr, 2);
    EXPECT_FALSE(r->vipBadge()->isVisible());
}

TEST_F(RanksTest, APlayerRowOpensTheBubbleAndTheSameRowAgainClosesIt) {
    UIRankLayer* w = open();
    ASSERT_NE(w, nullptr);
    fill();
    touchRow(w->rankTable(), 0);
    auto* b = dynamic_cast<Game::UIOptionPopOutLayer*>(bubble());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getUserID(), 500u);
    EXPECT_TRUE(w->bubbleOpen());
    // Another x on the same row: closing depends on the row that was touched, not on the spot.
    touchRow(w->rankTable(), 0, 900);
    EXPECT_EQ(bubble(), nullptr);
    touchRow(w->rankTable(), 2);
    ASSERT_NE(bubble(), nullptr);
    // Calls the table's scroll callback directly. Scrolling must take the bubble away and reset
    // the open state with it.
    w->scrollViewDidScroll(w->rankTable());
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_FALSE(w->bubbleOpen());
}

TEST_F(RanksTest, AClanRowShowsItsDetailAndMembersAndBackReturnsToTheClans) {
    UIRankLayer* w = open();
    ASSERT_NE(w, nullptr);
    fill();
    tap(w->tabItem(Game::TabType_Rank_Clan));
    requests->sent.clear();
    touchRow(w->rankTable(), 0);  // Ironpine
    // The name goes out with its terminating zero, and the length byte in front counts it:
    // "Ironpine" has 8 letters, so the byte is 9. The zero is appended as a character because a
    // plain literal would end before it.
    const std::string name = std::string("Ironpine") + '\0';
    EXPECT_EQ(sentRequests(),
              (std::vector<Bytes>{wire(protocol::MSG_CLAN_LIST_MEMBERS, {6, 3}),
                                  wire(protocol::MSG_CLAN_SEARCH_REQUEST, {2},
                                       std::string(1, static_cast<char>(name.size())) + name)}));
    EXPECT_TRUE(w->member("backButton")->isVisible());
    EXPECT_EQ(bubble(), nullptr);
    requests->sent.clear();
    touchRow(w->rankTable(), 0);  // the same row again only clears
    EXPECT_TRUE(sentRequests().empty());

    deliverSummaries({summary(6, "Ironpine")});
    EXPECT_TRUE(w->member("ClanBackgroundSprite")->isVisible());
    EXPECT_FALSE(w->member("rankSpriteBackground")->isVisible());
    EXPECT_EQ(w->label("detail_clanNameLabel")->string(), "Ironpine");
    EXPECT_EQ(w->label("member")->string(), "12 / 50");
    EXPECT_EQ(w->label("type")->string(), text("CLAN_JOIN_TYPE_FREE"));
    deliverMembers({member(30003, "Fenn", 1), member(30001, "Rook", 9)});
    EXPECT_TRUE(w->memberListShown());
    EXPECT_TRUE(w->memberTable()->isVisible());
    EXPECT_FALSE(w->rankTable()->isVisible());
    ASSERT_EQ(w->members().size(), 2u);
    EXPECT_EQ(w->members()[0].uid, 30001u);  // the most trophies first
    // The touched row must be looked up in the sorted list. In the order of the reply row 0 would
    // be 30003; after sorting it is 30001.
    touchRow(w->memberTable(), 0);
    auto* b = dynamic_cast<Game::UIOptionPopOutLayer*>(bubble());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getUserID(), 30001u);

    tap(w->member("backButton"));
    EXPECT_FALSE(w->memberListShown());
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_TRUE(w->rankTable()->isVisible());
    EXPECT_FALSE(w->memberTable()->isVisible());
    EXPECT_FALSE(w->member("ClanBackgroundSprite")->isVisible());
    EXPECT_TRUE(w->member("rankSpriteBackground")->isVisible());
    EXPECT_FALSE(w->member("backButton")->isVisible());
    // The clans are back without a new reply, so the window still holds the ranking it received
    // before the detail was opened.
    EXPECT_EQ(w->rankTable()->usedCells().size(), 2u);
}

TEST_F(RanksTest, JoinTakesOnlyTheTappedClansSummaryAndPassesTheGuards) {
    // A player with a clan gets no join button, so the clan has to be left before the window
    // opens.
    home()->quitClan();
    villagetest::RecordingVillageUI prompts;
    UIRankLayer* w = open();
    ASSERT_NE(w, nullptr);
    fill();
    tap(w->tabItem(Game::TabType_Rank_Clan));
    touchRow(w->rankTable(), 0);  // Ironpine, id 6
    auto* join = dynamic_cast<engine::ui::Button*>(w->member("joinButton"));
    ASSERT_NE(join, nullptr);
    EXPECT_TRUE(join->isVisible());
    // The name search answers a similarly named clan first and not the tapped one.
    deliverSummaries({summary(9, "Ironpine2")});
    // Clan 9 is not the tapped clan 6, so its summary must not become the selection, and the
    // button stays disabled.
    EXPECT_FALSE(w->hasSelectedClan());
    EXPECT_FALSE(join->isEnabled());
    requests->sent.clear();
    // Calls the handler directly because the disabled button would not pass a tap on. The handler
    // itself must refuse while no clan is selected.
    w->onJoinClan(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(sent(protocol::MSG_CLAN_JOIN).empty());

    struct Case {
        int points;
        uint8_t joinType;
        uint32_t required;
        uint16_t members;
        std::vector<std::string> prompts;
        bool sent;
    };
    // The guards run in order: trophies, then room, then the join type. With 200 required, 199 is
    // stopped with a prompt naming 200. At 300 trophies a clan with 50 of 50 members is stopped as
    // full, while 49 leaves a place, so the application prompt appears and the request still goes
    // out.
    const Case cases[] = {
        {-5, 1, 200, 12, {}, true},  // negative trophies pass the trophy check
        {199, 1, 200, 12, {Game::formatLabel("HINT_POINT_NOT_ENOUGH", 200)}, false},
        {300, 2, 200, 50, {text("HINT_CLAN_FULL")}, false},  // full comes before the type's prompt
        {300, 2, 200, 49, {text("HINT_CLAN_JOIN_APPLICATION")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        home()->record().point = c.points;
        // The tapped clan comes second in the reply, so taking the first summary would select clan
        // 9. The match has to be made by id.
        deliverSummaries(
            {summary(9, "Ironpine2"), summary(6, "Ironpine", c.joinType, c.required, c.members)});
        EXPECT_TRUE(join->isEnabled());
        EXPECT_EQ(w->selectedClan().id, 6u);
        requests->sent.clear();
        prompts.shown.clear();
        tap(join);
        std::vector<std::string> shown;
        for (const auto& s : prompts.shown) shown.push_back(s.text);
        EXPECT_EQ(shown, c.prompts);
        EXPECT_EQ(sent(protocol::MSG_CLAN_JOIN),
                  c.sent ? std::vector<Bytes>{wire(protocol::MSG_CLAN_JOIN, {6})} : std::vector<Bytes>{});
    }
}

TEST_F(RanksTest, ClosedByItsButtonOrATouchOutside) {
    // The second pass opens the window again after the first one closed it, so reopening is
    // covered as well. The point (2, 2) lies in the corner of the screen, outside the window.
    for (bool outside : {false, true}) {
        UIRankLayer* w = open();
        ASSERT_NE(w, nullptr);
        if (outside) {
            fingers.tap(engine::Vec2(2, 2));
            host.step();
        } else {
            tap(w->closeButton());
        }
        EXPECT_EQ(window(), nullptr) << outside;
    }
}

}  // namespace
}  // namespace apptest
