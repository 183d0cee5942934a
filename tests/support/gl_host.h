// Fixture part: a real OpenGL ES 2 context over EGL (Mesa, headless) with the default shader
// programs; released with the programs and the frame pool drained.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/fx/gl_context.h"
#include "engine/fx/shader_cache.h"
#include "engine/ref.h"

namespace testsupport {

class GlHost {
public:
    GlHost() {
        std::string error;
        context_ = engine::fx::GlContext::create(&error);
        if (!context_) {
            ADD_FAILURE() << "no GL context: " << error;
            return;
        }
        engine::fx::shaders().reloadDefaults();
    }
    ~GlHost() {
        engine::fx::shaders().clear();
        context_.reset();
        engine::FramePool::current().drain();
    }
    GlHost(const GlHost&) = delete;
    GlHost& operator=(const GlHost&) = delete;

protected:
    std::unique_ptr<engine::fx::GlContext> context_;
};

}  // namespace testsupport
