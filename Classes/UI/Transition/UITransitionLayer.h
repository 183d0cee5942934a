// The cloud transition: a full-screen layer whose clouds (child tag 3) close over the scene and
// open again, with the opponent-search animation over the closed clouds.
#pragma once

#include "engine/scene.h"

namespace Game {

class UITransitionLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UITransitionLayer)
    bool init() override;

    static constexpr int kCloudTag = 3;

    void closeCloud();
    void openCloud();
    // Nothing when the cloud layer is missing.
    void playSearchAnimation();

    bool isClosed() const { return closed_; }
    bool isSearching() const { return searching_; }

private:
    bool closed_ = false;
    bool searching_ = false;
};

}  // namespace Game
