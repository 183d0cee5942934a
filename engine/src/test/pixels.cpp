/*
 * Renders a node tree into an image off screen and counts the pixels that match a test. Without a
 * graphics context, render returns an empty image, in which every count is 0.
 */
#include "engine/test/pixels.h"

#include "engine/fx/draw_context.h"
#include "engine/fx/shader_cache.h"
#include "engine/node.h"

namespace engine::test {

PixelRenderer::PixelRenderer() : context_(fx::GlContext::create(&error_)) {}

PixelRenderer::~PixelRenderer() {
    fx::shaders().clear();  // programs of this context go with it
}

fx::Image PixelRenderer::render(Node& root, int width, int height, fx::Pixel background) {
    if (!context_) return fx::Image();
    fx::DrawList list = fx::buildDrawList(root);
    auto image = renderer_.render(list, static_cast<float>(width), static_cast<float>(height), width, height,
                                  background);
    return image ? std::move(*image) : fx::Image();
}

int countPixels(const fx::Image& image, const std::function<bool(fx::Pixel)>& pick, const PixelArea& area,
                bool inside) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Image rows run from the top down while areas use world coordinates with y upwards:
            // at height 10, row 0 is world y 9. The area excludes its upper bounds, and inside =
            // false counts the pixels outside it.
            const int worldY = image.height - 1 - y;
            const bool in = x >= area.x0 && x < area.x1 && worldY >= area.y0 && worldY < area.y1;
            if (in == inside && pick(image.at(x, y))) ++n;
        }
    return n;
}

int countPixels(const fx::Image& image, const std::function<bool(fx::Pixel)>& pick) {
    return countPixels(image, pick, {0, 0, image.width, image.height});
}

}  // namespace engine::test
