// A debug scene no screen opens: the background picture and a troop's death blood.
#pragma once

#include "engine/scene.h"
#include "engine/ui/touch_layer.h"

namespace Game {

class ParticleTestLayer : public engine::ui::TouchLayerOf<engine::Layer> {
public:
    static ParticleTestLayer* create();
    bool init() override;

    engine::Node* getBackgroundNode() const { return background_; }
    engine::Node* getObjectNode() const { return object_; }

private:
    engine::Node* background_ = nullptr;
    engine::Node* object_ = nullptr;
};

class ParticleTestScene : public engine::Scene {
public:
    static ParticleTestScene* create();
    bool init() override;
    ParticleTestLayer* getLayer() const { return layer_; }

private:
    ParticleTestLayer* layer_ = nullptr;
};

}  // namespace Game
