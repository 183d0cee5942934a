// The development server streams the fixture's village on the enter-game request and logs the
// construction requests it receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "ClanFixture.h"
#include "CommerceAnswers.h"
#include "DevServer.h"
#include "ServerLogs.h"
#include "ServerRecords.h"
#include "VillageFixture.h"

using namespace devserver;

namespace {

// Runs a development server inside the test process with a fixed clock, talks to it as a client
// over loopback and compares the frames and log lines that come back. Running owns the server, its
// thread and the captured log; a test opens a Peer to its shard port, and where the login stream
// matters calls enter to read it to its end, so that the next frame is an answer. A frame is a
// 16-bit total length and a 16-bit message id, both little-endian, then the payload, so an offset
// written 4 + n is payload offset n.
constexpr uint32_t kNow = 1700000000;

// Returns the connected descriptor, or -1 when the socket cannot be made or connected. The address
// and port are stored in network byte order, as the socket calls require.
int connectTo(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
    return fd;
}

// A server on its own thread, with its log lines kept.
class Running {
public:
    // The comma expression runs configure on the by-value copy before the server is constructed
    // from it, so the server receives the fixed clock and the log hook while the caller's options
    // stay unchanged.
    explicit Running(DevServerOptions options) : server_((configure(options), options)) {
        // Starting here rather than on the thread means that started(), shardPort() and the lines
        // logged during start can be used as soon as the constructor returns. The thread is
        // launched only after a successful start.
        started_ = server_.start();
        if (started_) thread_ = std::thread([this] { server_.run(stop_); });
    }
    // The thread uses the server, the stop flag and the captured lines, so it must be joined
    // before those members are destroyed. After a failed start there is no thread, hence the
    // joinable test.
    ~Running() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    bool started() const { return started_; }
    uint16_t shardPort() const { return server_.shardPort(); }
    BattleReport lastBattle() const { return server_.lastBattle(); }
    // Matches a whole line, so expected texts must be exact to the last character. The lock is
    // needed because the server's thread may be appending at the same moment.
    bool logged(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& l : lines_)
            if (l == line) return true;
        return false;
    }
    // Matches a part of a line, which is what a test needs to show that some text appears nowhere
    // in the log.
    bool mentions(const std::string& part) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

private:
    // Overwrites any clock or log hook the caller set. The log hook captures this, so the object
    // must stay at one address for as long as the server lives; the mutex member already rules out
    // copying and moving.
    void configure(DevServerOptions& o) {
        o.serverTime = [] { return kNow; };
        o.log = [this](const std::string& s) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(s);
        };
    }
    // The mutex and the lines are declared before the server because members are built in order
    // and destroyed in reverse: the log hook then has both to write to for the server's whole
    // lifetime.
    std::mutex mutex_;
    std::vector<std::string> lines_;
    DevServer server_;
    // Written by the test's thread and read by the server's, so it has to be atomic. It is passed
    // to run by reference, and setting it is how the destructor ends the loop.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    bool started_ = false;
};

Bytes enterGame(uint32_t uid, const std::string& uuid) {
    // The text fills a fixed field of 64 bytes, so the payload is 4 + 64 + 4 + 4 = 76 bytes
    // whatever the length of the device id.
    return Payload().u32(uid).text(uuid, 64).u32(0).u32(5);
}

// The frames the server answers the enter-game request with, up to the end of the stream.
std::vector<Bytes> enter(Peer& shard) {
    std::vector<Bytes> frames;
    if (!shard.send(0x0020, enterGame(10001, "device-1"))) return frames;
    // Ends at 0x00FF or as soon as no frame arrives, so a broken stream gives a shorter list
    // instead of a hang. Each frame is stored before its id is tested, which keeps the end marker
    // in the result.
    while (auto f = shard.readFrame(5000)) {
        frames.push_back(*f);
        if (FrameView{&frames.back()}.id() == 0x00FF) break;
    }
    return frames;
}

