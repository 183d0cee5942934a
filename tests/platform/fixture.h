// Shared reset of the process-wide platform state between tests.
#pragma once

#include <gtest/gtest.h>

#include "AppDelegate/NativeEntries.h"
#include "AppDelegate/PlatformHooks.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "platform/analytics.h"
#include "platform/java.h"
#include "support/fixture.h"
#include "support/platform_reset.h"

// A derived fixture that overrides SetUp has to call this one.
class PlatformTest : public testsupport::Fixture<testsupport::PlatformReset> {
protected:
    void SetUp() override { engine::setStderrLogging(false); }
    void TearDown() override {
        // Releases objects kept for the current frame, such as the device id text, before the next
        // test.
        engine::FramePool::current().drain();
        engine::setStderrLogging(true);
    }

    platform::java::SimulatedJava& java() { return platform::java::simulatedJava(); }
    // Keeps capturing while stderr output is off.
    engine::LogCapture log;
};
