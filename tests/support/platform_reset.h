// Fixture part: the process-wide platform state made fresh - the Java stand-in with no VM, no
// natives, no queued callbacks, no platform hooks, the analytics recorder empty.
#pragma once

#include "AppDelegate/PlatformHooks.h"
#include "platform/analytics.h"
#include "platform/java.h"

namespace testsupport {

inline void resetPlatform() {
    platform::java::setVm(nullptr);
    platform::java::simulatedJava().reset();
    platform::java::clearPendingCallbacks();
    platform::java::clearNatives();
    Game::platformHooks() = {};
    platform::analytics::setSink(nullptr);
    platform::analytics::recorder().clear();
}

struct PlatformReset {
    PlatformReset() { resetPlatform(); }
};

}  // namespace testsupport
