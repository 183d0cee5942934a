// A node read from a registered effect layout file. Nothing in the game reads such a file; the
// reader stands ready for one.
#pragma once

#include <string>

#include "engine/node.h"

namespace Game {

class UiEffectSprite : public engine::Node {
public:
    static constexpr const char* kClassName = "UiEffectSprite";
    ENGINE_CREATE_FUNC(UiEffectSprite)
    // The root of the file with its first timeline running; null (logged) without one.
    static engine::Node* initWithLayoutEffectName(const std::string& fileName);
};

}  // namespace Game
