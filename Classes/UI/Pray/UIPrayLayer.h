// The prayer (lottery) board.
#pragma once

#include "engine/scene.h"

namespace Game {

// PENDING: the board and its draws come with the prayer screens.
class UIPrayLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UIPrayLayer)
    static UIPrayLayer* initUIPrayLayer() { return create(); }
};

}  // namespace Game
