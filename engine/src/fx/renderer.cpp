// GLES 2 drawing of a draw list into framebuffer objects, read back as an image.
#include "engine/fx/renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/fx/gl_context.h"
#include "engine/fx/shader_cache.h"
#include "engine/log.h"

namespace engine::fx {

namespace {

// Replays a draw list through GLES 2 into an offscreen framebuffer and returns the pixels as an
// image. render walks the items in order with a stack of frames: the screen lies at the bottom,
// render targets are pushed above it, and each frame has its own world size and scissor stack.
// applyFrame turns the top frame into GL state, so it has to follow a change of that stack.
// Uploaded pictures and render targets share one cache by key, and entries not used in a render
// are released at its end. Cached ids belong to one context generation and are dropped when it
// changes.
void ortho(float w, float h, float out[16]) {
    std::fill(out, out + 16, 0.0f);
    // World coordinates start at the bottom left and map to -1..1. With w = 480 the scale is
    // 2/480, so x = 240 gives 1 - 1 = 0. The matrix is column-major, which puts the translation at
    // 12 and 13.
    out[0] = 2.0f / w;
    out[5] = 2.0f / h;
    out[10] = -1.0f;
    out[12] = -1.0f;
    out[13] = -1.0f;
    out[15] = 1.0f;
}

struct Frame {
    unsigned fbo = 0;
    float worldW = 0, worldH = 0;
    int pixelW = 0, pixelH = 0;
    std::vector<Box> scissors;
};

void applyFrame(const Frame& f) {
    glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
    glViewport(0, 0, f.pixelW, f.pixelH);
    // Scissor state is global in GL, so a frame without boxes must switch it off or it would
    // inherit the clip of the frame before.
    if (f.scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Box& b = f.scissors.back();
    // Boxes are in world units while glScissor wants pixels. With a world 480 wide on 960 pixels,
    // x = 10 and w = 100 become 20 and 200. The sizes are clamped because GL rejects negative
    // ones.
    float sx = f.pixelW / f.worldW, sy = f.pixelH / f.worldH;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::lround(b.x * sx)), static_cast<GLint>(std::lround(b.y * sy)),
              static_cast<GLsizei>(std::max(0L, std::lround(b.w * sx))),
              static_cast<GLsizei>(std::max(0L, std::lround(b.h * sy))));
}

Box intersect(const Box& a, const Box& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Boxes that do not overlap give size zero instead of a negative one: spans 0..10 and 20..30
    // give x0 = 20, x1 = 10 and width 0, which clips everything away.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Image readBack(int w, int h) {
    Image img(w, h);
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
    // Rows must be tightly packed to match the layout of raw, whatever alignment was set before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    for (int y = 0; y < h; ++y)  // GL rows run bottom-up
        std::copy_n(&raw[static_cast<size_t>(h - 1 - y) * w * 4], static_cast<size_t>(w) * 4,
                    &img.rgba[static_cast<size_t>(y) * w * 4]);
    return img;
}

}  // namespace

GlRenderer::~GlRenderer() { releaseAll(); }

void GlRenderer::releaseAll() {
    GlContext* ctx = GlContext::current();
    // Ids are deleted only in the context generation that made them. In another one the same
    // numbers could name unrelated objects, so then they are just forgotten.
    bool live = ctx && ctx->generation() == generation_;
    if (live) {
        for (auto& [key, t] : textures_) {
            if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
            if (t.id) glDeleteTextures(1, &t.id);
        }
        if (white_) glDeleteTextures(1, &white_);
    }
    textures_.clear();
    white_ = 0;
}

// Needs the context that owns the ids to be current. Dropping a key also drops a target's pixels,
// so a picture that skips one render is uploaded or drawn again when it returns.
void GlRenderer::releaseUnused(const std::set<uint64_t>& used) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (used.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
}

// Stands in where an item has no usable picture: a sampled white texel multiplied by the vertex
// colour leaves that colour unchanged. Made on first use and kept across renders.
unsigned GlRenderer::whiteTexture() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

