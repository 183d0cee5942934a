// A fresh application for each test: the engine's test host, the Java stand-in, the hooks of the
// native entries, and every process-wide object of the game released at the end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/GameManager.h"
#include "AppDelegate/NativeEntries.h"
#include "AppDelegate/PlatformHooks.h"
#include "LoopbackPeer.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "SceneManager/MainScene.h"
#include "Village/VillageManager.h"
#include "engine/test/host.h"
#include "support/game_state.h"
#include "support/loopback_login.h"

namespace apptest {

// The prompts on the scene's prompts layer, oldest first.
struct ShownPrompt {
    std::string text;
    Game::PromptType type;
};
std::vector<ShownPrompt> shownPrompts(Game::MainScene* scene);

engine::test::TestHost::Options hostOptions(float width = 1136, float height = 640);

class AppTest : public ::testing::Test, public testsupport::LoopbackLogin {
protected:
    AppTest();
    explicit AppTest(engine::test::TestHost::Options options);
    ~AppTest() override;

    // The Java renderer's first (or a later) native-init call.
    void nativeInit(int width = 1136, int height = 640);
    // Launches and runs until the loading layer is on the scene (after the logo).
    void launchToLoading();
    // Marks loading and login done and runs the frame that starts the game.
    void startGame();
    // Launches, logs in past the opening film and starts the game with a live shard connection.
    void startConnectedGame();
    // The shard side closes its end; the client notices on its next poll.
    void dropConnection();
    // A search whose opponent is then replaced by a fixture village of the development server
    // ("Neighbour", seed 3, hall 9); the search's answer (matchResponseEnd) is the caller's.
    void searchFixtureOpponent();

    Game::GameManager* gm() { return Game::GameManager::getInstance(); }
    Game::MainScene* scene() { return gm()->getMainScene(); }
    Game::NetManager* net() { return Misc::Singleton<Game::NetManager>::Instance(); }
    Game::VillageManager* villages() { return Misc::Singleton<Game::VillageManager>::Instance(); }
    // Lines of the log that contain `text`.
    size_t logCount(const std::string& text) { return host.log().count(text); }
    // Removes the activity centre the day's first login opens over the HUD (it holds every touch).
    void closeDailyActivityCentre();

    engine::test::TestHost host;
    testsupport::GameReset game;  // after the host: the game goes while the host stands
};

}  // namespace apptest
