// A fresh game for each test: the engine's test host over the shipped resources, the Java
// stand-in, the native-entry hooks, the labels, a main scene, and every process-wide object of
// the game released at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AppDelegate/GameManager.h"
#include "AppDelegate/UILoadingLayer.h"
#include "LoopbackPeer.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "SceneManager/MainScene.h"
#include "Village/VillageManager.h"
#include "engine/test/host.h"
#include "support/game_state.h"
#include "support/loopback_login.h"

namespace loadingtest {

using Bytes = std::vector<uint8_t>;

// A whole frame as the connection hands it over (header with its length, unscrambled).
Bytes frame(uint16_t id, const Bytes& payload = {});

class GameTest : public ::testing::Test, public testsupport::LoopbackLogin {
protected:
    GameTest();
    ~GameTest() override;

    // Dispatches a frame from an exact-size heap copy, so a read past its end is caught.
    void dispatch(const Bytes& whole);
    void dispatch(uint16_t id, const Bytes& payload) { dispatch(frame(id, payload)); }

    // A main scene running, held by the game manager (no loading layer).
    Game::MainScene* makeScene();
    // A loading layer on the main scene at tag 10 (its steps run only while frames are stepped).
    Game::UILoadingLayer* addLoadingLayer();

    Game::GameManager* gm() { return Game::GameManager::getInstance(); }
    Game::NetManager* net() { return Misc::Singleton<Game::NetManager>::Instance(); }
    Game::VillageManager* villages() { return Misc::Singleton<Game::VillageManager>::Instance(); }
    bool logged(const std::string& text) { return host.log().contains(text); }
    size_t logCount(const std::string& text) { return host.log().count(text); }
    std::string logText() { return host.log().joined(); }
    // "message box: <text of key>" was logged (a dialog on the main scene).
    bool boxShown(const char* key);
    bool promptShown(const std::string& text);

    engine::test::TestHost host;
    testsupport::GameReset game;  // after the host: the game goes while the host stands
};

}  // namespace loadingtest
