// The `village` desktop host: starts the application the way the Java side does, through the
// renderer's native-init entry with a frame size (--size WxH, default 1136x640), and runs frames:
// a given count on a virtual clock (--frames N), or real seconds through the director's loop
// (--seconds S); with --fast the seconds run on a virtual clock as fast as the machine allows.
// --screenshot FILE then draws the running scene once (OpenGL ES 2, offscreen) at the frame size
// into a PNG and logs where the home village's buildings stand in it; without a GL context, a
// scene or a writable file the exit status is 1.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/GameManager.h"
#include "AppDelegate/NativeEntries.h"
#include "AppDelegate/UILoadingLayer.h"
#include "DataManager/BuildingTable.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "SceneManager/MainScene.h"
#include "Village/Building/Building.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/surface.h"

namespace {

// A year of frames at 60 a second still fits in a long.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;
constexpr long kMaxFrames = static_cast<long>(kMaxSeconds) * 60;
// How long one fast frame waits in real time for an awaited reply.
constexpr int kReplyWaitMillis = 20;

// The game cannot show its loading screen: without it the window would stay black for ever.
bool startFailed() { return !Game::UILoadingLayer::missingFile().empty(); }

// What the server streamed as the home village, for whoever tries the client against the
// development server: buildings by kind, resources and builders.
void logHomeVillage() {
    const Game::Village* home = Game::homeVillage;
    if (!home || !home->loginEnded()) {
        engine::log("village: no home village was streamed\n");
        return;
    }
    std::map<int, int> kinds;
    int running = 0;
    for (const auto& [id, b] : home->buildings()) {
        ++kinds[b->getBuildingType()];
        running += b->getUpgradeCountdown() != 0;
    }
    std::string list;
    for (const auto& [type, n] : kinds) {
        const Game::BuildingEntry* row = Game::findBuilding(static_cast<uint32_t>(type), 1);
        list += (list.empty() ? "" : ", ") + std::to_string(n) + " x " +
                (row && *row->getName() ? row->getName() : "type " + std::to_string(type));
    }
    engine::log("village: home village %u \"%s\", level %d: %zu buildings (%s), %zu obstacles, %d running\n",
                home->getUID(), home->getName(), home->getLevel(), home->buildings().size(), list.c_str(),
                home->obstacles().size(), running);
    engine::log("village: gold %u/%u, elixir %u/%u, gems %d, builders %d idle of %d\n",
                home->getGoldCurrent(), home->getGoldCapacity(), home->getElixirCurrent(),
                home->getElixirCapacity(), home->getGem(), home->getIdleBuilder(), home->getTotalBuilder());
}

// Where the home village's buildings stand in the screenshot (pixels, y down), for whoever
// compares the picture with the village.
void logBuildingPoints() {
    const Game::Village* home = Game::homeVillage;
    if (!home) return;
    const engine::Surface& surface = engine::Director::instance().surface();
    for (const auto& [id, b] : home->buildings()) {
        const auto* view = dynamic_cast<const engine::Node*>(b->getBuildingObserver());
        if (!view || !view->parent()) continue;
        const engine::Vec2 p = surface.convertToUI(view->parent()->convertToWorldSpace(view->position()));
        engine::log("village: building %u type %d at %d,%d\n", static_cast<unsigned>(id),
                    b->getBuildingType(), static_cast<int>(std::lround(p.x)),
                    static_cast<int>(std::lround(p.y)));
    }
}

// Ends the real-time loop as soon as the start fails.
class StartWatch : public engine::RefCounted {};

int usage(const char* program) {
    std::fprintf(
        stderr,
        "usage: %s [--resources DIR] [--writable DIR] [--size WxH] [--frames N | --seconds S [--fast]]"
        " [--screenshot FILE]\n",
        program);
    return 2;
}

bool parseSize(const char* text, int& width, int& height) {
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    if (!end || (*end != 'x' && *end != 'X')) return false;
    long h = std::strtol(end + 1, &end, 10);
    if (!end || *end != '\0' || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A request out whose reply the game waits for: the loading's login and file check, the enter-game
// stream, a search or a replay.
bool awaitingReply() {
    Game::GameManager* game = Game::GameManager::getInstance();
    if (game->isAwaitingReply()) return true;
    Game::MainScene* scene = game->getMainScene();
    auto* loading = scene
                        ? dynamic_cast<Game::UILoadingLayer*>(scene->childByTag(Game::MainScene::kLoadingTag))
                        : nullptr;
    return loading && loading->isAwaitingReply();
}

void runVirtual(long frames) {
    engine::Director& director = engine::Director::instance();
    engine::VirtualClock clock(engine::SystemClock().wallMillis());
    engine::setClock(&clock);
    director.setVirtualClock(&clock);
    Game::NetManager* net = Misc::Singleton<Game::NetManager>::Instance();
    for (long i = 0; i < frames && !startFailed(); ++i) {
        // The fast clock must not outrun the server: while a reply is awaited each frame waits a
        // while for it in real time (a server that never answers still meets the reply's
        // deadline, counted in frames).
        if (awaitingReply()) net->waitReadable(kReplyWaitMillis);
        director.step();
    }
    director.setVirtualClock(nullptr);
    engine::setClock(nullptr);
}

// The running scene drawn once into a PNG; false with a message (and no file) when it cannot be.
bool writeScreenshot(const std::string& path) {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) {
        std::fprintf(stderr, "village: no scene is running; no screenshot written\n");
        return false;
    }
    auto backend = engine::fx::GlBackend::create();
    if (!backend) {
        std::fprintf(stderr, "village: no OpenGL ES context; no screenshot written\n");
        return false;
    }
    std::optional<engine::fx::Image> image = backend->render(*scene);
    if (!image) {
        std::fprintf(stderr, "village: the scene could not be drawn; no screenshot written\n");
        return false;
    }
    if (!engine::fx::writePng(path, *image)) {
        std::fprintf(stderr, "village: cannot write the screenshot %s\n", path.c_str());
        return false;
    }
    engine::log("village: screenshot %dx%d written to %s\n", image->width, image->height, path.c_str());
    logBuildingPoints();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources = VILLAGE_RESOURCES_DIR;
    std::string writable;
    std::string screenshot;
    long frames = 60;
    double seconds = -1;
    bool fast = false;
    int width = 1136;
    int height = 640;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](const char* flag) -> const char* {
            if (std::strcmp(argv[i], flag) != 0 || i + 1 >= argc) return nullptr;
            return argv[++i];
        };
        if (std::strcmp(argv[i], "--fast") == 0) {
            fast = true;
        } else if (const char* v = value("--resources")) {
            resources = v;
        } else if (const char* v = value("--screenshot")) {
            screenshot = v;
        } else if (const char* v = value("--writable")) {
            writable = v;
        } else if (const char* v = value("--size")) {
            if (!parseSize(v, width, height)) return usage(argv[0]);
        } else if (const char* v = value("--frames")) {
            char* end = nullptr;
            errno = 0;
            frames = std::strtol(v, &end, 10);
            if (!end || end == v || *end != '\0' || errno == ERANGE || frames < 0 || frames > kMaxFrames)
                return usage(argv[0]);
            seconds = -1;
        } else if (const char* v = value("--seconds")) {
            char* end = nullptr;
            errno = 0;
            seconds = std::strtod(v, &end);
            // "nan" is no duration, and too many seconds would overflow the frame count of --fast.
            if (!end || end == v || *end != '\0' || errno == ERANGE || !std::isfinite(seconds) ||
                seconds < 0 || seconds > kMaxSeconds)
                return usage(argv[0]);
        } else {
            return usage(argv[0]);
        }
    }
    std::error_code error;
    if (!std::filesystem::is_directory(resources, error) || std::filesystem::is_empty(resources, error)) {
        std::fprintf(stderr, "village: the resources folder %s is missing or empty\n", resources.c_str());
        return 1;
    }
    // The resolver joins names to the root: a relative root would be taken against the wrong folder.
    resources = std::filesystem::absolute(resources, error).lexically_normal().string();
    engine::files().setResourceRoot(resources);
    if (!writable.empty()) engine::files().setWritablePath(writable);

