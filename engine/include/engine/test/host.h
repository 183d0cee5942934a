// The test host: a fresh engine for one test. It resets every process-wide service, installs a
// virtual clock, makes a temporary writable directory (removed at the end), captures the log,
// and steps frames at 1/60 s.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/test/print.h"

namespace engine {
class Scene;
}

namespace engine::test {

class TestHost {
public:
    struct Options {
        float frameWidth = 1136;
        float frameHeight = 640;
        // The resource root; empty for none. Further search paths can be added through files().
        std::string resourceRoot;
        bool echoLog = false;  // also write captured lines to standard error
        bool keepLog = true;   // false: no log capture and no log() (a benchmark of many frames)
    };

    TestHost();
    explicit TestHost(Options options);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    Director& director() { return Director::instance(); }
    VirtualClock& clock() { return *clock_; }
    LogCapture& log() { return *log_; }
    // Ends with "/".
    const std::string& writableDir() const { return writable_; }
    void setResourceRoot(const std::string& dir);
    void addSearchPath(const std::string& dir);

    // Frame size in pixels; the design resolution follows the frame until one is set.
    void setFrameSize(float width, float height);
    // Runs the scene (enters at once when none runs).
    void runScene(Scene* scene);

    // Frames of the animation interval.
    void step(int frames = 1);
    // Whole frames covering `seconds` (rounded up, with the timer tolerance).
    void advance(double seconds);
    // Steps until `pred` holds (checked before each frame) or maxSeconds pass; true when it held.
    bool runUntil(const std::function<bool()>& pred, double maxSeconds);
    // Time passes without frames (the application in the background).
    void jumpWallClock(double seconds);
    // The GL context is lost and the surface made again.
    void recreateSurface();
    // Releases what the frame pool holds (what the end of a frame does).
    void drain();
    // The application object (if one exists) hears the background / foreground.
    void enterBackground();
    void enterForeground();

    uint64_t frameIndex() const { return Director::instance().frameIndex(); }

private:
    Options options_;
    std::unique_ptr<VirtualClock> clock_;
    std::unique_ptr<LogCapture> log_;
    std::string writable_;
};

}  // namespace engine::test
