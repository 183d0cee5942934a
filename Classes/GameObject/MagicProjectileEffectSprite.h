// Spell effects read from a layout file: the file's root is a MagicProjectileEffectSprite and its
// "SpellAnimation" timeline plays at once. The plain node stays when the timeline ends (spell
// views keep it); the one-shot kind removes itself and its children at the end.
#pragma once

#include <string>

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

}  // namespace Game
