// The whole start-up against loopback login and shard peers: from the launch through every
// loading step to the start of the game, and the steps that fail.
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/NativeEntries.h"
#include "Asprite/AspriteManager.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "SceneManager/MainScene.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/Attacked/UIAttackedLayer.h"
#include "UI/Guide/IntroduceLayer.h"
#include "UI/MessageBox/DialogServices.h"
#include "UI/MessageBox/UISetNameLayer.h"
#include "UI/ServerNotice/ServerNoticeLayer.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Unit/WorkerUnits.h"
#include "Village/Village.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/test/touch_injector.h"
#include "engine/test/tree.h"
#include "engine/texture.h"
#include "fixture.h"
#include "https_peer.h"
#include "platform/java.h"
#include "support/stalled_listener.h"

using devserver::Bytes;
using devserver::FrameView;
using devserver::Payload;

namespace {

std::string md5Hex(const std::vector<uint8_t>& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), out, &n, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<char*>(out), n);
}

const std::string kReplacementShields =
    "EnglishName,Name,TimeH,Diamonds,IconSWF\n"
    "string,string,int,int,string\n"
    "replaced by the content update\n"
    "comment\n"
    "Shield Test,Shield Test,12,777,shield_t.png\n";

// The login server and the shard server of one start-up, each on its own thread.
class Servers {
public:
    struct Options {
        std::string version = "1.0.0";
        bool shardReachable = true;
        bool shardStalls = false;  // its accept queue is full: the connect is never answered
        bool sendContentFile = true;
        uint32_t channelUid = 777;
        bool answerEnterGame = true;
        // What the shard does with the first content request: answers it, stays silent, sends a
        // frame whose length word disables the connection, or reports an attack on the village
        // lasting `underAttackSeconds` (later connections are answered; the notice's polls are
        // only recorded).
        enum class Content { Answer, Silent, Disable, UnderAttack } content = Content::Answer;
        uint32_t underAttackSeconds = 0;
        // The shard's first connection is closed at once, or sent a zero length word; or the
        // shard closes on the enter-game request.
        enum class Cut { None, Close, ZeroLength, AtEnterGame } cut = Cut::None;
    };

    explicit Servers(Options o) : options_(std::move(o)) {
        login_.open();
        shard_.open();
        shardPort_ = shard_.port();
        if (!options_.shardReachable) {
            shard_.close();  // nothing listens there any more
        }
        if (options_.shardStalls) {
            shard_.close();
            stalledShard_.open();
            shardPort_ = stalledShard_.port();
        }
        loginThread_ = std::thread([this] { serveLogin(); });
        if (options_.shardReachable && !options_.shardStalls)
            shardThread_ = std::thread([this] { serveShard(); });
    }
    ~Servers() {
        stop_ = true;
        if (loginThread_.joinable()) loginThread_.join();
        if (shardThread_.joinable()) shardThread_.join();
    }

    uint16_t loginPort() const { return login_.port(); }
    std::vector<Bytes> loginFrames() {
        std::lock_guard<std::mutex> l(mutex_);
        return loginFrames_;
    }
    std::vector<Bytes> shardFrames() {
        std::lock_guard<std::mutex> l(mutex_);
        return shardFrames_;
    }
    std::vector<uint16_t> shardIds() {
        std::vector<uint16_t> ids;
        for (const Bytes& f : shardFrames()) ids.push_back(FrameView{&f}.id());
        return ids;
    }
    std::optional<Bytes> firstShard(uint16_t id) {
        for (const Bytes& f : shardFrames())
            if (FrameView{&f}.id() == id) return f;
        return std::nullopt;
    }

private:
    // Each serves one connection after another: a restarted loading logs in again.
    void serveLogin() {
        while (!stop_) {
            int fd = login_.accept(50);
            if (fd >= 0) serveLoginPeer(devserver::Peer(fd));
        }
    }

    void serveLoginPeer(devserver::Peer peer) {
        while (!stop_) {
            auto f = peer.readFrame(50);
            if (!f) {
                if (peer.waitClosed(0)) break;
                continue;
            }
            {
                std::lock_guard<std::mutex> l(mutex_);
                loginFrames_.push_back(*f);
            }
            if (FrameView{&*f}.id() == 0x001F)
                peer.sendRaw(devserver::wireFrame(
                    0x0016, devserver::loginReply(4242, "127.0.0.1", shardPort_, options_.version)));
        }
    }

    void serveShard() {
        for (int connection = 0; !stop_;) {
            int fd = shard_.accept(50);
            if (fd >= 0) serveShardPeer(devserver::Peer(fd), connection++ == 0);
        }
    }

    void serveShardPeer(devserver::Peer peer, bool first) {
        using Content = Options::Content;
        if (first && options_.cut == Options::Cut::Close) return;
        if (first && options_.cut == Options::Cut::ZeroLength) peer.sendRaw({0, 0, 0, 0});
        while (!stop_) {
            auto f = peer.readFrame(50);
            if (!f) {
                if (peer.waitClosed(0)) break;
                continue;
            }
            {
                std::lock_guard<std::mutex> l(mutex_);
                shardFrames_.push_back(*f);
            }
            switch (FrameView{&*f}.id()) {
                case 0x0BA0:
                    if (first && options_.content == Content::Silent) break;
                    if (first && options_.content == Content::Disable) {
                        peer.sendRaw({2, 0, 0xA2, 0x0B});
                        break;
                    }
                    if (first && options_.content == Content::UnderAttack) {
                        peer.send(0x0021, Payload().zeros(72).u32(3).u32(options_.underAttackSeconds));
                        break;
                    }
                    if (options_.sendContentFile)
                        peer.send(0x0BA1, Payload()
                                              .text("shields.csv", 48)
                                              .u16(static_cast<uint16_t>(kReplacementShields.size()))
                                              .raw(kReplacementShields.data(), kReplacementShields.size()));
                    peer.send(0x0BA2, {});
                    break;
                case 0x0B50:
                    peer.send(0x0B51, Payload().u32(0).u32(options_.channelUid).zeros(64).u32(0));
                    break;
                case 0x0020: {
                    if (options_.cut == Options::Cut::AtEnterGame) return;
                    if (!options_.answerEnterGame) break;
                    protocol::user_record_entry r{};
                    std::strcpy(r.name, "Chief");
                    r.uid = 4242;
                    peer.send(0x0023, Payload().raw(&r, sizeof r));
                    peer.send(0x00FF, Payload().u32(1700000000));
                    break;
                }
                default:
                    break;
            }
        }
    }

    Options options_;
    devserver::Listener login_, shard_;
    testsupport::StalledListener stalledShard_;
    uint16_t shardPort_ = 0;
    std::thread loginThread_, shardThread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Bytes> loginFrames_, shardFrames_;
};

class LoadingFlow : public loadingtest::GameTest {
protected:
    LoadingFlow() {
        // The test's own configuration first, the shipped resources behind it.
        root_ = host.writableDir() + "root";
        std::filesystem::create_directories(root_ + "/conf");
        host.setResourceRoot(root_);
        host.addSearchPath(VILLAGE_RESOURCES_DIR);
        writeConf("uid.xml", "<root><node uid=\"0\"/></root>\n");
        writeConf("version.xml",
                  "<root><node version=\"1.0.0\" download_url=\"http://127.0.0.1:9/dl\"/></root>\n");
        writeConf("server_state.xml", "<root><node url=\"\"/></root>\n");
    }
    ~LoadingFlow() override { Game::UILoadingLayer::setByteOrderProbe(nullptr); }

    void writeConf(const std::string& name, const std::string& text) {
        std::ofstream(root_ + "/conf/" + name) << text;
    }
    void pointAtLogin(uint16_t port) {
        writeConf("login.xml",
                  "<root><login ip=\"127.0.0.1\" port=\"" + std::to_string(port) + "\"/></root>\n");
    }

