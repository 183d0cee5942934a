// Sprites of sheet frames for layers built in code.
#pragma once

#include "engine/sprite.h"

namespace Game {

// The frame's sprite, or an empty sprite when no sheet has it (the engine logs the name), so the
// layer keeps its shape.
inline engine::Sprite* frameSprite(const char* frame) {
    engine::Sprite* s = engine::Sprite::createWithFrameName(frame);
    return s ? s : engine::Sprite::create();
}

}  // namespace Game
