// The VIP window.
#pragma once

#include "engine/scene.h"

namespace Game {

// PENDING: the VIP levels and their rights come with the VIP screens.
class VIPLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(VIPLayer)
};

}  // namespace Game