    Game::UILoadingLayer* loading() {
        Game::MainScene* scene = gm()->getMainScene();
        return scene ? dynamic_cast<Game::UILoadingLayer*>(scene->childByTag(Game::MainScene::kLoadingTag))
                     : nullptr;
    }
    void launch() {
        Game::NativeEntries::rendererInit(1136, 640);
        ASSERT_TRUE(host.runUntil([this] { return loading() != nullptr; }, 8));
    }
    // Steps frames until `pred` holds, giving the peers' threads real time between frames (the
    // frames themselves run on the virtual clock); false after `realSeconds`.
    bool stepUntil(const std::function<bool()>& pred, double realSeconds = 20) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            host.step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Waits in real time, without frames, until `pred` holds.
    static bool waitUntil(const std::function<bool()>& pred, double realSeconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Runs until the loading layer stops (paused or done) or the game starts.
    void runUntilStopped() {
        stepUntil([this] { return !loading() || loading()->isPaused() || loading()->isDone(); });
    }
    bool started() { return gm()->getLoadingDone() && gm()->getLoginDone() && !loading(); }
    // Launches against a login server and runs until the game starts; false when it does not.
    bool loginAndStart(uint16_t loginPort) {
        pointAtLogin(loginPort);
        Game::NativeEntries::rendererInit(1136, 640);
        return host.runUntil([this] { return loading() != nullptr; }, 8) &&
               stepUntil([this] { return started(); });
    }
    // The sequence stopped, paused, right after step `ran`, with the fatal dialog of `key`.
    void expectPausedAfter(uint32_t ran, const char* key) {
        ASSERT_NE(loading(), nullptr);
        EXPECT_TRUE(loading()->isPaused());
        EXPECT_EQ(loading()->getStep(), ran + 1);  // the step ran, the counter moved past it
        EXPECT_TRUE(boxShown(key)) << logText();
    }

    std::string root_;
};

TEST_F(LoadingFlow, FromLaunchToTheStartOfTheGame) {
    Servers servers({});
    pointAtLogin(servers.loginPort());
    launch();
    ASSERT_TRUE(stepUntil([this] { return started(); })) << logText();

    // Login server: the device login.
    auto login = servers.loginFrames();
    ASSERT_FALSE(login.empty());
    const Bytes& req = login[0];
    ASSERT_EQ(req.size(), 72u);
    FrameView lv{&req};
    EXPECT_EQ(lv.length(), 72);
    EXPECT_EQ(lv.id(), 0x001F);
    const std::string uuid = platform::java::simulatedJava().deviceId();
    Bytes expectUuid(64, 0);
    std::memcpy(expectUuid.data(), uuid.data(), uuid.size());
    EXPECT_EQ(Bytes(req.begin() + 4, req.begin() + 68), expectUuid);
    EXPECT_EQ(lv.u32(68), 5u);

    // Shard: the digests of the shipped tables, every one matching the file.
    auto digests = servers.firstShard(0x0BA0);
    ASSERT_TRUE(digests);
    FrameView dv{&*digests};
    const size_t n = dv.u16(4);
    EXPECT_GT(n, 20u);
    ASSERT_EQ(digests->size(), 6 + 48 * n);
    for (size_t i = 0; i < n; ++i) {
        std::string name = dv.text(6 + 48 * i, 32);
        auto file = engine::readFile(std::string(VILLAGE_RESOURCES_DIR) + "/CSV/" + name);
        ASSERT_TRUE(file) << name;
        std::string digest(reinterpret_cast<const char*>(digests->data() + 6 + 48 * i + 32), 16);
        EXPECT_EQ(digest, md5Hex(*file)) << name;
    }

    // The channel login through the Java stand-in.
    auto channel = servers.firstShard(0x0B50);
    ASSERT_TRUE(channel);
    ASSERT_EQ(channel->size(), 76u);
    FrameView cv{&*channel};
    EXPECT_EQ(cv.u32(4), static_cast<uint32_t>(platform::java::simulatedJava().developmentUid()));
    EXPECT_EQ(cv.text(8, 64), platform::java::simulatedJava().developmentToken());
    EXPECT_EQ(cv.u32(72), 0u);
    EXPECT_FALSE(logged(platform::java::simulatedJava().developmentToken())) << "token in the log";
    EXPECT_FALSE(logged(uuid)) << "device id in the log";
    EXPECT_EQ(platform::java::simulatedJava().callsOf("userLogin").size(), 1u);

    // The enter-game message with the channel user id.
    auto enter = servers.firstShard(0x0020);
    ASSERT_TRUE(enter);
    ASSERT_EQ(enter->size(), 80u);
    FrameView ev{&*enter};
    EXPECT_EQ(ev.u32(4), 5u * (1u << 25) + 777u);
    EXPECT_EQ(Bytes(enter->begin() + 8, enter->begin() + 72), expectUuid);
    EXPECT_EQ(ev.u32(72), 0u);
    EXPECT_EQ(ev.u32(76), 5u);

    // Order on the shard: digests, channel login, enter game.
    auto ids = servers.shardIds();
    auto at = [&](uint16_t id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
    EXPECT_LT(at(0x0BA0), at(0x0B50));
    EXPECT_LT(at(0x0B50), at(0x0020));

    // The replacement file landed in the writable data directory and the table read it.
    auto written = engine::readFile(engine::files().writablePath() + "CSV/shields.csv");
    ASSERT_TRUE(written);
    EXPECT_EQ(std::string(written->begin(), written->end()), kReplacementShields);
    Game::ShieldEntry* shield = Game::findShield(12 * 3600);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->Diamonds, 777u);

    // The loading reached 100 % and the counter stopped after it; the home record arrived.
    EXPECT_TRUE(logged("loading:100%"));
    EXPECT_TRUE(logged("village:4242,Chief end login"));
    // The animation sheets were read whole and their images cached.
    EXPECT_EQ(AspriteManager::getInstance()->count(), AspriteManager::spriteDataList().size());
    const ASprite* cannon = AspriteManager::getInstance()->getAsprite("Cannon_01.bin");
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->GetNbAnims(), 48);
    for (const auto& [file, image] : AspriteManager::spriteDataList())
        EXPECT_NE(engine::textures().textureForKey(AspriteManager::kDirectory + image), nullptr) << image;
    // The model's animation timing holds what the sheets give.
    const Game::SheetTiming* cannonTiming = Game::AnimationTiming::instance().sheet("Cannon_01.bin");
    ASSERT_NE(cannonTiming, nullptr);
    EXPECT_EQ(*cannonTiming, cannon->timing());

    // Heartbeats every third second on the live connection.
    const size_t before = servers.shardFrames().size();
    host.advance(10);
    auto beatsAfter = [&] {
        size_t count = 0;
        auto frames = servers.shardFrames();
        for (size_t i = before; i < frames.size(); ++i) count += FrameView{&frames[i]}.id() == 0x0011;
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return beatsAfter() >= 3; }));
    std::vector<uint32_t> beats;
    auto frames = servers.shardFrames();
    for (size_t i = 0; i < frames.size(); ++i) {
        FrameView v{&frames[i]};
        if (v.id() == 0x0011) {
            EXPECT_EQ(frames[i].size(), 8u);
            if (i >= before) beats.push_back(v.u32(4));
        }
    }
    ASSERT_GE(beats.size(), 3u);
    for (size_t i = 1; i < beats.size(); ++i) EXPECT_EQ(beats[i] - beats[i - 1], 3u);
}

TEST_F(LoadingFlow, UnreachableLoginServerPausesWithItsDialog) {
    devserver::Listener closed;
    ASSERT_TRUE(closed.open());
    uint16_t port = closed.port();
    closed.close();
    pointAtLogin(port);
    launch();
    runUntilStopped();
    ASSERT_NO_FATAL_FAILURE(expectPausedAfter(30, "WARNNING_UNREACHABLE_SERVER"));
    host.step(30);
    EXPECT_EQ(loading()->getStep(), 31u);  // step 30 ran, the counter moved past it
}

