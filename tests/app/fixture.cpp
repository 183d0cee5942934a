/*
 * Sets up a fresh app for each test and takes it down afterwards. The constructor starts a test
 * host, then resets process-wide state such as the Java bridge, platform hooks, user settings and
 * pause flags. Tests then start the renderer and wait for loading, jump straight into a started
 * game, or connect to local login and shard servers. The shard member is the server's end of that
 * connection, and the destructor closes it before it shuts the client's network down.
 */
#include "fixture.h"

#include "support/game_state.h"
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "AppDelegate/AudioManager.h"
#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/GameResourceManager.h"
#include "GameManager/GuideManager.h"
#include "GameManager/VisitManager.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "engine/test/assets.h"
#include "engine/user_settings.h"
#include "platform/java.h"

namespace apptest {

engine::test::TestHost::Options hostOptions(float width, float height) {
    engine::test::TestHost::Options o;
    o.frameWidth = width;
    o.frameHeight = height;
    o.resourceRoot = VILLAGE_RESOURCES_DIR;
    return o;
}

AppTest::AppTest() : AppTest(hostOptions()) {}

AppTest::AppTest(engine::test::TestHost::Options options) : host(options) {
    // Without a VM, method lookups go to the simulated Java side, which the next line returns to
    // its defaults.
    platform::java::setVm(nullptr);
    platform::java::simulatedJava().reset();
    platform::java::clearPendingCallbacks();
    platform::java::clearNatives();
    // Emptied before installing, so a hook changed by an earlier test does not linger.
    Game::platformHooks() = {};
    Game::installPlatformHooks();
    // Has to come after clearNatives(), which would remove entries registered earlier.
    Game::NativeEntries::install();
    engine::userSettings().reset();
    Game::AudioManager::getInstance()->reset();
    appPause = false;
    appPauseTime = appResumeTime = 0;
    appFinish = false;
    confDir = host.writableDir() + "conf";
    // The dialogs' frames come from the sheets that loading reads; tests put placeholders there.
    engine::test::addPlaceholderFrames({"arrows.png", "button_chat_agree.png", "button_chat_reject.png",
                                        "button_clan_create.png", "button_close.png", "icon_gem.png",
                                        "info_background9.png", "name_back.png"});
}

AppTest::~AppTest() {
    shard.close();
    net()->shutdown();
    testsupport::resetGameState();
}

void AppTest::nativeInit(int width, int height) { Game::NativeEntries::rendererInit(width, height); }

void AppTest::launchToLoading() {
    nativeInit();
    // The scene can still be null in the first steps, so it is tested before its children. A fatal
    // assertion returns from the function, which is why this one is void.
    ASSERT_TRUE(host.runUntil([this] { return scene() && scene()->childByTag(Game::MainScene::kLoadingTag); }, 6));
}

void AppTest::startGame() {
    gm()->endLoading();
    gm()->endLogin(0);
    host.step();
}

// Plays both servers for one login and returns true only if the client is active and the shard
// connection was accepted.
bool AppTest::connect() {
    devserver::Listener login, shardListener;
    // The listeners open first because their port numbers go into the login file and the login
    // reply.
    if (!login.open() || !shardListener.open()) return false;
    std::filesystem::create_directories(confDir);
    {
        std::ofstream f(confDir + "/login.xml");
        f << "<root><login ip=\"127.0.0.1\" port=\"" << login.port() << "\"/></root>\n";
    }
    {
        std::ofstream f(confDir + "/uid.xml");
        f << "<root><node uid=\"0\"/></root>\n";
    }
    const uint16_t shardPort = shardListener.port();
    // Runs on its own thread because accepting waits for the client, whose calls are made below on
    // this thread.
    std::thread server([&] {
        devserver::Peer peer(login.accept(5000));
        // Giving up early leaves the shard peer unset by this attempt.
        if (!peer.valid()) return;
        if (!peer.readRequest(5000)) return;
        // The reply carries the shard's port, which sends the client on to the second listener.
        peer.sendRaw(devserver::wireFrame(0x0016, devserver::loginReply(4242, "127.0.0.1", shardPort, "1.0.0")));
        shard = devserver::Peer(shardListener.accept(5000));
    });
    net()->destroyLoginTable();
    // Each step runs only if the one before it succeeded.
    bool ok = net()->init(confDir.c_str()) && net()->loginLoginServer("device-under-test") &&
              net()->loginShardServer();
    // Must come before shard is read, since the server thread writes it, and before the listeners
    // that the thread uses by reference go out of scope.
    server.join();
    return ok && shard.valid() && net()->active();
}

// Closes only the server's end, so the client has to notice the loss by itself.
void AppTest::dropConnection() { shard.close(); }

}  // namespace apptest
