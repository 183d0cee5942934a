// The main scene over the shipped resources with its village layer and HUD, a home village whose
// buildings have real views, the build and visit managers as the game wires them, fingers on the
// map by tile and the sound effects asked for since the last look.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AppDelegate/GameManager.h"
#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Audio/AudioManager.h"
#include "Base/Coordinates.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/GameTables.h"
#include "DataManager/Localization.h"
#include "GameManager/BuildManager.h"
#include "GameManager/VisitManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "Misc/Singleton.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Building/BuildingKinds.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"
#include "Village/VillageManager.h"
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/sprite_frame.h"
#include "engine/test/host.h"
#include "engine/test/touch_injector.h"
#include "support/game_state.h"
#include "support/sounds.h"

namespace buildmode_test {

inline engine::test::TestHost::Options hostOptions() {
    engine::test::TestHost::Options o;
    o.resourceRoot = VILLAGE_RESOURCES_DIR;
    o.frameWidth = 1136;
    o.frameHeight = 640;
    return o;
}

class BuildModeTest : public ::testing::Test {
public:
    BuildModeTest() : host(hostOptions()) {}

    // Before any texture is made (a drawing context for the pixel tests).
    virtual void beforeLoad() {}

    void SetUp() override {
        beforeLoad();
        ASSERT_GT(Game::loadGameTables("CSV"), 0) << host.log().joined();
        Game::uiLabelInit("UI");
        AspriteManager::getInstance()->loadAllAsprite();
        AspriteManager::getInstance()->loadAllAapriteImageToCache();
        for (const char* sheet : {"UI/UI.plist", "UI/GroundNode.plist", "EffectPicture/EffectPicture.plist",
                                  "UI/build_mode.plist", "UI/BattleUI.plist"})
            ASSERT_TRUE(engine::spriteFrames().addSheet(sheet)) << sheet;
        scene = Game::MainScene::create();
        ASSERT_NE(scene, nullptr);
        host.runScene(scene);
        host.step();
        gm()->setMainScene(scene);
        gm()->setLostConnectionNotify();  // no lost-server box over the map: there is no server here
        ASSERT_TRUE(scene->createVillageLayer());
        scene->addUILayer();
        layer = scene->getVillageLayer();
        gm()->setVillageLayer(layer);
        home = new Game::Village();
        villages()->setHomeVillage(home);
        gm()->setVillageInScene(home);
        for (Game::GameModeSpecificManager* m : {static_cast<Game::GameModeSpecificManager*>(build()),
                                                 static_cast<Game::GameModeSpecificManager*>(visit())}) {
            m->setMainScene(scene);
            m->setVillageLayer(layer);
        }
        build()->setVillageInScene(home);
        gm()->setGameModeSpecificManager(build());
        host.advance(1.5);  // the opening zoom ends
        clearSounds();
    }
    void TearDown() override {
        if (scene) scene->removeAllChildren();
        host.drain();
        Game::GameEnginePlayerManager::getInstance()->removeAll();
        AspriteManager::purgeInstance();
        Game::purgeGameTables();
        Game::uiLabelDestroy();
    }

    static Game::GameManager* gm() { return Game::GameManager::getInstance(); }
    static Game::BuildManager* build() { return Game::BuildManager::getInstance(); }
    static Game::VisitManager* visit() { return Game::VisitManager::getInstance(); }
    static Game::VillageManager* villages() { return Misc::Singleton<Game::VillageManager>::Instance(); }

    // A building at a tile of a village (home unless given), stamped, with its view on the map.
    Game::Building* add(Game::BuildingType type, int x, int y, Game::Village* v = nullptr,
                        unsigned char level = 1) {
        if (!v) v = home;
        Game::Building* b = Game::Building::create(v, Game::allocateBuildingId(v), type, level,
                                                   static_cast<short>(x), static_cast<short>(y));
        if (!b) return nullptr;
        v->addBuilding(b);
        EXPECT_TRUE(Game::addBuildingToTile(v, b));
        // The view as the mode's manager makes it for a village in the scene.
        Game::GameModeSpecificManager* factory = v == home
                                                     ? static_cast<Game::GameModeSpecificManager*>(build())
                                                     : static_cast<Game::GameModeSpecificManager*>(visit());
        b->setBuildingObserver(
            factory->loadBuildingSprite(b->getId(), type, b->getEntry()->Width, level, b->getMapPos()));
        return b;
    }
    static Game::BuildingSprite* viewOf(Game::Building* b) {
        return dynamic_cast<Game::BuildingSprite*>(b->getBuildingObserver());
    }
    Game::BuildingInfoLayer* bar(int mode) const {
        return scene->getVillageModeLayer()->getModeInfoBar(mode);
    }
    // The mode's bar is up: its caption shows (hiding takes the caption down at once, the row
    // slides away after it).
    bool barUp(int mode) const {
        Game::BuildingInfoLayer* b = bar(mode);
        return b && b->getBuildInfoLabel() && b->getBuildInfoLabel()->isVisible();
    }

    // ---- fingers ----
    // The window point over a map position, and over the middle of a tile.
    engine::Vec2 at(engine::Vec2 mapPos) const {
        return layer->convertToWorldSpace(Game::transformMapPosToCCNodePos(mapPos));
    }
    engine::Vec2 atTile(int x, int y) const {
        return at(Game::getMapPosOfRectCenter(Base::IntPoint2D(x, y), 1, 1));
    }
    // A finger down at `from`, moved one frame at a time, lifted at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 6) { fingers.drag(0, from, to, steps); }
    void tap(engine::Vec2 p) {
        fingers.tap(p);
        host.step();
    }

    // ---- sounds ----
    void clearSounds() { testsupport::clearSounds(); }
    bool played(Game::AudioEffectIndex i) const { return testsupport::played(i); }

    engine::test::TestHost host;
    testsupport::GameReset game;  // after the host: the game goes while the host stands
    engine::test::TouchInjector fingers;
    Game::MainScene* scene = nullptr;
    Game::VillageLayer* layer = nullptr;
    Game::Village* home = nullptr;
};

}  // namespace buildmode_test
