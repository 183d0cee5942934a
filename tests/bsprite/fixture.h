// A resource root for the second animation format's tests: the game's shaders, a 64 x 64 sheet
// image "sheet.png", and the animation files a test writes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/fx/image.h"
#include "engine/test/host.h"

namespace testsupport {

// Owns a temporary directory for the life of one test: the constructor fills it and the destructor
// deletes it, so a host built from options() should not outlive it.
class BSpriteFiles {
public:
    BSpriteFiles() {
        // The process id separates test programs running at the same time, the counter separates
        // fixtures within one program.
        dir_ = std::filesystem::temp_directory_path() /
               ("bsprite_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(dir_ / "Shader");
        std::filesystem::create_directories(dir_ / "spriteBin");
        for (const char* f : {"Shader/GrayColorShader.fsh", "Shader/ShineColorShader.fsh"})
            std::filesystem::copy_file(std::filesystem::path(VILLAGE_RESOURCES_DIR) / f, dir_ / f,
                                       std::filesystem::copy_options::overwrite_existing);
        engine::fx::Image img(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) img.set(x, y, {255, 128, 0, 255});
        engine::fx::writePng((dir_ / "sheet.png").string(), img);
    }
    ~BSpriteFiles() { std::filesystem::remove_all(dir_); }
    // A copy would share the directory, and whichever object died first would delete it for both.
    BSpriteFiles(const BSpriteFiles&) = delete;
    BSpriteFiles& operator=(const BSpriteFiles&) = delete;

    // The name may include "Shader/" or "spriteBin/", which already exist; other subdirectories
    // are not created here.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    engine::test::TestHost::Options options() const {
        engine::test::TestHost::Options o;
        o.resourceRoot = dir_.string();
        return o;
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dir_;
};

}  // namespace testsupport
