// The application object: the game's launch, background and foreground handlers, and the
// reload of graphics state when the drawing surface is made again.
#pragma once

#include <functional>
#include <vector>

namespace engine {

// Our platform list (the game accepts 0, 3, 4 and 5).
enum class Platform { Windows = 0, Linux = 1, Mac = 2, Android = 3, IPhone = 4, IPad = 5 };

// What one reload did; tests read the counters.
struct GraphicsReloadCounts {
    int stateCacheInvalidations = 0;
    int shaderReloads = 0;
    int primitiveReinits = 0;
    int textureReloads = 0;
    int glDefaults = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application object, or null.
    static Application* instance();

    // Called once when the application loop starts; false ends the run.
    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}

    // Headless: calls the launch handler and returns (0, or 1 when it returned false). A
    // second call does nothing and returns 0.
    int run();
    bool launched() const { return launched_; }
    // The host tells the application about the background and the foreground.
    void enterBackground() { didEnterBackground(); }
    void enterForeground() { willEnterForeground(); }

    Platform targetPlatform() const { return platform_; }
    void setTargetPlatform(Platform p) { platform_ = p; }

    // After a lost GL context: invalidate the state cache, reload the default shaders,
    // re-initialise primitive drawing, reload every texture, set the GL defaults. Each step
    // counts and runs the hooks added for it (texture and shader caches add theirs).
    static void reloadGraphicsState();
    enum class ReloadStep { StateCache, Shaders, Primitives, Textures, GlDefaults };
    static void addReloadHook(ReloadStep step, std::function<void()> fn);
    static const GraphicsReloadCounts& reloadCounts();
    // Counters back to zero (the hooks stay).
    static void resetReloadState();
    static void clearReloadHooks();

private:
    Platform platform_ = Platform::Android;
    bool launched_ = false;
};

}  // namespace engine
