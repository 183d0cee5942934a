// The sound effects asked for since the last clear: still waiting for the audio manager's tick,
// or already played by it.
#pragma once

#include "Audio/AudioManager.h"
#include "engine/audio.h"

namespace testsupport {

inline void clearSounds() {
    Game::AudioManager::getInstance()->reset();
    engine::audio().clearOperations();
}

inline bool played(Game::AudioEffectIndex i) {
    if (Game::AudioManager::getInstance()->isRequested(i)) return true;
    for (const engine::AudioOperation& op : engine::audio().operations())
        if (op.op == "playEffect" && op.path == Game::audioEffectFiles[i]) return true;
    return false;
}

}  // namespace testsupport
