// A shipped scene holding a village layer that the build mode manager knows, with the sheets
// the building views and their decorations draw from.
#pragma once

#include "GameManager/BuildManager.h"
#include "SceneManager/VillageLayer.h"
#include "engine/sprite_frame.h"
#include "gameobject/shipped_scene.h"

namespace testsupport {

class VillageLayerScene : public ShippedScene {
protected:
    void SetUp() override {
        loadShipped();
        for (const char* sheet : {"UI/UI.plist", "UI/GroundNode.plist", "EffectPicture/EffectPicture.plist",
                                  "UI/build_mode.plist", "UI/BattleUI.plist"})
            ASSERT_TRUE(engine::spriteFrames().addSheet(sheet)) << sheet;
        layer = Game::VillageLayer::create();
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        Game::BuildManager::getInstance()->setVillageLayer(layer);
    }
    void TearDown() override {
        Game::BuildManager::getInstance()->setVillageLayer(nullptr);
        ShippedScene::TearDown();
    }

    Game::VillageLayer* layer = nullptr;
};

}  // namespace testsupport
