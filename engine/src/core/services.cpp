/*
 * Resets the engine's shared services in a fixed order. Hooks added through addServiceReset run
 * after the built-in resets and stay registered, so they run again at the next reset.
 */
#include "engine/services.h"

#include <vector>

#include "engine/animation.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/notifications.h"
#include "engine/ref.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/user_settings.h"

namespace engine {

namespace {
std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void resetServices() {
    Director::resetInstance();
    notifications().reset();
    files().reset();
    Application::resetReloadState();
    // Assets: what holds frames and textures goes before the caches it holds them from.
    userSettings().reset();
    audio().reset();
    animations().reset();
    spriteFrames().reset();
    BitmapFont::purgeCache();
    textures().reset();
    for (auto& fn : hooks()) fn();
    // Comes last so that objects put in the pool by the resets or hooks above are released now.
    FramePool::current().drain();
}

void addServiceReset(std::function<void()> fn) {
    if (fn) hooks().push_back(std::move(fn));
}

}  // namespace engine
