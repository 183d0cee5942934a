// The build-confirm bubble over a building being placed.
// PENDING: its buttons come with building placement.
#pragma once

#include "engine/scene.h"

namespace Game {

// PENDING: an empty layer until building placement is built.
class PopYesOrNoLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(PopYesOrNoLayer)
};

}  // namespace Game
