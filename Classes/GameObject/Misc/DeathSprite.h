// The blood burst where a troop fell in a battle: its particles at three tenths of their size,
// gone with the node 3 s after it enters the scene. One never put in a scene stays.
#pragma once

#include "engine/node.h"

namespace Game {

class DeathSprite : public engine::Node {
public:
    ENGINE_CREATE_FUNC(DeathSprite)

    // False when the blood particles cannot be made.
    bool init() override;
    void onEnter() override;
    void removeSelf(float dt);
};

}  // namespace Game
