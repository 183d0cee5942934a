// Sheets for the player, sprite and manager tests: written as animation files, read back as a
// loaded sheet is, over an in-memory texture registered under the sheet's image name.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Asprite/ASprite.h"
#include "asprite/anim_file_writer.h"
#include "engine/test/host.h"
#include "engine/texture.h"

namespace testsupport {

constexpr uint32_t kPlayerSheetFlags = ASprite::kFlagModuleXY | ASprite::kFlagModuleWH |
                                       ASprite::kFlagFModuleOffset16 | ASprite::kFlagFrameRects |
                                       ASprite::kFlagAFrameOffset16;

// One module per frame (module k = frame k, 4 x 4 at (4k, 0)), one frame per animation frame,
// every frame with a rectangle; `anims[a]` the times of animation a's frames.
inline std::vector<uint8_t> timedSheetBytes(const std::vector<std::vector<int>>& anims) {
    AnimFileWriter w(kPlayerSheetFlags);
    int k = 0;
    for (const auto& times : anims) {
        std::vector<AnimFileWriter::AFrame> steps;
        for (int t : times) {
            w.addModule({static_cast<uint16_t>(4 * k), 0, 4, 4});
            w.addFrame({{k, 0, -4, 0}}, {0, -4, 4, 4});
            steps.push_back({k, static_cast<uint8_t>(t), 0, 0, 0});
            ++k;
        }
        w.addAnim(steps);
    }
    return w.bytes();
}

// The in-memory texture cached under `image` (white, wide enough for every module).
inline engine::Texture2D* testTexture(const std::string& image = "test.png") {
    if (engine::Texture2D* t = engine::textures().textureForKey(image)) return t;
    std::vector<uint8_t> pixels(1024 * 4 * 4, 255);
    auto* t = engine::Texture2D::createWithPixels(1024, 4, engine::PixelFormat::RGBA8888, pixels.data(),
                                                  pixels.size());
    engine::textures().addTexture(image, t);
    return t;
}

// Writes the bytes under the host's writable directory and reads them as a sheet of image
// `image`, whose texture (pixels wide enough for every module) is put in the texture cache.
inline std::unique_ptr<ASprite> loadTestSheet(engine::test::TestHost& host, const std::string& name,
                                              const std::vector<uint8_t>& bytes,
                                              const std::string& image = "test.png") {
    const std::string path = host.writableDir() + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    testTexture(image);
    auto sheet = std::make_unique<ASprite>();
    sheet->loadFile(path, image);
    return sheet;
}

}  // namespace testsupport
