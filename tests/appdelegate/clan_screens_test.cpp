// The clan screens over the started game: the observer walk around windows that close and open
// inside an event, the clan and member rows through the real layouts, the option bubbles opened
// and answered by touch with their requests on the wire, the chat cells' bubble, and the view of
// another clan with its member list, join guards and close paths.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/VIPTable.h"
#include "Protocol/Clan.h"
#include "UI/BuildMode/Chat/UICommentCellLayer.h"
#include "UI/BuildMode/UIClanViewLayer.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/UIClanInfoLayer.h"
#include "UI/Clan/UIClanLayer.h"
#include "UI/Clan/UIClanMemberLayer.h"
#include "UI/Clan/UILeftPopOutCell.h"
#include "UI/Clan/UINoClanLayer.h"
#include "UI/Clan/UIOptionPopOutLayer.h"
#include "Widgets/CursorTextInput.h"
#include "engine/director.h"
#include "engine/test/touch_injector.h"
#include "engine/test/tree.h"
#include "engine/ui/scroll_view.h"
#include "hud_fixture.h"
#include "support/message_box.h"

namespace apptest {
namespace {

using Game::UIClanViewLayer;
using villagetest::Bytes;

// The ids tell the cases apart by value: the player's own clan is 5, the clans looked at from
// outside use 6 and 7, and the member that bubbles, rows and chat cells are about is 20003. A
// request that carried another id would therefore fail its comparison.
constexpr uint32_t kOwnClan = 5;
constexpr uint32_t kMate = 20003;

// Copies at most N bytes and writes no terminator, so a text that fills the field leaves it
// without a NUL. Bytes past a shorter text keep what they held, which is why the builders below
// start from a zeroed record.
template <size_t N>
void put(char (&field)[N], const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Builds a clan seen from outside. The defaults describe one that can be joined at once: join type
// 1 shows as free, no trophies are asked for and 10 of 50 places are taken. A test overrides just
// the values it is about.
protocol::clan_summary_record_entry summary(uint32_t id, const std::string& name, uint8_t badge = 3,
                                            uint8_t joinType = 1, uint32_t required = 0, int32_t points = 900,
                                            uint16_t members = 10, uint16_t capacity = 50) {
    protocol::clan_summary_record_entry c{};
    c.id = id;
    put(c.name, name);
    c.symbol = badge;
    put(c.desc, "We raid at dawn");
    c.joinType = joinType;
    c.requiredPoint = required;
    c.totalPoint = points;
    c.memberCurrent = members;
    c.memberCapacity = capacity;
    return c;
}

// Builds a member whose fixed values the row test reads back: level 12, gender 2 for the girl icon
// and 3 received. The trophies go into `order`, a signed field, so a negative count such as -12
// can be shown.
protocol::clan_member_record_entry member(uint32_t uid, const std::string& name, uint8_t title,
                                          int16_t trophies, uint16_t vip = 0) {
    protocol::clan_member_record_entry m{};
    m.uid = uid;
    put(m.name, name);
    m.level = 12;
    m.gender = 2;
    m.order = trophies;
    m.title = title;
    m.donated = 7;
    m.received = 3;
    m.vipLevel = vip;
    return m;
}

// The first four bytes of the body name the member the event is about, in the machine's byte
// order. That is separate from `uid`, the sender: with uid 20001 fixed here, a row that matched on
// the sender would not react to an event about kMate.
protocol::clan_history_record_entry clanEvent(uint8_t type, uint32_t about) {
    protocol::clan_history_record_entry e{};
    e.id = 900;
    e.uid = 20001;
    put(e.name, "Ode");
    e.type = type;
    std::memcpy(e.body, &about, sizeof about);
    return e;
}

// Builds the expected bytes of a request: total length, a zero, the id low byte first, each word
// as four bytes low byte first, then the tail unchanged. So `wire(0x020E, {5, 1})` gives 12, 0,
// 0x0E, 0x02, 5, 0, 0, 0, 1, 0, 0, 0.
Bytes wire(uint16_t id, std::initializer_list<uint32_t> words, std::initializer_list<uint8_t> tail = {}) {
    Bytes b = {0, 0, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
    b.insert(b.end(), tail);
    // The length counts the four header bytes too and is known once everything is appended. Just
    // its low byte is stored, so this helper suits messages of up to 255 bytes.
    b[0] = static_cast<uint8_t>(b.size());
    return b;
}

// Base of all the clan fixtures. Each test starts as the leader of clan 5, with the village as the
// source of events and the request log as the place where outgoing messages are checked.
class ClanScreensTest : public HudTest {
protected:
    explicit ClanScreensTest(float width = 1136, float height = 640) : HudTest(width, height) {}

    void SetUp() override {
        HudTest::SetUp();
        // An ASSERT that fails in the base SetUp ends that function alone, so without this check
        // the next line would use a village that may not exist.
        if (HasFatalFailure()) return;
        joinOwnClan(Game::ClanTitle_Leader);
        // Empties the log of what starting the game and joining the clan sent, so that a test
        // comparing the whole log sees its own requests alone.
        requests->sent.clear();
    }

    // Hands the village a clan record and then the player's title. One call counts as one clan
    // update for the observers, so it serves both to set up a state and as the event that makes
    // open windows refresh or close.
    void joinOwnClan(uint8_t title) {
        protocol::clan_record_entry clan{};
        clan.id = kOwnClan;
        put(clan.name, "Oakshield");
        clan.memberCurrent = 4;
        clan.memberCapacity = 50;
        home()->unserializeClanBase(clan);
        home()->setClanTitle(title);
    }
    engine::Node* modeHud() { return hud()->getCurUILayer(); }
    std::string text(const char* key) { return Game::uiLabelFind(key); }

    // The records a reply carries, as the dispatcher hands them over: exact-size heap copies
    // freed when the call returns, so a window that kept a pointer reads freed memory.
    void deliverMembers(uint32_t code, const std::vector<protocol::clan_member_record_entry>& members) {
        // `code` is the tag that the member list request carried as its second word, and it
        // decides which window or list takes the reply: 1 for the own clan's list, 2 for the view
        // of another clan, 3 for a clan found by search.
        auto copy = std::make_unique<protocol::clan_member_record_entry[]>(members.size());
        std::copy(members.begin(), members.end(), copy.get());
        home()->notifyClanMemberResponse(code, copy.get(), static_cast<uint32_t>(members.size()));
    }
    void deliverClans(uint32_t code, const protocol::clan_summary_record_entry& clan) {
        // The tag works as for the members: 1 brings recommended clans, 2 the result of a name
        // search, and 4848 the clan asked for by the view clan button. Windows waiting for another
        // tag must leave the reply alone.
        auto copy = std::make_unique<protocol::clan_summary_record_entry[]>(1);
        copy[0] = clan;
        home()->notifyClanGoogleResponse(code, copy.get(), 1);
    }
    void deliverEvent(uint8_t type, uint32_t about) {
        auto copy = std::make_unique<protocol::clan_history_record_entry>(clanEvent(type, about));
        home()->notifyClanEvent(*copy);
    }

    // The requests of `id` sent since the last clear.
    std::vector<Bytes> sent(uint16_t id) {
        // Compares the two id bytes at offsets 2 and 3, low byte first, so 0x020E matches 0x0E
        // followed by 0x02. The size test comes first because a shorter message has no id to read.
        std::vector<Bytes> out;
        for (const Bytes& b : requests->sent)
            if (b.size() >= 4 && b[2] == (id & 0xFF) && b[3] == (id >> 8)) out.push_back(b);
        return out;
    }
    void tap(engine::Node* node) {
        // A failed ASSERT returns from this helper and not from the test, which then goes on with
        // the touch not made. Callers that would use a result dereference it after an ASSERT of
        // their own.
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        // One frame is run after the touch so that closings, openings and layouts that follow from
        // it have taken place before the test looks at the tree.
        host.step();
    }
    Game::MessageBoxLayer* box() { return testsupport::messageBox(scene()); }
    // Answers the message box in the scene: "confirm" accepts, "other" presses the cancelling
    // button and "outside" touches beside the box. As with a tap, a frame follows so that the box
    // is gone when the caller looks for it.
    void answer(const std::string& how) {
        testsupport::answerMessageBox(fingers, scene(), how);
        host.step();
    }

    // A window standing in for the one a bubble is opened in, on the mode HUD.
    engine::Node* rootWindow() {
        // The HUD holds the window, and a test that expects it to close must take a RefPtr first,
        // or asking for its parent afterwards would touch a freed node. Depth 2 is also where the
        // real clan windows are put.
        engine::Layer* window = engine::Layer::create();
        modeHud()->addChild(window, 2);
        return window;
    }
    // A bubble shown in `root` (or on the HUD) at the middle of the screen.
    template <class B>
    B* show(B* bubble, engine::Node* root = nullptr) {
        // EXPECT with an explicit return is used because an ASSERT can't stand in a function that
        // returns a value. The caller gets null and decides whether to go on.
        EXPECT_NE(bubble, nullptr);
        if (!bubble) return nullptr;
        const engine::Size v = engine::Director::instance().visibleSize();
        // Half the width and a third of the height, counted from the visible origin and not from
        // zero, because the visible area may be offset. For a visible size of 1136 by 640 this
        // adds 568 and about 213.
        bubble->setPosition(engine::Director::instance().visibleOrigin() +
                            engine::Vec2(v.width / 2, v.height / 3));
        (root ? root : modeHud())->addChild(bubble, 100, Game::kOptionBubbleTag);
        host.step();
        return bubble;
    }
};

// ---- observers ----

struct CountingObserver : Game::IClanObserver {
    int updates = 0;
    void onClanUpdate(protocol::clan_record_entry*) override { ++updates; }
};

// Opens a view of another clan on every clan update, as a window that opens another would.
struct OpeningObserver : CountingObserver {
    // Borrowed, and must be set before the observer is registered: the first update adds a view to
    // it without a null test.
    engine::Node* place = nullptr;
    // Holds a reference to each view it opened, so that a view that has closed itself can still be
    // asked for its parent.
    std::vector<engine::RefPtr<UIClanViewLayer>> opened;
    void onClanUpdate(protocol::clan_record_entry* clan) override {
        CountingObserver::onClanUpdate(clan);
        opened.emplace_back(UIClanViewLayer::initUIClanViewLayer(summary(6, "Ironpine")));
        // The view is put into the tree while the village is still walking its observers, so the
        // observer list grows in the middle of the walk. This is the case the first test needs.
        place->addChild(opened.back().get(), 2);
    }
};

// Compares addresses as IVillageObserver pointers. A window passed here is converted to that base
// first, which matters because a class with several bases has a different address for each of
// them.
bool observes(Game::Village* v, Game::IVillageObserver* o) {
    for (Game::IVillageObserver* x : v->observers())
        if (x == o) return true;
    return false;
}

// Registration order is the point here: `before`, the closing view, the opener, `after`. During
// one walk the second entry removes itself and the third adds one, and neither may make the walk
// skip `after` or call anyone twice.
TEST_F(ClanScreensTest, AViewClosingAndAnotherOpeningInOneEventCostNobodyElseTheEvent) {
    CountingObserver before, after;
    home()->registerVillageObserver(&before);
    engine::RefPtr<UIClanViewLayer> closing(UIClanViewLayer::initUIClanViewLayer(summary(6, "Ironpine")));
    modeHud()->addChild(closing.get(), 2);
    OpeningObserver opener;
    opener.place = modeHud();
    home()->registerVillageObserver(&opener);
    home()->registerVillageObserver(&after);
    host.step();
    ASSERT_TRUE(observes(home(), closing.get()));

    // The closing view leaves the list during this walk. If the removal shifted the entries under
    // a running index, the opener would be skipped and its count would stay at 0.
    joinOwnClan(Game::ClanTitle_Leader);  // one clan update
    EXPECT_EQ(before.updates, 1);
    EXPECT_EQ(opener.updates, 1);
    EXPECT_EQ(after.updates, 1);
    EXPECT_EQ(closing->parent(), nullptr);
    EXPECT_FALSE(observes(home(), closing.get()));
    ASSERT_EQ(opener.opened.size(), 1u);
    // Still attached, so the view opened during the walk did not hear the event that opened it.
    // Had it been called in the same walk, it would have closed at once.
    EXPECT_EQ(opener.opened[0]->parent(), modeHud());

    // The new view hears the next update (and closes on it); the closed one hears nothing.
    joinOwnClan(Game::ClanTitle_Leader);
    // This update closes the first opened view, while the opener adds a second one. From here on
    // one opened view stands at the end of each update.
    EXPECT_EQ(opener.opened[0]->parent(), nullptr);
    EXPECT_EQ(before.updates, 2);
    EXPECT_EQ(after.updates, 2);

    // Registered twice, heard twice; one unregistration removes both.
    home()->registerVillageObserver(&before);
    joinOwnClan(Game::ClanTitle_Leader);
    // From 2 to 4 with a single update, since the list keeps a second registration as an entry of
    // its own.
    EXPECT_EQ(before.updates, 4);
    home()->unregisterVillageObserver(&before);
    joinOwnClan(Game::ClanTitle_Leader);
    EXPECT_EQ(before.updates, 4);
    // `after` was registered once and heard the four updates of this test, including the one
    // following the removal of `before`.
    EXPECT_EQ(after.updates, 4);
    // The list keeps plain pointers to observers that live on this stack frame, so they must be
    // taken out before the test returns.
    home()->unregisterVillageObserver(&opener);
    home()->unregisterVillageObserver(&after);
    // The opener opened one view for each of the four updates and each following update closed the
    // one before, so the last is still in the tree. It is removed here so that it doesn't outlive
    // the test as an observer.
    for (auto& view : opener.opened)
        if (view->parent()) view->removeFromParentAndCleanup(true);
}

// CountingObserver overrides the update alone, so these calls reach the interface's own bodies. An
// observer that has no lists must answer null and leave the four numbers as they were.
TEST_F(ClanScreensTest, TheClanOperationsDoNothingByDefault) {
    CountingObserver o;
    float sx = 2, sy = 3, x = 4, y = 5;
    o.setScaleFactorAndScrollViewPosition(sx, sy, x, y);
    EXPECT_EQ(o.getClanListSV(Game::ClanListScrollView_Search), nullptr);
    EXPECT_EQ(o.getMemberListSV(Game::MemberListScrollView_MyClan), nullptr);
    EXPECT_EQ(std::vector<float>({sx, sy, x, y}), std::vector<float>({2, 3, 4, 5}));
}

// ---- rows ----

TEST_F(ClanScreensTest, ClanRowsShowTheirCopyOfTheRecord) {
    struct Case {
        protocol::clan_summary_record_entry clan;
        std::string logo, name, type, cup, members, points;
    };
    // As long as the name field, so the record holds no NUL after it. A row that read the name as
    // a C string would run on into the next field.
    const std::string name32(32, 'N');
    // The expected logo is 41 minus the badge: badge 1 gives 40.png and badge 40 gives 1.png.
    // Badges 0 and 41 lie outside 1 to 40 and get 40.png, the picture of badge 1. Likewise join
    // type 4 is outside the known three and shows no text, and a requirement of 0 shows the text
    // for none.
    const std::vector<Case> cases = {
        {summary(1, "Ironpine", 0, 1, 0, 900), "40.png", "Ironpine", text("CLAN_JOIN_TYPE_FREE"),
         text("CLAN_POINT_NONE"), "10/50", "900"},
        {summary(2, "Ashford", 1, 2, 300, 0, 50, 50), "40.png", "Ashford", text("CLAN_JOIN_TYPE_ONLY_INVITE"),
         Game::formatLabel("CLAN_POINT_REQUEST", 300), "50/50", "0"},
        {summary(3, "Moorwatch", 40, 3, 1, 12), "1.png", "Moorwatch", text("CLAN_JOIN_TYPE_CLOSE"),
         Game::formatLabel("CLAN_POINT_REQUEST", 1), "10/50", "12"},
        {summary(4, name32, 41, 4, 0, -25), "40.png", name32, "", text("CLAN_POINT_NONE"), "10/50", "-25"},
    };
    // The first case creates the row and the later ones refill it, as a table does with a reused
    // cell. Each check therefore also shows that nothing of the case before is left.
    Game::UIClanInfoNode* holder = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto copy = std::make_unique<protocol::clan_summary_record_entry>(c.clan);
        if (!holder) {
            holder =
                Game::UIClanInfoLayer::initUIClanInfoLayer(*copy, modeHud(), Game::ClanListScrollView_Search);
            ASSERT_NE(holder, nullptr);
            modeHud()->addChild(holder, 2);
        } else {
            holder->setData(*copy);
        }
        // The record is freed before the labels are read. The row must have copied what it needs,
        // since a pointer it had kept would now lead to freed memory.
        copy.reset();
        auto* row = dynamic_cast<Game::UIClanInfoLayer*>(holder->childByTag(Game::UIClanInfoLayer::kTag));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(holder->getRootLayer(), modeHud());
        EXPECT_EQ(holder->getClanListSV(), Game::ClanListScrollView_Search);
        EXPECT_EQ(row->backgroundSprite()->displayName(), "recommand_cell1.png");
        EXPECT_EQ(row->clanLogoSprite()->displayName(), c.logo);
        EXPECT_EQ(row->label("clanName")->string(), c.name);
        EXPECT_EQ(row->label("clanName")->color(), Game::kClanTextColour);
        EXPECT_EQ(row->label("requirement")->string(), c.type);
        EXPECT_EQ(row->label("cupRequired")->string(), c.cup);
        EXPECT_EQ(row->label("memberLabel")->string(), text("MEMBER"));
        EXPECT_EQ(row->label("memberNum")->string(), c.members);
        EXPECT_EQ(row->cupNumBm()->string(), c.points);
        // One row layer however often the cell is refilled: no layout is read again.
        EXPECT_EQ(engine::test::findAllOf<Game::UIClanInfoLayer>(holder).size(), 1u);
    }
    char logo[8];
    // Eight bytes are enough for the longest name used here: "40.png" takes six characters and its
    // NUL.
    Game::UIClanInfoLayer::getLogoFile(40, logo, sizeof logo);
    EXPECT_STREQ(logo, "1.png");
}

TEST_F(ClanScreensTest, MemberRowsShowTheMemberAndTheirVipBadge) {
    struct Case {
        protocol::clan_member_record_entry member;
        int index;
        std::string frame;
        bool badge;
    };
    const uint32_t self = home()->getUID();
    // Odd positions use member_cell2 and even ones member_cell1, while the player's own row uses
    // the selected frame at position 2 as well. VIP levels 3 and 5 show a badge; level 0 and level
    // 99 show none.
    const std::vector<Case> cases = {
        {member(kMate, "Tam", 1, -12, 3), 1, "member_cell2.png", true},
        {member(kMate + 1, "Ivy", 3, 140, 0), 2, "member_cell1.png", false},
        {member(self, "Me", 4, 300, 5), 2, "member_cell_selected.png", true},
        {member(kMate + 2, "Bel", 2, 0, 99), 3, "member_cell2.png", false},
    };
    Game::UIClanMemberNode* holder = nullptr;
    // Remembers the badge node of the first case. Comparing the later ones with it shows that a
    // refill keeps the node, even across a row whose badge is hidden.
    engine::Node* firstBadge = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto copy = std::make_unique<protocol::clan_member_record_entry>(c.member);
        if (!holder) {
            holder = Game::UIClanMemberLayer::initUIClanMemberLayer(*copy, c.index, modeHud(),
                                                                    Game::MemberListScrollView_MyClan);
            ASSERT_NE(holder, nullptr);
            modeHud()->addChild(holder, 2);
        } else {
            holder->setData(*copy, c.index);
        }
        copy.reset();
        auto* row = dynamic_cast<Game::UIClanMemberLayer*>(holder->childByTag(Game::UIClanMemberLayer::kTag));
        ASSERT_NE(row, nullptr);
        // The holder offers no record pointer. Who the row is about is answered from its own
        // copies of the id and the title, which stay valid after the record is freed.
        EXPECT_EQ(holder->getMemberInfo(), nullptr);
        // The braces make a temporary of the id, so the assertion, which takes its arguments by
        // reference, binds to a plain value and not to the record's field.
        EXPECT_EQ(holder->getUserID(), uint32_t{c.member.uid});
        EXPECT_EQ(holder->getTitle(), c.member.title);
        EXPECT_EQ(row->sprite("backgroundSprite")->displayName(), c.frame);
        EXPECT_EQ(row->sprite("genderSprite")->displayName(), "girlIcon.png");
        EXPECT_EQ(row->label("indexLabel")->string(), std::to_string(c.index));
        EXPECT_EQ(row->label("memberNameLabel")->string(), Game::recordText(c.member.name));
        EXPECT_EQ(row->label("statusLabel")->string(), Game::clanTitleText(c.member.title));
        EXPECT_EQ(row->label("statusLabel")->color(), Game::kClanTextColour);
        EXPECT_EQ(row->label("donatedLabel")->string(), text("CLAN_DONATE_RECENT"));
        EXPECT_EQ(row->label("receivedNum")->string(), "3");
        EXPECT_EQ(row->bitmap("cupNumBm")->string(), std::to_string(c.member.order));
        EXPECT_EQ(row->bitmap("levelLabelBm")->string(), "12");
        std::vector<engine::Node*> badges;
        for (engine::Node* n : row->children())
            if (n->tag() == Game::UIClanMemberLayer::kVipBadgeTag) badges.push_back(n);
        ASSERT_EQ(badges.size(), 1u);  // made once, then shown, hidden or retargeted
        if (!firstBadge) firstBadge = badges[0];
        EXPECT_EQ(badges[0], firstBadge);
        EXPECT_EQ(badges[0]->isVisible(), c.badge);
        // The VIP entry is looked up for the visible badges alone, because the result is
        // dereferenced and a level that shows no badge may have no entry.
        if (c.badge) {
            EXPECT_EQ(dynamic_cast<engine::Sprite*>(badges[0])->displayName(),
                      Game::recordText(Game::findVIP(c.member.vipLevel)->Icon));
        }
        EXPECT_EQ(engine::test::findAllOf<Game::UIClanMemberLayer>(holder).size(), 1u);
    }
    // Titles run from 1 to 4. A value on either side of them gives an empty text.
    EXPECT_EQ(Game::UIClanMemberLayer::getMemberStatus(0), "");
    EXPECT_EQ(Game::UIClanMemberLayer::getMemberStatus(5), "");
}

TEST_F(ClanScreensTest, MemberRowsFollowTheClanEventsOfTheirMember) {
    auto* holder = Game::UIClanMemberLayer::initUIClanMemberLayer(member(kMate, "Tam", 1, 20), 1, modeHud(),
                                                                  Game::MemberListScrollView_MyClan);
    ASSERT_NE(holder, nullptr);
    modeHud()->addChild(holder, 2);
    auto* row = dynamic_cast<Game::UIClanMemberLayer*>(holder->childByTag(Game::UIClanMemberLayer::kTag));
    ASSERT_NE(row, nullptr);
    engine::TextLabel* status = row->label("statusLabel");

    struct Case {
        uint8_t type;
        uint32_t about;
        uint8_t title;
        bool refetch;
    };
    // The cases share one row and build on each other. Type 11 about the member raises the title
    // from 1 to 3 and type 12 returns it to 1; the same types about somebody else change nothing.
    // Type 10 about the member keeps the title and asks for the list again.
    for (const Case& c : std::vector<Case>{{11, kMate + 1, 1, false},
                                           {11, kMate, 3, false},
                                           {12, kMate + 1, 3, false},
                                           {12, kMate, 1, false},
                                           {3, kMate, 1, false},
                                           {10, kMate + 1, 1, false},
                                           {10, kMate, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.type) + " about " + std::to_string(c.about));
        requests->sent.clear();
        // Set again before each event, because an event about the member clears it. Otherwise one
        // cleared flag would make the following cases pass or fail without testing anything.
        row->setOptionPopped(true);
        deliverEvent(c.type, c.about);
        EXPECT_EQ(holder->getTitle(), c.title);
        EXPECT_EQ(status->string(), Game::clanTitleText(c.title));
        EXPECT_EQ(row->optionPopped(), c.about != kMate);  // cleared whenever the member matched
        const std::vector<Bytes> lists = sent(protocol::MSG_CLAN_LIST_MEMBERS);
        if (c.refetch) {
            ASSERT_EQ(lists.size(), 1u);
            // The row asks for the own clan's list with tag 1, so the answer goes back to the list
            // the row stands in.
            EXPECT_EQ(lists[0], wire(0x020E, {kOwnClan, 1}));
        } else {
            EXPECT_TRUE(lists.empty());
        }
    }
}

// ---- bubbles ----

TEST_F(ClanScreensTest, TheTitlesChooseTheBubbleAndItsManageButton) {
    struct Case {
        uint8_t viewer, member;
        int bubble;  // 1, 3 or 4
        std::string manage;
    };
    // A viewer of title 2, 3 or 4 gets a management bubble over a lower title, and an equal or
    // higher title leaves just the visit bubble. For the leader, title 3 offers demotion and title
    // 1 promotion, while title 2 leaves the button without a caption.
    const std::vector<Case> cases = {
        {4, 3, 4, text("DEMOTE")},
        {4, 1, 4, text("PROMOTE")},
        {4, 2, 4, ""},
        {4, 4, 1, ""},
        {3, 1, 3, text("PROMOTE")},
        {3, 3, 1, ""},
        {3, 4, 1, ""},
        {2, 1, 3, text("PROMOTE")},
        {1, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewer) + " x " + std::to_string(c.member));
        Game::OptionBubble* b =
            Game::UIOptionPopOutLayer::openForMember(c.viewer, kMate, "Tam", c.member, nullptr);
        ASSERT_NE(b, nullptr);
        show(b);
        // The casts to the two management bubbles come first, so UIOptionPopOutLayer is reported
        // as 1 after both of them have failed. A result of 0 means an unexpected class and matches
        // none of the cases.
        const int kind = dynamic_cast<Game::UIOptionPopOutLayer4*>(b)   ? 4
                         : dynamic_cast<Game::UIOptionPopOutLayer3*>(b) ? 3
                         : dynamic_cast<Game::UIOptionPopOutLayer*>(b)  ? 1
                                                                        : 0;
        EXPECT_EQ(kind, c.bubble);
        EXPECT_EQ(b->userName()->string(), "Tam");
        EXPECT_EQ(Game::OptionBubble::caption(b->button("visitButton")), text("VISIT"));
        if (kind != 1) {
            EXPECT_EQ(Game::OptionBubble::caption(b->button("manageButton")), c.manage);
            EXPECT_EQ(Game::OptionBubble::caption(b->button("kickOutButton")), text("KICKOUT"));
        }
        if (kind == 4) {
            EXPECT_EQ(Game::OptionBubble::caption(b->button("yieldButton")), text("YIELD"));
        }
        // The button without a caption still takes the touch and plays its sound. What must not
        // happen is the opening of a confirmation box, since there is no action for it to confirm.
        if (kind != 1 && c.manage.empty()) {  // blank and inert
            clearSounds();
            tap(b->button("manageButton"));
            EXPECT_TRUE(played(static_cast<Game::AudioEffectIndex>(40)));
            EXPECT_EQ(box(), nullptr);
        }
        // Removed before the next case so that two bubbles never share the HUD, where a touch
        // meant for one could reach the other.
        b->removeFromParentAndCleanup(true);
    }
    // The player's own row opens nothing.
    EXPECT_EQ(Game::UIOptionPopOutLayer::openForMember(4, home()->getUID(), "Me", 1, nullptr), nullptr);
}

TEST_F(ClanScreensTest, ManagementRequestsLeaveOnlyFromAConfirmedBox) {
    struct Case {
        uint8_t viewer, member;
        const char* button;
        const char* key;
        Bytes request;
        bool closesRoot;
    };
    // Message 0x020C sets a title, 3 for a promotion and 4 when the leader yields; 0x020D lowers
    // one to 1 and 0x020A removes the member and carries no title byte. Yielding is the one case
    // that also closes the window the bubble was opened in.
    const std::vector<Case> cases = {
        {4, 3, "manageButton", "CONFIRM_DEMOTION", wire(0x020D, {kMate}, {1}), false},
        {4, 1, "manageButton", "CONFIRM_PROMOTION", wire(0x020C, {kMate}, {3}), false},
        {4, 3, "yieldButton", "CONFIRM_YIELD", wire(0x020C, {kMate}, {4}), true},
        {4, 2, "kickOutButton", "CONFIRM_KICKOUT", wire(0x020A, {kMate}), false},
        {3, 1, "manageButton", "CONFIRM_PROMOTION", wire(0x020C, {kMate}, {3}), false},
        {3, 1, "kickOutButton", "CONFIRM_KICKOUT", wire(0x020A, {kMate}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.member));
        // The bubble is chosen from the viewer's title passed to it, and the village has a title
        // of its own. Both are set to the same value so that the request is made under the title
        // the bubble was opened for.
        home()->setClanTitle(c.viewer);
        engine::Node* root = rootWindow();
        // The yield case closes this window. The extra reference keeps the node valid for the
        // parent checks at the end of the loop.
        engine::RefPtr<engine::Node> keepRoot(root);
        engine::RefPtr<Game::OptionBubble> b(
            show(Game::UIOptionPopOutLayer::openForMember(c.viewer, kMate, "Tam", c.member, root), root));
        ASSERT_NE(b.get(), nullptr);
        for (const char* how : {"other", "outside"}) {  // cancel and a touch beside the box send nothing
            tap(b->button(c.button));
            ASSERT_NE(box(), nullptr);
            EXPECT_EQ(box()->parent(), modeHud());
            // The box stands on the HUD and not in the window, one step above the windows at depth
            // 2, so it covers them.
            EXPECT_EQ(box()->zOrder(), 3);
            // `rfind` with position 0 finds a match at the very start or none, so this tests a
            // prefix. The box text holds more after the question.
            EXPECT_EQ(testsupport::messageBoxText(scene()).rfind(Game::formatLabel(c.key, "Tam"), 0), 0u);
            answer(how);
            EXPECT_EQ(box(), nullptr);
            EXPECT_TRUE(requests->sent.empty());
            // A cancelled question leaves the bubble where it was, which lets the loop press the
            // same button again without opening a new one.
            EXPECT_EQ(b->parent(), root);
        }
        tap(b->button(c.button));
        answer("confirm");
        ASSERT_EQ(requests->sent.size(), 1u);
        EXPECT_EQ(requests->sent[0], c.request);
        EXPECT_FALSE(b->isRunning());
        // For the yield case the window leaves the tree with the bubble still inside it, so the
        // bubble keeps its parent but no longer runs. In the other cases the bubble itself is
        // taken out of a window that stays.
        EXPECT_EQ(b->parent() == root, c.closesRoot);  // closing the root window takes the bubble with it
        EXPECT_EQ(root->parent() != nullptr, !c.closesRoot);
        if (root->parent()) root->removeFromParentAndCleanup(true);
        requests->sent.clear();
    }
}

TEST_F(ClanScreensTest, ConfirmationTextsAreCutAtACharacterWithinTheBubblesBuffer) {
    // One character short of bubble 3's 64 bytes before the name: the first name byte fits, a
    // three-byte character after it does not.
    const std::string han = "\xE9\x83\xA8";  // a three-byte character
    // With 62 bytes of fill, the "a" is byte 63 and the NUL byte 64, so bubble 3 has no room for
    // the three bytes that follow. Bubble 4 has to hold fill and name whole, 62 and 5 making 67
    // bytes.
    std::string fill(62, 'x');
    // Replaces the label table by one with just these keys, which gives the question an exact
    // length. The captions are included because the bubble shows them as well.
    ASSERT_TRUE(Game::uiLabelInitFromText(
        "<labels><language name=\"Chinese\"><node key=\"CONFIRM_KICKOUT\" value=\"" + fill +
        "%s\"/><node key=\"KICKOUT\" value=\"K\"/><node key=\"VISIT\" value=\"V\"/></language></labels>"));
    const std::string name = "a" + han + "b";
    for (uint8_t viewer : {3, 4}) {
        SCOPED_TRACE(viewer);
        Game::OptionBubble* b =
            show(Game::UIOptionPopOutLayer::openForMember(viewer, kMate, name.c_str(), 1, nullptr));
        ASSERT_NE(b, nullptr);
        tap(b->button("kickOutButton"));
        ASSERT_NE(box(), nullptr);
        // The helper returns the parts of the box joined by '|'. The question is the first part,
        // so the comparison stops at the first separator.
        const std::string shown = testsupport::messageBoxText(scene());
        const std::string expected = viewer == 3 ? fill + "a" : fill + name;
        EXPECT_EQ(shown.substr(0, shown.find('|')), expected);
        answer("other");
        b->removeFromParentAndCleanup(true);
    }
    // Loads the real labels again. The table is shared by the whole program, and later tests would
    // otherwise find just the keys above.
    Game::uiLabelInit("UI");
}

TEST_F(ClanScreensTest, VisitClosesTheClanWindowAndBeginsTheVisit) {
    engine::Node* root = rootWindow();
    // The visit takes the window out of the tree, so a reference is needed to check its parent
    // afterwards.
    engine::RefPtr<engine::Node> keep(root);
    Game::UIOptionPopOutLayer* b =
        show(Game::UIOptionPopOutLayer::initUIOptionPopOutLayer(kMate, "Tam", root), root);
    ASSERT_NE(b, nullptr);
    clearSounds();
    tap(b->button("visitButton"));
    EXPECT_TRUE(played(static_cast<Game::AudioEffectIndex>(40)));
    // The window is gone right after the tap, before the request leaves: closing it doesn't wait
    // for the clouds.
    EXPECT_EQ(root->parent(), nullptr);
    host.advance(2.5);  // the clouds close, then the visit is asked for
    EXPECT_EQ(sent(protocol::MSG_VISIT_REQUEST), std::vector<Bytes>{wire(0x0600, {kMate})});
}

// The chat list the panel holds: cell nodes in a container of a scroll view.
class ChatBubblesTest : public ClanScreensTest {
protected:
    // Builds the list by hand with two messages from different senders, so that the tests can tell
    // a second tap on the same cell from a tap on another one.
    void SetUp() override {
        ClanScreensTest::SetUp();
        if (HasFatalFailure()) return;
        auto* container = engine::Layer::create();
        container->setContentSize(engine::Size(378, 260));
        list = engine::ui::ScrollView::create(engine::Size(378, 400), container);
        list->setPosition(engine::Vec2(400, 0));  // clear of the HUD's left-side buttons
        modeHud()->addChild(list, 50);
        // Starts from the common event and overwrites the sender. The names have three letters
        // like the "Ode" they replace, so no letter of it is left behind them.
        for (uint32_t i = 0; i < 2; ++i) {
            protocol::clan_history_record_entry e = clanEvent(3, 0);
            e.uid = kMate + i;
            put(e.name, i == 0 ? "Tam" : "Ivy");
            auto* cell = Game::UICommentCellLayer::initUICommentCellLayer(&e);
            cell->setPosition(engine::Vec2(0, 200.0f * i));  // clear of the other's bubble
            container->addChild(cell);
            // The container owns the cells. The vector keeps plain pointers, good for as long as
            // the list stays on the HUD.
            cells.push_back(cell);
        }
        host.step();
    }
    Game::UILeftPopOutCell* layer(int i) {
        // What the list holds is a holder node. The layer that takes the touches is its child, and
        // the bubble is a second child found by its own tag.
        return dynamic_cast<Game::UILeftPopOutCell*>(cells[i]->childByTag(Game::kCellLayerTag));
    }
    Game::UIOptionPopOutLayer* bubble(int i) {
        return dynamic_cast<Game::UIOptionPopOutLayer*>(cells[i]->childByTag(Game::kOptionBubbleTag));
    }
    // A touch on the cell's left third, which its bubble leaves free.
    void touch(int i, engine::Vec2 moved = {}) {
        // The point is given in the cell's own coordinates and converted, so the same touch works
        // for both cells wherever the list stands.
        const engine::Vec2 p = layer(i)->convertToWorldSpace(engine::Vec2(40, 30));
        fingers.begin(0, p);
        fingers.move(0, p + moved);
        fingers.end(0);
        host.step();
    }
    engine::ui::ScrollView* list = nullptr;
    std::vector<Game::UILeftPopCellNode*> cells;
};

TEST_F(ChatBubblesTest, ATapOpensTheSendersVisitBubbleAndTheNextTapClosesIt) {
    ASSERT_NE(layer(0), nullptr);
    // Five units along one axis already count as a drag. The next touch moves 4.99 on both axes,
    // about 7.06 in a straight line, and still counts as a tap, so the limit applies to each axis
    // and not to the distance.
    touch(0, {5, 0});  // a drag
    EXPECT_EQ(bubble(0), nullptr);
    touch(0, {4.99f, -4.99f});
    ASSERT_NE(bubble(0), nullptr);
    EXPECT_TRUE(layer(0)->getoptionPop());
    EXPECT_EQ(bubble(0)->getUserID(), kMate);
    // A chat bubble has no window to close, and the null here is what lets the visit further down
    // leave the list in place.
    EXPECT_EQ(bubble(0)->getRootWindowLayer(), nullptr);
    EXPECT_EQ(bubble(0)->userName()->string(), "Tam");
    EXPECT_EQ(bubble(0)->zOrder(), Game::UILeftPopOutCell::kBubbleZ);
    // The bubble starts a third of the way across the cell, at 126 of 378. The free strip to its
    // left is where the test touches the cell again.
    EXPECT_FLOAT_EQ(bubble(0)->position().x, 378.0f / 3);

    touch(1);  // another cell: the first bubble goes, the second opens
    EXPECT_EQ(bubble(0), nullptr);
    EXPECT_FALSE(layer(0)->getoptionPop());
    ASSERT_NE(bubble(1), nullptr);
    EXPECT_EQ(bubble(1)->getUserID(), kMate + 1);
    // Closing and opening must not both happen in one tap. If the cell closed its bubble and then
    // handled the touch as a first tap, the bubble would reappear at once.
    touch(1);  // the same cell again: closed, nothing opened
    EXPECT_EQ(bubble(1), nullptr);
    EXPECT_FALSE(layer(1)->getoptionPop());

    // Visiting from a chat bubble closes no window.
    touch(0);
    ASSERT_NE(bubble(0), nullptr);
    tap(bubble(0)->button("visitButton"));
    EXPECT_NE(list->parent(), nullptr);
    host.advance(2.5);
    EXPECT_EQ(sent(protocol::MSG_VISIT_REQUEST), std::vector<Bytes>{wire(0x0600, {kMate})});
}

// ---- bubble 2 and the view of another clan ----

TEST_F(ClanScreensTest, ViewClanAsksForTheClanAndPutsItsViewWhereTheWindowWas) {
    engine::Node* mailbox = rootWindow();
    engine::RefPtr<engine::Node> keep(mailbox);
    // The bubble goes away together with the window, so a reference is needed to ask afterwards
    // whether it still runs.
    engine::RefPtr<Game::UIOptionPopOutLayer2> b(
        show(Game::UIOptionPopOutLayer2::initUIOptionPopOutLayer(kMate, "Tam", 6, mailbox), mailbox));
    ASSERT_NE(b.get(), nullptr);
    EXPECT_EQ(Game::OptionBubble::caption(b->button("viewClanButton")), text("VIEW_CLAN"));
    tap(b->button("viewClanButton"));
    // The search carries the clan's id and the tag 4848. The reply with tag 2 below names the same
    // clan and must still be ignored, which shows that the bubble goes by the tag and not by the
    // id.
    EXPECT_EQ(requests->sent, std::vector<Bytes>{wire(0x0202, {6, 4848})});

    deliverClans(2, summary(6, "Ironpine"));  // another search's result
    EXPECT_EQ(mailbox->parent(), modeHud());
    EXPECT_TRUE(engine::test::findAllOf<UIClanViewLayer>(modeHud()).empty());

    requests->sent.clear();
    deliverClans(4848, summary(6, "Ironpine", 7, 1, 100, 8400, 5, 50));
    EXPECT_EQ(mailbox->parent(), nullptr);
    EXPECT_FALSE(b->isRunning());  // gone with the window it was opened in
    const auto views = engine::test::findAllOf<UIClanViewLayer>(modeHud());
    // One view and no more: the reply may be handled once, although the bubble is removed from the
    // tree while handling it.
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->parent(), modeHud());
    EXPECT_EQ(views[0]->zOrder(), 2);
    EXPECT_EQ(views[0]->clanId(), 6u);
    EXPECT_EQ(views[0]->label("clanNameLabel")->string(), "Ironpine");
    EXPECT_EQ(views[0]->label("member")->string(), "5 / 50");
    EXPECT_EQ(views[0]->label("type")->string(), text("CLAN_JOIN_TYPE_FREE"));
    EXPECT_EQ(views[0]->label("requirement")->string(), "100");
    EXPECT_EQ(views[0]->label("descriptionLabel")->string(), "We raid at dawn");
    EXPECT_EQ(views[0]->label("tabLabel")->string(), text("VIEW_CLAN"));
    // Badge 7 gives picture 34, by the same 41 minus the badge as in the clan rows.
    EXPECT_EQ(views[0]->clanLogoSprite()->displayName(), "34.png");
    // Opening the view sends a request of its own for the members of clan 6 with tag 2, so that
    // the answer isn't taken for the own clan's list.
    EXPECT_EQ(requests->sent, std::vector<Bytes>{wire(0x020E, {6, 2})});
    // A closed bubble hears no further result.
    deliverClans(4848, summary(6, "Ironpine"));
    EXPECT_EQ(engine::test::findAllOf<UIClanViewLayer>(modeHud()).size(), 1u);
}