// Leaves the texture bound for the coming draw. Null means nothing could be uploaded, and the
// caller then binds the white texture. Keys made by targetTexture are found here too, which is how
// a finished target can be drawn as a picture.
GlRenderer::GlTexture* GlRenderer::textureFor(const TextureRef& ref) {
    auto it = textures_.find(ref.key);
    // A key stands for one picture: uploaded once, reused while the key is drawn.
    if (it != textures_.end()) {
        glBindTexture(GL_TEXTURE_2D, it->second.id);
    } else {
        // Checked before the map is touched, so a bad reference leaves no empty entry behind. The
        // size test also keeps glTexImage2D from reading past the end of a short pixel buffer.
        if (!ref.image || ref.image->empty() ||
            ref.image->rgba.size() < static_cast<size_t>(ref.image->width) * ref.image->height * 4)
            return nullptr;  // a size without pixels draws as plain colour
        GlTexture& t = textures_[ref.key];
        if (!t.id) glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ref.image->width, ref.image->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, ref.image->rgba.data());
        t.width = ref.image->width;
        t.height = ref.image->height;
        ++stats_.texturesUploaded;
        it = textures_.find(ref.key);
    }
    // Set on each use, not just at upload, because two references with the same key may differ in
    // smoothing.
    GLint filter = ref.smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // GLES 2 samples textures whose sides are not powers of two only with edge clamping and no
    // mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return &it->second;
}

GlRenderer::GlTexture* GlRenderer::targetTexture(uint64_t key, int w, int h) {
    GlTexture& t = textures_[key];
    // With an unchanged size the earlier pixels stay, so a target begun without clear is drawn on
    // top of them.
    if (t.fbo && t.width == w && t.height == h) return &t;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // The null pointer only reserves storage; the contents are undefined until something clears or
    // draws them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!t.fbo) glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    t.width = w;
    t.height = h;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        engine::log("GlRenderer: render target %dx%d is incomplete\n", w, h);
        return nullptr;
    }
    return &t;
}