// Rebuilds the stream from the same fixture functions, options and seed that the server was given
// and compares the two lists as a whole, so a frame that is missing, extra, out of order or
// different by one byte fails the test.
TEST(DevServer, StreamsTheFixturesVillageOnEnterGame) {
    DevServerOptions options;
    options.homeVillage = true;
    options.village.seed = 5;
    Running running(options);
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    std::vector<Bytes> frames = enter(shard);

    FixtureTables tables;
    ASSERT_TRUE(tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV"));
    const FixtureVillage village = buildVillage(tables, options.village);
    // The expected list is assembled in sending order: server time, village, commerce, clan, mail,
    // battle logs, end of stream. A new part of the login stream has to be inserted here at the
    // place where the server sends it.
    std::vector<Bytes> expected{plainFrame(0x0013, serverTime(kNow))};
    for (const StreamFrame& f : villageStream(village, StreamRole::Home, {"device-1", 10001}, kNow, false))
        expected.push_back(plainFrame(f.id, f.payload));
    for (const StreamFrame& f : commerceStream(village)) expected.push_back(plainFrame(f.id, f.payload));
    ASSERT_NE(village.count(15), 0u);  // a clan castle: the player is in the fixture's clan
    for (const StreamFrame& f : clanStream(FixtureClan{}, kNow))
        expected.push_back(plainFrame(f.id, f.payload));
    for (const StreamFrame& f : mailStream(kNow)) expected.push_back(plainFrame(f.id, f.payload));
    // The fixture's raids, placed against the logout time, with their tapes.
    const uint32_t neighbour = options.firstUserId + 900;
    for (const StreamFrame& f :
         logStream(fixtureLogs(neighbour, options.village.seed + neighbour, kNow - village.awaySeconds),
                   10001, options.village.name))
        expected.push_back(plainFrame(f.id, f.payload));
    expected.push_back(plainFrame(0x00FF, endOfStream(kNow)));
    EXPECT_EQ(frames, expected);
    // The line is formatted from the locally built village because logged compares whole lines. It
    // has to fit in 159 characters, or snprintf would cut it and the comparison would fail.
    char summary[160];
    std::snprintf(summary, sizeof summary,
                  "village: hall 9, %zu buildings (%zu walls), %zu obstacles, gold %u, elixir %u",
                  village.buildings.size(), village.count(2), village.obstacles.size(), village.gold(),
                  village.elixir());
    EXPECT_TRUE(running.logged(summary));

    // Construction requests are logged, a line each.
    ASSERT_TRUE(shard.send(0x0104, Payload().u16(400).u8(9).u8(3).u8(4)));
    ASSERT_TRUE(shard.send(0x0105, Payload().u16(7)));
    // So are the training and research requests.
    ASSERT_TRUE(shard.send(0x0109, Payload().u16(12).u8(2)));
    ASSERT_TRUE(shard.send(0x0113, Payload().u16(14).u8(1)));
    ASSERT_TRUE(shard.send(0x0013, {}));  // anything else stays unhandled
    // These requests have no answer to wait for, so the log is polled, for at most 500 times 10
    // ms. The unhandled message was sent last on the same connection, so once its line appears the
    // lines of the earlier requests are there too.
    for (int i = 0; i < 500 && !running.logged("shard: unhandled msg 0x0013 (4 bytes)"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(running.logged("shard: construct: building 400, type 9, x 3, y 4 (9 bytes)"));
    EXPECT_TRUE(running.logged("shard: upgrade: building 7 (6 bytes)"));
    EXPECT_TRUE(running.logged("shard: train troop: barrack 12, troop 2 (7 bytes)"));
    EXPECT_TRUE(running.logged("shard: research finished: laboratory 14, type 1 (7 bytes)"));
    EXPECT_TRUE(running.logged("shard: unhandled msg 0x0013 (4 bytes)"));
}

// Checks the tail of the login stream frame by frame, then sends four clan requests and checks the
// id and the length of the one push that answers each.
TEST(DevServer, AnswersClanSearchMembersAndChatWithPushes) {
    DevServerOptions options;
    options.homeVillage = true;
    Running running(options);
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    const std::vector<Bytes> frames = enter(shard);
    const FixtureClan clan;
    const std::vector<StreamFrame> stream = clanStream(clan, kNow);
    ASSERT_EQ(stream.size(), 4u);
    EXPECT_EQ(stream[3].payload, Payload().u32(kNow - 300).bytes());  // a troop request 300 s ago
    // The clan, its mail, the battle logs and their tape lists, then the end of the stream.
    ASSERT_GE(frames.size(), 10u);
    // Counted from the end, because the number of village frames before the clan part is not fixed
    // here: four clan frames and the six ids listed below make ten. The size check above keeps
    // this unsigned subtraction from wrapping.
    const size_t at = frames.size() - 10;
    for (size_t i = 0; i < stream.size(); ++i)
        EXPECT_EQ(frames[at + i], plainFrame(stream[i].id, stream[i].payload));
    std::vector<uint16_t> ids;
    for (size_t i = at + stream.size(); i < frames.size(); ++i) ids.push_back(FrameView{&frames[i]}.id());
    EXPECT_EQ(ids, (std::vector<uint16_t>{0x0043, 0x003E, 0x003F, 0x0040, 0x0041, 0x00FF}));

    struct Case {
        uint16_t id;
        Bytes request;
        uint16_t push;
        size_t length;
    };
    // The byte before a search text is its length with the terminating zero, so "Oak" is sent with
    // 4. A search answer is 9 bytes plus 114 for each clan found, so "Elm", which matches nothing
    // yet, gives exactly 9. The member list is 14 bytes plus 56 for each member.
    const Case cases[] = {
        {0x0200, Payload().u32(9).u8(4).text("Oak", 4), 0x0201, 9 + 114},
        {0x0200, Payload().u32(9).u8(4).text("Elm", 4), 0x0201, 9},
        {0x020E, Payload().u32(clan.id).u32(3), 0x020F, 14 + 56 * clan.members.size()},
        {0x0210, Payload().u32(10001).u16(3).text("hi", 3), 0x0219, 408},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(shard.send(c.id, c.request));
        auto f = shard.readFrame(5000);
        ASSERT_TRUE(f.has_value());
        const FrameView v{&*f};
        EXPECT_EQ(v.id(), c.push);
        EXPECT_EQ(f->size(), c.length);
    }
    EXPECT_TRUE(running.logged("shard: clan request 0x0210, 1 pushes"));
}

// The clan screens' requests: a clan by id, the title changes and the kick-out as a clan event
// about the member and the new member list, a join as the joined clan's record.
TEST(DevServer, AnswersClanLookUpManagementAndJoin) {
    DevServerOptions options;
    options.homeVillage = true;
    Running running(options);
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    enter(shard);
    const FixtureClan clan;
    struct Case {
        uint16_t id;
        Bytes request;
        std::vector<uint16_t> pushes;
        size_t length;   // of the first push
        uint32_t first;  // the first push's 32-bit value at byte 8 (a found clan's id, an event's member)
        size_t members;  // the member list that follows (clan events)
    };
    // The server keeps its state from row to row, so the order matters: the member list still has
    // 4 entries after the two title changes and 3 after the kick-out. An unknown clan id such as
    // 77 gets a push of the usual 122 bytes with id 0, while an unknown member such as 99999 gets
    // no push at all. The event rows leave first at 0 because their member is taken from the
    // request.
    const Case cases[] = {
        {0x0202, Payload().u32(clan.other.id).u32(4848), {0x0203}, 122, clan.other.id, 0},
        {0x0202, Payload().u32(77).u32(4848), {0x0203}, 122, 0, 0},
        {0x020C, Payload().u32(20003).u8(3), {0x0219, 0x020F}, 408, 0, 4},
        {0x020D, Payload().u32(20003).u8(1), {0x0219, 0x020F}, 408, 0, 4},
        {0x020A, Payload().u32(20004), {0x0219, 0x020F}, 408, 0, 3},
        {0x020A, Payload().u32(99999), {}, 0, 0, 0},
        // The player joins as a member (title 1) who may ask for troops at once (last request 0).
        {0x0205, Payload().u32(clan.other.id), {0x003B, 0x003C, 0x0048}, 4 + 147, clan.other.id, 0},
    };
    // The event types expected of the three 0x0219 rows in table order: 11 for 0x020C, 12 for
    // 0x020D and 10 for 0x020A. The index moves on only when such an event is read, so a new event
    // row needs its type added at the same place.
    const uint8_t eventTypes[] = {11, 12, 10};
    size_t event = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(shard.send(c.id, c.request));
        // A row without pushes reads nothing. A push sent for it by mistake would be read as the
        // first frame of the next row and fail the id check there.
        for (size_t i = 0; i < c.pushes.size(); ++i) {
            auto f = shard.readFrame(5000);
            ASSERT_TRUE(f.has_value());
            const FrameView v{&*f};
            EXPECT_EQ(v.id(), c.pushes[i]);
            if (i == 0) {
                EXPECT_EQ(f->size(), c.length);
                if (v.id() == 0x0219) {
                    EXPECT_EQ(v.u8(4 + 43), eventTypes[event++]);
                    // The request is a bare payload without a header, so its member id is at
                    // offset 0, while in the pushed frame it is at payload offset 44.
                    EXPECT_EQ(v.u32(4 + 44), FrameView{&c.request}.u32(0));
                } else {
                    // In 0x0203 the clan id follows four other bytes of payload; in 0x003B it
                    // comes first.
                    EXPECT_EQ(v.u32(v.id() == 0x0203 ? 8 : 4), c.first);
                }
            } else if (v.id() == 0x003C) {
                // The whole frame, byte by byte: length 5, id 0x003C, and the single payload byte
                // holding title 1.
                EXPECT_EQ(*f, (Bytes{5, 0, 0x3C, 0, 1}));
            } else if (v.id() == 0x0048) {
                EXPECT_EQ(f->size(), 8u);
                EXPECT_EQ(v.u32(4), 0u);
            } else {
                // The member count is the 16-bit value at payload offset 8. It ends the 14-byte
                // head (4 + 8 + 2) that comes before the 56-byte entries.
                EXPECT_EQ(v.u16(8 + 4), c.members);
            }
        }
    }
    EXPECT_TRUE(running.logged("shard: clan request 0x0205, 3 pushes"));
    EXPECT_TRUE(running.logged("shard: clan request 0x020a, 0 pushes"));
}

// The ranks window's two rankings, a shared replay as a clan event and a search finding either
// clan; the login stream's two mails.
TEST(DevServer, AnswersTheRankingsASharedReplayAndASearchOfEitherClan) {
    DevServerOptions options;
    options.homeVillage = true;
    Running running(options);
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    enter(shard);
    const FixtureClan clan;
    // The player is in neither member list and is added as one more, since the player ranking has
    // a row for the player too.
    const size_t players = 1 + clan.members.size() + clan.other.members.size();
    ASSERT_EQ(mailStream(kNow).size(), 1u);
    // This view is laid over a payload and not a whole frame, so the mail count is read at offset
    // 0.
    EXPECT_EQ(FrameView{&mailStream(kNow)[0].payload}.u16(0), 2u);

    Bytes share = Payload().text("look", 32).bytes();
    // The text takes the first 32 bytes and the rest is zero. The resize must come before the next
    // line, as index 32 lies just past the text. Writing 7 into the lowest byte of a little-endian
    // 32-bit field makes the log id 7.
    share.resize(32 + 328, 0);
    share[32] = 7;  // the log id
    struct Case {
        uint16_t id;
        Bytes request;
        uint16_t push;
        size_t length;
    };
    // Both rankings start with 6 bytes, the header and a 16-bit count, followed by 72 bytes for
    // each player or 47 for each clan. The one-letter search matches both clans and so returns two
    // records of 114 bytes.
    const Case cases[] = {
        {0x0500, {}, 0x0501, 6 + 72 * players},
        {0x0502, {}, 0x0503, 6 + 47 * 2},
        {0x0211, share, 0x0219, 408},
        {0x0212, share, 0x0219, 408},
        {0x0200, Payload().u32(2).u8(9).text("Ironpine", 9), 0x0201, 9 + 114},
        {0x0200, Payload().u32(2).u8(2).text("i", 2), 0x0201, 9 + 2 * 114},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(shard.send(c.id, c.request));
        auto f = shard.readFrame(5000);
        ASSERT_TRUE(f.has_value());
        const FrameView v{&*f};
        EXPECT_EQ(v.id(), c.push);
        ASSERT_EQ(f->size(), c.length);
        if (c.id == 0x0500) {
            EXPECT_EQ(v.u16(4), players);
            EXPECT_EQ(v.u32(6), clan.other.members[0].uid);  // the most trophies first
        } else if (c.id == 0x0502) {
            EXPECT_EQ(v.u32(6), clan.id);  // the most points first
        } else if (c.push == 0x0219) {
            // The two share requests carry the same payload and differ in the event type they
            // produce. In the event the text is at payload offset 44 and fills 32 bytes, which
            // puts the log id at 44 + 32 = 76.
            EXPECT_EQ(v.u8(4 + 43), c.id == 0x0211 ? 13 : 14);
            EXPECT_EQ(v.text(4 + 44, 4), "look");
            EXPECT_EQ(v.u32(4 + 76), 7u);
        } else if (f->size() == 9 + 114) {
            // The clan record starts right after the 9-byte head. The search that finds both clans
            // is longer and does not reach this check.
            EXPECT_EQ(v.u32(9), clan.other.id);
        }
    }
    EXPECT_TRUE(running.logged("shard: clan request 0x0500, 1 pushes"));
}

// The clan windows' requests: the recommended list and a search, an edit, leaving, founding and
// the founded clan found by name, as the pushes and record fields they come back as.
TEST(DevServer, AnswersTheClanWindowsSearchEditLeaveAndFounding) {
    DevServerOptions options;
    options.homeVillage = true;
    Running running(options);
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    enter(shard);
    const FixtureClan clan;
    // The fields are sent in another order than the clan record holds them, so each needs its own
    // offset when it is read back from the push below.
    Bytes edit = Payload().u8(9).u32(400).text("Night raids", 64).u8(3).bytes();
    Bytes found = Payload().text("Elmwood", 32).u8(12).text("New here", 64).u8(2).u32(100).bytes();
    struct Case {
        uint16_t id;
        Bytes request;
        std::vector<uint16_t> pushes;
        size_t length;  // of the first push
    };
    // The rows build on each other: the player leaves one clan before founding another, and "Elm"
    // finds a clan only because the row before it founded Elmwood. An empty search text returns
    // both existing clans as the recommended list.
    const Case cases[] = {
        {0x0200, Payload().u32(1).u8(0).bytes(), {0x0201}, 9 + 2 * 114},
        {0x0200, Payload().u32(2).u8(5).text("Iron", 5), {0x0201}, 9 + 114},
        {0x020B, edit, {0x003B}, 4 + 147},
        {0x0209, {}, {0x021A}, 4},
        {0x0204, found, {0x003B, 0x003C}, 4 + 147},
        {0x0200, Payload().u32(2).u8(4).text("Elm", 4), {0x0201}, 9 + 114},
    };
    std::vector<Bytes> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(shard.send(c.id, c.request));
        // Every push of a row is read, even though only the first is kept; otherwise the second
        // push after the founding would be taken for the answer to the next search.
        for (size_t i = 0; i < c.pushes.size(); ++i) {
            auto f = shard.readFrame(5000);
            ASSERT_TRUE(f.has_value());
            EXPECT_EQ(FrameView{&*f}.id(), c.pushes[i]);
            if (i == 0) {
                EXPECT_EQ(f->size(), c.length);
                // Each row has at least one push, so the index in this list equals the row's index
                // in the table. The checks below depend on that.
                first.push_back(*f);
            }
        }
    }
    ASSERT_EQ(first.size(), 6u);
    // The search of "Iron": the neighbour clan; the edit: the fixture clan's new settings.
    EXPECT_EQ(FrameView{&first[1]}.u32(9), clan.other.id);
    // The offsets follow from the field widths: one byte at 36, the 64-byte text at 37, one byte
    // at 37 + 64 = 101 and the 32-bit value at 102.
    const FrameView edited{&first[2]};
    EXPECT_EQ(edited.u32(4), clan.id);
    EXPECT_EQ(edited.u8(4 + 36), 9);
    EXPECT_EQ(edited.text(4 + 37, 64), "Night raids");
    EXPECT_EQ(edited.u8(4 + 101), 3);
    EXPECT_EQ(edited.u32(4 + 102), 400u);
    // The founded clan: a new id, the name and settings asked for, one member.
    const FrameView founded{&first[4]};
    // The new clan is numbered one above the neighbour clan, so it cannot be confused with either
    // fixture clan.
    EXPECT_EQ(founded.u32(4), clan.other.id + 1);
    EXPECT_EQ(founded.text(4 + 4, 32), "Elmwood");
    EXPECT_EQ(founded.u8(4 + 36), 12);
    EXPECT_EQ(founded.u8(4 + 101), 2);
    EXPECT_EQ(founded.u16(4 + 110), 1);
    EXPECT_EQ(FrameView{&first[5]}.text(9 + 4, 32), "Elmwood");
    EXPECT_TRUE(running.logged("shard: clan request 0x0209, 1 pushes"));
}

// The chat panel's history (one event of every type), a donation to its troop request as the
// confirmation, the troop received and the request updated, and a join request answered.
TEST(DevServer, StreamsTheClanHistoryAndAnswersDonationsAndJoinRequests) {
    DevServerOptions options;
    options.homeVillage = true;
    Running running(options);
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    enter(shard);
    ASSERT_TRUE(shard.send(0x0217, {}));
    auto history = shard.readFrame(5000);
    ASSERT_TRUE(history.has_value());
    const FrameView h{&*history};
    EXPECT_EQ(h.id(), 0x0218);
    const size_t count = h.u16(4);
    // The head is the 4-byte header and a 16-bit count. Checking the size against the count first
    // keeps the loop below from reading past the frame.
    ASSERT_EQ(history->size(), 6 + count * sizeof(protocol::clan_history_record_entry));
    std::vector<uint8_t> types;
    uint32_t request = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 6 + i * sizeof(protocol::clan_history_record_entry);
        // The type is at offset 43 of an entry, the same place as in a single pushed event. Type
        // 15 is the troop request, and the id at the start of its entry is what the donations
        // below have to name.
        types.push_back(h.u8(at + 43));
        if (types.back() == 15) request = h.u32(at);
    }
    EXPECT_EQ(types, (std::vector<uint8_t>{1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15}));

    // The same player donates twice. The held amount goes from 5 to 10 and then to 15, while the
    // donor list keeps one entry whose count rises from 1 to 2 instead of gaining a second.
    for (uint8_t donors = 1; donors <= 2; ++donors) {
        ASSERT_TRUE(shard.send(0x0214, Payload().u32(request).u8(4).u8(1).u8(5)));
        std::vector<Bytes> pushes;
        // One donation causes three pushes in a fixed order, 0x0215, 0x0216 and 0x021B. All three
        // are read before any is checked, so the next round starts at its own answer.
        for (int i = 0; i < 3; ++i) {
            auto f = shard.readFrame(5000);
            ASSERT_TRUE(f.has_value());
            pushes.push_back(*f);
        }
        EXPECT_EQ(pushes[0], plainFrame(0x0215, Payload().u8(4).u8(1)));
        EXPECT_EQ(FrameView{&pushes[1]}.id(), 0x0216);
        // The troop received ends with the same two bytes that the confirmation carries, 4 and 1.
        EXPECT_EQ(Bytes(pushes[1].end() - 2, pushes[1].end()), (Bytes{4, 1}));
        const FrameView update{&pushes[2]};
        ASSERT_EQ(update.id(), 0x021B);
        ASSERT_EQ(pushes[2].size(), sizeof(protocol::clan_event_update));
        protocol::clan_event_update u{};
        // The struct covers the header as well, so the copy starts at the first byte of the frame
        // and the size check above compares with the whole frame. The event's body is raw bytes
        // and is copied into its own struct for the same field access.
        std::memcpy(&u, pushes[2].data(), sizeof u);
        protocol::clan_donate_body body{};
        std::memcpy(&body, u.event.body, sizeof body);
        EXPECT_EQ(uint32_t{u.event.id}, request);
        EXPECT_EQ(body.held, 5 + 5 * donors);
        EXPECT_EQ(body.capacity, 20);
        ASSERT_EQ(body.donorCount, 1);
        EXPECT_EQ(uint32_t{body.donors[0].uid}, 10001u);
        EXPECT_EQ(uint8_t{body.donors[0].count}, donors);
    }
    // More than the request still takes: nothing.
    ASSERT_TRUE(shard.send(0x0214, Payload().u32(request).u8(10).u8(1).u8(20)));
    // A refused donation sends nothing back, so its log line is the only sign that the server has
    // handled it.
    for (int i = 0; i < 500 && !running.logged("shard: clan request 0x0214, 0 pushes"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(running.logged("shard: clan request 0x0214, 0 pushes"));

    ASSERT_TRUE(shard.send(0x0206, Payload().u32(40001).u8(1)));
    auto answer = shard.readFrame(5000);
    ASSERT_TRUE(answer.has_value());
    // In an event the acting player's id is at payload offset 4, the type at 43, the id of the
    // other person at 44 and that person's name at 48. Here player 10001 accepts 40001, which
    // gives type 8.
    const FrameView a{&*answer};
    EXPECT_EQ(a.id(), 0x0219);
    EXPECT_EQ(answer->size(), 408u);
    EXPECT_EQ(a.u32(4 + 4), 10001u);
    EXPECT_EQ(a.u8(4 + 43), 8);
    EXPECT_EQ(a.u32(4 + 44), 40001u);
    EXPECT_EQ(a.text(4 + 48, 25), "Juno");
}

// Compares message ids only: a new player gets a short village of ten frames, and with no village
// at all the server time and the end marker are still sent. A fresh server is started for each
// case because the choice is made in its options.
TEST(DevServer, StreamsTheNewPlayersVillageOrTheLoneEndOfStream) {
    struct Case {
        bool home, newPlayer;
        std::vector<uint16_t> ids;
    };
    const Case cases[] = {
        {true, true, {0x0013, 0x0023, 0x0024, 0x0046, 0x0045, 0x004A, 0x0049, 0x004B, 0x0012, 0x00FF}},
        {false, false, {0x0013, 0x00FF}},
    };
    for (const Case& c : cases) {
        DevServerOptions options;
        options.homeVillage = c.home;
        options.newPlayer = c.newPlayer;
        Running running(options);
        ASSERT_TRUE(running.started());
        Peer shard(connectTo(running.shardPort()));
        std::vector<uint16_t> ids;
        for (const Bytes& f : enter(shard)) ids.push_back(FrameView{&f}.id());
        EXPECT_EQ(ids, c.ids);
    }
}

// Tables that cannot be read do not stop the server from starting. It falls back to the new
// player's village, although newPlayer is not set, and that stream has the ten frames listed in
// the test above.
TEST(DevServer, WithoutTablesTheNewPlayersVillageIsStreamed) {
    DevServerOptions options;
    options.homeVillage = true;
    options.tablesDir = "/nonexistent";
    Running running(options);
    ASSERT_TRUE(running.started());
    // No polling is needed, because the line is written during start, which has finished when
    // Running's constructor returns.
    EXPECT_TRUE(running.logged("cannot read /nonexistent/buildings.csv, streaming the new player's village"));
    Peer shard(connectTo(running.shardPort()));
    EXPECT_EQ(enter(shard).size(), 10u);
}

// Sends requests without entering the game first; the server answers them all the same. Each
// answer is compared byte for byte, and the two requests that cause a second push have it read off
// so that it does not shift the answers after it.
TEST(DevServer, AnswersClaimsAndPurchases) {
    DevServerOptions options;
    Running running(options);
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    struct Case {
        uint16_t request;
        Bytes payload;
        uint16_t answer;
        Bytes expected;
    };
    const Case cases[] = {
        {0x0700, Payload().u32(202).u32(1), 0x0701, Payload().u32(202).u32(1).u32(100).zeros(16)},
        {0x0121, Payload().u32(3), 0x0122, Payload().u32(3).u32(0)},
        {0x0127, Payload().text("CODE", 16), 0x0128, Payload().u32(1).u32(101).u32(1).zeros(8).u32(1000)},
        {0x0A03, {}, 0x0A04, Payload().u32(0)},
        {0x0A05, {}, 0x0A06, Payload().u32(1)},
        {0x0550, Payload().u32(2), 0x0551, Payload().u32(2).u32(0)},
        {0x0A10, {}, 0x0A11, {}},
        {0x0552, {}, 0x0553, Payload().u32(0).u32(10).u32(0)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(shard.send(c.request, c.payload));
        auto f = shard.readFrame(5000);
        ASSERT_TRUE(f.has_value()) << c.request;
        EXPECT_EQ(*f, plainFrame(c.answer, c.expected)) << c.request;
        if (c.request == 0x0700) {
            ASSERT_TRUE(shard.readFrame(5000).has_value());  // the new quest list
        }
        if (c.request == 0x0552) {
            ASSERT_TRUE(shard.readFrame(5000).has_value());  // the gem balance
        }
    }
    // The claim is followed by the quest list: the loot quest marked claimed, or the newbie chain
    // at its next step.
    struct Listed {
        uint32_t id, step;
        uint8_t claimed;
        uint16_t count;
    };
    // Claiming 202 leaves its entry at step 1 with the claimed byte set, in a list of 3. Claiming
    // step 1 of chain 1 moves that entry to step 2, unclaimed, in a list of 4.
    for (const auto& [chain, step, first] :
         {std::tuple{202u, 1u, Listed{202, 1, 1, 3}}, std::tuple{1u, 1u, Listed{1, 2, 0, 4}}}) {
        ASSERT_TRUE(shard.send(0x0700, Payload().u32(chain).u32(step)));
        // The first frame is the claim's own answer, whose content was checked in the table above;
        // the list comes after it.
        ASSERT_TRUE(shard.readFrame(5000).has_value());
        auto list = shard.readFrame(5000);
        ASSERT_TRUE(list.has_value());
        const FrameView v{&*list};
        EXPECT_EQ(v.id(), 0x0046);
        // Six bytes of header and count, then 18 bytes per quest: 60 bytes for 3 entries and 78
        // for 4. Within an entry the id is at 0, the step at 4 and the claimed byte at 13.
        ASSERT_EQ(list->size(), 6u + first.count * 18u);
        EXPECT_EQ(v.u32(6), first.id);
        EXPECT_EQ(v.u32(10), first.step);
        EXPECT_EQ((*list)[6 + 13], first.claimed);
    }
    ASSERT_TRUE(shard.send(0x0A00, {}));
    auto board = shard.readFrame(5000);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(FrameView{&*board}.id(), 0x0A01);
    // The header's 4 bytes, three 32-bit values and five slots of three 32-bit values each: 4 + 12
    // + 60 = 76.
    EXPECT_EQ(board->size(), 76u);
}

// The account requests succeed when well formed, and no password reaches the server's log.
TEST(DevServer, AnswersTheAccountRequestsWithoutLoggingThePassword) {
    DevServerOptions options;
    Running running(options);
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    struct Case {
        uint16_t request;
        Bytes payload;
        uint16_t answer;
        Bytes expected;
    };
    // Each row has a password of its own, so if one turns up in the log the failure message tells
    // which request put it there. The switch answers with a device id made from the account's
    // name.
    const Case cases[] = {
        {0x0017, Payload().text("chief", 96).text("pw-register", 16).text("555", 16).u32(0), 0x0018,
         Payload().u32(101).text("chief", 96)},
        {0x0019, Payload().text("chief", 96).text("pw-bind", 16).u32(0), 0x001A,
         Payload().u32(101).text("chief", 96)},
        {0x001B, Payload().text("other", 96).text("pw-switch", 16), 0x001C,
         Payload().u32(101).text("dev-device-other", 64)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(shard.send(c.request, c.payload));
        auto f = shard.readFrame(5000);
        ASSERT_TRUE(f.has_value()) << c.request;
        EXPECT_EQ(*f, plainFrame(c.answer, c.expected)) << c.request;
    }
    // A short request is not answered: the next answer is the one to the request after it.
    ASSERT_TRUE(shard.send(0x0019, Payload().text("chief", 20)));
    ASSERT_TRUE(shard.send(0x0121, Payload().u32(3)));
    auto f = shard.readFrame(5000);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(FrameView{&*f}.id(), 0x0122);
    for (const char* secret : {"pw-register", "pw-bind", "pw-switch"})
        EXPECT_FALSE(running.mentions(secret)) << secret;
}

// A store purchase is ordered, paid and credited by the pay table; purchases for gems answer the
// balance they leave.
TEST(DevServer, PlaysTheStoreAndAnswersTheGemBalance) {
    DevServerOptions options;
    Running running(options);
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    ASSERT_TRUE(shard.send(0x0B52, Payload().u32(1)));
    std::vector<Bytes> frames;
    // A missing frame is left out rather than stored, so the size check below stops the test
    // before any index is used.
    for (int i = 0; i < 3; ++i)
        if (auto f = shard.readFrame(5000)) frames.push_back(*f);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], plainFrame(0x0B53, Payload().u32(0).u32(1).text("dev-order-1", 64).zeros(64)));
    EXPECT_EQ(frames[1], plainFrame(0x0B06, Payload().zeros(4).u32(1)));
    ASSERT_EQ(FrameView{&frames[2]}.id(), 0x0102);
    // The balance is taken from the answer, so the test need not know what the player had before.
    // The later balances are counted from it: minus 10, then minus 10 + 5 = 15.
    const uint32_t paid = FrameView{&frames[2]}.u32(4);
    // This also guarantees that the unsigned subtractions in the table below cannot wrap.
    ASSERT_GE(paid, 60u);  // the first pack's gems
    struct Case {
        uint16_t request;
        Bytes payload;
        uint16_t answer;
        Bytes expected;
    };
    // The last value of each gem purchase is its price. An unknown product, 99, is refused with
    // status 1 and 128 zero bytes, so the refusal is as long as a granted order with its two
    // 64-byte fields.
    const Case cases[] = {
        {0x0115, Payload().u8(100).u32(100).u32(10), 0x0102, Payload().u32(paid - 10)},
        {0x011C, Payload().u32(86400).u32(5), 0x0102, Payload().u32(paid - 15)},
        {0x0B52, Payload().u32(99), 0x0B53, Payload().u32(1).u32(99).zeros(128)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(shard.send(c.request, c.payload));
        auto f = shard.readFrame(5000);
        ASSERT_TRUE(f.has_value()) << c.request;
        EXPECT_EQ(*f, plainFrame(c.answer, c.expected)) << c.request;
    }
    // A hero: the hero list holding it.
    ASSERT_TRUE(shard.send(0x090F, Payload().u32(1).u32(200)));
    auto heroes = shard.readFrame(5000);
    ASSERT_TRUE(heroes.has_value());
    EXPECT_EQ(FrameView{&*heroes}.id(), 0x0044);
}

// The prayer board the server keeps: a removal, the draw among the slots left, the claim of its
// row and the wait before the next free prayer, until the count-down is cleared.
TEST(DevServer, KeepsThePrayerBoardFromTheDealToTheClaim) {
    DevServerOptions options;
    Running running(options);
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    // Builds the expected 0x0A01 frame: prayers made, the wait, the drawn slot, then five slots as
    // number, removed flag and row. Slots are drawn and removed counting from 0 but listed from 1.
    // A drawn value of 5, one past the last slot, means that nothing is drawn, and removed is -1
    // when no slot is.
    auto deal = [](uint32_t made, uint32_t wait, uint32_t drawn, int removed) {
        Payload p;
        p.u32(made).u32(wait).u32(drawn);
        const uint32_t rows[5] = {1, 3, 5, 8, 13};
        for (uint32_t s = 0; s < 5; ++s)
            p.u32(s + 1).u32(static_cast<int>(s) == removed ? 1 : 0).u32(rows[s]);
        return plainFrame(0x0A01, p);
    };
    // Uses EXPECT because an ASSERT may only stand in a function returning void. When no frame
    // comes the result is empty, which is unequal to any expected frame, so the comparison still
    // fails.
    auto ask = [&](uint16_t id, Bytes payload = {}) {
        EXPECT_TRUE(shard.send(id, payload));
        return shard.readFrame(5000);
    };
    EXPECT_EQ(ask(0x0A00), deal(0, 0, 5, -1));
    // A removal and a cleared count-down have no answer; the next request's answer comes first.
    ASSERT_TRUE(shard.send(0x0A02, Payload().u32(0)));
    // With slot 0 removed the draw gives slot 1. That slot holds row 3, the value the claim
    // returns further down.
    EXPECT_EQ(ask(0x0A03), plainFrame(0x0A04, Payload().u32(1)));
    EXPECT_EQ(ask(0x0A00), deal(1, 0, 1, 0));  // the drawn reward waits
    EXPECT_EQ(ask(0x0A05), plainFrame(0x0A06, Payload().u32(3)));
    // The claim puts all slots back, leaves nothing drawn and starts a wait of 600.
    EXPECT_EQ(ask(0x0A00), deal(1, 600, 5, -1));
    ASSERT_TRUE(shard.send(0x0A07, {}));
    // Clearing the count-down resets the wait alone; the number of prayers made stays at 1.
    EXPECT_EQ(ask(0x0A00), deal(1, 0, 5, -1));
    EXPECT_TRUE(running.logged("shard: prayer slot 0 removed"));
    EXPECT_TRUE(running.logged("shard: prayer count-down cleared"));
}

}  // namespace

namespace {

// The frames of one answer, up to its end message.
std::vector<Bytes> answer(Peer& shard, uint16_t request, uint32_t value, uint16_t end) {
    std::vector<Bytes> frames;
    if (!shard.send(request, Payload().u32(value))) return frames;
    // Stops at the given end message, or when no frame comes. The end message is part of the
    // result, so comparing the list with the expected one also proves that the answer was
    // completed.
    while (auto f = shard.readFrame(5000)) {
        frames.push_back(*f);
        if (FrameView{&frames.back()}.id() == end) break;
    }
    return frames;
}

// Asks for another player's village in two ways and compares each answer with a village built
// locally from the same tables. It does not enter the game first.
TEST(DevServer, AnswersASearchAndAVisitWithFixtureVillages) {
    DevServerOptions options;
    options.village.seed = 5;
    Running running(options);
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    FixtureTables tables;
    ASSERT_TRUE(tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV"));
    struct Case {
        uint16_t request, end;
        uint32_t value, uid;
        StreamRole role;
    };
    // A search finds the server's next opponent; a visit streams the village of the user asked for.
    for (const Case& c : {Case{0x0400, 0x040F, 10001, 11001, StreamRole::Match},
                          Case{0x0600, 0x060F, 4242, 4242, StreamRole::Visit}}) {
        SCOPED_TRACE(c.request);
        VillageFixtureOptions village = options.village;
        // The seed is derived from the user id, so one user has the same village each time it is
        // asked for: 5 + 11001 = 11006 for the search and 5 + 4242 = 4247 for the visit.
        village.seed = options.village.seed + c.uid;
        village.name = "Neighbour";
        std::vector<Bytes> expected;
        for (const StreamFrame& f : villageStream(buildVillage(tables, village), c.role, {"", c.uid}, kNow))
            expected.push_back(plainFrame(f.id, f.payload));
        EXPECT_EQ(answer(shard, c.request, c.value, c.end), expected);
        std::vector<uint16_t> ids;
        for (const Bytes& f : expected) ids.push_back(FrameView{&f}.id());
        // An answer opens with the message numbered one above its request, 0x0401 for 0x0400 and
        // 0x0601 for 0x0600.
        EXPECT_EQ(ids.front(), c.request + 1);
        EXPECT_EQ(ids.back(), c.end);
    }
}

// Plays a whole battle as raw messages: begin, two deployments, one hit, end. None of them is
// answered here, so the log tells when the server is done, and the kept report is read after that.
TEST(DevServer, KeepsTheLastBattlesSeedDeploymentsAndResult) {
    Running running(DevServerOptions{});
    ASSERT_TRUE(running.started());
    Peer shard(connectTo(running.shardPort()));
    // The stakes are 25 to win and 12 to lose, the loss sent as the two's complement of -12. The
    // seed 0xA1B2C3D4 is 2712847316 in the decimal form of the log.
    ASSERT_TRUE(
        shard.send(0x0410, Payload().u32(11001).u32(25).u32(static_cast<uint32_t>(-12)).u32(0xA1B2C3D4)));
    for (uint32_t frame : {0u, 7u}) {
        Payload node;
        // A deployment is eleven 32-bit values. The second and third are floats given by their
        // bits, 0x42C80000 for 100.0 and 0x43480000 for 200.0, followed by kind 1, type 3, level 2
        // and five zeros.
        node.u32(frame).u32(0x42C80000).u32(0x43480000).u32(1).u32(3).u32(2);
        for (int i = 0; i < 5; ++i) node.u32(0);
        ASSERT_TRUE(shard.send(0x0412, node));
    }
    ASSERT_TRUE(shard.send(0x0413, Payload().u32(7).u32(250).u32(0).u32(250).u32(0).u8(50).u8(1)));
    ASSERT_TRUE(shard.send(0x0411, Payload().u8(50).u8(1).u8(8).u32(250).u32(0)));
    const std::string end = "shard: battle ends: 50%, 1 stars, trophies 8, gold 250, elixir 0, 2 deployments";
    // The end line is logged last, so waiting for it makes sure that the deployments and the hit
    // are in the report before lastBattle is called.
    for (int i = 0; i < 500 && !running.logged(end); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(running.logged(end));
    EXPECT_TRUE(running.logged("shard: battle begins: defender 11001, stakes 25/-12, seed 2712847316"));
    EXPECT_TRUE(running.logged("shard: deployment at frame 7: kind 1 type 3 level 2 at (100.0, 200.0)"));
    const BattleReport battle = running.lastBattle();
    EXPECT_EQ(battle.seed, 0xA1B2C3D4u);
    ASSERT_EQ(battle.deployments.size(), 2u);
    EXPECT_EQ(battle.deployments[1].frame, 7u);
    EXPECT_EQ(battle.deployments[1].x, 100.0f);
    EXPECT_EQ(battle.hits, 1u);
    EXPECT_TRUE(battle.ended);
    EXPECT_EQ(battle.trophies, 8);
}

}  // namespace

namespace {

// The frames up to and including `last`.
std::vector<Bytes> readUntil(Peer& shard, uint16_t last) {
    std::vector<Bytes> frames;
    // Ends at the wanted id or when nothing more arrives, so callers check the size or the ids
    // before relying on positions counted from the end.
    while (auto f = shard.readRequest(5000)) {
        frames.push_back(*f);
        if (FrameView{&frames.back()}.id() == last) break;
    }
    return frames;
}

std::vector<uint16_t> idsOf(const std::vector<Bytes>& frames) {
    std::vector<uint16_t> ids;
    for (const Bytes& f : frames) ids.push_back(FrameView{&f}.id());
    return ids;
}

// A server streaming the fixture's village to a client that has entered the game.
class Entered : public ::testing::Test {
protected:
    static DevServerOptions withVillage() {
        DevServerOptions o;
        o.homeVillage = true;
        return o;
    }
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test's body, so the tests can
        // take a running server for granted.
        ASSERT_TRUE(running.started());
        // The login stream is read and dropped, so that the first frame a test reads is the answer
        // to its own request.
        enter(shard);
    }
    // The order of these three members matters: the server is built from the options and the
    // connection from the server's port. Destruction runs the other way, so the connection goes
    // before the server is stopped.
    const DevServerOptions options = withVillage();
    Running running{options};
    Peer shard{connectTo(running.shardPort())};
};

// The logs of the stream, their replays with tapes, a replay it does not hold, and revenge.
TEST_F(Entered, ReplaysEveryLogItHoldsAndAnswersRevenge) {
    const uint32_t neighbour = options.firstUserId + 900;
    // Rebuilds the logs the server holds, which works because the user id, the seed and the logout
    // time, three hours before now, are the same on both sides.
    const auto fixture = fixtureLogs(neighbour, options.village.seed + neighbour, kNow - 3 * 3600);
    ASSERT_EQ(fixture.size(), 2u);
    EXPECT_LT(fixture[0].record.time, kNow - 3 * 3600);  // old news at login

    // The raid on the player: the player's village defends, the neighbour's attacks.
    ASSERT_TRUE(shard.send(0x0300, Payload().u32(neighbour).u32(10001).u32(1)));
    std::vector<Bytes> replay = readUntil(shard, 0x030F);
    const std::vector<uint16_t> ids = idsOf(replay);
    // The later checks index from the end, so the size has to be known first. The tape is the last
    // frame but one, directly before the end message 0x030F.
    ASSERT_GE(ids.size(), 5u);
    EXPECT_EQ(ids.front(), 0x0302);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x030A), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x0308), 1);  // the neighbour's clan troops
    EXPECT_EQ(ids[ids.size() - 2], 0x0309);
    EXPECT_EQ(replay[replay.size() - 2], plainFrame(0x0309, battleTape(20, fixture[0].tape)));
    EXPECT_TRUE(running.logged("shard: replay of log 1 (attacker 10901, defender 10001): streamed"));

    // Ids that do not match the log, and a log it does not hold.
    for (const Payload& request :
         {Payload().u32(neighbour).u32(10002).u32(1), Payload().u32(1).u32(2).u32(77)}) {
        // The first request names an existing log with the wrong defender, the second a log id
        // that is unknown. Comparing with a list of one id shows that nothing is streamed before
        // the refusal.
        ASSERT_TRUE(shard.send(0x0300, request));
        EXPECT_EQ(idsOf(readUntil(shard, 0x0310)), std::vector<uint16_t>{0x0310});
    }

    // Revenge on the raider: granted with the raider's village; on anyone else refused.
    ASSERT_TRUE(shard.send(0x0414, Payload().u32(neighbour).u32(1)));
    std::vector<Bytes> revenge = readUntil(shard, 0x040F);
    ASSERT_GE(revenge.size(), 3u);
    // The last value of the confirmation is the result, 0 for granted and 1 for refused. When
    // granted, the raider's village follows at once, starting with 0x0401 as after a search.
    EXPECT_EQ(revenge[0], plainFrame(0x0415, revengeConfirm(neighbour, 1, 0)));
    EXPECT_EQ(FrameView{&revenge[1]}.id(), 0x0401);
    // Log 2 is the player's own raid, so it gives no right to revenge on the neighbour. The
    // refusal comes alone, which is why reading stops at 0x0415 and not at the end of a village.
    ASSERT_TRUE(shard.send(0x0414, Payload().u32(neighbour).u32(2)));
    EXPECT_EQ(readUntil(shard, 0x0415)[0], plainFrame(0x0415, revengeConfirm(neighbour, 2, 1)));
}

// A battle after a search is kept as an attack log whose replay carries the battle's tape.
TEST_F(Entered, KeepsABattleAfterASearchAsAReplayableLog) {
    ASSERT_TRUE(shard.send(0x0400, Payload().u32(10001)));
    // The opponent's village must be read off first, or its frames would be taken for the attack
    // lists that follow the battle.
    readUntil(shard, 0x040F);
    const uint32_t opponent = options.firstUserId + 1000;
    // The node is zeroed, partly filled and sent as raw bytes. The same object is used for the
    // expected tape, so the fields left at zero have to come back unchanged as well.
    protocol::user_tape_node_record_entry node{};
    node.frame = 90;
    node.kind = 1;
    node.type = 1;
    node.level = 2;
    ASSERT_TRUE(
        shard.send(0x0410, Payload().u32(opponent).u32(30).u32(static_cast<uint32_t>(-10)).u32(4242)));
    ASSERT_TRUE(shard.send(0x0412, Payload().raw(&node, sizeof node)));
    ASSERT_TRUE(shard.send(0x0411, Payload().u8(55).u8(1).u8(9).u32(300).u32(200)));
    // The attack lists again: the fixture's raid by the player and the new log 100.
    const std::vector<Bytes> lists = readUntil(shard, 0x0040);
    EXPECT_EQ(idsOf(lists), (std::vector<uint16_t>{0x003E, 0x0040}));
    EXPECT_EQ(lists[1], plainFrame(0x0040, logIdList({2, 100})));

    // The player is now the attacker, so the ids stand the other way round than in the replay of
    // the neighbour's raid. The log id 100 is the one that the new attack list has just announced.
    ASSERT_TRUE(shard.send(0x0300, Payload().u32(10001).u32(opponent).u32(100)));
    const std::vector<Bytes> replay = readUntil(shard, 0x030F);
    ASSERT_GE(replay.size(), 2u);
    // The tape is compared whole, so it must hold this one deployment and nothing else, with the
    // fixed length the server gives to battles it records.
    EXPECT_EQ(replay[replay.size() - 2], plainFrame(0x0309, battleTape(kRecordedBattleSeconds, {node})));
}

}  // namespace
