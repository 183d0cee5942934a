// The clan chat's cells and the troop donation window over the started game: the texts of every
// history type through the real layouts, the heights the panel stacks by, the troop request's
// progress and thanks, and the donation window and the cells' buttons driven by touch with their
// requests on the wire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Random.h"
#include "ClanFixture.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "Protocol/Army.h"
#include "Protocol/Clan.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/Chat/ChatCell.h"
#include "UI/BuildMode/Chat/UICommentCellLayer.h"
#include "UI/BuildMode/Chat/UIJoinClanRequestCellLayer.h"
#include "UI/BuildMode/Chat/UIShareCellLayer.h"
#include "UI/BuildMode/Chat/UITroopRequestCellLayer.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/BuildMode/UITroopDonationLayer.h"
#include "UI/Clan/ClanScreen.h"
#include "engine/fx/draw_context.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_view.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::UITroopDonationLayer;
using protocol::clan_history_record_entry;
using villagetest::Bytes;

// The uid of the other clan member in these records. It has to differ from the player's own uid,
// since the cells show the two differently.
constexpr uint32_t kMate = 20003;

// Copies at most N bytes and writes no terminator. The records are zeroed first, so a shorter text
// ends in a zero, while one that fills the field has none.
template <size_t N>
void put(char (&field)[N], const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Builds the frame expected on the wire: the total length, a zero, the message id with its low
// byte first, then the body. Id 0x0206 with a five-byte body starts 09 00 06 02. The length is
// written to one byte, so a frame must stay below 256 bytes.
Bytes frame(uint16_t id, const Bytes& body) {
    Bytes b = {0, 0, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    b.insert(b.end(), body.begin(), body.end());
    b[0] = static_cast<uint8_t>(b.size());
    return b;
}
// Appends the word with its low byte first: 4711, which is 0x1267, becomes 67 12 00 00.
void putWord(Bytes& b, uint32_t w) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
}

class ChatCellsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the code below would use a village that may not exist.
        if (HasFatalFailure()) return;
        protocol::clan_record_entry clan{};
        clan.id = 5;
        put(clan.name, "Oakshield");
        home()->unserializeClanBase(clan);
        home()->setClanTitle(Game::ClanTitle_Elder);
        // Requests sent while the game started are dropped, so the tests see just their own.
        requests->sent.clear();
    }
    uint32_t me() { return home()->getUID(); }
    std::string text(const char* key) { return Game::uiLabelFind(key); }
    engine::Node* modeHud() { return hud()->getModeUI(0); }

    // A record with the defaults the tests count on: a member called Ode, gender 1, 75 seconds
    // old. A body longer than the field is cut, and a shorter one is followed by zeros.
    clan_history_record_entry event(uint8_t type, uint32_t uid = kMate, const std::string& body = "") {
        clan_history_record_entry e{};
        e.id = 900;
        e.uid = uid;
        put(e.name, "Ode");
        e.title = Game::ClanTitle_Member;
        e.gender = 1;
        e.time = Game::nowtime() - 75;
        e.type = type;
        std::memcpy(e.body, body.data(), std::min(body.size(), sizeof e.body));
        return e;
    }
    // A notice about `about` named `name` (types 8 to 12).
    clan_history_record_entry notice(uint8_t type, uint32_t about, const std::string& name) {
        // The body holds the uid in its first four bytes and the name after them. The name is
        // copied without a length check, so it must fit in what is left of the body; the zeros
        // from event() end it.
        clan_history_record_entry e = event(type);
        std::memcpy(e.body, &about, sizeof about);
        std::memcpy(e.body + 4, name.data(), name.size());
        return e;
    }
    // A `count` of -1 writes the true number of donors. Another value is written as it is, so a
    // test can claim more slots than it fills; the unfilled ones stay zero. The donors given must
    // fit the body's array.
    clan_history_record_entry troopRequest(uint32_t uid, uint8_t filled, uint8_t capacity,
                                           std::vector<protocol::clan_donate_body::donor> donors = {},
                                           int count = -1) {
        clan_history_record_entry e = event(15, uid);
        // The id the donation tests expect back, in the window's getEventID() and in the first
        // word of a donate request.
        e.id = 4711;
        protocol::clan_donate_body body{};
        put(body.text, "Need dragons");
        body.held = filled;
        body.capacity = capacity;
        body.donorCount = static_cast<uint8_t>(count >= 0 ? count : static_cast<int>(donors.size()));
        for (size_t i = 0; i < donors.size(); ++i) body.donors[i] = donors[i];
        std::memcpy(e.body, &body, sizeof body);
        return e;
    }
    // Builds a battle log seen from the sharer's side. `sharerDefended` decides which of the log's
    // two players is the sharer, and the other becomes Grim, uid 555, with the given clan and
    // badge.
    clan_history_record_entry share(uint32_t sharer, bool sharerDefended, const std::string& opponentClan,
                                    uint8_t badge) {
        clan_history_record_entry e = event(13, sharer);
        protocol::clan_share_body body{};
        put(body.comment, "Look at this");
        body.log.id = 31;
        body.log.seed = 123456;
        // References into the log, so what is filled in below lands in the attacker or defender of
        // the body that is copied to the record.
        protocol::battle_log_player& own = sharerDefended ? body.log.defender : body.log.attacker;
        protocol::battle_log_player& other = sharerDefended ? body.log.attacker : body.log.defender;
        own.uid = sharer;
        put(own.name, "Ode");
        other.uid = 555;
        put(other.name, "Grim");
        put(other.clanName, opponentClan);
        other.clanBadge = badge;
        body.log.gold = 1200;
        body.log.elixir = 800;
        std::memcpy(e.body, &body, sizeof body);
        return e;
    }

    // Null for a null node, for a missing child and for a child of another type, so one ASSERT in
    // the test covers all three.
    template <class L>
    L* layerOf(engine::Node* node, int tag = Game::kCellLayerTag) {
        return node ? dynamic_cast<L*>(node->childByTag(tag)) : nullptr;
    }
    // A cell on the build-mode HUD, where its buttons take touches.
    void show(engine::Node* cell) {
        cell->setPosition(engine::Vec2(400, 200));
        modeHud()->addChild(cell, 50);
        host.step();
    }
    void tap(engine::Node* node) {
        // This ASSERT leaves only tap(), not the calling test. The test goes on with the failure
        // recorded.
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    }
    UITroopDonationLayer* donationWindow() {
        return dynamic_cast<UITroopDonationLayer*>(modeHud()->childByTag(Game::kDonationWindowTag));
    }
    // Picks out the frames with this message id, compared as low byte then high byte after the two
    // length bytes. They are returned whole, header included, in the order they were sent.
    std::vector<Bytes> sentOf(uint16_t id) {
        std::vector<Bytes> out;
        for (const Bytes& f : sentRequests())
            if (f.size() >= 4 && f[2] == (id & 0xFF) && f[3] == (id >> 8)) out.push_back(f);
        return out;
    }
    // Troops held: only the given (type, level) -> count; every barrack troop researched.
    void holdTroops(std::map<uint32_t, uint32_t> troops) {
        // Types 1 to 9 are set to level 1, then the whole troop map is replaced. A troop left out
        // of `troops` is therefore gone, not merely unchanged, which the tests use to play the
        // server taking the last one.
        std::vector<protocol::troops_level_record_entry> levels;
        for (uint8_t type = 1; type <= 9; ++type) levels.push_back({type, 1});
        home()->unserializeTroopsLevel(levels.data(), static_cast<uint32_t>(levels.size()));
        home()->troops() = std::move(troops);
    }
    static uint32_t key(uint32_t type, uint32_t level) { return Game::Village::troopKey(type, level); }
    std::string held(int n) { return Game::formatLabelCut(64, "REST_UNIT", n); }
    engine::TextLabel* countLabel(engine::ui::Button* b, int tag) {
        return b ? dynamic_cast<engine::TextLabel*>(b->childByTag(tag)) : nullptr;
    }
    // The donation window of a request for `capacity` with `filled` and `donated`, opened by the
    // troop-request cell's donate button; the cell stays on the HUD.
    Game::UITroopRequestCellNode* openDonation(uint8_t filled, uint8_t capacity, int donated) {
        std::vector<protocol::clan_donate_body::donor> donors;
        // With nothing donated the player is left out of the donor list altogether, rather than
        // entered with a count of zero.
        if (donated > 0) donors.push_back({me(), static_cast<uint8_t>(donated)});
        // The cell is made from the record's address. The record is a member of the fixture, so it
        // is still there when the caller goes on using the returned cell and the window.
        request = troopRequest(kMate, filled, capacity, donors);
        Game::UITroopRequestCellNode* cell =
            Game::UITroopRequestCellLayer::initUITroopRequestCellLayer(&request);
        show(cell);
        tap(cell->cellLayer()->donateButton());
        // The button takes the tap: the cell opens no bubble under the window.
        EXPECT_EQ(cell->childByTag(Game::kOptionBubbleTag), nullptr);
        return cell;
    }
    clan_history_record_entry request{};
};

