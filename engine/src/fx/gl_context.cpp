// EGL set-up: the surfaceless Mesa platform with a 1x1 pbuffer (or no surface at all); every
// picture is drawn into framebuffer objects, so the default surface is never read.
#include "engine/fx/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "engine/log.h"

namespace engine::fx {

namespace {
// Makes a GLES 2 context through EGL without a window and remembers which one is current. create
// goes from display to config, context and surface; its failures go through fail, which logs the
// reason, copies it to the caller's string if there is one and returns null. gCurrent is set by
// create and makeCurrent and reset by the destructor, and clearGlErrors relies on it. It does not
// own the context: the pointer returned by create does.
GlContext* gCurrent = nullptr;
// Raised once for each context made, so the first has generation 1.
unsigned gGeneration = 0;

std::unique_ptr<GlContext> fail(std::string* error, const std::string& why) {
    engine::log("GlContext: %s\n", why.c_str());
    if (error) *error = why;
    return nullptr;
}
}  // namespace

GlContext* GlContext::current() { return gCurrent; }

std::unique_ptr<GlContext> GlContext::create(std::string* error) {
    // An extension function, so its address is asked for at run time. An address alone does not
    // prove that the platform works, hence the display check after it.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail(error, "eglGetPlatformDisplayEXT is missing");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail(error, "no surfaceless EGL display");
    // Static because the display is initialised once and shared by later contexts, which still log
    // these version numbers.
    static EGLint major = 0, minor = 0;
    static bool initialised = false;
    if (!initialised) {
        if (!eglInitialize(display, &major, &minor)) return fail(error, "eglInitialize failed");
        initialised = true;
    }
    // Must come before eglCreateContext, which makes a context for the API bound at that moment.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(error, "eglBindAPI(EGL_OPENGL_ES_API) failed");
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // When nothing matches, count stays 0: the context is then made without a config and no
    // pbuffer is tried.
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context =
        eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) return fail(error, "eglCreateContext failed");
    EGLSurface surface = EGL_NO_SURFACE;
    if (count > 0) {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
    }
    // If surface is still EGL_NO_SURFACE, this asks for a context that is current with no surface
    // at all.
    if (!eglMakeCurrent(display, surface, surface, context)) {
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        return fail(error, "eglMakeCurrent failed");
    }
    std::unique_ptr<GlContext> ctx(new GlContext());
    ctx->display_ = display;
    ctx->context_ = context;
    ctx->surface_ = surface;
    ctx->generation_ = ++gGeneration;
    gCurrent = ctx.get();
    // renderer() queries GL strings, so this has to follow eglMakeCurrent.
    engine::log("GlContext: EGL %d.%d, %s\n", major, minor, ctx->renderer().c_str());
    return ctx;
}

GlContext::~GlContext() {
    if (gCurrent == this) gCurrent = nullptr;
    auto display = static_cast<EGLDisplay>(display_);
    // Released first, since EGL puts off destroying a context or surface for as long as it is
    // current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    eglDestroyContext(display, static_cast<EGLContext>(context_));
    // The display stays initialised for the process: terminating it unloads the driver, and a
    // later context would load it again (and leak checkers could no longer name its frames).
}

bool GlContext::makeCurrent() {
    auto display = static_cast<EGLDisplay>(display_);
    auto surface = static_cast<EGLSurface>(surface_);
    // On failure gCurrent keeps its former value.
    if (!eglMakeCurrent(display, surface, surface, static_cast<EGLContext>(context_))) return false;
    gCurrent = this;
    return true;
}

std::string GlContext::renderer() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString may give null, from which no std::string can be built.
    return std::string(r ? r : "?") + " | " + (v ? v : "?");
}

// Returns how many errors were pending, at most 64. The bound ends the loop even if the driver
// reports an error on each call, and without a context glGetError is not called.
int clearGlErrors() {
    if (!gCurrent) return 0;
    int n = 0;
    while (glGetError() != GL_NO_ERROR && n < 64) ++n;
    return n;
}

}  // namespace engine::fx
