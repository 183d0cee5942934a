// The development server streams the fixture's village on the enter-game request and logs the
// construction requests it receives.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "ClanFixture.h"
#include "DevServer.h"
#include "ServerRecords.h"
#include "VillageFixture.h"

using namespace devserver;

namespace {

constexpr uint32_t kNow = 1700000000;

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
    explicit Running(DevServerOptions options) : server_((configure(options), options)) {
        started_ = server_.start();
        if (started_) thread_ = std::thread([this] { server_.run(stop_); });
    }
    ~Running() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    bool started() const { return started_; }
    uint16_t shardPort() const { return server_.shardPort(); }
    bool logged(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& l : lines_)
            if (l == line) return true;
        return false;
    }

private:
    void configure(DevServerOptions& o) {
        o.serverTime = [] { return kNow; };
        o.log = [this](const std::string& s) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(s);
        };
    }
    std::mutex mutex_;
    std::vector<std::string> lines_;
    DevServer server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    bool started_ = false;
};

Bytes enterGame(uint32_t uid, const std::string& uuid) {
    return Payload().u32(uid).text(uuid, 64).u32(0).u32(5);
}

// The frames the server answers the enter-game request with, up to the end of the stream.
std::vector<Bytes> enter(Peer& shard) {
    std::vector<Bytes> frames;
    if (!shard.send(0x0020, enterGame(10001, "device-1"))) return frames;
    while (auto f = shard.readFrame(5000)) {
        frames.push_back(*f);
        if (FrameView{&frames.back()}.id() == 0x00FF) break;
    }
    return frames;
}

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
    std::vector<Bytes> expected{plainFrame(0x0013, serverTime(kNow))};
    for (const StreamFrame& f : villageStream(village, StreamRole::Home, {"device-1", 10001}, kNow, false))
        expected.push_back(plainFrame(f.id, f.payload));
    ASSERT_NE(village.count(15), 0u);  // a clan castle: the player is in the fixture's clan
    for (const StreamFrame& f : clanStream(FixtureClan{}, kNow))
        expected.push_back(plainFrame(f.id, f.payload));
    expected.push_back(plainFrame(0x00FF, endOfStream(kNow)));
    EXPECT_EQ(frames, expected);
    char summary[160];
    std::snprintf(summary, sizeof summary,
                  "village: hall 9, %zu buildings (%zu walls), %zu obstacles, gold %u, elixir %u",
                  village.buildings.size(), village.count(2), village.obstacles.size(), village.gold(),
                  village.elixir());
    EXPECT_TRUE(running.logged(summary));

    // Construction requests are logged, a line each.
    ASSERT_TRUE(shard.send(0x0104, Payload().u16(400).u8(9).u8(3).u8(4)));
    ASSERT_TRUE(shard.send(0x0105, Payload().u16(7)));
    ASSERT_TRUE(shard.send(0x0013, {}));  // anything else stays unhandled
    for (int i = 0; i < 500 && !running.logged("shard: unhandled msg 0x0013 (4 bytes)"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(running.logged("shard: construct: building 400, type 9, x 3, y 4 (9 bytes)"));
    EXPECT_TRUE(running.logged("shard: upgrade: building 7 (6 bytes)"));
    EXPECT_TRUE(running.logged("shard: unhandled msg 0x0013 (4 bytes)"));
}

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
    ASSERT_GE(frames.size(), 5u);
    for (size_t i = 0; i < stream.size(); ++i)
        EXPECT_EQ(frames[frames.size() - 5 + i], plainFrame(stream[i].id, stream[i].payload));

    struct Case {
        uint16_t id;
        Bytes request;
        uint16_t push;
        size_t length;
    };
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

TEST(DevServer, StreamsTheNewPlayersVillageOrTheLoneEndOfStream) {
    struct Case {
        bool home, newPlayer;
        std::vector<uint16_t> ids;
    };
    const Case cases[] = {
        {true, true, {0x0013, 0x0023, 0x0024, 0x00FF}},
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

TEST(DevServer, WithoutTablesTheNewPlayersVillageIsStreamed) {
    DevServerOptions options;
    options.homeVillage = true;
    options.tablesDir = "/nonexistent";
    Running running(options);
    ASSERT_TRUE(running.started());
    EXPECT_TRUE(running.logged("cannot read /nonexistent/buildings.csv, streaming the new player's village"));
    Peer shard(connectTo(running.shardPort()));
    EXPECT_EQ(enter(shard).size(), 4u);
}

}  // namespace