// Each record goes through the real layout, and name, comment, title, age, colours and size are
// read back from the labels. The time and title are the defaults of event().
TEST_F(ChatCellsTest, TheCommentTextOfEveryType) {
    struct Case {
        clan_history_record_entry record;
        std::string name, comment;
        bool red;
    };
    const std::vector<Case> cases = {
        {event(3, me(), "hello"), text("YOU"), "hello.", false},
        {event(3, kMate, "hi all"), "Ode", "hi all.", false},
        {event(1), "Ode", text("CLAN_CHAT_JOIN_ALREADY"), false},
        {event(2), "Ode", text("CLAN_CHAT_LEFT"), false},
        {notice(8, me(), "Me"), "Ode", Game::formatLabel("CLAN_CHAT_ACCEPT_JOIN", text("YOU")), false},
        {notice(8, 77, "Tam"), "Ode", Game::formatLabel("CLAN_CHAT_ACCEPT_JOIN", std::string("Tam")), false},
        {notice(9, 77, "Tam"), "Ode", Game::formatLabel("CLAN_CHAT_REJECT_JOIN", std::string("Tam")), false},
        {notice(10, 77, "Tam"), "Ode", Game::formatLabel("CHAT_KICKOUT", std::string("Tam")), true},
        {notice(11, 77, "Tam"), "Ode", Game::formatLabel("CHAT_PROMOTE", std::string("Tam")), false},
        {notice(12, 77, "Tam"), "Ode", Game::formatLabel("CHAT_DEMOTE", std::string("Tam")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        Game::UICommentCellNode* node = Game::UICommentCellLayer::initUICommentCellLayer(&c.record);
        auto* layer = layerOf<Game::UICommentCellLayer>(node);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->label("clanMemberName")->string(), c.name);
        EXPECT_EQ(layer->label("comment")->string(), c.comment);
        // Only the kick-out notice, type 10, is expected in red. For the other types the
        // comparison must come out false.
        EXPECT_EQ(layer->label("comment")->color() == (engine::Color3B{255, 0, 0}), c.red);
        EXPECT_EQ(layer->label("status")->string(), text("CLAN_TITLE_MEMBER"));
        EXPECT_EQ(layer->label("status")->color(), (engine::Color3B{180, 180, 180}));
        EXPECT_EQ(layer->label("timeLabel")->string(), Game::ageText(c.record.time, Game::nowtime(), 32));
        EXPECT_EQ(node->getCellWidth(), layer->contentSize().width);
        EXPECT_EQ(node->getCellHeight(), layer->contentSize().height);
        // The player's own line keeps the layout's colour, another member's is the gender's.
        const engine::Color3B boy{135, 154, 249};
        // The sender is gender 1 in all the cases, so the name has the boy's colour exactly when
        // it is not the player's own line.
        EXPECT_EQ(layer->label("clanMemberName")->color() == boy, c.name != text("YOU"));
    }
}

TEST_F(ChatCellsTest, TheHeadShowsGenderTitleAndAFutureTimeAsNoTimeAgo) {
    clan_history_record_entry e = event(3, kMate, "hi");
    e.gender = 2;
    e.title = Game::ClanTitle_Leader;
    // A time 500 seconds ahead must read as zero seconds ago, not as a negative or wrapped age.
    e.time = Game::nowtime() + 500;
    auto* layer = layerOf<Game::UICommentCellLayer>(Game::UICommentCellLayer::initUICommentCellLayer(&e));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->genderSprite()->displayFrame()->name(), "girlIcon.png");
    EXPECT_FLOAT_EQ(layer->genderSprite()->scale(), 0.6f);
    EXPECT_EQ(layer->label("clanMemberName")->color(), (engine::Color3B{240, 136, 255}));
    EXPECT_EQ(layer->label("status")->string(), text("CLAN_TITLE_LEADER"));
    EXPECT_EQ(layer->label("status")->color(), (engine::Color3B{113, 240, 127}));
    EXPECT_EQ(layer->label("timeLabel")->string(), Game::countDownText(0) + text("AGO"));
}

