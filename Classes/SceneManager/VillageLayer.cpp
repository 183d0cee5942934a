#include "SceneManager/VillageLayer.h"

namespace Game {

bool VillageLayer::init() {
    if (!PanZoomLayer::init()) return false;
    shake_ = engine::Node::create();
    addChild(shake_, 0);
    for (int i = 0; i < kNodeLayerCount; ++i) {
        layers_[i] = engine::Node::create();
        shake_->addChild(layers_[i], i);
    }
    return true;
}

void VillageLayer::clearGameObjects() {
    for (NodeLayer l : {Ground, Shadow, OverGround, SurfaceEffect, Sky, Bounce, Hud, Spell}) {
        layers_[l]->removeAllChildrenWithCleanup(true);
    }
}

}  // namespace Game
