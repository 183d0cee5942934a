// The build-confirm bubble over a building being placed: the building view puts its confirm
// (tag 2010) and cancel (tag 2011) buttons into it.
#pragma once

#include "engine/scene.h"

namespace Game {

class PopYesOrNoLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(PopYesOrNoLayer)
    // PENDING: the guide's arrow over the confirm button comes with the placement confirm layer;
    // until then the guide shows no arrow there.
    void addGameGuideArrow() {}
    void removeGameGuideArrow() {}
};

}  // namespace Game
