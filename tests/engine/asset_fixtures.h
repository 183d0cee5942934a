// Fixtures of the asset tests: a temporary directory and small PNG files written with libpng.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/test/assets.h"

namespace assets_test {

// Owns one fresh directory for as long as the object lives. Copying is deleted because the
// destructor of a copy would remove the tree that the first object still uses.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The process id separates test processes running side by side, and the counter separates
        // directories within one process: the first two in process 4711 end in 4711_0 and 4711_1.
        path_ = std::filesystem::temp_directory_path() /
                ("engine_assets_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // An earlier process with the same id may have left files behind, so the tree is emptied
        // before it is created.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string str() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Writes a text file below the directory (parents created).
    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::path p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // Writes a w x h RGBA PNG whose pixel (x, y) is (x, y, 7, 255).
    std::string writePng(const std::string& name, unsigned w, unsigned h) const {
        std::filesystem::path p = path_ / name;
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) {
                // Rows follow one another at four bytes a pixel: in a picture 64 wide, pixel (3,
                // 2) starts at byte (2 * 64 + 3) * 4 = 524.
                unsigned char* px = &pixels[(static_cast<size_t>(y) * w + x) * 4];
                px[0] = static_cast<unsigned char>(x);
                px[1] = static_cast<unsigned char>(y);
                px[2] = 7;
                px[3] = 255;
            }
        engine::test::writePngPixels(p.string(), w, h, pixels);
        return p.string();
    }

private:
    std::filesystem::path path_;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace assets_test
