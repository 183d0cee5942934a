// The director's draw pass over the GLES 2 renderer.
#include "engine/fx/gl_backend.h"

#include <cmath>

#include "engine/director.h"
#include "engine/fx/draw_context.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine::fx {

// Draws a node tree into an image: the tree fills a draw list, and the GLES renderer turns that
// list into pixels. After install, the director's draw pass does this for the scene it is given
// and keeps the result in last_, which writeLastFrame saves as PNG. create gives null when no GL
// context can be made.
std::unique_ptr<GlBackend> GlBackend::create() {
    auto context = GlContext::create();
    if (!context) return nullptr;
    std::unique_ptr<GlBackend> b(new GlBackend());
    b->context_ = std::move(context);
    return b;
}

GlBackend::~GlBackend() { uninstall(); }

std::optional<Image> GlBackend::render(Node& root, Pixel background) {
    Director& d = Director::instance();
    Size design = d.winSize();
    Size frame = d.surface().frameSize();
    // With no design size the frame size stands in, so one unit is one pixel.
    if (design.width <= 0 || design.height <= 0) design = frame;
    int pw = static_cast<int>(std::lround(frame.width)), ph = static_cast<int>(std::lround(frame.height));
    if (pw <= 0 || ph <= 0) {
        pw = static_cast<int>(std::lround(design.width));
        ph = static_cast<int>(std::lround(design.height));
    }
    return renderer_.render(drawing_.fill(root), design.width, design.height, pw, ph, background);
}

void GlBackend::install() {
    installed_ = true;
    Director::instance().setDrawPass([this](Scene& scene) { last_ = render(scene); });
}

void GlBackend::uninstall() {
    // The flag keeps a backend that was never installed from removing a draw pass set by someone
    // else.
    if (!installed_) return;
    installed_ = false;
    Director::instance().setDrawPass(nullptr);
}

bool GlBackend::writeLastFrame(const std::string& path) const {
    if (!last_) {
        engine::log("GlBackend: no frame drawn yet\n");
        return false;
    }
    return writePng(path, *last_);
}

}  // namespace engine::fx
