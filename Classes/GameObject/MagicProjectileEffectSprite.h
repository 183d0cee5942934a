// Spell effects read from a layout file: the file's root is a MagicProjectileEffectSprite and its
// "SpellAnimation" timeline plays at once. The plain node stays when the timeline ends (spell
// views keep it); the one-shot kind removes itself and its children at the end.
#pragma once

#include <string>

#include "engine/layout/layout.h"
#include "engine/node.h"

namespace Game {

class MagicProjectileEffectSprite : public engine::Node {
public:
    static constexpr const char* kClassName = "MagicProjectileEffectSprite";
    static constexpr const char* kTimeline = "SpellAnimation";

    ENGINE_CREATE_FUNC(MagicProjectileEffectSprite)
    // The root of the file with its timeline running; null (logged) when the file gives no node.
    static engine::Node* initWithSpellEffectName(const std::string& fileName);
};

class MagicProjectileEffectSprite1 : public MagicProjectileEffectSprite {
public:
    ENGINE_CREATE_FUNC(MagicProjectileEffectSprite1)
    // As the plain kind; null as well when the file has no "SpellAnimation" (it would never go).
    static engine::Node* initWithSpellEffectName(const std::string& fileName);
    // The end of the timeline: children and the node itself leave, with clean-up.
    void AnimIsEndCallBack();
};

// The layout reader's loader of the class; `T` is the node it makes.
template <class T>
class MagicProjectileEffectSpriteLoaderOf : public engine::layout::NodeLoader {
public:
    static MagicProjectileEffectSpriteLoaderOf* loader() {
        return engine::manage(new MagicProjectileEffectSpriteLoaderOf());
    }
    engine::Node* createNode(engine::Node*, engine::layout::LayoutReader&) override { return T::create(); }
};
using MagicProjectileEffectSpriteLoader = MagicProjectileEffectSpriteLoaderOf<MagicProjectileEffectSprite>;

}  // namespace Game
