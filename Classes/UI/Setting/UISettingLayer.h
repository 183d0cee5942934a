// The settings window.
#pragma once

#include "engine/scene.h"

namespace Game {

// PENDING: the settings and account forms come with their screens.
class UISettingLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UISettingLayer)
    static UISettingLayer* initUISettingLayer() { return create(); }
};

}  // namespace Game