class ClanViewTest : public ClanScreensTest {
protected:
    UIClanViewLayer* open(const protocol::clan_summary_record_entry& clan) {
        // The view is created from a heap copy that is freed before it enters the tree or a frame
        // is run. What it shows, and the id it later joins with, must come from its own copy.
        auto copy = std::make_unique<protocol::clan_summary_record_entry>(clan);
        UIClanViewLayer* view = UIClanViewLayer::initUIClanViewLayer(*copy);
        copy.reset();
        EXPECT_NE(view, nullptr);
        if (view) modeHud()->addChild(view, 2);
        host.step();
        return view;
    }
};

TEST_F(ClanViewTest, FiveMembersStandSixtyAndAHalfApartWithTheTopRowFirst) {
    UIClanViewLayer* view = open(summary(6, "Ironpine"));
    ASSERT_NE(view, nullptr);
    // The trophies rise from 10 to 50, the order in which the rows are to be laid out from the
    // bottom up. The last member has the most and belongs in the top row.
    deliverMembers(2, {member(1, "A", 1, 10), member(2, "B", 1, 20), member(3, "C", 1, 30),
                       member(4, "D", 3, 40), member(5, "E", 4, 50)});
    engine::Node* container = view->memberList()->container();
    ASSERT_NE(container, nullptr);
    // Five rows of 60.5 each.
    EXPECT_FLOAT_EQ(container->contentSize().height, 302.5f);
    EXPECT_FLOAT_EQ(container->contentSize().width, 986);
    std::vector<float> ys;
    std::vector<int> indices;
    for (engine::Node* n : container->children())
        if (auto* row = dynamic_cast<Game::UIClanMemberNode*>(n)) {
            ys.push_back(row->position().y);
            indices.push_back(row->getIndex());
            EXPECT_EQ(row->getRootLayer(), view);
            EXPECT_EQ(row->getMemberListSV(), Game::MemberListScrollView_ViewedClan);
        }
    // Rows are added from the bottom at y = 0 in steps of 60.5. The number shown runs the other
    // way, so the first child is number 5 and the one at 242, the top, is number 1.
    EXPECT_EQ(ys, (std::vector<float>{0, 60.5f, 121, 181.5f, 242}));
    EXPECT_EQ(indices, (std::vector<int>{5, 4, 3, 2, 1}));
    // The view has a single list and returns it even when asked for the own clan's. A row that
    // looks up its list therefore needs no knowledge of which window it is in.
    EXPECT_EQ(view->getMemberListSV(Game::MemberListScrollView_MyClan), view->memberList());
    // A further reply makes a new list.
    deliverMembers(2, {member(1, "A", 1, 10)});
    EXPECT_NE(view->memberList()->container(), container);
    // The height follows the new reply, one row, and not the five rows before.
    EXPECT_FLOAT_EQ(view->memberList()->container()->contentSize().height, 60.5f);
}