TEST_F(ChatCellsTest, ALongChatLineIsShownWholeAndGrowsTheCell) {
    clan_history_record_entry one = event(3, kMate, "short");
    Game::UICommentCellNode* small = Game::UICommentCellLayer::initUICommentCellLayer(&one);
    auto* base = layerOf<Game::UICommentCellLayer>(small);
    ASSERT_NE(base, nullptr);
    // The height of a one-line comment in the same layout. It is the baseline from which the
    // growth of the long comment is measured.
    const float line = base->label("comment")->contentSize().height;

    // Three lines at the label's width.
    const std::string words(300, 'w');
    clan_history_record_entry three = event(3, kMate, words);
    Game::UICommentCellNode* tall = Game::UICommentCellLayer::initUICommentCellLayer(&three);
    auto* layer = layerOf<Game::UICommentCellLayer>(tall);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->label("comment")->string(), words + ".");  // not cut to 63 bytes
    ASSERT_GE(layer->label("comment")->measured().lines.size(), 3u);
    // The growth `d` is what the extra lines add. If a line were 20 high and the text took three,
    // `d` would be 40: the cell grows by 40, the icon, name and title above the text move up by
    // 40, the comment itself by 20, and the time at the bottom stays.
    const float d = layer->label("comment")->contentSize().height - line;
    EXPECT_GT(d, 0);
    EXPECT_FLOAT_EQ(tall->getCellHeight(), small->getCellHeight() + d);
    EXPECT_FLOAT_EQ(layer->genderSprite()->position().y, base->genderSprite()->position().y + d);
    EXPECT_FLOAT_EQ(layer->label("clanMemberName")->position().y,
                    base->label("clanMemberName")->position().y + d);
    EXPECT_FLOAT_EQ(layer->label("status")->position().y, base->label("status")->position().y + d);
    EXPECT_FLOAT_EQ(layer->label("comment")->position().y, base->label("comment")->position().y + d / 2);
    EXPECT_FLOAT_EQ(layer->label("timeLabel")->position().y, base->label("timeLabel")->position().y);

    // The panel stacks the next cell at the grown height.
    std::vector<clan_history_record_entry> history = {three, one};
    home()->notifyClanEventHistory(history.data(), 2);
    Game::UILeftPopOutLayer* panel = dynamic_cast<Game::BuildUILayer*>(modeHud())->leftPanel();
    EXPECT_FLOAT_EQ(panel->runningHeight(), tall->getCellHeight() + small->getCellHeight());
}

