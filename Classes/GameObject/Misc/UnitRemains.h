// The small views around a troop on the map: the ghost rising where it fell, the tombstone on its
// tile, its shadow, and the clan-castle tower picture. Their frames are in the battle sheet.
#pragma once

#include "GameObject/OnMapSprite.h"
#include "engine/sprite.h"

namespace Game {

// Removes itself 2 s after entering the scene, before the village layer's fade has ended.
class UnitGhostSprite : public engine::Sprite {
public:
    ENGINE_CREATE_FUNC(UnitGhostSprite)

    bool init() override;
    void removeSelf(float dt);
};

class UnitTombStoneSprite : public OnMapSprite {
public:
    ENGINE_CREATE_FUNC(UnitTombStoneSprite)

    bool init() override;
};

class UnitShadowSprite : public OnMapSprite {
public:
    ENGINE_CREATE_FUNC(UnitShadowSprite)

    // False without the shadow's frame.
    bool init() override;
};

class ClanTowerSprite : public engine::Sprite {
public:
    ENGINE_CREATE_FUNC(ClanTowerSprite)

    bool init() override;
};

}  // namespace Game
