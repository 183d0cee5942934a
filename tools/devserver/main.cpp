// The development server: village_devserver [--login-port N] [--shard-port N] [--version V]
// [--conf DIR] [--content DIR] [--new-player [--guide-start]] [--seed N] [--hall N] [--tables DIR]
// [--under-attack S]. Ports 0 (the default) are chosen by the system; the chosen ports are
// printed. The files of the content directory replace the client's data files that differ. The home village
// is the fixture's full village of hall N (9) built with seed N (1) from the tables of DIR, or the new
// player's. With
// --under-attack the first login finds the village under attack for S seconds.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DevServer.h"
#include "NetManager/Scrambler.h"

namespace {
std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }
}  // namespace

int main(int argc, char** argv) {
    devserver::DevServerOptions options;
    options.homeVillage = true;
    std::string conf;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--login-port")
            options.loginPort = static_cast<uint16_t>(std::atoi(value()));
        else if (a == "--shard-port")
            options.shardPort = static_cast<uint16_t>(std::atoi(value()));
        else if (a == "--version")
            options.version = value();
        else if (a == "--content")
            options.contentDir = value();
        else if (a == "--conf")
            conf = value();
        else if (a == "--new-player")
            options.newPlayer = true;
        else if (a == "--guide-start")  // with --new-player: a hut and the resources the guide spends
            options.newPlayerStart = devserver::guideStart();
        else if (a == "--seed")
            options.village.seed = static_cast<uint32_t>(std::strtoul(value(), nullptr, 10));
        else if (a == "--hall")
            options.village.hallLevel = static_cast<uint32_t>(std::strtoul(value(), nullptr, 10));
        else if (a == "--tables")
            options.tablesDir = value();
        else if (a == "--under-attack")
            options.underAttackSeconds = static_cast<uint32_t>(std::strtoul(value(), nullptr, 10));
        else {
            std::fprintf(
                stderr,
                "usage: %s [--login-port N] [--shard-port N] [--version V] [--conf DIR] [--content DIR]"
                " [--new-player [--guide-start]] [--seed N] [--hall N] [--tables DIR] [--under-attack S]\n",
                argv[0]);
            return 2;
        }
    }
    if (!conf.empty() && !Game::loadScramblerKey(conf.c_str(), "scrambler.xml")) {
        std::fprintf(stderr, "bad scrambler key in %s\n", conf.c_str());
        return 1;
    }
    devserver::DevServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("login port %u shard port %u\n", server.loginPort(), server.shardPort());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    server.run(g_stop);
    return 0;
}
