// RGBA8 pixel images: what the renderer reads back and what PNG files hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::fx {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

// Rows from top to bottom, 4 bytes per pixel (straight alpha).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    Pixel at(int x, int y) const;
    void set(int x, int y, Pixel p);
};

// Decodes a PNG file held in memory (any colour type, converted to RGBA8); nullopt with a log
// line when the data is not a readable PNG.
std::optional<Image> decodePng(const std::vector<uint8_t>& data);
// Writes an image as an RGBA PNG (through a temporary file and a rename); false with a log line.
bool writePng(const std::string& path, const Image& image);

}  // namespace engine::fx
