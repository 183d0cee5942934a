// NetManager against loopback peers: configuration, the login-server login, the shard login,
// the request frames byte for byte, heartbeats and the per-frame poll.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <engine/files.h>
#include <engine/test/host.h>

#include "AppDelegate/NativeEntries.h"
#include "AppDelegate/PlatformHooks.h"
#include "Base/TimeUtil.h"
#include "DevServer.h"
#include "LoopbackPeer.h"
#include "NetManager/Frame.h"
#include "NetManager/MessageDispatch.h"
#include "NetManager/NetManager.h"
#include "NetManager/Scrambler.h"

using devserver::Bytes;
using devserver::FrameView;
using devserver::Payload;
using devserver::plainFrame;

namespace {

// Gives each test its own resource root in the host's writable directory, with valid uid.xml and
// version.xml files. The uid is 0, which lets the id from the login reply count; a nonzero one
// would override it. login.xml is left to the test, which must write it before NetManager::init
// reads it.
class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::files().setResourceRoot(host.writableDir());
        writeConf("uid.xml", "<root><node uid=\"0\"/></root>");
        writeConf("version.xml", "<root><node version=\"1.2.0\" download_url=\"http://dl.example\"/></root>");
    }
    // The message handler is global and the tests install lambdas that hold references to their
    // locals, so it must not outlive the test.
    void TearDown() override { Game::setMessageHandler({}); }

    // Opening the stream truncates the file, so a second call with the same name replaces the
    // earlier configuration.
    void writeConf(const std::string& name, const std::string& text) {
        std::string dir = host.writableDir() + "conf";
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/" + name) << text;
    }
    // Writes one loopback entry per port in the given order. The order matters, because the parity
    // of the clock picks the entry.
    void loginServers(std::initializer_list<uint16_t> ports) {
        std::string xml = "<root>";
        for (uint16_t p : ports) xml += "<login ip=\"127.0.0.1\" port=\"" + std::to_string(p) + "\"/>";
        writeConf("login.xml", xml + "</root>");
    }

    engine::test::TestHost host;
};

// A login server on a thread: accepts one client, reads 0x001F, runs `answer`, then leaves the
// connection in `peer` for the test's own thread.
struct LoginPeer {
    devserver::Listener listener;
    std::thread thread;
    devserver::Peer peer;
    std::optional<Bytes> request;

    // The listener opens in the constructor so that its port can be written to login.xml before
    // serve() is called.
    LoginPeer() { EXPECT_TRUE(listener.open()); }
    // A joinable thread may not be destroyed. Objects the answer captures by reference must
    // therefore be declared before the LoginPeer, so that they are still alive while this waits.
    ~LoginPeer() { join(); }
    // The thread writes `request` and `peer` without a lock, so a test may read them only after
    // join(). If no client connects within 5 s, both stay empty; if the request does not arrive,
    // `answer` is skipped but the connection is still handed over.
    void serve(std::function<void(devserver::Peer&)> answer) {
        thread = std::thread([this, answer] {
            devserver::Peer p(listener.accept(5000));
            if (!p.valid()) return;
            request = p.readRequest(5000);
            if (request) answer(p);
            peer = std::move(p);
        });
    }
    void join() {
        if (thread.joinable()) thread.join();
    }
};

}  // namespace

TEST_F(NetFixture, AGoodLoginReplyGivesTheShardAndTheUserId) {
    LoginPeer server;
    server.serve(
        [](devserver::Peer& p) { p.send(0x0016, devserver::loginReply(4242, "10.0.0.7", 6001, "1.2.3")); });
    // Must come before init(), which reads the server list from disk.
    loginServers({server.listener.port()});
    Game::NetManager nm;
    ASSERT_TRUE(nm.init("conf"));
    ASSERT_TRUE(nm.initVersionTable("conf", "version.xml"));
    ASSERT_TRUE(nm.loginLoginServer("device-0123456789"));
    server.join();

    // The request, byte for byte: uuid NUL-padded to 64, then 5.
    ASSERT_TRUE(server.request);
    // The tests send raw bytes built by wireFrame and compare what a reader returns with
    // plainFrame, which is the same message as it looks after receiving.
    Bytes expected = plainFrame(0x001F, Payload().text("device-0123456789", 64).u32(5));
    EXPECT_EQ(*server.request, expected);

    EXPECT_EQ(nm.getLoginUserId(), 4242u);
    // Equal to the login id only because uid.xml holds 0.
    EXPECT_EQ(nm.getUserId(), 4242u);
    in_addr a{};
    inet_pton(AF_INET, "10.0.0.7", &a);
    protocol::network_address shard = nm.getShard();  // packed: compare copies of the fields
    uint32_t ip = shard.ip;
    uint16_t port = shard.port;
    EXPECT_EQ(ip, a.s_addr);
    // The shard address is kept in network byte order, hence htons on the expected port and
    // inet_pton for the address.
    EXPECT_EQ(port, htons(6001));
    EXPECT_STREQ(nm.getServerVersion(), "1.2.3");
    EXPECT_STREQ(nm.getLocalVersion(), "1.2.0");
    // "1.2.3" counts as 65538 and the local "1.2.0" as 65535, so the server's version is the newer
    // one.
    EXPECT_TRUE(nm.hasNewVersion());
    EXPECT_STREQ(nm.getDownloadUrl(), "http://dl.example/5");
    EXPECT_EQ(nm.getUUID(), "device-0123456789");
    // The login connection stays open until the shard login replaces it.
    ASSERT_NE(nm.getConnection(), nullptr);
    EXPECT_TRUE(nm.getConnection()->usable());
}