TEST_F(ChatCellsTest, ASharedReplayShowsTheOpponentOfTheSharer) {
    struct Case {
        bool defended;
        std::string clan;
        uint8_t badge;
        const char* frame;
    };
    // The badge frames run backwards: badge 1 shows 40.png and badge 40 shows 1.png, which fits 41
    // minus the badge. The values 0 and 41 lie just outside that range and fall back to 40.png. An
    // opponent without a clan name shows no logo, even though a badge is set.
    for (const Case& c : std::vector<Case>{{true, "Wolves", 1, "40.png"},
                                           {false, "Bears", 40, "1.png"},
                                           {false, "Owls", 0, "40.png"},
                                           {true, "Elks", 41, "40.png"},
                                           {false, "", 7, nullptr}}) {
        SCOPED_TRACE(c.clan);
        clan_history_record_entry e = share(kMate, c.defended, c.clan, c.badge);
        Game::UIShareCellNode* node = Game::UIShareCellLayer::initUIShareCellLayer(&e);
        auto* layer = layerOf<Game::UIShareCellLayer>(node);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->label("attackorDefend")->string(), text(c.defended ? "DEFENDED" : "ATTACKED"));
        EXPECT_EQ(layer->label("opponentName")->string(), "Grim");
        EXPECT_EQ(layer->label("opponentClanName")->string(), c.clan);
        EXPECT_EQ(layer->logoSprite()->isVisible(), c.frame != nullptr);
        if (c.frame) {
            EXPECT_EQ(layer->logoSprite()->displayFrame()->name(), c.frame);
            EXPECT_FLOAT_EQ(layer->logoSprite()->scale(), 0.3f);
        }
        EXPECT_EQ(layer->label("comment")->string(), "Look at this");
        EXPECT_EQ(layer->label("lootedLabel")->string(), text("RESULT"));
        EXPECT_EQ(layer->label("sunLooted")->string(), "1200");
        EXPECT_EQ(layer->label("waterLooted")->string(), "800");
        EXPECT_EQ(layer->getLogID(), 31u);
        // The sharer is the defender when `defended` is set and the attacker otherwise, so the
        // same two uids swap places between the cases.
        EXPECT_EQ(layer->getAttackerID(), c.defended ? 555u : kMate);
        EXPECT_EQ(layer->getDefenderID(), c.defended ? kMate : 555u);
    }
}

TEST_F(ChatCellsTest, PlayClosesThePanelAndReplaysWithTheSharedLogsSeed) {
    Game::UILeftPopOutLayer* panel = dynamic_cast<Game::BuildUILayer*>(modeHud())->leftPanel();
    // The panel is opened first and given time to become active. Otherwise the later check that
    // playing closes it would pass on a panel that had not been open.
    tap(panel->popButton());
    host.advance(0.15);
    ASSERT_TRUE(panel->isActive());
    // A different seed is set beforehand, so reading 123456 after the tap shows that it came from
    // the shared log.
    Game::setBattleSeed(1);
    clan_history_record_entry e = share(kMate, false, "Bears", 4);
    Game::UIShareCellNode* node = Game::UIShareCellLayer::initUIShareCellLayer(&e);
    show(node);
    tap(layerOf<Game::UIShareCellLayer>(node)->playButton());
    EXPECT_FALSE(panel->isActive());
    EXPECT_EQ(Game::getBattleSeed(), 123456);
    host.advance(2.5);  // the clouds close, then the replay is asked for
    Bytes body;
    // The request body is the attacker, the defender and the log id. The sharer attacked in this
    // record, so kMate comes first and 555 second.
    for (uint32_t w : {kMate, 555u, 31u}) putWord(body, w);
    const std::vector<Bytes> asked = sentOf(protocol::MSG_PLAYBACK_REQUEST);
    ASSERT_EQ(asked.size(), 1u);
    // The first four bytes are the length and the message id, so only what follows them is
    // compared with the body.
    EXPECT_EQ(Bytes(asked[0].begin() + 4, asked[0].end()), body);
}

