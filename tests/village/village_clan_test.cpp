// The clan of the home village: what each title may send, every clan request byte for byte, the
// texts cut to their fields and frames, donations, the troop-request wait and the member list.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Base/TimeUtil.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/QuestTable.h"
#include "Village/Building/Building.h"
#include "engine/log.h"
#include "model_fixture.h"
#include "recording_ports.h"

namespace {

using villagetest::Bytes;

// A little-endian frame: its length word and id, then the parts.
struct Out {
    // The calls that add to these bytes return the object itself, so a frame can be written as one
    // chain in the order of its fields.
    Bytes b;
    // The number is copied as it lies in memory, so the frames come out little-endian on a
    // little-endian host.
    Out& u8(uint8_t v) { return raw(&v, 1); }
    Out& u16(uint16_t v) { return raw(&v, 2); }
    Out& u32(uint32_t v) { return raw(&v, 4); }
    // A fixed field: the text is cut to its width and the rest is filled with zeros. Oak in a
    // field of 4 gives three letters and a zero; a text as long as the field has no terminator.
    Out& text(const std::string& s, size_t field) {
        Bytes t(field, 0);
        std::copy(s.begin(), s.begin() + static_cast<long>(std::min(s.size(), field)), t.begin());
        return raw(t.data(), t.size());
    }
    Out& raw(const void* p, size_t n) {
        const auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
        return *this;
    }
};
// The length word counts itself and the id, so a frame without a payload has length 4: id 0x0217
// alone becomes 04 00 17 02.
Bytes frame(uint16_t id, const Out& payload = {}) {
    Out f;
    f.u16(static_cast<uint16_t>(4 + payload.b.size())).u16(id).raw(payload.b.data(), payload.b.size());
    return f.b;
}

// The count is in characters of the given text, not in bytes: eleven times the Chinese character
// makes 33 bytes.
std::string repeat(const std::string& s, size_t n) {
    std::string r;
    for (size_t i = 0; i < n; ++i) r += s;
    return r;
}

const std::string kHan = "\xE4\xB8\xAD";  // one Chinese character, three bytes

class Clan : public villagetest::ModelTest {
protected:
    // The base fixture is set up first, since the rest writes into its resources and builds in its
    // village.
    void SetUp() override {
        ModelTest::SetUp();
        // These rows give the castle room for 10, the limit that the clan troops are measured
        // against, and put the army camps into the table that the donation test builds from.
        writeRes("CSV/buildings.csv",
                 "TID,Level,BuildingClass,HitPoints,Width,Height,BuildingW,BuildingH,HouseingSpace\n"
                 "string,int,string,int,int,int,int,int,int\nfixture\nfixture\n"
                 "TID_BUILDING_TOWN_HALL,1,Town Hall,1000,4,4,2,2,0\n"
                 "TID_BUILDING_ALLIANCE_CASTLE,1,Army,1000,3,3,2,2,10\n"
                 "TID_BUILDING_HOUSING,1,Army,250,5,5,2,2,20\n");
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
        // A row with an empty TID carries on the type above it, so the barbarian has levels 1 to
        // 5. One takes a space of 1 and a giant takes 5, which the donation sums below depend on.
        writeRes("CSV/characters.csv",
                 "TID,Level,HouseingSpace,Name\nstring,int,int,string\nfixture\nfixture\n"
                 "TID_BARBARIAN,1,1,B\n,2,1,B\n,3,1,B\n,4,1,B\n,5,1,B\n"
                 "TID_GIANT,1,5,Giant\n");
        ASSERT_TRUE(Game::loadCharacterTable("CSV"));
        writeRes("CSV/sensitive.csv", "name\nstring\nfixture\nfixture\nbad\n");
        ASSERT_TRUE(Game::loadSensitiveTable("CSV"));
        // The warning's label is its own key, so a test can compare the shown text with the key.
        // The donation label keeps its placeholders for the donor, the level and the troop.
        ASSERT_TRUE(Game::uiLabelInitFromText(
            "<labels><language name=\"Chinese\">"
            "<node key=\"WARNNING_SENSITIVE_CHECK_ERROR\" value=\"WARNNING_SENSITIVE_CHECK_ERROR\"/>"
            "<node key=\"HINT_RECEIVE_DONATE_TROOP\" value=\"%s gave a level %d %s\"/>"
            "</language></labels>"));
        // The castle is built after the table is loaded, because a building without its row is
        // refused.
        castle = build(home, Game::kBuildingClanCastle, 0, 0);
        ASSERT_NE(castle, nullptr);
        // This uid comes back in the chat frame and in the donor slots.
        home.record().uid = 77;
        copyName("Mara");
    }
    void TearDown() override {
        Game::purgeCharacterTable();
        Game::purgeSensitiveTable();
        Game::uiLabelDestroy();
        ModelTest::TearDown();
    }
    void copyName(const char* name) {
        std::snprintf(home.record().name, sizeof home.record().name, "%s", name);
    }
    // Membership is written straight into the village without a request, so the sink stays empty.
    // A clan id of 0 would mean no clan, whatever the title.
    void join(uint8_t title) {
        home.clanRecord().id = 5;
        home.setClanTitle(title);
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> r;
        for (const auto& s : ui.shown) r.push_back(s.kind + " " + s.text);
        return r;
    }

