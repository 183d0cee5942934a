// The ranks of players and clans.
#pragma once

#include "engine/scene.h"

namespace Game {

// PENDING: the rank lists come with the rank screens.
class UIRankLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UIRankLayer)
    static UIRankLayer* initUIRankLayer() { return create(); }
};

}  // namespace Game
