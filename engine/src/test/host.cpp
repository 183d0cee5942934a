/*
 * Sets up an isolated engine for a test and drives it frame by frame on a virtual clock. The
 * constructor resets the global services, installs the clock and creates a temporary writable
 * directory; the destructor undoes this. In between, tests run a scene and step the director, by
 * frame count, by seconds or until a condition holds.
 */
#include "engine/test/host.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/services.h"

namespace engine::test {

TestHost::TestHost() : TestHost(Options{}) {}

TestHost::TestHost(Options options) : options_(std::move(options)) {
    resetServices();
    RefCounted::resetIdCounter();
    clock_ = std::make_unique<VirtualClock>();
    setClock(clock_.get());
    Director::instance().setVirtualClock(clock_.get());
    if (options_.keepLog) log_ = std::make_unique<LogCapture>();
    if (!options_.echoLog) setStderrLogging(false);

    // mkdtemp replaces the trailing X characters in place, so the pattern must be a mutable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "village_host_XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) {
        writable_ = std::string(made) + "/";
    } else {
        logTagged(LogLevel::Error, "test", "TestHost: no temporary directory");
    }
    if (!writable_.empty()) files().setWritablePath(writable_);
    if (!options_.resourceRoot.empty()) files().setResourceRoot(options_.resourceRoot);
    setFrameSize(options_.frameWidth, options_.frameHeight);
}

// The global clock is detached here in the body, before the clock_ member is destroyed, so no
// pointer to a dead clock remains.
TestHost::~TestHost() {
    resetServices();
    setClock(nullptr);
    log_.reset();
    setStderrLogging(true);
    if (!writable_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
    }
}

void TestHost::setResourceRoot(const std::string& dir) { files().setResourceRoot(dir); }

void TestHost::addSearchPath(const std::string& dir) { files().addSearchPath(dir); }

void TestHost::setFrameSize(float width, float height) {
    Director::instance().surface().setFrameSize(width, height);
}

void TestHost::runScene(Scene* scene) { Director::instance().runWithScene(scene); }

void TestHost::step(int frames) {
    for (int i = 0; i < frames; ++i) Director::instance().step();
}

void TestHost::advance(double seconds) {
    double interval = Director::instance().animationInterval();
    // Rounds up to whole frames: at an interval of 0.1, 0.25 s takes 3. The small tolerance keeps
    // a floating-point excess from adding a frame to an exact multiple.
    auto frames = static_cast<long>(std::ceil(seconds / interval - kTimeEpsilon * 60));
    for (long i = 0; i < frames; ++i) Director::instance().step();
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame.
bool TestHost::runUntil(const std::function<bool()>& pred, double maxSeconds) {
    double interval = Director::instance().animationInterval();
    auto frames = static_cast<long>(std::ceil(maxSeconds / interval - kTimeEpsilon * 60));
    for (long i = 0; i < frames; ++i) {
        if (pred()) return true;
        Director::instance().step();
    }
    return pred();
}

// Moves the clock without stepping any frames.
void TestHost::jumpWallClock(double seconds) { clock_->advance(seconds); }

void TestHost::recreateSurface() { Director::instance().surface().recreate(); }

void TestHost::drain() { FramePool::current().drain(); }

void TestHost::enterBackground() {
    if (Application* app = Application::instance()) app->enterBackground();
}

void TestHost::enterForeground() {
    if (Application* app = Application::instance()) app->enterForeground();
}

}  // namespace engine::test