    villagetest::RecordingRequestSink sink;
    villagetest::RecordingVillageUI ui;
    Game::Building* castle = nullptr;
};

// ---- the title's rights ----

struct Operation {
    const char* name;
    // The bit that the operation needs in the mask of a title.
    uint32_t right;
    std::function<void(Game::Village&)> call;
};

const Operation kOperations[] = {
    {"chat", 0x001, [](Game::Village& v) { v.clanChat("hello"); }},
    {"request troops", 0x002, [](Game::Village& v) { v.clanDonateRequest("send giants"); }},
    {"accept a join request", 0x004, [](Game::Village& v) { v.approvalJoinClan(9, true); }},
    {"invite", 0x008, [](Game::Village& v) { v.inviteJoinClan(9); }},
    {"expel", 0x010, [](Game::Village& v) { v.kickoutMember(9); }},
    {"promote", 0x020, [](Game::Village& v) { v.promoteMember(9, 2); }},
    {"demote", 0x040, [](Game::Village& v) { v.demoteMember(9, 1); }},
    {"edit", 0x100, [](Game::Village& v) { v.editClan(3, "desc", 1, 100); }},
    // No battle log is held: a share the title allows goes as far as looking the log up.
    {"share a replay", 0x200, [](Game::Village& v) { v.clanShareAttackReplay(7, "look"); }},
};

// The parameter comes in through WithParamInterface because the Clan fixture is already a gtest
// test class.
class ClanRights : public Clan, public ::testing::WithParamInterface<int> {};

TEST_P(ClanRights, EachOperationGoesOnlyWithItsBit) {
    const int title = GetParam();
    // member: chat, request, share; elder: and join requests, invites; co-leader: and expel,
    // promote, demote; leader: every one; no clan and an unknown title: none.
    const uint32_t kAllowed[] = {0x000, 0x203, 0x20F, 0x27F, 0x37F, 0x000};
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        // Membership and the recorders are set afresh for each operation, so one that changes them
        // cannot affect the next.
        join(static_cast<uint8_t>(title));
        sink.sent.clear();
        ui.shown.clear();
        engine::LogCapture log;
        op.call(home);
        // For example, an elder has 0x20F: the invite bit 0x008 is in it, the expel bit 0x010 is
        // not, so the invite goes out and the expulsion does not.
        const bool allowed = (kAllowed[title] & op.right) != 0;
        // A share sends nothing here even when it is allowed, so the failed lookup in the log
        // shows that it passed the title check.
        if (op.right == 0x200) {
            EXPECT_EQ(log.contains("not exist attack battle log:7"), allowed);
        } else {
            EXPECT_EQ(sink.sent.size(), allowed ? 1u : 0u);
        }
        EXPECT_EQ(shown(), std::vector<std::string>{});  // a refusal by title is silent
        if (title == 5) {
            EXPECT_TRUE(log.contains("unknown clan title:5"));
        }
    }
}