TEST_F(ClanViewTest, JoiningPassesTheGuardsOrSaysWhy) {
    // While it exists it records the prompts with their kind, so a refusal can be compared by its
    // text.
    villagetest::RecordingVillageUI prompts;
    struct Case {
        int points;
        uint8_t joinType;
        uint32_t required;
        uint16_t members;
        std::string prompt;  // empty: the request leaves
    };
    // The checks run in order. With 199 trophies of 200 the trophy prompt appears; exactly 200
    // passes and a clan with 50 of 50 places is reported full; 49 of 50 passes. Join types 2 and 3
    // are not stopped here and the request leaves.
    const std::vector<Case> cases = {
        {-5, 1, 200, 10, ""},  // negative trophies pass the trophy check
        {199, 1, 200, 10, Game::formatLabel("HINT_POINT_NOT_ENOUGH", 200)},
        {200, 1, 200, 50, text("HINT_CLAN_FULL")},
        {200, 2, 200, 49, ""},
        {900, 3, 0, 10, ""},
    };
    // The fixture joined a clan, and a player who is in one finds the join button disabled. The
    // guards can be reached only without a clan.
    home()->quitClan();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " type " + std::to_string(c.joinType));
        home()->record().point = c.points;
        UIClanViewLayer* view = open(summary(6, "Ironpine", 3, c.joinType, c.required, 900, c.members, 50));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->joinButton()->isEnabled());
        // Opening the view has already asked for the member list. Clearing here leaves the join
        // request, or nothing, as the whole log.
        requests->sent.clear();
        prompts.shown.clear();
        tap(view->joinButton());
        if (c.prompt.empty()) {
            EXPECT_EQ(requests->sent, std::vector<Bytes>{wire(0x0205, {6})});
            EXPECT_TRUE(prompts.shown.empty());
        } else {
            EXPECT_TRUE(requests->sent.empty());
            EXPECT_EQ(prompts.shown, (std::vector<villagetest::Shown>{{"prompt", c.prompt}}));
        }
        view->removeFromParentAndCleanup(true);
    }
    // Joining comes while no view is open, since the update would close it. The view opened
    // afterwards reads the state as it is created.
    joinOwnClan(Game::ClanTitle_Member);
    UIClanViewLayer* view = open(summary(6, "Ironpine"));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->joinButton()->isEnabled());
}

