// Feeds one input to every asset reader of the engine: as a sprite sheet, a bitmap font, a
// user-settings file and a PNG image. None may crash; a rejected sheet changes nothing.
#include <png.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/user_settings.h"
#include "scratch.h"

namespace {

// Outlives every static destructor, so the exit handler can still read it.
char g_dir[512];

const std::string& workDir() {
    static const std::string dir = [] {
        std::string d = (fuzzscratch::root() / ("asset_files_fuzz_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(d);
        std::snprintf(g_dir, sizeof g_dir, "%s", d.c_str());
        // A texture for sheets and fonts to name.
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = 1;
        image.height = 1;
        image.format = PNG_FORMAT_RGBA;
        const unsigned char pixel[4] = {0, 0, 0, 255};
        png_image_write_to_file(&image, (d + "/t.png").c_str(), 0, pixel, 0, nullptr);
        png_image_free(&image);
        engine::setStderrLogging(false);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(g_dir, ec);
        });
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = workDir();
    engine::files().setResourceRoot(dir);
    engine::files().setWritablePath(dir);

    engine::writeFileAtomically(dir + "/in.plist", data, size);
    engine::spriteFrames().purge();
    engine::spriteFrames().addSheet("in.plist");
    engine::spriteFrames().purge();

    engine::writeFileAtomically(dir + "/in.fnt", data, size);
    engine::BitmapFont::purgeCache();
    if (engine::BitmapFont* font = engine::BitmapFont::load("in.fnt")) (void)font->advance(U'0');
    engine::BitmapFont::purgeCache();

    engine::writeFileAtomically(dir + "/user_settings.xml", data, size);
    engine::userSettings().reset();
    (void)engine::userSettings().getInt("k", 0);
    (void)engine::userSettings().getFloat("f", 0);
    engine::userSettings().reset();

    std::vector<uint8_t> bytes(data, data + size);
    if (engine::readPngInfo(bytes)) (void)engine::decodePngRgba(bytes);

    engine::textures().removeAllTextures();
    engine::FramePool::current().drain();
    return 0;
}
