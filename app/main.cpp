// The `village` desktop host: starts the engine headless and runs frames, either a given count
// on the virtual clock (--frames N) or in real time through the director's loop (--seconds S).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace {

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--resources DIR] [--writable DIR] [--frames N | --seconds S]\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources = VILLAGE_RESOURCES_DIR;
    std::string writable;
    long frames = 60;
    double seconds = -1;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](const char* flag) -> const char* {
            if (std::strcmp(argv[i], flag) != 0 || i + 1 >= argc) return nullptr;
            return argv[++i];
        };
        if (const char* v = value("--resources")) {
            resources = v;
        } else if (const char* v = value("--writable")) {
            writable = v;
        } else if (const char* v = value("--frames")) {
            char* end = nullptr;
            frames = std::strtol(v, &end, 10);
            if (!end || *end != '\0' || frames < 0) return usage(argv[0]);
            seconds = -1;
        } else if (const char* v = value("--seconds")) {
            char* end = nullptr;
            seconds = std::strtod(v, &end);
            if (!end || *end != '\0' || seconds < 0) return usage(argv[0]);
        } else {
            return usage(argv[0]);
        }
    }
    engine::files().setResourceRoot(resources);
    if (!writable.empty()) engine::files().setWritablePath(writable);

    engine::Director& director = engine::Director::instance();
    director.surface().setFrameSize(1136, 640);
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(engine::Scene::create());

    if (seconds >= 0) {
        engine::log("village: resources %s, writable %s, %.2f s in real time\n", resources.c_str(),
                    engine::files().writablePath().c_str(), seconds);
        director.mainLoop(seconds);
    } else {
        // A fixed number of frames needs no wall clock: run them on a virtual one.
        engine::VirtualClock clock(engine::SystemClock().wallMillis());
        engine::setClock(&clock);
        director.setVirtualClock(&clock);
        engine::log("village: resources %s, writable %s, %ld frames\n", resources.c_str(),
                    engine::files().writablePath().c_str(), frames);
        for (long i = 0; i < frames; ++i) director.step();
        director.setVirtualClock(nullptr);
        engine::setClock(nullptr);
    }
    engine::log("village: %llu frames run\n", static_cast<unsigned long long>(director.frameIndex()));
    engine::Director::resetInstance();
    return 0;
}