TEST_F(ClanViewTest, TheViewClosesByItsButtonByATouchOutsideAndOnAClanUpdate) {
    for (const std::string how : {"button", "outside", "inside", "update"}) {
        SCOPED_TRACE(how);
        // Three of the four ways remove the view from the tree. The reference keeps it valid for
        // the checks that follow.
        engine::RefPtr<UIClanViewLayer> view(open(summary(6, "Ironpine")));
        ASSERT_NE(view.get(), nullptr);
        clearSounds();
        if (how == "button") {
            tap(view->closeButton());
            EXPECT_TRUE(played(static_cast<Game::AudioEffectIndex>(40)));
        } else if (how == "outside" || how == "inside") {
            // Taken while the view is still attached, since the position on the screen depends on
            // its parents.
            const engine::Vec2 centre = engine::test::TouchInjector::worldCentre(view->backgroundSprite());
            fingers.begin(0, centre);
            fingers.end(0);
            // Goes beyond the harmless tap at the centre: the finger comes down inside the view
            // and is lifted near the corner of the screen. The view closes, so the place where the
            // touch starts doesn't protect it.
            if (how == "outside") {
                fingers.begin(0, centre);
                fingers.move(0, engine::Director::instance().visibleOrigin() + engine::Vec2(1, 1));
                fingers.end(0);
            }
            host.step();
            EXPECT_FALSE(played(static_cast<Game::AudioEffectIndex>(40)));
        } else {
            joinOwnClan(Game::ClanTitle_Member);
        }
        EXPECT_EQ(view->parent() != nullptr, how == "inside");
        // Closing must also end the registration, or the village would go on calling a window that
        // may have been freed.
        EXPECT_EQ(observes(home(), view.get()), how == "inside");
        if (view->parent()) view->removeFromParentAndCleanup(true);
    }
}

