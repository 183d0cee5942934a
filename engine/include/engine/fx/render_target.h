// Render targets (render textures): draws made between begin() and end() land in a texture
// that a sprite shows. The draws are kept as a draw list; a GL backend renders them into a
// framebuffer texture when the sprite is drawn.
#pragma once

#include "engine/fx/draw_context.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine::fx {

class RenderTarget : public Node {
public:
    // Null (with a log line) for a size that is not positive or above 4096 points, or while
    // creation is made to fail (tests of the callers' fallback).
    static RenderTarget* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);
    static void setFailCreation(bool fail);
    ~RenderTarget() override;
    bool initWithSize(int width, int height, PixelFormat format);

    // Starts a new picture (the previous draws are dropped).
    void begin();
    // Draws `node` (and its children) into the picture, placed by its own position.
    void drawNode(Node& node);
    // The drawing context between begin() and end(), for a node's own visit().
    DrawContext& context() { return capture_; }
    void end();
    bool isDrawing() const { return drawing_; }

    // The sprite that shows the picture (unflipped: the picture is upside down, as on GL).
    Sprite* sprite() const { return sprite_.get(); }
    Texture2D* texture() const { return texture_.get(); }
    const DrawList& draws() const { return draws_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // The key its picture has in draw lists and on the GPU (its own, apart from texture keys).
    uint64_t textureKey() const { return key_; }

    // The render target whose texture this is, or null.
    static RenderTarget* ofTexture(const Texture2D* texture);

    void describe(std::string& out) const override;

private:
    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
    DrawListContext capture_;
    DrawList draws_;
    int width_ = 0, height_ = 0;
    uint64_t key_ = newTextureKey();
    bool drawing_ = false;
};

}  // namespace engine::fx
