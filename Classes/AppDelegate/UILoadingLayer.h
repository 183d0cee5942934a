// The loading screen: the main scene's child with tag 10 while the loading sequence runs. Its
// pause flag holds the sequence until an awaited reply arrives.
#pragma once

#include "engine/scene.h"

namespace Game {

class UILoadingLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UILoadingLayer)

    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }

private:
    bool paused_ = false;
};

}  // namespace Game
