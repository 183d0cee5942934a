// An offscreen OpenGL ES 2 context over EGL (Mesa's surfaceless platform, no window).
#pragma once

#include <memory>
#include <string>

namespace engine::fx {

class GlContext {
public:
    // Creates a context and makes it current; null (with the reason in `error` and a log line)
    // when EGL or a GLES 2 context is unavailable.
    static std::unique_ptr<GlContext> create(std::string* error = nullptr);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool makeCurrent();
    std::string renderer() const;
    // Increases with every context made, so programs and textures know when to rebuild.
    unsigned generation() const { return generation_; }

    // The live context of the process, or null (the headless default: programs stay data).
    static GlContext* current();

private:
    GlContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    unsigned generation_ = 0;
};

inline bool hasGlContext() { return GlContext::current() != nullptr; }

// Takes and clears every pending GL error (the count of errors seen); 0 without a context.
int clearGlErrors();

}  // namespace engine::fx
