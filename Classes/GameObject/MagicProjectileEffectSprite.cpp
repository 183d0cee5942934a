/*
 * Reads a spell effect from a layout file, checks the class of its root and starts its timeline.
 * Both kinds share readEffect; the one-shot kind also registers a completion callback, through
 * which the effect takes itself off the scene.
 */
#include "GameObject/MagicProjectileEffectSprite.h"

#include "Widgets/WindowRegistry.h"
#include "engine/log.h"

namespace Game {

namespace {

// Reads the file with the class's loader making `T`; the root when it is one.
template <class T>
T* readEffect(const std::string& fileName) {
    engine::Node* root = readWindow(fileName, WindowLoader<T>::loader());
    if (!root) {
        engine::log("initWithSpellEffectName: %s gives no effect", fileName.c_str());
        return nullptr;
    }
    // A file can give a root of another class; the cast then yields null and the caller gets no
    // effect.
    auto* effect = dynamic_cast<T*>(root);
    if (!effect)
        engine::log("initWithSpellEffectName: the root of %s is no %s", fileName.c_str(),
                    MagicProjectileEffectSprite::kClassName);
    return effect;
}

}  // namespace

engine::Node* MagicProjectileEffectSprite::initWithSpellEffectName(const std::string& fileName) {
    MagicProjectileEffectSprite* effect = readEffect<MagicProjectileEffectSprite>(fileName);
    if (!effect) return nullptr;
    engine::layout::TimelinePlayer* player = engine::layout::timelines(effect);
    // A missing timeline is only logged here, and the effect is returned without motion.
    if (!player || !player->run(kTimeline))
        engine::log("initWithSpellEffectName: %s has no %s", fileName.c_str(), kTimeline);
    return effect;
}

engine::Node* MagicProjectileEffectSprite1::initWithSpellEffectName(const std::string& fileName) {
    MagicProjectileEffectSprite1* effect = readEffect<MagicProjectileEffectSprite1>(fileName);
    if (!effect) return nullptr;
    engine::layout::TimelinePlayer* player = engine::layout::timelines(effect);
    if (!player || !player->has(kTimeline)) {
        engine::log("initWithSpellEffectName: %s has no %s", fileName.c_str(), kTimeline);
        return nullptr;
    }
    // Registered before run, so the end cannot come before the callback is in place; the name test
    // ignores other timelines of the same player.
    player->setCompletion([effect](const std::string& name) {
        if (name == kTimeline) effect->AnimIsEndCallBack();
    });
    player->run(kTimeline);
    return effect;
}

void MagicProjectileEffectSprite1::AnimIsEndCallBack() {
    removeAllChildrenWithCleanup(true);
    // Comes last because leaving the parent may release the final reference to this node.
    removeFromParentAndCleanup(true);
}

}  // namespace Game
