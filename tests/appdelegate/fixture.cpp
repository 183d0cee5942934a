/*
 * Brings the application to the states its tests start from: native init done, loading layer
 * shown, game started, or game started with a live connection. The steps build on one another, so
 * launchToLoading runs nativeInit, and startConnectedGame runs the launch, the login, startGame
 * and the connection in that order. Constructor and destructor bracket this with a reset of
 * process-wide values and the closing of the network. Helpers that assert return early on failure,
 * but the test that called them goes on unless it checks.
 */
#include "fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Audio/AudioManager.h"
#include "ClientVillage.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/GameResourceManager.h"
#include "GameManager/GuideManager.h"
#include "GameManager/VisitManager.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "VillageFixture.h"
#include "engine/test/assets.h"
#include "engine/test/tree.h"
#include "engine/user_settings.h"
#include "platform/java.h"

namespace apptest {

// A null scene or a scene without a prompts layer gives an empty list, so callers should check for
// emptiness before back().
std::vector<ShownPrompt> shownPrompts(Game::MainScene* scene) {
    std::vector<ShownPrompt> out;
    Game::PromptsLayer* layer = scene ? scene->getPromptsLayer() : nullptr;
    if (!layer) return out;
    for (engine::Node* child : layer->children())
        if (auto* p = dynamic_cast<Game::Prompt*>(child)) out.push_back({p->string(), p->getPType()});
    return out;
}

engine::test::TestHost::Options hostOptions(float width, float height) {
    engine::test::TestHost::Options o;
    o.frameWidth = width;
    o.frameHeight = height;
    o.resourceRoot = VILLAGE_RESOURCES_DIR;
    return o;
}

AppTest::AppTest() : AppTest(hostOptions()) {}

AppTest::AppTest(engine::test::TestHost::Options options) : host(options) {
    // These values belong to the process and not to the host, so what an earlier test left in them
    // has to be overwritten.
    Game::AudioManager::getInstance()->reset();
    appPauseTime = appResumeTime = 0;
    appFinish = false;
    confDir = host.writableDir() + "conf";
    // The dialogs' frames come from the sheets that loading reads; tests put placeholders there.
    engine::test::addPlaceholderFrames({"arrows.png", "button_chat_agree.png", "button_chat_reject.png",
                                        "button_clan_create.png", "button_close.png", "icon_gem.png",
                                        "info_background9.png", "name_back.png", "guide_hand.png",
                                        "guide_ring.png"});
}

AppTest::~AppTest() {
    // The far end closes first, then the client, both while the host and the game members are
    // still alive.
    shard.close();
    net()->shutdown();
}

void AppTest::nativeInit(int width, int height) { Game::NativeEntries::rendererInit(width, height); }

void AppTest::launchToLoading() {
    nativeInit();
    // The limit of six seconds leaves room for the four-second logo. The scene is tested first
    // because it may still be null.
    ASSERT_TRUE(
        host.runUntil([this] { return scene() && scene()->childByTag(Game::MainScene::kLoadingTag); }, 6));
}

void AppTest::startGame() {
    // A player past the new-player guide, unless a test starts the guide itself.
    if (Game::Village* home = Misc::Singleton<Game::VillageManager>::Instance()->getHomeVillage())
        home->record().flags |= Game::Village::kFlagFinishGuide;
    // The waiting start needs both marks, and the next frame acts on them. Without beginLogin
    // beforehand there may be no home village to flag above.
    gm()->endLoading();
    gm()->endLogin(0);
    host.step();
}

void AppTest::closeDailyActivityCentre() {
    if (Game::MainScene* main = scene())
        for (Game::UIActivityCenter* c : engine::test::findAllOf<Game::UIActivityCenter>(main))
            c->removeFromParent();
}

void AppTest::startConnectedGame() {
    launchToLoading();
    // Must be stored before the game starts, as the start reads it to decide about the film.
    engine::userSettings().setBool("playCGTag", true);
    gm()->beginLogin();
    startGame();
    ASSERT_NE(gm()->getVillageLayer(), nullptr);
    ASSERT_TRUE(connect());
}

void AppTest::dropConnection() { shard.close(); }

void AppTest::searchFixtureOpponent() {
    gm()->matchOpponentBegin();
    // Two seconds of frames let the search produce its own opponent, which is asserted before it
    // is replaced.
    host.advance(2.0);
    ASSERT_NE(villages()->getOpponentVillage(), nullptr);
    devserver::FixtureTables tables;
    ASSERT_TRUE(tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV"));
    auto* fixtureOpponent = new Game::Village();
    devserver::loadClientVillage(*fixtureOpponent, devserver::buildVillage(tables, {3, 9, "Neighbour"}), 2);
    // Pointers to the searched opponent taken before this line are dead afterwards.
    delete villages()->getOpponentVillage();
    villages()->setOpponentVillage(fixtureOpponent);
}

}  // namespace apptest
