// The director: one running scene, the frame step, the animation interval, the scheduler and
// action manager, the drawing surface and the engine-thread queue.
//
// One step(dt):
//   1. the installed virtual clock (if any) advances by dt;
//   2. work posted with runOnEngineThread runs, in posting order;
//   3. unless paused: scheduler tick (actions, updates by priority, timers);
//   4. a pending scene change is applied (the old scene leaves and is released);
//   5. the draw pass, when one is set;
//   6. the frame pool is drained and the frame index goes up.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/action_manager.h"
#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/surface.h"

namespace engine {

class Scene;
class Node;
class VirtualClock;

enum class Projection { TwoD = 0, ThreeD = 1 };

class Director {
public:
    static Director& instance();
    // Tears down the director (the running scene leaves) and makes a fresh one.
    static void resetInstance();

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // ---- scenes ----
    // With no running scene the scene enters at once; otherwise it is a replaceScene.
    void runWithScene(Scene* scene);
    // Applied after the scheduler tick of the next step (or the current one, from a callback).
    void replaceScene(Scene* scene);
    Scene* runningScene() const { return running_.get(); }
    Scene* pendingScene() const { return next_.get(); }
    // The running scene leaves and is released; the loop stops.
    void end();

    // ---- time ----
    void step(float dt);
    // One frame of the animation interval.
    void step() { step(static_cast<float>(animationInterval_)); }
    void setAnimationInterval(double seconds);
    double animationInterval() const { return animationInterval_; }
    // Real time: steps at the animation interval until `seconds` have passed (< 0: until
    // end()), sleeping between frames. Only the executable uses it.
    void mainLoop(double seconds = -1);
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // A paused director keeps stepping frames (posted work, scene changes, the pool) but the
    // scheduler does not tick.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    uint64_t frameIndex() const { return frameIndex_; }
    float deltaTime() const { return deltaTime_; }
    // Advanced by step(); null for none (mainLoop reads the real clock).
    void setVirtualClock(VirtualClock* clock) { virtualClock_ = clock; }

    // Runs `fn` at the start of the next step. Safe from any thread.
    void runOnEngineThread(std::function<void()> fn);
    size_t pendingEngineThreadWork() const;

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actions() { return *actions_; }
    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }

    // ---- the window ----
    Size winSize() const { return surface_.designSize(); }
    Size visibleSize() const { return surface_.visibleSize(); }
    Vec2 visibleOrigin() const { return surface_.visibleOrigin(); }
    Vec2 convertToGL(Vec2 pixel) const { return surface_.convertToGL(pixel); }
    Vec2 convertToUI(Vec2 world) const { return surface_.convertToUI(world); }
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float contentScaleFactor() const { return contentScale_; }

    // Recorded only (no visible effect headless).
    void setProjection(Projection p) { projection_ = p; }
    Projection projection() const { return projection_; }
    void setDepthTest(bool on) { depthTest_ = on; }
    bool depthTest() const { return depthTest_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool displayStats() const { return displayStats_; }

    // The draw pass of a render backend: called once per step with the running scene.
    using DrawPass = std::function<void(Scene& scene)>;
    void setDrawPass(DrawPass pass) { drawPass_ = std::move(pass); }
    bool hasDrawPass() const { return static_cast<bool>(drawPass_); }

private:
    void applyPendingScene();
    void teardown();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    Surface surface_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    double animationInterval_ = 1.0 / 60.0;
    bool paused_ = false;
    bool animating_ = true;
    bool ending_ = false;
    uint64_t frameIndex_ = 0;
    float deltaTime_ = 0;
    float contentScale_ = 1;
    Projection projection_ = Projection::ThreeD;
    bool depthTest_ = true;
    bool displayStats_ = false;
    VirtualClock* virtualClock_ = nullptr;
    DrawPass drawPass_;
    mutable std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
