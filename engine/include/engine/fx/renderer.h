// The OpenGL ES 2 renderer: draws a draw list into an offscreen framebuffer and reads it back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "engine/fx/draw_list.h"
#include "engine/fx/image.h"

namespace engine::fx {

struct RenderStats {
    int drawCalls = 0;
    int programsFailed = 0;
    int texturesUploaded = 0;
};

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws `list` with the world rectangle (0, 0, worldW, worldH) filling an image of
    // pixelW x pixelH, on the background colour; nullopt (with a log line) without a context.
    std::optional<Image> render(const DrawList& list, float worldW, float worldH, int pixelW, int pixelH,
                                Pixel background = {0, 0, 0, 255});
    const RenderStats& stats() const { return stats_; }
    // Pixels of a render target drawn by the last render (for tests), if any.
    std::optional<Image> targetPixels(uint64_t targetKey);
    // GL textures kept between renders: those the last render drew or drew into.
    size_t cachedTextures() const { return textures_.size(); }

private:
    struct GlTexture {
        unsigned id = 0;
        int width = 0, height = 0;
        unsigned fbo = 0;
        unsigned generation = 0;
    };
    GlTexture* textureFor(const TextureRef& ref);
    GlTexture* targetTexture(uint64_t key, int w, int h);
    unsigned whiteTexture();
    void releaseAll();
    // Frees the GL textures of keys the last list did not use: pictures and targets come and go
    // (a new target on every outlined text change), and the cache must not grow with them.
    void releaseUnused(const std::set<uint64_t>& used);

    std::map<uint64_t, GlTexture> textures_;
    unsigned white_ = 0;
    unsigned generation_ = 0;
    RenderStats stats_;
};

}  // namespace engine::fx
