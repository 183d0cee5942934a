// Fuzz target: any bytes as one of the configuration and settings files the client reads at its
// start. The first byte picks the reader, the rest is the file: the login, uid, version,
// scrambler and server-state configuration, the loading tips, the settings and the device's
// id files, the font map and the engine's user settings. A broken file is refused with a log
// line; none may crash or hang.
#include <netdb.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include <engine/files.h>
#include <engine/fx/text_raster.h>
#include <engine/ref.h>
#include <engine/user_settings.h>

#include "AppDelegate/UILoadingLayer.h"
#include "DataManager/Sandbox.h"
#include "DataManager/Setting.h"
#include "NetManager/NetManager.h"
#include "NetManager/Scrambler.h"
#include "UI/ServerNotice/ServerNoticeLayer.h"
#include "villages.h"

// A login entry may name a domain: the fuzzer resolves none (no lookup leaves the machine).
extern "C" hostent* gethostbyname(const char*) { return nullptr; }

namespace {

void write(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzvillages::useTempDirectory("config_fuzz_"), true);
    (void)ready;
    if (size == 0) return 0;
    const std::string dir = engine::files().writablePath();
    const uint8_t reader = data[0] % 10;
    ++data;
    --size;
    Game::NetManager net;
    switch (reader) {
        case 0:
            write(dir + "login.xml", data, size);
            (void)net.initLoginTable(dir.c_str(), "login.xml");
            break;
        case 1:
            write(dir + "uid.xml", data, size);
            (void)net.initUidTable(dir.c_str(), "uid.xml");
            break;
        case 2:
            write(dir + "version.xml", data, size);
            (void)net.initVersionTable(dir.c_str(), "version.xml");
            break;
        case 3:
            write(dir + "scrambler.xml", data, size);
            (void)Game::loadScramblerKey(dir.c_str(), "scrambler.xml");
            break;
        case 4:
            write(dir + "server_state.xml", data, size);
            (void)Game::loadServerStateConfig(dir.c_str(), "server_state.xml");
            break;
        case 5: {
            write(dir + "tips.xml", data, size);
            Game::UILoadingLayer* layer = new Game::UILoadingLayer();
            (void)layer->initTipsTable(dir.c_str(), "tips.xml");
            layer->release();
            break;
        }
        case 6: {
            write(Game::Setting::path(), data, size);
            Game::Setting setting;
            (void)setting.getLanguageSetting();
            break;
        }
        case 7: {
            write(Game::Sandbox::path(), data, size);
            Game::Sandbox sandbox;
            (void)sandbox.unserialize();
            (void)sandbox.getUUID();
            break;
        }
        case 8:
            write(dir + "fonts.xml", data, size);
            engine::fx::setFontMapFile(dir + "fonts.xml");
            (void)engine::fx::hasFontFace("Arial");
            break;
        default:
            write(dir + "user_settings.xml", data, size);
            engine::userSettings().reset();
            (void)engine::userSettings().getInt("a", 0);
            engine::userSettings().reset();
            break;
    }
    engine::FramePool::current().drain();
    return 0;
}
