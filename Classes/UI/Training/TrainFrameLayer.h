// The training window of a barrack.
#pragma once

#include "engine/scene.h"

namespace Game {

class Building;

// PENDING: the window's panel, troop picker and queue come with the training screens; until then
// the layer holds the barrack.
class TrainFrameLayer : public engine::Layer {
public:
    static TrainFrameLayer* create(Building* barrack) {
        auto* layer = new TrainFrameLayer();
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->barrack_ = barrack;
        return engine::manage(layer);
    }
    Building* getBuilding() const { return barrack_; }

private:
    Building* barrack_ = nullptr;
};

}  // namespace Game
