// One frame of the home village with the home HUD, alone and with each of the heaviest windows
// open in turn: the shop, a barrack's training window, the clan window, the mail box and the
// quests. The village is the development server's fixture at the top town-hall level with what
// the server sends at login besides it (quests, the clan and its mail, the battle logs); each
// window is opened by touch as a player opens it. Measured as the build-mode frame benchmark
// (frame.cpp) measures: frames of 1/60 s, each the director's step with the game's updates and
// the visit into the draw list (the GPU work that would follow is left out), timed on the wall
// clock and on the thread's CPU clock, with the mean, the 99th percentile and the worst frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "AppDelegate/GameManager.h"
#include "Asprite/AspriteManager.h"
#include "ClanFixture.h"
#include "CommerceAnswers.h"
#include "DataManager/GameTables.h"
#include "DataManager/Localization.h"
#include "GameManager/BuildManager.h"
#include "Misc/Singleton.h"
#include "SceneManager/MainScene.h"
#include "ServerLogs.h"
#include "ServerRecords.h"
#include "Session/MessageParser.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/BuildMode/UIRightPopOutLayer.h"
#include "UI/BuildingInfo/BarButtonNodes.h"
#include "UI/BuildingInfo/BuildInfoDelegate.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Clan/UIClanLayer.h"
#include "UI/HudServices.h"
#include "UI/Mail/UIMailLayer.h"
#include "UI/Quest/UIQuestLayer.h"
#include "UI/Shop/ShopLayer.h"
#include "UI/UIBaseLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "VillageFixture.h"
#include "engine/fx/draw_context.h"
#include "engine/fx/draw_list.h"
#include "engine/scene.h"
#include "engine/sprite_frame.h"
#include "engine/test/host.h"
#include "engine/test/touch_injector.h"
#include "engine/test/tree.h"
#include "home_scene.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kNow = 1'000'000;
constexpr uint32_t kUid = 42;

// What the development server sends at login: the village, the quests and cards, the clan with
// its mail, and the battle logs.
std::vector<Bytes> loginStream() {
    devserver::FixtureTables tables;
    tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV");
    devserver::VillageFixtureOptions options;
    options.hallLevel = 1000;  // capped to the tables' top level
    const devserver::FixtureVillage village = devserver::buildVillage(tables, options);
    std::vector<devserver::StreamFrame> frames =
        devserver::villageStream(village, devserver::StreamRole::Home, {"bench", kUid}, kNow, false);
    auto add = [&frames](const std::vector<devserver::StreamFrame>& more) {
        frames.insert(frames.end(), more.begin(), more.end());
    };
    add(devserver::commerceStream(village));
    add(devserver::clanStream(devserver::FixtureClan{}, kNow));
    add(devserver::mailStream(kNow));
    add(devserver::logStream(devserver::fixtureLogs(kUid + 900, 7, kNow - 3600), kUid, options.name));
    std::vector<Bytes> out;
    for (const devserver::StreamFrame& f : frames) out.push_back(devserver::plainFrame(f.id, f.payload));
    out.push_back(devserver::plainFrame(0x00FF, devserver::endOfStream(kNow)));
    return out;
}

// The home HUD of the build mode; null before the mode's HUD is made.
Game::BuildUILayer* homeHudOf(Game::MainScene* main) {
    Game::VillageModeLayer* modes = main ? main->getVillageModeLayer() : nullptr;
    return modes ? dynamic_cast<Game::BuildUILayer*>(modes->getModeUI(0)) : nullptr;
}

// The started game in build mode with its home HUD, made once for every benchmark of the program.
struct HomeHudScene : benchscene::HomeScene {
    HomeHudScene()
        : HomeScene(loginStream(), [](HomeScene& s) {
              // What the application fills at start and a side panel opens its windows through.
              Game::MainScene* main = s.main;
              Game::hudServices().homeHud = [main]() -> Game::UIBaseLayer* { return homeHudOf(main); };
          }) {}

    Game::BuildUILayer* hud() const { return homeHudOf(main); }
    void tap(engine::Node* node) {
        if (!node) return;
        fingers.tapNode(node);
        host.step();
    }
    template <class T>
    T* shown() const {
        auto all = engine::test::findAllOf<T>(main);
        return all.empty() ? nullptr : all.back();
    }

    engine::test::TouchInjector fingers;
};

HomeHudScene& scene() {
    static HomeHudScene* s = new HomeHudScene();  // lives to the end of the process
    return *s;
}

// Each window: how a player opens it, whether it shows, how it goes again.
struct Window {
    const char* name;
    std::function<void(HomeHudScene&)> open;
    std::function<bool(HomeHudScene&)> isOpen;
    std::function<void(HomeHudScene&)> close;
};

template <class T>
void removeAll(HomeHudScene& s) {
    for (T* w : engine::test::findAllOf<T>(s.main)) w->removeFromParent();
    s.host.step();
}

engine::Node* barWindow(HomeHudScene& s) {
    Game::UIBaseLayer* ui = s.main->getVillageModeLayer()->getCurUILayer();
    return ui ? ui->childByTag(Game::BuildingInfoLayer::kBuildWindowTag) : nullptr;
}

