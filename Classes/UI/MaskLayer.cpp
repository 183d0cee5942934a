#include "UI/MaskLayer.h"

#include "engine/director.h"

namespace Game {

engine::Node* MaskLayer::initMaskLayer() {
    engine::Node* node = engine::Node::create();
    if (node) {
        node->setName("MaskLayer");
        node->setContentSize(engine::Director::instance().visibleSize());
    }
    return node;
}

}  // namespace Game
