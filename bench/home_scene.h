// The started game in build mode over a home village loaded from its login stream, as the frame
// benchmarks measure it: the tables, labels, sheets and animations loaded, the stream parsed, the
// main scene run and the game started, then two seconds for the first actions and animations.
// Each frame's draw is the visit into the draw list, kept from frame to frame as a backend keeps it.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <vector>

#include "AppDelegate/GameManager.h"
#include "Asprite/AspriteManager.h"
#include "DataManager/GameTables.h"
#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "SceneManager/MainScene.h"
#include "Session/MessageParser.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/fx/draw_context.h"
#include "engine/fx/draw_list.h"
#include "engine/scene.h"
#include "engine/sprite_frame.h"
#include "engine/test/host.h"

namespace benchscene {

inline double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

inline constexpr const char* kSheets[] = {
    "UI/RGB5A1.plist",     "UI/UI.plist",        "UI/BattleUI.plist",
    "UI/GroundNode.plist", "UI/ShopUI.plist",    "UI/Clan.plist",
    "UI/UserInfo.plist",   "UI/Log.plist",       "EffectPicture/EffectPicture.plist",
    "UI/build_mode.plist", "UI/animation.plist", "UI/ClanUI.plist",
};

struct HomeScene {
    using Bytes = std::vector<uint8_t>;

    // `started` runs once the game has started, before the first frames.
    explicit HomeScene(const std::vector<Bytes>& loginStream,
                       const std::function<void(HomeScene&)>& started = {})
        : host(options()) {
        engine::setStderrLogging(false);
        Game::loadGameTables("CSV");
        Game::uiLabelInit("UI");
        for (const char* sheet : kSheets) engine::spriteFrames().addSheet(sheet);
        AspriteManager::getInstance()->loadAllAsprite();
        AspriteManager::getInstance()->loadAllAapriteImageToCache();
        static Game::NullRequestSink requests;
        Game::setRequestSink(&requests);
        auto* vm = Misc::Singleton<Game::VillageManager>::Instance();
        home = new Game::Village();
        vm->setHomeVillage(home);
        for (const Bytes& f : loginStream) Game::MessageParser::msgParser(f.data(), f.size());
        home->record().flags |= Game::Village::kFlagFinishGuide;
        Game::GameManager* gm = Game::GameManager::getInstance();
        main = Game::MainScene::create();
        gm->setMainScene(main);
        host.runScene(main);
        gm->startGame();
        if (started) started(*this);
        host.director().setDrawPass(
            [this](engine::Scene& running) { drawItems = drawing.fill(running).size(); });
        host.step(120);  // two seconds in: the first actions and animations settle
    }
    static engine::test::TestHost::Options options() {
        engine::test::TestHost::Options o;
        o.resourceRoot = VILLAGE_RESOURCES_DIR;
        // A capture of thousands of frames' log lines would be most of the allocations counted;
        // without a reader the game's lines are not even formatted.
        o.keepLog = false;
        return o;
    }

    engine::test::TestHost host;
    engine::fx::DrawListContext drawing;
    Game::Village* home = nullptr;
    Game::MainScene* main = nullptr;
    size_t drawItems = 0;
};

}  // namespace benchscene