// The range ends before 6, so the titles run from 0 to 5 and match the six masks of the test. A
// wider range needs more masks, or the index would run past them.
INSTANTIATE_TEST_SUITE_P(Titles, ClanRights, ::testing::Range(0, 6));

TEST_F(Clan, RequestsThatNeedNoClanOrNoneAndTheWordFilter) {
    // The leader holds every right tried above, so these refusals come from the membership and the
    // word filter, not from the title.
    join(4);
    home.joinClan(12);  // already in a clan
    home.approvalInviteClan(3, true);
    EXPECT_TRUE(sink.sent.empty());
    home.clanChat("so bad");
    home.clanChat("");
    EXPECT_TRUE(sink.sent.empty());
    // There is one warning for two refused chats: the text with the listed word is warned about,
    // the empty one is dropped in silence.
    EXPECT_EQ(shown(), std::vector<std::string>{"warning WARNNING_SENSITIVE_CHECK_ERROR"});
    // The title stays at leader while the id goes to 0, so the refusals that follow depend on the
    // clan id.
    home.clanRecord().id = 0;
    home.exitClan();
    home.requestClanHistory();
    home.sendClanMail("t", "b");
    EXPECT_TRUE(sink.sent.empty());
}

// ---- every request byte for byte ----

TEST_F(Clan, EveryRequestByteForByte) {
    join(4);
    struct Case {
        const char* name;
        std::function<void()> call;
        Bytes expected;
    };
    const std::string log328(328, '\x11');
    // Text lengths count the closing zero: Oak goes with 4 and hi with 3, while a missing search
    // name goes as length 0 with no text at all. An edit does not keep the order of its arguments:
    // the 400 given last is sent before the description, and the 2 after it.
    const std::vector<Case> cases = {
        {"search", [&] { home.googleClan("Oak", 9); }, frame(0x0200, Out().u32(9).u8(4).text("Oak", 4))},
        {"search without a name", [&] { home.googleClan(nullptr, 9); }, frame(0x0200, Out().u32(9).u8(0))},
        {"find", [&] { home.findClan(1, 2); }, frame(0x0202, Out().u32(1).u32(2))},
        {"list members", [&] { home.listClanMember(5, 8); }, frame(0x020E, Out().u32(5).u32(8))},
        {"history", [&] { home.requestClanHistory(); }, frame(0x0217)},
        {"user rank", [&] { home.requestUserRank(); }, frame(0x0500)},
        {"clan rank", [&] { home.requestClanRank(); }, frame(0x0502)},
        {"approve join", [&] { home.approvalJoinClan(9, true); }, frame(0x0206, Out().u32(9).u8(1))},
        {"invite", [&] { home.inviteJoinClan(9); }, frame(0x0207, Out().u32(9))},
        {"kick out", [&] { home.kickoutMember(9); }, frame(0x020A, Out().u32(9))},
        {"edit", [&] { home.editClan(3, "Calm", 2, 400); },
         frame(0x020B, Out().u8(3).u32(400).text("Calm", 64).u8(2))},
        {"promote", [&] { home.promoteMember(9, 3); }, frame(0x020C, Out().u32(9).u8(3))},
        {"demote", [&] { home.demoteMember(9, 1); }, frame(0x020D, Out().u32(9).u8(1))},
        {"chat", [&] { home.clanChat("hi"); }, frame(0x0210, Out().u32(77).u16(3).text("hi", 3))},
        {"troop request", [&] { home.clanDonateRequest("giants"); },
         frame(0x0213, Out().u8(0).u8(10).text("giants", 48))},
        {"mail", [&] { home.sendClanMail("War", "Now"); },
         frame(0x021D, Out().text("Mara", 25).text("War", 96).text("Now", 960).u32(0))},
        {"exit", [&] { home.exitClan(); }, frame(0x0209)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.sent.clear();
        c.call();
        // The count is asserted before the first frame is read, as there would be nothing at index
        // 0 if the call had been refused.
        ASSERT_EQ(sink.sent.size(), 1u);
        EXPECT_EQ(sink.sent[0], c.expected);
    }
    // Outside a clan: join, answer an invitation, found one.
    home.clanRecord().id = 0;
    home.setClanTitle(0);
    // Founding a clan costs gold, so the village gets some first.
    home.changeGoldCurrent(150);
    sink.sent.clear();
    home.joinClan(12);
    home.approvalInviteClan(4, false);
    ASSERT_TRUE(home.establishClan("Oak", 2, "Calm", 1, 300));
    ASSERT_EQ(sink.sent.size(), 3u);
    EXPECT_EQ(sink.sent[0], frame(0x0205, Out().u32(12)));
    EXPECT_EQ(sink.sent[1], frame(0x0208, Out().u32(4).u8(0)));
    EXPECT_EQ(sink.sent[2], frame(0x0204, Out().text("Oak", 32).u8(2).text("Calm", 64).u8(1).u32(300)));
    // The price is taken when the request goes out, without waiting for an answer.
    EXPECT_EQ(home.getGoldCurrent(), 150u - Game::getEstablishClanCostGold());
}

TEST_F(Clan, DonatingSendsTheHighestLevelHeld) {
    join(1);
    // The key holds the type above the low 16 bits and the level in them: type 1 at level 5 is
    // 65541. The highest level is to be found by the level, not by how many are held.
    home.troops()[1 * 65536 + 2] = 1;  // barbarians of levels 2 and 5
    home.troops()[1 * 65536 + 5] = 3;
    home.clanDonate(40, 1);
    ASSERT_EQ(sink.sent.size(), 1u);
    // After the 40 come the type 1, the chosen level 5 and a count of 1.
    EXPECT_EQ(sink.sent[0], frame(0x0214, Out().u32(40).u8(1).u8(5).u8(1)));
    EXPECT_EQ(home.troops().at(65536 + 5), 3u);  // the troop leaves only on the server's confirmation
    home.clanDonateConfirm(1, 5);
    EXPECT_EQ(home.troops().at(65536 + 5), 2u);
    engine::LogCapture log;
    home.clanDonate(41, 2);  // no archer held
    // Barbarians are held, but none of level 3, so the confirmation takes nothing and leaves a
    // line in the log.
    home.clanDonateConfirm(1, 3);
    EXPECT_EQ(sink.sent.size(), 1u);
    EXPECT_TRUE(log.contains("not exist troop:2"));
    EXPECT_TRUE(log.contains("receive donate confirm, not exist troop:1,3"));
}

TEST_F(Clan, ADonationHidesTheFullSignOfEveryCampWithAView) {
    join(1);
    home.troops()[1 * 65536 + 1] = 1;
    villagetest::RecordingBuildingView a, b;
    // The camps stand well apart from each other and from the castle at the origin, so that each
    // can be placed.
    Game::Building* camps[] = {build(home, Game::kBuildingArmyCamp, 10, 10),
                               build(home, Game::kBuildingArmyCamp, -20, 10),
                               build(home, Game::kBuildingArmyCamp, 10, -20)};
    ASSERT_TRUE(camps[0] && camps[1] && camps[2]);
    camps[0]->setBuildingObserver(&a);
    camps[1]->setBuildingObserver(&b);  // the third has no view
    home.clanDonate(40, 1);
    EXPECT_EQ(a.calls, std::vector<std::string>{"camp full hidden"});
    EXPECT_EQ(b.calls, std::vector<std::string>{"camp full hidden"});
    // The views are locals and end with this test, while the camps live on in the fixture's
    // village, so they are taken off here.
    camps[0]->setBuildingObserver(nullptr);
    camps[1]->setBuildingObserver(nullptr);
}

TEST_F(Clan, ASharedReplayCarriesItsWholeLog) {
    join(1);
    // There are two logs, and the second is shared, so the lookup has to go by id and not take the
    // first entry.
    protocol::user_battle_log_record_entry logs[2]{};
    logs[0].id = 7;
    logs[1].id = 8;
    logs[1].seed = 0xA1B2C3D4;
    // The name is filled to its last byte without a terminator, so the frame matches only if the
    // record is copied whole and not read as text.
    std::memset(logs[1].attacker.name, 'Z', sizeof logs[1].attacker.name);
    home.unserializeDefenseBattleLog(logs, 2);
    home.clanShareDefenseReplay(8, "look");
    ASSERT_EQ(sink.sent.size(), 1u);
    Bytes log(sizeof logs[1]);
    std::memcpy(log.data(), &logs[1], log.size());
    // The comment field of 32 bytes comes first, then the record exactly as it lies in memory.
    EXPECT_EQ(sink.sent[0], frame(0x0212, Out().text("look", 32).raw(log.data(), log.size())));
    engine::LogCapture capture;
    home.clanShareAttackReplay(8, "look");  // an attack log of that id is not held
    EXPECT_TRUE(capture.contains("not exist attack battle log:8"));
    EXPECT_EQ(sink.sent.size(), 1u);
}

// ---- texts within fields and frames ----

TEST_F(Clan, AClanNameOfTenChineseCharactersAndNotEleven) {
    // There is gold enough for the price, so the refusal below can come from the name alone.
    home.changeGoldCurrent(1000);
    engine::LogCapture log;
    // Eleven characters are 33 bytes, one more than the field of 32. The name is refused, not cut
    // as the longer texts below are, and nothing is sent.
    EXPECT_FALSE(home.establishClan(repeat(kHan, 11).c_str(), 1, "", 0, 0));
    EXPECT_TRUE(log.contains("clan name too long"));
    EXPECT_TRUE(sink.sent.empty());
    ASSERT_TRUE(home.establishClan(repeat(kHan, 10).c_str(), 1, "", 0, 0));
    ASSERT_EQ(sink.sent.size(), 1u);
    // The name field starts after the 4 bytes of length and id and ends at byte 36. Ten characters
    // fill 30 bytes and two zeros follow.
    EXPECT_EQ(Bytes(sink.sent[0].begin() + 4, sink.sent[0].begin() + 36), Out().text(repeat(kHan, 10), 32).b);
}

TEST_F(Clan, LongTextsAreCutAtACharacterWithinTheirLengthAndFrame) {
    join(1);
    struct Case {
        std::string text;
        size_t kept;  // bytes of the text that go
    };
    // The chat frame carries 65535 bytes: 10 of head and the zero leave 65524 for the text.
    for (const Case& c : {Case{std::string(70000, 'a'), 65524}, Case{repeat(kHan, 30000), 65523}}) {
        sink.sent.clear();
        home.clanChat(c.text.c_str());
        ASSERT_EQ(sink.sent.size(), 1u);
        const Bytes& f = sink.sent[0];
        // The head is the length word, the id, the uid of 4 bytes and the word for the text
        // length, 10 bytes together. Of 65524 bytes, 21841 whole characters fill 65523, and the
        // byte left over stays unused instead of taking part of a character.
        ASSERT_EQ(f.size(), 10 + c.kept + 1);
        EXPECT_EQ(f[0] | f[1] << 8, static_cast<int>(f.size()));
        // The text length counts the zero as well: 65524 bytes of text give 65525, which still
        // fits the word.
        EXPECT_EQ(f[8] | f[9] << 8, static_cast<int>(c.kept + 1));
        EXPECT_EQ(std::string(f.begin() + 10, f.end() - 1), c.text.substr(0, c.kept));
        EXPECT_EQ(f.back(), 0);
    }
    // The search name's length byte counts its zero: at most 254 bytes of name.
    for (const Case& c : {Case{std::string(300, 'o'), 254}, Case{repeat(kHan, 100), 252}}) {
        sink.sent.clear();
        home.googleClan(c.text.c_str(), 1);
        ASSERT_EQ(sink.sent.size(), 1u);
        const Bytes& f = sink.sent[0];
        ASSERT_EQ(f.size(), 9 + c.kept + 1);
        // 254 bytes and the zero give 255, the most that one byte can hold. For the Chinese name,
        // 84 whole characters make 252 bytes, and the next one would end at 255, past the limit of
        // 254.
        EXPECT_EQ(f[8], c.kept + 1);
        EXPECT_EQ(std::string(f.begin() + 9, f.end() - 1), c.text.substr(0, c.kept));
    }
    // A field takes what fits, cut at a character, without a terminator when full.
    sink.sent.clear();
    home.clanDonateRequest(repeat(kHan, 17).c_str());  // 51 bytes into 48
    ASSERT_EQ(sink.sent.size(), 1u);
    // Sixteen characters fill the 48 bytes exactly. The field starts at byte 6, after the head and
    // two single bytes.
    EXPECT_EQ(Bytes(sink.sent[0].begin() + 6, sink.sent[0].end()), Out().text(repeat(kHan, 16), 48).b);
}

// ---- the wait, the clan troops and the records ----

TEST_F(Clan, TheTroopRequestWaitCountsDownFromTheLastRequest) {
    // The clock is set well past zero because the times are unsigned: with a small now, taking 901
    // from it would wrap round to a huge number.
    clock.setWallEpochMillis(100000000);
    const uint32_t now = Game::nowtime();
    struct Case {
        uint32_t last;
        uint32_t left;
    };
    // The time left is 900 less the age of the last request: 300 ago leaves 600. From an age of
    // 900 on it is 0, and a request dated 50 ahead gives 900, not 950.
    for (const Case& c : {Case{now - 300, 600}, Case{now - 901, 0}, Case{now - 900, 0}, Case{now, 900},
                          Case{now + 50, 900}}) {
        home.unserializeClanDonateCountdown(c.last);
        EXPECT_EQ(home.getTroopRequestCountdown(), c.left) << now - c.last;
        // The castle is given the same wait, so its own countdown needs no second reckoning.
        EXPECT_EQ(castle->getDonationCountdown(), c.left);
    }
}

TEST_F(Clan, ClanTroopsAndDonationsReceived) {
    // Each record holds a type, a level and a count. Type 9 and level 7 of the barbarian have no
    // row in the small table, nor has type 5, so two barbarians remain and take a space of 2.
    const protocol::clan_troop_record_entry records[] = {{1, 1, 2}, {9, 1, 4}, {1, 7, 1}, {5, 1, 1}};
    engine::LogCapture log;
    home.unserializeClanTroops(records, 4);
    EXPECT_TRUE(log.contains("unknown clan troop:9,1"));
    EXPECT_TRUE(log.contains("unknown clan troop:1,7"));
    EXPECT_EQ(home.clanTroops().size(), 1u);
    EXPECT_EQ(home.getClanTroopHouseingSpace(), 2u);
    home.clanDonateReceive("Ode", 4, 1);  // a giant: 7 of 10
    EXPECT_EQ(home.getClanTroopHouseingSpace(), 7u);
    EXPECT_EQ(shown(), std::vector<std::string>{"prompt Ode gave a level 1 Giant"});
    // A second giant would need 7 + 5 = 12 of 10, so it is refused whole. The log gives the room,
    // the space in use and the space needed.
    home.clanDonateReceive("Ode", 4, 1);  // would be 12
    EXPECT_TRUE(log.contains("houseing space not enough:10,7, 5"));
    EXPECT_EQ(home.getClanTroopHouseingSpace(), 7u);
    home.destroyClanUnit(4, 1);
    // The first call removed the one giant held, so this one finds none and changes nothing.
    home.destroyClanUnit(4, 1);
    EXPECT_TRUE(log.contains("not exist clan troop:4,1"));
    EXPECT_FALSE(home.checkClanCastleFull());
}

struct Observer final : Game::IVillageObserver {
    void onClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* m, uint32_t count) override {
        // The ids are copied out during the call, so the test keeps no pointer into the records.
        for (uint32_t i = 0; i < count; ++i) members.push_back(uint32_t{m[i].uid});
        // The parameter hides the member of the same name, so the member has to be named through
        // this.
        this->code = code;
    }
    void onClanUpdate(protocol::clan_record_entry* clan) override { clans.push_back(uint32_t{clan->id}); }
    std::vector<uint32_t> members;
    std::vector<uint32_t> clans;
    uint32_t code = 0;
};

