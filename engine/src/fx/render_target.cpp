// Render targets: a texture object for sprites plus the draws made into it.
#include "engine/fx/render_target.h"

#include <map>
#include <vector>

#include "engine/log.h"

namespace engine::fx {

namespace {
bool gFailCreation = false;
std::map<const Texture2D*, RenderTarget*>& registry() {
    static std::map<const Texture2D*, RenderTarget*> r;
    return r;
}
}  // namespace

void RenderTarget::setFailCreation(bool fail) { gFailCreation = fail; }

RenderTarget* RenderTarget::ofTexture(const Texture2D* texture) {
    auto it = registry().find(texture);
    return it == registry().end() ? nullptr : it->second;
}

RenderTarget* RenderTarget::create(int width, int height, PixelFormat format) {
    auto* t = new RenderTarget();
    if (!t->initWithSize(width, height, format)) {
        delete t;
        return nullptr;
    }
    return manage(t);
}

RenderTarget::~RenderTarget() {
    if (texture_) registry().erase(texture_.get());
}

bool RenderTarget::initWithSize(int width, int height, PixelFormat format) {
    if (gFailCreation) {
        engine::log("RenderTarget: could not create a %dx%d target\n", width, height);
        return false;
    }
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        engine::log("RenderTarget: invalid size %dx%d\n", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    // The texture object stands for the picture; its bytes stay transparent (the picture
    // exists only where a backend draws it).
    std::vector<uint8_t> clear(static_cast<size_t>(width) * height * 4, 0);
    texture_ = Texture2D::createWithPixels(width, height, PixelFormat::RGBA8888, clear.data(), clear.size());
    if (!texture_) return false;
    (void)format;
    registry()[texture_.get()] = this;
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_) return false;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void RenderTarget::begin() {
    capture_ = DrawListContext();
    drawing_ = true;
}

void RenderTarget::drawNode(Node& node) {
    if (!drawing_) {
        engine::log("RenderTarget: drawNode outside begin/end\n");
        return;
    }
    // The node is placed in the picture by its own transform, as if the target were its parent.
    node.visit(capture_);
}

void RenderTarget::end() {
    if (!drawing_) return;
    drawing_ = false;
    draws_ = std::move(capture_.list());
}

void RenderTarget::describe(std::string& out) const {
    out += " target=" + std::to_string(width_) + "x" + std::to_string(height_) +
           " draws=" + std::to_string(draws_.size());
}

}  // namespace engine::fx
