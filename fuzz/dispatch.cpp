// Arbitrary frames into the message dispatcher: no crash and no read past a frame, whatever the
// ids, lengths and fields. The input is a run of [u16 size][size bytes] pieces; each piece is
// one frame handed over from an exact-size heap copy (its own length word is not trusted).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <engine/files.h>
#include <engine/log.h>
#include <engine/ref.h>

#include "AppDelegate/GameManager.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/VisitManager.h"
#include "Misc/Singleton.h"
#include "NetManager/MessageParser.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"

namespace {

// Outlives every static destructor, so the exit handler can still read it.
char g_dir[512];

void setUp() {
    static const bool done = [] {
        std::string d = (std::filesystem::temp_directory_path() / ("dispatch_fuzz_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(d);
        std::snprintf(g_dir, sizeof g_dir, "%s", d.c_str());
        engine::setStderrLogging(false);
        engine::files().setResourceRoot(d);
        engine::files().setWritablePath(d);  // content files land here
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(g_dir, ec);
        });
        return true;
    }();
    (void)done;
}

// The game manager and the mode managers forget the villages that go with this input.
void forgetVillagesInScene() {
    Game::GameManager::getInstance()->setVillageInScene(nullptr);
    Game::BattleManager::getInstance()->setVillageInScene(nullptr);
    Game::BuildManager::getInstance()->setVillageInScene(nullptr);
    Game::VisitManager::getInstance()->setVillageInScene(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    // A village in every role, so that every village's rows reach their handlers.
    auto* vm = Misc::Singleton<Game::VillageManager>::Instance();
    vm->setHomeVillage(new Game::Village());
    vm->setOpponentVillage(new Game::Village());
    vm->setChallengerVillage(new Game::Village());
    vm->setPlayerVillage(new Game::Village());
    size_t at = 0;
    while (at + 2 <= size) {
        size_t n = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
        at += 2;
        if (n > size - at) n = size - at;
        auto* frame = static_cast<uint8_t*>(std::malloc(n ? n : 1));
        if (n) std::memcpy(frame, data + at, n);
        Game::MessageParser::msgParser(frame, n);
        std::free(frame);
        at += n;
    }
    // Whatever the handlers left in each role (they may have replaced a village) goes.
    for (Game::Village* v : {vm->getHomeVillage(), vm->getOpponentVillage(), vm->getChallengerVillage(),
                             vm->getPlayerVillage()}) {
        delete v;
    }
    vm->setHomeVillage(nullptr);
    vm->setOpponentVillage(nullptr);
    vm->setChallengerVillage(nullptr);
    vm->setPlayerVillage(nullptr);
    forgetVillagesInScene();
    // What the end of a frame does: release what the handlers handed to the engine.
    engine::FramePool::current().drain();
    return 0;
}
