/*
 * Checks the server state query against a local HTTPS peer: which request goes out, how a reply
 * turns into open or closed plus a notice text, and that a failed exchange counts as open. The
 * query takes its address, certificate file and limits from one shared configuration, so a test
 * changes that first, then sets the peer's reply and makes the call. The call returns with the
 * exchange finished, after which the peer's recorded request and the captured log can be examined.
 */
#include <gtest/gtest.h>

#include <engine/log.h>
#include <engine/ref.h>

#include "LoopbackPeer.h"
#include "UI/ServerNotice/ServerNoticeLayer.h"
#include "https_peer.h"
#include "platform/java.h"

using Game::ServerNoticeLayer;
using loadingtest::HttpsPeer;

namespace {

// serverStateConfig returns a reference to shared state, so the fixture keeps a copy from before
// the test and writes it back afterwards. Without that, a cleared URL or a 64-byte body limit
// would reach the next test.
class ServerStateTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Game::serverStateConfig(); }
    void TearDown() override { Game::serverStateConfig() = saved_; }

    void pointAt(const HttpsPeer& peer, long totalMillis = 5000) {
        auto& cfg = Game::serverStateConfig();
        cfg.baseUrl = peer.url();
        // The peer's own certificate is the trust anchor here. With no caFile the same peer is
        // refused, as the untrusted certificate test shows.
        cfg.caFile = peer.certFile();
        cfg.connectTimeoutSeconds = 5;
        cfg.totalTimeoutMillis = totalMillis;
    }

    Game::ServerStateConfig saved_;
};

TEST_F(ServerStateTest, SendsThePostWithTheDeviceIdAsBody) {
    HttpsPeer peer("127.0.0.1");
    ASSERT_TRUE(peer.ok());
    pointAt(peer);
    peer.setReply(200, R"({"code":0,"info":"ok","data":{"status":"1","text":""}})");
    EXPECT_TRUE(ServerNoticeLayer::checkServerState("device-0123"));
    // The request is compared byte for byte, so a header added, dropped or moved fails the test.
    // The length 11 is that of "device-0123".
    EXPECT_EQ(peer.request(),
              "POST /passport/api/appServer/get/Tovel?key=mac HTTP/1.1\r\n"
              "Host: 127.0.0.1:" +
                  std::to_string(peer.port()) +
                  "\r\n"
                  "Accept: */*\r\n"
                  "Content-Length: 11\r\n"
                  "Content-Type: application/x-www-form-urlencoded\r\n"
                  "\r\n"
                  "device-0123");
}

TEST_F(ServerStateTest, WithoutAnArgumentSendsTheGameManagersDeviceId) {
    HttpsPeer peer("127.0.0.1");
    ASSERT_TRUE(peer.ok());
    pointAt(peer);
    peer.setReply(200, R"({"data":{"status":"1"}})");
    platform::java::simulatedJava().setDeviceId("device-4567");
    EXPECT_TRUE(ServerNoticeLayer::checkServerState());
    engine::FramePool::current().drain();  // the device id lives until the end of the frame
    // Reset only after the call and the drain, so the simulated device id is still there when the
    // query asks for it and is gone for later tests.
    platform::java::simulatedJava().reset();
    const std::string request = peer.request();
    EXPECT_NE(request.find("Content-Length: 11\r\n"), std::string::npos) << request;
    // The last 15 bytes are the 4 of the blank line that ends the headers and the 11 of the body,
    // so nothing may follow the device id.
    EXPECT_EQ(request.substr(request.size() - 15), "\r\n\r\ndevice-4567") << request;
}

// One reply and what must come of it: open is the expected return value, notice the expected text,
// which is empty when the server counts as open.
struct ReplyCase {
    const char* name;
    int status;
    const char* body;
    bool open;
    const char* notice;
};

// Lets a failing case be reported by its name instead of a dump of the struct's bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ServerStateReplies : public ServerStateTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ServerStateReplies, Result) {
    const ReplyCase& c = GetParam();
    HttpsPeer peer("127.0.0.1");
    ASSERT_TRUE(peer.ok());
    pointAt(peer);
    peer.setReply(c.status, c.body);
    EXPECT_EQ(ServerNoticeLayer::checkServerState("id"), c.open);
    // Checked for the open cases too, so a notice left over from an earlier closed reply in the
    // same process would show.
    EXPECT_EQ(Game::serverNoticeText(), c.notice);
}

