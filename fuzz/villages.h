// The villages a fuzz input plays with: a fresh one in every role before the input, and after it
// whatever the handlers left in each role deleted (they may have replaced one) and forgotten by
// the game manager and the mode managers the input made. Only what an input touched is reset:
// a village looks for paths (and makes its path grid) only when an input asks it to.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <engine/audio.h>
#include <engine/files.h>
#include <engine/log.h>
#include <engine/ref.h>

#include "AppDelegate/GameManager.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/MapObjectTable.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/VisitManager.h"
#include "Misc/Singleton.h"
#include "Session/MessageParser.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "scratch.h"

namespace fuzzvillages {

inline Game::VillageManager* villages() { return Misc::Singleton<Game::VillageManager>::Instance(); }

inline void giveEveryRoleAVillage() {
    villages()->setHomeVillage(new Game::Village());
    villages()->setOpponentVillage(new Game::Village());
    villages()->setChallengerVillage(new Game::Village());
    villages()->setPlayerVillage(new Game::Village());
}

inline void releaseEveryRoleVillage() {
    Game::VillageManager* vm = villages();
    for (Game::Village* v : {vm->getHomeVillage(), vm->getOpponentVillage(), vm->getChallengerVillage(),
                             vm->getPlayerVillage()}) {
        delete v;
    }
    vm->setHomeVillage(nullptr);
    vm->setOpponentVillage(nullptr);
    vm->setChallengerVillage(nullptr);
    vm->setPlayerVillage(nullptr);
    // Only the managers the input made: asking for one would make it (and its whole start).
    if (Game::GameManager::hasInstance()) Game::GameManager::getInstance()->setVillageInScene(nullptr);
    if (Game::BattleManager::hasInstance()) Game::BattleManager::getInstance()->setVillageInScene(nullptr);
    if (Game::BuildManager::hasInstance()) Game::BuildManager::getInstance()->setVillageInScene(nullptr);
    if (Game::VisitManager::hasInstance()) Game::VisitManager::getInstance()->setVillageInScene(nullptr);
}

// The end of an input: the villages go (as above), what the handlers handed to the engine is
// released and the audio record forgotten (a fresh process has none; kept, its growth would make
// every such input look like a leak to libFuzzer, which then scans the heap).
inline void endInput() {
    releaseEveryRoleVillage();
    engine::FramePool::current().drain();
    engine::audio().reset();
}

// Outlives every static destructor, so the exit handler can still read it.
inline char g_tempDir[512];

// A directory of the process's own as the writable path (removed at exit) and, without
// `resources`, as the resource root too. The log stays off standard error.
inline void useTempDirectory(const char* prefix, const char* resources = nullptr) {
    const std::string d = (fuzzscratch::root() / (prefix + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(d);
    std::snprintf(g_tempDir, sizeof g_tempDir, "%s", d.c_str());
    engine::setStderrLogging(false);
    engine::files().setResourceRoot(resources ? std::string(resources) : d);
    engine::files().setWritablePath(d);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_tempDir, ec);
    });
}

// The tables a village stream needs, read once from the shipped resources (the directory of
// the process's own as the writable path).
inline void useVillageTables(const char* prefix) {
    useTempDirectory(prefix, VILLAGE_RESOURCES_DIR);
    Game::loadBuildingTable("CSV");
    Game::loadHallLevelTable("CSV");
    Game::loadObstacleTable("CSV");
    Game::loadHeroTable("CSV");
    Game::loadCharacterTable("CSV");
    Game::loadSpellTable("CSV");
}

// One frame through the dispatcher from an exact-size heap copy, so a read past it is caught.
inline void dispatchCopy(const uint8_t* data, size_t n) {
    auto* frame = static_cast<uint8_t*>(std::malloc(n ? n : 1));
    if (n) std::memcpy(frame, data, n);
    Game::MessageParser::msgParser(frame, n);
    std::free(frame);
}

// The [u16 size][size bytes] pieces of an input in order, the last one cut to what is left.
template <class Fn>
void forEachPiece(const uint8_t* data, size_t size, Fn&& fn) {
    size_t at = 0;
    while (at + 2 <= size) {
        size_t n = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
        at += 2;
        if (n > size - at) n = size - at;
        fn(data + at, n);
        at += n;
    }
}

}  // namespace fuzzvillages
