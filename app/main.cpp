// The `village` desktop host: starts the engine headless and runs frames.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"

int main(int argc, char** argv) {
    std::string resources = VILLAGE_RESOURCES_DIR;
    std::string writable;
    long frames = 60;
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
            frames = std::strtol(v, nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: %s [--resources DIR] [--writable DIR] [--frames N]\n", argv[0]);
            return 2;
        }
    }
    engine::files().setResourceRoot(resources);
    if (!writable.empty()) engine::files().setWritablePath(writable);
    engine::log("village: resources %s, writable %s, %ld frames\n", resources.c_str(),
                engine::files().writablePath().c_str(), frames);
    return 0;
}