// The server is closed only when data.status is a string other than "1"; the text then becomes the
// notice. The HTTP status does not decide: the 503 reply is read like a 200 one. NumberStatus has
// a status of 1 without quotes, which is the wrong shape, so its text "t" is not shown. The case
// names become parts of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Replies, ServerStateReplies,
    ::testing::Values(
        ReplyCase{"Open", 200, R"({"data":{"status":"1"}})", true, ""},
        ReplyCase{"Closed", 200, R"({"code":1,"data":{"status":"0","text":"Back at noon."}})", false,
                  "Back at noon."},
        ReplyCase{"ClosedOtherStatus", 200, R"({"data":{"status":"2","text":"t"}})", false, "t"},
        ReplyCase{"Comments", 200, "/* c */ {\"data\":{\"status\":\"0\",\"text\":\"x\"}} // end", false, "x"},
        ReplyCase{"ErrorPageJson", 503, R"({"data":{"status":"0","text":"down"}})", false, "down"},
        // A reply of the wrong shape is a broken exchange: loading goes on.
        ReplyCase{"NumberStatus", 200, R"({"data":{"status":1,"text":"t"}})", true, ""},
        ReplyCase{"PlainWord", 200, "maintenance", true, ""},
        ReplyCase{"NoData", 200, R"({"code":0})", true, ""},
        ReplyCase{"NullData", 200, R"({"data":null})", true, ""},
        ReplyCase{"ArrayRoot", 200, R"([1,2])", true, ""}, ReplyCase{"Empty", 200, "", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerStateTest, CertificateForAnotherHostIsATransferFailure) {
    HttpsPeer peer("wrong.example");
    ASSERT_TRUE(peer.ok());
    pointAt(peer);
    // The reply says closed, so a true result can only come from the failed transfer.
    peer.setReply(200, R"({"data":{"status":"0","text":"must not be read"}})");
    engine::LogCapture log;
    EXPECT_TRUE(ServerNoticeLayer::checkServerState("id"));
    // The log carries the transfer's error code, which tells the failures apart: 60 here, 1 for
    // the refused scheme and 28 for the stalled server.
    EXPECT_TRUE(log.contains("no request,error code:60")) << log.joined();
    EXPECT_TRUE(peer.request().empty());
}

TEST_F(ServerStateTest, UntrustedCertificateIsATransferFailure) {
    HttpsPeer peer("127.0.0.1");
    ASSERT_TRUE(peer.ok());
    pointAt(peer);
    Game::serverStateConfig().caFile.clear();  // the system store does not know the test's certificate
    peer.setReply(200, R"({"data":{"status":"0"}})");
    EXPECT_TRUE(ServerNoticeLayer::checkServerState("id"));
    EXPECT_TRUE(peer.request().empty());
}

TEST_F(ServerStateTest, PlainHttpEndpointIsRefusedBeforeConnecting) {
    devserver::Listener plain;
    ASSERT_TRUE(plain.open());
    auto& cfg = Game::serverStateConfig();
    cfg.baseUrl = "http://127.0.0.1:" + std::to_string(plain.port());
    cfg.totalTimeoutMillis = 300;
    engine::LogCapture log;
    EXPECT_TRUE(ServerNoticeLayer::checkServerState("device-0123"));
    EXPECT_TRUE(log.contains("no request,error code:1")) << log.joined();
    // A result of -1 means that no connection was waiting on the listener.
    EXPECT_EQ(plain.accept(0), -1);  // the device id never left
}

TEST_F(ServerStateTest, StalledServerEndsWithinTheTimeLimit) {
    HttpsPeer peer("127.0.0.1");
    ASSERT_TRUE(peer.ok());
    // The 300 ms replace the default of 5000, so the stalled peer holds the test up only briefly.
    pointAt(peer, 300);
    peer.setMode(HttpsPeer::Mode::Stall);
    engine::LogCapture log;
    EXPECT_TRUE(ServerNoticeLayer::checkServerState("id"));
    EXPECT_TRUE(log.contains("no request,error code:28")) << log.joined();
}

TEST_F(ServerStateTest, OversizedBodyIsATransferFailure) {
    HttpsPeer peer("127.0.0.1");
    ASSERT_TRUE(peer.ok());
    pointAt(peer);
    Game::serverStateConfig().maxBodyBytes = 64;
    // The body is over 200 bytes long against a limit of 64. It says closed, so the true result
    // shows that it was discarded and not read in part.
    peer.setReply(200, R"({"data":{"status":"0","text":")" + std::string(200, 'x') + "\"}}");
    EXPECT_TRUE(ServerNoticeLayer::checkServerState("id"));
}

TEST_F(ServerStateTest, UnreachableEndpointCountsAsOpen) {
    auto& cfg = Game::serverStateConfig();
    cfg.baseUrl = "https://127.0.0.1:1";
    // Bounds the wait should the connect to port 1 be neither accepted nor refused.
    cfg.totalTimeoutMillis = 2000;
    EXPECT_TRUE(ServerNoticeLayer::checkServerState("id"));
}

TEST_F(ServerStateTest, NoEndpointConfiguredCountsAsOpen) {
    Game::serverStateConfig().baseUrl.clear();
    EXPECT_TRUE(ServerNoticeLayer::checkServerState("id"));
}

TEST_F(ServerStateTest, ShippedConfigurationReads) {
    std::string dir = std::string(VILLAGE_RESOURCES_DIR) + "/conf";
    ASSERT_TRUE(Game::loadServerStateConfig(dir.c_str(), "server_state.xml"));
    const auto& cfg = Game::serverStateConfig();
    // rfind with position 0 can match only at the start, so this is a prefix test. An empty URL is
    // accepted as well, since it means that no endpoint is configured.
    EXPECT_TRUE(cfg.baseUrl.empty() || cfg.baseUrl.rfind("https://", 0) == 0) << cfg.baseUrl;
    EXPECT_EQ(cfg.path, "/passport/api/appServer/get/Tovel?key=mac");
    EXPECT_EQ(cfg.connectTimeoutSeconds, 10);
    EXPECT_GT(cfg.totalTimeoutMillis, 0);
    EXPECT_GT(cfg.maxBodyBytes, 0u);
}

}  // namespace
