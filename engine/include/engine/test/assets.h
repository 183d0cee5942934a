// Asset fixtures for tests: small PNG files, sprite sheets and bitmap fonts written in the
// formats the engine reads, and frames registered without any file.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {
class SpriteFrame;
}

namespace engine::test {

// Writes a w x h RGBA PNG (opaque mid grey) with libpng, parent directories made. False on failure.
bool writePng(const std::string& path, unsigned width, unsigned height);
// Writes `rgba` (width * height * 4 bytes) as a PNG, parent directories made. False on failure.
bool writePngPixels(const std::string& path, unsigned width, unsigned height,
                    const std::vector<unsigned char>& rgba);

struct SheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;  // 0 x 0: the rect's size
};
// Writes a sprite sheet (.plist) naming `textureName` (relative to the sheet's directory).
bool writeSheet(const std::string& path, const std::string& textureName,
                const std::vector<SheetFrame>& frames);

struct FontGlyph {
    char32_t code;
    Rect rect;
    float advance;
};
// Writes a bitmap font (.fnt) naming `textureName` (relative to the font's directory).
bool writeBitmapFont(const std::string& path, const std::string& textureName, float lineHeight,
                     const std::vector<FontGlyph>& glyphs);

// Registers frames of `size` under the names in the sprite-frame cache, over one texture made
// in memory (no file needed). Returns the frames in the order of the names.
std::vector<SpriteFrame*> addPlaceholderFrames(const std::vector<std::string>& names,
                                               Size size = Size(64, 64));

}  // namespace engine::test