// A login server that takes the connection and never answers: the frames go on while its reply
// is awaited, and the login's deadline ends the wait with the dialog.
TEST_F(LoadingFlow, ASilentLoginServerDoesNotStopTheFrames) {
    net()->setLoginDeadlineMillis(1500);
    devserver::Listener silent;
    ASSERT_TRUE(silent.open());
    pointAtLogin(silent.port());
    launch();
    ASSERT_TRUE(stepUntil([this] { return loading() && loading()->getStep() == 30; })) << logText();
    int frames = 0;
    ASSERT_TRUE(stepUntil([&] {
        ++frames;
        return boxShown("WARNNING_UNREACHABLE_SERVER");
    })) << logText();
    EXPECT_GT(frames, 20) << "the wait for the reply stopped the frames";
    EXPECT_TRUE(logged("login timeout"));
    ASSERT_NO_FATAL_FAILURE(expectPausedAfter(30, "WARNNING_UNREACHABLE_SERVER"));
    net()->setLoginDeadlineMillis(30000);
}

// A login server (step 30) or a shard (step 35) whose connect is never answered: the frames go
// on while it is awaited, and the connect's time-out ends the wait with the dialog.
class UnansweredConnect : public LoadingFlow, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(UnansweredConnect, DoesNotStopTheFrames) {
    const uint32_t step = GetParam();
    net()->setConnectTimeoutSeconds(1);
    testsupport::StalledListener stalledLogin;
    ASSERT_TRUE(stalledLogin.open());
    Servers servers({.shardStalls = true});
    pointAtLogin(step == 30 ? stalledLogin.port() : servers.loginPort());
    launch();
    ASSERT_TRUE(stepUntil([&] { return loading() && loading()->getStep() == step; })) << logText();
    int frames = 0;
    ASSERT_TRUE(stepUntil([&] {
        ++frames;
        return boxShown("WARNNING_UNREACHABLE_SERVER");
    })) << logText();
    EXPECT_GT(frames, 20) << "the connect stopped the frames";
    EXPECT_TRUE(logged("connect timeout, unreachable server 127.0.0.1:"));
    ASSERT_NO_FATAL_FAILURE(expectPausedAfter(step, "WARNNING_UNREACHABLE_SERVER"));
    net()->setConnectTimeoutSeconds(10);
}

INSTANTIATE_TEST_SUITE_P(LoginAndShard, UnansweredConnect, ::testing::Values(30u, 35u));

TEST_F(LoadingFlow, UnreachableShardPausesWithItsDialog) {
    Servers servers({.shardReachable = false});
    pointAtLogin(servers.loginPort());
    launch();
    runUntilStopped();
    ASSERT_NO_FATAL_FAILURE(expectPausedAfter(35, "WARNNING_UNREACHABLE_SERVER"));
}

TEST_F(LoadingFlow, NewerVersionPausesAndItsConfirmOpensTheDownloadPage) {
    Servers servers({.version = "1.0.1"});
    pointAtLogin(servers.loginPort());
    launch();
    runUntilStopped();
    ASSERT_NO_FATAL_FAILURE(expectPausedAfter(31, "HINT_NEED_DOWNLOAD_NEW_VERSION"));
    engine::Node confirm;
    confirm.setTag(1);
    Game::MainScene::onApplicationDownloadNewVersionCallback(gm()->getMainScene(), &confirm, nullptr);
    auto calls = platform::java::simulatedJava().callsOf("toDownLoadPage");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "http://127.0.0.1:9/dl/5");
}

TEST_F(LoadingFlow, WrongByteOrderPausesWithItsDialog) {
    Game::UILoadingLayer::setByteOrderProbe([] { return 0; });
    pointAtLogin(9);
    launch();
    runUntilStopped();
    ASSERT_NO_FATAL_FAILURE(expectPausedAfter(21, "WARNNING_BYTEORDER_NOT_MATCH"));
}

TEST_F(LoadingFlow, BadNetworkConfigurationPausesWithItsDialog) {
    writeConf("login.xml", "<root><login port=\"9\"/></root>\n");  // neither ip nor domain
    launch();
    runUntilStopped();
    ASSERT_NO_FATAL_FAILURE(expectPausedAfter(22, "DOMAIN_LOOKUP_ERROR"));
}

TEST_F(LoadingFlow, ClosedServersShowTheNoticeAndStillLogIn) {
    loadingtest::HttpsPeer https("127.0.0.1");
    ASSERT_TRUE(https.ok());
    https.setReply(200, R"({"data":{"status":"0","text":"Back soon."}})");
    writeConf("server_state.xml", "<root><node url=\"" + https.url() + "\" ca_file=\"" + https.certFile() +
                                      "\" timeout_ms=\"5000\"/></root>\n");
    Servers servers({});
    pointAtLogin(servers.loginPort());
    launch();
    runUntilStopped();
    ASSERT_NE(loading(), nullptr);
    EXPECT_TRUE(loading()->isPaused());
    EXPECT_EQ(loading()->getStep(), 31u);  // step 30 ran, the counter moved past it
    Game::ServerNoticeLayer* notice = nullptr;
    for (engine::Node* child : loading()->children())
        if (auto* n = dynamic_cast<Game::ServerNoticeLayer*>(child)) notice = n;
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->zOrder(), 0xffff);
    bool shown = false;
    for (engine::Node* child : notice->children())
        if (auto* label = dynamic_cast<engine::TextLabel*>(child); label && label->string() == "Back soon.")
            shown = true;
    EXPECT_TRUE(shown);
    EXPECT_EQ(Game::serverNoticeText(), "Back soon.");
    EXPECT_FALSE(servers.loginFrames().empty());  // the login was still tried
    EXPECT_NE(https.request().find(platform::java::simulatedJava().deviceId()), std::string::npos);
}

TEST_F(LoadingFlow, AChannelLoginDoneBeforeSkipsTheButton) {
    Servers servers({});
    pointAtLogin(servers.loginPort());
    launch();
    gm()->setisLogin(true);
    ASSERT_TRUE(stepUntil([this] { return started(); }));
    EXPECT_FALSE(servers.firstShard(0x0B50));
    EXPECT_TRUE(platform::java::simulatedJava().callsOf("userLogin").empty());
}

TEST_F(LoadingFlow, TheCounterStopsAt101AfterShowing100) {
    Servers servers({.answerEnterGame = false});
    pointAtLogin(servers.loginPort());
    launch();
    ASSERT_TRUE(stepUntil([this] { return loading() && loading()->isDone(); })) << logText();
    ASSERT_TRUE(waitUntil([&] { return servers.firstShard(0x0020).has_value(); }));
    host.step(5);
    ASSERT_NE(loading(), nullptr);  // the game waits for the end of the login stream
    EXPECT_EQ(loading()->getStep(), 101u);
    EXPECT_EQ(loading()->getPercentLabel()->string(), "100%");
    EXPECT_TRUE(gm()->getLoadingDone());
    EXPECT_FALSE(gm()->getLoginDone());
}

// The enter-game stream has the login's deadline; a connection lost before the game starts
// reaches the lost-server dialog. Neither leaves the loading at 100 % for ever.
TEST_F(LoadingFlow, AnEnterGameStreamThatNeverEndsTimesOut) {
    net()->setLoginDeadlineMillis(2000);
    Servers servers({.answerEnterGame = false});
    pointAtLogin(servers.loginPort());
    launch();
    ASSERT_TRUE(stepUntil([this] { return boxShown("WARNNING_UNREACHABLE_SERVER"); })) << logText();
    EXPECT_TRUE(logged("enter game timeout"));
    EXPECT_FALSE(gm()->getLoginDone());
    net()->setLoginDeadlineMillis(30000);
}

TEST_F(LoadingFlow, AConnectionLostInTheEnterGameStreamShowsTheDialog) {
    Servers servers({.cut = Servers::Options::Cut::AtEnterGame});
    pointAtLogin(servers.loginPort());
    launch();
    ASSERT_TRUE(stepUntil([this] { return boxShown("WARNNING_LOST_SERVER"); })) << logText();
    EXPECT_FALSE(gm()->getLoginDone());
    EXPECT_FALSE(logged("enter game timeout"));
}

