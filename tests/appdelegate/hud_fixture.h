// The started game over the shipped resources for the HUD and its windows: the main scene with
// the shipped sheets, layouts and labels, a home village from the development server's fixture,
// what the village sends recorded on the wire side, and fingers for every control.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "Asprite/AspriteManager.h"
#include "Audio/AudioManager.h"
#include "Base/TimeUtil.h"
#include "ClientVillage.h"
#include "DataManager/GameTables.h"
#include "DataManager/Localization.h"
#include "GameManager/BuildManager.h"
#include "Protocol/MessageIds.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/BuildingInfo/BarButtonNodes.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/VillageModeLayer.h"
#include "Village/Village.h"
#include "VillageFixture.h"
#include "engine/audio.h"
#include "engine/sprite_frame.h"
#include "engine/test/touch_injector.h"
#include "engine/test/tree.h"
#include "engine/user_settings.h"
#include "fixture.h"
#include "support/sounds.h"
#include "village/recording_ports.h"

namespace apptest {

class HudTest : public AppTest {
protected:
    explicit HudTest(float width = 1136, float height = 640)
        : AppTest(hostOptions(width, height)),
          width_(static_cast<int>(width)),
          height_(static_cast<int>(height)) {}
    ~HudTest() override {
        requests.reset();
        Game::uiLabelDestroy();
        Game::purgeGameTables();
    }

    // The village the home HUD shows (the fixture's default unless a test changes the options
    // before SetUp).
    devserver::VillageFixtureOptions villageOptions;

    void SetUp() override {
        nativeInit(width_, height_);
        ASSERT_TRUE(host.runUntil(
            [this] { return scene() && scene()->childByTag(Game::MainScene::kLoadingTag); }, 6));
        ASSERT_GT(Game::loadGameTables("CSV"), 0);
        Game::uiLabelInit("UI");
        // The sheets the loading screen loads.
        for (const char* sheet :
             {"UI/RGB5A1.plist", "UI/UI.plist", "UI/BattleUI.plist", "UI/GroundNode.plist", "UI/ShopUI.plist",
              "UI/Clan.plist", "UI/UserInfo.plist", "UI/Log.plist", "EffectPicture/EffectPicture.plist",
              "UI/build_mode.plist", "UI/animation.plist", "UI/ClanUI.plist"})
            ASSERT_TRUE(engine::spriteFrames().addSheet(sheet)) << sheet;
        // And the animation sheets with their images: the building pictures of the windows.
        AspriteManager::getInstance()->loadAllAsprite();
        AspriteManager::getInstance()->loadAllAapriteImageToCache();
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
        // The day's first login opened the activity centre over the HUD; the tests start without it.
        for (Game::UIActivityCenter* c : engine::test::findAllOf<Game::UIActivityCenter>(scene()))
            c->removeFromParent();
        host.step();
        clearSounds();
    }

    Game::Village* home() { return villages()->getHomeVillage(); }
    Game::VillageModeLayer* hud() { return scene() ? scene()->getVillageModeLayer() : nullptr; }

    // The mode HUD's building bar, the window it opened (its owner, tag 4028) and that window.
    Game::BuildingInfoLayer* bar() { return hud()->getCurUILayer()->getBuildingInfoLayer(); }
    engine::Node* owner() {
        return hud()->getCurUILayer()->childByTag(Game::BuildingInfoLayer::kBuildWindowTag);
    }
    Game::PopupWindowBase* window() {
        engine::Node* o = owner();
        return o && !o->children().empty() ? dynamic_cast<Game::PopupWindowBase*>(o->children()[0]) : nullptr;
    }
    // The building selected, its bar up and the bar's button of `tag` touched.
    void pressOnBar(Game::Building* b, int tag) {
        Game::BuildManager::getInstance()->selectBuilding(b);
        host.advance(0.5);
        if (!bar()) return;
        for (engine::Node* n : bar()->buttons())
            if (auto* node = dynamic_cast<Game::BarButtonNode*>(n); node && node->button()->tag() == tag) {
                fingers.tapNode(node->button());
                host.step();
            }
    }

    // A search answered with a fixture village of the development server as the opponent; the
    // battle HUD is up when the clouds have opened.
    void enterBattle() {
        searchFixtureOpponent();
        if (HasFatalFailure()) return;
        gm()->matchResponseEnd();
        host.advance(2.5);  // the clouds open
        ASSERT_EQ(hud()->getCurrMode(), 1);
    }

    // ---- replays and visits answered over the wire with fixture villages ----
    // Frames until `pred` holds, the client reading the wire each frame; false after `frames`.
    bool stepUntil(const std::function<bool()>& pred, int frames = 600) {
        for (int i = 0; i < frames && !pred(); ++i) {
            net()->update();
            host.step();
        }
        return pred();
    }
    // A replay asked for and answered with the two villages and `seconds` of a tape without
    // deployments; the replay HUD is up when the clouds have opened.
    void enterReplay(const devserver::FixtureVillage& defender, const devserver::FixtureVillage& attacker,
                     uint32_t seconds = 120) {
        gm()->playbackBegin(1, 2, 3);
        host.advance(2.0);
        for (const devserver::StreamFrame& f :
             devserver::replayStream(defender, {"", 21}, attacker, {"", 22}, Game::nowtime(), {}, seconds))
            ASSERT_TRUE(shard.send(f.id, f.payload));
        ASSERT_TRUE(stepUntil([&] { return scene()->getGameMode() == 2 && !gm()->getMatchInProgress(); }));
        host.advance(2.5);  // the clouds open
        ASSERT_EQ(hud()->getCurrMode(), 2);
    }
    // A visit asked for and answered with the village; the visit HUD is up when the clouds have
    // opened.
    void enterVisit(const devserver::FixtureVillage& village) {
        gm()->visitBegin(77);
        host.advance(2.0);
        for (const devserver::StreamFrame& f :
             devserver::villageStream(village, devserver::StreamRole::Visit, {"", 77}, Game::nowtime()))
            ASSERT_TRUE(shard.send(f.id, f.payload));
        ASSERT_TRUE(stepUntil([&] { return scene()->getGameMode() == 3 && !gm()->getVisitInProgress(); }));
        host.advance(2.5);  // the clouds open
        ASSERT_EQ(hud()->getCurrMode(), 3);
    }
    // A full fixture village of the development server.
    devserver::FixtureVillage fixtureVillage(uint32_t seed, const std::string& name) {
        devserver::FixtureTables tables;
        EXPECT_TRUE(tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV"));
        return devserver::buildVillage(tables, {seed, 9, name});
    }

    void clearSounds() { testsupport::clearSounds(); }
    bool played(Game::AudioEffectIndex i) const { return testsupport::played(i); }

    // The requests the village sent since SetUp (or the last clear), as bytes.
    std::optional<villagetest::RecordingRequestSink> requests;
    // Those requests without the buildings' value updates, which any frame may send.
    std::vector<villagetest::Bytes> sentRequests() const {
        std::vector<villagetest::Bytes> out;
        for (const villagetest::Bytes& f : requests->sent)
            if (f.size() < 4 || f[2] != (protocol::MSG_BUILDING_VALUE & 0xFF) ||
                f[3] != (protocol::MSG_BUILDING_VALUE >> 8))
                out.push_back(f);
        return out;
    }
    engine::test::TouchInjector fingers;

private:
    int width_, height_;
};

}  // namespace apptest