// ---- the member's clan window ----

class ClanWindowTest : public ClanScreensTest {
protected:
    // The window of the own clan (4 members, or `members`), on the mode HUD.
    Game::UIClanLayer* open(uint8_t title, uint16_t members = 4) {
        // Joining raises a clan update, which would close a window that is already open. It
        // therefore comes before the new window is created.
        joinOwnClan(title);
        // Written straight into the village's record with no event. The window reads the record
        // when it is created, so these values must be in place by then.
        home()->clanRecord().memberCurrent = members;
        home()->clanRecord().symbol = 7;
        home()->clanRecord().joinType = 1;
        home()->clanRecord().requiredPoint = 300;
        put(home()->clanRecord().desc, "Oaks stand");
        requests->sent.clear();
        holder = Game::UIClanLayer::initUIClanLayer(nullptr);
        EXPECT_NE(holder, nullptr);
        if (!holder) return nullptr;
        modeHud()->addChild(holder, 2);
        host.step();
        // The init function returns the holder node, and the window itself is found inside it.
        // Closing removes the holder, so the tests check its parent and not the window's.
        auto windows = engine::test::findAllOf<Game::UIClanLayer>(holder);
        return windows.empty() ? nullptr : windows[0];
    }
    engine::ui::Button* button(Game::UIClanLayer* w, const char* name) {
        return dynamic_cast<engine::ui::Button*>(w->member(name));
    }
    // Not owned. A test that closes the window and then looks at the holder takes a RefPtr
    // beforehand.
    Game::UIClanNode* holder = nullptr;
};

TEST_F(ClanWindowTest, TheButtonsFollowTheTitleAndTheClanSize) {
    struct Case {
        const char* who;
        uint8_t title;
        uint16_t members;
        bool quit, edit;
    };
    // A leader with other members in the clan has no quit button and gets it once alone. Editing
    // belongs to the leader; an elder and a member see the same buttons.
    const Case cases[] = {
        {"leader with members", Game::ClanTitle_Leader, 4, false, true},
        {"leader alone", Game::ClanTitle_Leader, 1, true, true},
        {"elder", Game::ClanTitle_Elder, 4, true, false},
        {"member", Game::ClanTitle_Member, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        Game::UIClanLayer* w = open(c.title, c.members);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->member("quitButton")->isVisible(), c.quit);
        EXPECT_EQ(w->member("editButton")->isVisible(), c.edit);
        EXPECT_FALSE(w->member("backButton")->isVisible());
        // Taken out before the next case joins again, so each case looks at a window created under
        // its own title.
        holder->removeFromParentAndCleanup(true);
    }
}

TEST_F(ClanWindowTest, OpeningShowsTheClanAndAsksForItsMembers) {
    Game::UIClanLayer* w = open(Game::ClanTitle_Leader);
    ASSERT_NE(w, nullptr);
    // The list of the own clan is asked for by opening alone, once, with tag 1.
    EXPECT_EQ(requests->sent, std::vector<Bytes>{wire(0x020E, {kOwnClan, 1})});
    EXPECT_EQ(w->tab(), Game::TabType_CLAN_MyClan);
    EXPECT_EQ(w->label("clanNameLabel")->string(), "Oakshield");
    EXPECT_EQ(w->label("member")->string(), "4 / 50");
    EXPECT_EQ(w->label("requirement")->string(), "300");
    EXPECT_EQ(w->label("descriptionLabel")->string(), "Oaks stand");
    EXPECT_EQ(w->label("type")->string(), text("CLAN_JOIN_TYPE_FREE"));
    EXPECT_EQ(w->label("pointLabel")->string(), text("TOTAL_POINT"));
    EXPECT_EQ(w->label("edit_clanNameLabel")->string(), text("CLAN_NAME"));
    EXPECT_EQ(w->label("searchLabel")->string(), text("SEARCH_CLANS"));
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(w->member("myClanLogoSprite"))->displayName(), "34.png");
    EXPECT_FALSE(w->member("searchLayer")->isVisible());
    EXPECT_FALSE(w->member("editClanLayer")->isVisible());

    deliverMembers(1, {member(kMate, "Ode", 1, 10), member(home()->getUID(), "Me", 4, 20)});
    EXPECT_EQ(w->ownMembers().size(), 2u);
    EXPECT_EQ(w->memberTable()->usedCells().size(), 2u);
    deliverMembers(3, {member(1, "A", 1, 10)});  // another tag: the searched clan's list
    // The reply with tag 3 filled the other list and left these two members. The window keeps the
    // lists apart, although a single table shows either of them.
    EXPECT_EQ(w->ownMembers().size(), 2u);
    EXPECT_EQ(w->searchedMembers().size(), 1u);

    tap(w->member("tabSearch"));
    EXPECT_EQ(w->tab(), Game::TabType_CLAN_Search);
    EXPECT_TRUE(w->member("searchLayer")->isVisible());
    EXPECT_FALSE(w->member("myClanLayer")->isVisible());
    EXPECT_FALSE(w->memberTable()->isVisible());
    tap(w->member("tabMyClan"));
    EXPECT_EQ(w->tab(), Game::TabType_CLAN_MyClan);
    EXPECT_TRUE(w->member("myClanLayer")->isVisible());
    EXPECT_TRUE(w->memberTable()->isVisible());
    // The rows are back after the change of tabs with no new reply delivered, so they come from
    // the list the window kept.
    EXPECT_EQ(w->memberTable()->usedCells().size(), 2u);
}