TEST_F(NetFixture, FailedLoginReplies) {
    struct Case {
        const char* name;
        Bytes wire;
        const char* log;  // expected line, or null
    };
    Bytes shortReply = devserver::loginReply(4242, "127.0.0.1", 6001, "1.0.0");
    // The 60 bytes left of the payload plus the 4-byte frame header give the 64 in the expected
    // log line.
    shortReply.resize(60);
    const Case cases[] = {
        {"refused (user id 0)",
         devserver::wireFrame(0x0016, devserver::loginReply(0, "127.0.0.1", 6001, "1.0")), nullptr},
        {"error frame", devserver::wireFrame(0x0010, Payload().u8(4).u32(0)), nullptr},
        {"other id", devserver::wireFrame(0x0023, Payload().u32(1)), "receive error msg:35\n"},
        {"short reply", devserver::wireFrame(0x0016, shortReply), "short login reply:64\n"},
        {"closed without reply", {}, "login receive failure\n"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a line logged by an earlier one cannot satisfy the check.
        host.log().clear();
        LoginPeer server;
        server.serve([&](devserver::Peer& p) {
            // An empty `wire` stands for a server that hangs up after reading the request.
            if (c.wire.empty())
                p.close();
            else
                p.sendRaw(c.wire);
        });
        loginServers({server.listener.port()});
        Game::NetManager nm;
        ASSERT_TRUE(nm.init("conf"));
        EXPECT_FALSE(nm.loginLoginServer("dev")) << c.name;
        if (c.log) {
            EXPECT_TRUE(host.log().contains(c.log, false)) << c.name << "\n" << host.log().joined();
        }
        nm.shutdown();
    }
}

// One byte every 25 ms keeps the connection busy, so a timeout that restarted with each byte would
// never expire. With a 200 ms limit on the whole reply, the client gives up after roughly eight
// bytes.
TEST_F(NetFixture, ATricklingPeerFailsWithinTheDeadline) {
    std::atomic<size_t> sent{0};
    std::atomic<bool> stop{false};
    Bytes wire = devserver::wireFrame(0x0016, devserver::loginReply(4242, "127.0.0.1", 6001, "1.0.0"));
    // Declared after `wire`, `sent` and `stop`, so its destructor joins the thread before the
    // variables that thread uses go away.
    LoginPeer server;
    server.serve([&](devserver::Peer& p) {
        for (size_t i = 0; i < wire.size() && !stop; ++i) {
            if (!p.sendRaw({wire[i]})) break;
            sent = i + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    });
    loginServers({server.listener.port()});
    Game::NetManager nm;
    nm.setLoginDeadlineMillis(200);
    ASSERT_TRUE(nm.init("conf"));
    EXPECT_FALSE(nm.loginLoginServer("dev"));
    // Copied before anything else, because the server thread goes on sending until it sees `stop`.
    size_t sentWhenGivenUp = sent;
    stop = true;
    EXPECT_LT(sentWhenGivenUp, wire.size());
    EXPECT_TRUE(host.log().contains("login timeout\n", false)) << host.log().joined();
}

TEST_F(NetFixture, NoReachableLoginServerFails) {
    uint16_t port;
    {
        // Opening a listener yields a port that was free a moment ago; closing it at the end of
        // the block leaves a port where connecting is refused.
        devserver::Listener l;
        ASSERT_TRUE(l.open());
        port = l.port();
    }
    loginServers({port});
    Game::NetManager nm;
    ASSERT_TRUE(nm.init("conf"));
    EXPECT_FALSE(nm.loginLoginServer("dev"));
    EXPECT_TRUE(host.log().contains("unreachable login svr:127.0.0.1," + std::to_string(port)));
    EXPECT_TRUE(host.log().contains("login failure\n", false));
    // A failed login server leaves no connection behind, unlike a failed shard, which stays
    // current.
    EXPECT_EQ(nm.getConnection(), nullptr);
    EXPECT_FALSE(nm.active());
}

// An even nowtime() picks the first entry and an odd one the second. Only the chosen server
// answers, so a wrong pick would run into the 3 s deadline and fail the login.
TEST_F(NetFixture, TheLoginServerFollowsTheParityOfNowtime) {
    for (int odd = 0; odd < 2; ++odd) {
        LoginPeer first, second;
        LoginPeer& chosen = odd ? second : first;
        chosen.serve(
            [](devserver::Peer& p) { p.send(0x0016, devserver::loginReply(7, "127.0.0.1", 1, "1")); });
        loginServers({first.listener.port(), second.listener.port()});
        if (odd) host.clock().advance(1.0);
        // Checks the starting point: the test relies on the host clock beginning on an even second
        // and on the second round being one second later.
        ASSERT_EQ(Game::nowtime() % 2, static_cast<unsigned>(odd));
        Game::NetManager nm;
        nm.setLoginDeadlineMillis(3000);
        ASSERT_TRUE(nm.init("conf"));
        // The choice is made at login, not when the configuration is read.
        EXPECT_EQ(nm.getLoginServer(), nullptr);
        EXPECT_TRUE(nm.loginLoginServer("dev")) << "odd=" << odd;
        chosen.join();
        EXPECT_TRUE(chosen.request.has_value());
        // The server used stays known after the clock moves on (the intranet flag reads it).
        host.clock().advance(1.0);
        ASSERT_NE(nm.getLoginServer(), nullptr);
        // The clock has moved to the other parity by now, so a choice computed afresh would name
        // the other server's port.
        EXPECT_EQ(ntohs(nm.getLoginServer()->port), chosen.listener.port());
        host.clock().advance(1.0);  // back to the parity this loop started from
    }
}

TEST_F(NetFixture, Configuration) {
    struct Case {
        const char* login;
        bool ok;
        const char* log;
    } cases[] = {
        // A dotted domain goes through the same lookup without needing /etc/hosts or DNS.
        {"<root><login ip=\"0.0.0.0\" port=\"9701\" domain=\"127.0.0.1\"/></root>", true, nullptr},
        {"<root><login port=\"9701\" domain=\"127.0.0.1\"/></root>", true, nullptr},
        {"<root><login port=\"9701\"/></root>", false, "ip and domain MUST config one at least"},
        {"<root><login port=\"1\" domain=\"no-such-host.invalid\"/></root>", false,
         "domain config error:no-such-host.invalid"},
        {"", false, "not found `root` node\n"},
        {"<root><login ip=\"127.0.0.1\" port=\"9701\"/><login ip=\"127.0.0.2\" port=\"9702\"/></root>", true,
         nullptr},
        // A port that does not fit 16 bits is refused, not wrapped to another port.
        {"<root><login ip=\"127.0.0.2\" port=\"75237\"/><login ip=\"127.0.0.2\" port=\"0\"/>"
         "<login ip=\"127.0.0.2\" port=\"-1\"/><login ip=\"127.0.0.1\" port=\"9701\"/></root>",
         true, "login port out of range:75237, entry skipped\n"},
        // Past 32 bits (it wrapped to 9771 once) and trailing garbage: refused, logged as written.
        {"<root><login ip=\"127.0.0.2\" port=\"4294977067\"/><login ip=\"127.0.0.2\" port=\"9771x\"/>"
         "<login ip=\"127.0.0.1\" port=\"9701\"/></root>",
         true, "login port out of range:4294977067, entry skipped\n"},
        {"<root><login ip=\"127.0.0.2\" port=\"9771x\"/><login ip=\"127.0.0.1\" port=\"9701\"/></root>", true,
         "login port out of range:9771x, entry skipped\n"},
    };
    for (const Case& c : cases) {
        host.log().clear();
        writeConf("login.xml", c.login);
        Game::NetManager nm;
        EXPECT_EQ(nm.init("conf"), c.ok) << c.login;
        if (c.log) {
            EXPECT_TRUE(host.log().contains(c.log, false)) << c.login << "\n" << host.log().joined();
        }
        // An entry that is refused or cannot be resolved makes init() fail without marking the
        // file as broken; only the row without a root node does that.
        EXPECT_EQ(nm.getBrokenConfig() != nullptr, std::string(c.login).empty()) << c.login;
        if (c.ok) {
            ASSERT_FALSE(nm.getLoginServers().empty());
            // The address tells a skipped entry from a wrapped one: 75237 - 65536 = 9701 is the
            // very port expected below, but that entry carries 127.0.0.2.
            EXPECT_EQ(ntohl(nm.getLoginServers()[0].ip), 0x7F000001u) << c.login;
            EXPECT_EQ(ntohs(nm.getLoginServers()[0].port), 9701);
        }
    }
    // login.xml still holds the last row here, and the table can be loaded on its own, without
    // init().
    EXPECT_EQ(Game::NetManager().initLoginTable("conf", "login.xml"), true);

    // uid.xml is required; the fixed uid wins over every other id.
    writeConf("login.xml", "<root/>");
    writeConf("uid.xml", "<root/>");
    host.log().clear();
    Game::NetManager broken;
    EXPECT_FALSE(broken.init("conf"));
    EXPECT_TRUE(host.log().contains("not found `node` node\n", false));
    EXPECT_STREQ(broken.getBrokenConfig(), "uid.xml");
    writeConf("uid.xml", "<root><node uid=\"99\"/></root>");
    Game::NetManager nm;
    EXPECT_TRUE(nm.init("conf"));
    // No login has taken place, so the id comes straight from uid.xml.
    EXPECT_EQ(nm.getUserId(), 99u);

    writeConf("version.xml", "<root><node download_url=\"x\"/></root>");
    host.log().clear();
    EXPECT_FALSE(nm.initVersionTable("conf", "version.xml"));
    EXPECT_TRUE(host.log().contains("not found `version` property\n", false));
    writeConf("version.xml", "<root><node version=\"1.0\"/></root>");
    EXPECT_FALSE(nm.initVersionTable("conf", "version.xml"));
    EXPECT_TRUE(host.log().contains("not found `download url` property\n", false));
    // The text is 19 characters or more and is cut instead of refused: eight digits and seven dots
    // make the 15 that remain.
    writeConf("version.xml", "<root><node version=\"1.2.3.4.5.6.7.8.9.10\" download_url=\"u\"/></root>");
    EXPECT_TRUE(nm.initVersionTable("conf", "version.xml"));
    EXPECT_STREQ(nm.getLocalVersion(), "1.2.3.4.5.6.7.8");  // 15 characters kept
}

TEST_F(NetFixture, ReadingTheConfigurationAgainDoesNotGrowTheServerList) {
    loginServers({9701, 9702});
    Game::NetManager nm;
    // Every load replaces the list. If entries were appended, the three loads would leave six
    // servers where two are configured.
    ASSERT_TRUE(nm.init("conf"));
    ASSERT_TRUE(nm.init("conf"));  // a relogin's loading sequence
    ASSERT_TRUE(nm.initLoginTable("conf", "login.xml"));
    ASSERT_EQ(nm.getLoginServers().size(), 2u);
    EXPECT_EQ(ntohs(nm.getLoginServers()[1].port), 9702);
}

TEST_F(NetFixture, AConfigurationWithoutADirectoryFailsWithoutACrash) {
    host.log().clear();
    Game::NetManager nm;
    // A null directory is treated like a file without a root node. The scrambler key is more
    // lenient: loading it from null arguments succeeds and leaves the default key in place.
    EXPECT_FALSE(nm.init(nullptr));
    EXPECT_TRUE(host.log().contains("not found `root` node\n", false)) << host.log().joined();
    EXPECT_TRUE(Game::loadScramblerKey(nullptr, nullptr));
    EXPECT_EQ(Game::scramblerKey(), Game::kDefaultScramblerKey);
}

// Uses the bare TEST with its own host, because NetFixture would put generated files in place of
// the shipped ones. With a single server, the parity of the clock makes no difference.
TEST(NetManager, ShippedConfigurationPointsAtLoopback) {
    engine::test::TestHost host;
    engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
    Game::NetManager nm;
    ASSERT_TRUE(nm.init("conf"));
    ASSERT_TRUE(nm.initVersionTable("conf", "version.xml"));
    ASSERT_EQ(nm.getLoginServers().size(), 1u);
    EXPECT_EQ(ntohl(nm.getLoginServers()[0].ip), 0x7F000001u);
    EXPECT_EQ(nm.getUserId(), 0u);
    EXPECT_EQ(Game::scramblerKey(), Game::kDefaultScramblerKey);
}

// Each dot multiplies the value so far by 255 before the next number is added: "1.2.3" gives (1 x
// 255 + 2) x 255 + 3 = 65538, and an empty part counts as 0. A version with fewer parts therefore
// ranks lower, so "1.3" (258) is below "1.2.0" (65535).
TEST(NetManager, VersionNumbers) {
    struct Case {
        const char* text;
        unsigned value;
    } cases[] = {{"1.2.3", 65538}, {"1.3", 258}, {"1.2.0", 65535}, {"", 0}, {"7", 7}, {"1..2", 65027}};
    for (const Case& c : cases) EXPECT_EQ(Game::NetManager::getVersion(c.text), c.value) << c.text;
    EXPECT_GT(Game::NetManager::getVersion("1.2.10"), Game::NetManager::getVersion("1.2.9"));
    EXPECT_LT(Game::NetManager::getVersion("1.3"), Game::NetManager::getVersion("1.2.0"));
}

TEST(NetManager, UserIds) {
    engine::test::TestHost host;
    Game::NetManager nm;
    EXPECT_EQ(nm.getUserId(), 0u);
    nm.setUserId(5, 777);
    // The channel number sits above the low 25 bits: 5 x 33,554,432 + 777 = 167,772,937, which is
    // a000309 in hexadecimal, as the log line shows.
    EXPECT_EQ(nm.getChannelUserId(), 5u * (1u << 25) + 777u);
    EXPECT_EQ(nm.getUserId(), 5u * (1u << 25) + 777u);
    EXPECT_TRUE(host.log().contains("setUserId:167772937, a000309\n", false)) << host.log().joined();
}

TEST(NetManager, WithoutAConnectionRequestsAreDroppedWithTheLine) {
    engine::test::TestHost host;
    Game::NetManager nm;
    nm.heartbeat();
    nm.registerName("abc");
    nm.registerGender(1);
    // One line for each of the three calls above. The channel logins below are dropped in silence
    // instead.
    EXPECT_EQ(host.log().count("############## NETWORK UNAVAILABLE ############", false), 3u);
    host.log().clear();
    nm.android_quorbel_login(1, "secret-token", false);
    nm.android_trevix_login("secret-token", true);
    nm.android_mova_login("a", "b", false);
    EXPECT_TRUE(host.log().records().empty());
    // Fails for want of a connection; with one, having no content table counts as success.
    EXPECT_FALSE(nm.updateContent());
    EXPECT_FALSE(nm.active());
    nm.update();  // no connection: nothing happens
}

namespace {

class NetRequests : public NetFixture {
public:
    // loginServers is protected in the fixture, and Connected is not derived from it, so it needs
    // this public way in.
    void loginServersPublic(std::initializer_list<uint16_t> ports) { loginServers(ports); }
};

// A NetManager logged in at a loopback login server whose connection the test then reads.
struct Connected {
    // Declared before `nm`, so the client is destroyed first and the server's side of the
    // connection last.
    LoginPeer server;
    Game::NetManager nm;
    // The order is fixed: the server listens, login.xml names its port, init() reads it, `tweak`
    // adjusts the manager, and only then does the login run. The final join hands server.peer over
    // to the test's thread.
    explicit Connected(NetRequests& f, std::function<void(Game::NetManager&)> tweak = {}) {
        server.serve(
            [](devserver::Peer& p) { p.send(0x0016, devserver::loginReply(1, "127.0.0.1", 1, "1")); });
        f.loginServersPublic({server.listener.port()});
        EXPECT_TRUE(nm.init("conf"));
        if (tweak) tweak(nm);
        EXPECT_TRUE(nm.loginLoginServer("dev"));
        server.join();
    }
    // Returns nothing when no frame arrives in time, so a short wait serves to check that nothing
    // was sent.
    std::optional<Bytes> next(int ms = 2000) { return server.peer.readFrame(ms); }
};

}  // namespace

TEST_F(NetRequests, ChannelLoginAndAccountFramesByteForByte) {
    Connected c(*this);
    std::string token64(70, 't');  // longer than the field: cut to 64, no terminator
    struct Case {
        const char* name;
        std::function<void()> call;
        Bytes expected;
    };
    // Every flag travels as a 32-bit 0 or 1 after the strings. The long name has 26 characters for
    // a 25-byte field, so its last letter is lost and no terminator is sent.
    const Case cases[] = {
        {"trevix", [&] { c.nm.android_trevix_login("tok", true); },
         plainFrame(0x0B10, Payload().text("tok", 64).u32(1))},
        {"tebbin", [&] { c.nm.android_tebbin_login(token64.c_str(), false); },
         plainFrame(0x0B30, Payload().text(token64, 64).u32(0))},
        {"pellorin", [&] { c.nm.android_pellorin_login(0x01020304, "p", true); },
         plainFrame(0x0B20, Payload().u32(0x01020304).text("p", 64).u32(1))},
        {"orlak", [&] { c.nm.android_orlak_login(9, "o", false); },
         plainFrame(0x0B40, Payload().u32(9).text("o", 64).u32(0))},
        {"quorbel", [&] { c.nm.android_quorbel_login(123456, "quorbel-token", false); },
         plainFrame(0x0B50, Payload().u32(123456).text("quorbel-token", 64).u32(0))},
        {"mova", [&] { c.nm.android_mova_login("first", "second", true); },
         plainFrame(0x0B80, Payload().text("first", 64).text("second", 64).u32(1))},
        {"register name", [&] { c.nm.registerName("Chieftain-Of-The-Long-Name"); },
         plainFrame(0x0100, Payload().text("Chieftain-Of-The-Long-Name", 25))},
        {"register gender", [&] { c.nm.registerGender(1); }, plainFrame(0x0101, Payload().u8(1))},
    };
    // Each frame is read before the next call, so a missing or extra frame is reported under the
    // right name.
    for (const Case& k : cases) {
        k.call();
        auto got = c.next();
        ASSERT_TRUE(got) << k.name;
        EXPECT_EQ(*got, k.expected) << k.name;
    }
    EXPECT_FALSE(host.log().contains("quorbel-token")) << "tokens are never logged";
}

TEST_F(NetRequests, ContentDigests) {
    Connected c(*this);
    // No table: nothing sent, success.
    EXPECT_TRUE(c.nm.updateContent());
    std::vector<Game::ContentFile> rows;
    // The source returns a copy of `rows` whenever it is asked, so changing the vector later
    // changes what the next updateContent() sends.
    c.nm.setContentRecordSource([&] { return std::optional(rows); });
    EXPECT_TRUE(c.nm.updateContent());
    // A table that exists but has no rows is still sent, with a count of 0, whereas a missing
    // table sends nothing.
    auto empty = c.next();
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, plainFrame(0x0BA0, Payload().u16(0)));  // 6 bytes

    Game::ContentFile a{11, "building.csv", {}};
    for (int i = 0; i < 16; ++i) a.digest[i] = static_cast<uint8_t>(i);
    Game::ContentFile missing{0, "troop.csv", {}};
    Game::ContentFile b{12, std::string(40, 'n'), {}};
    b.digest.fill(0xEE);
    // The middle row, whose first field is 0, is left out of the frame, and the count is 2 to
    // match. The 40-character name of the last row is cut to 32.
    rows = {a, missing, b};
    EXPECT_TRUE(c.nm.updateContent());
    auto got = c.next();
    ASSERT_TRUE(got);
    Bytes expected = plainFrame(0x0BA0, Payload()
                                            .u16(2)
                                            .text("building.csv", 32)
                                            .raw(a.digest.data(), 16)
                                            .text(std::string(32, 'n'), 32)
                                            .raw(b.digest.data(), 16));
    EXPECT_EQ(got->size(), 6u + 48u * 2u);
    EXPECT_EQ(*got, expected);
}

// The heartbeat follows the host clock, which moves only when the test advances it. The 50 ms
// waits are real time and only give a wrongly sent frame the chance to arrive.
TEST_F(NetRequests, HeartbeatOnTheThirdWholeSecondAndNotBefore) {
    Connected c(*this);
    unsigned start = Game::nowtime();
    c.nm.update();  // stamps the time
    for (int s = 1; s <= 2; ++s) {
        host.clock().advance(1.0);
        c.nm.update();
        EXPECT_FALSE(c.next(50)) << "a heartbeat after " << s << " s";
    }
    host.clock().advance(1.0);
    c.nm.update();
    auto hb = c.next();
    ASSERT_TRUE(hb);
    EXPECT_EQ(*hb, plainFrame(0x0011, Payload().u32(start + 3)));
    // The clock has not moved since the heartbeat, so another update in the same second must not
    // repeat it.
    c.nm.update();
    EXPECT_FALSE(c.next(50));
}

TEST_F(NetRequests, UpdateDispatchesEveryFrameAndNoticesAClosedPeer) {
    Connected c(*this);
    std::vector<Bytes> seen;
    Game::setMessageHandler([&](const uint8_t* f, size_t n) { seen.emplace_back(f, f + n); });
    // Two frames go out in a single write, so they can arrive in one read and update() has to
    // split them.
    Bytes both = devserver::wireFrame(0x0013, Payload().u32(5));
    Bytes more = devserver::wireFrame(0x0BA2, {});
    both.insert(both.end(), more.begin(), more.end());
    c.server.peer.sendRaw(both);
    for (int i = 0; i < 200 && seen.size() < 2; ++i) {
        c.nm.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], plainFrame(0x0013, Payload().u32(5)));
    EXPECT_EQ(seen[1], plainFrame(0x0BA2, {}));

    // With no handler, a frame is logged by its decimal id: 0x0777 is 1911.
    Game::setMessageHandler({});
    c.server.peer.send(0x0777, {});
    for (int i = 0; i < 200 && !host.log().contains("unhandled msg:1911\n", false); ++i) {
        c.nm.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(host.log().contains("unhandled msg:1911\n", false));

    c.server.peer.close();
    // The closed peer is noticed by polling, within 200 rounds of 2 ms. After that, a request is
    // dropped with the same line as if there had never been a connection.
    for (int i = 0; i < 200 && c.nm.active(); ++i) {
        c.nm.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(c.nm.active());
    EXPECT_TRUE(host.log().contains("Connection lost:")) << host.log().joined();
    host.log().clear();
    c.nm.heartbeat();
    EXPECT_TRUE(host.log().contains("############## NETWORK UNAVAILABLE ############"));
}

TEST_F(NetRequests, AHandlerMayShutTheConnectionDown) {
    Connected c(*this);
    int calls = 0;
    // The handler runs inside update(), so this removes the connection while its frames are being
    // dispatched. The second frame, sent in the same write, must then be discarded: one call, not
    // two.
    Game::setMessageHandler([&](const uint8_t*, size_t) {
        ++calls;
        c.nm.shutdown();
    });
    Bytes both = devserver::wireFrame(0x0010, Payload().u8(4).u32(0));
    Bytes more = devserver::wireFrame(0x0010, Payload().u8(4).u32(0));
    both.insert(both.end(), more.begin(), more.end());
    c.server.peer.sendRaw(both);
    for (int i = 0; i < 200 && calls == 0; ++i) {
        c.nm.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c.nm.getConnection(), nullptr);
}

TEST_F(NetFixture, TheWholeLoginExchangeAgainstTheDevelopmentServer) {
    devserver::DevServerOptions options;
    // A fixed time makes the nowtime() check after the 0x0013 message exact.
    options.serverTime = [] { return 1767225700u; };
    options.log = [](const std::string&) {};
    devserver::DevServer server(options);
    ASSERT_TRUE(server.start());
    std::atomic<bool> stop{false};
    std::thread serving([&] { server.run(stop); });

    loginServers({server.loginPort()});
    Game::NetManager nm;
    ASSERT_TRUE(nm.init("conf"));
    ASSERT_TRUE(nm.initVersionTable("conf", "version.xml"));
    ASSERT_TRUE(nm.loginLoginServer("device-1"));
    EXPECT_EQ(nm.getLoginUserId(), 10001u);
    EXPECT_FALSE(nm.hasNewVersion());
    // Replaces the login connection, so everything sent from here on goes to the shard.
    ASSERT_TRUE(nm.loginShardServer());
    EXPECT_TRUE(
        host.log().contains("success to attach shard svr:127.0.0.1," + std::to_string(server.shardPort())));

    std::vector<uint16_t> ids;
    Game::setMessageHandler([&](const uint8_t* f, size_t n) {
        Game::FrameReader r(f, n);
        ids.push_back(r.id());
        // Offsets count from the start of the frame, header included: 4 is the first payload word
        // and 8 the second. The second word of 0x0B51 is 777, which setUserId combines with
        // channel 5.
        if (r.id() == 0x0B51) nm.setUserId(5, r.u32(8));
        if (r.id() == 0x0013) Game::syncServerTime(r.u32(4));
    });
    nm.setContentRecordSource([] {
        return std::optional(std::vector<Game::ContentFile>{{1, "building.csv", {}}});
    });
    ASSERT_TRUE(nm.updateContent());
    nm.android_quorbel_login(0, "token", false);
    // Updates until the newest message has the wanted id, for at most 500 x 2 ms = 1 s. Giving up
    // is not reported here; the checks that follow would fail.
    auto pump = [&](uint16_t until) {
        for (int i = 0; i < 500 && (ids.empty() || ids.back() != until); ++i) {
            nm.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    pump(0x0B51);
    EXPECT_EQ(nm.getUserId(), 5u * (1u << 25) + 777u);

    auto enter = protocol::headed<protocol::enter_game_request>(protocol::MSG_ENTER_GAME);
    // Needs the id set by the 0x0B51 handler, which is why that reply is pumped in first.
    enter.uid = nm.getUserId();
    Game::copyField(enter.uuid, sizeof enter.uuid, nm.getUUID().c_str());
    enter.version = protocol::kEnterGameVersion;
    nm.send(enter);
    pump(0x00FF);
    EXPECT_EQ(ids, (std::vector<uint16_t>{0x0BA2, 0x0B51, 0x0013, 0x00FF}));
    EXPECT_EQ(Game::nowtime(), 1767225700u);
    // The time taken from the server outlives this test's objects, so nowtime() is set back to the
    // host clock.
    Game::syncServerTime(static_cast<unsigned>(host.clock().wallSeconds()));

    stop = true;
    serving.join();
    std::vector<std::pair<int, uint16_t>> got;
    for (auto r : server.received()) got.emplace_back(static_cast<int>(r.role), r.id);
    const int L = 0, S = 1;
    std::vector<std::pair<int, uint16_t>> want = {{L, 0x001F}, {S, 0x0BA0}, {S, 0x0B50}, {S, 0x0020}};
    // Heartbeats depend on the clock, which the 0x0013 message moves, so they are removed before
    // the order of the other requests is compared.
    std::erase_if(got, [](auto& p) { return p.second == 0x0011; });
    EXPECT_EQ(got, want);
}

TEST_F(NetRequests, TheJavaSidesTokenReachesTheShardThroughThePlatformHooks) {
    Connected c(*this);
    Game::installNetManagerHooks(c.nm);
    // Set after the hooks are installed, so that this answer is the one in force. It becomes the
    // final 1 in both frames below.
    Game::platformHooks().getisLogin = [] { return true; };
    Game::NativeEntries::sendTokenQuorbel(1234, "channel-token");
    auto got = c.next();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, plainFrame(0x0B50, Payload().u32(1234).text("channel-token", 64).u32(1)));
    Game::NativeEntries::sendTokenTebbin(1, "t2");
    got = c.next();
    ASSERT_TRUE(got);
    // The 0x0B30 frame has no room for an id, so the first argument does not travel; the 1 at the
    // end is the login flag.
    EXPECT_EQ(*got, plainFrame(0x0B30, Payload().text("t2", 64).u32(1)));
    EXPECT_FALSE(host.log().contains("channel-token"));
    // The hooks are global and refer to c.nm, which is gone when the test returns.
    Game::platformHooks() = {};
}

TEST_F(NetFixture, TheShardByDomainAndAnUnreachableShard) {
    devserver::Listener shard;
    ASSERT_TRUE(shard.open());
    uint16_t closedPort;
    {
        devserver::Listener gone;
        ASSERT_TRUE(gone.open());
        closedPort = gone.port();
    }
    for (bool reachable : {true, false}) {
        host.log().clear();
        LoginPeer server;
        uint16_t port = reachable ? shard.port() : closedPort;
        server.serve([&](devserver::Peer& p) {
            // The address is empty and the domain comes last, so the shard can be found only by
            // looking up the domain.
            p.send(0x0016, devserver::loginReply(3, "", port, "1", "127.0.0.1"));
        });
        loginServers({server.listener.port()});
        Game::NetManager nm;
        ASSERT_TRUE(nm.init("conf"));
        ASSERT_TRUE(nm.loginLoginServer("dev"));
        server.join();
        EXPECT_EQ(nm.loginShardServer(), reachable);
        EXPECT_TRUE(host.log().contains("use domain:127.0.0.1 to connect shard:127.0.0.1"))
            << host.log().joined();
        if (reachable) {
            // The connection has been waiting in the listening socket since loginShardServer(), so
            // accepting it afterwards on the same thread is enough. The heartbeat then proves that
            // requests reach the shard and no longer the login server.
            int fd = shard.accept(2000);
            EXPECT_GE(fd, 0);
            devserver::Peer p(fd);
            nm.heartbeat();
            auto hb = p.readFrame(2000);
            ASSERT_TRUE(hb);
            EXPECT_EQ(FrameView{&*hb}.id(), 0x0011);
        } else {
            EXPECT_TRUE(host.log().contains("unreachable shard:127.0.0.1," + std::to_string(closedPort)));
            // The failed connection stays current: active, but it carries nothing.
            EXPECT_TRUE(nm.active());
            host.log().clear();
            nm.heartbeat();
            EXPECT_TRUE(host.log().contains("############## NETWORK UNAVAILABLE ############"));
        }
    }
}