TEST_F(LoadingFlow, AVideoHoldsStep38) {
    Servers servers({});
    pointAtLogin(servers.loginPort());
    launch();
    gm()->setisVideoPlayeing(true);
    ASSERT_TRUE(
        stepUntil([this] { return loading() && loading()->getStep() == 38 && !loading()->isPaused(); }));
    host.step(60);
    EXPECT_EQ(loading()->getStep(), 38u);
    EXPECT_EQ(loading()->getPercentLabel()->string(), "38%");
    EXPECT_FALSE(loading()->isPaused());
    gm()->setisVideoPlayeing(false);
    host.step(3);
    EXPECT_GT(loading()->getStep(), 38u);
}

TEST_F(LoadingFlow, TheConfirmOfAFatalDialogStartsTheLoadingAgain) {
    devserver::Listener closed;
    ASSERT_TRUE(closed.open());
    uint16_t port = closed.port();
    closed.close();
    pointAtLogin(port);
    launch();
    runUntilStopped();
    Game::UILoadingLayer* first = loading();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isPaused());
    engine::Node confirm;
    confirm.setTag(1);
    Game::MainScene::onApplicationTerminateCallback(gm()->getMainScene(), &confirm, nullptr);
    host.step(2);
    EXPECT_TRUE(logged("RELOGIN"));
    ASSERT_NE(loading(), nullptr);
    EXPECT_NE(loading(), first);
    EXPECT_LT(loading()->getStep(), 5u);
    EXPECT_FALSE(loading()->isPaused());
}

TEST_F(LoadingFlow, AnAttackOnTheVillageHoldsTheLoadingBehindTheNoticeThenItGoesOnTo100) {
    Servers servers({.content = Servers::Options::Content::UnderAttack, .underAttackSeconds = 5});
    pointAtLogin(servers.loginPort());
    launch();
    ASSERT_TRUE(stepUntil([this] { return logged("village under attack, 5 seconds left"); })) << logText();
    Game::UILoadingLayer* held = loading();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->isPaused());
    EXPECT_NE(
        dynamic_cast<Game::UIAttackedLayer*>(gm()->getMainScene()->childByTag(Game::MainScene::kAttackedTag)),
        nullptr);
    host.step(150);
    EXPECT_EQ(loading(), held);
    EXPECT_TRUE(held->isPaused());
    ASSERT_TRUE(stepUntil([this] { return started(); })) << logText();
    EXPECT_TRUE(logged("loading:100%"));
    EXPECT_TRUE(logged("village:4242,Chief end login"));
    EXPECT_FALSE(logged("RELOGIN"));
    EXPECT_FALSE(logged("content update timeout"));
    // One poll, 3 s into the 5 s of the attack.
    const std::vector<uint16_t> ids = servers.shardIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x001D), 1);
}

// A shard that takes the content request and then stays silent, or disables the connection with
// a broken frame, ends the wait at the login's deadline with the dialog whose confirm relogs in.
class ContentDeadline : public LoadingFlow, public testing::WithParamInterface<Servers::Options::Content> {
protected:
    ~ContentDeadline() override { net()->setLoginDeadlineMillis(30000); }
};

TEST_P(ContentDeadline, EndsTheWaitWithTheUnreachableDialog) {
    net()->setLoginDeadlineMillis(2000);
    Servers servers({.content = GetParam()});
    pointAtLogin(servers.loginPort());
    launch();
    // Step 37 sent the request and waits, paused, with the counter past it.
    ASSERT_TRUE(stepUntil([this] {
        return loading() && loading()->getStep() == 38 && loading()->isPaused();
    })) << logText();
    ASSERT_TRUE(waitUntil([&] { return servers.firstShard(0x0BA0).has_value(); }));
    host.step(60);
    ASSERT_NE(loading(), nullptr);
    EXPECT_TRUE(loading()->isPaused());
    EXPECT_EQ(loading()->getStep(), 38u);
    EXPECT_FALSE(boxShown("WARNNING_UNREACHABLE_SERVER"));
    host.step(65);
    EXPECT_TRUE(logged("content update timeout"));
    EXPECT_TRUE(boxShown("WARNNING_UNREACHABLE_SERVER")) << logText();
    EXPECT_TRUE(loading()->isPaused());
}

INSTANTIATE_TEST_SUITE_P(Shard, ContentDeadline,
                         testing::Values(Servers::Options::Content::Silent,
                                         Servers::Options::Content::Disable));

// A shard that goes before the file check offers no download: it is the server that cannot be
// reached, whether the cut is seen by the check itself or by the content deadline.
class ShardCut : public LoadingFlow, public testing::WithParamInterface<Servers::Options::Cut> {
protected:
    ~ShardCut() override { net()->setLoginDeadlineMillis(30000); }
};

TEST_P(ShardCut, ShowsTheUnreachableDialog) {
    net()->setLoginDeadlineMillis(2000);
    Servers servers({.cut = GetParam()});
    pointAtLogin(servers.loginPort());
    launch();
    ASSERT_TRUE(stepUntil([this] { return boxShown("WARNNING_UNREACHABLE_SERVER"); })) << logText();
    EXPECT_FALSE(boxShown("HINT_NEED_DOWNLOAD_NEW_VERSION"));
    ASSERT_NE(loading(), nullptr);
    EXPECT_TRUE(loading()->isPaused());
}

INSTANTIATE_TEST_SUITE_P(Shard, ShardCut,
                         testing::Values(Servers::Options::Cut::Close, Servers::Options::Cut::ZeroLength));

// Broken files stop the loading with a dialog that says what is wrong, never an empty box or a
// misleading one (a download offer, servers not found).
TEST_F(LoadingFlow, ABrokenLabelFileStopsAtItsStepWithAPlainText) {
    std::filesystem::create_directories(root_ + "/UI");
    std::ofstream(root_ + "/UI/Labels.xml") << "<labels><language name=";
    pointAtLogin(9);
    launch();
    runUntilStopped();
    ASSERT_NO_FATAL_FAILURE(expectPausedAfter(20, "HINT_VERSION_NOT_MATCH"));
    EXPECT_TRUE(
        logged("message box: The game texts (UI/Labels.xml) could not be read. Please reinstall the game."))
        << logText();
}

struct BrokenConf {
    const char* file;        // under conf/
    uint32_t foundAt;        // the step that reads it
    const char* misleading;  // the dialog it used to bring
};

class BrokenConfFile : public LoadingFlow, public testing::WithParamInterface<BrokenConf> {};

TEST_P(BrokenConfFile, IsReportedByName) {
    writeConf(GetParam().file, "<root><node version=");
    Servers servers({});
    pointAtLogin(servers.loginPort());
    launch();
    runUntilStopped();
    ASSERT_NE(loading(), nullptr);
    EXPECT_TRUE(loading()->isPaused());
    EXPECT_EQ(loading()->getStep(), GetParam().foundAt + 1);
    const std::string text = Game::formatLabel("HINT_BROKEN_FILE", std::string("conf/") + GetParam().file);
    EXPECT_TRUE(logged("message box: " + text)) << logText();
    EXPECT_FALSE(boxShown(GetParam().misleading));
}

INSTANTIATE_TEST_SUITE_P(Conf, BrokenConfFile,
                         testing::Values(BrokenConf{"uid.xml", 22, "DOMAIN_LOOKUP_ERROR"},
                                         BrokenConf{"version.xml", 31, "HINT_NEED_DOWNLOAD_NEW_VERSION"}));

TEST_F(LoadingFlow, NothingMovesWhileTheAppIsPaused) {
    pointAtLogin(9);
    launch();
    host.step(3);
    uint32_t step = loading()->getStep();
    appPause = true;
    host.step(30);
    EXPECT_EQ(loading()->getStep(), step);
    appPause = false;
    host.step(1);
    EXPECT_EQ(loading()->getStep(), step + 1);
}

}  // namespace

#include "DevServer.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace {

// The client logs in against the development server (its village, quiet) until the game starts;
// false when it does not.
bool startAgainstDevServer(devserver::DevServerOptions options,
                           const std::function<bool(uint16_t)>& loginAndStart) {
    options.homeVillage = true;
    options.log = [](const std::string&) {};
    devserver::DevServer server(options);
    if (!server.start()) return false;
    std::atomic<bool> stop{false};
    std::thread thread([&] { server.run(stop); });
    const bool ok = loginAndStart(server.loginPort());
    stop = true;
    thread.join();
    return ok;
}