TEST_F(ClanWindowTest, TheStepperWrapAndClampAndTheBadgeBrowserPicks) {
    Game::UIClanLayer* w = open(Game::ClanTitle_Leader);
    ASSERT_NE(w, nullptr);
    tap(button(w, "editButton"));
    EXPECT_TRUE(w->editing());
    EXPECT_TRUE(w->member("editClanLayer")->isVisible());
    EXPECT_FALSE(w->member("clanDetailLayer")->isVisible());
    clearSounds();
    tap(button(w, "leftRequirementButton"));
    // From 1 the left button wraps round to 3, and the right one from 3 back to 1. The join type
    // goes round in a circle, whereas the trophy requirement below stops at its ends.
    EXPECT_EQ(w->joinType(), 3);
    EXPECT_EQ(w->label("edit_requirement")->string(), text("CLAN_JOIN_TYPE_CLOSE"));
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    tap(button(w, "rightRequirementButton"));
    EXPECT_EQ(w->joinType(), 1);
    for (int i = 0; i < 4; ++i) tap(button(w, "leftPointRequirementButton"));
    // The steps are 100 wide and start from the clan's 300: 200, 100, 0, and the fourth press
    // stays at 0. Of the twelve presses upwards ten reach 1000 and the last two change nothing.
    EXPECT_EQ(w->trophyRequirement(), 0);
    for (int i = 0; i < 12; ++i) tap(button(w, "rightPointRequirementButton"));
    EXPECT_EQ(w->trophyRequirement(), 1000);
    EXPECT_EQ(w->label("pointRequirement")->string(), "1000");

    tap(button(w, "browseClanLogosButton"));
    EXPECT_TRUE(w->member("logoSelectionLayer")->isVisible());
    engine::ui::Button* b = w->badgeButton(22);  // row 2, column 5
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tag(), 22);
    // Button places are fractions of the layer's size, so the comparison uses the size loaded from
    // the layout and allows a small rounding error.
    const engine::Size layer = w->member("logoSelectionLayer")->contentSize();
    EXPECT_NEAR(b->position().x, 0.68f * layer.width, 1e-3);
    EXPECT_NEAR(b->position().y, 0.44f * layer.height, 1e-3);
    tap(b);
    // One tap does two things: it stores the badge and closes the browser. Picture 19 is 41 minus
    // 22.
    EXPECT_EQ(w->badge(), 22);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(w->member("clanLogoSprite"))->displayName(), "19.png");
    EXPECT_FALSE(w->member("logoSelectionLayer")->isVisible());
}

TEST_F(ClanWindowTest, ARecordUpdateRefreshesWhileEditingAndClosesOtherwise) {
    Game::UIClanLayer* w = open(Game::ClanTitle_Leader);
    ASSERT_NE(w, nullptr);
    engine::RefPtr<Game::UIClanNode> keep(holder);
    // Puts the window into editing and picks join type 2, while the village's record still says 1.
    tap(button(w, "editButton"));
    tap(button(w, "rightRequirementButton"));
    home()->notifyClanBase();
    EXPECT_EQ(holder->parent(), modeHud());
    EXPECT_FALSE(w->editing());
    // The text shows the picked type and not the 1 in the record, so an update during editing
    // takes over the values of the edit panel. It also ends the editing, which is why the same
    // call again closes the window.
    EXPECT_EQ(w->label("type")->string(), text("CLAN_JOIN_TYPE_ONLY_INVITE"));
    home()->notifyClanBase();
    EXPECT_EQ(holder->parent(), nullptr);
}

TEST_F(ClanWindowTest, TheCloseButtonRemovesTheHolder) {
    Game::UIClanLayer* w = open(Game::ClanTitle_Member);
    ASSERT_NE(w, nullptr);
    engine::RefPtr<Game::UIClanNode> keep(holder);
    tap(w->closeButton());
    EXPECT_EQ(holder->parent(), nullptr);
    // The window object is still alive through the reference, so this shows that it left the
    // observer list on closing and not merely on being destroyed.
    EXPECT_FALSE(observes(home(), w));
}

// The clan row or member row shown in row `i` of `table` (null when there is none).
engine::Node* rowAt(engine::ui::TableView* table, long i) {
    // The table answers with a cell only for a row it currently shows. A null from here makes the
    // following tap fail with a clear message rather than crash.
    engine::ui::TableViewCell* cell = table ? table->cellAtIndex(i) : nullptr;
    if (!cell) return nullptr;
    // The row's picture: what a finger presses.
    for (engine::Node* n : engine::test::findAllOf<engine::Sprite>(cell))
        if (n->name() == "backgroundSprite") return n;
    return nullptr;
}

// Types into an input as the keyboard does.
void type(Base::CursorTextInput* input, const std::string& text) {
    ASSERT_NE(input, nullptr);
    // The input takes text only between opening and closing the keyboard, and typing appends: "
    // tall" after "Oaks stand" gives "Oaks stand tall". A test that needs an empty input has to
    // start with a new window.
    input->openIME();
    engine::test::Keyboard::type(text);
    engine::test::Keyboard::close();
}

// A text in a NUL-padded wire field.
Bytes field(const std::string& s, size_t width) {
    // The buffer starts as zeros, so a short text is padded up to the full width as on the wire,
    // and a longer one is cut there.
    Bytes b(width, 0);
    std::memcpy(b.data(), s.data(), std::min(s.size(), width));
    return b;
}

// Which option bubble a node is: 1 to 4, 0 for none.
int bubbleKind(engine::Node* n) {
    // Null passes through the casts as null and gives 0, so the result of a failed child lookup
    // can be passed in directly.
    if (dynamic_cast<Game::UIOptionPopOutLayer4*>(n)) return 4;
    if (dynamic_cast<Game::UIOptionPopOutLayer3*>(n)) return 3;
    if (dynamic_cast<Game::UIOptionPopOutLayer*>(n)) return 1;
    return 0;
}

TEST_F(ClanWindowTest, TheLeadersEditLeavesAsOneMessageAndTheRecordRefreshesIt) {
    Game::UIClanLayer* w = open(Game::ClanTitle_Leader);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->descriptionArea(), nullptr);
    // The input already holds the clan's description before editing begins, although it is hidden.
    // What is typed later is therefore added to the existing text.
    EXPECT_EQ(w->descriptionArea()->getTextAreaString(), "Oaks stand");
    EXPECT_FALSE(w->descriptionArea()->getAreaVisible());
    tap(button(w, "editButton"));
    EXPECT_TRUE(w->descriptionArea()->getAreaVisible());
    tap(button(w, "rightRequirementButton"));       // join type 2
    tap(button(w, "rightPointRequirementButton"));  // 400
    tap(button(w, "browseClanLogosButton"));
    tap(w->badgeButton(22));
    type(w->descriptionArea(), " tall");
    requests->sent.clear();
    tap(button(w, "confirmButton"));
    // The header says 74 bytes: 4 of header, 1 for badge 22, 4 for the requirement, 64 of
    // description and 1 for the join type. The requirement is 0x0190, sent low byte first as 0x90,
    // 0x01, which is 400.
    Bytes edit = {74, 0, 0x0B, 0x02, 22, 0x90, 0x01, 0, 0};
    const Bytes desc = field("Oaks stand tall", 64);
    edit.insert(edit.end(), desc.begin(), desc.end());
    edit.push_back(2);
    EXPECT_EQ(requests->sent, std::vector<Bytes>{edit});
    // The details are shown again right after confirming, yet the window still counts as editing.
    // That state makes the next record update refresh it; otherwise the update would close it.
    EXPECT_TRUE(w->editing());  // until the record comes back
    EXPECT_TRUE(w->member("clanDetailLayer")->isVisible());
    EXPECT_FALSE(w->descriptionArea()->getAreaVisible());
    home()->notifyClanBase();
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(w->member("myClanLogoSprite"))->displayName(), "19.png");
    EXPECT_EQ(w->label("requirement")->string(), "400");
    // A member may not edit: the village sends nothing.
    Game::UIClanLayer* m = nullptr;
    // The leader's window goes first, since `open` joins again and overwrites `holder`.
    holder->removeFromParentAndCleanup(true);
    m = open(Game::ClanTitle_Member);
    ASSERT_NE(m, nullptr);
    // A member has no visible edit button, so the handler is called directly. This reaches the
    // title check behind it, which a touch couldn't.
    m->onConfirm(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(sent(0x020B).empty());
}

TEST_F(ClanWindowTest, QuittingAsksFirstAndLeavesOnlyOnConfirm) {
    Game::UIClanLayer* w = open(Game::ClanTitle_Member);
    ASSERT_NE(w, nullptr);
    // The server's answer closes the window and removes the holder, whose parent is checked at the
    // end.
    engine::RefPtr<Game::UIClanNode> keep(holder);
    requests->sent.clear();
    tap(button(w, "quitButton"));
    ASSERT_NE(box(), nullptr);
    EXPECT_NE(testsupport::messageBoxText(scene()).find(text("CONFIRM_QUITCLAN")), std::string::npos)
        << testsupport::messageBoxText(scene());
    answer("other");  // cancel
    // Cancelling sends nothing and leaves the window as it was, so the same button can ask again.
    EXPECT_TRUE(requests->sent.empty());
    tap(button(w, "quitButton"));
    answer("confirm");
    // Quitting has no arguments, so the message is the bare header: 4, 0, 0x09, 0x02.
    EXPECT_EQ(requests->sent, std::vector<Bytes>{wire(0x0209, {})});
    // The server's answer: out of the clan, the window closes and the chat panel empties.
    home()->quitClan();
    EXPECT_EQ(holder->parent(), nullptr);
}

