// The shadow under a hero on the map: the troops' shadow picture, scaled by the factory's caller.
#pragma once

#include "GameObject/OnMapSprite.h"

namespace Game {

class HeroShadowSprite : public OnMapSprite {
public:
    ENGINE_CREATE_FUNC(HeroShadowSprite)

    // False without the shadow's frame.
    bool init() override;
};

}  // namespace Game