TEST_F(ChatCellsTest, AcceptAndRejectAnswerTheApplicant) {
    for (bool yes : {true, false}) {
        requests->sent.clear();
        clan_history_record_entry e = event(7, 31337);
        Game::UIJoinClanRequestCellNode* node =
            Game::UIJoinClanRequestCellLayer::initUIJoinClanRequestCellLayer(&e);
        // This layer hangs under its own tag, not the default one of layerOf().
        auto* layer = layerOf<Game::UIJoinClanRequestCellLayer>(node, Game::UIJoinClanRequestCellLayer::kTag);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->label("comment")->string(), text("CLAN_CHAT_JOIN_REQUEST"));
        show(node);
        tap(yes ? layer->acceptButton() : layer->rejectButton());
        // The answer is the applicant's uid followed by 1 for accept or 0 for reject. Comparing
        // the whole list also proves that one tap sends one request.
        Bytes body;
        putWord(body, 31337);
        body.push_back(yes ? 1 : 0);
        EXPECT_EQ(sentOf(0x0206), std::vector<Bytes>{frame(0x0206, body)});
        // The next round puts its cell at the same position, so this one must go first or the two
        // cells' buttons would lie over each other.
        node->removeFromParent();
    }
}

TEST_F(ChatCellsTest, TheTroopRequestShowsItsFillingAndTheOwnHasNoButton) {
    clan_history_record_entry mate = troopRequest(kMate, 5, 20);
    Game::UITroopRequestCellNode* node = Game::UITroopRequestCellLayer::initUITroopRequestCellLayer(&mate);
    Game::UITroopRequestCellLayer* layer = node->cellLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(node->getUserID(), kMate);
    EXPECT_EQ(node->getEventID(), 4711u);
    EXPECT_STREQ(node->requesterName(), "Ode");
    EXPECT_EQ(layer->label("comment")->string(), "Need dragons");
    EXPECT_EQ(layer->label("donateNum")->string(), "5 / 20");
    // The bar is scaled by the filled share: 5 of 20 gives 0.25.
    EXPECT_FLOAT_EQ(layer->sprite("donateProgress")->scaleX(), 0.25f);
    EXPECT_FALSE(layer->label("thankLabel")->isVisible());
    EXPECT_TRUE(layer->donateButton()->isVisible());

    clan_history_record_entry mine = troopRequest(me(), 5, 20);
    Game::UITroopRequestCellNode* own = Game::UITroopRequestCellLayer::initUITroopRequestCellLayer(&mine);
    Game::UITroopRequestCellLayer* ownLayer = own->cellLayer();
    ASSERT_NE(ownLayer, nullptr);
    // The player's own request loses its donate button, and the cell is shorter by the button's
    // height `c`. What stood above the button moves down by `c`, while the time label keeps its
    // place.
    const float c = layer->donateButton()->contentSize().height;
    EXPECT_FLOAT_EQ(own->getCellHeight(), node->getCellHeight() - c);
    EXPECT_EQ(ownLayer->donateButton()->parent(), nullptr);
    EXPECT_EQ(ownLayer->label("clanMemberName")->string(), text("YOU"));
    for (const char* m : {"donateProgressBar", "genderSprite"})
        EXPECT_FLOAT_EQ(ownLayer->sprite(m)->position().y, layer->sprite(m)->position().y - c) << m;
    for (const char* m : {"comment", "donateNum", "clanMemberName", "status"})
        EXPECT_FLOAT_EQ(ownLayer->label(m)->position().y, layer->label(m)->position().y - c) << m;
    EXPECT_FLOAT_EQ(ownLayer->label("timeLabel")->position().y, layer->label("timeLabel")->position().y);

    // A request for no housing: an empty bar, not a division by zero.
    clan_history_record_entry none = troopRequest(kMate, 0, 0);
    EXPECT_FLOAT_EQ(Game::UITroopRequestCellLayer::initUITroopRequestCellLayer(&none)
                        ->cellLayer()
                        ->sprite("donateProgress")
                        ->scaleX(),
                    0.0f);
}

// Five donated troops are the limit at which the cell thanks the player and hides the button. The
// donor count of the record is also tested at its bound.
TEST_F(ChatCellsTest, TheDonorSlotsGiveThePlayersDonationsAndTooManySlotsNone) {
    struct Case {
        int donated, slots;
        bool thanked;
    };
    // With -1 the record states its one real donor: four troops are not enough for the thanks,
    // five are. A stated count of 61 is still read and finds the player's five, but 62 is rejected
    // as a whole, so the player counts as having given nothing and the button stays.
    for (const Case& c : std::vector<Case>{{4, -1, false}, {5, -1, true}, {5, 62, false}, {5, 61, true}}) {
        SCOPED_TRACE(c.slots);
        clan_history_record_entry e =
            troopRequest(kMate, 5, 20, {{me(), static_cast<uint8_t>(c.donated)}}, c.slots);
        Game::UITroopRequestCellLayer* layer =
            Game::UITroopRequestCellLayer::initUITroopRequestCellLayer(&e)->cellLayer();
        ASSERT_NE(layer, nullptr);
        // The expected number is zero only in the case with 62 slots, the one that has an explicit
        // count and no thanks.
        EXPECT_EQ(layer->getNumDonated(), c.thanked || c.slots < 0 ? c.donated : 0);
        EXPECT_EQ(layer->label("thankLabel")->isVisible(), c.thanked);
        EXPECT_EQ(layer->donateButton()->isVisible(), !c.thanked);
        EXPECT_EQ(layer->label("thankLabel")->string(), text("CLAN_THANK"));
    }
}

