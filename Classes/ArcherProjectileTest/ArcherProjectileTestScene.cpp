/*
 * A touch in layer coordinates becomes an angle, and the duck is set to it at once, on the first
 * press and on each later move. Creating the scene builds the layer, whose init makes the two
 * nodes before it hangs the duck on the object node; without a duck picture, touches change
 * nothing.
 */
#include "ArcherProjectileTest/ArcherProjectileTestScene.h"

#include <cmath>

#include "ArcherProjectileTest/DebugScenes.h"

namespace Game {

ArcherProjectileTestLayer* ArcherProjectileTestLayer::create() {
    return engine::createManaged<ArcherProjectileTestLayer>();
}

bool ArcherProjectileTestLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    debugscenes::buildLayer(*this, background_, object_);
    duck_ = engine::Sprite::create("rubber-duck2.png");
    if (duck_) object_->addChild(duck_);
    return true;
}

float ArcherProjectileTestLayer::duckRotationFor(engine::Vec2 point) {
    // 57.29578 turns radians into degrees. A point straight up, (0, 100), gives -90, and (100, 0)
    // gives 0; the distance from the origin does not matter.
    return -std::atan2(point.y, point.x) * 57.29578f;
}

void ArcherProjectileTestLayer::rotateDuck(engine::Vec2 point) {
    if (duck_) duck_->setRotation(duckRotationFor(point));
}

void ArcherProjectileTestLayer::onTouchesBegan(const engine::ui::TouchSet& touches, engine::ui::TouchEvent*) {
    for (engine::ui::Touch* t : touches) rotateDuck(convertToNodeSpace(t->location()));
}

void ArcherProjectileTestLayer::onTouchesMoved(const engine::ui::TouchSet& touches, engine::ui::TouchEvent*) {
    for (engine::ui::Touch* t : touches) rotateDuck(convertToNodeSpace(t->location()));
}

ArcherProjectileTestScene* ArcherProjectileTestScene::create() {
    return engine::createManaged<ArcherProjectileTestScene>();
}

bool ArcherProjectileTestScene::init() {
    if (!engine::Scene::init()) return false;
    layer_ = ArcherProjectileTestLayer::create();
    debugscenes::placeLayer(*this, layer_, "Classes/ArcherProjectileTest/ArcherProjectileTestScene");
    return true;
}

}  // namespace Game