TEST_F(Clan, MembersComeOutSortedStablyByOrderNumber) {
    Observer o;
    home.registerVillageObserver(&o);
    const int16_t orders[] = {3, -1, 2, 3, 0, 2, -1};
    std::vector<protocol::clan_member_record_entry> members(std::size(orders));
    for (size_t i = 0; i < members.size(); ++i) {
        // The uid is the place of arrival counted from 1, so the result shows where each record
        // came from.
        members[i].uid = static_cast<uint32_t>(i + 1);
        members[i].order = orders[i];
    }
    home.notifyClanMemberResponse(6, members.data(), static_cast<uint32_t>(members.size()));
    EXPECT_EQ(o.code, 6u);
    // Members with the same order number stay as they arrived: 2 and 7 have -1, then comes 5 with
    // 0, 3 and 6 with 2, and 1 and 4 with 3.
    EXPECT_EQ(o.members, (std::vector<uint32_t>{2, 7, 5, 3, 6, 1, 4}));
    // The observer is a local and the village outlives it, so it is taken off before it goes.
    home.unregisterVillageObserver(&o);
}

TEST_F(Clan, TheRecordArrivesAndQuittingZeroesIt) {
    Observer o;
    home.registerVillageObserver(&o);
    protocol::clan_record_entry clan{};
    clan.id = 31;
    home.unserializeClanBase(clan);
    home.unserializeClanTitle(3);
    EXPECT_EQ(home.getClanId(), 31u);
    // Fields filled to their width are read within them.
    std::memset(clan.name, 'N', sizeof clan.name);
    // With no zero byte left in these fields, a read that looked for a terminator would run on
    // into whatever follows. The lengths 32, 64 and 33 checked below are the full widths.
    std::memset(clan.desc, 'D', sizeof clan.desc);
    std::memset(clan.leader, 'L', sizeof clan.leader);
    home.unserializeClanBase(clan);
    EXPECT_EQ(home.getClanName(), std::string(32, 'N'));
    EXPECT_EQ(home.getClanDesc(), std::string(64, 'D'));
    EXPECT_EQ(home.getClanLeader(), std::string(33, 'L'));
    home.quitClan();
    EXPECT_EQ(home.getClanId(), 0u);
    EXPECT_EQ(home.getClanTitle(), 0);
    // There is one call for each record that arrives and one for quitting, by which time the id is
    // 0 already. Setting the title makes no such call.
    EXPECT_EQ(o.clans, (std::vector<uint32_t>{31, 31, 0}));
    home.unregisterVillageObserver(&o);
}

