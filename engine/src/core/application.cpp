/*
 * Tracks the current application object, launches it, and runs registered hooks when graphics
 * state has to be rebuilt. Hooks and counters belong to the process, not to one application
 * object, so they outlive it.
 */
#include "engine/application.h"

#include "engine/log.h"

namespace engine {

namespace {
Application* g_application = nullptr;
GraphicsReloadCounts g_counts;
std::vector<std::pair<Application::ReloadStep, std::function<void()>>> g_hooks;

void runStep(Application::ReloadStep step, int& counter) {
    // Counts the step even when no hook is registered for it. Hooks of one step run in the order
    // they were added, and must not add or clear hooks while this loop walks the list.
    ++counter;
    for (auto& [s, fn] : g_hooks) {
        if (s == step) fn();
    }
}
}  // namespace

Application::Application() {
    if (g_application) logTagged(LogLevel::Warn, kLogTag, "a second application object replaces the first");
    g_application = this;
}

Application::~Application() {
    // An older object destroyed late must not clear the pointer to its replacement.
    if (g_application == this) g_application = nullptr;
}

Application* Application::instance() { return g_application; }

int Application::run() {
    // A repeated call returns 0 without launching again, whatever the first call returned.
    if (launched_) return 0;
    launched_ = true;
    return didFinishLaunching() ? 0 : 1;
}

void Application::reloadGraphicsState() {
    runStep(ReloadStep::StateCache, g_counts.stateCacheInvalidations);
    runStep(ReloadStep::Shaders, g_counts.shaderReloads);
    runStep(ReloadStep::Primitives, g_counts.primitiveReinits);
    runStep(ReloadStep::Textures, g_counts.textureReloads);
    runStep(ReloadStep::GlDefaults, g_counts.glDefaults);
}

void Application::addReloadHook(ReloadStep step, std::function<void()> fn) {
    if (fn) g_hooks.emplace_back(step, std::move(fn));
}

const GraphicsReloadCounts& Application::reloadCounts() { return g_counts; }

void Application::resetReloadState() { g_counts = {}; }

void Application::clearReloadHooks() { g_hooks.clear(); }

}  // namespace engine