TEST_F(LoadingFlow, TheDevelopmentServerStartsTheGameAndReplacesChangedFiles) {
    const std::string content = host.writableDir() + "content";
    std::filesystem::create_directories(content);
    std::ofstream(content + "/shields.csv", std::ios::binary) << kReplacementShields;
    // Same bytes as shipped: not sent again.
    std::filesystem::copy_file(std::string(VILLAGE_RESOURCES_DIR) + "/CSV/card.csv", content + "/card.csv");

    devserver::DevServerOptions options;
    options.contentDir = content;
    ASSERT_TRUE(startAgainstDevServer(options, [this](uint16_t port) { return loginAndStart(port); }))
        << logText();
    EXPECT_TRUE(logged("\tupdate content:shields.csv"));
    EXPECT_FALSE(logged("\tupdate content:card.csv"));
    Game::ShieldEntry* shield = Game::findShield(12 * 3600);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->Diamonds, 777u);
    EXPECT_TRUE(logged("Chief end login"));
}

TEST_F(LoadingFlow, UnderAttackOnTheDevelopmentServerTheNoticeWaitsThenLoadingStartsAgain) {
    devserver::DevServerOptions options;
    options.homeVillage = true;
    options.underAttackSeconds = 4;
    std::mutex mutex;
    std::vector<std::string> lines;
    options.log = [&](const std::string& line) {
        std::lock_guard<std::mutex> l(mutex);
        lines.push_back(line);
    };
    devserver::DevServer server(options);
    ASSERT_TRUE(server.start());
    std::atomic<bool> stop{false};
    std::thread thread([&] { server.run(stop); });
    pointAtLogin(server.loginPort());
    launch();
    Game::MainScene* held = nullptr;
    const bool noticed = stepUntil([&] {
        Game::MainScene* scene = gm()->getMainScene();
        if (scene && dynamic_cast<Game::UIAttackedLayer*>(scene->childByTag(Game::MainScene::kAttackedTag)))
            held = scene;
        return held != nullptr;
    });
    const bool restarted = noticed && stepUntil([&] { return started(); });
    stop = true;
    thread.join();
    ASSERT_TRUE(noticed) << logText();
    EXPECT_TRUE(restarted) << logText();
    EXPECT_NE(gm()->getMainScene(), held);
    EXPECT_TRUE(logged("the attack is over, loading again"));
    EXPECT_TRUE(logged("Chief end login"));
    std::lock_guard<std::mutex> l(mutex);
    // One poll, 3 s into the 4 s, from the first login's user.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "shard: under-attack poll from user 10001"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "shard: village under attack for 4 s"), 1);
}

// ---- the first screens after login ----

class LoginScreens final : public Game::IVillageObserver {
public:
    void onShowLoginRewardUI() override { heard.push_back("login reward"); }
    void onQuestUpdate(uint32_t n) override { heard.push_back("quests " + std::to_string(n)); }
    void onChangeNotice(const char* text, float) override { heard.push_back(std::string("notice ") + text); }
    std::vector<std::string> heard;
    Game::Village* watched = nullptr;
    Base::ObserverRegistration registration;  // harmless once the village is gone
};

class LoginAgainst : public LoadingFlow {
protected:
    ~LoginAgainst() override { stopServer(); }
    // Logs in against the development server (which keeps running), the observer registered on
    // the home village as soon as it exists.
    bool logIn(devserver::DevServerOptions options, LoginScreens& screens) {
        options.homeVillage = true;
        options.log = [](const std::string&) {};
        server_ = std::make_unique<devserver::DevServer>(options);
        if (!server_->start()) return false;
        thread_ = std::thread([this] { server_->run(stop_); });
        pointAtLogin(server_->loginPort());
        launch();
        return stepUntil([&] {
            Game::Village* home = villages()->getHomeVillage();
            if (home && screens.watched != home) {
                screens.registration = home->subscribeVillageObserver(&screens);
                screens.watched = home;
            }
            return started();
        });
    }
    bool serverGot(uint16_t id) {
        return stepUntil(
            [&] {
                for (const auto& r : server_->received())
                    if (r.id == id) return true;
                return false;
            },
            5);
    }
    void stopServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    std::unique_ptr<devserver::DevServer> server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(LoginAgainst, ANewPlayerStartsTheGuide) {
    devserver::DevServerOptions options;
    options.newPlayer = true;
    // The server's clock is the client's, so the time sync does not look like ten idle minutes.
    const uint32_t now = Game::nowtime();
    options.serverTime = [now] { return now; };
    LoginScreens screens;
    ASSERT_TRUE(logIn(options, screens)) << logText();
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    EXPECT_TRUE(guide->checkIsInGuideState());
    // The narrator was shown the step after the first, as the scene reports step 0 done.
    EXPECT_EQ(guide->getNowGuideStep(), 1u);
    EXPECT_FALSE(villages()->getHomeVillage()->getFinishGuide());
    EXPECT_EQ(std::count(screens.heard.begin(), screens.heard.end(), "login reward"), 0);

    // The prologue comes first; four touches once it has been presented hand over to the
    // narrator's introduction.
    auto narrators = engine::test::findAllOf<Game::IntroduceLayer>(gm()->getMainScene());
    ASSERT_EQ(narrators.size(), 1u);
    Game::IntroduceLayer* narrator = narrators[0];
    ASSERT_NE(narrator->prologue(), nullptr);
    engine::test::TouchInjector fingers;
    const engine::Vec2 middle = engine::Director::instance().visibleOrigin() + engine::Vec2(400, 300);
    host.advance(1.2);
    for (int page = 0; page < 4; ++page) {
        fingers.tap(middle);
        host.advance(0.8);
    }
    host.advance(0.4);
    EXPECT_EQ(narrator->prologue(), nullptr);
    EXPECT_EQ(guide->getNowGuideStep(), 2u);
    EXPECT_EQ(narrator->words()->string(), Game::uiLabelFind("GUIDE_CONTENT_INTRODUCE"));
    // The name is asked at the narrator's step 6 (after the build, training and battle steps):
    // a touch once the narrator has spoken opens the set-name dialog.
    guide->notifyFinishGuide(5);
    host.advance(1.5);
    fingers.tap(middle);
    host.advance(0.4);
    Game::UISetNameLayer* layer = narrator->nameWindow();
    ASSERT_NE(layer, nullptr);
    // The set-name dialog takes a name: the village sends it with the gender.
    layer->nameField()->setText("Mira");
    layer->onBoyButtonSelected(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_STREQ(villages()->getHomeVillage()->getName(), "Mira");
    EXPECT_TRUE(serverGot(0x0100));
    EXPECT_TRUE(serverGot(0x0101));
}

TEST_F(LoginAgainst, AReturningPlayerOnANewDaySeesTheDailyScreens) {
    devserver::DevServerOptions options;
    options.serverTime = [] { return uint32_t{1767229200}; };  // 01:00, the last login the day before
    LoginScreens screens;
    ASSERT_TRUE(logIn(options, screens)) << logText();
    EXPECT_FALSE(Game::GameGuideManager::getInstance()->checkIsInGuideState());
    const Game::DialogServices& hooks = Game::dialogServices();
    EXPECT_TRUE(hooks.setGemDialogShowed && hooks.showDialog && hooks.showWarnning && hooks.changeName &&
                hooks.changeGender && hooks.notifyFinishGuide);
    // The loot quest and the daily attack are accomplished.
    for (const char* heard : {"notice Welcome to the development server.", "quests 2", "login reward"})
        EXPECT_NE(std::find(screens.heard.begin(), screens.heard.end(), heard), screens.heard.end())
            << heard << " in " << ::testing::PrintToString(screens.heard);
}

}  // namespace

#include "GameManager/BattleManager.h"
#include "Misc/Singleton.h"
#include "SceneManager/MainScene.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"

namespace {

// A whole battle against the development server: the search brings an opponent, each touch
// deployment reaches the server with its frame, and the end goes out as 0x0411.
TEST_F(LoadingFlow, ABattleAgainstTheDevelopmentServer) {
    devserver::DevServerOptions options;
    options.homeVillage = true;
    options.log = [](const std::string&) {};
    devserver::DevServer server(options);
    ASSERT_TRUE(server.start());
    std::atomic<bool> stop{false};
    std::thread thread([&] { server.run(stop); });
    struct Join {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Join() {
            stop = true;
            thread.join();
        }
    } join{stop, thread};
    pointAtLogin(server.loginPort());
    launch();
    // The player keeps touching: a long wait for the stream would otherwise end in the no-touch kick.
    const auto touching = [this](const std::function<bool()>& pred) {
        return stepUntil([&] {
            gm()->resetToucheTime();
            return pred();
        });
    };
    ASSERT_TRUE(touching([this] { return started(); })) << logText();

    auto* villages = Misc::Singleton<Game::VillageManager>::Instance();
    Game::Village* home = villages->getHomeVillage();
    ASSERT_NE(home, nullptr);
    // The camps hold three barbarians, whatever the server's army was.
    home->troops().clear();
    home->troops()[Game::kUnitBarbarian << 16 | 1] = 3;
    gm()->matchOpponentBegin();
    ASSERT_TRUE(touching([&] { return gm()->getMainScene()->getGameMode() == Game::GAME_MODE_BATTLE; }))
        << logText();
    Game::Village* opponent = villages->getOpponentVillage();
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(gm()->getVillageInScene(), opponent);
    EXPECT_GT(opponent->buildings().size(), 10u);
    auto* battle = &Game::BattleManager::getInstance()->battle().rules();
    EXPECT_EQ(battle->getBattleStage(), Game::VillageBattle::kStageWaiting);

    Game::BattleManager* manager = Game::BattleManager::getInstance();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(manager->deployUnit(Game::kUnitBarbarian, 1, engine::Vec2(-2075.0f + 60 * i, -2075.0f)));
        host.step(7);
    }
    EXPECT_EQ(manager->fetchOffensiveUnit(Game::kUnitBarbarian).size(), 3u);
    EXPECT_TRUE(home->troops().empty());
    battle->endBattle();  // the battle HUD's surrender
    EXPECT_EQ(battle->getBattleStage(), Game::VillageBattle::kStageIdle);
    ASSERT_TRUE(touching([&] { return server.lastBattle().ended; })) << logText();

