#include "UI/Transition/UITransitionLayer.h"

namespace Game {

bool UITransitionLayer::init() {
    if (!engine::Layer::init()) return false;
    auto* clouds = engine::Layer::create();
    addChild(clouds, 0, kCloudTag);
    return true;
}

void UITransitionLayer::closeCloud() {
    closed_ = true;
    searching_ = false;
}

void UITransitionLayer::openCloud() {
    closed_ = false;
    searching_ = false;
}

void UITransitionLayer::playSearchAnimation() {
    if (!childByTag(kCloudTag)) return;
    searching_ = true;
}

}  // namespace Game
