/*
 * Reads a full-screen picture from its layout and stretches it over the visible area. The bindings
 * table connects the sprite to maskSprite_, which onLoaded needs in place before it can compute
 * the scales.
 */
#include "UI/MaskLayer.h"

#include "Widgets/WindowRegistry.h"
#include "engine/director.h"
#include "engine/log.h"

namespace Game {

const engine::layout::Bindings<MaskLayer>& MaskLayer::bindings() {
    static const auto table =
        engine::layout::Bindings<MaskLayer>().member("maskSprite", &MaskLayer::maskSprite_);
    return table;
}

engine::Node* MaskLayer::initMaskLayer() {
    engine::Node* node = readWindow("MaskLayer");
    if (!node) engine::log("initMaskLayer: MaskLayer yields no node");
    return node;
}

void MaskLayer::onLoaded(engine::Node* node, engine::layout::NodeLoader*) {
    // Only the load of the mask itself counts; a call for another node is ignored.
    if (node != this) return;
    // A layout without the sprite (or with another kind under its name) is a failed check.
    if (!ENGINE_CHECK(maskSprite_)) return;
    const engine::Size visible = engine::Director::instance().visibleSize();
    const engine::Size s = maskSprite_->contentSize();
    if (s.width <= 0 || s.height <= 0) {
        engine::log("MaskLayer: maskSprite has no size to stretch");
        return;
    }
    // Each axis has its own scale, so the picture may be distorted. With a visible width of 1024
    // and a picture 100 wide, the scale is (1024 + 5) / 100 = 10.29.
    maskSprite_->setScaleX((visible.width + kMargin) / s.width);
    maskSprite_->setScaleY((visible.height + kMargin) / s.height);
}

REGISTER_WINDOW(MaskLayer, "MaskLayer", &MaskLayer::initMaskLayer)

}  // namespace Game
