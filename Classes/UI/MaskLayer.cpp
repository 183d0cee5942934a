#include "UI/MaskLayer.h"

#include "Widgets/WindowRegistry.h"
#include "engine/log.h"

namespace Game {

engine::Node* MaskLayer::initMaskLayer() {
    engine::Node* node = readWindow("MaskLayer");
    if (!node) engine::log("initMaskLayer: MaskLayer yields no node");
    return node;
}

REGISTER_WINDOW(MaskLayer, "MaskLayer", &MaskLayer::initMaskLayer)

}  // namespace Game