TEST_F(ClanWindowTest, SearchFindsClansAndShowsOneWithItsMembersAndBack) {
    villagetest::RecordingVillageUI prompts;
    Game::UIClanLayer* w = open(Game::ClanTitle_Leader);
    ASSERT_NE(w, nullptr);
    tap(w->member("tabSearch"));
    ASSERT_NE(w->searchField(), nullptr);
    EXPECT_TRUE(w->searchField()->getFieldVisible());
    requests->sent.clear();
    tap(button(w, "searchButton"));  // nothing typed: nothing sent
    EXPECT_TRUE(requests->sent.empty());
    type(w->searchField(), "Iron");
    tap(button(w, "searchButton"));
    // After the tag 2 comes the text with its length in front. The length is 5 for "Iron" because
    // it includes the closing NUL, which makes the message 14 bytes in all.
    EXPECT_EQ(requests->sent, std::vector<Bytes>{wire(0x0200, {2}, {5, 'I', 'r', 'o', 'n', 0})});
    // The input is emptied by the search, so the next name doesn't get appended to this one.
    EXPECT_EQ(w->searchField()->inputText(), "");

    deliverClans(2, summary(6, "Ironpine", 3, 2, 100, 8400, 5));
    ASSERT_EQ(w->clans().size(), 1u);
    EXPECT_EQ(w->clanTable()->usedCells().size(), 1u);
    home()->notifyClanGoogleResponse(2, nullptr, 0);  // no result: a prompt, the list kept
    EXPECT_EQ(prompts.shown, (std::vector<villagetest::Shown>{{"prompt", text("NO_CLAN_SEARCHED")}}));
    EXPECT_EQ(w->clans().size(), 1u);

    requests->sent.clear();
    tap(rowAt(w->clanTable(), 0));
    EXPECT_TRUE(w->showingSearched());
    EXPECT_TRUE(w->member("backButton")->isVisible());
    EXPECT_TRUE(w->member("search_clanDetailLayer")->isVisible());
    EXPECT_FALSE(w->member("searchClanLayer")->isVisible());
    EXPECT_EQ(w->label("search_clanNameLabel")->string(), "Ironpine");
    EXPECT_EQ(w->label("search_member")->string(), "5 / 50");
    EXPECT_EQ(w->label("search_requirement")->string(), "100");
    EXPECT_EQ(w->label("search_type")->string(), text("CLAN_JOIN_TYPE_ONLY_INVITE"));
    // Choosing a clan asks for its members with tag 3, which keeps the answer out of the own
    // clan's list.
    EXPECT_EQ(requests->sent, std::vector<Bytes>{wire(0x020E, {6, 3})});
    // The edit panel keeps its own values.
    EXPECT_EQ(w->badge(), 7);
    EXPECT_EQ(w->joinType(), 1);
    EXPECT_EQ(w->trophyRequirement(), 300);
    deliverMembers(3, {member(30001, "Rook", 4, 20), member(home()->getUID(), "Me", 1, 900)});
    EXPECT_EQ(w->memberTable()->usedCells().size(), 2u);
    // The first tap on the row with the chosen clan's index only clears the flag.
    EXPECT_TRUE(w->bubbleShown());
    // Choosing the clan at row 0 left the shown flag set together with index 0, so the member row
    // with that index looks like one whose bubble is open. The tap takes the closing path, and the
    // second one opens the visit bubble.
    tap(rowAt(w->memberTable(), 0));
    EXPECT_FALSE(w->bubbleShown());
    EXPECT_EQ(w->member("search_clanDetailLayer")->childByTag(Game::kOptionBubbleTag), nullptr);
    tap(rowAt(w->memberTable(), 0));
    EXPECT_EQ(bubbleKind(w->member("search_clanDetailLayer")->childByTag(Game::kOptionBubbleTag)), 1);
    tap(rowAt(w->memberTable(), 1));  // the player's own row: the old bubble goes, none opens
    EXPECT_EQ(w->member("search_clanDetailLayer")->childByTag(Game::kOptionBubbleTag), nullptr);

    // The tabs keep the searched clan; back returns to the results.
    tap(w->member("tabMyClan"));
    tap(w->member("tabSearch"));
    EXPECT_TRUE(w->showingSearched());
    // The table returns to the found clan's members and not to the own clan's, which were shown on
    // the other tab in between.
    EXPECT_EQ(w->tableMode(), Game::UIClanLayer::kTableSearchedMembers);
    tap(button(w, "backButton"));
    EXPECT_FALSE(w->showingSearched());
    EXPECT_FALSE(w->member("backButton")->isVisible());
    // Back drops the members of the clan that was left, while the search results stay and fill the
    // clan table again without a new request.
    EXPECT_TRUE(w->searchedMembers().empty());
    EXPECT_TRUE(w->clanTable()->isVisible());
    EXPECT_FALSE(w->memberTable()->isVisible());
    EXPECT_EQ(w->clanTable()->usedCells().size(), 1u);
}

TEST_F(ClanWindowTest, MemberRowsOpenTheBubbleOfTheTitlesAndATapAgainClosesIt) {
    struct Case {
        uint8_t viewer, member;
        int bubble;
    };
    // The same rule as for the bubbles opened directly, here reached through the list: the leader
    // and the elder get a management bubble over a member, while a member looking at an elder can
    // only visit.
    const Case cases[] = {
        {Game::ClanTitle_Leader, Game::ClanTitle_Member, 4},
        {Game::ClanTitle_Elder, Game::ClanTitle_Member, 3},
        {Game::ClanTitle_Member, Game::ClanTitle_Elder, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bubble);
        Game::UIClanLayer* w = open(c.viewer);
        ASSERT_NE(w, nullptr);
        // The village sorts by trophies, fewest first.
        deliverMembers(1, {member(kMate, "Ode", c.member, 10), member(home()->getUID(), "Me", c.viewer, 20)});
        engine::Node* detail = w->member("clanDetailLayer");
        // Row 0 is the mate, with 10 trophies against the player's 20.
        tap(rowAt(w->memberTable(), 0));
        engine::Node* bubble = detail->childByTag(Game::kOptionBubbleTag);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubbleKind(bubble), c.bubble);
        // The same row again, at its left end beside the bubble.
        engine::Node* row = rowAt(w->memberTable(), 0);
        // The centre of the row lies under the open bubble, which would take the touch. Twelve
        // units from the left edge the row itself is hit, and its handler closes the bubble.
        fingers.tap(row->convertToWorldSpace(engine::Vec2(12, row->contentSize().height / 2)));
        host.step();
        EXPECT_EQ(detail->childByTag(Game::kOptionBubbleTag), nullptr);
        tap(rowAt(w->memberTable(), 1));  // the player's own row
        EXPECT_EQ(detail->childByTag(Game::kOptionBubbleTag), nullptr);
        // A kick-out's refetch asks for the own clan's members again.
        requests->sent.clear();
        // Called directly, without a kick-out before it, to show the request alone: clan 5 with
        // tag 1, the same as on opening.
        w->removeMember(nullptr, 0, 0);
        EXPECT_EQ(requests->sent, std::vector<Bytes>{wire(0x020E, {kOwnClan, 1})});
        holder->removeFromParentAndCleanup(true);
    }
}

// ---- the window without a clan ----

class NoClanWindowTest : public ClanScreensTest {
protected:
    void SetUp() override {
        ClanScreensTest::SetUp();
        if (HasFatalFailure()) return;
        // The base fixture has joined a clan, which must be undone before this window is opened.
        // Gold is then given so that founding can be paid for.
        home()->quitClan();
        home()->changeGoldCurrent(5000);
    }
    Game::UINoClanLayer* open() {
        // Cleared before the window is created and not after, so that the request sent on opening
        // is in the log for the first test.
        requests->sent.clear();
        holder = Game::UINoClanLayer::initUINoClanLayer(nullptr);
        EXPECT_NE(holder, nullptr);
        if (!holder) return nullptr;
        modeHud()->addChild(holder, 2);
        host.step();
        auto windows = engine::test::findAllOf<Game::UINoClanLayer>(holder);
        return windows.empty() ? nullptr : windows[0];
    }
    engine::ui::Button* button(Game::UINoClanLayer* w, const char* name) {
        return dynamic_cast<engine::ui::Button*>(w->member(name));
    }
    // Recommends `clan` and chooses it.
    void choose(Game::UINoClanLayer* w, const protocol::clan_summary_record_entry& clan) {
        // Tag 1 fills the recommended list with this clan alone, so row 0 is the one wanted. Its
        // detail panel is open when this returns.
        deliverClans(1, clan);
        tap(rowAt(w->clanTable(), 0));
    }
    Game::UINoClanNode* holder = nullptr;
};

TEST_F(NoClanWindowTest, OpeningAsksForTheRecommendedClansAndFillsTheCreationPanel) {
    Game::UINoClanLayer* w = open();
    ASSERT_NE(w, nullptr);
    // Tag 1 asks for recommendations. The single zero after it is the length of an empty search
    // text, where a search by name sends the length and the letters.
    EXPECT_EQ(requests->sent, std::vector<Bytes>{wire(0x0200, {1}, {0})});
    EXPECT_EQ(w->tab(), Game::TabType_NOCLAN_Join);
    EXPECT_FALSE(w->member("createClanLayer")->isVisible());
    EXPECT_FALSE(w->member("clanDetailLayer")->isVisible());
    EXPECT_FALSE(w->member("closeButton")->isVisible());  // the window's own is there instead
    ASSERT_NE(w->ownCloseButton(), nullptr);
    EXPECT_FLOAT_EQ(w->ownCloseButton()->getExpandScale(), 1.2f);
    EXPECT_FALSE(w->ownBackButton()->isVisible());
    EXPECT_EQ(w->label("requirement")->string(), text("CLAN_JOIN_TYPE_FREE"));
    EXPECT_EQ(w->label("pointRequirement")->string(), "0");
    EXPECT_EQ(w->label("clanNameLabel")->string(), text("CLAN_NAME"));
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(w->member("clanLogoSprite"))->displayName(), "33.png");
    // The button carries several labels, so their texts are collected and searched for the price.
    // The 100 is what founding takes from the gold in the test further down.
    std::vector<std::string> onCreate;
    for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(w->member("createClanButton")))
        onCreate.push_back(l->string());
    EXPECT_NE(std::find(onCreate.begin(), onCreate.end(), "100"), onCreate.end());

    deliverClans(1, summary(6, "Ironpine"));
    EXPECT_EQ(w->clans(Game::UINoClanLayer::kListRecommended).size(), 1u);
    EXPECT_EQ(w->clanTable()->usedCells().size(), 1u);
    engine::RefPtr<Game::UINoClanNode> keep(holder);
    tap(w->ownCloseButton());
    EXPECT_EQ(holder->parent(), nullptr);
}

