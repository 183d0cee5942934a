// Pixel tests: a node tree drawn offscreen through the GL renderer, and pixels counted by area.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/fx/gl_context.h"
#include "engine/fx/image.h"
#include "engine/fx/renderer.h"

namespace engine {
class Node;
}

namespace engine::test {

// An offscreen GL context for one test; the shader cache is emptied when it goes.
class PixelRenderer {
public:
    PixelRenderer();
    ~PixelRenderer();
    PixelRenderer(const PixelRenderer&) = delete;
    PixelRenderer& operator=(const PixelRenderer&) = delete;

    // False (with the reason in error()) when no context could be made.
    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }

    // The tree drawn with one pixel a point over (0, 0, width, height); an empty image without
    // a context.
    fx::Image render(Node& root, int width, int height, fx::Pixel background = {0, 0, 0, 255});
    fx::GlRenderer& renderer() { return renderer_; }

private:
    std::string error_;
    std::unique_ptr<fx::GlContext> context_;
    fx::GlRenderer renderer_;
};

// A rectangle of world points (y up, [x0, x1) x [y0, y1)).
struct PixelArea {
    int x0, y0, x1, y1;
};

// Pixels of the image (rows top first, one pixel a point) that satisfy `pick`, inside the area
// or, with `inside` false, outside it.
int countPixels(const fx::Image& image, const std::function<bool(fx::Pixel)>& pick, const PixelArea& area,
                bool inside = true);
// Over the whole image.
int countPixels(const fx::Image& image, const std::function<bool(fx::Pixel)>& pick);

}  // namespace engine::test