    engine::Director& director = engine::Director::instance();
    director.setAnimationInterval(1.0 / 60);
    Game::installPlatformHooks();
    Game::NativeEntries::install();
    // The first surface: the application starts.
    Game::NativeEntries::rendererInit(width, height);

    if (seconds >= 0 && !fast) {
        engine::log("village: resources %s, writable %s, %dx%d, %.2f s in real time\n", resources.c_str(),
                    engine::files().writablePath().c_str(), width, height, seconds);
        StartWatch watch;
        director.scheduler().schedule(
            &watch, "startWatch",
            [&director](float) {
                if (startFailed()) director.end();
            },
            0);
        if (!startFailed()) director.mainLoop(seconds);
        director.scheduler().unscheduleAll(&watch);
    } else {
        if (seconds >= 0) frames = static_cast<long>(seconds * 60 + 0.5);
        engine::log("village: resources %s, writable %s, %dx%d, %ld frames\n", resources.c_str(),
                    engine::files().writablePath().c_str(), width, height, frames);
        runVirtual(frames);
    }
    engine::log("village: %llu frames run\n", static_cast<unsigned long long>(director.frameIndex()));
    bool ok = !startFailed();
    if (!ok)
        std::fprintf(stderr,
                     "village: the loading screen cannot start: %s is missing or unreadable under %s\n",
                     Game::UILoadingLayer::missingFile().c_str(), resources.c_str());
    else if (!screenshot.empty())
        ok = writeScreenshot(screenshot);
    if (!startFailed()) logHomeVillage();
    Game::AppDelegate::destroy();
    engine::Director::resetInstance();
    return ok ? 0 : 1;
}
