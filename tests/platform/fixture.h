// Shared reset of the process-wide platform state between tests.
#pragma once

#include <gtest/gtest.h>

#include "AppDelegate/NativeEntries.h"
#include "AppDelegate/PlatformHooks.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "platform/analytics.h"
#include "platform/java.h"

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::java::setVm(nullptr);
        platform::java::simulatedJava().reset();
        platform::java::clearPendingCallbacks();
        platform::java::clearNatives();
        Game::platformHooks() = {};
        platform::analytics::setSink(nullptr);
        platform::analytics::recorder().clear();
        engine::setStderrLogging(false);
    }
    void TearDown() override {
        engine::FramePool::current().drain();
        engine::setStderrLogging(true);
    }

    platform::java::SimulatedJava& java() { return platform::java::simulatedJava(); }
    engine::LogCapture log;
};
