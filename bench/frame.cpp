// One frame of the build-mode scene with a full home village: the development server's fixture
// village at the top town-hall level (every kind at its quota, walls, obstacles, builders,
// farmers, troops in the camps, heroes) loaded from its stream, the game started in build mode
// with every view the build mode makes, then frames of 1/60 s: the director's step with the
// scheduler, the actions, the player manager's tick, the game manager's and build manager's
// update and the visit into the draw list. The GPU work that would follow is left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "AppDelegate/GameManager.h"
#include "Asprite/AspriteManager.h"
#include "DataManager/GameTables.h"
#include "DataManager/Localization.h"
#include "GameManager/BuildManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "GameObject/Unit/UnitSprite.h"
#include "LoopbackPeer.h"
#include "Misc/Singleton.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "Session/MessageParser.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "VillageFixture.h"
#include "engine/fx/draw_context.h"
#include "engine/fx/draw_list.h"
#include "engine/scene.h"
#include "engine/sprite_frame.h"
#include "engine/test/host.h"

namespace {

using Bytes = std::vector<uint8_t>;

const char* const kSheets[] = {
    "UI/RGB5A1.plist",     "UI/UI.plist",        "UI/BattleUI.plist",
    "UI/GroundNode.plist", "UI/ShopUI.plist",    "UI/Clan.plist",
    "UI/UserInfo.plist",   "UI/Log.plist",       "EffectPicture/EffectPicture.plist",
    "UI/build_mode.plist", "UI/animation.plist", "UI/ClanUI.plist",
};

std::vector<Bytes> homeStream(uint32_t now) {
    devserver::FixtureTables tables;
    tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV");
    devserver::VillageFixtureOptions options;
    options.hallLevel = 1000;  // capped to the tables' top level
    const devserver::FixtureVillage village = devserver::buildVillage(tables, options);
    std::vector<Bytes> frames;
    for (const devserver::StreamFrame& f :
         devserver::villageStream(village, devserver::StreamRole::Home, {"bench", 42}, now))
        frames.push_back(devserver::plainFrame(f.id, f.payload));
    return frames;
}

struct BuildModeScene {
    BuildModeScene() : host(options()) {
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
        for (const Bytes& f : homeStream(1'000'000)) Game::MessageParser::msgParser(f.data(), f.size());
        home->record().flags |= Game::Village::kFlagFinishGuide;
        Game::GameManager* gm = Game::GameManager::getInstance();
        main = Game::MainScene::create();
        gm->setMainScene(main);
        host.runScene(main);
        gm->startGame();
        // The frame's draw: the visit into the draw list, which a backend would then send to the GPU.
        host.director().setDrawPass([this](engine::Scene& running) {
            const engine::fx::DrawList list = engine::fx::buildDrawList(running);
            drawItems = list.size();
        });
        host.step(120);  // two seconds in: the first actions and animations settle
    }
    static engine::test::TestHost::Options options() {
        engine::test::TestHost::Options o;
        o.resourceRoot = VILLAGE_RESOURCES_DIR;
        return o;
    }

    engine::test::TestHost host;
    Game::Village* home = nullptr;
    Game::MainScene* main = nullptr;
    size_t drawItems = 0;
};

}  // namespace

static void BM_BuildModeFrame(benchmark::State& state) {
    BuildModeScene scene;
    std::vector<double> frames;
    frames.reserve(3000);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.host.step(1);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    double total = 0;
    for (double us : frames) total += us;
    std::sort(frames.begin(), frames.end());
    state.counters["mean_us"] = frames.empty() ? 0 : total / static_cast<double>(frames.size());
    state.counters["p99_us"] = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
    state.counters["worst_us"] = frames.empty() ? 0 : frames.back();
    state.counters["draw_items"] = static_cast<double>(scene.drawItems);
    int buildings = 0, units = 0;
    for (engine::Node* n : scene.main->getVillageLayer()->getOverGroundNode()->children()) {
        buildings += dynamic_cast<Game::BuildingSprite*>(n) != nullptr;
        units += dynamic_cast<Game::UnitSprite*>(n) != nullptr;
    }
    state.counters["buildings"] = buildings;
    state.counters["units"] = units;
    state.counters["nodes"] =
        static_cast<double>(scene.main->getVillageLayer()->getOverGroundNode()->children().size());
}
BENCHMARK(BM_BuildModeFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