TEST_F(ChatCellsTest, TheDonationWindowGreysWhatCannotBeGiven) {
    // Free space 10: barbarians (1) and giants (5) fit, healers (14) do not; archers are held
    // at none; dragons (type 10) are not held.
    holdTroops({{key(1, 1), 3}, {key(4, 1), 2}, {key(8, 1), 4}, {key(2, 1), 0}});
    // 10 of 20 places are filled and the player has given 4 troops. That leaves 10 places of
    // housing and one more troop before the limit of 5.
    openDonation(10, 20, 4);
    UITroopDonationLayer* w = donationWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->zOrder(), 2);
    EXPECT_EQ(w->donateNumLabel()->string(), "4 / 5");
    EXPECT_EQ(w->doneeLabel()->string(), Game::formatLabelCut(32, "DONATION_TO", std::string("Ode")));
    EXPECT_EQ(w->getEventID(), 4711u);
    EXPECT_EQ(w->getCurCapacity(), 10);
    EXPECT_EQ(w->getDonateCapacity(), 20);
    struct Case {
        uint8_t type;
        bool enabled;
        int heldCount;  // -1: no count labels
    };
    // Healers are held four times but need 14 places, and archers are in the map with a count of
    // 0. Both keep their icon and stars, greyed, and get neither count label.
    for (const Case& c : std::vector<Case>{{1, true, 3}, {4, true, 2}, {8, false, -1}, {2, false, -1}}) {
        SCOPED_TRACE(int(c.type));
        engine::ui::Button* b = w->getUnitButton(c.type);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isEnabled(), c.enabled);
        ASSERT_NE(b->childByTag(UITroopDonationLayer::kIconTag), nullptr);
        EXPECT_EQ(engine::fx::isGreyed(*b->childByTag(UITroopDonationLayer::kIconTag)), !c.enabled);
        engine::Node* stars = b->childByTag(UITroopDonationLayer::kStarsTag);
        ASSERT_NE(stars, nullptr);
        ASSERT_FALSE(stars->children().empty());
        // Greying is checked on the first star itself, not on the node that holds the stars.
        EXPECT_EQ(engine::fx::isGreyed(*stars->children()[0]), !c.enabled);
        if (c.heldCount < 0) {
            EXPECT_EQ(b->childByTag(UITroopDonationLayer::kHeldTag), nullptr);
            EXPECT_EQ(b->childByTag(UITroopDonationLayer::kDonatedTag), nullptr);
        } else {
            ASSERT_NE(countLabel(b, UITroopDonationLayer::kHeldTag), nullptr);
            EXPECT_EQ(countLabel(b, UITroopDonationLayer::kHeldTag)->string(), held(c.heldCount));
            EXPECT_EQ(countLabel(b, UITroopDonationLayer::kDonatedTag)->string(), "0");
        }
    }
    // Type 10 not held: an empty, disabled button; a tap sends nothing.
    engine::ui::Button* dragon = w->getUnitButton(10);
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->childByTag(UITroopDonationLayer::kIconTag), nullptr);
    // Type 10 still has a button although none are held; type 11 has no button at all.
    EXPECT_EQ(w->getUnitButton(11), nullptr);
    requests->sent.clear();
    tap(dragon);
    // The healer button has an icon but is disabled, so its tap must send nothing either.
    tap(w->getUnitButton(8));
    EXPECT_TRUE(sentOf(protocol::MSG_CLAN_DONATE).empty());
}

