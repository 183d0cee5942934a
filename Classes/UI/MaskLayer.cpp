#include "UI/MaskLayer.h"

#include "engine/layout/layout.h"
#include "engine/log.h"

namespace Game {

engine::Node* MaskLayer::initMaskLayer() {
    engine::layout::LayoutReader reader(engine::layout::LoaderRegistry::createDefault());
    engine::Node* node = reader.read("MaskLayer.ccbi");
    if (!node) engine::log("initMaskLayer: MaskLayer yields no node");
    return node;
}

}  // namespace Game