TEST_F(Clan, TheDonorSlotsOfARequest) {
    protocol::clan_history_record_entry request{};
    protocol::clan_donate_body body{};
    body.donorCount = 2;
    // A slot holds a uid and the number given. The village's own uid is 77, so its answer comes
    // from the second slot.
    body.donors[0] = {12, 1};
    body.donors[1] = {77, 3};
    body.donors[2] = {77, 9};  // past the count
    // The body lies in the record as plain bytes, so every change to the local copy has to be
    // copied in again before the next question.
    std::memcpy(request.body, &body, sizeof body);
    EXPECT_EQ(home.getClanDonatorNumber(request), 3u);
    body.donorCount = 1;
    std::memcpy(request.body, &body, sizeof body);
    // With a count of 1 only the slot of donor 12 is looked at. The slot of 77 is still in the
    // bytes but no longer counts.
    EXPECT_EQ(home.getClanDonatorNumber(request), 0u);
    // 61 slots fit in the record; a count above is no list at all, not its first 61 slots.
    body.donorCount = 61;
    body.donors[60] = {77, 4};
    std::memcpy(request.body, &body, sizeof body);
    // All 61 slots are read now and three of them name 77, with 3, 9 and 4. The answer is the
    // first match, neither the sum 16 nor the last.
    EXPECT_EQ(home.getClanDonatorNumber(request), 3u);
    body.donorCount = 62;
    std::memcpy(request.body, &body, sizeof body);
    EXPECT_EQ(home.getClanDonatorNumber(request), 0u);
}

}  // namespace
