// A debug scene no screen opens: the background picture and a rubber duck that turns toward the
// touch, for checking the archer projectiles' rotation.
#pragma once

#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/touch_layer.h"

namespace Game {

class ArcherProjectileTestLayer : public engine::ui::TouchLayerOf<engine::Layer> {
public:
    static ArcherProjectileTestLayer* create();
    bool init() override;

    void onTouchesBegan(const engine::ui::TouchSet& touches, engine::ui::TouchEvent* event) override;
    void onTouchesMoved(const engine::ui::TouchSet& touches, engine::ui::TouchEvent* event) override;
    // The duck faces the point (layer coordinates): its rotation is minus the point's angle.
    void rotateDuck(engine::Vec2 point);
    static float duckRotationFor(engine::Vec2 point);

    engine::Node* getBackgroundNode() const { return background_; }
    engine::Node* getObjectNode() const { return object_; }
    engine::Sprite* getDuck() const { return duck_; }

private:
    engine::Node* background_ = nullptr;
    engine::Node* object_ = nullptr;
    engine::Sprite* duck_ = nullptr;
};

class ArcherProjectileTestScene : public engine::Scene {
public:
    static ArcherProjectileTestScene* create();
    bool init() override;
    ArcherProjectileTestLayer* getLayer() const { return layer_; }

private:
    ArcherProjectileTestLayer* layer_ = nullptr;
};

}  // namespace Game