    const devserver::BattleReport report = server.lastBattle();
    EXPECT_EQ(report.defender, opponent->getUID());
    ASSERT_EQ(report.deployments.size(), 3u);
    uint32_t last = 0;
    for (size_t i = 0; i < report.deployments.size(); ++i) {
        const auto& node = report.deployments[i];
        EXPECT_EQ(node.kind, 1u);
        EXPECT_EQ(node.type, 1u);
        EXPECT_EQ(node.level, 1u);
        if (i == 0) {
            EXPECT_EQ(node.frame, 0u);
        } else {
            EXPECT_GT(node.frame, last);
        }
        last = node.frame;
    }
    EXPECT_EQ(report.stars, 0u);
}

TEST_F(LoadingFlow, TheDevelopmentServersArmyTrainsInTheHomeVillage) {
    ASSERT_TRUE(startAgainstDevServer({}, [this](uint16_t port) { return loginAndStart(port); }))
        << logText();
    Game::Village* home = Game::homeVillage;
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->troopLevels().empty());
    EXPECT_FALSE(home->troopTrainTemplate().empty());
    uint32_t troops = 0;
    for (const auto& [key, n] : home->troops()) troops += n;
    EXPECT_EQ(home->units().size(), troops);
    const Game::Building* lab = home->getBuilding(Game::kBuildingLaboratory);
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(lab->getTroopResearchNumber(), 1u);
    EXPECT_GT(lab->getTroopResearchCountdown(lab->getResearchTroopType()), 1u);

    // The barrack's head troop finishes and joins the army in a camp.
    Game::Building* barrack = nullptr;
    for (const auto& [id, b] : home->buildings())
        if (!b->troopTrainEmpty()) barrack = b;
    ASSERT_NE(barrack, nullptr);
    const uint32_t type = barrack->troopTrainQueue().front().type;
    const uint32_t before = home->getTroopNumber(type);
    barrack->troopTrainUpdate(barrack->getTrainCurrentSeconds());
    EXPECT_EQ(home->getTroopNumber(type), before + 1);
    EXPECT_EQ(home->units().size(), troops + 1);
    EXPECT_EQ(barrack->getTroopTrainNumber(type), 1u);
}

// After login a builder runs to the fixture's running construction and hammers at it; the
// construction finishes when its seconds are up, and the server hears of it then.
TEST_F(LoadingFlow, BuildersWorkOnTheRunningConstructionWhichFinishesOnTime) {
    devserver::DevServerOptions options;
    // The server's clock is the test host's, so that login moves no time and no touch seems old.
    options.serverTime = [] { return 1767225600u; };
    options.homeVillage = true;
    std::mutex linesMutex;
    std::vector<std::string> lines;
    options.log = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(linesMutex);
        lines.push_back(line);
    };
    auto serverLogged = [&](const std::string& text) {
        std::lock_guard<std::mutex> lock(linesMutex);
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };
    devserver::DevServer server(options);
    ASSERT_TRUE(server.start());
    std::atomic<bool> stop{false};
    std::thread thread([&] { server.run(stop); });
    struct Joiner {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Joiner() {
            stop = true;
            thread.join();
        }
    } joiner{stop, thread};
    engine::userSettings().setBool("playCGTag", true);  // no intro video
    pointAtLogin(server.loginPort());
    launch();
    ASSERT_TRUE(stepUntil([this] { return started(); })) << logText();

    Game::Village* home = villages()->getHomeVillage();
    ASSERT_NE(home, nullptr);
    Game::Building* site = nullptr;
    for (const auto& [id, b] : home->buildings())
        if (b->isConstructBuilding() && b->getUpgradeCountdown() > 1) site = b;
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(home->farmerUnits().size(), 3u);
    auto* builder = dynamic_cast<Game::BuilderUnit*>(home->getBuilderUnit(site));
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(stepUntil([&] { return builder->getBuilderState() == Game::BUILDER_STATE_WORK; }, 30));
    const engine::Vec2 at = builder->getMapPos(), centre = site->getMapPos();
    // Beside the building: within the band round it where a builder may stand.
    const float reach = 50.0f * (site->getEntry()->Width + 5) + 25.0f;
    EXPECT_LE(std::abs(at.x - centre.x), reach);
    EXPECT_LE(std::abs(at.y - centre.y), reach);

    // The seconds pass between frames, a stretch at a time, with the player touching the screen
    // now and then; the count-down follows the clock to the second.
    const std::string finished = "upgrade finished: building " + std::to_string(site->getId()) + " ";
    const uint32_t deadline = Game::nowtime() + site->getUpgradeCountdown();
    auto passUntil = [&](uint32_t until) {
        while (Game::nowtime() < until) {
            gm()->resetToucheTime();
            host.jumpWallClock(std::min<uint32_t>(until - Game::nowtime(), 300));
            host.step(1);
        }
    };
    passUntil(deadline - 1);
    if (Game::nowtime() < deadline) {
        EXPECT_EQ(site->getUpgradeCountdown(), deadline - Game::nowtime());
        EXPECT_TRUE(site->isConstructBuilding());
        EXPECT_FALSE(serverLogged(finished));
    }
    passUntil(deadline);
    EXPECT_EQ(site->getUpgradeCountdown(), 0u);
    EXPECT_FALSE(site->isConstructBuilding());
    EXPECT_FALSE(builder->isWorking());
    EXPECT_TRUE(stepUntil([&] { return serverLogged(finished); }, 10)) << finished;
}

}  // namespace

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Base/Random.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Battle/HeadlessBattle.h"