TEST_F(ChatCellsTest, EachTapDonatesOneTroopAndTheWindowFollowsTheRequest) {
    holdTroops({{key(1, 1), 7}, {key(3, 1), 1}});
    Game::UITroopRequestCellNode* cell = openDonation(10, 20, 0);
    UITroopDonationLayer* w = donationWindow();
    ASSERT_NE(w, nullptr);
    requests->sent.clear();
    tap(w->getUnitButton(1));
    tap(w->getUnitButton(1));
    tap(w->getUnitButton(3));
    // A donate request carries the event id, the troop's type, its level and its housing. The
    // barbarian's frame is 4 header bytes, 4 for the id and these 3, so its length byte is 11.
    Bytes one;
    putWord(one, 4711);
    one.push_back(1);
    one.push_back(1);
    one.push_back(1);  // the housing of a barbarian
    Bytes goblin;
    putWord(goblin, 4711);
    goblin.push_back(3);
    goblin.push_back(1);
    goblin.push_back(1);
    // The list is compared in order: two equal frames for the two barbarian taps, then the
    // goblin's. Taps are thus neither merged nor dropped while no answer has come.
    EXPECT_EQ(sentOf(protocol::MSG_CLAN_DONATE),
              (std::vector<Bytes>{frame(0x0214, one), frame(0x0214, one), frame(0x0214, goblin)}));
    // Nothing changes until the request's update comes back.
    EXPECT_EQ(countLabel(w->getUnitButton(1), UITroopDonationLayer::kDonatedTag)->string(), "0");

    // The server took two barbarians and the last goblin.
    holdTroops({{key(1, 1), 5}});
    // The filling rises from 10 to 13, and the player's donor entry says 3. The window shows the
    // second number, as 3 / 5, and the cell shows the first, as 13 / 20.
    clan_history_record_entry update = troopRequest(kMate, 13, 20, {{me(), 3}});
    cell->setRecord(update);
    cell->cellLayer()->setDonateProgress(13);
    ASSERT_EQ(donationWindow(), w);
    EXPECT_EQ(w->donateNumLabel()->string(), "3 / 5");
    EXPECT_EQ(cell->cellLayer()->label("donateNum")->string(), "13 / 20");
    engine::ui::Button* barbarian = w->getUnitButton(1);
    // The donor entry gives only the total of three troops. The split into two barbarians and one
    // goblin is shown per button.
    EXPECT_EQ(countLabel(barbarian, UITroopDonationLayer::kDonatedTag)->string(), "2");
    EXPECT_EQ(countLabel(barbarian, UITroopDonationLayer::kHeldTag)->string(), held(5));
    EXPECT_TRUE(barbarian->isEnabled());
    engine::ui::Button* goblins = w->getUnitButton(3);
    EXPECT_EQ(countLabel(goblins, UITroopDonationLayer::kDonatedTag)->string(), "1");
    EXPECT_EQ(countLabel(goblins, UITroopDonationLayer::kHeldTag)->string(), held(0));
    EXPECT_FALSE(goblins->isEnabled());
    EXPECT_TRUE(engine::fx::isGreyed(*goblins->childByTag(UITroopDonationLayer::kIconTag)));

    // The fifth troop: the cell thanks and the window closes.
    update = troopRequest(kMate, 15, 20, {{me(), 5}});
    cell->setRecord(update);
    cell->cellLayer()->setDonateProgress(15);
    EXPECT_EQ(donationWindow(), nullptr);
    EXPECT_TRUE(cell->cellLayer()->label("thankLabel")->isVisible());
    EXPECT_FALSE(cell->cellLayer()->donateButton()->isVisible());
}

TEST_F(ChatCellsTest, TheWindowOpenedAtFourClosesOnTheNextDonation) {
    holdTroops({{key(1, 1), 7}});
    Game::UITroopRequestCellNode* cell = openDonation(10, 20, 4);
    ASSERT_NE(donationWindow(), nullptr);
    EXPECT_EQ(donationWindow()->donateNumLabel()->string(), "4 / 5");
    // The window was opened with 4 already given by an earlier record, so a single further troop
    // has to reach the limit of 5 and close it.
    clan_history_record_entry update = troopRequest(kMate, 11, 20, {{me(), 5}});
    cell->setRecord(update);
    cell->cellLayer()->setDonateProgress(11);
    EXPECT_EQ(donationWindow(), nullptr);
}

TEST_F(ChatCellsTest, AnOutsideTouchClosesTheWindowSilentlyAndCloseClicks) {
    holdTroops({{key(1, 1), 7}});
    // The cell is removed at once, so the window is shown to outlive the cell that opened it. It
    // also clears the spot for the cell that the second openDonation() puts at the same position.
    openDonation(10, 20, 0)->removeFromParent();
    ASSERT_NE(donationWindow(), nullptr);
    // The tap on the donate button came before this. Clearing the sounds here leaves only what the
    // outside touch plays.
    clearSounds();
    fingers.tap(engine::Vec2(5, 5));
    host.step();
    EXPECT_EQ(donationWindow(), nullptr);
    EXPECT_FALSE(played(Game::kAudioEffectButtonClick));

    openDonation(10, 20, 0);
    ASSERT_NE(donationWindow(), nullptr);
    // Cleared again, so the click that is found belongs to the close button and not to the
    // opening.
    clearSounds();
    tap(donationWindow()->closeButton());
    EXPECT_EQ(donationWindow(), nullptr);
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
}

TEST_F(ChatCellsTest, ReceivedTroopsShowTheirPromptText) {
    home()->clanDonateReceive("Ode", 1, 1);
    const std::string expected = Game::formatLabel("HINT_RECEIVE_DONATE_TROOP", std::string("Ode"), 1,
                                                   std::string(Game::findCharacter(1, 1)->getName()));
    // If the text's placeholders were not filled in, the expected string would equal the raw one,
    // and the comparison below could pass without a name or a count in it.
    EXPECT_NE(expected, text("HINT_RECEIVE_DONATE_TROOP"));  // substituted
    std::vector<std::string> shown;
    for (const ShownPrompt& p : shownPrompts(scene())) shown.push_back(p.text);
    // The whole list is compared, so a second prompt for the same troops would fail as well.
    EXPECT_EQ(shown, std::vector<std::string>{expected});
}

