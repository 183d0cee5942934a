#include "GameManager/GameResourceManager.h"

#include <cstring>

#include "DataManager/Localization.h"
#include "SceneManager/MainScene.h"
#include "Village/Village.h"
#include "Widgets/GameServices.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace Game {

void GameResourceManager::loadImageResources(const char* plistFile) {
    if (!plistFile) return;
    const bool fullColour = std::strcmp(plistFile, kFullColourSheet) == 0;
    engine::Texture2D::setDefaultPixelFormat(fullColour ? engine::PixelFormat::RGBA8888
                                                        : engine::PixelFormat::RGBA4444);
    if (!engine::spriteFrames().addSheet(plistFile)) engine::log("sprite sheet not loaded:%s\n", plistFile);
}

bool GameResourceManager::loadTableResources() {
    if (uiLabelInit("UI")) return true;
    MainScene* scene = serviceMainScene();
    if (!scene) {
        engine::log("label table not loaded; no main scene for the dialog\n");
        return false;
    }
    engine::log("label table not loaded\n");
    Village::showMessageDlgText(scene, &MainScene::onApplicationTerminateCallback, nullptr,
                                uiLabelFindOrUnreadable("HINT_VERSION_NOT_MATCH"));
    return false;
}

void GameResourceManager::addResourcePathForCCBI() { engine::files().addSearchPath("ccbi"); }

void GameResourceManager::dropFrames() {
    if (framesDropped_) return;
    framesDropped_ = true;
    engine::spriteFrames().purge();
}

// The relogin's release: the next loading sequence starts without frames.
void GameResourceManager::unInit() { dropFrames(); }

// Once only: an instance released at a relogin dropped them then, and the frames in the cache
// now are its successor's.
GameResourceManager::~GameResourceManager() { dropFrames(); }

}  // namespace Game