namespace {

// The development server in its own thread for one test, quiet, its shard reachable by a second
// connection of the test's own.
class AgainstDevServer : public LoginAgainst {
protected:
    // Logs in until the game starts; false when it does not.
    bool start(devserver::DevServerOptions options) {
        // The server's clock is the client's, so the time sync does not look like ten idle minutes.
        const uint32_t now = Game::nowtime();
        options.serverTime = [now] { return now; };
        LoginScreens screens;
        if (!logIn(options, screens)) return false;
        // The day's first login opens the activity centre over the HUD (the fixture's last login
        // is four hours back: before 04:00 local time). These runs start behind it, as a player
        // who has closed it.
        host.step(2);
        if (Game::MainScene* main = gm()->getMainScene())
            for (Game::UIActivityCenter* centre : engine::test::findAllOf<Game::UIActivityCenter>(main))
                centre->removeFromParent();
        return true;
    }
    // The player keeps touching: a long wait would otherwise end in the no-touch kick.
    bool touching(const std::function<bool()>& pred, double realSeconds = 60) {
        return stepUntil(
            [&] {
                gm()->resetToucheTime();
                return pred();
            },
            realSeconds);
    }
    devserver::Peer shardConnection() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(server_->shardPort());
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
        return devserver::Peer(fd);
    }
    // The requests the server got since `from` (heartbeats left out).
    std::vector<uint16_t> requestsSince(size_t from) {
        std::vector<uint16_t> ids;
        const auto got = server_->received();
        for (size_t i = from; i < got.size(); ++i)
            if (got[i].id != 0x0011) ids.push_back(got[i].id);
        return ids;
    }
    int mode() { return gm()->getMainScene()->getGameMode(); }
    Game::VillageBattle* battle() { return &Game::BattleManager::getInstance()->battle().rules(); }
};

// A battle fought against the development server is kept there as an attack log with its tape;
// the tape fetched back over the wire replays, through the headless battle driver, to the
// battle's own end.
TEST_F(AgainstDevServer, TheServersTapeOfAFoughtBattleReplaysToTheSameEnd) {
    devserver::DevServerOptions options;
    options.village.hallLevel = 1;  // small villages: the raid ends well within the battle
    ASSERT_TRUE(start(options)) << logText();
    Game::Village* home = villages()->getHomeVillage();
    home->troops().clear();
    home->troops()[Game::kUnitBarbarian << 16 | 1] = 10;
    gm()->matchOpponentBegin();
    ASSERT_TRUE(touching([&] { return mode() == Game::GAME_MODE_BATTLE; })) << logText();
    Game::BattleManager* manager = Game::BattleManager::getInstance();
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(manager->deployUnit(Game::kUnitBarbarian, 1, engine::Vec2(-2075.0f + 40 * i, -2075.0f)));
        host.step(4);
    }
    ASSERT_TRUE(touching([&] { return battle()->getBattleStage() == Game::VillageBattle::kStageIdle; }, 240));
    const std::vector<uint16_t> destroyed = Game::Battle::current().world().destroyedBuildings();
    EXPECT_FALSE(destroyed.empty());
    // Kept as an attack log beside the fixture's own, whose lists the client gets again.
    ASSERT_TRUE(touching([&] {
        return home->attackBattleLogs().size() == 2 &&
               home->getLastAttackBattleLogId() == home->attackBattleLogs().back().id;
    }));
    // The battle's outcome as the client reported it at its end (0x0411).
    const devserver::BattleReport report = server_->lastBattle();
    ASSERT_TRUE(report.ended);
    const uint32_t stars = report.stars, progress = report.progress, gold = report.gold,
                   elixir = report.elixir;
    EXPECT_GT(progress, 0u);
    const Game::Village::BattleLog log = home->attackBattleLogs().back();
    EXPECT_EQ(uint32_t{log.seed}, report.seed);
    EXPECT_EQ(uint32_t{log.stars}, stars);
    EXPECT_EQ(uint32_t{log.percent}, progress);
    EXPECT_EQ(static_cast<uint32_t>(log.gold), gold);
    EXPECT_EQ(static_cast<uint32_t>(log.elixir), elixir);
    gm()->onEndBattle();
    ASSERT_TRUE(
        touching([&] { return mode() == Game::GAME_MODE_BUILD && !villages()->getOpponentVillage(); }));

    // The replay's villages and tape over a connection of the test's own, read into the roles'
    // villages; the stream's end, which starts a replay on the scene, is left out.
    devserver::Peer peer = shardConnection();
    ASSERT_TRUE(peer.valid());
    ASSERT_TRUE(
        peer.send(0x0300, devserver::Payload().u32(log.attacker.uid).u32(log.defender.uid).u32(log.id)));
    villages()->setOpponentVillage(new Game::Village());
    villages()->setChallengerVillage(new Game::Village());
    bool ended = false;
    while (!ended) {
        auto f = peer.readRequest(5000);
        ASSERT_TRUE(f.has_value());
        ended = devserver::FrameView{&*f}.id() == 0x030F;
        if (!ended) dispatch(*f);
    }
    Game::Village* defender = villages()->getOpponentVillage();
    Game::Village* attacker = villages()->getChallengerVillage();
    EXPECT_EQ(attacker->getPlaybackBattleTime(), devserver::kRecordedBattleSeconds);
    const Game::BattleTape tape = attacker->battleTape();
    EXPECT_EQ(tape.size(), 10u);
    const Game::HeadlessResult replay =
        Game::replayHeadlessBattle(*attacker, *defender, tape, log.seed, attacker->getPlaybackBattleTime());
    EXPECT_TRUE(replay.ended);
    EXPECT_EQ(replay.stars, stars);
    EXPECT_EQ(replay.progress, progress);
    EXPECT_EQ(replay.lootGold, gold);
    EXPECT_EQ(replay.lootElixir, elixir);
    EXPECT_EQ(replay.destroyed, destroyed);
    delete villages()->getOpponentVillage();
    villages()->setOpponentVillage(nullptr);
    delete villages()->getChallengerVillage();
    villages()->setChallengerVillage(nullptr);
}

// A replay started from a defence log, as the mail box starts it, plays on the scene to its end
// without a request going out, and the player comes back home.
TEST_F(AgainstDevServer, AReplayFromADefenceLogPlaysToItsEndAndReturnsHome) {
    ASSERT_TRUE(start({})) << logText();
    Game::Village* home = villages()->getHomeVillage();
    ASSERT_EQ(home->defenseBattleLogs().size(), 1u);
    const Game::Village::BattleLog log = home->defenseBattleLogs()[0];
    ASSERT_TRUE(home->hasDefenseBattleTape(log.id));
    EXPECT_EQ(uint32_t{log.defender.uid}, home->getUID());
    EXPECT_EQ(home->newDefenseBattleLog(), 0u);  // fought before the logout
    EXPECT_EQ(home->clanMails().size(), 2u);

    Game::setBattleSeed(static_cast<int>(log.seed));
    gm()->playbackBegin(log.attacker.uid, log.defender.uid, log.id);
    ASSERT_TRUE(touching([&] { return mode() == Game::GAME_MODE_PLAYBACK; })) << logText();
    // What the home village sent in build mode, up to the frame the replay began, lands first.
    waitUntil([] { return false; }, 0.2);
    const size_t from = server_->received().size();
    EXPECT_EQ(villages()->getChallengerVillage()->battleTape().size(), 6u);
    Game::BattleManager* manager = Game::BattleManager::getInstance();
    size_t deployed = 0;
    ASSERT_TRUE(touching([&] {
        deployed = std::max(deployed, manager->fetchOffensiveUnit(Game::kUnitBarbarian).size());
        return battle()->getBattleStage() == Game::VillageBattle::kStageIdle;
    }));
    EXPECT_EQ(deployed, 6u);
    EXPECT_EQ(requestsSince(from), std::vector<uint16_t>{}) << logText();

    gm()->onEndPlayback();
    ASSERT_TRUE(touching([&] {
        return mode() == Game::GAME_MODE_BUILD && !villages()->getChallengerVillage() &&
               !villages()->getOpponentVillage();
    }));
    EXPECT_EQ(gm()->getVillageInScene(), home);
}

}  // namespace

