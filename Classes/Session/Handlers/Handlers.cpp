/*
 * Gives the message handlers one way to reach the network, village and game managers and the
 * running scene, and holds two steps shared between areas. Each call looks the object up anew, so
 * a handler sees the scene of the moment, which can be null and is tested here before its children
 * are searched.
 */
#include "Session/Handlers/Handlers.h"

#include "AppDelegate/GameManager.h"
#include "AppDelegate/UILoadingLayer.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "SceneManager/MainScene.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace Game::handlers {

NetManager* net() { return Misc::Singleton<NetManager>::Instance(); }
VillageManager* villages() { return Misc::Singleton<VillageManager>::Instance(); }
GameManager* game() { return GameManager::getInstance(); }
MainScene* mainScene() { return game()->getMainScene(); }

UILoadingLayer* loadingLayer() {
    MainScene* scene = mainScene();
    // A child of another type under the tag also gives null, so callers need one test only.
    return scene ? dynamic_cast<UILoadingLayer*>(scene->childByTag(MainScene::kLoadingTag)) : nullptr;
}

void showTerminateBox(const std::string& text) {
    Village::showMessageDlgText(mainScene(), &MainScene::onApplicationTerminateCallback, nullptr, text);
}

void endVillageStream(Village* village, void (GameManager::*end)()) {
    if (!village) return;
    game()->setVillageInScene(village);
    (game()->*end)();
}

}  // namespace Game::handlers
