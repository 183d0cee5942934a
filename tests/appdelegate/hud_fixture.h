// The started game over the shipped resources for the HUD and its windows: the main scene with
// the shipped sheets, layouts and labels, a home village from the development server's fixture,
// what the village sends recorded on the wire side, and fingers for every control.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AppDelegate/AudioManager.h"
#include "ClientVillage.h"
#include "DataManager/GameTables.h"
#include "DataManager/Localization.h"
#include "UI/VillageModeLayer.h"
#include "Village/Village.h"
#include "VillageFixture.h"
#include "engine/audio.h"
#include "engine/sprite_frame.h"
#include "engine/test/touch_injector.h"
#include "engine/user_settings.h"
#include "fixture.h"
#include "village/recording_ports.h"

namespace apptest {

class HudTest : public AppTest {
protected:
    explicit HudTest(float width = 1136, float height = 640) : AppTest(hostOptions(width, height)) {}
    ~HudTest() override {
        requests.reset();
        Game::uiLabelDestroy();
        Game::purgeGameTables();
    }

    // The village the home HUD shows (the fixture's default unless a test changes the options
    // before SetUp).
    devserver::VillageFixtureOptions villageOptions;

    void SetUp() override {
        launchToLoading();
        if (HasFatalFailure()) return;
        ASSERT_GT(Game::loadGameTables("CSV"), 0);
        Game::uiLabelInit("UI");
        for (const char* sheet : {"UI/UI.plist", "UI/GroundNode.plist", "EffectPicture/EffectPicture.plist",
                                  "UI/build_mode.plist", "UI/BattleUI.plist"})
            ASSERT_TRUE(engine::spriteFrames().addSheet(sheet)) << sheet;
        devserver::FixtureTables tables;
        std::string missing;
        ASSERT_TRUE(tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV", &missing)) << missing;
        engine::userSettings().setBool("playCGTag", true);
        gm()->beginLogin();
        Game::Village* home = villages()->getHomeVillage();
        ASSERT_NE(home, nullptr);
        devserver::loadClientVillage(*home, devserver::buildVillage(tables, villageOptions), 1);
        startGame();
        ASSERT_NE(hud(), nullptr);
        ASSERT_TRUE(connect());  // no lost-connection box over the HUD
        requests.emplace();
        host.advance(1.5);  // the opening zoom ends
        clearSounds();
    }

    Game::Village* home() { return villages()->getHomeVillage(); }
    Game::VillageModeLayer* hud() { return scene() ? scene()->getVillageModeLayer() : nullptr; }

    void clearSounds() {
        Game::AudioManager::getInstance()->reset();
        engine::audio().clearOperations();
    }
    // Asked for since the last clear (still waiting for the audio tick, or played by it).
    bool played(Game::AudioEffectIndex i) const {
        if (Game::AudioManager::getInstance()->isRequested(i)) return true;
        for (const engine::AudioOperation& op : engine::audio().operations())
            if (op.op == "playEffect" && op.path == Game::audioEffectFiles[i]) return true;
        return false;
    }

    // The requests the village sent since SetUp (or the last clear), as bytes.
    std::optional<villagetest::RecordingRequestSink> requests;
    engine::test::TouchInjector fingers;
};

}  // namespace apptest
