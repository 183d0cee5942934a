/*
 * Generates small asset files and in-memory sprite frames for tests, so that no real artwork is
 * needed. The file writers produce a PNG, a sprite sheet as a property list, or a bitmap font as
 * XML, and return whether writing succeeded. The text formats are built as one string and handed
 * to writeFileAtomically, with names escaped for XML. Placeholder frames skip the disk and go
 * straight into the shared frame cache.
 */
#include "engine/test/assets.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/files.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/xml_text.h"

namespace engine::test {

namespace {

// %g drops trailing zeros and keeps six significant digits: 3 gives "3" and 12.5 gives "12.5".
std::string num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

std::string rectText(const Rect& r) {
    return num(r.origin.x) + "," + num(r.origin.y) + "," + num(r.size.width) + "," + num(r.size.height);
}

}  // namespace

bool writePng(const std::string& path, unsigned width, unsigned height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 128);
    // Alpha is every fourth byte starting at index 3, so the image is an opaque mid grey.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return writePngPixels(path, width, height, pixels);
}

bool writePngPixels(const std::string& path, unsigned width, unsigned height,
                    const std::vector<unsigned char>& pixels) {
    // The buffer must hold exactly four bytes per pixel, since libpng reads it by the given
    // dimensions; a 2 by 3 image needs 24.
    if (width == 0 || height == 0 || pixels.size() != static_cast<size_t>(width) * height * 4) return false;
    std::error_code ec;
    std::filesystem::path p(path);
    // An error here is not reported on its own; a missing directory makes the write below fail.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed.
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool writeSheet(const std::string& path, const std::string& textureName,
                const std::vector<SheetFrame>& frames) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    out += "  <key>texture</key><string>" + xmlEscape(textureName) +
           "</string>\n  <key>frames</key>\n  <dict>\n";
    for (const SheetFrame& f : frames) {
        // Without a positive width and height for the untrimmed size, the frame counts as
        // untrimmed and its rect size is used.
        Size original = (f.original.width > 0 && f.original.height > 0) ? f.original : f.rect.size;
        out += "    <key>" + xmlEscape(f.name) + "</key>\n    <dict>\n";
        out += "      <key>rect</key><string>" + rectText(f.rect) + "</string>\n";
        out += std::string("      <key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>") + "\n";
        out += "      <key>offset</key><string>" + num(f.offset.x) + "," + num(f.offset.y) + "</string>\n";
        out += "      <key>original</key><string>" + num(original.width) + "," + num(original.height) +
               "</string>\n";
        out += "    </dict>\n";
    }
    out += "  </dict>\n</dict>\n</plist>\n";
    return writeFileAtomically(path, out);
}

bool writeBitmapFont(const std::string& path, const std::string& textureName, float lineHeight,
                     const std::vector<FontGlyph>& glyphs) {
    std::string out =
        "<bitmap-font line-height=\"" + num(lineHeight) + "\" texture=\"" + xmlEscape(textureName) + "\">\n";
    for (const FontGlyph& g : glyphs) {
        out += "  <glyph code=\"" + std::to_string(static_cast<unsigned>(g.code)) + "\" rect=\"" +
               rectText(g.rect) + "\" advance=\"" + num(g.advance) + "\"/>\n";
    }
    out += "</bitmap-font>\n";
    return writeFileAtomically(path, out);
}

// Registers one frame per name, all sharing a single opaque white texture, and returns them in the
// order of names. If the texture cannot be created, the result is empty and nothing is registered.
std::vector<SpriteFrame*> addPlaceholderFrames(const std::vector<std::string>& names, Size size) {
    std::vector<SpriteFrame*> out;
    // Sizes below one become one pixel, and fractions are cut off: 10.7 gives 10.
    int w = static_cast<int>(size.width < 1 ? 1 : size.width);
    int h = static_cast<int>(size.height < 1 ? 1 : size.height);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    Texture2D* texture =
        Texture2D::createWithPixels(w, h, PixelFormat::RGBA8888, pixels.data(), pixels.size());
    if (!texture) return out;
    for (const auto& name : names) {
        SpriteFrame* f = SpriteFrame::create(texture, Rect(0, 0, size.width, size.height));
        spriteFrames().addFrame(f, name);
        out.push_back(f);
    }
    return out;
}

}  // namespace engine::test