// The development server's history in the panel, one cell for each type the panel shows, and a
// donation to its troop request answered by the server's pushes.
TEST_F(ChatCellsTest, TheServersHistoryFillsThePanelAndADonationUpdatesItsRequest) {
    devserver::FixtureClan clan;
    const std::string name = home()->getName();
    const auto& history = devserver::clanHistory(clan, me(), name, Game::nowtime());
    devserver::Payload stream;
    // The history message is a 16-bit record count followed by the records as raw bytes, laid out
    // as they are in memory.
    stream.u16(static_cast<uint16_t>(history.size()));
    for (const auto& e : history) stream.raw(&e, sizeof e);
    ASSERT_TRUE(shard.send(protocol::MSG_CLAN_HISTORY, stream));
    Game::UILeftPopOutLayer* panel = dynamic_cast<Game::BuildUILayer*>(modeHud())->leftPanel();
    // The message travels through the shard connection, so the panel's list appears some frames
    // later. The test steps until it is there.
    ASSERT_TRUE(stepUntil([&] { return panel->chatList() != nullptr; }));
    std::vector<uint8_t> types;
    Game::UITroopRequestCellNode* request = nullptr;
    for (engine::Node* n : panel->chatList()->container()->children()) {
        auto* cell = dynamic_cast<Game::UILeftPopCellNode*>(n);
        ASSERT_NE(cell, nullptr);
        types.push_back(cell->getRecord().type);
        EXPECT_GT(cell->getCellHeight(), 0);
        if (auto* troops = dynamic_cast<Game::UITroopRequestCellNode*>(cell)) request = troops;
    }
    // Sorted because the check is about which types have a cell, not in what order they stand. A
    // type shown twice or left out would change the list.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<uint8_t>{3, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->cellLayer()->label("donateNum")->string(), "5 / 20");

    holdTroops({{key(1, 1), 7}});
    // The handler is called directly, so this does not depend on where in the scrolled list the
    // cell lies.
    request->cellLayer()->onDonate(nullptr, engine::ui::ControlEvent::TouchUpInside);
    UITroopDonationLayer* w = donationWindow();
    ASSERT_NE(w, nullptr);
    requests->sent.clear();
    tap(w->getUnitButton(1));
    const std::vector<Bytes> sent = sentOf(protocol::MSG_CLAN_DONATE);
    ASSERT_EQ(sent.size(), 1u);
    // The development server's clan answers the frame the game really sent. Its pushes are fed
    // back in the order it gives them, so request and reply are tested against each other.
    for (const devserver::StreamFrame& f : devserver::clanAnswer(clan, sent[0], me(), name, Game::nowtime()))
        ASSERT_TRUE(shard.send(f.id, f.payload));
    // The request starts at 5 of 20 in the server's history, and one barbarian takes one place, so
    // 6 is the sign that the update has arrived.
    ASSERT_TRUE(stepUntil([&] { return request->cellLayer()->filled() == 6; }));
    EXPECT_EQ(request->cellLayer()->label("donateNum")->string(), "6 / 20");
    EXPECT_EQ(request->cellLayer()->getNumDonated(), 1);
    EXPECT_EQ(w->donateNumLabel()->string(), "1 / 5");
    EXPECT_EQ(home()->troops()[key(1, 1)], 6u);  // the server took it
    EXPECT_EQ(countLabel(w->getUnitButton(1), UITroopDonationLayer::kDonatedTag)->string(), "1");
}

TEST_F(ChatCellsTest, TheAgeTextFollowsTheClockAndACellWithoutItsLayoutStacksNothing) {
    clan_history_record_entry e = event(3, kMate, "hi");
    Game::UICommentCellNode* node = Game::UICommentCellLayer::initUICommentCellLayer(&e);
    // The node has no parent, so this reference keeps it alive through the step below.
    engine::RefPtr<Game::UICommentCellNode> keep(node);
    auto* layer = layerOf<Game::UICommentCellLayer>(node);
    ASSERT_NE(layer, nullptr);
    const std::string before = layer->label("timeLabel")->string();
    // The record was 75 seconds old, so after the jump it is about 195. The label must still show
    // the old age, since a frame alone does not refresh it.
    host.jumpWallClock(120);
    host.step();
    EXPECT_EQ(layer->label("timeLabel")->string(), before);  // only a refresh rewrites it
    node->onUpdateTime();
    EXPECT_EQ(layer->label("timeLabel")->string(), Game::ageText(e.time, Game::nowtime(), 32));
    EXPECT_NE(layer->label("timeLabel")->string(), before);

    Game::UIShareCellNode* empty = Game::UIShareCellNode::create();
    // An unknown layout name gives null, adds no child to the cell and leaves its height at 0, so
    // in the panel such a cell takes no room.
    EXPECT_EQ(
        Game::chat::readCellLayer(empty, "NoSuchCellLayer", "UIShareCellLayer", nullptr, Game::kCellLayerTag),
        nullptr);
    EXPECT_TRUE(empty->children().empty());
    EXPECT_EQ(empty->getCellHeight(), 0);
    empty->onUpdateTime();  // nothing to refresh
}

}  // namespace
}  // namespace apptest
