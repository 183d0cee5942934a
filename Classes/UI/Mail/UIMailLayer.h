// The mail box with the defence and attack logs.
#pragma once

#include "engine/scene.h"

namespace Game {

// PENDING: the logs, replays and revenge come with the mail screens.
class UIMailLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UIMailLayer)
    static UIMailLayer* initUIMailLayer() { return create(); }
};

}  // namespace Game