TEST_F(NoClanWindowTest, ANameNeedsTwoToTenCharactersAndTheInputTakesThirtyTwoBytes) {
    villagetest::RecordingVillageUI prompts;
    struct Case {
        std::string name;
        std::string dialog;  // empty: founded
    };
    // Tells characters from bytes: 30 bytes would be far over the limit of 10 if bytes were
    // counted. The name that is refused as too long has eleven letters and just 11 bytes.
    const std::string ten =
        "\xE9\x83\xA8\xE8\x90\xBD\xE9\x83\xA8\xE8\x90\xBD\xE9\x83\xA8\xE8\x90\xBD"
        "\xE9\x83\xA8\xE8\x90\xBD\xE9\x83\xA8\xE8\x90\xBD";  // 10 characters, 30 bytes
    const Case cases[] = {
        {"A", Game::formatLabel("CLANNAME_TOO_SHORT", 2)},
        {"Ab", ""},
        {ten, ""},
        {"Abcdefghijk", Game::formatLabel("CLANNAME_TOO_LONG", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::UINoClanLayer* w = open();
        ASSERT_NE(w, nullptr);
        tap(w->member("tabCreate"));
        EXPECT_TRUE(w->nameField()->getFieldVisible());
        EXPECT_TRUE(w->descriptionArea()->getAreaVisible());
        type(w->nameField(), c.name);
        requests->sent.clear();
        prompts.shown.clear();
        tap(button(w, "createClanButton"));
        // A name of a permitted length sends exactly one founding request, a refused one sends
        // none. No clan record is delivered, so the player stays without a clan and can found
        // again in the next case.
        EXPECT_EQ(sent(0x0204).size(), c.dialog.empty() ? 1u : 0u);
        if (!c.dialog.empty()) {
            EXPECT_EQ(prompts.shown, (std::vector<villagetest::Shown>{{"dialog", c.dialog}}));
        }
        holder->removeFromParentAndCleanup(true);
    }
    Game::UINoClanLayer* w = open();
    ASSERT_NE(w, nullptr);
    tap(w->member("tabCreate"));
    // The input has a limit of its own, in bytes, above the ten characters checked on founding.
    // With 32 bytes in place the next letter is dropped and the text stays as it was.
    type(w->nameField(), std::string(32, 'a'));
    type(w->nameField(), "b");
    EXPECT_EQ(w->nameField()->inputText(), std::string(32, 'a'));
}

TEST_F(NoClanWindowTest, FoundingSendsTheChosenSettingsAndAClanMemberIsToldHeHasOne) {
    villagetest::RecordingVillageUI prompts;
    Game::UINoClanLayer* w = open();
    ASSERT_NE(w, nullptr);
    tap(w->member("tabCreate"));
    type(w->nameField(), "Elmwood");
    type(w->descriptionArea(), "New here");
    tap(button(w, "browseClanLogosButton"));
    // The inputs are hidden while the badge browser is open and return when a badge is picked.
    EXPECT_FALSE(w->nameField()->getFieldVisible());
    tap(w->badgeButton(22));
    EXPECT_TRUE(w->nameField()->getFieldVisible());
    clearSounds();
    tap(button(w, "leftRequirementButton"));  // 3, silent
    EXPECT_FALSE(played(Game::kAudioEffectButtonClick));
    tap(button(w, "rightRequirementButton"));  // 1, with a click
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    tap(button(w, "rightRequirementButton"));  // 2
    clearSounds();
    for (int i = 0; i < 3; ++i) tap(button(w, "rightPointRequirementButton"));
    tap(button(w, "leftPointRequirementButton"));  // 200
    EXPECT_FALSE(played(Game::kAudioEffectButtonClick));
    EXPECT_EQ(w->label("pointRequirement")->string(), "200");
    requests->sent.clear();
    tap(button(w, "createClanButton"));
    // The message takes 106 bytes: 4 of header, 32 of name, 1 for the badge, 64 of description, 1
    // for the join type and 4 for the requirement. Here the join type stands before the
    // requirement, while the edit message puts it at the very end.
    Bytes found = {106, 0, 0x04, 0x02};
    const Bytes name = field("Elmwood", 32), desc = field("New here", 64);
    found.insert(found.end(), name.begin(), name.end());
    found.push_back(22);
    found.insert(found.end(), desc.begin(), desc.end());
    found.insert(found.end(), {2, 200, 0, 0, 0});
    EXPECT_EQ(sent(0x0204), std::vector<Bytes>{found});
    // The price of 100 is taken from the 5000 when the request leaves, without waiting for an
    // answer.
    EXPECT_EQ(home()->getGoldCurrent(), 4900u);
    EXPECT_EQ(holder->parent(), modeHud());  // until the new record arrives

    // Already in a clan (the record not yet told): a dialog with its text, nothing sent.
    home()->clanRecord().id = kOwnClan;
    // With the id set in the record but no event raised, the window is still open although the
    // player counts as a clan member. That is the state in which the create button must refuse.
    requests->sent.clear();
    tap(button(w, "createClanButton"));
    EXPECT_TRUE(requests->sent.empty());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, "dialog");
    EXPECT_EQ(prompts.shown[0].text, text("HINT_ALREADY_IN_CLAN"));
    EXPECT_FALSE(prompts.shown[0].text.empty());
    // The record arrives: the window closes.
    engine::RefPtr<Game::UINoClanNode> keep(holder);
    home()->notifyClanBase();
    EXPECT_EQ(holder->parent(), nullptr);
}

TEST_F(NoClanWindowTest, JoiningPassesTheGuardsOrSaysWhy) {
    villagetest::RecordingVillageUI prompts;
    struct Case {
        int points;
        uint8_t joinType;
        uint32_t required;
        uint16_t members;
        // A list, because a prompt doesn't mean a refusal here: applying to a clan of join type 2
        // both shows a text and sends the request. `sent` is therefore kept apart from it.
        std::vector<std::string> prompts;
        bool sent;
    };
    // The trophy check comes first, then the number of places, with the same limits as in the view
    // of another clan: 199 of 200 is refused, 200 passes, 50 of 50 is full and 49 is not.
    const std::vector<Case> cases = {
        {-5, 1, 200, 10, {}, true},  // negative trophies skip the trophy check
        {199, 1, 200, 10, {Game::formatLabel("HINT_POINT_NOT_ENOUGH", 200)}, false},
        {200, 1, 200, 50, {text("HINT_CLAN_FULL")}, false},
        {200, 2, 200, 49, {text("HINT_CLAN_JOIN_APPLICATION")}, true},
        {900, 3, 0, 10, {}, true},  // closed: the server decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " type " + std::to_string(c.joinType));
        home()->record().point = c.points;
        Game::UINoClanLayer* w = open();
        ASSERT_NE(w, nullptr);
        choose(w, summary(6, "Ironpine", 3, c.joinType, c.required, 900, c.members, 50));
        EXPECT_TRUE(w->member("clanDetailLayer")->isVisible());
        EXPECT_EQ(w->joinCaption()->string(), text(c.joinType == 2 ? "APPLY_FOR_JOIN" : "JOIN"));
        // Choosing the clan has asked for its members, so the log is emptied to leave the join
        // request alone.
        requests->sent.clear();
        prompts.shown.clear();
        tap(button(w, "joinButton"));
        EXPECT_EQ(requests->sent, c.sent ? std::vector<Bytes>{wire(0x0205, {6})} : std::vector<Bytes>{});
        std::vector<villagetest::Shown> expected;
        for (const std::string& p : c.prompts) expected.push_back({"prompt", p});
        EXPECT_EQ(prompts.shown, expected);
        // Each case opens a window of its own, and the old one must be gone so that taps can't
        // land on it.
        holder->removeFromParentAndCleanup(true);
    }
}

TEST_F(NoClanWindowTest, EachListKeepsItsChosenClanAcrossTheTabs) {
    Game::UINoClanLayer* w = open();
    ASSERT_NE(w, nullptr);
    choose(w, summary(6, "Ironpine", 3, 2, 100));
    EXPECT_TRUE(w->chosen(Game::UINoClanLayer::kListRecommended));
    EXPECT_TRUE(w->ownBackButton()->isVisible());
    EXPECT_EQ(sent(0x020E), std::vector<Bytes>{wire(0x020E, {6, 1})});
    // Given with the most trophies first. The village puts the fewest first, and both rows belong
    // to other players, so either of them opens a visit bubble.
    deliverMembers(1, {member(30001, "Rook", 4, 900), member(30002, "Wren", 3, 400)});
    ASSERT_NE(w->listTable(), nullptr);
    EXPECT_EQ(w->listTable()->usedCells().size(), 2u);
    // A member row opens the visit bubble; a second tap closes it.
    tap(rowAt(w->listTable(), 1));
    engine::Node* detail = w->member("clanDetailLayer");
    EXPECT_EQ(bubbleKind(detail->childByTag(Game::kOptionBubbleTag)), 1);
    engine::Node* row = rowAt(w->listTable(), 1);  // again, beside the bubble
    // Again the left end of the row, since a touch at its centre would land on the bubble.
    fingers.tap(row->convertToWorldSpace(engine::Vec2(12, row->contentSize().height / 2)));
    host.step();
    EXPECT_EQ(detail->childByTag(Game::kOptionBubbleTag), nullptr);

    tap(w->member("tabSearch"));
    EXPECT_FALSE(w->member("clanDetailLayer")->isVisible());
    EXPECT_TRUE(w->member("searchClanLayer")->isVisible());
    type(w->searchField(), "Elm");
    tap(button(w, "searchButton"));
    // The result carries tag 2 and goes to the searched list. The recommended list and the clan
    // chosen in it stay as they are behind the other tab.
    deliverClans(2, summary(7, "Elmwood", 5, 1, 0));
    tap(rowAt(w->listTable(), 0));
    EXPECT_TRUE(w->chosen(Game::UINoClanLayer::kListSearched));
    EXPECT_EQ(w->chosenClanId(), 7u);
    EXPECT_EQ(w->label("detail_clanNameLabel")->string(), "Elmwood");

    tap(w->member("tabJoin"));
    EXPECT_EQ(w->chosenClanId(), 6u);
    EXPECT_EQ(w->label("detail_clanNameLabel")->string(), "Ironpine");
    // The two members of clan 6 are shown again, although no reply has come since the other clan
    // was chosen. Each list keeps its members along with its chosen clan.
    EXPECT_EQ(w->listTable()->usedCells().size(), 2u);
    tap(w->member("tabSearch"));
    EXPECT_EQ(w->chosenClanId(), 7u);
    EXPECT_EQ(w->label("detail_clanNameLabel")->string(), "Elmwood");
    // The detail left the creation values alone.
    EXPECT_EQ(w->joinType(), 1);
    // The creation panel still has its starting values of free joining, 0 trophies and badge 8.
    // The clans shown had badges 3 and 5, and the first had join type 2 and a requirement of 100.
    EXPECT_EQ(w->trophyRequirement(), 0);
    EXPECT_EQ(w->badge(), 8);
    // Back: the search results again.
    tap(w->ownBackButton());
    EXPECT_FALSE(w->chosen(Game::UINoClanLayer::kListSearched));
    EXPECT_TRUE(w->member("searchClanLayer")->isVisible());
    // One row, the found clan: the table has gone back from members to search results.
    EXPECT_EQ(w->listTable()->usedCells().size(), 1u);
    // Any clan record closes the window.
    engine::RefPtr<Game::UINoClanNode> keep(holder);
    // Here the record comes from joining and not from founding. The window serves players without
    // a clan, so it closes whichever way the clan was gained.
    joinOwnClan(Game::ClanTitle_Member);
    EXPECT_EQ(holder->parent(), nullptr);
}

}  // namespace
}  // namespace apptest
