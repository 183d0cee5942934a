/*
 * Runs the frame loop and holds the running scene. A step runs queued work, ticks the scheduler,
 * applies a pending scene change, draws, and then drains the frame pool. A replacement asked for
 * while a scene runs waits in next_ until the tick is over, so the old scene is not torn down in
 * the middle of it. Other threads hand in work through a queue guarded by a mutex.
 */
#include "engine/director.h"

#include <chrono>
#include <thread>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

namespace {
Director* g_director = nullptr;
}  // namespace

Director& Director::instance() {
    if (!g_director) g_director = new Director();
    return *g_director;
}

void Director::resetInstance() {
    if (g_director) {
        // Runs while g_director is still set, so scene exit code that calls instance() gets this
        // director and does not create a new one.
        g_director->teardown();
        // Objects handed to the pool during teardown still refer to this director.
        FramePool::current().drain();
        Director* old = g_director;
        delete old;
        g_director = nullptr;
    }
    FramePool::current().drain();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actions_(std::make_unique<ActionManager>()) {
    scheduler_->setActionManager(actions_.get());
}

Director::~Director() { teardown(); }

void Director::teardown() {
    // Taking the scene out of running_ first means a nested teardown finds nothing to exit twice,
    // while the local reference keeps the scene alive through both calls.
    if (RefPtr<Scene> old = std::exchange(running_, RefPtr<Scene>())) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    next_.reset();
    std::lock_guard lock(queueMutex_);
    queue_.clear();
}

void Director::runWithScene(Scene* scene) {
    if (!ENGINE_CHECK(scene != nullptr)) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_.reset(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!ENGINE_CHECK(scene != nullptr)) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    next_.reset(scene);
}

void Director::applyPendingScene() {
    if (!next_) return;
    RefPtr<Scene> incoming = std::exchange(next_, RefPtr<Scene>());
    // Replacing a scene with itself does nothing: it neither exits nor enters again.
    if (incoming == running_.get()) return;
    if (RefPtr<Scene> old = std::exchange(running_, RefPtr<Scene>())) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    running_ = incoming;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::end() {
    ending_ = true;
    teardown();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0) {
        logTagged(LogLevel::Error, kLogTag, "setAnimationInterval: %f is not a frame interval", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::step(float dt) {
    if (!(dt >= 0)) dt = 0;  // also NaN: it would stick in every timer's elapsed time
    deltaTime_ = dt;
    if (virtualClock_) virtualClock_->advance(dt);

    std::vector<std::function<void()>> work;
    {
        // The lock covers only the swap. Work may itself call runOnEngineThread, which would
        // deadlock if the mutex were still held; what it adds runs in the next step.
        std::lock_guard lock(queueMutex_);
        work.swap(queue_);
    }
    for (auto& fn : work) fn();

    // Pausing stops only the scheduler; queued work, scene changes and drawing go on.
    if (!paused_) scheduler_->tick(dt);
    applyPendingScene();
    if (drawPass_ && running_) drawPass_(*running_);
    FramePool::current().drain();
    ++frameIndex_;
}

void Director::mainLoop(double seconds) {
    using namespace std::chrono;
    ending_ = false;
    auto start = steady_clock::now();
    auto last = start;
    auto next = start;
    while (!ending_) {
        auto now = steady_clock::now();
        // A negative limit runs the loop until end() is called.
        if (seconds >= 0 && duration<double>(now - start).count() >= seconds) break;
        if (animating_) {
            step(static_cast<float>(duration<double>(now - last).count()));
        } else {
            deltaTime_ = 0;
        }
        // Updated even when not animating, so the first step afterwards gets the time of one pass
        // and not of the whole break.
        last = now;
        // Adding to the previous deadline instead of to now keeps small oversleeps from piling up.
        next += duration_cast<steady_clock::duration>(duration<double>(animationInterval_));
        if (next < now) next = now;  // fell behind: do not try to catch up with a burst
        std::this_thread::sleep_until(next);
    }
}

void Director::runOnEngineThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

size_t Director::pendingEngineThreadWork() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

}  // namespace engine
