// A node read from an effect layout file, with its loader for the layout reader. Nothing in the
// game reads such a file; the reader stands ready for one.
#pragma once

#include <string>

#include "engine/layout/layout.h"
#include "engine/node.h"

namespace Game {

class UiEffectSprite : public engine::Node {
public:
    static constexpr const char* kClassName = "UiEffectSprite";
    ENGINE_CREATE_FUNC(UiEffectSprite)
    // The root of the file with its first timeline running; null (logged) without one.
    static engine::Node* initWithLayoutEffectName(const std::string& fileName);
};

class UiEffectSpriteLoader : public engine::layout::NodeLoader {
public:
    static UiEffectSpriteLoader* loader() { return engine::manage(new UiEffectSpriteLoader()); }
    engine::Node* createNode(engine::Node*, engine::layout::LayoutReader&) override {
        return UiEffectSprite::create();
    }
};

}  // namespace Game