std::optional<Image> GlRenderer::targetPixels(uint64_t targetKey) {
    if (!hasGlContext()) return std::nullopt;
    auto it = textures_.find(targetKey);
    // A key that only names an uploaded picture has no framebuffer and gives nothing, as does a
    // target that releaseUnused has dropped.
    if (it == textures_.end() || !it->second.fbo) return std::nullopt;
    glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
    Image img = readBack(it->second.width, it->second.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img;
}

std::optional<Image> GlRenderer::render(const DrawList& list, float worldW, float worldH, int pixelW,
                                        int pixelH, Pixel background) {
    GlContext* ctx = GlContext::current();
    if (!ctx) {
        engine::log("GlRenderer: no GL context, nothing drawn\n");
        return std::nullopt;
    }
    if (pixelW <= 0 || pixelH <= 0 || worldW <= 0 || worldH <= 0) {
        engine::log("GlRenderer: empty frame %dx%d\n", pixelW, pixelH);
        return std::nullopt;
    }
    // Must come before any cached id is used. The old ids are not deleted, since they could name
    // other objects in the new context.
    if (generation_ != ctx->generation()) {
        textures_.clear();  // ids of a lost context mean nothing
        white_ = 0;
        generation_ = ctx->generation();
    }
    stats_ = {};
    clearGlErrors();

    // The screen: a framebuffer over an RGBA8 texture of the requested size.
    GLuint fbo = 0, screen = 0;
    glGenTextures(1, &screen);
    glBindTexture(GL_TEXTURE_2D, screen);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelW, pixelH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        engine::log("GlRenderer: screen framebuffer incomplete\n");
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &screen);
        return std::nullopt;
    }

    std::vector<Frame> frames;
    frames.push_back({fbo, worldW, worldH, pixelW, pixelH, {}});
    // Done before the clear because glClear obeys the scissor, and one left on would spare part of
    // the screen.
    applyFrame(frames.back());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, background.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);

    float mvp[16];
    std::set<uint64_t> used;
    for (const DrawItem& item : list.items()) {
        switch (item.kind) {
            case DrawKind::ScissorPush: {
                Frame& f = frames.back();
                // Nested clips can only shrink: an outer span of 0..100 with an inner one of
                // 50..150 leaves 50..100.
                f.scissors.push_back(f.scissors.empty() ? item.rect
                                                        : intersect(f.scissors.back(), item.rect));
                applyFrame(f);
                continue;
            }
            case DrawKind::ScissorPop:
                // A pop without a push is ignored, and a pop inside a target cannot reach the
                // scissors of the frame below.
                if (!frames.back().scissors.empty()) frames.back().scissors.pop_back();
                applyFrame(frames.back());
                continue;
            case DrawKind::TargetBegin: {
                // Targets get the screen's pixel density: with 960 pixels over 480 world units the
                // scale is 2, so a 64x32 target becomes 128x64. The horizontal scale serves both
                // axes, and each side is at least one pixel.
                float scale = pixelW / worldW;
                int w = std::max(1, static_cast<int>(std::lround(item.rect.w * scale)));
                int h = std::max(1, static_cast<int>(std::lround(item.rect.h * scale)));
                used.insert(item.targetKey);
                GlTexture* t = targetTexture(item.targetKey, w, h);
                if (!t) {
                    frames.push_back(frames.back());  // keep the stack balanced; draws go on as before
                    continue;
                }
                // The world size is kept at 1 or more since ortho and applyFrame divide by it. The
                // scissor list starts empty, so clips of the outer frame do not cut the target and
                // the clear below covers it whole.
                frames.push_back(
                    {t->fbo, std::max(item.rect.w, 1.0f), std::max(item.rect.h, 1.0f), w, h, {}});
                applyFrame(frames.back());
                if (item.clear) {
                    glClearColor(0, 0, 0, 0);
                    glClear(GL_COLOR_BUFFER_BIT);
                }
                continue;
            }
            case DrawKind::TargetEnd:
                // The screen frame is never popped, so a stray end leaves drawing on the screen.
                // Reapplying the frame brings back its framebuffer, viewport and clip.
                if (frames.size() > 1) frames.pop_back();
                applyFrame(frames.back());
                continue;
            case DrawKind::Triangles:
            case DrawKind::Lines:
                break;
        }
        if (item.vertices.empty()) continue;
        ShaderProgram* program = item.program.get();
        if (!program)
            program = shaders().programForKey(item.texture.key ? kProgramPositionTextureColor
                                                               : kProgramPositionColor);
        // This makes the program current, which the glUniform calls below depend on. It also sends
        // the program's own values first, so an item's uniforms override them.
        if (!program || !program->prepareForDraw()) {
            ++stats_.programsFailed;
            continue;
        }
        GLuint prog = program->glProgram();
        for (const auto& [name, v] : item.uniforms) {
            int loc = program->glUniformLocation(name);
            if (loc < 0) continue;
            if (v.type == UniformValue::Type::Float)
                glUniform1f(loc, v.f[0]);
            else if (v.type == UniformValue::Type::Int)
                glUniform1i(loc, v.i);
            else if (v.type == UniformValue::Type::Vec4)
                glUniform4f(loc, v.f[0], v.f[1], v.f[2], v.f[3]);
        }
        const Frame& f = frames.back();
        // Built for each item because the world size changes with the frame, and sent after the
        // item's uniforms so that they cannot replace it.
        ortho(f.worldW, f.worldH, mvp);
        GLint mvpLoc = glGetUniformLocation(prog, kUniformMvp);
        if (mvpLoc >= 0) glUniformMatrix4fv(mvpLoc, 1, GL_FALSE, mvp);
        GLint texLoc = glGetUniformLocation(prog, kUniformTexture);
        glActiveTexture(GL_TEXTURE0);
        // A program without the sampler skips all texture work, so its item does not keep a
        // texture key in use.
        if (texLoc >= 0) {
            glUniform1i(texLoc, 0);
            if (item.texture.key) used.insert(item.texture.key);
            if (!item.texture.key || !textureFor(item.texture)) glBindTexture(GL_TEXTURE_2D, whiteTexture());
        }
        glBlendFunc(item.blend.src, item.blend.dst);
        const auto* base = reinterpret_cast<const uint8_t*>(item.vertices.data());
        GLsizei stride = sizeof(Vertex);
        // With no buffer bound, the attribute pointers refer to client memory, so the item's
        // vertices must stay in place until the draw call.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(kSlotPosition);
        glVertexAttribPointer(kSlotPosition, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, x));
        glEnableVertexAttribArray(kSlotColor);
        // Colour bytes are normalised, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(kSlotColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(Vertex, r));
        glEnableVertexAttribArray(kSlotTexCoord);
        glVertexAttribPointer(kSlotTexCoord, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, u));
        if (item.kind == DrawKind::Lines) {
            glLineWidth(item.lineWidth);
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(item.vertices.size()));
        } else {
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(item.vertices.size()));
        }
        ++stats_.drawCalls;
    }
    // The list may have ended inside a target, so the screen is bound again before it is read.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    Image img = readBack(pixelW, pixelH);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &screen);
    glDisable(GL_SCISSOR_TEST);
    releaseUnused(used);
    return img;
}

}  // namespace engine::fx