#include "Base/TextConvert.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/HudServices.h"
#include "UI/Resource/UserResourceLayer.h"
#include "UI/Shop/ShopLayer.h"
#include "UI/Shop/ShopStore.h"
#include "Widgets/ControlButtons.h"
#include "engine/test/touch_injector.h"

namespace {

// A gem pack bought by touch: the store channel's order, the payment of the Java side, the
// purchase done and the server's gem balance on the bar.
TEST_F(AgainstDevServer, AGemPackBoughtByTouchEndsWithTheServersBalance) {
    ASSERT_TRUE(start({})) << logText();
    Game::Village* home = villages()->getHomeVillage();
    ASSERT_NE(home, nullptr);
    const int before = home->getGem();
    const Game::AndroidPayEntry* pack = Game::findAndroidPay(1);
    ASSERT_NE(pack, nullptr);
    Game::ShopLayer* shop = Game::ShopLayer::openOnHomeHud(Game::ShopLayer::kTreasure);
    ASSERT_NE(shop, nullptr);
    engine::RefPtr<Game::ShopLayer> keep(shop);
    ASSERT_TRUE(touching([] { return true; }));
    engine::test::TouchInjector fingers;
    fingers.tapNode(shop->card(1));
    Game::ShopStore* store = Game::ShopStore::sharedShopStore();
    EXPECT_TRUE(store->getPurchaseInProgress());
    const int expected = before + static_cast<int>(pack->BuyGemNumber);
    // The balance may come in the frame the order's answer starts the payment, whose result the
    // Java side reports a frame later.
    ASSERT_TRUE(touching([&] { return home->getGem() == expected && logged("pay result 1"); }, 10))
        << logText();
    EXPECT_FALSE(store->getPurchaseInProgress());
    auto* hud = dynamic_cast<Game::BuildUILayer*>(Game::hudServices().homeHud());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->resourceBar()->gemLabel()->string(), std::string(convertDigital(expected)));
}

}  // namespace

#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/UIClanInfoLayer.h"
#include "UI/Clan/UIClanLayer.h"
#include "UI/Clan/UINoClanLayer.h"
#include "UI/Mail/UILogItemLayer.h"
#include "UI/Mail/UIMailLayer.h"
#include "UI/Rank/UIRankLayer.h"
#include "support/message_box.h"

namespace {

// The right panel's league and mail buttons against the development server: the rankings fill,
// and the replay button of the fixture's raid in the defence log starts the replay mode.
TEST_F(AgainstDevServer, TheRanksFillAndTheDefenceLogsReplayStartsTheReplay) {
    ASSERT_TRUE(start({})) << logText();
    auto* hud = dynamic_cast<Game::BuildUILayer*>(Game::hudServices().homeHud());
    ASSERT_NE(hud, nullptr);
    Game::UIRightPopOutLayer* right = hud->rightPanel();
    ASSERT_NE(right, nullptr);
    engine::test::TouchInjector fingers;
    const auto press = [&](engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    };
    const auto openPanel = [&] {
        if (right->isActive()) return;
        press(right->popButton());
        host.step(20);  // the strip slides in
    };

    openPanel();
    press(right->leagueButton());
    auto ranks = engine::test::findAllOf<Game::UIRankLayer>(hud);
    ASSERT_EQ(ranks.size(), 1u);
    engine::RefPtr<Game::UIRankLayer> rank(ranks[0]);
    ASSERT_TRUE(touching([&] { return !rank->players().empty() && !rank->clans().empty(); }, 10))
        << logText();
    EXPECT_FALSE(rank->rankTable()->usedCells().empty());
    press(rank->closeButton());
    EXPECT_TRUE(engine::test::findAllOf<Game::UIRankLayer>(hud).empty());

    openPanel();
    press(right->mailButton());
    auto boxes = engine::test::findAllOf<Game::UIMailLayer>(hud);
    ASSERT_EQ(boxes.size(), 1u);
    engine::ui::TableViewCell* cell = boxes[0]->table()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    auto* raid = dynamic_cast<Game::UILogItemLayer*>(cell->childByTag(Game::kCellLayerTag));
    ASSERT_NE(raid, nullptr);
    press(raid->replayButton());
    EXPECT_TRUE(engine::test::findAllOf<Game::UIMailLayer>(hud).empty());
    ASSERT_TRUE(touching([&] { return mode() == Game::GAME_MODE_PLAYBACK; }, 20)) << logText();
    EXPECT_EQ(Game::BattleManager::getInstance()->getReplayLogType(), Game::TabType_MAIL_Defense);
}

// A player leaves the clan and joins another as a player without one would, by touch through
// the chat panel's clan buttons: the quit box, the recommended list and a search from the
// server, the chosen clan's members, and the windows closing as the clan records arrive.
TEST_F(AgainstDevServer, LeavingTheClanThenSearchingAndJoiningAnother) {
    ASSERT_TRUE(start({})) << logText();
    Game::Village* home = villages()->getHomeVillage();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(touching([&] { return home->getClanId() == 5; })) << logText();
    auto* hud = dynamic_cast<Game::BuildUILayer*>(Game::hudServices().homeHud());
    ASSERT_NE(hud, nullptr);
    engine::test::TouchInjector fingers;
    auto tap = [&](engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    };
    Game::UILeftPopOutLayer* panel = hud->leftPanel();
    ASSERT_NE(panel, nullptr);
    const auto rowOf = [](engine::ui::TableView* table, long i) -> engine::Node* {
        engine::ui::TableViewCell* cell = table ? table->cellAtIndex(i) : nullptr;
        if (!cell) return nullptr;
        for (engine::Sprite* s : engine::test::findAllOf<engine::Sprite>(cell))
            if (s->name() == "backgroundSprite") return s;
        return nullptr;
    };

    // The member's window: its members from the server, then the quit box.
    panel->onInfo(nullptr, engine::ui::ControlEvent::TouchUpInside);
    auto members = engine::test::findAllOf<Game::UIClanLayer>(hud);
    ASSERT_EQ(members.size(), 1u);
    engine::RefPtr<Game::UIClanLayer> own(members[0]);
    ASSERT_TRUE(touching([&] { return own->ownMembers().size() == 4; })) << logText();
    tap(own->member("quitButton"));
    testsupport::answerMessageBox(fingers, gm()->getMainScene(), "confirm");
    ASSERT_TRUE(touching([&] { return !home->hasClan(); })) << logText();
    EXPECT_EQ(own->parent(), nullptr);
    EXPECT_TRUE(serverGot(0x0209));

    // Without a clan: the recommended clans, then a search for "Iron".
    panel->onCastle(nullptr, engine::ui::ControlEvent::TouchUpInside);
    auto windows = engine::test::findAllOf<Game::UINoClanLayer>(hud);
    ASSERT_EQ(windows.size(), 1u);
    engine::RefPtr<Game::UINoClanLayer> w(windows[0]);
    ASSERT_TRUE(touching([&] { return w->clans(Game::UINoClanLayer::kListRecommended).size() == 2; }))
        << logText();
    EXPECT_EQ(w->clanTable()->usedCells().size(), 2u);
    tap(w->member("tabSearch"));
    w->searchField()->openIME();
    engine::test::Keyboard::type("Iron");
    engine::test::Keyboard::close();
    tap(w->member("searchButton"));
    ASSERT_TRUE(touching([&] { return w->clans(Game::UINoClanLayer::kListSearched).size() == 1; }))
        << logText();
    tap(rowOf(w->listTable(), 0));
    EXPECT_EQ(w->label("detail_clanNameLabel")->string(), "Ironpine");
    ASSERT_TRUE(touching([&] { return w->members(Game::UINoClanLayer::kListSearched).size() == 5; }))
        << logText();
    // Joining: the server answers with the joined clan's record, which closes the window.
    tap(w->member("joinButton"));
    ASSERT_TRUE(touching([&] { return home->getClanId() == 6; })) << logText();
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_TRUE(serverGot(0x0205));
    EXPECT_TRUE(engine::test::findAllOf<Game::UINoClanLayer>(hud).empty());
}

}  // namespace
