/*
 * Builds and tears down the game around each test and feeds it message frames. The constructor
 * prepares labels and the message parser on top of the test host, after which tests add a scene or
 * loading layer and dispatch frames. Dialogs and prompts are checked through the host's log.
 */
#include "fixture.h"

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/NativeEntries.h"
#include "AppDelegate/PlatformHooks.h"
#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Base/Common/SingletonManager.h"
#include "DataManager/Localization.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/GameResourceManager.h"
#include "GameManager/GuideManager.h"
#include "GameManager/VisitManager.h"
#include "NetManager/MessageDispatch.h"
#include "Session/MessageParser.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "engine/user_settings.h"
#include "platform/java.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace loadingtest {

namespace {
engine::test::TestHost::Options options() {
    engine::test::TestHost::Options o;
    o.resourceRoot = VILLAGE_RESOURCES_DIR;
    return o;
}
}  // namespace

// The header holds two 16-bit values in host byte order: the length including the header, then the
// id. Four payload bytes give a length of 8. Payloads must stay within 65531 bytes for the length
// to fit.
Bytes frame(uint16_t id, const Bytes& payload) {
    Bytes f(4 + payload.size());
    uint16_t len = static_cast<uint16_t>(f.size());
    std::memcpy(f.data(), &len, 2);
    std::memcpy(f.data() + 2, &id, 2);
    if (!payload.empty()) std::memcpy(f.data() + 4, payload.data(), payload.size());
    return f;
}

GameTest::GameTest() : host(options()) {
    Game::uiLabelInit("UI");
    Game::MessageParser::install();
    confDir = host.writableDir() + "conf";
}

// Runs before the members are destroyed, so `game` and `host` still stand here. The handler is
// emptied before the network shuts down.
GameTest::~GameTest() {
    shard.close();
    Game::setMessageHandler({});
    net()->shutdown();
    net()->destroyLoginTable();
    net()->setUserId(0, 0);
}

void GameTest::dispatch(const Bytes& whole) {
    // An empty frame still gets one byte, because malloc(0) may return null.
    auto* copy = static_cast<uint8_t*>(std::malloc(whole.empty() ? 1 : whole.size()));
    if (!whole.empty()) std::memcpy(copy, whole.data(), whole.size());
    Game::MessageParser::msgParser(copy, whole.size());
    std::free(copy);
}

Game::MainScene* GameTest::makeScene() {
    Game::MainScene* scene = Game::MainScene::create();
    if (!scene) return nullptr;
    gm()->setMainScene(scene);
    host.runScene(scene);
    return scene;
}

// Reuses the game manager's scene and makes one only when there is none.
Game::UILoadingLayer* GameTest::addLoadingLayer() {
    Game::MainScene* scene = gm()->getMainScene();
    if (!scene) scene = makeScene();
    Game::UILoadingLayer* layer = Game::UILoadingLayer::create();
    if (scene && layer) scene->addChild(layer, 1, Game::MainScene::kLoadingTag);
    return layer;
}

bool GameTest::boxShown(const char* key) {
    return host.log().contains(std::string("message box: ") + Game::uiLabelFind(key));
}

bool GameTest::promptShown(const std::string& text) { return host.log().contains("prompt: " + text); }

}  // namespace loadingtest