const Window kWindows[] = {
    {"home_hud", [](HomeHudScene&) {}, [](HomeHudScene& s) { return s.hud() != nullptr; },
     [](HomeHudScene&) {}},
    {"quests", [](HomeHudScene& s) { s.tap(s.hud()->questButton()); },
     [](HomeHudScene& s) { return s.shown<Game::UIQuestLayer>() != nullptr; }, removeAll<Game::UIQuestLayer>},
    {"shop", [](HomeHudScene& s) { s.tap(s.hud()->shopButton()); },
     [](HomeHudScene& s) { return s.shown<Game::ShopLayer>() != nullptr; }, removeAll<Game::ShopLayer>},
    {"training",
     [](HomeHudScene& s) {
         Game::Building* barrack = nullptr;
         for (const auto& [id, b] : s.home->buildings())
             if (b->getType() == Game::kBuildingBarrack && !b->isConstructBuilding() &&
                 b->getUpgradeCountdown() == 0)
                 barrack = b;
         if (!barrack) return;
         Game::BuildManager::getInstance()->selectBuilding(barrack);
         s.host.step(30);
         Game::BuildingInfoLayer* bar =
             s.main->getVillageModeLayer()->getCurUILayer()->getBuildingInfoLayer();
         if (!bar) return;
         for (engine::Node* n : bar->buttons())
             if (auto* node = dynamic_cast<Game::BarButtonNode*>(n);
                 node && node->button()->tag() == Game::kBuildInfoTagFunction)
                 s.tap(node->button());
     },
     [](HomeHudScene& s) { return barWindow(s) != nullptr; },
     [](HomeHudScene& s) {
         if (engine::Node* w = barWindow(s)) w->removeFromParent();
         Game::BuildManager::getInstance()->unselectBuilding();
         s.host.step(30);
     }},
    {"clan",
     [](HomeHudScene& s) {
         Game::UILeftPopOutLayer* panel = s.hud()->leftPanel();
         s.tap(panel->popButton());
         s.host.step(12);
         s.tap(panel->infoButton());
     },
     [](HomeHudScene& s) { return s.shown<Game::UIClanNode>() != nullptr; },
     [](HomeHudScene& s) {
         removeAll<Game::UIClanNode>(s);
         s.host.step(12);
         if (s.hud()->leftPanel()->isActive()) s.tap(s.hud()->leftPanel()->popButton());
         s.host.step(12);
     }},
    {"mail_box",
     [](HomeHudScene& s) {
         Game::UIRightPopOutLayer* panel = s.hud()->rightPanel();
         s.tap(panel->popButton());
         s.host.step(30);
         s.tap(panel->mailButton());
     },
     [](HomeHudScene& s) { return s.shown<Game::UIMailLayer>() != nullptr; },
     [](HomeHudScene& s) {
         removeAll<Game::UIMailLayer>(s);
         s.host.step(30);
         if (s.hud()->rightPanel()->isActive()) s.tap(s.hud()->rightPanel()->popButton());
         s.host.step(30);
     }},
};

}  // namespace

static void BM_HomeHudFrame(benchmark::State& state) {
    HomeHudScene& s = scene();
    const Window& window = kWindows[state.range(0)];
    state.SetLabel(window.name);
    window.open(s);
    if (!window.isOpen(s)) {
        std::string top;  // what the HUD holds instead, for the reader
        for (engine::Node* n : s.hud()->children()) top = engine::test::className(n);
        state.SkipWithError((std::string("the ") + window.name + " did not open; the HUD's last child is " +
                             top + (s.home->hasClan() ? "" : "; the village has no clan"))
                                .c_str());
        for (auto _ : state) {
        }
        return;
    }
    constexpr size_t kWarmUp = 100;  // frames before the steady state, as in frame.cpp
    std::vector<double> frames, cpuFrames;
    frames.reserve(3000);
    cpuFrames.reserve(3000);
    for (auto _ : state) {
        const double cpuStart = benchscene::threadCpuMicros();
        const auto start = std::chrono::steady_clock::now();
        s.host.step(1);
        const auto end = std::chrono::steady_clock::now();
        cpuFrames.push_back(benchscene::threadCpuMicros() - cpuStart);
        frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    const bool stillOpen = window.isOpen(s);
    window.close(s);
    if (!stillOpen) state.SkipWithError((std::string("the ") + window.name + " closed by itself").c_str());
    if (frames.size() <= kWarmUp) return;
    // The warm frames: a first-frame cost (caches filling) is not a frame the player sees twice.
    auto summary = [](std::vector<double> v, double& mean, double& p99, double& worst) {
        double total = 0;
        for (double x : v) total += x;
        std::sort(v.begin(), v.end());
        mean = total / static_cast<double>(v.size());
        p99 = v[v.size() * 99 / 100];
        worst = v.back();
    };
    double mean = 0, p99 = 0, worst = 0;
    summary({frames.begin() + kWarmUp, frames.end()}, mean, p99, worst);
    state.counters["warm_mean_us"] = mean;
    state.counters["warm_p99_us"] = p99;
    state.counters["warm_worst_us"] = worst;
    summary({cpuFrames.begin() + kWarmUp, cpuFrames.end()}, mean, p99, worst);
    state.counters["warm_mean_cpu_us"] = mean;
    state.counters["warm_p99_cpu_us"] = p99;
    state.counters["warm_worst_cpu_us"] = worst;
    summary(frames, mean, p99, worst);
    state.counters["mean_us"] = mean;
    state.counters["p99_us"] = p99;
    state.counters["worst_us"] = worst;
    state.counters["draw_items"] = static_cast<double>(s.drawItems);
}
BENCHMARK(BM_HomeHudFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->DenseRange(0, static_cast<int>(std::size(kWindows)) - 1);
