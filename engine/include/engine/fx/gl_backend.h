// The OpenGL ES 2 backend: an offscreen context, and the scene of the director drawn into an
// image every frame (or on request), which can be written as a PNG.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/fx/draw_context.h"
#include "engine/fx/gl_context.h"
#include "engine/fx/image.h"
#include "engine/fx/renderer.h"

namespace engine {
class Node;
}

namespace engine::fx {

class GlBackend {
public:
    // Null when no context can be made (logged).
    static std::unique_ptr<GlBackend> create();
    ~GlBackend();

    // Draws the node tree (a scene) at the director's design size into frame-size pixels.
    std::optional<Image> render(Node& root, Pixel background = {0, 0, 0, 255});
    // Becomes the director's draw pass: every step renders the running scene into lastFrame().
    void install();
    void uninstall();
    const std::optional<Image>& lastFrame() const { return last_; }
    bool writeLastFrame(const std::string& path) const;

    GlContext& context() { return *context_; }
    GlRenderer& renderer() { return renderer_; }

private:
    GlBackend() = default;
    std::unique_ptr<GlContext> context_;
    GlRenderer renderer_;
    DrawListContext drawing_;  // the list of every frame, its storage kept for the next
    std::optional<Image> last_;
    bool installed_ = false;
};

}  // namespace engine::fx
